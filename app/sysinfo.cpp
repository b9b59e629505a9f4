/*
 * Gathers the processor facts into one file-wide record and reports them with the rest of the
 * machine description. DetectCPU resets that record and reads vendor and feature bits through the
 * installed CPUID source. That source is the real instruction unless SetCpuidSource swapped in
 * another. DetectCPU then calls MeasureCPUSpeed, which counts time-stamp cycles across just over a
 * second of the shared clock. The getters only read the record, so they give zeros and an empty
 * vendor until DetectCPU has run.
 */
#include "sysinfo.h"

#include <cinttypes>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define ORBITFALL_HAS_CPUID 1
#else
#define ORBITFALL_HAS_CPUID 0
#endif

#include "clock.h"
#include "console.h"
#include "systemfacts.h"
#include "timestamp.h"

namespace
{
class CProcessorCpuid final : public CCpuidSource
{
public:
    bool HasCpuid() override { return ORBITFALL_HAS_CPUID != 0; }

    // Clears all four registers first, so builds without the instruction hand back zeros for every
    // leaf instead of leaving the caller's array unset.
    void Cpuid(uint32_t leaf, uint32_t regs[4]) override
    {
        regs[0] = regs[1] = regs[2] = regs[3] = 0;
#if ORBITFALL_HAS_CPUID
        __cpuid(leaf, regs[0], regs[1], regs[2], regs[3]);
#else
        (void)leaf;
#endif
    }
};

CProcessorCpuid g_processorCpuid;
// The source DetectCPU reads from. It starts at the real processor, and SetCpuidSource returns it
// there when given null.
CCpuidSource* g_cpuidSource = &g_processorCpuid;
CCpuInfo g_cpuInfo;

bool Bit(uint32_t word, int bit)
{
    return ((word >> bit) & 1u) != 0;
}

// Waits for the millisecond timer to pass a mark. Sleeping 1 ms per turn keeps an injected clock
// moving in tests and costs the real measurement nothing that matters.
uint32_t WaitUntilPast(CClock& clock, uint32_t start, uint32_t ms)
{
    uint32_t now = clock.GetMilliseconds();
    // Unsigned subtraction keeps the wait correct across a timer wrap. The loop ends on the first
    // reading more than ms after start: with start 1000 and ms 1 it returns 1002 or later.
    while (now - start <= ms)
    {
        clock.Sleep(1);
        now = clock.GetMilliseconds();
    }
    return now;
}
} // namespace

void SetCpuidSource(CCpuidSource* source)
{
    g_cpuidSource = source != nullptr ? source : &g_processorCpuid;
}

const CCpuInfo& GetCPUInfo()
{
    return g_cpuInfo;
}

const char* GetCPUVendorString()
{
    return g_cpuInfo.m_vendor;
}

uint64_t GetCPUCyclesPerSecond()
{
    return g_cpuInfo.m_cyclesPerSecond;
}

uint32_t GetCPUClockMHz()
{
    return g_cpuInfo.m_clockMHz != 0 ? g_cpuInfo.m_clockMHz : 1;
}

