#pragma once
// Called again while a call was pending, the station comes to the ship: it steers towards the
// ship along the flow grid until the ship is within 500 units, then asks for docking.
#include "behaviour.h"

class CStationApproachBehaviour final : public CBehaviour
{
  public:
    static constexpr int32_t kTypeId = 2;
    static constexpr float kArrivalDistance = 500.0f;
    static constexpr float kSteerPush = 60.0f;
    static constexpr float kFlowPush = 30.0f;

    CStationApproachBehaviour() : CBehaviour(kTypeId) {}

    void Score(CBrainState& state) override;
    BrainMode Run(CBrainState& state) override;
};
