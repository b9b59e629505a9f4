// The station economy's books: refunds and payments from the gem stock, the stores and what
// happens when they are full, salvage, crew and the station, the fleet's records, and what the
// game's events add to the record card.
#include <gtest/gtest.h>

#include "economyfixture.h"
#include "enemytallies.h"
#include "objectfactory.h"
#include "pendingsalvage.h"
#include "random.h"
#include "zonemanager.h"

namespace
{
class StationEconomyTest : public CEconomyTest
{
protected:
    // Fills every store slot with a different component (types 1 to 15, definitions 0 to 4).
    void FillStores()
    {
        for (int32_t i = 0; i < CStationEconomy::kStoreSlots; ++i)
            ASSERT_TRUE(Economy().AddToStores(1 + i / 5, i % 5));
        ASSERT_EQ(Economy().CountUsedStoreSlots(), CStationEconomy::kStoreSlots);
    }
};

// Draws the numbers it is given, in turn.
class CQueuedRandom final : public CRandomSource
{
public:
    explicit CQueuedRandom(std::vector<int32_t> values) : m_values(std::move(values)) {}
    void Seed(uint32_t) override {}
    int32_t Next() override
    {
        const int32_t value = m_values.empty() ? 0 : m_values.front();
        if (!m_values.empty())
            m_values.erase(m_values.begin());
        return value;
    }

private:
    std::vector<int32_t> m_values;
};
} // namespace

TEST_F(StationEconomyTest, AddGemsRefundsHalfAndSpillsWhatDoesNotFitIntoTheRarerKind)
{
    struct
    {
        std::vector<int32_t> stock;
        CVector3 amounts;
        bool added;
        std::vector<int32_t> after;
    } const cases[] = {
        // Half of 50, 20, 10; the 25 normal gems find no room and half of them go to the rare.
        {{100, 50, 100}, CVector3(50, 20, 10), true, {100, 72, 100}},
        // 1.5 truncated.
        {{0, 0, 0}, CVector3(3, 0, 0), true, {1, 0, 0}},
        // Every kind full: refused, nothing changes.
        {{100, 100, 100}, CVector3(40, 40, 40), false, {100, 100, 100}},
        // Room only in the very rare kind: normal gems arrive at a quarter, rare ones at a half.
        {{100, 100, 0}, CVector3(40, 20, 0), true, {100, 100, 10}},
        // What the very rare kind cannot take is lost.
        {{100, 100, 95}, CVector3(0, 0, 40), true, {100, 100, 100}},
        // A cost's fractions stay behind.
        {{10, 20, 30}, CVector3(25, 7, 3), true, {22, 23, 31}},
    };
    for (const auto& c : cases)
    {
        SetStock(c.stock[0], c.stock[1], c.stock[2]);
        EXPECT_EQ(Economy().AddGems(c.amounts), c.added);
        EXPECT_EQ(Stock(), c.after) << c.amounts.x << " " << c.amounts.y << " " << c.amounts.z;
    }
}

TEST_F(StationEconomyTest, PayGemsTakesTheFullestKindFirstOneGemAtATime)
{
    struct
    {
        std::vector<int32_t> stock;
        int32_t wanted;
        int32_t paid;
        std::vector<int32_t> after;
    } const cases[] = {
        {{0, 0, 0}, 5, 0, {0, 0, 0}},
        // Ties go to the rarer kind: a very rare gem, then a rare one.
        {{10, 10, 10}, 5, 5, {10, 9, 9}},
        // The last gem may pay more than wanted; the answer is at most what was wanted.
        {{0, 0, 4}, 1, 1, {0, 0, 3}},
        // The fullest kind, rechosen after every gem: three normal, a rare at the tie, a normal.
        {{5, 2, 0}, 6, 6, {1, 1, 0}},
        // Not enough: everything goes.
        {{1, 1, 1}, 20, 6, {0, 0, 0}},
        // Paying nothing takes nothing.
        {{3, 3, 3}, 0, 0, {3, 3, 3}},
    };
    for (const auto& c : cases)
    {
        SetStock(c.stock[0], c.stock[1], c.stock[2]);
        EXPECT_EQ(Economy().PayGems(c.wanted), c.paid) << c.wanted;
        EXPECT_EQ(Stock(), c.after) << c.wanted;
    }
}

