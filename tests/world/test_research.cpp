// Research and the timed projects: a new game's categories, the zones-completed gate, the
// paying step with its budget and passes, completing a level or a copy, a project carried to
// another zone's clock, and the history that holds the payments.
#include <gtest/gtest.h>

#include "economyfixture.h"

namespace
{
class ResearchTest : public CEconomyTest
{
protected:
    void SetUp() override
    {
        CEconomyTest::SetUp();
        Economy().SetNewGameDefaults();
    }
    // An upgrade of the engines (level 1, cost (25, 7, 3)) started at 1000 with this crew.
    void StartEngineUpgrade(int32_t rate)
    {
        ASSERT_TRUE(Economy().StartUpgrade(COMPONENT_ENGINE, 1000));
        Economy().GetUpgradeProject().m_rate = rate;
    }
};

void ExpectVector(const CVector3& actual, float x, float y, float z)
{
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
    EXPECT_NEAR(actual.z, z, 1e-4f);
}
} // namespace

TEST_F(ResearchTest, ANewGameStartsEachCategoryAtItsLevelLimitAndCosts)
{
    CStationEconomy& economy = Economy();
    const CResearchCategory& hull = *economy.GetCategory(COMPONENT_HULL);
    EXPECT_TRUE(hull.m_available);
    EXPECT_EQ(hull.m_level, 3);
    EXPECT_EQ(hull.m_limit, 4);
    ExpectVector(hull.GetCost(0), 1, 0, 0);
    ExpectVector(hull.GetCost(3), 150, 75, 40);
    ExpectVector(hull.GetCost(5), 0, 0, 0);
    // Costs outside 0 to 5 are nothing.
    ExpectVector(hull.GetCost(6), 0, 0, 0);
    ExpectVector(hull.GetCost(-1), 0, 0, 0);
    const CResearchCategory& shield = *economy.GetCategory(COMPONENT_SHIELD);
    EXPECT_FALSE(shield.m_available);
    EXPECT_EQ(shield.m_level, 1);
    ExpectVector(economy.GetCategory(COMPONENT_STATION_WEAPON)->GetCost(5), 125, 100, 75);
    ExpectVector(economy.GetCategory(COMPONENT_STATION_VAC)->GetCost(1), 25, 12, 8);
    EXPECT_FALSE(economy.GetCategory(COMPONENT_NONE)->m_available);
    EXPECT_EQ(economy.GetCategory(19), nullptr);
    EXPECT_EQ(economy.GetStationCrew(), 5);
}

TEST_F(ResearchTest, TheZoneGateFollowsTheDifficultyAndTheZonesCompleted)
{
    struct
    {
        int32_t difficulty;
        int32_t zones;
        int32_t category;
        int32_t level;
        bool passes;
    } const cases[] = {
        {1, 0, COMPONENT_WEAPON_PROJECTILE_GUN, 1, true}, {1, 0, COMPONENT_WEAPON_PROJECTILE_GUN, 2, false},
        {1, 0, COMPONENT_STATION_VAC, 1, true},           {1, 0, COMPONENT_HULL, 2, true},
        {1, 0, COMPONENT_HULL, 3, false},                 {1, 0, COMPONENT_STATION_WEAPON, 2, true},
        {1, 0, COMPONENT_ENGINE, 1, false},               {1, 0, COMPONENT_ENGINE, 0, true},
        {2, 2, COMPONENT_ENGINE, 2, true},                {2, 2, COMPONENT_HULL, 4, true},
        {2, 2, COMPONENT_HULL, 5, false},                 {0, 0, COMPONENT_HULL, 5, true},
        {0, 0, COMPONENT_ENGINE, 4, true},
    };
    for (const auto& c : cases)
    {
        Economy().GetCard().m_difficulty = c.difficulty;
        Economy().GetCard().m_zonesCompleted = c.zones;
        Economy().GetCategory(c.category)->m_level = c.level;
        EXPECT_EQ(Economy().PassesZoneGate(c.category), c.passes)
            << "difficulty " << c.difficulty << " zones " << c.zones << " category " << c.category << " level "
            << c.level;
    }
    EXPECT_FALSE(Economy().PassesZoneGate(19));
}

