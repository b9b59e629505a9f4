#pragma once
// The enemy mothership: object kind 7, team 1, the big alien carrier read from an
// ENEMY_MOTHERSHIP block, and the frame the five bosses are built on. A composite body with
// damageable parts, docking ports through which its fighter bay sends out fighters or drones, a
// turret group that takes the hits on the turrets and shoots what comes near, engine flares, and a
// brain without a pilot whose behaviours its "config" chooses: a drone carrier launches, charges
// and at last rams the station; a mining barge mines rocks and warps away when hurt; a crusher
// pulls the player's side in. Its death holds it still for half a second, then it drops gems,
// pods and the wreck the story needs.
#include <cstdint>
#include <memory>
#include <string>

#include "compositebody.h"
#include "dockingport.h"
#include "enginegroup.h"
#include "fighterbay.h"
#include "gameobject.h"
#include "objectfactory.h"
#include "ptrlist.h"
#include "turretgroup.h"

class CBrain;
class CMothershipBrainState;

class CEnemyMothership : public CGameObject
{
  public:
    static constexpr uint32_t kScanInterval = 750;
    static constexpr uint32_t kBrainInterval = 500;
    // A killing hit holds the mothership still this long before it breaks up.
    static constexpr uint32_t kDeathDelay = 500;
    static constexpr float kFramesPerSecond = 25.0f;
    static constexpr int32_t kPoints = 100;
    static constexpr int32_t kSelfDestructDamage = 9999999;
    // A crusher's body hits this many times as hard as a plain contact.
    static constexpr int32_t kCrusherContactScale = 7;
    // A mining barge may warp out once it has lived this long.
    static constexpr uint32_t kWarpOutAge = 60000;
    static constexpr int32_t kWarpOutOdds = 50;
    // Parts 2 to 13 are the ones a barge's packed state keeps.
    static constexpr int32_t kFirstScaledPart = 2;
    static constexpr int32_t kLastScaledPart = 13;
    static constexpr int32_t kWreckPodPlane = 14;

    explicit CEnemyMothership(int32_t kind = OBJECT_KIND_ENEMY_MOTHERSHIP);
    ~CEnemyMothership() override;

    void Update() override;
    bool Move() override;
    void PostMove() override;
    void Die() override;
    void OnCollisionResponse(CGameObject&, const CVector2&, const CVector2&) override {}
    void OnCollision(CGameObject& other) override;
    // True when this hit killed the mothership.
    bool Damage(int32_t attackerKind, CGameObject* attacker, int32_t damageKind, int32_t amount) override;
    void SetActive(bool active) override;
    void SetDocked(int32_t mode) override;
    // The ENEMY_MOTHERSHIP keys, then the physics, the brain of its config and a barge's scaling.
    void ReadProperties(CBlock& block) override;
    void ReadDefinition(const char16_t* text, CLinkedList<const char16_t*>& blockStarts) override;
    // A file without a readable ENEMY_MOTHERSHIP block leaves a mothership without a brain that
    // drifts; the console says so.
    void Load(const char* fileName) override;
    void SetDrawPlane(uint8_t) override {}
    void EmptyHook() override {}
    // A barge's parts and level from its packed word; a damaged word changes nothing.
    void RestoreState(uint32_t state) override;
    void SaveState(uint32_t& state) override;
    // Its drones ask whether it feels threatened.
    bool QueryState() override { return m_threat; }
    int32_t GetConfiguration() const override { return m_config; }
    int32_t GetContactDamageScale() const override
    {
        return m_config == MOTHERSHIP_CONFIG_CRUSHER ? kCrusherContactScale : 1;
    }

    // Blows itself up: the death effect, and no health left whatever its parts and core.
    void SelfDestruct();

    MothershipConfig GetConfig() const { return m_config; }
    int32_t GetPortCount() const { return m_portCount; }
    CDockingPort* GetPort(int32_t index) const
    {
        return index >= 0 && index < m_portCount ? &m_ports[index] : nullptr;
    }
    CTurretGroup& GetTurretGroup() { return m_turrets; }
    CEngineGroup& GetEngines() { return m_engines; }
    CFighterBay& GetBay() { return m_bay; }
    CCompositeBody& GetCompositeBody() { return m_compositeBody; }
    // The ids of the non-team-1 objects the last scan found within the defensive range.
    const CPtrList& GetNearby() const { return m_nearby; }
    float GetDefensiveRange() const { return m_defensiveRange; }
    uint32_t GetLaunchDelay() const { return m_launchDelay; }
    bool IsLaunchIfThreat() const { return m_launchIfThreat; }
    bool IsPlayerNear() const { return m_playerNear; }
    bool IsThreatened() const { return m_threat; }
    void SetThreat(bool threat) { m_threat = threat; }
    bool IsCoreVulnerableOnly() const { return m_coreVulnerableOnly; }
    bool IsCoreInvulnerable() const { return m_coreInvulnerable; }
    uint32_t GetDeathTime() const { return m_deathTime; }
    int32_t GetLevel() const { return m_level; }
    int32_t GetFleeCount() const { return m_fleeCount; }
    const std::string& GetDeathEffect() const { return m_deathEffect; }
    // None until a definition was read.
    CBrain* GetBrain() const { return m_pBrain.get(); }
    CMothershipBrainState* GetBrainState() const { return m_pState; }
    // Whether the object is one of the bosses built on the mothership (kinds 8 to 12).
    bool IsBoss() const;

  protected:
    // The brain of the config, with its behaviours in their order (ties go to the first).
    void BuildBrain();
    // The death effect at the mothership, sent off with its velocity.
    void StartDeathEffect();
    void SetCoreInvulnerable(bool on) { m_coreInvulnerable = on; }
    CCompositeBody m_compositeBody;
    uint32_t m_deathTime = 0;
    MothershipConfig m_config = MOTHERSHIP_CONFIG_DRONE;

  private:
    // The turret candidates within the defensive range, and whether the player's side is near.
    void Scan();
    // A mining barge made for the zone: stronger parts, fewer turrets and ports the lower the
    // zone.
    void ScaleToZone();
    // Once the death delay is over: the zone's tallies, the wreck pod, and Die.
    void BreakUp();
    void DropWreckPod();
    void DropGems();
    // A mining barge may warp its group out of the node.
    void MaybeWarpOut();
    // Tells whoever listens that a mothership of this config came (or went).
    void AnnouncePresence(bool present);
    // No health left: the death delay starts, with its effect, and the kill is told.
    void Kill();

    int32_t m_portCount = 0;
    std::unique_ptr<CDockingPort[]> m_ports;
    CTurretGroup m_turrets;
    float m_defensiveRange = 0.0f;
    uint32_t m_lastScan = 0;
    uint32_t m_launchDelay = 0;
    uint32_t m_creationTime = 0;
    CPtrList m_nearby;
    std::unique_ptr<CBrain> m_pBrain;
    // Owned by the brain.
    CMothershipBrainState* m_pState = nullptr;
    CEngineGroup m_engines;
    int32_t m_fleeCount = 0;
    int32_t m_level = 0;
    std::string m_deathEffect;
    CFighterBay m_bay;
    bool m_coreVulnerableOnly = true;
    bool m_coreInvulnerable = false;
    bool m_threat = false;
    bool m_launchIfThreat = false;
    bool m_playerNear = false;
    // The config whose presence was announced; -1 none.
    int32_t m_announced = -1;
    // The death delay is over and the drops are made: they are made once.
    bool m_brokenUp = false;
};

// The object factory's constructor for kind 7.
std::unique_ptr<CGameObject> ConstructEnemyMothership(int32_t kind);
