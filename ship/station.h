#pragma once
// The player's home station: object kind 4, team 0, one per level. Read from the STATION block
// of "data/station.txt": a composite body (hull, lit windows, the bay petals that open when it
// warps in), an animation set, at least two docking ports, the turrets the economy's slots fit,
// an engine group, and an ambient hum and a tunnel sound. A brain with three behaviours keeps it
// off the world's edge and out of crowds, brings it when the player calls, docks the ship and
// unloads its cargo into the economy. Each frame it feeds the heads-up display, looks for
// hostiles for its turrets every 750 ms, fires them, and once a docked ship is unloaded hands the
// player to the station menu and launches the ship again. It takes damage by rules of its own,
// buys emergency repairs with gems, may lose a turret, explodes at no health, warps out when the
// player enters a boss node, and carries the super weapon the final zone's script fires.
//
// Its health lives in its body while it exists, and as the economy's station health and maximum,
// which outlive it from level to level.
#include <cstdint>
#include <memory>
#include <string>

#include "animset.h"
#include "compositebody.h"
#include "dockingport.h"
#include "enginegroup.h"
#include "gameobject.h"
#include "ptrlist.h"
#include "sfxdef.h"
#include "sfxemitter.h"
#include "stationsuperweapon.h"
#include "turretgroup.h"

class CBrain;
class CComponentLibrary;
class CStationAI;

// The launch sequence after the ship has docked and been unloaded.
enum StationLaunchPhase : int32_t
{
    STATION_LAUNCH_IDLE = 0,
    STATION_LAUNCH_MENU = 1,  // the station menu was asked for
    STATION_LAUNCH_LEAVE = 2, // the player left the station menu: the ship goes out
};

class CStation final : public CGameObject
{
  public:
    static constexpr const char* kStationFile = "data/station.txt";
    // The launch uses ports 0 and 1, so a station file must give at least two.
    static constexpr int32_t kMinPorts = 2;
    // Calls closer together than this are one call.
    static constexpr uint32_t kSummonInterval = 250;
    static constexpr uint32_t kTargetScanInterval = 750;
    static constexpr uint32_t kBrainInterval = 500;
    static constexpr uint32_t kDeathDelay = 500;
    // A port whose entrance stays blocked is used anyway this long after the first attempt.
    static constexpr uint32_t kLaunchPatience = 5000;
    static constexpr float kPortClearance = 150.0f;
    static constexpr float kPortPush = 2000.0f;
    // Health: each zone after the first adds half the file's health to a new game's station; in
    // the hidden front-end game the station cannot fall.
    static constexpr float kHealthPerZone = 0.5f;
    static constexpr int32_t kUnbreakableHealth = 9999999;
    // Below a fifth of its health a hit buys repairs: ten health for each gem unit paid.
    static constexpr float kRepairShare = 0.2f;
    static constexpr int32_t kHealthPerGemUnit = 10;
    // One hit in 25 on average may cost a turret while the station is on screen, at most once a
    // minute.
    static constexpr int32_t kTurretLossOdds = 25;
    static constexpr uint32_t kTurretLossInterval = 60000;
    // Station icon 2 (go and dock) blinks this long after the station came into a node.
    static constexpr uint32_t kDockHintDelay = 60000;
    // Sounds, at their volumes.
    static constexpr float kAmbientVolume = 0.8f;
    static constexpr float kTunnelVolume = 0.85f;

    CStation();
    ~CStation() override;

    // Reads the station from its file (Load's file name; the kind's constructor leaves it unread).
    // A missing or unreadable STATION block, a block without "Anims", "dockingPorts" or
    // "engines", or fewer than two ports is a fatal data error naming the file and the key.
    void Load(const char* fileName) override;

    void Update() override;
    bool Move() override;
    void PostMove() override;
    void Die() override;
    void OnCollisionResponse(CGameObject&, const CVector2&, const CVector2&) override {}
    void OnCollision(CGameObject& other) override;
    // True when the hit destroyed the station.
    bool Damage(int32_t attackerKind, CGameObject* attacker, int32_t damageKind, int32_t amount) override;
    void SetActive(bool active) override;
    // 0 back in play; any other mode while the player is inside, or while it warps.
    void SetDocked(int32_t mode) override;
    void SetDrawPlane(uint8_t) override {}
    void EmptyHook() override {}
    // Danger nodes keep their own flow: the station does not push it there.
    bool AffectsFlowField() override;

    // The player's call to the ship's position; calls within 250 ms of the last one taken are
    // ignored.
    void Summon(const CVector2& position);
    // Sends the docked player ship out through a free port once the player has left the station
    // menu (asking for the menu first); true when the ship was handed to a port.
    bool LaunchPlayerShip();
    // The turrets built again from the economy's slots, as a level's load builds them ("/fitstation").
    void RefitTurrets(const CComponentLibrary* parts = nullptr);

