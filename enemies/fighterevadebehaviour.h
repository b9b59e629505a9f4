#pragma once
// The fighter keeps off the world's edge, and once in its life, after a fight has hurt it badly
// while it has fewer friends about than its courage asks, flees from its target for a few
// seconds. Near an edge or fleeing it claims priority over the others.
#include <cstdint>

#include "behaviour.h"
#include "fighterwanderbehaviour.h"

class CFighterEvadeBehaviour final : public CBehaviour
{
  public:
    // Within this distance of an edge the edge weighs in, the more the nearer.
    static constexpr float kEdgeRange = 300.0f;
    static constexpr float kClaimScore = 0.5f;
    static constexpr float kFleeForceScale = 3.0f;

    CFighterEvadeBehaviour() : CBehaviour(FIGHTER_BEHAVIOUR_EVADE) {}

    void Score(CBrainState& state) override;
    BrainMode Run(CBrainState& state) override;

    float GetEdgeWeight() const { return m_edgeWeight; }
    int32_t GetHealthThreshold() const { return m_healthThreshold; }
    uint32_t GetFleeEnd() const { return m_fleeEnd; }

  private:
    float m_edgeWeight = 0.0f;
    int32_t m_healthThreshold = -1;
    uint32_t m_fleeEnd = 0; // 0: never fled
};
