/*
 * Tests the game's random numbers. SeedRandom and Random go through a global source that is a
 * CClassicRandom by default, starting from seed 1 with values from 0 to 32767. SetRandomSource
 * swaps in a scripted double until nullptr restores the real generator, whose state is left
 * untouched in between.
 */
#include "platformdoubles.h"
#include "random.h"

#include <gtest/gtest.h>

TEST(Random, SeedOneGivesTheClassicSequence)
{
    SeedRandom(1);
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int32_t value : expected)
        EXPECT_EQ(Random(), value);
}

TEST(Random, DefaultStateIsSeedOne)
{
    CClassicRandom fresh;
    EXPECT_EQ(fresh.Next(), 41);
    EXPECT_EQ(fresh.Next(), 18467);
}

TEST(Random, ReseedingRestartsAndLargeSeedsStayInRange)
{
    SeedRandom(12345);
    const int32_t a = Random();
    const int32_t b = Random();
    SeedRandom(12345);
    // Seeding again with the same value replays the same numbers from the start.
    EXPECT_EQ(Random(), a);
    EXPECT_EQ(Random(), b);

    // Seeds from the millisecond clock are large; the state must wrap, not overflow.
    SeedRandom(0xFFFFFFFFu);
    for (int i = 0; i < 10000; ++i)
    {
        const int32_t value = Random();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

TEST(Random, ScriptedSourceRepeatsItsValuesAndKeepsSeeds)
{
    CScriptedRandom scripted({5, 32767, 0});
    SetRandomSource(&scripted);
    // While a double is installed, the seed goes to the double, which records it, instead of the
    // real generator.
    SeedRandom(99);
    const int32_t got[] = {Random(), Random(), Random(), Random()};
    EXPECT_EQ(got[0], 5);
    EXPECT_EQ(got[1], 32767);
    EXPECT_EQ(got[2], 0);
    // After its third value the script starts over from its first.
    EXPECT_EQ(got[3], 5);
    EXPECT_EQ(scripted.GetSeeds(), (std::vector<uint32_t>{99}));
    EXPECT_EQ(scripted.GetCallCount(), 4u);

    CScriptedRandom empty({});
    SetRandomSource(&empty);
    // A script with no values gives 0 for every call.
    EXPECT_EQ(Random(), 0);
    SetRandomSource(nullptr);
}

TEST(Random, ScriptingDoesNotDisturbTheRealSequence)
{
    SeedRandom(1);
    EXPECT_EQ(Random(), 41);
    CScriptedRandom scripted({7});
    SetRandomSource(&scripted);
    EXPECT_EQ(Random(), 7);
    SetRandomSource(nullptr);
    // The real generator resumes at its second value, as if the scripted call had never happened.
    EXPECT_EQ(Random(), 18467);
}