void DetectCPU()
{
    // Reset first, so a second detection, for example with another scripted source, keeps no flag
    // from the first.
    g_cpuInfo = CCpuInfo();
    CCpuidSource& cpuid = *g_cpuidSource;
    // Without the instruction no vendor or feature bit is read. Only the real source may still
    // time the counter, so a scripted source that denies the instruction leaves every field at its
    // default.
    if (!cpuid.HasCpuid())
    {
        // Processors without the instruction (other architectures) still have a steady counter
        // through the platform layer.
        if (g_cpuidSource == &g_processorCpuid && HasTimeStampCounter())
        {
            g_cpuInfo.m_tsc = true;
            MeasureCPUSpeed();
        }
        return;
    }

    uint32_t regs[4];
    cpuid.Cpuid(0, regs);
    // Leaf 0 gives the highest standard leaf in EAX and the twelve vendor characters in EBX, EDX
    // and ECX, copied in that order.
    const uint32_t highestLeaf = regs[0];
    memcpy(g_cpuInfo.m_vendor + 0, &regs[1], 4);
    memcpy(g_cpuInfo.m_vendor + 4, &regs[3], 4);
    memcpy(g_cpuInfo.m_vendor + 8, &regs[2], 4);

    // With no leaf 1 the vendor text is still kept, but the vendor id stays CPU_VENDOR_OTHER and
    // every feature flag stays false.
    if (highestLeaf >= 1)
    {
        if (memcmp(g_cpuInfo.m_vendor, "GenuineIntel", 12) == 0)
            g_cpuInfo.m_vendorId = CPU_VENDOR_INTEL;
        else if (memcmp(g_cpuInfo.m_vendor, "AuthenticAMD", 12) == 0)
            g_cpuInfo.m_vendorId = CPU_VENDOR_AMD;
        else
            g_cpuInfo.m_vendorId = CPU_VENDOR_OTHER;

        cpuid.Cpuid(1, regs);
        const uint32_t edx = regs[3];
        g_cpuInfo.m_fpu = Bit(edx, 0);
        g_cpuInfo.m_tsc = Bit(edx, 4);
        g_cpuInfo.m_cmov = Bit(edx, 15);
        g_cpuInfo.m_mmx = Bit(edx, 23);
        g_cpuInfo.m_sse = Bit(edx, 25);
        g_cpuInfo.m_sse2 = Bit(edx, 26);

        // Only for AMD: leaf 0x80000000 gives the highest extended leaf, and the extra bits come
        // from leaf 0x80000001 only when that leaf exists.
        if (g_cpuInfo.m_vendorId == CPU_VENDOR_AMD)
        {
            cpuid.Cpuid(0x80000000u, regs);
            if (regs[0] >= 0x80000001u)
            {
                cpuid.Cpuid(0x80000001u, regs);
                g_cpuInfo.m_3dnow = Bit(regs[3], 31);
                g_cpuInfo.m_ext3dnow = Bit(regs[3], 30);
                g_cpuInfo.m_amdExtMmx = Bit(regs[3], 22);
            }
        }
    }
    MeasureCPUSpeed();
}

void MeasureCPUSpeed()
{
    CClock& clock = GetClock();
    // Start on a fresh tick of the millisecond timer.
    const uint32_t first = clock.GetMilliseconds();
    // Waiting for the next tick aligns the start with a timer edge, so the part of a tick already
    // gone does not shorten the window.
    const uint32_t tick = WaitUntilPast(clock, first, 1);
    const uint64_t start = ReadTimeStampCounter();
    // The window ends on the first reading more than 1000 ms after that tick, so the count covers
    // a little over one second and is taken as cycles per second.
    WaitUntilPast(clock, tick, 1000);
    const uint64_t end = ReadTimeStampCounter();
    g_cpuInfo.m_cyclesPerSecond = end - start;
    // Truncated to whole MHz: 2,400,512,000 cycles gives 2400.
    g_cpuInfo.m_clockMHz = static_cast<uint32_t>(g_cpuInfo.m_cyclesPerSecond / 1000000u);
}

void ReadTimeStamp(CTimeStamp& out)
{
    const uint64_t value = ReadTimeStampCounter();
    out.m_low = static_cast<uint32_t>(value);
    out.m_high = static_cast<uint32_t>(value >> 32);
}

int32_t GetOSVersionId()
{
    return 7;
}

uint32_t GetDirectXVersion()
{
    return 0;
}

bool LogOSVersion(CConsole& console)
{
    COSFacts facts;
    if (!GetOSFacts(facts))
        return false;
    console.Print("    %s %s", facts.m_name.c_str(), facts.m_machine.c_str());
    console.Print("    version %s (%s)", facts.m_release.c_str(), facts.m_version.c_str());
    return true;
}