TEST_F(StationEconomyTest, TheStockStaysBetweenNoneAndAHundred)
{
    SetStock(-5, 250, 40);
    EXPECT_EQ(Stock(), (std::vector<int32_t>{0, 100, 40}));
    EXPECT_EQ(Economy().GetGemStock(3), 0);
    Economy().SetGemStock(-1, 7);
    EXPECT_EQ(Stock(), (std::vector<int32_t>{0, 100, 40}));
    EXPECT_TRUE(Economy().HasGemsFor(CVector3(0, 1, 0)));
    EXPECT_FALSE(Economy().HasGemsFor(CVector3(5, 0, 0)));
    EXPECT_FALSE(Economy().HasGemsFor(CVector3(0, 0, 0)));
}

TEST_F(StationEconomyTest, StoresFillFromTheLastSlotDownAndAPairOnlyRaisesItsCount)
{
    CStationEconomy& economy = Economy();
    EXPECT_TRUE(economy.AddToStores(COMPONENT_ENGINE, 0));
    EXPECT_TRUE(economy.AddToStores(COMPONENT_GENERATOR, 1));
    EXPECT_TRUE(economy.AddToStores(COMPONENT_ENGINE, 0));
    EXPECT_EQ(economy.FindStoreSlot(COMPONENT_ENGINE, 0), 74);
    EXPECT_EQ(economy.FindStoreSlot(COMPONENT_GENERATOR, 1), 73);
    EXPECT_EQ(economy.GetStoreSlot(74)->m_count, 2);
    EXPECT_EQ(economy.CountUsedStoreSlots(), 2);
    EXPECT_EQ(economy.FindStoreSlot(COMPONENT_GENERATOR, 0), -1);

    // The walk over one type, in slot order, ending after slot 74.
    EXPECT_TRUE(economy.AddToStores(COMPONENT_ENGINE, 2));
    EXPECT_EQ(economy.FindFirstInStores(COMPONENT_ENGINE), 72);
    EXPECT_EQ(economy.FindNextInStores(), 74);
    EXPECT_EQ(economy.FindNextInStores(), -1);
    EXPECT_EQ(economy.FindFirstInStores(COMPONENT_BOMB), -1);
    EXPECT_EQ(economy.FindNextInStores(), -1);

    // Taking the last one releases its slot whole, and the slot is reused.
    EXPECT_TRUE(economy.TakeFromStores(COMPONENT_ENGINE, 0));
    EXPECT_EQ(economy.GetStoreSlot(74)->m_count, 1);
    EXPECT_TRUE(economy.TakeFromStores(COMPONENT_ENGINE, 0));
    EXPECT_FALSE(economy.GetStoreSlot(74)->m_used);
    EXPECT_EQ(economy.GetStoreSlot(74)->m_type, 0);
    EXPECT_FALSE(economy.TakeFromStores(COMPONENT_ENGINE, 0));
    EXPECT_TRUE(economy.AddToStores(COMPONENT_BATTERY, 0));
    EXPECT_EQ(economy.FindStoreSlot(COMPONENT_BATTERY, 0), 74);

    // What is not a component is never stored.
    for (const auto& bad : {std::pair<int32_t, int32_t>{COMPONENT_NONE, 0}, {19, 0}, {-1, 0}, {1, 10}, {1, -1}})
        EXPECT_FALSE(economy.AddToStores(bad.first, bad.second)) << bad.first << " " << bad.second;
    EXPECT_EQ(economy.GetStoreSlot(75), nullptr);
    EXPECT_EQ(economy.GetStoreSlot(-1), nullptr);
}

