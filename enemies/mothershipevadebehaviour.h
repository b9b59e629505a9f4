#pragma once
// A mothership keeps off the world's edge and out of a crowd: it scores by how near the edge is
// (within 450 units, 600 for a boss) and by how many objects beyond three its last scan found
// about it, and above 0.5 it claims priority over the rest.
#include "behaviour.h"
#include "mothershipbrainstate.h"

class CMothershipEvadeBehaviour final : public CBehaviour
{
  public:
    static constexpr float kEdgeReach = 450.0f;
    static constexpr float kBossEdgeReach = 600.0f;
    // More objects about it than this make a crowd.
    static constexpr float kCrowd = 3.0f;
    static constexpr float kClaimScore = 0.5f;

    CMothershipEvadeBehaviour() : CBehaviour(MOTHERSHIP_BEHAVIOUR_EVADE) {}

    void Score(CBrainState& state) override;
    BrainMode Run(CBrainState& state) override;

    float GetEdgeWeight() const { return m_edgeWeight; }
    float GetCrowdWeight() const { return m_crowdWeight; }

  private:
    float m_edgeWeight = 0.0f;
    float m_crowdWeight = 0.0f;
};
