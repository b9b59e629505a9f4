// The shared game state below the game flow: the mission state block, the game-event queue, the
// world's faces and the facts asked of objects. Each answers through its stand-in while nothing
// is installed, through the running game's part once there is one, and through a test's own in
// front of both; events posted in a frame reach every listener once, in order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dumbobject.h"
#include "flowinterface.h"
#include "gamecontext.h"
#include "gameevents.h"
#include "missionstate.h"
#include "standins.h"
#include "testgamecontext.h"
#include "worldinterface.h"

namespace
{
// Writes down every event it hears, with its own name, into a shared log.
class CLoggingListener final : public CGameEventListener
{
public:
    CLoggingListener(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    void OnGameEvent(const CGameEvent& event) override
    {
        m_log.push_back(m_name + ":" + std::to_string(event.m_kind) + "/" + std::to_string(event.m_value));
        if (m_onEvent)
            m_onEvent(event);
    }
    std::function<void(const CGameEvent&)> m_onEvent;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

CGameEvent Numbered(GameEventKind kind, int32_t value)
{
    CGameEvent event;
    event.m_kind = kind;
    event.m_value = value;
    return event;
}
} // namespace

TEST(MissionStateSeam, DefaultsWithoutAGameThenTheControllersBlockThenATestsOwn)
{
    // No game: a block at its defaults, and what is written into it does not stay.
    CMissionState& standIn = GetMissionState();
    EXPECT_EQ(standIn.m_mode, MISSION_MODE_NONE);
    EXPECT_EQ(standIn.m_tutorialStep, kNoTutorialStep);
    EXPECT_EQ(standIn.m_chatId, kNoChat);
    EXPECT_TRUE(standIn.m_permissions.m_worldRunning);
    EXPECT_TRUE(standIn.m_permissions.m_uiInput);
    EXPECT_FALSE(standIn.m_permissions.m_noStation);
    EXPECT_EQ(standIn.m_finale.m_queenId, kNoObjectId);
    EXPECT_TRUE(standIn.m_chatWindowDone);
    standIn.m_alienChat.m_wormSeen = true;
    EXPECT_FALSE(GetMissionState().m_alienChat.m_wormSeen);

    // The running game's mission controller keeps its block, and everyone reaches that one.
    CTestGameContext context;
    CStandInMissions missions;
    context.m_pMissions = &missions;
    EXPECT_EQ(&GetMissionState(), &missions.GetMissionState());
    GetMissionState().m_bossChat.m_drivePodCreated = true;
    EXPECT_TRUE(missions.GetMissionState().m_bossChat.m_drivePodCreated);

    // A test's own stands in front of it.
    CMissionState own;
    SetMissionState(&own);
    EXPECT_EQ(&GetMissionState(), &own);
    SetMissionState(nullptr);
    EXPECT_EQ(&GetMissionState(), &missions.GetMissionState());
}

TEST(MissionStateSeam, ShipControlsFollowTheirPermissions)
{
    const std::pair<ShipControl, bool CMissionPermissions::*> cases[] = {
        {SHIP_CONTROL_FIRE1, &CMissionPermissions::m_fireGroup1},
        {SHIP_CONTROL_FIRE2, &CMissionPermissions::m_fireGroup2},
        {SHIP_CONTROL_TRACTOR, &CMissionPermissions::m_tractorBeam},
        {SHIP_CONTROL_CALL_STATION, &CMissionPermissions::m_summonStation},
        {SHIP_CONTROL_STEERING, &CMissionPermissions::m_thrust},
    };
    for (const auto& [control, flag] : cases)
    {
        CMissionPermissions permissions;
        EXPECT_TRUE(IsShipControlPermitted(permissions, control)) << control;
        permissions.*flag = false;
        EXPECT_FALSE(IsShipControlPermitted(permissions, control)) << control;
    }
    EXPECT_FALSE(IsShipControlPermitted(CMissionPermissions(), SHIP_CONTROL_COUNT));
}

TEST(GameEventSeam, DroppedWithoutAGameThenTheGamesQueueThenATestsOwn)
{
    std::vector<std::string> log;
    CLoggingListener listener("a", log);
    {
        // No game: whatever is posted is gone, and a listener hears nothing.
        CGameEventQueue& standIn = GetGameEvents();
        CGameEventSubscription subscription;
        subscription.Subscribe(listener);
        PostGameEvent(Numbered(GAME_EVENT_WORM_SPAWNED, 1));
        EXPECT_EQ(standIn.GetPendingCount(), 0u);
        standIn.Deliver();
        EXPECT_TRUE(log.empty());
    }

    CTestGameContext context;
    EXPECT_EQ(&GetGameEvents(), &context.m_events);
    CGameEventQueue own;
    SetGameEvents(&own);
    EXPECT_EQ(&GetGameEvents(), &own);
    PostGameEvent(Numbered(GAME_EVENT_DRIVE_POD_DELIVERED, 2));
    EXPECT_EQ(own.GetPendingCount(), 1u);
    EXPECT_EQ(context.m_events.GetPendingCount(), 0u);
    SetGameEvents(nullptr);
    EXPECT_EQ(&GetGameEvents(), &context.m_events);
}

TEST(GameEventSeam, AFramesEventsReachEveryListenerOnceInPostingOrder)
{
    std::vector<std::string> log;
    CGameEventQueue queue;
    CLoggingListener first("first", log);
    CLoggingListener second("second", log);
    CGameEventSubscription firstPlace;
    CGameEventSubscription secondPlace;
    firstPlace.Subscribe(first, queue);
    secondPlace.Subscribe(second, queue);
    EXPECT_NE(firstPlace.GetId(), secondPlace.GetId());

    queue.Post(Numbered(GAME_EVENT_ENEMY_DESTROYED, 100));
    queue.Post(Numbered(GAME_EVENT_ASTEROID_CREATED, 2));
    queue.Post(Numbered(GAME_EVENT_ENEMY_DESTROYED, 10));
    queue.Deliver();
    queue.Deliver();
    EXPECT_EQ(log, (std::vector<std::string>{"first:0/100", "second:0/100", "first:1/2", "second:1/2", "first:0/10",
                                             "second:0/10"}));
    EXPECT_EQ(queue.GetPendingCount(), 0u);
}

// A listener that posts while it is told, and one that ends another's subscription: the new
// event waits for the next delivery, and the ended listener hears nothing more, not even the
// rest of this delivery.
TEST(GameEventSeam, PostingOrLeavingDuringADelivery)
{
    std::vector<std::string> log;
    CGameEventQueue queue;
    CLoggingListener poster("poster", log);
    CLoggingListener leaver("leaver", log);
    CGameEventSubscription posterPlace;
    auto leaverPlace = std::make_unique<CGameEventSubscription>();
    posterPlace.Subscribe(poster, queue);
    leaverPlace->Subscribe(leaver, queue);
    poster.m_onEvent = [&](const CGameEvent& event) {
        if (event.m_value == 1)
        {
            queue.Post(Numbered(GAME_EVENT_BARGE_DESTROYED, 3));
            leaverPlace.reset();
        }
    };
    queue.Post(Numbered(GAME_EVENT_WORM_SPAWNED, 1));
    queue.Post(Numbered(GAME_EVENT_WORM_SPAWNED, 2));
    queue.Deliver();
    EXPECT_EQ(log, (std::vector<std::string>{"poster:2/1", "poster:2/2"}));
    EXPECT_EQ(queue.GetPendingCount(), 1u);
    EXPECT_EQ(queue.GetListenerCount(), 1u);
    queue.Deliver();
    EXPECT_EQ(log.back(), "poster:6/3");
}

// A level that ends forgets what waits: what was posted, and, when a listener ends it while it
// is told, the rest of that delivery and what the listener posted; the queue then works on.
TEST(GameEventSeam, ClearingForgetsWhatWaitsEvenDuringADelivery)
{
    std::vector<std::string> log;
    CGameEventQueue queue;
    CLoggingListener ender("ender", log);
    CLoggingListener other("other", log);
    CGameEventSubscription enderPlace;
    CGameEventSubscription otherPlace;
    enderPlace.Subscribe(ender, queue);
    otherPlace.Subscribe(other, queue);

    queue.Post(Numbered(GAME_EVENT_ENEMY_DESTROYED, 1));
    queue.Clear();
    EXPECT_EQ(queue.GetPendingCount(), 0u);
    queue.Deliver();
    EXPECT_TRUE(log.empty());

    ender.m_onEvent = [&](const CGameEvent& event) {
        if (event.m_value == 2)
        {
            queue.Post(Numbered(GAME_EVENT_BARGE_DESTROYED, 9));
            queue.Clear();
        }
    };
    queue.Post(Numbered(GAME_EVENT_ENEMY_DESTROYED, 2));
    queue.Post(Numbered(GAME_EVENT_ENEMY_DESTROYED, 3));
    queue.Deliver();
    EXPECT_EQ(log, std::vector<std::string>{"ender:0/2"});
    EXPECT_EQ(queue.GetPendingCount(), 0u);

    log.clear();
    queue.Post(Numbered(GAME_EVENT_WORM_SPAWNED, 4));
    queue.Deliver();
    EXPECT_EQ(log, (std::vector<std::string>{"ender:2/4", "other:2/4"}));
}

// A subscription outliving its queue (the game went first) lets go quietly; one cancelled
// twice does nothing the second time.
TEST(GameEventSeam, SubscriptionsOutliveTheirQueue)
{
    std::vector<std::string> log;
    CLoggingListener listener("a", log);
    CGameEventSubscription place;
    {
        CGameEventQueue queue;
        place.Subscribe(listener, queue);
        EXPECT_NE(place.GetId(), 0);
    }
    EXPECT_EQ(place.GetId(), 0);
    place.Cancel();
    place.Cancel();
}

TEST(GameEventSeam, EventsCarryWhatTheyAreAbout)
{
    CDumbObject object;
    object.GetBody().m_position = CVector2(5.0f, 6.0f);
    const CGameEvent destroyed = CGameEvent::EnemyDestroyed(object, 100);
    EXPECT_EQ(destroyed.m_kind, GAME_EVENT_ENEMY_DESTROYED);
    EXPECT_EQ(destroyed.m_objectKind, object.GetKind());
    EXPECT_EQ(destroyed.m_configuration, -1);
    EXPECT_EQ(destroyed.m_value, 100);
    EXPECT_EQ(destroyed.m_position, CVector2(5.0f, 6.0f));
    const CGameEvent present = CGameEvent::MothershipPresent(object, true);
    EXPECT_TRUE(present.m_flag);
    const CGameEvent pod = CGameEvent::PodTakenIn(17, true);
    EXPECT_EQ(pod.m_configuration, 17);
    EXPECT_TRUE(pod.m_flag);
}

// An object without the facts its class would know answers as the plainest one.
TEST(ObjectFacts, BaseObjectHasNoConfigurationAndPlainContact)
{
    CDumbObject object;
    EXPECT_EQ(object.GetConfiguration(), -1);
    EXPECT_EQ(object.GetContactDamageScale(), 1);
}

// The stand-in world's faces answer as a world of one zone and no economy: its progress is
// kept, so what happens once in it happens once.
TEST(WorldFacesSeam, StandInWorldAnswersAsOneZoneWithoutEconomy)
{
    std::unique_ptr<CGameWorld> world = GetWorldInterface().CreateZoneManager();
    ASSERT_NE(world, nullptr);
    CGameEconomy& economy = world->GetEconomy();
    EXPECT_EQ(economy.PayGems(10), 0);
    EXPECT_EQ(economy.FindStoreSlot(1, 0), -1);
    CGameFleet& fleet = world->GetFleet();
    EXPECT_EQ(fleet.GetTurretSlot(0), nullptr);
    EXPECT_EQ(fleet.GetShipSlotRecord(0), nullptr);
    int32_t health = 7;
    int32_t maximum = 7;
    EXPECT_FALSE(fleet.GetStationHealth(health, maximum));

    CGameNodes& nodes = world->GetNodes();
    EXPECT_EQ(nodes.GetNodeType(nodes.GetCurrentNode()), MAP_NODE_NORMAL);
    EXPECT_EQ(nodes.GetBossNode(), -1);
    CDumbObject object;
    EXPECT_FALSE(nodes.AddObject(object));
    EXPECT_EQ(nodes.FindGroupMemberState(object), nullptr);

    CZoneProgress* progress = world->GetZoneProgress(0);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->m_bargesToReveal, -1);
    progress->m_crewTaken = true;
    EXPECT_TRUE(world->GetZoneProgress(0)->m_crewTaken);
    EXPECT_EQ(world->GetZoneProgress(1), nullptr);
}
