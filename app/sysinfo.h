#pragma once

#include <cstdint>

class CConsole;

// Where the processor facts come from. The real source executes CPUID; tests script it so that every
// vendor and feature path can be checked on any machine.
class CCpuidSource
{
public:
    virtual ~CCpuidSource() = default;
    virtual bool HasCpuid() = 0;
    // Registers EAX, EBX, ECX, EDX of the given leaf.
    virtual void Cpuid(uint32_t leaf, uint32_t regs[4]) = 0;
};

// Null restores the real processor.
void SetCpuidSource(CCpuidSource* source);

enum CpuVendor : int32_t
{
    CPU_VENDOR_OTHER = 0,
    CPU_VENDOR_INTEL = 1,
    CPU_VENDOR_AMD = 2,
};

// The processor facts found at start-up.
struct CCpuInfo
{
    char m_vendor[12] = {};
    CpuVendor m_vendorId = CPU_VENDOR_OTHER;
    bool m_fpu = false;
    bool m_mmx = false;
    bool m_sse = false;
    bool m_sse2 = false;
    bool m_3dnow = false;
    bool m_ext3dnow = false;
    bool m_amdExtMmx = false;
    bool m_tsc = false;
    bool m_cmov = false;
    // 64-bit: a 32-bit cycle count wraps on processors above 4.29 GHz.
    uint64_t m_cyclesPerSecond = 0;
    uint32_t m_clockMHz = 0;
};

// Identifies the processor and measures its clock (about one second of real time).
void DetectCPU();
void MeasureCPUSpeed();
const CCpuInfo& GetCPUInfo();
const char* GetCPUVendorString();
uint64_t GetCPUCyclesPerSecond();
// The clock in MHz, never 0: code that scales time-stamp differences divides by it.
uint32_t GetCPUClockMHz();

// The full 64-bit time-stamp counter as two 32-bit words, low first.
struct CTimeStamp
{
    uint32_t m_low = 0;
    uint32_t m_high = 0;
};
void ReadTimeStamp(CTimeStamp& out);

// The operating-system classification of the game's tables: 7 stands for "unknown"; this system is
// none of the others.
int32_t GetOSVersionId();

// No DirectX here: the report gives version 0.
uint32_t GetDirectXVersion();

// Writes the machine report into the console log.
void LogSystemInformation(CConsole& console);
bool LogOSVersion(CConsole& console);
