/*
 * Update refreshes what the behaviours read at each evaluation: the vector and distance to the
 * nearest world edge, and the health now set against the health first seen.
 */
#include "fighterbrainstate.h"

#include <algorithm>

#include "enemyfighter.h"
#include "gamecontext.h"
#include "random.h"

CFighterBrainState::CFighterBrainState(CEnemyFighter& owner, CBrain& brain)
    : CBrainState(brain), m_courage(Random() % 10 + 1), m_owner(owner)
{
}

CVector2 NearestEdgeVector(const CVector2& position, float worldWidth)
{
    const CVector2 edges[] = {CVector2(0.0f, -position.y), CVector2(0.0f, worldWidth - position.y),
                              CVector2(-position.x, 0.0f), CVector2(worldWidth - position.x, 0.0f)};
    // At position (100, 900) in a world 1000 wide the lengths are 900, 100, 100 and 900; bottom
    // wins, and left, being only equal, does not.
    CVector2 nearest = edges[0];
    for (const CVector2& edge : edges)
        if (edge.LengthSquared() < nearest.LengthSquared())
            nearest = edge;
    return nearest;
}

void CFighterBrainState::Update()
{
    const float width = static_cast<float>(GetGameContext().GetWorldWidth());
    m_edgeVector = NearestEdgeVector(m_owner.GetPosition(), width);
    m_edgeDistance = m_edgeVector.Length();
    const int32_t health = m_owner.GetBody().m_health;
    // Only the first update sets it, so a first health of 3 is stored as 5.
    if (m_startHealth == -1)
        m_startHealth = std::max(health, kMinStartHealth);
    m_currentHealth = health;
}
