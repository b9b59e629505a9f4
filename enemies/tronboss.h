#pragma once
// The tron boss: object kind 11, "TRON_BOSS". Six small turrets (0 to 5) fight while its two big
// beam turrets (6 and 7) charge, fall silent while a warning sounds, and the big turrets then fire,
// on one repeating clock. Its core opens once parts 10 and 23 are broken; breaking one of its
// outer plates costs its first living turret dearly. Its death clears the screen and releases the
// zone's drive pod.
#include <cstdint>
#include <memory>
#include <string>

#include "boss.h"
#include "sfxdef.h"
#include "sfxemitter.h"

class CTronBoss final : public CBoss
{
  public:
    static constexpr int32_t kZone = 2;
    static constexpr int32_t kPoints = 4000;
    static constexpr int32_t kSmallTurrets = 6;
    static constexpr int32_t kFirstBigTurret = 6;
    static constexpr int32_t kTurrets = 8;
    // The big turrets fire from this share of the way between charged and the cycle's end.
    static constexpr float kWarningShare = 0.4f;
    static constexpr int32_t kPlateHitDamage = 999;
    static constexpr float kWarningVolume = 0.95f;

    // Where a tron boss's cycle stands.
    enum CyclePhase : int32_t
    {
        TRON_CHARGING = 0,
        TRON_WARNING = 1,
        TRON_FIRING = 2,
    };

    CTronBoss();
    ~CTronBoss() override;

    void Update() override;
    bool Move() override;
    void Die() override;

    // The phase of the big turret's cycle at a time since its start: charging, warning, firing
    // (a cycle past its fire interval starts again).
    static CyclePhase PhaseAt(float elapsed, float fireInterval, float chargeTime);
    // Shared by every tron boss: the warning sounded in the current cycle.
    static bool IsWarningPlayed() { return s_warningPlayed; }
    static void SetWarningPlayed(bool played) { s_warningPlayed = played; }
    int32_t GetWarningsPlayed() const { return m_warningsPlayed; }
    const CSfxDef& GetWarningSound() const { return m_warningSound; }

  protected:
    void ReadBossKeys(CBlock& block) override;
    void CheckBossData() override;
    bool TakeHit(int32_t damageKind, int32_t amount) override;
    void OnKilled() override;

  private:
    void RunBigTurret(int32_t index, uint32_t elapsed, uint32_t now);
    void SetSmallTurretsDisabled(bool disabled);

    CSfxDef m_warningSound;
    CSfxEmitter m_warning;
    std::string m_warningSfxName;
    // How many warnings this boss sounded (the tests' count of a cycle's one warning).
    int32_t m_warningsPlayed = 0;

    static bool s_warningPlayed;
};

std::unique_ptr<CGameObject> ConstructTronBoss(int32_t kind);
