/*
 * Run keeps two modes through m_wandering. When not wandering, the fighter returns to a distant
 * mate or drifts on the flow, while a one-in-kWanderOdds draw may start a wander. When wandering,
 * it pushes along the chosen direction at full engine force until m_wanderEnd passes. Exit clears
 * the mode, so a wander cut off by another behaviour does not resume.
 */
#include "fighterwanderbehaviour.h"

#include <algorithm>

#include "enemyfighter.h"
#include "fighterbrainstate.h"
#include "flowgrid.h"
#include "gamecontext.h"
#include "objectmanager.h"
#include "random.h"
#include "targetselect.h"

BrainMode CFighterWanderBehaviour::Run(CBrainState& base)
{
    auto& state = static_cast<CFighterBrainState&>(base);
    CEnemyFighter& fighter = state.GetOwner();
    CPilot* pilot = state.GetPilot();
    CGameContext& context = GetGameContext();
    const uint32_t now = context.GetGameTime();

    if (!m_wandering)
    {
        // Too far from the mate: back to it.
        if (CGameObject* mate = FindGameObject(fighter.GetMate()))
        {
            CVector2 toMate = mate->GetPosition() - fighter.GetPosition();
            const float distance = toMate.Length();
            if (distance > 0.0f)
                toMate /= distance;
            // This is the surface gap: the centre distance less both radii, never below 0.
            const float gap = std::max(distance - (*fighter.GetRadius() + *mate->GetRadius()), 0.0f);
            if (gap > fighter.GetDefensiveRange())
            {
                if (pilot != nullptr)
                    pilot->Steer(toMate, fighter.GetEngineForce());
                return BRAIN_RUN;
            }
        }
        if (Random() % kWanderOdds == 1)
        {
            m_wandering = true;
            m_wanderEnd = now + static_cast<uint32_t>(Random() % kMaxWanderMs);
            CVector2 direction;
            float gap = 0.0f;
            const CGameObject* target =
                FindNearestPlayerTarget(fighter.GetPosition(), *fighter.GetRadius(), direction, gap);
            // The count holds the attackers and wanderers that ran before this fighter; from
            // kAttackerLimit on, the new wander ignores the target.
            if (target != nullptr && context.GetPlayState().m_attackerCount < kAttackerLimit)
            {
                // The target's direction is turned by a draw from -45 to 44 degrees.
                direction.Rotate(static_cast<float>(Random() % 90 - 45));
                m_wanderDirection = direction;
            }
            else
            {
                m_wanderDirection.SetFromAngle(static_cast<float>(Random() % 359));
            }
        }
        // Meanwhile the fighter only drifts with the flow.
        CVector2 flow;
        if (const CFlowGrid* grid = context.GetFlowGrid())
            grid->Sample(flow, fighter.GetPosition());
        // With zero force the pilot turns to the flow and then adds only the flow's own push.
        if (pilot != nullptr)
            pilot->Steer(flow, 0.0f);
        return BRAIN_RUN;
    }

    // The frame the wander ends still wanders.
    if (m_wanderEnd < now)
        m_wandering = false;
    // A wandering fighter counts itself among the attackers, but the frame that starts a wander
    // does not.
    ++context.GetPlayState().m_attackerCount;
    if (pilot != nullptr)
        pilot->Steer(m_wanderDirection, fighter.GetEngineForce());
    return BRAIN_RUN;
}
