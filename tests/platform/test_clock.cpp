/*
 * Checks the clock and the timestamp counter. A manual clock moves only when it is advanced or
 * slept, and it logs each sleep. The global clock can be swapped for it and put back to the system
 * clock with null. Real time passes across a sleep, and the counter can be given an injected
 * source.
 */
#include "clock.h"
#include "platformdoubles.h"
#include "timestamp.h"

#include <gtest/gtest.h>

TEST(Clock, ManualClockStepsAndRecordsSleeps)
{
    CManualClock clock(1000);
    EXPECT_EQ(clock.GetMilliseconds(), 1000u);
    clock.Advance(40);
    EXPECT_EQ(clock.GetMilliseconds(), 1040u);
    // On the manual clock a sleep moves time forward instead of waiting, so 1040 + 25 + 0 gives
    // 1065, and even the zero sleep is logged.
    clock.Sleep(25);
    clock.Sleep(0);
    EXPECT_EQ(clock.GetMilliseconds(), 1065u);
    EXPECT_EQ(clock.GetSleeps(), (std::vector<uint32_t>{25, 0}));
    clock.ClearSleeps();
    EXPECT_TRUE(clock.GetSleeps().empty());

    // The counter wraps like the real one, so unsigned differences stay right across the wrap.
    clock.SetMilliseconds(0xFFFFFFF0u);
    const uint32_t before = clock.GetMilliseconds();
    clock.Advance(0x20);
    EXPECT_EQ(clock.GetMilliseconds(), 0x10u);
    // 0xFFFFFFF0 + 0x20 wraps to 0x10, and 0x10 - 0xFFFFFFF0 taken as uint32_t is again 0x20.
    EXPECT_EQ(clock.GetMilliseconds() - before, 0x20u);
}

TEST(Clock, SetClockSwapsAndNullRestoresTheSystemClock)
{
    CManualClock manual(42);
    SetClock(&manual);
    EXPECT_EQ(GetClock().GetMilliseconds(), 42u);
    GetClock().Sleep(10);
    EXPECT_EQ(manual.GetMilliseconds(), 52u);
    SetClock(nullptr);
    EXPECT_NE(dynamic_cast<CSystemClock*>(&GetClock()), nullptr);
}

TEST(Clock, SystemClockAdvancesAcrossASleep)
{
    CSystemClock clock;
    const uint32_t start = clock.GetMilliseconds();
    clock.Sleep(20);
    const uint32_t elapsed = clock.GetMilliseconds() - start;
    EXPECT_GE(elapsed, 20u);
    // The upper bound only catches a counter that is broken or in the wrong unit; a loaded machine
    // may oversleep well past 20.
    EXPECT_LT(elapsed, 5000u);
}

TEST(TimeStamp, RealCounterIsPresentAndDoesNotRunBackwards)
{
    ASSERT_TRUE(HasTimeStampCounter());
    const uint64_t first = ReadTimeStampCounter();
    CSystemClock().Sleep(2);
    EXPECT_GT(ReadTimeStampCounter(), first);
}

TEST(TimeStamp, InjectedSourceGivesExactCountsAndAvailability)
{
    CManualTimeStampSource source;
    source.SetValue(0xFFFFFFFFull);
    SetTimeStampSource(&source);
    EXPECT_EQ(ReadTimeStampCounter(), 0xFFFFFFFFull);
    // Counts carry past 32 bits: nothing truncates the counter on the way.
    source.Advance(2);
    EXPECT_EQ(ReadTimeStampCounter(), 0x100000001ull);
    source.SetAvailable(false);
    EXPECT_FALSE(HasTimeStampCounter());
    SetTimeStampSource(nullptr);
    EXPECT_TRUE(HasTimeStampCounter());
}
