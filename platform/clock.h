#pragma once
// The one millisecond clock of the game. Frame pacing, UI timing and input guards read time
// only through GetClock(), so a test can swap in a CManualClock and step time by hand.
#include <cstdint>

// Wall clock in milliseconds. The counter wraps at 32 bits (about 49.7 days), so callers
// compare times by unsigned difference, never by plain ordering.
class CClock
{
public:
    virtual ~CClock() = default;
    virtual uint32_t GetMilliseconds() = 0;
    virtual void Sleep(uint32_t ms) = 0;
};

// The real clock: milliseconds of the monotonic system clock, so it never jumps back when
// the user changes the date.
class CSystemClock final : public CClock
{
public:
    uint32_t GetMilliseconds() override;
    void Sleep(uint32_t ms) override;
};

// The clock in use: the system clock unless a test has set another.
CClock& GetClock();
// Makes clock the one in use; nullptr restores the system clock. The caller keeps ownership
// and must restore before the clock goes away.
void SetClock(CClock* clock);
