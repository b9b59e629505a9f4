// The home station's brain state and behaviours on a station file of the tests' own: the nearest
// world edge, keeping clear of the edge and of crowds, the call's scores and its lapse, coming to
// the ship, and the unloading of a docked ship at its pace into the economy, with what full stocks
// repair.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "asteroiddef.h"
#include "brain.h"
#include "componentlibrary.h"
#include "eventlog.h"
#include "flowgrid.h"
#include "hulldef.h"
#include "shipconfig.h"
#include "stationapproachbehaviour.h"
#include "stationdockbehaviour.h"
#include "stationfixture.h"
#include "stationkeepclearbehaviour.h"

namespace
{
class StationAITest : public CStationTest
{
  protected:
    void SetUp() override
    {
        CStationTest::SetUp();
        m_pStation = &MakeStation();
        m_pAI = m_pStation->GetAI();
    }

    CStationDockBehaviour& Dock() { return *static_cast<CStationDockBehaviour*>(m_pStation->GetBrain()->GetBehaviour(0)); }
    CStationKeepClearBehaviour& KeepClear()
    {
        return *static_cast<CStationKeepClearBehaviour*>(m_pStation->GetBrain()->GetBehaviour(1));
    }
    CStationApproachBehaviour& Approach()
    {
        return *static_cast<CStationApproachBehaviour*>(m_pStation->GetBrain()->GetBehaviour(2));
    }

    // A docked ship's hold, and one unloading call a frame later on the clock.
    CCargoHold& Hold(CPlayerShip& ship) { return ship.GetLoadout()->m_cargoHold; }
    bool UnloadAfter(CPlayerShip& ship, uint32_t ms)
    {
        m_game.m_gameTime += ms;
        return CStationDockBehaviour::UnloadShip(*m_pAI, ship);
    }

    CStation* m_pStation = nullptr;
    CStationAI* m_pAI = nullptr;
};
} // namespace

TEST_F(StationAITest, TheNearestEdgeIsTakenInOrderAndOnlyAStrictlyNearerOneReplacesIt)
{
    struct CCase
    {
        CVector2 m_at;
        CVector2 m_edge;
    };
    const CCase cases[] = {
        {CVector2(150.0f, 2000.0f), CVector2(-150.0f, 0.0f)},
        {CVector2(2000.0f, 4000.0f), CVector2(0.0f, 96.0f)},
        {CVector2(4050.0f, 2000.0f), CVector2(46.0f, 0.0f)},
        // The top edge and the left one are as near: the top, tested first, stays.
        {CVector2(100.0f, 100.0f), CVector2(0.0f, -100.0f)},
    };
    for (const CCase& c : cases)
    {
        m_pStation->GetPosition() = c.m_at;
        m_pAI->Update();
        EXPECT_EQ(m_pAI->m_edge, c.m_edge);
        EXPECT_FLOAT_EQ(m_pAI->m_edgeDistance, c.m_edge.Length());
    }
}

