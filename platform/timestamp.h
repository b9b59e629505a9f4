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

uint64_t ReadTimeStampCounter();
bool HasTimeStampCounter();
// nullptr restores the real counter. The caller keeps ownership.
void SetTimeStampSource(CTimeStampSource* source);
