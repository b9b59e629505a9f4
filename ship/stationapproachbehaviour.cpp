/*
 * Brings the station to the player after a repeated call: Score claims the brain only in the come
 * mode while the station is still far from the position stored at the call, and Run pushes the
 * body towards where the ship is now until docking can be asked for.
 */
#include "stationapproachbehaviour.h"

#include "flowgrid.h"
#include "gamecontext.h"
#include "objectmanager.h"
#include "station.h"
#include "stationai.h"

void CStationApproachBehaviour::Score(CBrainState& state)
{
    auto& ai = static_cast<CStationAI&>(state);
    m_score = 0.0f;
    if (ai.m_mode != STATION_AI_COME)
        return;
    if (FindPlayerShipObject() == nullptr)
    {
        ai.m_mode = STATION_AI_IDLE_INITIAL;
        return;
    }
    // Score measures to the stored target, and Run measures to the ship's present position; either
    // one within 500 units switches to docking.
    if ((ai.m_targetPosition - ai.GetStation().GetPosition()).Length() > kArrivalDistance)
        m_score = 1.0f;
    else
        ai.m_mode = STATION_AI_DOCK_ASKED;
}

BrainMode CStationApproachBehaviour::Run(CBrainState& state)
{
    auto& ai = static_cast<CStationAI&>(state);
    CGameObject* ship = FindPlayerShipObject();
    if (ship == nullptr)
    {
        ai.m_mode = STATION_AI_IDLE_INITIAL;
        return BRAIN_EXIT;
    }
    CStation& station = ai.GetStation();
    const CVector2 towards = ship->GetPosition() - station.GetPosition();
    const float distance = towards.Length();
    if (distance <= kArrivalDistance)
    {
        ai.m_mode = STATION_AI_DOCK_ASKED;
        return BRAIN_EXIT;
    }
    // The push is the unit direction times 60, plus the flow grid's sample at the station times
    // 30. The distance here is over 500, so the division is never by zero.
    CVector2 force = towards / distance * kSteerPush;
    if (const CFlowGrid* grid = GetGameContext().GetFlowGrid())
    {
        CVector2 flow;
        force += grid->Sample(flow, station.GetPosition()) * kFlowPush;
    }
    station.GetBody().AddForce(force);
    return BRAIN_RUN;
}