TEST_F(StationAITest, CrowdsOfMoreThanThreeAndTheEdgeWithin300UnitsScoreForKeepingClear)
{
    struct CCase
    {
        const char* m_what;
        int32_t m_fighters;
        int32_t m_gems;
        float m_crowdWeight;
    };
    const CCase cases[] = {
        {"three objects are no crowd", 3, 0, 0.0f},
        {"four give a quarter", 4, 0, 0.25f},
        {"gems never count", 4, 5, 0.25f},
        {"six give a half", 6, 0, 0.5f},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        std::vector<ObjectId> made;
        for (int32_t i = 0; i < c.m_fighters; ++i)
            made.push_back(MakeObject(OBJECT_KIND_ENEMY_FIGHTER, CVector2(kAt + 200.0f, kAt - 100.0f + 25.0f * i)).GetId());
        for (int32_t i = 0; i < c.m_gems; ++i)
            made.push_back(MakeObject(OBJECT_KIND_ASTEROID, CVector2(kAt - 200.0f, kAt - 100.0f + 25.0f * i), ASTEROID_NORMAL_GEM + i % 6).GetId());
        // The next target scan gathers them.
        m_game.m_gameTime += CStation::kTargetScanInterval;
        Frame();
        m_pAI->Update();
        KeepClear().Score(*m_pAI);
        EXPECT_FLOAT_EQ(KeepClear().m_crowdWeight, c.m_crowdWeight);
        EXPECT_FLOAT_EQ(KeepClear().m_edgeWeight, 0.0f);
        EXPECT_FLOAT_EQ(KeepClear().m_score, c.m_crowdWeight);
        for (ObjectId id : made)
            m_objects.QueueDelete(id);
        Frame();
    }

    // In a crowd it drifts along the flow; with nothing to keep clear of it asks to be left.
    CFlowGrid grid;
    ASSERT_TRUE(grid.Init(4096));
    grid.AddToCell(static_cast<int32_t>(kAt) / CFlowGrid::kCellSize, static_cast<int32_t>(kAt) / CFlowGrid::kCellSize,
                   CVector2(2.0f, -1.0f));
    m_game.m_pGrid = &grid;
    KeepClear().m_crowdWeight = 0.5f;
    m_pStation->GetBody().m_force = CVector2();
    EXPECT_EQ(KeepClear().Run(*m_pAI), BRAIN_RUN);
    CVector2 flow;
    grid.Sample(flow, m_pStation->GetPosition());
    EXPECT_NE(flow, CVector2());
    EXPECT_EQ(m_pStation->GetBody().m_force, flow * CStationKeepClearBehaviour::kFlowPush);
    KeepClear().m_crowdWeight = 0.0f;
    EXPECT_EQ(KeepClear().Run(*m_pAI), BRAIN_EXIT);
    m_game.m_pGrid = nullptr;

    // 150 units from the left edge: half a score, and a push of 60 straight away from it.
    m_pStation->GetPosition() = CVector2(150.0f, 2000.0f);
    m_pAI->Update();
    KeepClear().Score(*m_pAI);
    EXPECT_FLOAT_EQ(KeepClear().m_edgeWeight, 0.5f);
    EXPECT_FLOAT_EQ(KeepClear().m_score, 0.5f);
    m_pStation->GetBody().m_force = CVector2();
    EXPECT_EQ(KeepClear().Run(*m_pAI), BRAIN_RUN);
    EXPECT_EQ(m_pStation->GetBody().m_force, CVector2(60.0f, 0.0f));

    // Right on the edge there is no way away from it to divide out: it heads for the middle.
    m_pStation->GetPosition() = CVector2(0.0f, 2048.0f);
    m_pAI->Update();
    KeepClear().Score(*m_pAI);
    m_pStation->GetBody().m_force = CVector2();
    EXPECT_EQ(KeepClear().Run(*m_pAI), BRAIN_RUN);
    EXPECT_EQ(m_pStation->GetBody().m_force, CVector2(60.0f, 0.0f));
}

