/*
 * Keeps the station off the world's edge and out of crowds. Score adds an edge weight, which grows
 * as the nearest edge comes within kEdgeReach, and a crowd weight, which grows as the non-gem
 * crowd passes kCrowdSize. Run uses these weights to push away from the edge, or along the flow
 * grid when only the crowd counts.
 */
#include "stationkeepclearbehaviour.h"

#include "asteroiddef.h"
#include "flowgrid.h"
#include "gamecontext.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "ptrlist.h"
#include "station.h"
#include "stationai.h"

namespace
{
// The objects of the crowd list that still exist, gems aside.
int32_t CountCrowd(const CPtrList& list)
{
    int32_t count = 0;
    if (list.IsEmpty())
        return 0;
    CPtrListIterator iterator;
    iterator.Attach(list);
    iterator.First();
    do
    {
        // Ids of objects that no longer exist find nothing and are skipped; a continue in a
        // do-while still reaches Next, so the walk goes on.
        const CGameObject* object = FindGameObject(ItemToObjectId(iterator.GetCurrent()));
        if (object == nullptr)
            continue;
        if (object->GetKind() == OBJECT_KIND_ASTEROID && IsGemKind(object->GetConfiguration()))
            continue;
        ++count;
    } while (iterator.Next());
    return count;
}
} // namespace

void CStationKeepClearBehaviour::Score(CBrainState& state)
{
    auto& ai = static_cast<CStationAI&>(state);
    m_score = 0.0f;
    m_edgeWeight = 0.0f;
    m_crowdWeight = 0.0f;
    // At half of kEdgeReach from the edge the weight is 0.5; at the reach or beyond it adds
    // nothing.
    const float edge = ai.m_edgeDistance / kEdgeReach;
    if (edge < 1.0f)
    {
        m_edgeWeight = 1.0f - edge;
        m_score += m_edgeWeight;
    }
    const int32_t crowd = CountCrowd(ai.GetCrowdList());
    if (crowd > 0)
    {
        // With twice kCrowdSize objects near, room is 0.5 and the weight 0.5; a crowd of
        // kCrowdSize or fewer adds nothing.
        const float room = kCrowdSize / static_cast<float>(crowd);
        if (room < 1.0f)
        {
            m_crowdWeight = 1.0f - room;
            m_score += m_crowdWeight;
        }
    }
}

BrainMode CStationKeepClearBehaviour::Run(CBrainState& state)
{
    auto& ai = static_cast<CStationAI&>(state);
    CStation& station = ai.GetStation();
    CVector2 force;
    // The edge comes first: while it carries any weight, the crowd is ignored for this run.
    if (m_edgeWeight > 0.0f)
    {
        if (ai.m_edgeDistance > 0.0f)
        {
            force = ai.m_edge / ai.m_edgeDistance * -1.0f * kEdgePush;
        }
        else
        {
            // Right on the edge there is no way away from it to take: head for the middle of the
            // world instead of dividing by nothing.
            const float middle = static_cast<float>(GetGameContext().GetWorldWidth()) * 0.5f;
            CVector2 inwards = CVector2(middle, middle) - station.GetPosition();
            if (inwards.Length() > 0.0f)
                force = inwards / inwards.Length() * kEdgePush;
        }
    }
    else if (m_crowdWeight > 0.0f)
    {
        if (const CFlowGrid* grid = GetGameContext().GetFlowGrid())
        {
            CVector2 flow;
            force = grid->Sample(flow, station.GetPosition()) * kFlowPush;
        }
    }
    else
    {
        // With neither weight set, the behaviour scored zero and has nothing to do.
        return BRAIN_EXIT;
    }
    station.GetBody().AddForce(force);
    return BRAIN_RUN;
}
