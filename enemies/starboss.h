#pragma once
// The star boss: object kind 8, "STAR_BOSS", the home zone's boss. Four armour plates (parts 0 to
// 3), each shielded while either of its pair of turrets lives, guard a core that opens once the
// armour is gone. Then, and whenever its fighter bay has nothing left to send, it opens its warp
// and hurls bursts of small explosive rocks at the player's ship. Its death lets out the queen
// fighter, who carries the zone's drive pod.
#include <cstdint>
#include <memory>

#include "boss.h"
#include "effectsinterface.h"

class CStarBoss final : public CBoss
{
  public:
    static constexpr int32_t kZone = 0;
    static constexpr int32_t kPoints = 1000;
    static constexpr int32_t kArmourParts = 4;
    static constexpr int32_t kTurrets = 8;
    // A burst step waits this long after the one before.
    static constexpr uint32_t kStepDelay = 1500;
    // The rocks are this size of an ordinary explosive one.
    static constexpr float kRockScale = 0.5f;
    static constexpr int32_t kRockPlane = 14;
    static constexpr float kRockSpeed = 10.0f;
    static constexpr int32_t kRockVelocityLimit = 9999;
    static constexpr int32_t kWarpLayer = 15;

    CStarBoss();
    ~CStarBoss() override;

    void Update() override;
    bool Move() override;
    void Die() override;
    // Its own rocks (all asteroids) pass through it.
    void OnCollision(CGameObject& other) override;

    EmitterId GetWarpEffect() const { return m_warp; }
    uint32_t GetNextSpawnTime() const { return m_nextSpawnTime; }
    uint32_t GetBurstCount() const { return m_burstCount; }
    uint32_t GetSpawnAsteroidDelay() const { return m_spawnAsteroidDelay; }
    uint32_t GetNumSpawnedAsteroids() const { return m_numSpawnedAsteroids; }

  protected:
    void ReadBossKeys(CBlock& block) override;
    void CheckBossData() override;
    bool TakeHit(int32_t damageKind, int32_t amount) override;
    void OnKilled() override;

  private:
    // One step of a burst at the player's ship.
    void StepBurst();
    void ThrowRock(const CVector2& direction);
    // The armour plate that the pair of turrets shields (turrets 2i and 2i + 1 guard part 3, 0,
    // 1, 2 in turn).
    bool IsShielded();

    EmitterId m_warp = kNoEmitter;
    // The boss paused its warp at the end of a burst: the next burst resumes it.
    bool m_warpPaused = false;
    uint32_t m_nextSpawnTime = 0;
    uint32_t m_spawnAsteroidDelay = 0;
    uint32_t m_numSpawnedAsteroids = 0;
    uint32_t m_burstCount = 0;
};

std::unique_ptr<CGameObject> ConstructStarBoss(int32_t kind);
