#pragma once
// The arbiter that drives every thinking object (the enemy fighter, the motherships and bosses,
// the home station): up to five weighted behaviours, re-scored every so often by game time; the
// best one runs, and a change of behaviour goes through the old one's exit and the new one's
// start. The brain owns its behaviours and its state, the state owns the pilot.
#include <array>
#include <cstdint>
#include <memory>

#include "behaviour.h"
#include "brainstate.h"

class CBrain
{
  public:
    static constexpr int32_t kMaxBehaviours = 5;

    CBrain() = default;
    CBrain(const CBrain&) = delete;
    CBrain& operator=(const CBrain&) = delete;
    // The behaviours go first, then the state with its pilot.
    ~CBrain();

    // Takes the state and hands it the pilot (none is allowed); the first update evaluates at
    // once. Called once, before any behaviour is added.
    void Init(std::unique_ptr<CBrainState> state, std::unique_ptr<CPilot> pilot, uint32_t interval);
    // Takes the behaviour into the first empty slot; the order of adding is the order of scoring
    // and breaks ties. With five held it takes nothing (false) and the caller keeps it.
    bool AddBehaviour(std::unique_ptr<CBehaviour>& behaviour);
    // Once per frame from the owner's update: the pilot acts, then, when the interval has passed
    // or the mode asks for it, the behaviours are scored and the best one takes charge; then the
    // current behaviour's start, run or exit. True when this call evaluated.
    bool Update();
    // Halves the priority of every behaviour of another type: a behaviour's Score calls it to
    // claim priority.
    void HalveOtherBehaviours(int32_t typeId);

    CBehaviour* GetBehaviour(int32_t index) const;
    CBehaviour* GetCurrentBehaviour() const { return GetBehaviour(m_current); }
    // The behaviour in charge before the last hand-over (the same one when it stayed in charge).
    CBehaviour* GetPreviousBehaviour() const { return GetBehaviour(m_previous); }
    int32_t GetCurrentIndex() const { return m_current; }
    int32_t GetPreviousIndex() const { return m_previous; }
    int32_t GetCount() const { return m_count; }
    CBrainState* GetState() const { return m_pState.get(); }
    uint32_t GetLastEvaluation() const { return m_lastEvaluation; }

  private:
    // Scores every behaviour and answers the index of the best.
    int32_t Evaluate();
    void Dispatch();

    uint32_t m_interval = 0;
    uint32_t m_lastEvaluation = 0;
    std::array<std::unique_ptr<CBehaviour>, kMaxBehaviours> m_behaviours;
    std::unique_ptr<CBrainState> m_pState;
    int32_t m_current = 0;
    int32_t m_previous = 0;
    int32_t m_count = 0;
};
