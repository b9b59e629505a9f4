// The cargo hold: its room by hull and cargo pods, and what it makes of each kind of object the
// tractor beam delivers, in a campaign and in a survival game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asteroid.h"
#include "asteroiddef.h"
#include "cargohold.h"
#include "eventlog.h"
#include "game.h"
#include "standins.h"
#include "testgamecontext.h"

namespace
{

// The zone the hold is filled in, and the survival score it is told of.
class CScoreWorld final : public CStandInGameWorld
{
  public:
    // Answers with whatever zone the test last set, which decides how many gems or points an
    // object is worth.
    int32_t GetCurrentZone() override { return m_zone; }
    // Keeps every score in arrival order, so a test sees the amounts and also that a zero-point
    // object was still reported.
    void AddSurvivalScore(int32_t points) override { m_score.push_back(points); }

    int32_t m_zone = 0;
    std::vector<int32_t> m_score;
};

// Each test gets a fresh game with the test's context put back over it, and a hold of its own that
// is filled only through TakeIn.
class CargoHoldTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_pGame = CreateGame();
        // The game installs itself as the context; the test's context answers instead.
        SetGameContext(&m_context);
        // The hold reads the current zone and reports survival score through this pointer, so
        // m_world's settings take effect.
        m_context.m_pZones = &m_world;
    }
    void TearDown() override
    {
        DestroyGame();
        // DestroyGame runs first, then the test context is set again, so the next test starts from
        // the test's context.
        SetGameContext(&m_context);
    }

    // Takes in a new object of the kind from the source (an object kind, with a mothership's
    // configuration in the bits above the low 8).
    void TakeIn(int32_t kind, int32_t source = -1)
    {
        // Each call builds a fresh definition and asteroid, so only the kind and the source differ
        // between objects. The source is passed on as given, with any configuration already
        // shifted in by the caller.
        CAsteroidDef def;
        def.m_kind = static_cast<AsteroidKind>(kind);
        CAsteroid asteroid;
        asteroid.SetDefinition(def);
        asteroid.SetSource(source);
        m_hold.TakeIn(asteroid);
    }

    // Declared before m_events, which is built from m_context.m_events; members initialise in
    // declaration order, so moving this below m_events would hand the log an unconstructed
    // context.
    CTestGameContext m_context;
    CScoreWorld m_world;
    // The pods the hold tells the game of.
    CEventLog m_events{m_context.m_events};
    CGame* m_pGame = nullptr;
    CCargoHold m_hold;
};

// Each row sets a fresh hold's capacity and checks the exact result: hull 1 with 2 pods gives 37,
// and hull 0 with none gives 25.
TEST(CargoHoldCapacityTest, CapacityByHullAndCargoPods)
{
    struct Case
    {
        int32_t hull;
        int32_t pods;
        int32_t capacity;
    };
    const Case cases[] = {{1, 2, 37}, {4, 1, 62}, {2, 0, 30}, {3, 1, 50}, {0, 0, 25}};
    for (const Case& c : cases)
    {
        CCargoHold hold;
        hold.SetCapacity(c.hull, c.pods);
        EXPECT_EQ(hold.m_capacity, c.capacity) << c.hull << " " << c.pods;
    }
    // A hold never given a capacity counts 25 items as full, the same room as hull 0 with no pods.
    CCargoHold hold;
    hold.m_itemCount = 25;
    EXPECT_TRUE(hold.IsFull());
}

