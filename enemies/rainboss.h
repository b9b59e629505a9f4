#pragma once
// The rain boss: object kind 10, "RAIN_BOSS". A ring of twelve turret pods (parts 0 to 11)
// between twelve armour segments (parts 12 to 23). A rolling switch-off keeps one pod after
// another silent for a moment; a pod dies once both segments beside it are broken; with every pod
// gone its core opens and it sends drones or fighters out through its docking ports. Its death
// clears the screen and releases the zone's drive pod.
#include <array>
#include <cstdint>
#include <memory>

#include "boss.h"

class CRainBoss final : public CBoss
{
  public:
    static constexpr int32_t kZone = 3;
    static constexpr int32_t kPoints = 8000;
    static constexpr int32_t kPods = 12;
    static constexpr int32_t kFirstSegment = 12;
    // The switch moves on this often, and a pod it reaches stays silent this long.
    static constexpr uint32_t kSwitchInterval = 500;
    static constexpr uint32_t kSilentTime = 1500;

    CRainBoss();

    void Update() override;
    bool Move() override;
    void Die() override;

    uint32_t GetReenableTime(int32_t pod) const { return m_reenable[static_cast<size_t>(pod)]; }
    uint32_t GetLastLaunchTime() const { return m_lastLaunch; }
    // The switch every rain boss shares for the whole run.
    static int32_t GetSwitchCursor() { return s_switchCursor; }
    static uint32_t GetNextSwitchTime() { return s_nextSwitchTime; }
    static void ResetSwitch(int32_t cursor, uint32_t next)
    {
        s_switchCursor = cursor;
        s_nextSwitchTime = next;
    }
    // The two segments beside a pod.
    static int32_t LeftSegment(int32_t pod) { return pod == 0 ? kFirstSegment + kPods - 1 : kFirstSegment + pod - 1; }
    static int32_t RightSegment(int32_t pod) { return kFirstSegment + pod; }

  protected:
    void ReadBossKeys(CBlock& block) override;
    void CheckBossData() override;
    bool TakeHit(int32_t damageKind, int32_t amount) override;
    void OnKilled() override;

  private:
    void SwitchTurret(int32_t pod, bool on);
    // With every pod gone: the ports open and send craft out, one per port, every launchDelay.
    void Launch(uint32_t now);

    uint32_t m_lastLaunch = 0;
    // Set to 0 whichever way the boss is read: every living pod's turret comes on at once.
    std::array<uint32_t, kPods> m_reenable{};

    static int32_t s_switchCursor;
    static uint32_t s_nextSwitchTime;
};

std::unique_ptr<CGameObject> ConstructRainBoss(int32_t kind);
