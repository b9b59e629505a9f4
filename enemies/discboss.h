#pragma once
// The disc boss: object kind 12, "DISC_BOSS". Four spinning discs (kind 13) dock at mirrored
// points around it; each in turn waits docked, flies out on a curving path for fifteen seconds
// with an engine flame and a trail, homes back and docks again. Of its four guns one, rotating,
// is always silent, and a looped gun sound follows it. Its core stays shut while any disc is left;
// its death clears the screen and releases the zone's drive pod.
#include <array>
#include <cstdint>
#include <memory>

#include "boss.h"
#include "effectsinterface.h"
#include "sfxdef.h"
#include "sfxemitter.h"
#include "vector2.h"

class CBossDisc;

// The boss's record of one disc and the path it flies.
struct CDiscSlot
{
    enum State : int32_t
    {
        OUT = 0,
        RETURNING = 1,
        DOCKED = 2,
    };
    uint32_t m_time = 0; // when the state ends: launch when docked, return when out
    int32_t m_state = DOCKED;
    ObjectId m_disc = kNoObjectId;
    CVector2 m_offset;
    CVector2 m_direction = CVector2(1.0f, 0.0f);
    CVector2 m_target;
    EmitterId m_trail = kNoEmitter;
    EmitterId m_engine = kNoEmitter;
    float m_spin = 0.0f; // degrees per update
};

class CDiscBoss final : public CBoss
{
  public:
    static constexpr int32_t kZone = 1;
    static constexpr int32_t kPoints = 2000;
    static constexpr int32_t kSlots = 4;
    static constexpr int32_t kGuns = 4;
    static constexpr uint32_t kActivationDelay = 4000;
    static constexpr uint32_t kFirstLaunch = 3000;
    static constexpr uint32_t kFlightTime = 15000;
    static constexpr uint32_t kDockedTime = 3000;
    // Units per second out, and the homing speed's share more.
    static constexpr float kDiscSpeed = 150.0f;
    static constexpr float kReturnFactor = 1.2f;
    static constexpr float kDockedAngle = 270.0f;
    static constexpr float kGunVolume = 0.85f;
    static constexpr const char* kEngineEffect = "discBossEngine";

    CDiscBoss();
    ~CDiscBoss() override;

    void Update() override;
    bool Move() override;
    void Die() override;

    const CDiscSlot& GetSlot(int32_t index) const { return m_slots[static_cast<size_t>(index)]; }
    // Where the slot's disc goes at its next move.
    CVector2 GetSlotTarget(int32_t index) const
    {
        return index >= 0 && index < kSlots ? m_slots[static_cast<size_t>(index)].m_target : m_body.m_position;
    }
    int32_t GetSilentTurret() const { return m_silentTurret; }
    uint32_t GetActivationTime() const { return m_activationTime; }
    bool IsReturning() const { return m_returning; }
    const CSfxDef& GetGunSound() const { return m_gunSound; }

  protected:
    void ReadBossKeys(CBlock& block) override;
    void CheckBossData() override;
    bool TakeHit(int32_t damageKind, int32_t amount) override;
    void OnKilled() override;

  private:
    // One slot's share of the disc AI; false when its disc no longer resolves.
    bool StepSlot(CDiscSlot& slot, int32_t index, uint32_t now);
    void PauseSlotEffects(const CDiscSlot& slot);
    void StopSlotEffects(CDiscSlot& slot);

    std::array<CDiscSlot, kSlots> m_slots{};
    float m_gunDelay = 0.0f; // ms
    uint32_t m_nextGunTime = 0;
    int32_t m_silentTurret = 0;
    uint32_t m_activationTime = 0;
    CSfxDef m_gunSound;
    CSfxEmitter m_gun;
    bool m_returning = false;
};

std::unique_ptr<CGameObject> ConstructDiscBoss(int32_t kind);
