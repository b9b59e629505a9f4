#pragma once
// The crusher's pull: every half minute, with something of the player's side about, it opens
// every port, and once all are open it glows for two seconds and then, for ten, drags everything
// within one and a half times its defensive range towards itself, its own side excepted.
#include <cstdint>

#include "behaviour.h"
#include "effectsinterface.h"
#include "mothershipbrainstate.h"

class CCrusherGravityBehaviour final : public CBehaviour
{
  public:
    static constexpr uint32_t kRestMs = 30000;
    static constexpr uint32_t kPullMs = 10000;
    static constexpr uint32_t kChargeMs = 2000;
    static constexpr float kReachShare = 1.5f;
    static constexpr float kPull = 400.0f;

    CCrusherGravityBehaviour();
    // Stops its glow and lets go of it.
    ~CCrusherGravityBehaviour() override;

    void Score(CBrainState& state) override;
    BrainMode Start(CBrainState& state) override;
    BrainMode Run(CBrainState& state) override;
    // Every port closed, the glow paused, and a rest before the next pull.
    BrainMode Exit(CBrainState& state) override;

    uint32_t GetNextUse() const { return m_nextUse; }
    uint32_t GetPullEnd() const { return m_pullEnd; }
    uint32_t GetChargeEnd() const { return m_chargeEnd; }
    EmitterId GetEffect() const { return m_effect; }

  private:
    uint32_t m_nextUse;
    uint32_t m_pullEnd = 0;
    uint32_t m_chargeEnd = 0;
    EmitterId m_effect = kNoEmitter;
};