TEST_F(StationAITest, TheCallScoresByTheShipsDistanceAndLapsesWhenLeftUnanswered)
{
    struct CCase
    {
        float m_distance;
        int32_t m_tutorialStep;
        float m_score;
    };
    const CCase cases[] = {{250.0f, kNoTutorialStep, 1.0f}, {300.0f, kNoTutorialStep, 1.0f}, {400.0f, kNoTutorialStep, 0.5f},
                           {500.0f, kNoTutorialStep, 0.0f}, {600.0f, kNoTutorialStep, 0.0f}, {600.0f, 2, 1.0f},
                           {600.0f, 3, 1.0f},           {600.0f, 4, 0.0f}};
    CPlayerShip& ship = MakeShip(CVector2(kAt, kAt));
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_distance) + " step " + std::to_string(c.m_tutorialStep));
        m_missions.m_state.m_tutorialStep = c.m_tutorialStep;
        ship.GetPosition() = CVector2(kAt - c.m_distance, kAt);
        m_pAI->m_mode = STATION_AI_DOCK_ASKED;
        m_pAI->m_callTime = m_game.m_gameTime;
        Dock().Score(*m_pAI);
        EXPECT_FLOAT_EQ(Dock().m_score, c.m_score);
        EXPECT_EQ(m_pAI->m_mode, STATION_AI_DOCK_ASKED);
    }
    m_missions.m_state.m_tutorialStep = kNoTutorialStep;

    // Far off and left 2.5 seconds, the call lapses and the open ports close.
    m_pStation->GetPort(0)->Open();
    Frame(12);
    ASSERT_EQ(m_pStation->GetPort(0)->GetState(), PORT_OPEN);
    m_pAI->m_mode = STATION_AI_DOCK_ASKED;
    m_pAI->m_callTime = m_game.m_gameTime - 2500;
    Dock().Score(*m_pAI);
    EXPECT_EQ(m_pAI->m_mode, STATION_AI_DOCK_ASKED) << "not before 2.5 seconds have passed";
    m_pAI->m_callTime = m_game.m_gameTime - 2501;
    Dock().Score(*m_pAI);
    EXPECT_EQ(m_pAI->m_mode, STATION_AI_IDLE);
    EXPECT_EQ(m_pAI->m_callTime, 0u);
    EXPECT_EQ(m_pStation->GetPort(0)->GetState(), PORT_CLOSING);

    // Docked, it claims priority over the others and forgets the call.
    m_pAI->m_mode = STATION_AI_DOCKED;
    m_pAI->m_callTime = 5;
    KeepClear().m_priority = 1.0f;
    Approach().m_priority = 1.0f;
    Dock().Score(*m_pAI);
    EXPECT_FLOAT_EQ(Dock().m_score, 1.0f);
    EXPECT_EQ(m_pAI->m_callTime, 0u);
    EXPECT_FLOAT_EQ(KeepClear().m_priority, 0.5f);
    EXPECT_FLOAT_EQ(Approach().m_priority, 0.5f);
    EXPECT_FLOAT_EQ(Dock().m_priority, 1.0f);

    // Without a ship there is no call.
    m_objects.QueueDelete(ship.GetId());
    Frame();
    m_pAI->m_mode = STATION_AI_DOCK_ASKED;
    Dock().Score(*m_pAI);
    EXPECT_FLOAT_EQ(Dock().m_score, 0.0f);
    EXPECT_EQ(m_pAI->m_mode, STATION_AI_IDLE_INITIAL);
}

