#pragma once
// The mining barge's work: it makes for the nearest medium or large rock (within its scan, else
// within 1000 units) and stops within half its defensive range of it, where its mining turrets
// break the rock and its gem vacuums take the gems.
#include "behaviour.h"
#include "mothershipbrainstate.h"
#include "objectid.h"

class CMiningBehaviour final : public CBehaviour
{
  public:
    static constexpr float kScore = 0.75f;
    static constexpr float kSearchRadius = 1000.0f;

    CMiningBehaviour() : CBehaviour(MOTHERSHIP_BEHAVIOUR_MINING) {}

    void Score(CBrainState& state) override;
    BrainMode Run(CBrainState& state) override;

    ObjectId GetTarget() const { return m_target; }
    float GetDistance() const { return m_distance; }

  private:
    // The nearest rock worth mining; none when there is none.
    void FindTarget(CMothershipBrainState& state);

    ObjectId m_target = kNoObjectId;
    float m_distance = 0.0f;
    CVector2 m_direction;
};
