#pragma once

// Shared set-up of the shell tests: a private temporary folder that is the working folder, the
// documents folder and the lock folder for the test's duration, an injected clock, a recording
// notifier and a scripted processor.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "appservices.h"
#include "clock.h"
#include "notifier.h"
#include "platformdoubles.h"
#include "sysinfo.h"
#include "timestamp.h"

// A processor with CPUID, the time-stamp counter and an Intel vendor text.
class CScriptedCpuid : public CCpuidSource
{
public:
    bool HasCpuid() override { return m_hasCpuid; }
    void Cpuid(uint32_t leaf, uint32_t regs[4]) override;

    bool m_hasCpuid = true;
    uint32_t m_highestLeaf = 1;
    const char* m_vendor = "GenuineIntel";
    uint32_t m_features = (1u << 0) | (1u << 4); // FPU, TSC
    uint32_t m_extendedFeatures = 0;
};

// Advances the counter along with the injected clock, at a fixed number of cycles per millisecond.
class CClockedTimeStamp : public CTimeStampSource
{
public:
    explicit CClockedTimeStamp(CClock& clock) : m_clock(clock) {}
    uint64_t Read() override { return static_cast<uint64_t>(m_clock.GetMilliseconds()) * m_cyclesPerMs; }
    bool IsAvailable() override { return true; }

    uint64_t m_cyclesPerMs = 3000000;

private:
    CClock& m_clock;
};

class CShellTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads a whole file; empty when it cannot be read.
    static std::string ReadFile(const std::string& path);
    // The screenshots in the user's screengrabs folder, in name order.
    std::vector<std::string> ListScreenshots() const;
    // The pixels of a screenshot, checked to be an uncompressed 32-bit picture of the given size;
    // null (with a failure recorded) when it is not.
    static std::unique_ptr<uint32_t[]> ReadScreenshot(const std::string& path, int32_t width, int32_t height);

    std::string m_folder;
    std::string m_oldWorkingFolder;
    std::string m_oldDataHome;
    std::string m_oldRuntimeDir;
    bool m_hadDataHome = false;
    bool m_hadRuntimeDir = false;
    CManualClock m_clock{1000};
    CRecordingNotifier m_notifier;
    CScriptedCpuid m_cpuid;
    CClockedTimeStamp m_timeStamp{m_clock};
};

// A shell test whose program runs on the services a factory of the test's choosing makes: the
// factory is the program's from set-up to tear-down, and no longer, so no later test meets it.
template <class TFactory>
class CShellTestWithFactory : public CShellTest
{
protected:
    // The factory's own arguments, when it takes any.
    template <class... TArgs>
    explicit CShellTestWithFactory(TArgs&&... args) : m_factory(std::forward<TArgs>(args)...)
    {
    }

    void SetUp() override
    {
        CShellTest::SetUp();
        SetServiceFactory(&m_factory);
    }
    void TearDown() override
    {
        SetServiceFactory(nullptr);
        CShellTest::TearDown();
    }

    TFactory m_factory;
};
