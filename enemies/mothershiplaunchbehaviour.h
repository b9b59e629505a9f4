#pragma once
// A mothership's launch run: its ports open, and after its launch delay the bay's craft leave one
// a frame through each open port whose mouth is clear, until a run's worth is out; then the ports
// close, and the bay rests for its relaunch delay. A mothership that launches only under threat
// waits for the player's side to come within its defensive range.
#include <cstdint>

#include "behaviour.h"
#include "mothershipbrainstate.h"

class CDockingPort;

class CMothershipLaunchBehaviour final : public CBehaviour
{
  public:
    // Anything but the mothership this near a port's mouth holds the launch.
    static constexpr float kMouthClearance = 150.0f;

    CMothershipLaunchBehaviour() : CBehaviour(MOTHERSHIP_BEHAVIOUR_LAUNCH) {}

    void Score(CBrainState& state) override;
    // A run starts afresh.
    BrainMode Start(CBrainState& state) override;
    BrainMode Run(CBrainState& state) override;
    // Every port closed, whatever was on its way let go.
    BrainMode Exit(CBrainState& state) override;

    uint32_t GetRunEnd() const { return m_runEnd; }
    int32_t GetRunCount() const { return m_runCount; }
    uint32_t GetFirstCraftTime() const { return m_firstCraftTime; }
    bool IsFirstRun() const { return m_firstRun; }

  private:
    // Whether something other than the owner is at the port's mouth.
    static bool IsMouthBlocked(CEnemyMothership& owner, const CDockingPort& port);
    static void CloseOpenPorts(CEnemyMothership& owner);

    uint32_t m_runEnd = 0;
    int32_t m_runCount = 0;
    uint32_t m_firstCraftTime = 0;
    bool m_firstRun = true;
};
