#pragma once
// What the enemy fighter's behaviours read: its way to the nearest edge of the world, its health
// then and now, where its last target was, its courage and how many friends its last scan saw.
// Refreshed at every evaluation of its brain.
#include <cstdint>

#include "brainstate.h"
#include "vector2.h"

class CEnemyFighter;

class CFighterBrainState final : public CBrainState
{
  public:
    // A start health below this is raised to it, so the evade threshold has room.
    static constexpr int32_t kMinStartHealth = 5;

    CFighterBrainState(CEnemyFighter& owner, CBrain& brain);

    // The nearest edge of the square world and the body's health.
    void Update() override;

    CEnemyFighter& GetOwner() const { return m_owner; }

    CVector2 m_edgeVector;
    float m_edgeDistance = 0.0f;
    int32_t m_startHealth = -1;
    int32_t m_currentHealth = 0;
    CVector2 m_targetDirection;
    int32_t m_courage = 0;
    int32_t m_mates = 0;
    // The attack behaviour has had a target in range; never cleared.
    bool m_engaged = false;

  private:
    CEnemyFighter& m_owner;
};

// The vector from a point to the nearest edge of a square world of that side, tried in the order
// top, bottom, left, right (a later edge wins only when strictly nearer).
CVector2 NearestEdgeVector(const CVector2& position, float worldWidth);