void LogSystemInformation(CConsole& console)
{
    static const char* const kDashes =
        "---------------------------------------------------------------------------";
    console.Print("%s", kDashes);
    console.Print("Operating System Information :");
    LogOSVersion(console);
    console.Print("%s", "");

    // The keyboard type of the game's table is a PC keyboard question; ours is always the enhanced one.
    console.Print("Core hardware configuration :");
    console.Print("    Keyboard :");
    console.Print("        IBM enhanced (101/102 key) or compatible");
    console.Print("%s", "");

    const int32_t numCpus = GetOnlineProcessorCount();
    // Shifting a 64-bit one by 64 or more is undefined, so 64 or more processors take the all-ones
    // mask. Four processors give 0xF, printed as 0x000f.
    const uint64_t activeMask = numCpus >= 64 ? ~0ull : ((1ull << numCpus) - 1);
    console.Print("    CPU :");
    console.Print("        Number of CPUs = %d", numCpus);
    console.Print("        Active CPU mask = 0x%04" PRIx64, activeMask);
    switch (g_cpuInfo.m_vendorId)
    {
    case CPU_VENDOR_INTEL:
        console.Print("        Manufacturer - Intel");
        break;
    case CPU_VENDOR_AMD:
        console.Print("        Manufacturer - AMD");
        break;
    default:
        console.Print("        Manufacturer - Other");
        break;
    }
    const char* v = g_cpuInfo.m_vendor;
    // Printed one character at a time because the twelve vendor characters carry no terminator.
    console.Print("        CPU Ident = %c%c%c%c%c%c%c%c%c%c%c%c", v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                  v[8], v[9], v[10], v[11]);
    console.Print("        CPU Features - ");
    // A feature line is printed only when its flag is set. The AMD-only flags can be set only
    // after the extended-leaf check in DetectCPU.
    const struct
    {
        bool set;
        const char* line;
    } features[] = {
        {g_cpuInfo.m_fpu, "            FPU"},
        {g_cpuInfo.m_tsc, "            TSC"},
        {g_cpuInfo.m_cmov, "            CMOV"},
        {g_cpuInfo.m_mmx, "            MMX"},
        {g_cpuInfo.m_sse, "            SSE"},
        {g_cpuInfo.m_sse2, "            SSE2"},
        {g_cpuInfo.m_3dnow, "            3DNow!"},
        {g_cpuInfo.m_ext3dnow, "            Extended 3DNow!"},
        {g_cpuInfo.m_amdExtMmx, "            AMD Extended MMX"},
    };
    for (const auto& feature : features)
    {
        if (feature.set)
            console.Print("%s", feature.line);
    }
    console.Print("        Approximate clock speed = %" PRIu64, g_cpuInfo.m_cyclesPerSecond);
    console.Print("%s", "");

    // Sizes in unsigned 64-bit: machines with more than 2 GB must not print negative numbers.
    const int64_t pageSize = GetMemoryPageSize();
    console.Print("    Memory :");
    console.Print("        Page size = %" PRId64, pageSize);
    console.Print("        Allocation granularity = %" PRId64, pageSize);
    CMemoryFacts memory;
    // Without memory facts the three memory totals are left out, but the blank line still follows.
    if (GetMemoryFacts(memory))
    {
        const uint64_t totalRam = memory.m_totalRam;
        const uint64_t freeRam = memory.m_freeRam;
        const uint64_t totalSwap = memory.m_totalSwap;
        const uint64_t freeSwap = memory.m_freeSwap;
        console.Print("        Total physical memory = %" PRIu64 ", available = %" PRIu64, totalRam, freeRam);
        console.Print("        Total pagefile size = %" PRIu64 ", available = %" PRIu64, totalSwap, freeSwap);
        // Virtual memory is reported as physical memory plus swap, summed in 64 bits.
        console.Print("        Total virtual memory = %" PRIu64 ", available = %" PRIu64, totalRam + totalSwap,
                      freeRam + freeSwap);
    }
    console.Print("%s", "");

    console.Print("Multimedia :");
    console.Print("    DirectX Version = 0x%04x", GetDirectXVersion());
    console.Print("%s", "");
    console.Print("%s", kDashes);
}
