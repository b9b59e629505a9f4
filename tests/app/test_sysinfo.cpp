/*
 * Processor detection, clock measurement and the system report are driven through the fixture's
 * CPUID and time-stamp doubles, m_cpuid and m_timeStamp. Each test writes the doubles' fields
 * first, then calls DetectCPU or MeasureCPUSpeed, and reads back what they stored through
 * GetCPUInfo and the other getters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "appfixture.h"
#include "console.h"
#include "sysinfo.h"

namespace
{
using SysInfoTest = CShellTest;
} // namespace

TEST_F(SysInfoTest, ProcessorFeaturesByVendor)
{
    // The standard leaf-1 EDX bits for FPU (0), TSC (4), CMOV (15), MMX (23), SSE (25) and SSE2
    // (26), one for each flag checked below.
    const uint32_t allLeaf1 = (1u << 0) | (1u << 4) | (1u << 15) | (1u << 23) | (1u << 25) | (1u << 26);
    // The extended-leaf bits for 3DNow! (31), extended 3DNow! (30) and the AMD MMX extensions
    // (22).
    const uint32_t allAmd = (1u << 31) | (1u << 30) | (1u << 22);
    const struct
    {
        const char* vendor;
        uint32_t highestLeaf;
        CpuVendor id;
        bool features;   // the leaf-1 flags
        bool amdFeatures; // the extended AMD flags
    } kCases[] = {
        {"GenuineIntel", 1, CPU_VENDOR_INTEL, true, false},
        {"AuthenticAMD", 1, CPU_VENDOR_AMD, true, true},
        {"SomethingNew", 1, CPU_VENDOR_OTHER, true, false},
        {"GenuineIntel", 0, CPU_VENDOR_OTHER, false, false}, // leaf 0 only: no features at all
    };
    // Every case sets all these bits, so the flags depend only on the vendor and the highest leaf:
    // an unknown vendor keeps the leaf-1 flags but gets no AMD ones.
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.vendor);
        m_cpuid.m_vendor = c.vendor;
        m_cpuid.m_highestLeaf = c.highestLeaf;
        m_cpuid.m_features = allLeaf1;
        m_cpuid.m_extendedFeatures = allAmd;
        DetectCPU();
        const CCpuInfo& info = GetCPUInfo();
        EXPECT_EQ(std::string(GetCPUVendorString(), 12), c.vendor);
        EXPECT_EQ(info.m_vendorId, c.id);
        for (bool flag : {info.m_fpu, info.m_tsc, info.m_cmov, info.m_mmx, info.m_sse, info.m_sse2})
            EXPECT_EQ(flag, c.features);
        for (bool flag : {info.m_3dnow, info.m_ext3dnow, info.m_amdExtMmx})
            EXPECT_EQ(flag, c.amdFeatures);
        EXPECT_GT(GetCPUCyclesPerSecond(), 0u); // measured in every case
    }
}

TEST_F(SysInfoTest, NoCpuidMeansNoCounter)
{
    m_cpuid.m_hasCpuid = false;
    DetectCPU();
    EXPECT_FALSE(GetCPUInfo().m_tsc);
}

TEST_F(SysInfoTest, ClockSpeedUsesSixtyFourBitsAndNeverGivesZeroMHz)
{
    const struct
    {
        uint64_t cyclesPerMs;
        uint64_t cyclesPerSecondAtLeast;
        uint32_t mhzAtLeast;
    } kCases[] = {
        {5000000, 5000000000ull, 5000}, // above 4.29 GHz, where 32 bits wrap
        {2000000, 2000000000ull, 2000},
        {0, 0, 1},                      // a counter that does not move
    };
    for (const auto& c : kCases)
    {
        m_timeStamp.m_cyclesPerMs = c.cyclesPerMs;
        MeasureCPUSpeed();
        // The measurement spans a little more than one second of the injected clock.
        EXPECT_GE(GetCPUCyclesPerSecond(), c.cyclesPerSecondAtLeast);
        // The upper bound allows up to three milliseconds' worth of extra cycles; for the still
        // counter that bound is zero.
        EXPECT_LE(GetCPUCyclesPerSecond(), c.cyclesPerSecondAtLeast + c.cyclesPerMs * 3);
        EXPECT_GE(GetCPUClockMHz(), c.mhzAtLeast);
        // The MHz value is cycles per second divided by a million and floored, but never below
        // one: the still counter's 0 cycles reads as 1 MHz.
        EXPECT_EQ(GetCPUClockMHz(), std::max<uint32_t>(1u, static_cast<uint32_t>(GetCPUCyclesPerSecond() / 1000000)));
    }
}

TEST_F(SysInfoTest, ReportPrintsUnsignedSizes)
{
    // 5,000,000 cycles per millisecond is 5,000 MHz, so the report's clock line begins "= 500".
    m_timeStamp.m_cyclesPerMs = 5000000;
    DetectCPU();
    CConsole console;
    console.OpenLog();
    LogSystemInformation(console);
    const std::string log = ReadFile(kConsoleLogName);
    EXPECT_NE(log.find("        Approximate clock speed = 500"), std::string::npos) << log;
    EXPECT_NE(log.find("        Manufacturer - Intel\n"), std::string::npos);
    EXPECT_NE(log.find("            FPU\n            TSC\n"), std::string::npos);
    // No line may show a negative value; at 5 GHz the cycle rate is past the signed 32-bit range.
    EXPECT_EQ(log.find("= -"), std::string::npos) << log;
    EXPECT_NE(log.find("        Total physical memory = "), std::string::npos);
}
