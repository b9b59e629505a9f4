/*
 * Score always gives 0.1. When a target exists it records the target's direction and gap, and it
 * sets the threat flag by comparing that gap with the keep distance. Run backs away from the
 * target when the gap is below the keep distance, and otherwise follows the wander heading, with
 * flow added either way.
 */
#include "mothershippatrolbehaviour.h"

#include "brain.h"
#include "enemymothership.h"
#include "random.h"

void CMothershipPatrolBehaviour::Score(CBrainState& base)
{
    auto& state = static_cast<CMothershipBrainState&>(base);
    CEnemyMothership& owner = state.GetOwner();
    m_score = kScore;
    CVector2 direction;
    float gap = 0.0f;
    if (FindMothershipTarget(owner, direction, gap) != nullptr)
    {
        m_targetVector = direction;
        m_targetGap = gap;
    }
    // With no target found the last stored gap is reused, so a gap zeroed by an earlier close call
    // keeps the threat on.
    if (m_targetGap > m_keepDistance)
    {
        // A fresh heading each time the patrol takes over from something else.
        const CBehaviour* previous = state.GetBrain().GetPreviousBehaviour();
        if (previous == nullptr || previous->GetTypeId() != MOTHERSHIP_BEHAVIOUR_PATROL)
        {
            // A whole number from 0 to 359 is passed as the angle.
            m_wanderDirection.SetFromAngle(static_cast<float>(Random() % 360));
        }
        owner.SetThreat(false);
    }
    else
    {
        m_targetGap = 0.0f;
        owner.SetThreat(true);
    }
}

BrainMode CMothershipPatrolBehaviour::Run(CBrainState& base)
{
    auto& state = static_cast<CMothershipBrainState&>(base);
    const CVector2 flow = state.SampleFlow() * CMothershipBrainState::kFlowShare;
    // Example: with a keep distance of 800 and a gap of 500, Score zeroes the gap, so here the
    // push runs along the reverse of the target direction.
    const CVector2 way = m_targetGap < m_keepDistance ? m_targetVector * -1.0f : m_wanderDirection;
    state.GetOwner().GetBody().AddForce(way * CMothershipBrainState::kForce + flow);
    return BRAIN_RUN;
}
