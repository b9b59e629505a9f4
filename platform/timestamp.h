#pragma once
// The processor's time-stamp counter, used to measure the processor speed at start-up and to
// time frames for the renderer's overlay. Reads go through an injectable source so tests can
// give exact counts.
#include <cstdint>

// Where counter values come from.
class CTimeStampSource
{
public:
    virtual ~CTimeStampSource() = default;
    virtual uint64_t Read() = 0;
    virtual bool IsAvailable() = 0;
};

// The real counter: rdtsc on x86-64; elsewhere a monotonic nanosecond count, which ticks
// steadily like a fixed-rate counter at 1 GHz.
class CSystemTimeStampSource final : public CTimeStampSource
{
public:
    uint64_t Read() override;
    bool IsAvailable() override;
};

// Test double: a counter the test sets and advances, and can declare missing.
class CManualTimeStampSource final : public CTimeStampSource
{
public:
    uint64_t Read() override { return m_value; }
    bool IsAvailable() override { return m_available; }

    void SetValue(uint64_t value) { m_value = value; }
    void Advance(uint64_t ticks) { m_value += ticks; } // wraps at 64 bits like the real one
    void SetAvailable(bool available) { m_available = available; }

private:
    uint64_t m_value = 0;
    bool m_available = true;
};

uint64_t ReadTimeStampCounter();
bool HasTimeStampCounter();
// nullptr restores the real counter. The caller keeps ownership.
void SetTimeStampSource(CTimeStampSource* source);
