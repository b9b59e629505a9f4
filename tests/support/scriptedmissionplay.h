// The mission scripts' view of play as a test sets it: each answer is a field, and each action
// the scripts take is logged by name (and changes the answers as the game would at once: a
// station brought in is there and warping, opened ports are open, a launched ship is out).
#pragma once

#include <string>
#include <vector>

#include "missionplay.h"

// Tests set the public fields directly to choose each answer, and the actions record themselves in
// the private log. Take drains that log, and Did looks only at what was logged since the last
// Take.
class CScriptedMissionPlay final : public CMissionPlay
{
public:
    CScriptedMissionPlay()
    {
        // The array has no initialiser, so every one of the kConfigs entries starts as
        // kNoObjectId. FindMothership then finds nothing until a test fills an entry.
        for (ObjectId& mothership : m_motherships)
            mothership = kNoObjectId;
    }
    bool IsStationPresent() override { return m_stationPresent; }
    bool IsStationWarping() override { return m_stationWarping; }
    bool ArePortsOpen() override { return m_portsOpen; }
    // This is always the opposite of m_portsOpen, so a test cannot make ports both not open and
    // not closed.
    bool ArePortsClosed() override { return !m_portsOpen; }
    bool IsShipDocked() override { return m_docked; }
    // The station comes in already warping. A test clears m_stationWarping itself to have the warp
    // end.
    void BringInStation() override
    {
        Log("bring in station");
        m_stationPresent = true;
        m_stationWarping = true;
    }
    void OpenPorts() override
    {
        Log("open ports");
        m_portsOpen = true;
    }
    // This only logs and changes no answer.
    void CallStation() override { Log("call station"); }
    void LaunchShip() override
    {
        Log("launch");
        // Nothing here sets m_docked back to true; a test does that to model docking.
        m_docked = false;
    }
    void LaunchShipToFight() override
    {
        Log("launch to fight");
        m_docked = false;
    }
    // This only logs; m_stationPresent stays true.
    void WarpStationOut() override { Log("warp station out"); }
    CMissionNodes GetNodes() override { return m_nodes; }
    int32_t GetCargoValue() override { return m_cargoValue; }
    bool NodeHasResources() override { return m_nodeHasResources; }
    int32_t CountBigAsteroidRecords() override { return m_bigAsteroids; }
    void HandOverGemLesson() override
    {
        Log("hand over gems");
        // Handing over the gems empties the cargo value, so GetCargoValue answers 0 afterwards.
        m_cargoValue = 0;
    }
    void EnsureShipAtStation() override { Log("ship at station"); }
    ObjectId SendFirstAttackGroup() override
    {
        Log("send attack group");
        // This is kNoObjectId unless the test has set m_firstAttacker.
        return m_firstAttacker;
    }
    int32_t CountAliens() override { return m_aliens; }
    void SendAmbush() override { Log("ambush"); }
    bool ObjectExists(ObjectId id) override
    {
        // Any id other than kNoObjectId exists unless it is listed in m_goneObjects. For example,
        // the ship's 101 exists until a test pushes 101 there.
        for (const ObjectId gone : m_goneObjects)
            if (gone == id)
                return false;
        return id != kNoObjectId;
    }
    // Only one object can warp at a time, and kNoObjectId never does.
    bool IsObjectWarping(ObjectId id) override { return id != kNoObjectId && id == m_warpingObject; }
    ObjectId FindMothership(int32_t configuration) override
    {
        // The configuration is shifted by one: -1 reads entry 0, and 9 reads entry 10. For 10, 11
        // is not below kConfigs, so the answer is kNoObjectId.
        return configuration + 1 < kConfigs ? m_motherships[configuration + 1] : kNoObjectId;
    }
    // With the default kind -1, no ordinary kind finds the asteroid.
    ObjectId FindAsteroid(int32_t kind) override { return kind == m_asteroidKind ? m_asteroid : kNoObjectId; }
    ObjectId GetShipId() override { return m_shipId; }
    ObjectId GetStationId() override { return m_stationId; }
    void FollowWithCamera(ObjectId id, bool jump) override
    {
        // This logs, for example, "camera jump 101". Following never changes m_cameraSettled.
        Log(std::string(jump ? "camera jump " : "camera follow ") + std::to_string(id));
        m_cameraFollows = id;
    }
    bool IsCameraSettled() override { return m_cameraSettled; }
    bool IsShipInDanger() override { return m_shipInDanger; }
    bool IsStationInDanger() override { return m_stationInDanger; }
    bool IsWeaponOutOfAmmo() override { return m_outOfAmmo; }
    bool IsManufacturePending() override { return m_manufacturePending; }
    bool IsTurretBuilt() override { return m_turretBuilt; }
    bool HasStoredComponent(int32_t type, int32_t definition) override
    {
        // Only the pair (7, 2) can answer true, and only while m_hullStored is set.
        return type == 7 && definition == 2 && m_hullStored;
    }
    int32_t CountUsedStoreSlots() override { return m_usedStoreSlots; }
    void AddToStores(int32_t type, int32_t definition) override
    {
        // This logs, for example, "store 7 2", but leaves m_usedStoreSlots and m_hullStored as
        // they were.
        Log("store " + std::to_string(type) + " " + std::to_string(definition));
    }
    void AdvanceZoneTime(uint32_t milliseconds) override
    {
        Log("zone time " + std::to_string(milliseconds));
        // The project started on the research screen is finished by it.
        m_manufacturePending = false;
    }
    bool IsDesignReady() override { return m_designReady; }
    void BringInFinaleStation(ObjectId queen, float distance) override
    {
        // The distance is truncated in the log: a queen 5 at 250.7 logs "finale station 5 250".
        // Like BringInStation, the station is then present and warping.
        Log("finale station " + std::to_string(queen) + " " + std::to_string(static_cast<int>(distance)));
        m_stationPresent = true;
        m_stationWarping = true;
    }
    void FireSuperWeapon() override { Log("super weapon"); }
    void StartWarpOutEffect(ObjectId at) override { Log("warp-out effect " + std::to_string(at)); }
    void StopWarpOutEffect() override { Log("warp-out effect stopped"); }
    // Scaling is recorded for the test to read, but it is not logged.
    void ScaleStation(float scale) override { m_stationScale = scale; }