TEST_F(StationAITest, CalledAgainTheStationComesToTheShipThenAsksForDocking)
{
    CPlayerShip& ship = MakeShip(CVector2(kAt - 900.0f, kAt));
    m_pAI->m_mode = STATION_AI_COME;
    m_pAI->m_targetPosition = ship.GetPosition();
    Approach().Score(*m_pAI);
    EXPECT_FLOAT_EQ(Approach().m_score, 1.0f);
    m_pStation->GetBody().m_force = CVector2();
    EXPECT_EQ(Approach().Run(*m_pAI), BRAIN_RUN);
    EXPECT_EQ(m_pStation->GetBody().m_force, CVector2(-60.0f, 0.0f));

    // The brain drives it there: within 500 units the call becomes a dock request.
    m_pStation->Summon(ship.GetPosition());
    m_game.m_gameTime += 300;
    m_pStation->Summon(ship.GetPosition());
    ASSERT_EQ(m_pAI->m_mode, STATION_AI_COME);
    EXPECT_EQ(m_hud.m_icons[3].m_shown, -1);
    ASSERT_TRUE(RunUntil([&] { return m_pAI->m_mode != STATION_AI_COME; }, 400));
    EXPECT_EQ(m_pAI->m_mode, STATION_AI_DOCK_ASKED);
    EXPECT_LE((ship.GetPosition() - m_pStation->GetPosition()).Length(), 500.0f + 10.0f);
    EXPECT_LT(m_pStation->GetPosition().x, kAt - 300.0f) << "it came";
    EXPECT_EQ(m_hud.m_icons[3].m_shown, 1) << "the coming icon showed on the way";
    // The next evaluation shows the dock icon.
    EXPECT_TRUE(RunUntil([&] { return m_hud.m_icons[0].m_shown == 1; }, 13));

    // A close target position asks for docking at once; without a ship nothing is asked.
    m_pAI->m_mode = STATION_AI_COME;
    m_pAI->m_targetPosition = m_pStation->GetPosition();
    Approach().Score(*m_pAI);
    EXPECT_FLOAT_EQ(Approach().m_score, 0.0f);
    EXPECT_EQ(m_pAI->m_mode, STATION_AI_DOCK_ASKED);
    m_objects.QueueDelete(ship.GetId());
    Frame();
    m_pAI->m_mode = STATION_AI_COME;
    EXPECT_EQ(Approach().Run(*m_pAI), BRAIN_EXIT);
    EXPECT_EQ(m_pAI->m_mode, STATION_AI_IDLE_INITIAL);
}

TEST_F(StationAITest, AHoldIsUnloadedAtItsPaceAndTheEndIsToldOnTheCallAfterTheLastItem)
{
    struct CCase
    {
        const char* m_what;
        int32_t m_items;
        uint32_t m_period;
    };
    for (const CCase& c : {CCase{"ten items: one every 80 ms", 10, 80}, CCase{"forty: one every 50 ms", 40, 50}})
    {
        SCOPED_TRACE(c.m_what);
        m_world.m_economy.m_gems = {0, 0, 0};
        CPlayerShip& ship = MakeShip(m_pStation->GetPosition());
        CCargoHold& hold = Hold(ship);
        hold.m_gems[0] = c.m_items;
        hold.m_itemCount = c.m_items;
        EXPECT_FALSE(UnloadAfter(ship, 0));
        EXPECT_TRUE(hold.m_unloading);
        EXPECT_EQ(hold.m_unloadPeriod, c.m_period);
        // A frame at a time, the stock grows by the pace.
        uint32_t elapsed = 0;
        while (hold.m_itemCount > 0 && elapsed < 10000)
        {
            EXPECT_FALSE(UnloadAfter(ship, 40));
            elapsed += 40;
            EXPECT_EQ(m_world.m_economy.m_gems[0], std::min<int32_t>(c.m_items, static_cast<int32_t>((elapsed + 1) / c.m_period)));
        }
        EXPECT_EQ(elapsed, c.m_items * c.m_period);
        EXPECT_FALSE(hold.m_unloading);
        EXPECT_TRUE(UnloadAfter(ship, 40)) << "the call after the last item finds nothing";
        m_objects.QueueDelete(ship.GetId());
        Frame();
    }

    // With a 50 ms pace, a call 200 ms after the last step takes four at once.
    CPlayerShip& ship = MakeShip(m_pStation->GetPosition());
    CCargoHold& hold = Hold(ship);
    m_world.m_economy.m_gems = {0, 0, 0};
    hold.m_gems[1] = 40;
    hold.m_itemCount = 40;
    UnloadAfter(ship, 0);
    UnloadAfter(ship, 200);
    EXPECT_EQ(m_world.m_economy.m_gems[1], 4);
    EXPECT_EQ(hold.m_gems[1], 36);
}

