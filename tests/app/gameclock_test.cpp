#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "clock.h"
#include "gameclock.h"

namespace
{
class GameClockTest : public ::testing::Test
{
protected:
    void SetUp() override { SetClock(&m_clock); }
    void TearDown() override { SetClock(nullptr); }

    CManualClock m_clock{5000};
    CGameClock m_game;
};
} // namespace

TEST_F(GameClockTest, FramesAdvanceGameTimeByExactlyFortyMilliseconds)
{
    const struct
    {
        uint32_t work;      // real milliseconds the frame's work took
        bool paused;
        bool standStill;    // a conversation plays
        uint32_t slept;
        uint32_t gameTime;  // after the frame
        uint32_t frames;
    } kFrames[] = {
        {10, false, false, 30, 40, 1},
        {0, false, false, 40, 80, 2},
        {39, false, false, 1, 120, 3},
        {40, false, false, 0, 160, 4},  // a full frame does not sleep
        {75, false, false, 0, 200, 5},  // nor does a slow one, and it is not made up
        {10, true, false, 30, 200, 5},  // paused: the clock stands, the frame still lasts 40 ms
        {10, false, true, 30, 200, 5},  // a conversation holds the clock too
        {5, false, false, 35, 240, 6},
    };
    for (const auto& frame : kFrames)
    {
        m_clock.ClearSleeps();
        const uint32_t start = m_clock.GetMilliseconds();
        m_game.SetPaused(frame.paused);
        m_game.BeginFrame();
        m_clock.Advance(frame.work);
        EXPECT_EQ(m_game.LimitFrameRate(frame.standStill), frame.slept);
        EXPECT_EQ(m_game.GetGameTime(), frame.gameTime);
        EXPECT_EQ(m_game.GetFrameCounter(), frame.frames);
        if (frame.slept == 0)
        {
            EXPECT_TRUE(m_clock.GetSleeps().empty());
        }
        else
        {
            EXPECT_EQ(m_clock.GetSleeps(), std::vector<uint32_t>{frame.slept});
        }
        EXPECT_EQ(m_clock.GetMilliseconds() - start, std::max<uint32_t>(frame.work, 40u));
    }
}

TEST_F(GameClockTest, FrameAcrossTheTimerWrap)
{
    m_clock.SetMilliseconds(0xFFFFFFF0u);
    m_game.BeginFrame();
    m_clock.Advance(20); // wraps past 0
    EXPECT_EQ(m_game.LimitFrameRate(false), 20u);
    EXPECT_EQ(m_game.GetGameTime(), 40u);
}
