#pragma once
// The station keeps away from the world's edge (within 300 units it is pushed straight away from
// it) and out of crowds (with more than three objects near it, it drifts along the flow grid).
#include "behaviour.h"

class CStationKeepClearBehaviour final : public CBehaviour
{
  public:
    static constexpr int32_t kTypeId = 0;
    static constexpr float kEdgeReach = 300.0f;
    // More objects than this near the station make a crowd; gems never count.
    static constexpr float kCrowdSize = 3.0f;
    static constexpr float kEdgePush = 60.0f;
    static constexpr float kFlowPush = 30.0f;

    CStationKeepClearBehaviour() : CBehaviour(kTypeId) {}

    void Score(CBrainState& state) override;
    BrainMode Run(CBrainState& state) override;

    float m_edgeWeight = 0.0f;
    float m_crowdWeight = 0.0f;
};
