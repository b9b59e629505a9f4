#pragma once
// What a mothership's behaviours read: its way to the nearest edge of the world (refreshed at
// every evaluation), its nearby list, and whether it has lost every turret. It has no pilot: the
// behaviours push the body and drive the ports, the bay and the effects themselves.
#include <cstdint>

#include "brainstate.h"
#include "vector2.h"

class CEnemyMothership;
class CGameObject;
class CPtrList;

enum MothershipBehaviourType : int32_t
{
    MOTHERSHIP_BEHAVIOUR_EVADE = 0,
    MOTHERSHIP_BEHAVIOUR_CHARGE = 1,
    MOTHERSHIP_BEHAVIOUR_LAUNCH = 2,
    MOTHERSHIP_BEHAVIOUR_RAM = 3,
    MOTHERSHIP_BEHAVIOUR_PATROL = 4,
    MOTHERSHIP_BEHAVIOUR_MINING = 5,
    MOTHERSHIP_BEHAVIOUR_CRUSHER_GRAVITY = 6,
};

class CMothershipBrainState final : public CBrainState
{
  public:
    // The pushes the behaviours give: the body's own, and how much of the flow field joins it.
    static constexpr float kForce = 80.0f;
    static constexpr float kFlowShare = 30.0f;

    CMothershipBrainState(CEnemyMothership& owner, CBrain& brain);

    // The nearest edge of the square world.
    void Update() override;

    CEnemyMothership& GetOwner() const { return m_owner; }
    const CPtrList& GetNearby() const;
    // The flow field's vector at the owner.
    CVector2 SampleFlow() const;

    CVector2 m_edgeVector;
    float m_edgeDistance = 0.0f;
    // An evaluation found no turret alive; never cleared.
    bool m_defenceless = false;

  private:
    CEnemyMothership& m_owner;
};

// The nearer of the player's ship and station, measured between outlines, with the unit vector
// and gap to it; none (outputs untouched) when neither exists.
CGameObject* FindMothershipTarget(const CEnemyMothership& owner, CVector2& direction, float& gap);
