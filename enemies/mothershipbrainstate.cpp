/*
 * Fills in what mothership behaviours read and finds their target. Update recomputes the vector to
 * the nearest edge and its length from the world width. SampleFlow returns a zero vector when
 * there is no flow grid.
 */
#include "mothershipbrainstate.h"

#include "enemymothership.h"
#include "fighterbrainstate.h"
#include "flowgrid.h"
#include "gamecontext.h"
#include "targetselect.h"

CMothershipBrainState::CMothershipBrainState(CEnemyMothership& owner, CBrain& brain) : CBrainState(brain), m_owner(owner)
{
}

void CMothershipBrainState::Update()
{
    const float width = static_cast<float>(GetGameContext().GetWorldWidth());
    m_edgeVector = NearestEdgeVector(m_owner.GetPosition(), width);
    m_edgeDistance = m_edgeVector.Length();
}

const CPtrList& CMothershipBrainState::GetNearby() const
{
    return m_owner.GetNearby();
}

CVector2 CMothershipBrainState::SampleFlow() const
{
    CVector2 flow;
    if (const CFlowGrid* grid = GetGameContext().GetFlowGrid())
        grid->Sample(flow, m_owner.GetBody().m_position);
    return flow;
}

CGameObject* FindMothershipTarget(const CEnemyMothership& owner, CVector2& direction, float& gap)
{
    const CPhysicsBody& body = owner.GetBody();
    // The body's radius is passed so the gap can be measured from the mothership's outline rather
    // than its centre.
    return FindNearestPlayerTarget(body.m_position, body.m_radius, direction, gap);
}