TEST_F(ResearchTest, ResearchIsAvailableWhileSomeOfferedCategoryPassesItsGateAndLimit)
{
    CStationEconomy& economy = Economy();
    // A new game at difficulty 1: the guns, the station's weapons and vacuums pass.
    EXPECT_TRUE(economy.IsResearchAvailable());
    // Only the hull offered: at level 3 it waits for a completed zone, on difficulty 0 it does not.
    for (int32_t i = 0; i < CStationEconomy::kCategories; ++i)
        economy.GetCategory(i)->m_available = i == COMPONENT_HULL;
    EXPECT_FALSE(economy.IsResearchAvailable());
    economy.GetCard().m_zonesCompleted = 1;
    EXPECT_TRUE(economy.IsResearchAvailable());
    economy.GetCard().m_zonesCompleted = 0;
    economy.GetCard().m_difficulty = 0;
    EXPECT_TRUE(economy.IsResearchAvailable());
    // Past its limit a category is done; one never offered (-1) is not counted.
    economy.GetCategory(COMPONENT_HULL)->m_level = 5;
    EXPECT_FALSE(economy.IsResearchAvailable());
    economy.GetCategory(COMPONENT_HULL)->m_level = -1;
    economy.GetCategory(COMPONENT_HULL)->m_limit = 4;
    EXPECT_FALSE(economy.IsResearchAvailable());
}