TEST_F(StationAITest, PodsWhosePartsTheFullStoresCannotTakeStayInTheHold)
{
    CPlayerShip& ship = MakeShip(m_pStation->GetPosition());
    CCargoHold& hold = Hold(ship);
    hold.m_foundPods = 1;
    hold.m_salvagedPods = 1;
    hold.m_crewmen = 1;
    hold.m_itemCount = 2;
    m_world.m_economy.m_storesFull = true;
    UnloadAfter(ship, 0);
    bool done = false;
    for (int32_t calls = 0; !done && calls < 10; ++calls)
        done = UnloadAfter(ship, 80);
    EXPECT_TRUE(done) << "the unloading ends rather than retrying the pods";
    EXPECT_EQ(m_world.m_economy.m_crew, 1);
    EXPECT_EQ(hold.m_foundPods, 1);
    EXPECT_EQ(hold.m_salvagedPods, 1);
    EXPECT_EQ(hold.m_itemCount, 2);
}

TEST_F(StationAITest, UnloadingTakesGemsPodsCrewAndAliensInOrderAndFullStocksRepair)
{
    CEventLog events(m_game.m_events);
    CPlayerShip& ship = MakeShip(m_pStation->GetPosition());
    CCargoHold& hold = Hold(ship);
    hold.m_gems[0] = hold.m_gems[1] = hold.m_gems[2] = 1;
    hold.m_foundPods = 1;
    hold.m_salvagedPods = 1;
    hold.m_itemCount = 5;
    hold.m_crewmen = 2;
    hold.m_friendlyAliens = 1;
    hold.m_drivePod = true;
    hold.m_mothershipWreck = true;
    hold.m_miningBargeWreck = true;
    m_world.m_economy.m_gems = {10, 20, 30};
    // Every step a call, at 80 ms each.
    UnloadAfter(ship, 0);
    std::vector<std::string> order;
    const auto snapshot = [&] {
        return std::vector<int32_t>{m_world.m_economy.m_gems[0], m_world.m_economy.m_gems[1], m_world.m_economy.m_gems[2],
                                    m_game.m_playState.m_bossArmed ? 1 : 0, m_world.m_economy.m_randomAwards,
                                    m_world.m_economy.m_friendlyAliens, m_world.m_economy.m_crew,
                                    m_world.m_economy.m_salvageAwards};
    };
    const char* names[] = {"normal gem", "rare gem", "very rare gem", "drive pod", "found pod", "alien", "crew", "salvage"};
    int32_t calls = 0;
    bool done = false;
    while (!done && calls < 20)
    {
        const std::vector<int32_t> before = snapshot();
        done = UnloadAfter(ship, 80);
        ++calls;
        const std::vector<int32_t> after = snapshot();
        for (size_t i = 0; i < before.size(); ++i)
            if (after[i] != before[i])
                order.push_back(names[i]);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"normal gem", "rare gem", "very rare gem", "drive pod", "found pod", "alien",
                                               "crew", "crew", "salvage"}));
    EXPECT_EQ(hold.m_itemCount, 0);
    EXPECT_EQ(m_world.m_economy.m_gems, (std::array<int32_t, 3>{11, 21, 31}));
    // The wrecks told where the zone's alien station and its boss are, and the pilot's record
    // heard of each gem; the drive pod was told as delivered.
    EXPECT_TRUE(m_world.m_progress[0].m_alienNode1Revealed);
    EXPECT_TRUE(m_world.m_progress[0].m_bossNodeRevealed);
    EXPECT_FALSE(hold.m_mothershipWreck || hold.m_miningBargeWreck || hold.m_drivePod);
    const std::vector<CGameEvent> gems = events.OfKind(GAME_EVENT_GEM_DELIVERED);
    ASSERT_EQ(gems.size(), 3u);
    EXPECT_EQ(gems[0].m_configuration, ASTEROID_NORMAL_GEM);
    EXPECT_EQ(gems[2].m_configuration, ASTEROID_VERY_RARE_GEM);
    EXPECT_EQ(events.OfKind(GAME_EVENT_DRIVE_POD_DELIVERED).size(), 1u);

    // A very rare gem into a full stock saves 6 points, which repair the station first, up to
    // its maximum, then the fleet's stored hulls in slot order; the docked ship's slot's hull
    // goes to the ship too.
    const int32_t hexHull = static_cast<int32_t>(m_pParts->GetShipConfig(1)->GetHullDef()->m_health);
    const int32_t bigHull = static_cast<int32_t>(m_pParts->GetShipConfig(2)->GetHullDef()->m_health);
    m_world.m_economy.m_gems = {0, 0, 100};
    m_world.m_economy.m_stationHealth = 996;
    m_pStation->GetBody().m_health = 996;
    m_world.m_economy.m_shipSlots[1].m_hullHealth = hexHull - 5;
    m_world.m_economy.m_shipSlots[2].m_hullHealth = 0;
    hold.m_gems[2] = 5;
    hold.m_itemCount = 5;
    hold.m_unloading = false;
    UnloadAfter(ship, 0);
    UnloadAfter(ship, 400);
    // 30 points: 4 to the station, 5 to slot 1, the rest to slot 2 as far as its hull takes them;
    // what is left over is lost.
    EXPECT_EQ(m_pStation->GetBody().m_health, 1000);
    EXPECT_EQ(m_world.m_economy.m_stationHealth, 1000);
    EXPECT_EQ(m_world.m_economy.m_shipSlots[1].m_hullHealth, hexHull);
    EXPECT_EQ(ship.GetBody().m_health, hexHull);
    EXPECT_EQ(m_world.m_economy.m_shipSlots[2].m_hullHealth, std::min(bigHull, 21));
    EXPECT_EQ(m_world.m_economy.m_gems[2], 100);
}

