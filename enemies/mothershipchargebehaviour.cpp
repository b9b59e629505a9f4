/*
 * Score gives 1 when the player's ship is missing or the bay is empty, and otherwise 0. It always
 * gives 0 once the mothership is defenceless. Run pushes towards the nearer player target, adding
 * flow, and exits with its score cleared when no target exists.
 */
#include "mothershipchargebehaviour.h"

#include "enemymothership.h"
#include "gamecontext.h"
#include "objectmanager.h"

void CMothershipChargeBehaviour::Score(CBrainState& base)
{
    auto& state = static_cast<CMothershipBrainState&>(base);
    m_score = 0.0f;
    if (state.m_defenceless)
        return;
    // On a defenceless evaluation m_shipMissing keeps its old value, because the early return
    // comes before this reset.
    m_shipMissing = false;
    const ObjectId* ship = GetGameContext().GetPlayerShipId();
    if (ship == nullptr || FindGameObject(*ship) == nullptr)
    {
        m_score = 1.0f;
        m_shipMissing = true;
    }
    if (state.GetOwner().GetBay().IsEmpty())
        m_score = 1.0f;
}

BrainMode CMothershipChargeBehaviour::Run(CBrainState& base)
{
    auto& state = static_cast<CMothershipBrainState&>(base);
    CEnemyMothership& owner = state.GetOwner();
    CVector2 direction;
    float gap = 0.0f;
    if (FindMothershipTarget(owner, direction, gap) == nullptr)
    {
        m_targetGap = kNoTarget;
        m_score = 0.0f;
        owner.SetThreat(false);
        return BRAIN_EXIT;
    }
    m_targetGap = gap;
    if (gap > kCloseGap)
        owner.GetBody().AddForce(direction * CMothershipBrainState::kForce +
                                 state.SampleFlow() * CMothershipBrainState::kFlowShare);
    owner.SetThreat(true);
    return BRAIN_RUN;
}
