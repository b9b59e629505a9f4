// The mission scripts' view of the running game: its station, ship, camera, objects, zone
// manager and station economy.
#pragma once

#include <vector>

#include "effectsinterface.h"
#include "missionplay.h"

class CGameMissionPlay final : public CMissionPlay
{
public:
    // The station's health when it first warps in for the tutorial or the finale.
    static constexpr float kArrivalHealth = 0.3f;
    // Room the station needs when it is placed.
    static constexpr float kStationClearance = 400.0f;
    // The zone-0 ambush: so many aliens, each in room of this radius.
    static constexpr int32_t kAmbushSize = 20;
    static constexpr float kAmbushClearance = 60.0f;

    bool IsStationPresent() override;
    bool IsStationWarping() override;
    bool ArePortsOpen() override;
    bool ArePortsClosed() override;
    bool IsShipDocked() override;
    void BringInStation() override;
    void OpenPorts() override;
    void CallStation() override;
    void LaunchShip() override;
    void LaunchShipToFight() override;
    void WarpStationOut() override;
    CMissionNodes GetNodes() override;
    int32_t GetCargoValue() override;
    bool NodeHasResources() override;
    int32_t CountBigAsteroidRecords() override;
    void HandOverGemLesson() override;
    void EnsureShipAtStation() override;
    ObjectId SendFirstAttackGroup() override;
    int32_t CountAliens() override;
    void SendAmbush() override;
    bool ObjectExists(ObjectId id) override;
    bool IsObjectWarping(ObjectId id) override;
    ObjectId FindMothership(int32_t configuration) override;
    ObjectId FindAsteroid(int32_t kind) override;
    ObjectId GetShipId() override;
    ObjectId GetStationId() override;
    void FollowWithCamera(ObjectId id, bool jump) override;
    bool IsCameraSettled() override;
    bool IsShipInDanger() override;
    bool IsStationInDanger() override;
    bool IsWeaponOutOfAmmo() override;
    bool IsManufacturePending() override;
    bool IsTurretBuilt() override;
    bool HasStoredComponent(int32_t type, int32_t definition) override;
    int32_t CountUsedStoreSlots() override;
    void AddToStores(int32_t type, int32_t definition) override;
    void AdvanceZoneTime(uint32_t milliseconds) override;
    bool IsDesignReady() override;
    void BringInFinaleStation(ObjectId queen, float distance) override;
    void FireSuperWeapon() override;
    void StartWarpOutEffect(ObjectId at) override;
    void StopWarpOutEffect() override;
    void ScaleStation(float scale) override;

private:
    // Makes the station and sends it warping in at a place; false when none could be made.
    bool WarpInNewStation(bool placeByQueen, ObjectId queen, float distance);

    // The warp-out effect the finale starts; the game keeps it, the script stops it.
    EmitterId m_warpOutEffect = kNoEmitter;
    // The aliens the lesson sent: the node does not keep them, so the enemy count leaves them out.
    std::vector<ObjectId> m_lessonAliens;
};
