#pragma once
// The drone carrier's last act: with its bay spent, its ports idle and every turret gone, it
// seals its ports, cuts its engines and drives itself into the home station, blowing up once it
// is within 50 units of it.
#include "behaviour.h"
#include "mothershipbrainstate.h"

class CMothershipRamBehaviour final : public CBehaviour
{
  public:
    static constexpr float kBlastGap = 50.0f;
    // Further out than this the flow field helps it along.
    static constexpr float kFlowGap = 500.0f;

    CMothershipRamBehaviour() : CBehaviour(MOTHERSHIP_BEHAVIOUR_RAM) {}

    void Score(CBrainState& state) override;
    // The first time only: every port destroyed and hidden, the engines off.
    BrainMode Start(CBrainState& state) override;
    BrainMode Run(CBrainState& state) override;

    bool HasStarted() const { return m_started; }

  private:
    bool m_started = false;
};

// Whether any of the owner's ports has a launch waiting or an object on its way through.
bool IsAnyPortBusy(const CEnemyMothership& owner);
