/*
 * Paces frames by real time while game time moves by a fixed budget for each counted frame;
 * BeginFrame must stamp the start before LimitFrameRate measures it.
 */
#include "gameclock.h"

#include "clock.h"

void CGameClock::BeginFrame()
{
    m_frameStart = GetClock().GetMilliseconds();
}

uint32_t CGameClock::LimitFrameRate(bool standStill)
{
    CClock& clock = GetClock();
    // Unsigned difference: correct across the wrap of the millisecond counter.
    const uint32_t elapsed = clock.GetMilliseconds() - m_frameStart;
    const uint32_t budget = GetFrameBudget();
    if (!m_paused && !standStill)
    {
        ++m_frameCounter;
        m_gameTime += budget;
    }
    if (elapsed >= budget)
        return 0;
    // A frame that took 28 ms of a 40 ms budget sleeps 12 ms and returns 12.
    const uint32_t remaining = budget - elapsed;
    clock.Sleep(remaining);
    return remaining;
}