TEST_F(StationEconomyTest, FullStoresRefuseANewPartAndNoCallerLosesOne)
{
    FillStores();
    CStationEconomy& economy = Economy();
    // A component already held still fits; a new one does not.
    EXPECT_TRUE(economy.AddToStores(1, 0));
    EXPECT_FALSE(economy.AddToStores(COMPONENT_CARGO, 0));
    const CStoreItem held[] = {{1, 0}, {2, 3}};
    const CStoreItem fresh[] = {{1, 0}, {COMPONENT_CARGO, 0}};
    EXPECT_TRUE(economy.HasRoomInStores(held, 2));
    EXPECT_FALSE(economy.HasRoomInStores(fresh, 2));

    // Salvage stays pending until there is room.
    CShipConfig lost(m_pLibrary.get());
    lost.m_numPods = 1;
    lost.m_pods[0].m_type = COMPONENT_CARGO;
    QueueSalvageRewards(lost);
    EXPECT_FALSE(economy.AwardNextSalvage());
    EXPECT_EQ(g_pendingSalvage.GetCount(), 1);

    // A built turret stays built.
    CStationTurretSlot& turret = *economy.GetTurretSlot(2);
    turret.m_built = true;
    turret.m_definition = 7;
    EXPECT_FALSE(economy.ReturnTurretToStores(2));
    EXPECT_TRUE(turret.m_built);

    // With a slot free again, both go in.
    EXPECT_TRUE(economy.TakeFromStores(15, 4));
    EXPECT_TRUE(economy.AwardNextSalvage());
    EXPECT_EQ(g_pendingSalvage.GetCount(), 0);
    EXPECT_GE(economy.FindStoreSlot(COMPONENT_CARGO, 0), 0);
    EXPECT_TRUE(economy.TakeFromStores(15, 3));
    EXPECT_TRUE(economy.ReturnTurretToStores(2));
    EXPECT_FALSE(turret.m_built);
    EXPECT_GE(economy.FindStoreSlot(COMPONENT_STATION_WEAPON, 7), 0);
    // A slot with no turret has nothing to return.
    EXPECT_FALSE(economy.ReturnTurretToStores(3));
}

TEST_F(StationEconomyTest, SalvageComesBackNewestFirstThenAtRandomFromResearchedModels)
{
    CStationEconomy& economy = Economy();
    economy.SetNewGameDefaults();
    // The first 20 pods of a lost design, empty ones left out.
    CShipConfig lost(m_pLibrary.get());
    lost.m_numPods = 22;
    for (int32_t i = 0; i < 22; ++i)
    {
        lost.m_pods[i].m_type = i % 4 == 3 ? COMPONENT_NONE : COMPONENT_ENGINE;
        lost.m_pods[i].m_definition = i % 10;
    }
    QueueSalvageRewards(lost);
    EXPECT_EQ(g_pendingSalvage.GetCount(), 15);
    CPendingSalvage::CEntry newest;
    ASSERT_TRUE(g_pendingSalvage.PeekNewest(newest));
    EXPECT_EQ(newest.m_definition, 8); // pod 18
    EXPECT_TRUE(economy.AwardNextSalvage());
    EXPECT_EQ(economy.FindStoreSlot(COMPONENT_ENGINE, 8), 74);
    EXPECT_EQ(g_pendingSalvage.GetCount(), 14);

    // Nothing pending: a random available category other than the hull, a model below its
    // level. Candidates after the new game: 1, 2, 3, 4, 5, 8, 11, 15, 17, 18.
    g_pendingSalvage.Clear();
    economy.GetCategory(COMPONENT_ENGINE)->m_level = 2;
    struct
    {
        std::vector<int32_t> draws;
        int32_t type;
        int32_t definition;
    } const cases[] = {
        {{0, 7}, COMPONENT_ENGINE, 1},
        {{5, 3}, COMPONENT_GRAVITY_BEAM, 0},
        {{19, 0}, COMPONENT_STATION_VAC, 0},
    };
    for (const auto& c : cases)
    {
        CQueuedRandom random(c.draws);
        SetRandomSource(&random);
        EXPECT_TRUE(economy.AwardNextSalvage());
        SetRandomSource(nullptr);
        EXPECT_GE(economy.FindStoreSlot(c.type, c.definition), 0) << c.type;
    }
    // Whatever the draws, never a hull.
    CClassicRandom classic;
    classic.Seed(7);
    SetRandomSource(&classic);
    for (int i = 0; i < 200; ++i)
        economy.AwardRandomSalvage();
    SetRandomSource(nullptr);
    EXPECT_EQ(economy.FindFirstInStores(COMPONENT_HULL), -1);

    // No category offered: nothing to award, nothing refused.
    economy.Reset(false);
    EXPECT_TRUE(economy.AwardRandomSalvage());
    EXPECT_EQ(economy.CountUsedStoreSlots(), 0);
}