TEST_F(CargoHoldTest, GemsFillTheHoldUpToItsCapacity)
{
    struct Case
    {
        const char* name;
        int32_t kind;
        int32_t zone;
        int32_t heldBefore; // normal gems already in the hold of 25
        int32_t gem;        // 0 normal, 1 rare, 2 very rare
        int32_t added;
    };
    // Traced from the table: with room, a large gem adds 5, and a small one adds 1 in zone 0 or 2
    // in zones 1 and 2. The amount is cut to the room left, so 22 held of 25 lets a large rare gem
    // add only 3.
    const Case cases[] = {
        {"large gem with room for 2", ASTEROID_NORMAL_GEM_LARGE, 0, 23, 0, 2},
        {"large gem with room for many", ASTEROID_VERY_RARE_GEM_LARGE, 0, 0, 2, 5},
        {"large rare gem with room for 3", ASTEROID_RARE_GEM_LARGE, 3, 22, 1, 3},
        {"small gem in zone 0", ASTEROID_NORMAL_GEM, 0, 0, 0, 1},
        {"small gem in zone 2", ASTEROID_RARE_GEM, 2, 23, 1, 2},
        {"small gem in zone 2 with room for 1", ASTEROID_RARE_GEM, 2, 24, 1, 1},
        {"very rare small gem in zone 1", ASTEROID_VERY_RARE_GEM, 1, 10, 2, 2},
        {"full hold", ASTEROID_NORMAL_GEM_LARGE, 1, 25, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_hold = CCargoHold();
        m_hold.m_gems[0] = c.heldBefore;
        m_hold.m_itemCount = c.heldBefore;
        m_world.m_zone = c.zone;
        TakeIn(c.kind);
        const int32_t normalBefore = c.heldBefore;
        // Only slot 0 holds the preset gems, so only a normal gem's count has them subtracted
        // before comparing with the amount added.
        EXPECT_EQ(m_hold.m_gems[c.gem] - (c.gem == 0 ? normalBefore : 0), c.added);
        EXPECT_EQ(m_hold.m_itemCount, c.heldBefore + c.added);
        // This holds for every row, the full-hold row included: no gem pushes the item count past
        // capacity.
        EXPECT_LE(m_hold.m_itemCount, m_hold.m_capacity);
    }
}

TEST_F(CargoHoldTest, CrewAliensAndPodsAreCountedOrFlagged)
{
    struct Case
    {
        const char* name;
        int32_t kind;
        int32_t source;
        int32_t crewmen;
        int32_t aliens;
        int32_t foundPods;
        int32_t salvagedPods;
        bool bargeWreck;
        bool mothershipWreck;
        bool drivePod;
        int32_t podEvent; // -1 none, 0 a found pod, 1 the ship's own salvage
    };
    // A mothership's object kind; its configuration goes above the low 8 bits.
    const int32_t ms = 7;
    // A wreck's flag follows its source's configuration. 2 marks a barge wreck; 0, 1 and 9 mark a
    // mothership wreck; 4, or low bits other than 7, mark neither. An equipment pod from source 2
    // is salvaged; any other source makes it found.
    const Case cases[] = {
        {"crewman", ASTEROID_CREW_MAN, -1, 1, 0, 0, 0, false, false, false, -1},
        {"friendly alien", ASTEROID_FRIENDLY_ALIEN, -1, 0, 1, 0, 0, false, false, false, -1},
        {"barge wreck", ASTEROID_WRECK_POD, ms | 2 << 8, 0, 0, 0, 0, true, false, false, -1},
        {"drone carrier wreck", ASTEROID_WRECK_POD, ms, 0, 0, 0, 0, false, true, false, -1},
        {"spiral wreck", ASTEROID_WRECK_POD, ms | 9 << 8, 0, 0, 0, 0, false, true, false, -1},
        {"minelayer wreck", ASTEROID_WRECK_POD, ms | 1 << 8, 0, 0, 0, 0, false, true, false, -1},
        {"boss wreck", ASTEROID_WRECK_POD, ms | 4 << 8, 0, 0, 0, 0, false, false, false, -1},
        {"wreck of no mothership", ASTEROID_WRECK_POD, 5, 0, 0, 0, 0, false, false, false, -1},
        {"drive pod", ASTEROID_DRIVE_POD, -1, 0, 0, 0, 0, false, false, true, -1},
        {"found pod", ASTEROID_EQUIPMENT_POD, 4, 0, 0, 1, 0, false, false, false, 0},
        {"pod of no source", ASTEROID_EQUIPMENT_POD, -1, 0, 0, 1, 0, false, false, false, 0},
        {"salvaged pod", ASTEROID_EQUIPMENT_POD, 2, 0, 0, 0, 1, false, false, false, 1},
        {"rock", ASTEROID_LARGE, -1, 0, 0, 0, 0, false, false, false, -1},
        {"explosive rock", ASTEROID_EXPLOSIVE, -1, 0, 0, 0, 0, false, false, false, -1},
        {"crew site", ASTEROID_CREW_SITE, -1, 0, 0, 0, 0, false, false, false, -1},
        {"alien station", ASTEROID_FRIENDLY_ALIEN_STATION, -1, 0, 0, 0, 0, false, false, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_hold = CCargoHold();
        // Twenty gems already held let the last two checks show that only pods add to the item
        // count and no object changes the gems.
        m_hold.m_gems[2] = 20;
        m_hold.m_itemCount = 20;
        m_events.Clear();
        TakeIn(c.kind, c.source);
        EXPECT_EQ(m_hold.m_crewmen, c.crewmen);
        EXPECT_EQ(m_hold.m_friendlyAliens, c.aliens);
        EXPECT_EQ(m_hold.m_foundPods, c.foundPods);
        EXPECT_EQ(m_hold.m_salvagedPods, c.salvagedPods);
        EXPECT_EQ(m_hold.m_miningBargeWreck, c.bargeWreck);
        EXPECT_EQ(m_hold.m_mothershipWreck, c.mothershipWreck);
        EXPECT_EQ(m_hold.m_drivePod, c.drivePod);
        const std::vector<CGameEvent> pods = m_events.OfKind(GAME_EVENT_POD_TAKEN_IN);
        // A pod raises exactly one event and anything else raises none; the event's flag tells
        // salvage from a find.
        ASSERT_EQ(pods.size(), c.podEvent < 0 ? 0u : 1u);
        if (c.podEvent >= 0)
        {
            EXPECT_EQ(pods[0].m_configuration, ASTEROID_EQUIPMENT_POD);
            EXPECT_EQ(pods[0].m_flag, c.podEvent == 1);
        }
        // Only pods take room.
        EXPECT_EQ(m_hold.m_itemCount, 20 + c.foundPods + c.salvagedPods);
        EXPECT_EQ(m_hold.m_gems[2], 20);
    }
}

// A hold at 25 of its default 25 takes in none of the four kinds and raises no pod event. In a
// survival game it reports no score either.
TEST_F(CargoHoldTest, AFullHoldIgnoresEverything)
{
    m_hold.m_gems[1] = 25;
    m_hold.m_itemCount = 25;
    for (int32_t kind :
         {ASTEROID_CREW_MAN, ASTEROID_FRIENDLY_ALIEN, ASTEROID_DRIVE_POD, ASTEROID_EQUIPMENT_POD})
        TakeIn(kind, 4);
    EXPECT_EQ(m_hold.m_crewmen, 0);
    EXPECT_EQ(m_hold.m_friendlyAliens, 0);
    EXPECT_FALSE(m_hold.m_drivePod);
    EXPECT_EQ(m_hold.m_foundPods, 0);
    EXPECT_TRUE(m_events.Take().empty());

    m_context.GetPlayState().m_survival = true;
    TakeIn(ASTEROID_DRIVE_POD);
    EXPECT_TRUE(m_world.m_score.empty()) << "a full hold scores nothing either";
}

// In survival each object, worth points or not, reports one score and the hold stays empty. In
// zone 2 the gems give 1 to 6, a wreck 20, a drive pod 30 and an equipment pod 10; crew, aliens
// and rocks give 0.
TEST_F(CargoHoldTest, SurvivalGamesScoreInsteadOfFillingTheHold)
{
    m_context.GetPlayState().m_survival = true;
    m_world.m_zone = 2;
    const int32_t kinds[] = {ASTEROID_NORMAL_GEM,     ASTEROID_NORMAL_GEM_LARGE, ASTEROID_RARE_GEM,
                             ASTEROID_RARE_GEM_LARGE, ASTEROID_VERY_RARE_GEM,    ASTEROID_VERY_RARE_GEM_LARGE,
                             ASTEROID_WRECK_POD,      ASTEROID_DRIVE_POD,        ASTEROID_EQUIPMENT_POD,
                             ASTEROID_CREW_MAN,       ASTEROID_FRIENDLY_ALIEN,   ASTEROID_SMALL};
    // The source is a mothership of configuration 2, yet the barge wreck flag stays clear in
    // survival.
    for (int32_t kind : kinds)
        TakeIn(kind, 7 | 2 << 8);
    EXPECT_EQ(m_world.m_score, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 20, 30, 10, 0, 0, 0}));
    EXPECT_EQ(m_hold.m_itemCount, 0);
    EXPECT_EQ(m_hold.m_gems[0] + m_hold.m_gems[1] + m_hold.m_gems[2], 0);
    EXPECT_EQ(m_hold.m_crewmen + m_hold.m_friendlyAliens + m_hold.m_foundPods, 0);
    EXPECT_FALSE(m_hold.m_miningBargeWreck || m_hold.m_drivePod);
    EXPECT_TRUE(m_events.Take().empty());
}

TEST_F(CargoHoldTest, CountsChangedBehindTheItemCountNeverTakeGemsAway)
{
    // Gem counts set behind the item count's back leave no room by the counts themselves: a
    // large gem adds nothing rather than a negative amount.
    m_hold.m_gems[0] = 30;
    m_hold.m_itemCount = 10;
    TakeIn(ASTEROID_NORMAL_GEM_LARGE);
    EXPECT_EQ(m_hold.m_gems[0], 30);
    // The item count comes out as the gem total of 30, so the hold goes by its gem counts. With 30
    // over a capacity of 25 the room is zero, not -5.
    EXPECT_EQ(m_hold.m_itemCount, 30);
}

} // namespace
