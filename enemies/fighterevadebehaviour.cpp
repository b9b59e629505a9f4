#include "fighterevadebehaviour.h"

#include "brain.h"
#include "enemyfighter.h"
#include "fighterbrainstate.h"
#include "gamecontext.h"
#include "random.h"

void CFighterEvadeBehaviour::Score(CBrainState& base)
{
    auto& state = static_cast<CFighterBrainState&>(base);
    const uint32_t now = GetGameContext().GetGameTime();
    m_score = 0.0f;
    m_edgeWeight = 0.0f;
    const float x = state.m_edgeDistance / kEdgeRange;
    if (x < 1.0f)
    {
        m_score += 1.0f - x;
        m_edgeWeight = 1.0f - x;
    }

    if (m_healthThreshold == -1)
    {
        const float start = static_cast<float>(state.m_startHealth);
        m_healthThreshold = static_cast<int32_t>(start * 0.1f) + Random() % (static_cast<int32_t>(start * 0.5f + 1.0f));
    }

    if (m_fleeEnd == 0 && state.m_engaged && state.m_currentHealth < m_healthThreshold &&
        state.m_mates < state.m_courage)
    {
        m_fleeEnd = now + static_cast<uint32_t>(Random() % 5000 + 2500);
        m_score += 1.0f;
    }

    if (now < m_fleeEnd)
    {
        m_score += 1.0f;
    }
    else if (m_fleeEnd != 0)
    {
        // A fighter flees once in its life.
        m_healthThreshold = 0;
        state.m_courage = 0;
    }

    if (m_score > kClaimScore)
        state.GetBrain().HalveOtherBehaviours(GetTypeId());
}

BrainMode CFighterEvadeBehaviour::Run(CBrainState& base)
{
    auto& state = static_cast<CFighterBrainState&>(base);
    const CEnemyFighter& fighter = state.GetOwner();
    CPilot* pilot = state.GetPilot();
    if (m_edgeWeight > 0.0f)
    {
        // The edge distance is above 0 here: a weight comes only from a distance under the range,
        // and a fighter exactly on an edge has no way away from it to steer along.
        if (pilot != nullptr && state.m_edgeDistance > 0.0f)
            pilot->Steer(state.m_edgeVector * -1.0f / state.m_edgeDistance, fighter.GetEngineForce());
        return BRAIN_RUN;
    }
    if (GetGameContext().GetGameTime() < m_fleeEnd)
    {
        if (pilot != nullptr)
            pilot->Steer(state.m_targetDirection * -1.0f, kFleeForceScale * fighter.GetEngineForce());
        return BRAIN_RUN;
    }
    if (pilot != nullptr)
        pilot->Stop();
    return BRAIN_EXIT;
}