TEST_F(StationEconomyTest, ANewGameOrALoadForgetsThePendingSalvage)
{
    CShipConfig lost(m_pLibrary.get());
    lost.m_numPods = 1;
    lost.m_pods[0].m_type = COMPONENT_BOMB;
    QueueSalvageRewards(lost);
    Economy().Reset(true);
    EXPECT_EQ(g_pendingSalvage.GetCount(), 0);
    QueueSalvageRewards(lost);
    Economy().SetNewGameDefaults();
    EXPECT_EQ(g_pendingSalvage.GetCount(), 0);
}

TEST_F(StationEconomyTest, TheFaceKeepsCrewStationTurretsAndFleetRecords)
{
    CStationEconomy& economy = Economy();
    int32_t health = 0;
    int32_t maximum = 0;
    EXPECT_FALSE(economy.GetStationHealth(health, maximum));
    economy.SetStationHealth(300, 500);
    ASSERT_TRUE(economy.GetStationHealth(health, maximum));
    EXPECT_EQ(health, 300);
    EXPECT_EQ(maximum, 500);

    economy.SetNewGameDefaults();
    EXPECT_EQ(economy.GetStationCrew(), 5);
    economy.AddCrew(2, 3);
    EXPECT_EQ(economy.GetStationCrew(), 7);
    EXPECT_EQ(economy.GetFriendlyAlienCount(), 3);

    // Turret slots: weapons until told otherwise; definitions must exist for every slot's kind.
    ASSERT_NE(economy.GetTurretSlot(4), nullptr);
    EXPECT_EQ(economy.GetTurretSlot(5), nullptr);
    EXPECT_TRUE(economy.GetTurretSlot(0)->m_weapon);
    EXPECT_EQ(economy.GetTurretDefinitionCount(), 2);
    economy.GetTurretSlot(3)->m_weapon = false;
    EXPECT_EQ(economy.GetTurretDefinitionCount(), 1);

    // Fleet slots: the hull kept for the current slot against its design's hull.
    EXPECT_EQ(economy.GetShipSlotRecord(8), nullptr);
    EXPECT_EQ(economy.GetShipSlotHull(-1), nullptr);
    ASSERT_TRUE(economy.SetCurrentShipSlot(2));
    EXPECT_FALSE(economy.SetCurrentShipSlot(8));
    *economy.GetShipSlotHull(2) = 12;
    EXPECT_TRUE(economy.IsShipSlotDamaged());
    *economy.GetShipSlotHull(2) = 20;
    EXPECT_FALSE(economy.IsShipSlotDamaged());
    // An empty slot has no design to fall short of.
    ASSERT_TRUE(economy.SetCurrentShipSlot(4));
    EXPECT_FALSE(economy.IsShipSlotDamaged());
}

TEST_F(StationEconomyTest, KillsPointsAndDeliveredGemsReachTheCardAndTheShipsRecord)
{
    CStationEconomy& economy = Economy();
    ASSERT_TRUE(economy.SetCurrentShipSlot(3));
    CGameEvent kill;
    kill.m_kind = GAME_EVENT_ENEMY_DESTROYED;
    kill.m_value = 100;
    m_events.Post(kill);
    kill.m_value = 10;
    m_events.Post(kill);
    m_events.Post(CGameEvent::GemDelivered(3));
    m_events.Post(CGameEvent::DrivePodDelivered());
    m_events.Deliver();
    EXPECT_EQ(economy.GetCard().m_kills, 2);
    EXPECT_EQ(economy.GetCard().m_score, 110u);
    EXPECT_EQ(economy.GetCard().m_gemsDelivered, 1);
    EXPECT_EQ(economy.GetShipSlotRecord(3)->m_kills, 2);
    EXPECT_EQ(economy.GetShipSlotRecord(0)->m_kills, 0);

    // The economy leaves the queue when it goes.
    const size_t listeners = m_events.GetListenerCount();
    m_pEconomy.reset();
    EXPECT_EQ(m_events.GetListenerCount(), listeners - 1);
}

