#pragma once
// The one millisecond clock of the game. Frame pacing, UI timing and input guards read time
// only through GetClock(), so a test can swap in a CManualClock and step time by hand.
#include <cstdint>
#include <vector>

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

// Test double: time stands still until the test moves it. Sleep moves time forward by the
// requested amount at once and remembers each request, so a test can check how long code
// wanted to wait (the frame limiter, for example) without waiting.
class CManualClock final : public CClock
{
public:
    explicit CManualClock(uint32_t startMs = 0) : m_now(startMs) {}

    uint32_t GetMilliseconds() override { return m_now; }
    void Sleep(uint32_t ms) override;

    void SetMilliseconds(uint32_t ms) { m_now = ms; }
    void Advance(uint32_t ms) { m_now += ms; } // wraps like the real counter
    const std::vector<uint32_t>& GetSleeps() const { return m_sleeps; }
    void ClearSleeps() { m_sleeps.clear(); }

private:
    uint32_t m_now;
    std::vector<uint32_t> m_sleeps;
};

// The clock in use: the system clock unless a test has set another.
CClock& GetClock();
// Makes clock the one in use; nullptr restores the system clock. The caller keeps ownership
// and must restore before the clock goes away.
void SetClock(CClock* clock);
