#pragma once
// Doubles of the platform's replaceable services: a clock that stands still until the test moves
// it, debug output and message boxes that are recorded, a random generator that replays given
// values, and a time-stamp counter the test sets.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "clock.h"
#include "debugoutput.h"
#include "notifier.h"
#include "random.h"
#include "timestamp.h"

// Time stands still until the test moves it. Sleep moves time forward by the requested amount at
// once and remembers each request, so a test can check how long code wanted to wait (the frame
// limiter, for example) without waiting.
class CManualClock final : public CClock
{
public:
    explicit CManualClock(uint32_t startMs = 0) : m_now(startMs) {}

    uint32_t GetMilliseconds() override { return m_now; }
    void Sleep(uint32_t ms) override
    {
        m_sleeps.push_back(ms);
        m_now += ms;
    }

    void SetMilliseconds(uint32_t ms) { m_now = ms; }
    void Advance(uint32_t ms) { m_now += ms; } // wraps like the real counter
    const std::vector<uint32_t>& GetSleeps() const { return m_sleeps; }
    void ClearSleeps() { m_sleeps.clear(); }

private:
    uint32_t m_now;
    std::vector<uint32_t> m_sleeps;
};

// Appends all debug text it receives to one string; streaming threads may write too.
class CRecordingDebugOutput final : public CDebugOutputSink
{
public:
    void Write(const char* text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += text;
    }
    std::string GetText() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::string m_text;
};

// Keeps every box it was asked to show, in order.
class CRecordingNotifier final : public CNotifier
{
public:
    struct SMessage
    {
        std::string m_title;
        std::string m_text;
    };

    void ShowMessageBox(const char* title, const char* text) override
    {
        m_messages.push_back({title != nullptr ? title : "", text != nullptr ? text : ""});
    }
    const std::vector<SMessage>& GetMessages() const { return m_messages; }
    void Clear() { m_messages.clear(); }

private:
    std::vector<SMessage> m_messages;
};

// Returns the given values in order, starting again from the first when they run out (0 when
// given none), and remembers the seeds it was given.
class CScriptedRandom final : public CRandomSource
{
public:
    explicit CScriptedRandom(std::vector<int32_t> values) : m_values(std::move(values)) {}

    void Seed(uint32_t seed) override { m_seeds.push_back(seed); }
    int32_t Next() override
    {
        const size_t call = m_calls++;
        return m_values.empty() ? 0 : m_values[call % m_values.size()];
    }

    const std::vector<uint32_t>& GetSeeds() const { return m_seeds; }
    size_t GetCallCount() const { return m_calls; }

private:
    std::vector<int32_t> m_values;
    std::vector<uint32_t> m_seeds;
    size_t m_calls = 0;
};

// A time-stamp counter the test sets and advances, and can declare missing.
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