// A worm's segments pay the pilot's card nothing and are no kills of the ship's; the zone
// manager's tallies count them, overall and in the zone they died in, until a new game.
TEST_F(StationEconomyTest, WormSegmentsCountInTheZonesTalliesNotOnTheCard)
{
    CZoneManager zones;
    zones.GetTable().m_records.resize(3);
    CStationEconomy& economy = zones.GetStationEconomy();
    ASSERT_TRUE(economy.SetCurrentShipSlot(1));
    const auto kill = [this](int32_t kind, int32_t points) {
        CGameEvent event;
        event.m_kind = GAME_EVENT_ENEMY_DESTROYED;
        event.m_objectKind = kind;
        event.m_value = points;
        m_events.Post(event);
    };
    const struct
    {
        int32_t m_zone;
        int32_t m_kind;
        int32_t m_points;
    } kKills[] = {
        {1, OBJECT_KIND_ENEMY_FIGHTER, 50}, {1, OBJECT_KIND_WORM, 0}, {1, OBJECT_KIND_WORM, 0},
        {2, OBJECT_KIND_WORM, 0},           {2, OBJECT_KIND_ENEMY_DRONE, 1},
        // A zone outside the table counts overall only.
        {7, OBJECT_KIND_WORM, 0},
    };
    for (const auto& k : kKills)
    {
        zones.GetTable().m_currentZone = k.m_zone;
        kill(k.m_kind, k.m_points);
        m_events.Deliver();
    }
    // Other events are not kills.
    m_events.Post(CGameEvent::WormSpawned(CVector2(), false));
    m_events.Deliver();
    EXPECT_EQ(economy.GetCard().m_kills, 2);
    EXPECT_EQ(economy.GetCard().m_score, 51u);
    EXPECT_EQ(economy.GetShipSlotRecord(1)->m_kills, 2);
    const CEnemyTallies& tallies = zones.GetEnemyTallies();
    EXPECT_EQ(tallies.GetOverall(), 4);
    EXPECT_EQ(tallies.GetZone(0), 0);
    EXPECT_EQ(tallies.GetZone(1), 2);
    EXPECT_EQ(tallies.GetZone(2), 1);
    EXPECT_EQ(tallies.GetZone(7), 0);
    EXPECT_EQ(tallies.GetZone(-1), 0);

    zones.Reset(false);
    EXPECT_EQ(tallies.GetOverall(), 0);
    EXPECT_EQ(tallies.GetZone(1), 0);
}

TEST_F(StationEconomyTest, ResetEmptiesTheBooksAndKeepsTheDifficultyOnlyWhenAsked)
{
    CStationEconomy& economy = Economy();
    economy.SetNewGameDefaults();
    economy.SetGemStock(1, 40);
    economy.AddToStores(COMPONENT_ENGINE, 0);
    economy.GetShipSlotRecord(6)->m_kills = 9;
    economy.GetTurretSlot(1)->m_built = true;
    economy.GetTurretSlot(1)->m_weapon = false;
    economy.SetStationHealth(10, 20);
    economy.GetCard().m_difficulty = 2;
    economy.GetCard().m_score = 77;
    ASSERT_TRUE(economy.StartUpgrade(COMPONENT_ENGINE, 5000));

    economy.Reset(true);
    EXPECT_EQ(economy.GetGemStock(1), 0);
    EXPECT_EQ(economy.CountUsedStoreSlots(), 0);
    EXPECT_EQ(economy.GetShipSlotRecord(6)->m_kills, 0);
    EXPECT_FALSE(economy.GetTurretSlot(1)->m_built);
    // The kind of a slot is the station's build, not the game's.
    EXPECT_FALSE(economy.GetTurretSlot(1)->m_weapon);
    int32_t health = 0;
    int32_t maximum = 0;
    EXPECT_FALSE(economy.GetStationHealth(health, maximum));
    EXPECT_EQ(economy.GetStationCrew(), 0);
    EXPECT_FALSE(economy.GetCategory(COMPONENT_ENGINE)->m_available);
    EXPECT_EQ(economy.GetUpgradeProject().m_start, 0u);
    EXPECT_EQ(economy.GetUpgradeHistory().GetCount(), 0);
    EXPECT_EQ(economy.GetCard().m_score, 0u);
    EXPECT_EQ(economy.GetCard().m_difficulty, 2);
    economy.Reset(false);
    EXPECT_EQ(economy.GetCard().m_difficulty, 1);
}
