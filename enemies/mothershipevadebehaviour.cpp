/*
 * Score adds two weights, edge nearness and crowding, each from 0 to 1. Run follows only one of
 * them, and the edge comes first.
 */
#include "mothershipevadebehaviour.h"

#include "brain.h"
#include "enemymothership.h"
#include "ptrlist.h"

void CMothershipEvadeBehaviour::Score(CBrainState& base)
{
    auto& state = static_cast<CMothershipBrainState&>(base);
    m_score = 0.0f;
    m_edgeWeight = 0.0f;
    m_crowdWeight = 0.0f;
    const float reach = state.GetOwner().IsBoss() ? kBossEdgeReach : kEdgeReach;
    // Example: a non-boss 90 units from the edge gives x = 0.2, so the edge weight is 0.8. At 450
    // units or more it adds nothing.
    const float x = state.m_edgeDistance / reach;
    if (x < 1.0f)
    {
        m_score += 1.0f - x;
        m_edgeWeight = 1.0f - x;
    }
    const int32_t count = state.GetNearby().GetCount();
    if (count > 0)
    {
        // Example: six nearby objects give c = 0.5, so the crowd weight is 0.5. Three or fewer
        // objects add nothing.
        const float c = kCrowd / static_cast<float>(count);
        if (c < 1.0f)
        {
            m_score += 1.0f - c;
            m_crowdWeight = 1.0f - c;
        }
    }
    if (m_score > kClaimScore)
        state.GetBrain().HalveOtherBehaviours(GetTypeId());
}

BrainMode CMothershipEvadeBehaviour::Run(CBrainState& base)
{
    auto& state = static_cast<CMothershipBrainState&>(base);
    CPhysicsBody& body = state.GetOwner().GetBody();
    if (m_edgeWeight > 0.0f)
    {
        // A mothership exactly on an edge has no way away from it to push along.
        if (state.m_edgeDistance > 0.0f)
            body.AddForce(state.m_edgeVector / state.m_edgeDistance * -1.0f * CMothershipBrainState::kForce);
        return BRAIN_RUN;
    }
    if (m_crowdWeight > 0.0f)
    {
        body.AddForce(state.SampleFlow() * CMothershipBrainState::kFlowShare);
        return BRAIN_RUN;
    }
    // With neither weight set there is nothing to evade, so the behaviour exits.
    return BRAIN_EXIT;
}
