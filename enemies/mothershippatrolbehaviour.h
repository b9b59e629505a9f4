#pragma once
// A mothership's idle: it wanders on a heading it picks when it takes over, and backs away from
// the player's ship or station once one comes within its keep distance (feeling threatened while
// it does). It always scores a little, so it runs when nothing else wants to.
#include "behaviour.h"
#include "mothershipbrainstate.h"

class CMothershipPatrolBehaviour final : public CBehaviour
{
  public:
    static constexpr float kScore = 0.1f;
    static constexpr float kDefaultKeepDistance = 800.0f;

    explicit CMothershipPatrolBehaviour(float keepDistance = kDefaultKeepDistance)
        : CBehaviour(MOTHERSHIP_BEHAVIOUR_PATROL), m_keepDistance(keepDistance)
    {
    }

    void Score(CBrainState& state) override;
    BrainMode Run(CBrainState& state) override;

    float GetTargetGap() const { return m_targetGap; }
    const CVector2& GetWanderDirection() const { return m_wanderDirection; }
    float GetKeepDistance() const { return m_keepDistance; }

  private:
    float m_targetGap = 0.0f;
    CVector2 m_targetVector = CVector2(1.0f, 0.0f);
    CVector2 m_wanderDirection = CVector2(1.0f, 0.0f);
    float m_keepDistance;
};
