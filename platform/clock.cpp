/*
 * Holds the clock in use as an atomic pointer whose default is a static system clock. The system
 * clock reads std::chrono::steady_clock and sleeps the calling thread.
 */
#include "clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
CSystemClock g_systemClock;
std::atomic<CClock*> g_pClock{&g_systemClock};
} // namespace

uint32_t CSystemClock::GetMilliseconds()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
    // Keep the low 32 bits: the counter wraps, as callers expect.
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

void CSystemClock::Sleep(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

CClock& GetClock()
{
    return *g_pClock.load();
}

void SetClock(CClock* clock)
{
    // A null argument falls back to the system clock, so the pointer GetClock dereferences is
    // never null.
    g_pClock.store(clock != nullptr ? clock : &g_systemClock);
}