// The whole visit, as the object core runs it frame by frame: the player calls twice from afar,
// the station comes, opens its ports, draws in the ship waiting at the first port's mouth, closes
// them and unloads the hold at its pace into the economy's stock; the ship stays inside while the
// station menu is up, and leaves through the first port, facing left, once the player has left it.
TEST_F(StationAITest, CalledFromAfarTheStationComesDocksTheShipUnloadsItAndLaunchesIt)
{
    CStation& station = *m_pStation;
    CPlayerShip& ship = MakeShip(CVector2(kAt - 900.0f, kAt));
    CCargoHold& hold = Hold(ship);
    hold.m_gems[0] = 12;
    hold.m_gems[1] = 5;
    hold.m_gems[2] = 3;
    hold.m_itemCount = 20;
    m_world.m_economy.m_gems = {40, 0, 99};
    m_camera.Follow(ship.GetId(), false);
    Frame();

    // Two calls a moment apart: the second brings the station to the ship.
    station.Summon(ship.GetPosition());
    EXPECT_EQ(m_pAI->m_mode, STATION_AI_DOCK_ASKED);
    Frame(8);
    station.Summon(ship.GetPosition());
    EXPECT_EQ(m_pAI->m_mode, STATION_AI_COME);
    ASSERT_TRUE(RunUntil([&] { return m_pAI->m_mode == STATION_AI_DOCK_ASKED; }, 400));
    EXPECT_LT(station.GetPosition().x, kAt - 300.0f);

    // Docking asked: both ports open, and the ship waits off the first one's mouth.
    ASSERT_TRUE(RunUntil([&] { return station.GetPort(0)->GetState() == PORT_OPEN; }, 100));
    const CVector2 mouth = station.GetPosition() + station.GetPort(0)->GetCatchment();
    ship.GetPosition() = mouth + CVector2(-40.0f, 0.0f);
    ship.GetBody().m_previousPosition = ship.GetPosition();
    ship.GetBody().m_velocity = CVector2();
    ASSERT_TRUE(RunUntil([&] { return station.GetPort(0)->GetHeldObject() == ship.GetId(); }, 5));
    EXPECT_TRUE(ship.GetHeader().m_frozen);
    ASSERT_TRUE(RunUntil([&] { return m_pAI->m_mode == STATION_AI_DOCKED; }, 200));
    EXPECT_FALSE(ship.IsHullShown()) << "inside the station";
    EXPECT_LT((ship.GetPosition() - station.GetPosition()).Length(), 20.0f);

    // The ports close before anything is unloaded; then the gems go one every 80 ms (20 items),
    // into the stock while it is below 100: the full kind's last ones save up repairs instead.
    ASSERT_TRUE(RunUntil([&] { return hold.m_unloading; }, 100));
    EXPECT_EQ(station.GetPort(0)->GetState(), PORT_CLOSED);
    EXPECT_EQ(station.GetPort(1)->GetState(), PORT_CLOSED);
    const uint32_t started = m_game.m_gameTime;
    EXPECT_EQ(hold.m_unloadPeriod, 80u);
    EXPECT_EQ(m_camera.GetFollowedId(), station.GetId()) << "the camera turns to the station";
    std::vector<int32_t> delivered;
    ASSERT_TRUE(RunUntil(
        [&] {
            delivered.push_back(m_world.m_economy.m_gems[0] + m_world.m_economy.m_gems[1] + m_world.m_economy.m_gems[2]);
            return hold.m_itemCount == 0;
        },
        100));
    const uint32_t took = m_game.m_gameTime - started;
    EXPECT_GE(took, 19u * 80u);
    EXPECT_LE(took, 20u * 80u + 40u);
    for (size_t i = 1; i < delivered.size(); ++i)
        EXPECT_LE(delivered[i] - delivered[i - 1], 1) << "one item a frame at most, at this pace";
    EXPECT_EQ(m_world.m_economy.m_gems, (std::array<int32_t, 3>{52, 5, 100}));
    EXPECT_EQ(hold.m_gems[0] + hold.m_gems[1] + hold.m_gems[2], 0);

    // Unloaded: the station asks for its menu and holds the ship while the menu is up.
    ASSERT_TRUE(RunUntil([&] { return station.GetLaunchPhase() == STATION_LAUNCH_MENU; }, 10));
    EXPECT_EQ(m_frontEnd.m_requested, std::vector<int32_t>{2});
    m_game.m_gameFlowMode = 2;
    Frame(50);
    EXPECT_EQ(m_pAI->m_mode, STATION_AI_DOCKED);
    EXPECT_FALSE(ship.IsHullShown());
    EXPECT_TRUE(ship.GetHeader().m_frozen);
    EXPECT_EQ(station.GetPort(0)->GetLaunchQueueLength() + station.GetPort(1)->GetLaunchQueueLength(), 0);
    EXPECT_EQ(m_frontEnd.m_requested, std::vector<int32_t>{2}) << "asked once";

    // The player leaves the menu: out through the first port, facing left, and free to fly.
    m_game.m_gameFlowMode = 0;
    station.SetLaunchPhase(STATION_LAUNCH_LEAVE);
    Frame();
    EXPECT_EQ(m_pAI->m_mode, STATION_AI_IDLE);
    EXPECT_EQ(station.GetLaunchPhase(), STATION_LAUNCH_IDLE);
    EXPECT_FLOAT_EQ(ship.GetAngle(), 180.0f);
    EXPECT_EQ(m_camera.GetFollowedId(), ship.GetId());
    ASSERT_TRUE(RunUntil([&] { return station.GetPort(0)->GetHeldObject() == ship.GetId(); }, 100));
    ASSERT_TRUE(RunUntil([&] { return station.GetPort(0)->GetHeldObject() == ObjectId(0); }, 200));
    EXPECT_TRUE(ship.IsHullShown());
    EXPECT_FALSE(ship.GetHeader().m_frozen);
    EXPECT_LE(ship.GetPosition().x, station.GetPosition().x - kCatchment + 1.0f) << "out at the first port's mouth";
    EXPECT_EQ(station.GetPort(1)->GetHeldObject(), ObjectId(0));
}
