#pragma once
// The enemy fighter's hands on the stick: its behaviours (and its collision-course reflex) tell
// it where to steer and whom to attack; once a frame it turns the fighter towards that, at 100
// degrees a second, and only once it faces the way within 15 degrees pushes or fires, then goes
// idle until it is told again.
#include "objectid.h"
#include "pilot.h"
#include "vector2.h"

class CEnemyFighter;

class CFighterPilot final : public CPilot
{
  public:
    // Within this many degrees of the wanted heading the fighter counts as facing it.
    static constexpr float kAlignedDegrees = 15.0f;
    static constexpr float kTurnRate = 100.0f; // degrees a second
    static constexpr float kFlowScale = 5.0f;

    explicit CFighterPilot(CEnemyFighter& owner) : m_owner(owner) {}

    void Steer(const CVector2& direction, float force) override;
    void Attack(ObjectId target) override;
    // Every weapon whose next shot is due fires: at the target when one is given, else ahead.
    void Fire(CGameObject* target) override;
    void Update() override;

    ObjectId GetTarget() const { return m_target; }
    const CVector2& GetDirection() const { return m_direction; }
    float GetForce() const { return m_force; }

  private:
    CEnemyFighter& m_owner;
    float m_force = 0.0f;
    ObjectId m_target = kNoObjectId;
    CVector2 m_direction;
};
