// Quick action's tally as the main menu (which starts a run) and the dead screen (which shows how
// it ended) use it; the rules of play keep it from the kills they count.
#pragma once

#include <cstdint>

class CQuickActionTally
{
public:
    virtual ~CQuickActionTally() = default;
    // The kills, the special mothership and the goal forgotten, for a new run.
    virtual void ResetQuickAction() = 0;
    virtual bool IsQuickGoalReached() const = 0;
    // The time the goal was reached in (game milliseconds); 0 when it was not.
    virtual uint32_t GetQuickResultTime() const = 0;
    virtual void SetQuickResultTime(uint32_t time) = 0;
};
