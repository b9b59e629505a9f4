/*
 * Keeps the state the station's behaviours score on up to date: Update measures the way to the
 * nearest world edge and sets the HUD's station icons from the docking mode, and Summon turns
 * player calls into that mode. The crowd is read straight from the station, so it is as fresh as
 * the last target scan.
 */
#include "stationai.h"

#include "flowinterface.h"
#include "gamecontext.h"
#include "station.h"

CStationAI::CStationAI(CStation& station, CBrain& brain) : CBrainState(brain), m_station(station)
{
}

const CPtrList& CStationAI::GetCrowdList() const
{
    return m_station.GetCandidates();
}

void CStationAI::Update()
{
    CGameContext& context = GetGameContext();
    // The nearest of the four edges of the square world; a later one only when strictly nearer.
    const float width = static_cast<float>(context.GetWorldWidth());
    const CVector2& at = m_station.GetPosition();
    const CVector2 edges[4] = {CVector2(at.x, 0.0f), CVector2(at.x, width), CVector2(0.0f, at.y),
                               CVector2(width, at.y)};
    for (int32_t i = 0; i < 4; ++i)
    {
        const CVector2 toEdge = edges[i] - at;
        const float distance = toEdge.Length();
        // Edge 0 always seeds the result, so no distance from an earlier evaluation survives. At
        // (100, 900) in a world 1000 wide, edge 1 at 100 wins and edge 2, also at 100, does not
        // replace it.
        if (i == 0 || distance < m_edgeDistance)
        {
            m_edge = toEdge;
            m_edgeDistance = distance;
        }
    }

    CGameHud* hud = context.GetHud();
    if (hud == nullptr)
        return;
    if (m_mode == STATION_AI_DOCK_ASKED || m_mode == STATION_AI_DOCKED)
    {
        hud->ShowStationIcon(kDockIcon, true);
    }
    else if (m_mode == STATION_AI_COME)
    {
        hud->ShowStationIcon(kComingIcon, true);
    }
    else
    {
        hud->ShowStationIcon(kComingIcon, false);
        hud->ShowStationIcon(kDockIcon, false);
    }
}

void CStationAI::Summon(const CVector2& position)
{
    // The dock behaviour zeroes the call time when a call lapses or the ship docks, so the next
    // call starts over with a dock request.
    if (m_callTime == 0)
    {
        m_mode = STATION_AI_DOCK_ASKED;
    }
    else
    {
        m_targetPosition = position;
        m_mode = STATION_AI_COME;
    }
    m_callTime = GetGameContext().GetGameTime();
}
