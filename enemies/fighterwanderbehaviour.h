#pragma once
// The fighter's default: keep near its mate, and now and then set off for a few seconds, mostly
// towards the player's ship or station, unless enough fighters are already on their way this
// frame. It scores nothing, so it runs only when nothing else wants to.
#include <cstdint>

#include "behaviour.h"
#include "vector2.h"

enum FighterBehaviourType : int32_t
{
    FIGHTER_BEHAVIOUR_EVADE = 0,
    FIGHTER_BEHAVIOUR_ATTACK = 1,
    FIGHTER_BEHAVIOUR_WANDER = 2,
};

class CFighterWanderBehaviour final : public CBehaviour
{
  public:
    // One frame in this many on average starts a wander.
    static constexpr int32_t kWanderOdds = 50;
    static constexpr int32_t kMaxWanderMs = 5000;
    // With this many fighters already heading somewhere this frame, a new wander goes anywhere.
    static constexpr int32_t kAttackerLimit = 5;

    CFighterWanderBehaviour() : CBehaviour(FIGHTER_BEHAVIOUR_WANDER) {}

    void Score(CBrainState&) override { m_score = 0.0f; }
    BrainMode Run(CBrainState& state) override;
    BrainMode Exit(CBrainState&) override
    {
        m_wandering = false;
        return BRAIN_CHOOSE;
    }

    bool IsWandering() const { return m_wandering; }
    uint32_t GetWanderEnd() const { return m_wanderEnd; }
    const CVector2& GetWanderDirection() const { return m_wanderDirection; }

  private:
    bool m_wandering = false;
    uint32_t m_wanderEnd = 0;
    CVector2 m_wanderDirection;
};
