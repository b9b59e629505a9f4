/*
 * Both methods see targets through FindTarget, which gives the nearest player target and its gap,
 * or the player's ship instead in a survival game past stage 0 when the ship exists. Score wants a
 * target inside arm range. Run checks again, zeroes its score and exits when that fails, and
 * otherwise records the engagement and direction that evade reads.
 */
#include "fighterattackbehaviour.h"

#include "enemyfighter.h"
#include "fighterbrainstate.h"
#include "gamecontext.h"
#include "objectmanager.h"
#include "targetselect.h"

CGameObject* CFighterAttackBehaviour::FindTarget(CEnemyFighter& fighter, bool forRun, CVector2& direction, float& gap)
{
    CGameObject* target = FindNearestPlayerTarget(fighter.GetPosition(), *fighter.GetRadius(), direction, gap);
    CGameContext& context = GetGameContext();
    const CPlayState& play = context.GetPlayState();
    if (play.m_survival && play.m_survivalStage > 0)
    {
        if (CGameObject* ship = FindGameObject(*context.GetPlayerShipId()))
        {
            target = ship;
            const float range = fighter.GetArmRange();
            if (!forRun)
            {
                // Scoring puts the ship just inside arm range: with a range of 500 the gap is 499,
                // so the score is 1.
                gap = range - 1.0f;
            }
            else
            {
                gap = (ship->GetPosition() - fighter.GetPosition()).Length();
                // A centre distance of 800 against a range of 500 is also cut to 499, so Run keeps
                // attacking the ship however far away it is.
                if (gap >= range)
                    gap = range - 1.0f;
            }
        }
    }
    return target;
}

void CFighterAttackBehaviour::Score(CBrainState& base)
{
    auto& state = static_cast<CFighterBrainState&>(base);
    CVector2 direction;
    float gap = 0.0f;
    const CGameObject* target = FindTarget(state.GetOwner(), false, direction, gap);
    m_score = target != nullptr && gap < state.GetOwner().GetArmRange() ? 1.0f : 0.0f;
}

BrainMode CFighterAttackBehaviour::Run(CBrainState& base)
{
    auto& state = static_cast<CFighterBrainState&>(base);
    CEnemyFighter& fighter = state.GetOwner();
    // The fighter is counted before the range check, so an attacker that exits still adds to the
    // count that wander compares with its limit.
    ++GetGameContext().GetPlayState().m_attackerCount;
    CVector2 direction;
    float gap = 0.0f;
    CGameObject* target = FindTarget(fighter, true, direction, gap);
    if (target == nullptr || !(gap < fighter.GetArmRange()))
    {
        m_score = 0.0f;
        return BRAIN_EXIT;
    }
    state.m_engaged = true;
    state.m_targetDirection = direction;
    if (CPilot* pilot = state.GetPilot())
    {
        if (gap > fighter.GetDefensiveRange())
            pilot->Steer(direction, fighter.GetEngineForce());
        else
            pilot->Attack(target->GetId());
    }
    return BRAIN_RUN;
}
