#pragma once
// The steering and weapon hand of a thinking object (the enemy fighter's pilot builds on it):
// its behaviours tell it where to steer, whom to attack and when to fire or stop, and the brain
// lets it act once every frame. The base does nothing but remember that it was told to stop.
#include <cstdint>

#include "objectid.h"

class CGameObject;
class CVector2;

enum PilotMode : int32_t
{
    PILOT_STEER = 0,
    PILOT_IDLE = 1,
    PILOT_ATTACK = 2,
    PILOT_STOPPING = 3,
};

class CPilot
{
  public:
    CPilot() = default;
    CPilot(const CPilot&) = delete;
    CPilot& operator=(const CPilot&) = delete;
    virtual ~CPilot() = default;

    virtual void Steer(const CVector2&, float) {}
    virtual void Attack(ObjectId) {}
    virtual void Fire(CGameObject*) {}
    virtual void Stop() { m_mode = PILOT_STOPPING; }
    // Called by the brain every frame, before it thinks.
    virtual void Update() {}

    PilotMode GetMode() const { return m_mode; }

  protected:
    PilotMode m_mode = PILOT_IDLE;
};
