#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gametestdoubles.h"

namespace
{
// The game object's frame timing on an injected clock, frame by frame as the application runs it.
class GameClockTest : public ::testing::Test, public CGameFixtureBase
{
protected:
    GameClockTest() { m_clock.SetMilliseconds(5000); }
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
        m_pGame->SetPaused(frame.paused);
        m_conversation = frame.standStill;
        Frame([&] { m_clock.Advance(frame.work); });
        EXPECT_EQ(m_pGame->GetGameTime(), frame.gameTime);
        EXPECT_EQ(m_pGame->GetFrameCount(), frame.frames);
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
    m_clock.ClearSleeps();
    Frame([&] { m_clock.Advance(20); }); // wraps past 0
    EXPECT_EQ(m_clock.GetSleeps(), std::vector<uint32_t>{20u});
    EXPECT_EQ(m_pGame->GetGameTime(), 40u);
}
