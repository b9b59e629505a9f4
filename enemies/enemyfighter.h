#pragma once
// The enemy fighter: object kind 6, team 1, the small alien gunship read from an ENEMY_FIGHTER
// block. A brain (wander, evade, attack) drives its pilot, which turns it, pushes it and fires
// its two weapons, each an effect. Two reflexes bypass the brain: every 750 ms it scans its arm
// range for the heaviest friendly ship to keep near (its mate), and, when neither the player's
// ship nor station is in range, shoots at whatever is on a collision course with it. The star
// and magma bosses release a queen among fighters, whose death in the final zone is scripted.
#include <cstdint>
#include <memory>
#include <string>

#include "compositebody.h"
#include "effectsinterface.h"
#include "gameobject.h"
#include "objectfactory.h"
#include "ptrlist.h"

class CBrain;
class CFighterBrainState;
class CFighterPilot;

// One of the fighter's two guns: the effect it fires, where on the fighter it fires from, how
// many shots a second, and when it may fire next (game ms).
struct CFighterWeapon
{
    std::string m_effect; // empty: no weapon
    CVector2 m_offset;
    float m_fireRateSec = 0.0f;
    uint32_t m_nextShot = 0;
};

class CEnemyFighter final : public CGameObject
{
  public:
    static constexpr int32_t kWeaponCount = 2;
    static constexpr uint32_t kScanInterval = 750;
    static constexpr uint32_t kBrainInterval = 500;
    static constexpr float kDamping = 0.98f;
    // Emitter velocities are per second; the body's per frame.
    static constexpr float kFramesPerSecond = 25.0f;
    static constexpr int32_t kQueenZone = 4;
    static constexpr int32_t kQueenFreezeHealth = 10;
    static constexpr uint32_t kQueenReleaseDelay = 10000;
    static constexpr int32_t kQueenFinalChat = 54;
    static constexpr int32_t kQueenPoints = 1000;
    static constexpr int32_t kFighterPoints = 10;
    static constexpr float kMaxShotIntervalMs = 86400000.0f;

    CEnemyFighter();
    ~CEnemyFighter() override;

    void Update() override;
    bool Move() override;
    void PostMove() override;
    void Die() override;
    void OnCollisionResponse(CGameObject&, const CVector2&, const CVector2&) override {}
    void OnCollision(CGameObject& other) override;
    // True when this hit killed the fighter.
    bool Damage(int32_t attackerKind, CGameObject* attacker, int32_t damageKind, int32_t amount) override;
    void SetActive(bool active) override;
    void SetFrozen(bool frozen) override;
    void SetDocked(int32_t mode) override;
    // The ENEMY_FIGHTER keys, then the physics and the brain.
    void ReadProperties(CBlock& block) override;
    void ReadDefinition(const char16_t* text, CLinkedList<const char16_t*>& blockStarts) override;
    // A file without a readable ENEMY_FIGHTER block leaves a fighter without a brain, which idles;
    // the console says so.
    void Load(const char* fileName) override;
    void SetDrawPlane(uint8_t plane) override;
    void EmptyHook() override {}
    int32_t GetConfiguration() const override
    {
        return m_queen ? kQueenFighterConfiguration : kOrdinaryFighterConfiguration;
    }

    // The pilot's trigger: every weapon that is due fires at the target, or straight ahead.
    void FireWeapons(CGameObject* target);

    // The star and magma bosses make their queen this way.
    void SetQueen(bool queen) { m_queen = queen; }
    bool IsQueen() const { return m_queen; }
    float GetArmRange() const { return m_armRange; }
    float GetDefensiveRange() const { return m_defensiveRange; }
    float GetEngineForce() const { return m_engineForce; }
    ObjectId GetMate() const { return m_mate; }
    ObjectId GetCollisionTarget() const { return m_collisionTarget; }
    const CFighterWeapon& GetWeapon(int32_t index) const { return m_weapons[index]; }
    // None until a definition was read.
    CBrain* GetBrain() const { return m_pBrain.get(); }
    CFighterBrainState* GetBrainState() const { return m_pState; }
    CFighterPilot* GetPilot() const { return m_pPilot; }
    CCompositeBody& GetCompositeBody() { return m_compositeBody; }
    EmitterId GetWake() const { return m_wake; }

  private:
    // The mate and the collision course, from what lies within the arm range.
    void Scan();
    // Gems of a survival game, by the stage and the ship in use.
    void DropSurvivalGems();
    // The queen's own death: her drive pod, the zone cleared, every enemy on screen gone.
    void QueenDeath();
    bool IsHeld() const;

    CCompositeBody m_compositeBody;
    float m_armRange = 0.0f;
    std::string m_deathEffect;
    EmitterId m_wake = kNoEmitter;
    bool m_wakePaused = false;
    std::unique_ptr<CBrain> m_pBrain;
    // Owned by the brain.
    CFighterBrainState* m_pState = nullptr;
    CFighterPilot* m_pPilot = nullptr;
    CFighterWeapon m_weapons[kWeaponCount];
    uint32_t m_lastScan = 0;
    float m_engineForce = 0.0f;
    float m_defensiveRange = 0.0f;
    CPtrList m_nearby;
    ObjectId m_collisionTarget = kNoObjectId;
    ObjectId m_mate = kNoObjectId;
    bool m_queen = false;
};

// The object factory's constructor for kind 6.
std::unique_ptr<CGameObject> ConstructEnemyFighter(int32_t kind);
