#pragma once
// One thing a thinking object can do (evade, attack, dock the player ship, keep clear of the
// world's edge). Its brain asks every behaviour for a score at each evaluation and lets the best
// run; a behaviour reaches its owner only through the brain state handed to it.
#include <cstdint>

#include "brainstate.h"

class CBehaviour
{
  public:
    // The type id tells the behaviours of one brain apart (a brain compares no other brain's).
    explicit CBehaviour(int32_t typeId) : m_typeId(typeId) {}
    CBehaviour(const CBehaviour&) = delete;
    CBehaviour& operator=(const CBehaviour&) = delete;
    virtual ~CBehaviour() = default;

    // Writes the behaviour's own score; it may halve the others' multipliers through the brain
    // to claim priority.
    virtual void Score(CBrainState& state) = 0;
    // Every frame while the behaviour is in charge; the mode to go on with.
    virtual BrainMode Run(CBrainState& state) = 0;
    // Taking over, and handing over. By default a behaviour runs at once and, when it leaves,
    // lets the brain choose again on the next frame.
    virtual BrainMode Start(CBrainState&) { return BRAIN_RUN; }
    virtual BrainMode Exit(CBrainState&) { return BRAIN_CHOOSE; }

    int32_t GetTypeId() const { return m_typeId; }

    float m_score = 0.0f;
    // Reset to 1 before every scoring pass; halved by behaviours that claim priority.
    float m_priority = 1.0f;

  private:
    int32_t m_typeId;
};