    // The log since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> log;
        // Swapping leaves m_log empty, so Did afterwards sees only later actions.
        log.swap(m_log);
        return log;
    }
    bool Did(const std::string& what) const
    {
        // The match is on the whole line, so Did("launch") is false after "launch to fight".
        for (const std::string& line : m_log)
            if (line == what)
                return true;
        return false;
    }

    static constexpr int32_t kConfigs = 11;
    bool m_stationPresent = false;
    bool m_stationWarping = false;
    bool m_portsOpen = false;
    bool m_docked = false;
    CMissionNodes m_nodes;
    int32_t m_cargoValue = 0;
    bool m_nodeHasResources = true;
    int32_t m_bigAsteroids = 10;
    ObjectId m_firstAttacker = kNoObjectId;
    int32_t m_aliens = 0;
    std::vector<ObjectId> m_goneObjects;
    ObjectId m_warpingObject = kNoObjectId;
    // By configuration + 1 (entry 0: the first of the family).
    ObjectId m_motherships[kConfigs];
    int32_t m_asteroidKind = -1;
    ObjectId m_asteroid = kNoObjectId;
    // These are the default ids of the ship and station; ObjectExists answers true for them until
    // they appear in m_goneObjects.
    ObjectId m_shipId = 101;
    ObjectId m_stationId = 102;
    ObjectId m_cameraFollows = kNoObjectId;
    bool m_cameraSettled = true;
    bool m_shipInDanger = false;
    bool m_stationInDanger = false;
    bool m_outOfAmmo = false;
    bool m_manufacturePending = false;
    bool m_turretBuilt = false;
    bool m_hullStored = false;
    int32_t m_usedStoreSlots = 7;
    bool m_designReady = false;
    float m_stationScale = 1.0f;

private:
    // Only the action overrides append here.
    void Log(const std::string& what) { m_log.push_back(what); }
    std::vector<std::string> m_log;
};