    // The warps' hold on the body: parts 2 to 5 (the solar arrays, open at frame 0 and folded at
    // frame 15) show one frame, or run their frames once at a rate, forwards (opening, towards
    // frame 0) or backwards (folding).
    void SetPartsFrame(int32_t frame);
    void AnimateParts(bool forwards, float playRate);

    // None until the station has been read.
    CStationAI* GetAI() const { return m_pAI; }
    CBrain* GetBrain() const { return m_pBrain.get(); }
    int32_t GetPortCount() const { return m_portCount; }
    CDockingPort* GetPort(int32_t index) const;
    CTurretGroup& GetTurrets() { return m_turrets; }
    CEngineGroup& GetEngines() { return m_engines; }
    CCompositeBody& GetCompositeBody() { return m_compositeBody; }
    CAnimSet& GetAnimSet() { return m_animSet; }
    CStationSuperWeapon& GetSuperWeapon() { return m_superWeapon; }
    // The objects near the station at the last target scan (ids), which the AI counts as its crowd.
    const CPtrList& GetCandidates() const { return m_candidates; }
    int32_t GetLaunchPhase() const { return m_launchPhase; }
    // The game flow moves the launch on when the player leaves the station menu (2); the
    // tutorial's steps set it too.
    void SetLaunchPhase(int32_t phase) { m_launchPhase = phase; }
    uint32_t GetLaunchDeadline() const { return m_launchDeadline; }
    uint32_t GetDeathTime() const { return m_deathTime; }
    uint32_t GetCreationTime() const { return m_creationTime; }
    float GetDefensiveRange() const { return m_defensiveRange; }
    bool IsDockHintBlinking() const { return m_dockHintBlinking; }
    const CSfxEmitter& GetAmbientEmitter() const { return m_ambientEmitter; }
    const CSfxEmitter& GetTunnelEmitter() const { return m_tunnelEmitter; }
    // The station's full health: the economy's maximum, or what this station was given at its load
    // when the economy keeps none.
    int32_t GetMaximumHealth() const;

  private:
    // One STATION block of the file.
    void ReadStationBlock(const CBlock& block);
    // The health a station starts with: a new game's by zone, else the economy's stored health.
    void SetUpHealth();
    void UpdateHud();
    void UpdateDockHint();
    void ScanForTargets();
    void RunLaunches();
    // Whether the direct launch (no station menu) applies: the last zone's drive pod is out
    // there, or the campaign is complete with resources left in the node.
    bool IsDirectLaunchDue();
    void LaunchDirectly();
    void WarpOutIfDue();
    // Puts the player ship at the station and hands it to the port, turned to the angle.
    bool SendShipOut(CGameObject& ship, int32_t port, float angle);
    void AfterLaunch(CGameObject& ship);
    // Whether a port's entrance is clear for the ship's launch; asteroids in the way are pushed
    // off.
    bool IsPortClear(int32_t port, const CGameObject& ship);
    // Below a fifth of its health: gems buy health back, and a turret may be lost.
    void BuyEmergencyRepair();
    void MaybeLoseTurret();
    void StoreHealth(int32_t health);

    CStationSuperWeapon m_superWeapon;
    uint32_t m_deathTime = 0;
    CAnimSet m_animSet;
    int32_t m_portCount = 0;
    std::unique_ptr<CDockingPort[]> m_ports;
    CCompositeBody m_compositeBody;
    CTurretGroup m_turrets;
    float m_defensiveRange = 0.0f;
    uint32_t m_lastScanTime = 0;
    CPtrList m_candidates;
    std::unique_ptr<CBrain> m_pBrain;
    CStationAI* m_pAI = nullptr; // the brain's state
    uint32_t m_lastSummonTime = 0;
    bool m_summoned = false; // a call was taken: m_lastSummonTime holds its time
    uint32_t m_creationTime = 0;
    int32_t m_launchPhase = STATION_LAUNCH_IDLE;
    uint32_t m_launchDeadline = 0;
    uint32_t m_lastTurretLossTime = 0;
    CEngineGroup m_engines;
    CSfxDef m_tunnelSound;
    CSfxEmitter m_tunnelEmitter;
    CSfxDef m_ambientSound;
    CSfxEmitter m_ambientEmitter;
    bool m_dockHintBlinking = false;
    bool m_stationMenuRequest = false;
    // The health given at the last load, for a game whose economy keeps none.
    int32_t m_loadedMaximum = 0;
    // The file the station was read from, for a refit of its turrets.
    std::string m_fileName;
};

// The object factory's constructor for kind 4.
std::unique_ptr<CGameObject> ConstructStation(int32_t kind);

// "/fitstation" refits the turrets of the station in play, if there is one.
void RefitStationInPlay();
