#pragma once
// The drone: object kind 5, team 1, a small alien craft with no gun that homes on the player's
// ship or station and blows itself up. Its ENEMY_DRONE block makes it one of three: a mine that
// sleeps, then creeps towards a target within reach or while its mothership feels threatened; a
// suicide drone that charges at once; or a megabomb that charges and explodes on a timer. A red
// beacon (or the second half of its body's frames) shows it armed; the detonation effect does
// the harm.
#include <cstdint>
#include <memory>
#include <string>

#include "compositebody.h"
#include "effectsinterface.h"
#include "gameobject.h"
#include "spritedef.h"
#include "spriteinstance.h"

enum DroneConfig : int32_t
{
    DRONE_MINE = 0,
    DRONE_SUICIDE = 1,
    DRONE_MEGABOMB = 2,
};

class CEnemyDrone final : public CGameObject
{
  public:
    static constexpr float kNoTarget = 9999999.0f;
    static constexpr float kChaseForce = 750.0f;
    // A creeping mine goes at a quarter of the chase.
    static constexpr float kCreepShare = 0.25f;
    static constexpr float kCreepRange = 800.0f;
    static constexpr float kEdgeMargin = 10.0f;
    static constexpr int32_t kMaxSleepMs = 30000;
    static constexpr float kTurnRate = 100.0f; // degrees a second
    static constexpr float kAlignedDegrees = 10.0f;
    static constexpr float kFlowScale = 5.0f;
    static constexpr uint32_t kAsteroidCheckInterval = 500;
    static constexpr float kMaxImpactSeconds = 86400.0f;
    static constexpr float kAsteroidReach = 25.0f;
    static constexpr int32_t kVelocityLimit = 100;
    static constexpr float kDamping = 0.98f;
    static constexpr uint32_t kBeaconColour = 0xFFFF0000u;
    static constexpr float kBeaconScale = 2.0f;

    CEnemyDrone();
    ~CEnemyDrone() override;

    void Update() override;
    bool Move() override;
    void PostMove() override;
    void Die() override;
    void OnCollisionResponse(CGameObject&, const CVector2&, const CVector2&) override {}
    void OnCollision(CGameObject& other) override;
    // True when the hit destroyed the drone.
    bool Damage(int32_t attackerKind, CGameObject* attacker, int32_t damageKind, int32_t amount) override;
    void SetActive(bool active) override;
    void SetFrozen(bool frozen) override;
    void ReadProperties(CBlock& block) override;
    void ReadDefinition(const char16_t* text, CLinkedList<const char16_t*>& blockStarts) override;
    void Load(const char* fileName) override;
    void SetDrawPlane(uint8_t plane) override;
    void EmptyHook() override {}
    int32_t GetStateValue() override { return m_config; }
    int32_t GetConfiguration() const override { return m_config; }

    // The mothership that launched it, asked whether it feels threatened.
    void SetMothership(ObjectId mothership) { m_mothership = mothership; }
    // The effect, the body's health at 0, and away.
    void Detonate();

    DroneConfig GetDroneConfig() const { return m_config; }
    float GetTargetDistance() const { return m_targetDistance; }
    uint32_t GetWakeTime() const { return m_wakeTime; }
    uint32_t GetImpactTime() const { return m_impactTime; }
    bool IsCreeping() const { return m_creeping; }
    bool IsArmed() const { return m_armed; }
    float GetArmRange() const { return m_armRange; }
    float GetDetonateRange() const { return m_detonateRange; }
    CSpriteInstance* GetBeacon() const { return m_pBeacon.get(); }
    int32_t GetBodyFrameCount() const { return m_bodyFrameCount; }
    CCompositeBody& GetCompositeBody() { return m_compositeBody; }
    EmitterId GetWake() const { return m_wake; }

  private:
    // Shows the drone armed or not: its beacon, or the half of its body's frames.
    void ShowArmed(bool armed);

    CCompositeBody m_compositeBody;
    EmitterId m_wake = kNoEmitter;
    std::unique_ptr<CSpriteDef> m_pBeaconDef;
    std::unique_ptr<CSpriteInstance> m_pBeacon;
    float m_armRange = 0.0f;
    float m_detonateRange = 0.0f;
    float m_targetDistance = kNoTarget;
    uint32_t m_nextAsteroidCheck = 0;
    DroneConfig m_config = DRONE_MINE;
    uint32_t m_wakeTime = 0;
    ObjectId m_mothership = kNoObjectId;
    uint32_t m_impactTime = 0;
    int32_t m_bodyFrameCount = 0;
    std::string m_deathEffect;
    std::string m_detonateEffect;
    bool m_rotateShip = false;
    bool m_blowNearAsteroids = false;
    bool m_swapMainSprite = false;
    bool m_creeping = false;
    // The way the wake last pointed (degrees), kept while no force gives it a new one.
    float m_wakeAngle = 0.0f;
    bool m_armed = false;
};

// The object factory's constructor for kind 5.
std::unique_ptr<CGameObject> ConstructEnemyDrone(int32_t kind);
