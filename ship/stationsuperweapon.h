#pragma once
// The home station's super weapon, fired once by the final zone's script: the station's first
// turret rides a bright shot across the field to the mission's target (the queen) and destroys
// it; 4 seconds after the target is gone the shot and the turret are spent for good.
#include <cstdint>
#include <memory>

#include "spriteinstance.h"
#include "vector2.h"

class CStation;

class CStationSuperWeapon
{
  public:
    // The body sheet's frames the weapon shows: the station with its weapon bay open, and the
    // shot.
    static constexpr int32_t kFiredBodyFrame = 1;
    static constexpr int32_t kShotFrame = 2;
    static constexpr int32_t kShotLayer = 11;
    static constexpr int32_t kRiderLayer = 12;
    // The shot flies this far a frame, strikes within the target's radius plus this, and the
    // weapon is spent this long after the target has gone.
    static constexpr float kShotStep = 6.0f;
    static constexpr float kStrikeMargin = 70.0f;
    static constexpr uint32_t kAfterglowMs = 4000;
    static constexpr int32_t kStrikeDamage = 99999;
    static constexpr int32_t kStrikeDamageKind = 3;

    explicit CStationSuperWeapon(CStation& station) : m_station(station) {}
    CStationSuperWeapon(const CStationSuperWeapon&) = delete;
    CStationSuperWeapon& operator=(const CStationSuperWeapon&) = delete;

    // Opens the weapon bay and sends the shot out from the station; the first turret rides it.
    void Fire();
    // Per frame from the station's update while active: the shot closes on the target, strikes
    // it, and once the target is gone the weapon winds down.
    void Update();

    bool IsActive() const { return m_active; }
    bool HasFired() const { return m_fired; }
    const CVector2& GetShotPosition() const { return m_shotPosition; }
    uint32_t GetEndTime() const { return m_endTime; }
    CSpriteInstance* GetShotSprite() const { return m_pShot.get(); }

  private:
    CStation& m_station;
    std::unique_ptr<CSpriteInstance> m_pShot;
    uint32_t m_endTime = 0;
    CVector2 m_shotPosition;
    bool m_active = false;
    bool m_fired = false;
};