TEST_F(ResearchTest, EachPayingStepSpendsTheCrewsBudgetRarestGemsFirst)
{
    struct
    {
        const char* what;
        std::vector<int32_t> stock;
        int32_t rate;
        uint32_t elapsed; // since the start at 1000
        bool held;
        std::vector<int32_t> stockAfter;
        int32_t samples;
        CVector3 paid; // the newest sample's
    } const cases[] = {
        // Budget 4: 1.32 very rare (one gem, 3 of the budget), the rare step needs 2, one normal.
        {"four crew", {100, 100, 100}, 4, 10000, false, {99, 100, 99}, 2, CVector3(1, 0, 1.32f)},
        // Budget 2 with only very rare gems: the very rare step needs 3; nothing is recorded.
        {"budget two", {0, 0, 50}, 2, 10000, false, {0, 0, 50}, 1, CVector3(0, 0, 0)},
        // Twenty seconds later the same crew has budget 4.
        {"budget four later", {0, 0, 50}, 2, 20000, false, {0, 0, 49}, 2, CVector3(0, 0, 1.32f)},
        {"no crew", {100, 100, 100}, 0, 600000, false, {100, 100, 100}, 1, CVector3(0, 0, 0)},
        {"no gems", {0, 0, 0}, 4, 10000, false, {0, 0, 0}, 1, CVector3(0, 0, 0)},
        {"too soon", {100, 100, 100}, 4, 9999, false, {100, 100, 100}, 1, CVector3(0, 0, 0)},
        {"held", {100, 100, 100}, 4, 60000, true, {100, 100, 100}, 1, CVector3(0, 0, 0)},
        // Budget 9: very rare 2.97 (two gems, 8), normal 1.
        {"nine", {100, 100, 100}, 9, 10000, false, {99, 100, 98}, 2, CVector3(1, 0, 2.97f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetStock(c.stock[0], c.stock[1], c.stock[2]);
        StartEngineUpgrade(c.rate);
        Economy().GetUpgradeProject().m_hold = c.held;
        EXPECT_TRUE(Economy().UpdateProjects(1000 + c.elapsed));
        EXPECT_EQ(Stock(), c.stockAfter);
        const CCostHistory& history = Economy().GetUpgradeHistory();
        ASSERT_EQ(history.GetCount(), c.samples);
        ExpectVector(history.GetLast().m_paid, c.paid.x, c.paid.y, c.paid.z);
        EXPECT_EQ(history.GetLast().m_time, c.samples == 1 ? 1000u : 1000u + c.elapsed);
        EXPECT_NE(Economy().GetUpgradeProject().m_start, 0u);
    }
}

TEST_F(ResearchTest, TheShownRemainderFallsWithEachRecordedStep)
{
    SetStock(100, 100, 100);
    StartEngineUpgrade(4);
    ExpectVector(Economy().GetUpgradeProject().m_remaining, 25, 7, 3);
    Economy().UpdateProjects(11000);
    // 3 - 1.32 very rare; the normal gem.
    ExpectVector(Economy().GetUpgradeProject().m_remaining, 24, 7, 1.68f);
    Economy().UpdateProjects(21000);
    // Budget 4 again: 1.32 more very rare leaves 0.36, which is less than a gem.
    ExpectVector(Economy().GetUpgradeProject().m_remaining, 23, 7, 0);
    EXPECT_EQ(Economy().GetUpgradeHistory().GetCount(), 3);
}

TEST_F(ResearchTest, WhenGemsArriveTheWholeWaitCountsAtOnceUpToTheCostAndCompletesTheLevel)
{
    SetStock(0, 0, 0);
    StartEngineUpgrade(5);
    Economy().UpdateProjects(51000);
    EXPECT_EQ(Economy().GetUpgradeHistory().GetCount(), 1);
    // 100 s of five workers is 50, capped at the cost's worth of 48: it all goes at once.
    SetStock(100, 100, 100);
    Economy().UpdateProjects(101000);
    EXPECT_EQ(Stock(), (std::vector<int32_t>{75, 93, 97}));
    const CResearchCategory& engines = *Economy().GetCategory(COMPONENT_ENGINE);
    EXPECT_EQ(engines.m_level, 2);
    const CUpgradeProject& project = Economy().GetUpgradeProject();
    EXPECT_EQ(project.m_start, 0u);
    EXPECT_EQ(project.m_rate, 0);
    ExpectVector(project.m_remaining, 0, 0, 0);
    // The completing step is not recorded; the project no longer pays.
    EXPECT_EQ(Economy().GetUpgradeHistory().GetCount(), 1);
    Economy().UpdateProjects(500000);
    EXPECT_EQ(engines.m_level, 2);
}

TEST_F(ResearchTest, AnUpgradePastTheLimitEndsTheResearchOfThatCategory)
{
    CStationEconomy& economy = Economy();
    economy.GetCard().m_difficulty = 0;
    for (int32_t i = 0; i < CStationEconomy::kCategories; ++i)
        economy.GetCategory(i)->m_available = i == COMPONENT_STATION_VAC;
    ASSERT_TRUE(economy.IsResearchAvailable());
    SetStock(100, 100, 100);
    ASSERT_TRUE(economy.StartUpgrade(COMPONENT_STATION_VAC, 1000));
    economy.GetUpgradeProject().m_rate = 5;
    // Worth 25 + 24 + 24 = 73: fifteen steps of five.
    for (uint32_t t = 11000; economy.GetUpgradeProject().m_start != 0 && t < 1000000; t += 10000)
        economy.UpdateProjects(t);
    EXPECT_EQ(economy.GetCategory(COMPONENT_STATION_VAC)->m_level, 2);
    EXPECT_FALSE(economy.IsResearchAvailable());
}

TEST_F(ResearchTest, AManufactureOfThreeCopiesStoresThemOneByOneEachWithAFreshHistory)
{
    CStationEconomy& economy = Economy();
    SetStock(100, 100, 100);
    // The cannon costs (1, 2, 3), worth 14; fourteen workers pay a copy in one step.
    const int32_t cannon = m_pLibrary->GetCategory(COMPONENT_WEAPON_PROJECTILE_GUN)->FindDef("cannon");
    ASSERT_TRUE(economy.StartManufacture(COMPONENT_WEAPON_PROJECTILE_GUN, cannon, 3, 1000));
    CManufactureProject& project = economy.GetManufactureProject();
    project.m_rate = 14;
    ExpectVector(project.m_remaining, 3, 6, 9);
    const std::vector<int32_t> counts = {1, 2, 3};
    for (int32_t copy = 0; copy < 3; ++copy)
    {
        const uint32_t now = 11000 + 10000 * static_cast<uint32_t>(copy);
        economy.UpdateProjects(now);
        const int32_t slot = economy.FindStoreSlot(COMPONENT_WEAPON_PROJECTILE_GUN, cannon);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(economy.GetStoreSlot(slot)->m_count, counts[static_cast<size_t>(copy)]);
        if (copy < 2)
        {
            EXPECT_EQ(project.m_count, 2 - copy);
            EXPECT_EQ(project.m_start, now);
            EXPECT_EQ(economy.GetManufactureHistory().GetCount(), 1);
            EXPECT_EQ(economy.GetManufactureHistory().GetLast().m_time, now);
        }
    }
    EXPECT_EQ(project.m_start, 0u);
    EXPECT_EQ(project.m_rate, 0);
    EXPECT_EQ(project.m_count, 0);
    ExpectVector(project.m_remaining, 0, 0, 0);
    EXPECT_EQ(Stock(), (std::vector<int32_t>{97, 94, 91}));

    // A model the library does not have, or no copies, starts nothing.
    EXPECT_FALSE(economy.StartManufacture(COMPONENT_WEAPON_PROJECTILE_GUN, 9, 1, 1000));
    EXPECT_FALSE(economy.StartManufacture(COMPONENT_WEAPON_PROJECTILE_GUN, cannon, 0, 1000));
    EXPECT_FALSE(economy.StartManufacture(19, 0, 1, 1000));
}

TEST_F(ResearchTest, AManufactureWaitsUnpaidWhileTheStoresHaveNoRoomForItsCopy)
{
    CStationEconomy& economy = Economy();
    for (int32_t i = 0; i < CStationEconomy::kStoreSlots; ++i)
        ASSERT_TRUE(economy.AddToStores(1 + i / 5, 5 + i % 5));
    SetStock(100, 100, 100);
    const int32_t cannon = m_pLibrary->GetCategory(COMPONENT_WEAPON_PROJECTILE_GUN)->FindDef("cannon");
    ASSERT_TRUE(economy.StartManufacture(COMPONENT_WEAPON_PROJECTILE_GUN, cannon, 1, 1000));
    economy.GetManufactureProject().m_rate = 14;
    economy.UpdateProjects(11000);
    EXPECT_EQ(Stock(), (std::vector<int32_t>{100, 100, 100}));
    EXPECT_NE(economy.GetManufactureProject().m_start, 0u);
    // Room again: the wait counts, the copy is paid and stored.
    ASSERT_TRUE(economy.TakeFromStores(1, 5));
    economy.UpdateProjects(21000);
    EXPECT_GE(economy.FindStoreSlot(COMPONENT_WEAPON_PROJECTILE_GUN, cannon), 0);
    EXPECT_EQ(economy.GetManufactureProject().m_start, 0u);
}

TEST_F(ResearchTest, StoppingAProjectClearsItAndKeepsWhatWasPaid)
{
    SetStock(100, 100, 100);
    StartEngineUpgrade(4);
    Economy().UpdateProjects(11000);
    Economy().StopProject(true);
    const CUpgradeProject& project = Economy().GetUpgradeProject();
    EXPECT_EQ(project.m_start, 0u);
    EXPECT_EQ(project.m_rate, 0);
    EXPECT_EQ(Economy().GetUpgradeHistory().GetCount(), 0);
    EXPECT_EQ(Stock(), (std::vector<int32_t>{99, 100, 99}));
    // A start at zone time 0 still reads as a running project.
    ASSERT_TRUE(Economy().StartUpgrade(COMPONENT_ENGINE, 0));
    EXPECT_NE(Economy().GetUpgradeProject().m_start, 0u);
}

TEST_F(ResearchTest, AJumpKeepsTheTimeSpentOnTheNewZonesClock)
{
    CStationEconomy& economy = Economy();
    SetStock(100, 100, 100);
    ASSERT_TRUE(economy.StartUpgrade(COMPONENT_ENGINE, 30000));
    economy.GetUpgradeProject().m_rate = 4;
    economy.UpdateProjects(40000);
    economy.UpdateProjects(50000);
    ASSERT_EQ(economy.GetUpgradeHistory().GetCount(), 3);
    const CVector3 paid = economy.GetUpgradeHistory().GetLast().m_paid;

    // 60 s spent before the jump; the new zone's clock stands at 100 s.
    economy.MoveProjectsToZoneClock(90000, 100000);
    EXPECT_EQ(100000u - economy.GetUpgradeProject().m_start, 60000u);
    const CCostHistory& history = economy.GetUpgradeHistory();
    ASSERT_EQ(history.GetCount(), 2);
    EXPECT_EQ(history.GetSample(0).m_time, 40000u);
    ExpectVector(history.GetSample(0).m_paid, 0, 0, 0);
    EXPECT_EQ(history.GetSample(1).m_time, 100000u);
    ExpectVector(history.GetSample(1).m_paid, paid.x, paid.y, paid.z);

    // A new clock younger than the time spent: the project starts at 1. An idle project stays idle.
    economy.MoveProjectsToZoneClock(100000, 20000);
    EXPECT_EQ(economy.GetUpgradeProject().m_start, 1u);
    EXPECT_EQ(economy.GetManufactureProject().m_start, 0u);
    EXPECT_EQ(economy.GetManufactureHistory().GetCount(), 0);
}

TEST(CostHistory, AFullHistoryMakesRoomByDroppingEverySecondSample)
{
    CCostHistory history;
    history.Restart(5);
    for (uint32_t i = 1; i < CCostHistory::kMaxSamples; ++i)
        history.Append(CVector3(static_cast<float>(i), 0, 0), 5 + i);
    ASSERT_EQ(history.GetCount(), 250);
    // The 251st sample: samples 0, 2, ..., 248 stay, then the new one.
    history.Append(CVector3(250, 0, 0), 255);
    ASSERT_EQ(history.GetCount(), 126);
    EXPECT_EQ(history.GetSample(0).m_time, 5u);
    EXPECT_EQ(history.GetSample(1).m_time, 7u);
    EXPECT_EQ(history.GetSample(124).m_time, 253u);
    EXPECT_EQ(history.GetLast().m_time, 255u);
    EXPECT_FLOAT_EQ(history.GetLast().m_paid.x, 250.0f);

    // Compacting for a zone change keeps what was paid in total.
    history.Compact(100, 400);
    ASSERT_EQ(history.GetCount(), 2);
    EXPECT_EQ(history.GetSample(0).m_time, 100u);
    EXPECT_FLOAT_EQ(history.GetSample(0).m_paid.x, 0.0f);
    EXPECT_FLOAT_EQ(history.GetSample(1).m_paid.x, 250.0f);
    history.Clear();
    EXPECT_EQ(history.GetCount(), 0);
    EXPECT_EQ(history.GetLast().m_time, 0u);
}
