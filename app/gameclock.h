#pragma once

#include <cstdint>

// The game's frame timing: real time paces the frames, game time drives the game logic. Game time
// advances by exactly one frame's budget (40 ms at 25 frames per second) for every frame that is not
// paused, however long the frame really took; a slow frame is not made up.
class CGameClock
{
public:
    static constexpr uint32_t kFrameRate = 25;

    // Notes the real time at which the frame starts.
    void BeginFrame();

    // Ends the frame: counts it and advances the game time unless the game stands still, then sleeps
    // out whatever is left of the frame's budget. Returns the milliseconds slept.
    uint32_t LimitFrameRate(bool standStill);

    uint32_t GetFrameBudget() const { return 1000 / m_frameRate; }
    uint32_t GetFrameStart() const { return m_frameStart; }
    uint32_t GetFrameCounter() const { return m_frameCounter; }
    uint32_t GetGameTime() const { return m_gameTime; }
    uint32_t GetFrameRate() const { return m_frameRate; }
    bool IsPaused() const { return m_paused; }
    void SetPaused(bool paused) { m_paused = paused; }

private:
    uint32_t m_frameStart = 0;
    uint32_t m_frameCounter = 0;
    uint32_t m_gameTime = 0;
    uint32_t m_frameRate = kFrameRate;
    bool m_paused = false;
};
