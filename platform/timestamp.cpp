/*
 * Every counter read goes through an atomic pointer to the current source, which starts at a
 * built-in system source. SetTimeStampSource swaps that pointer, and passing null swaps the system
 * source back in.
 */
#include "timestamp.h"

#include <atomic>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define ORBITFALL_HAS_RDTSC 1
#endif

namespace
{
CSystemTimeStampSource g_systemSource;
std::atomic<CTimeStampSource*> g_pSource{&g_systemSource};
} // namespace

uint64_t CSystemTimeStampSource::Read()
{
#ifdef ORBITFALL_HAS_RDTSC
    return __rdtsc();
#else
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint64_t>(ns.count());
#endif
}

bool CSystemTimeStampSource::IsAvailable()
{
#ifdef ORBITFALL_HAS_RDTSC
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    // CPUID leaf 1 reports the time-stamp counter in bit 4 of EDX; a return of zero means the leaf
    // is not supported.
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0)
        return false;
    return (edx & (1u << 4)) != 0;
#else
    return true; // the steady clock always ticks
#endif
}

uint64_t ReadTimeStampCounter()
{
    return g_pSource.load()->Read();
}

bool HasTimeStampCounter()
{
    return g_pSource.load()->IsAvailable();
}

void SetTimeStampSource(CTimeStampSource* source)
{
    g_pSource.store(source != nullptr ? source : &g_systemSource);
}
