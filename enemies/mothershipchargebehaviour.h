#pragma once
// A mothership whose bay is spent, or that finds no player ship about, goes for the nearer of the
// player's ship and station and feels threatened while it does (its mines wake). Once it has lost
// every turret it leaves charging to the ram.
#include "behaviour.h"
#include "mothershipbrainstate.h"

class CMothershipChargeBehaviour final : public CBehaviour
{
  public:
    static constexpr float kNoTarget = 9999999.0f;
    // Within this gap it stops pushing.
    static constexpr float kCloseGap = 100.0f;

    CMothershipChargeBehaviour() : CBehaviour(MOTHERSHIP_BEHAVIOUR_CHARGE) {}

    void Score(CBrainState& state) override;
    BrainMode Run(CBrainState& state) override;

    float GetTargetGap() const { return m_targetGap; }
    bool IsShipMissing() const { return m_shipMissing; }

  private:
    float m_targetGap = 0.0f;
    bool m_shipMissing = false;
};
