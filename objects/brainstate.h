#pragma once
// What a thinking object's behaviours share: the owner's sensor readings (each owner's state
// class adds its own), the brain's hand-over mode, and the pilot, if the owner has one. The
// brain refreshes the readings once at the start of every evaluation.
#include <cstdint>
#include <memory>

#include "pilot.h"

class CBrain;

// What the brain does with the current behaviour next.
enum BrainMode : int32_t
{
    BRAIN_START = 0,  // its Start runs next
    BRAIN_RUN = 1,    // its Run runs every frame
    BRAIN_EXIT = 2,   // its Exit runs
    BRAIN_CHOOSE = 3, // evaluate at once, whatever the interval
};

class CBrainState
{
  public:
    explicit CBrainState(CBrain& brain) : m_brain(brain) {}
    CBrainState(const CBrainState&) = delete;
    CBrainState& operator=(const CBrainState&) = delete;
    // The pilot goes with the state.
    virtual ~CBrainState() = default;

    // Refreshes the owner's readings; once per evaluation, before the behaviours score.
    virtual void Update() = 0;

    CBrain& GetBrain() const { return m_brain; }
    CPilot* GetPilot() const { return m_pPilot.get(); }
    void SetPilot(std::unique_ptr<CPilot> pilot) { m_pPilot = std::move(pilot); }
    BrainMode GetMode() const { return m_mode; }
    void SetMode(BrainMode mode) { m_mode = mode; }

  private:
    CBrain& m_brain;
    std::unique_ptr<CPilot> m_pPilot;
    BrainMode m_mode = BRAIN_CHOOSE;
};
