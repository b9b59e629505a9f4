#pragma once
// The magma boss: object kind 9, "MAGMA_BOSS", the last zone's boss. Four arms (parts 8 to 11)
// push out and pull back in a fixed cycle, and between the two it sprays magma blobs, first from
// its centre, then from each arm towards the next, then a closing shot. An arm on the move crushes
// what it touches (five times a plain contact for the ship) and never takes a hit for the boss.
// Its four docking ports die with the parts that carry them (4 to 7); its core opens once those
// and parts 16 to 19 are gone. Its death lets out the queen, whose last stand ends the campaign.
#include <array>
#include <cstdint>
#include <memory>

#include "boss.h"
#include "effectsinterface.h"
#include "vector2.h"

// One arm: where its part rests and reaches, its blob spray, and this cycle's reach.
struct CMagmaArm
{
    CVector2 m_restOffset;
    CVector2 m_targetOffset;
    uint32_t m_stepTime = 0;
    EmitterId m_emitter = kNoEmitter;
    bool m_longReach = false;
    bool m_firing = false;
};

enum MagmaPhase : int32_t
{
    MAGMA_PHASE_WAITING = 0,
    MAGMA_PHASE_EXTENDING = 1,
    MAGMA_PHASE_SPRAYING = 3,
    MAGMA_PHASE_RETRACTING = 4,
};

class CMagmaBoss final : public CBoss
{
  public:
    static constexpr int32_t kZone = 4;
    static constexpr int32_t kPoints = 16000;
    static constexpr int32_t kArms = 4;
    static constexpr int32_t kFirstArmPart = 8;
    static constexpr int32_t kFirstPortPart = 4;
    static constexpr uint32_t kWaitTime = 2000;
    static constexpr uint32_t kSprayTime = 2000;
    // An arm moves this many units per millisecond.
    static constexpr float kArmSpeed = 0.05f;
    static constexpr float kShortReach = 300.0f;
    static constexpr float kLongReach = 400.0f;
    static constexpr int32_t kBlobLayer = 9;
    // A moving arm's contact hurts the player's ship this many times as hard.
    static constexpr int32_t kArmContactScale = 5;

    CMagmaBoss();
    ~CMagmaBoss() override;

    void Update() override;
    bool Move() override;
    void Die() override;
    int32_t GetContactDamageScale() const override { return IsArmContact() ? kArmContactScale : 1; }

    // The arms are moving and the last contact touched one of them.
    bool IsArmContact() const;
    int32_t GetPhase() const { return m_phase; }
    int32_t GetAttackArm() const { return m_attackArm; }
    int32_t GetNextArm() const { return m_nextArm; }
    const CMagmaArm& GetArm(int32_t index) const { return m_arms[static_cast<size_t>(index)]; }
    EmitterId GetMainEmitter() const { return m_main; }
    bool IsMainFiring() const { return m_mainFiring; }

  protected:
    void ReadBossKeys(CBlock& block) override;
    void CheckBossData() override;
    bool TakeHit(int32_t damageKind, int32_t amount) override;
    void OnKilled() override;

  private:
    void PlaceEmitters();
    void StepPhase(uint32_t now);
    // One update of the arms moving out to their reach (or back in to rest); true when one of
    // them moved.
    bool MoveArms(uint32_t now, bool outwards);
    void Spray(uint32_t now);
    // The blob effect's life range, whole or half, for an emitter.
    void SetLife(EmitterId emitter, bool full);
    bool IsArmShape(const CCollisionShape* shape) const;

    EmitterId m_main = kNoEmitter;
    std::array<CMagmaArm, kArms> m_arms{};
    CVector2 m_lifeRange;
    int32_t m_attackArm = -1;
    int32_t m_nextArm = 0;
    uint32_t m_phaseStart = 0;
    int32_t m_phase = MAGMA_PHASE_WAITING;
    uint32_t m_attackTimer = 0;
    bool m_mainFiring = false;
};

std::unique_ptr<CGameObject> ConstructMagmaBoss(int32_t kind);
