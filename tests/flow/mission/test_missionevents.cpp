// The mission controller keeps its event flags from what the game tells it: pods the hold took
// in, asteroids and worms that came into play, the drive pod delivered, motherships present and
// barges destroyed, weighed against the current zone's progress where the story needs it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "asteroiddef.h"
#include "factobject.h"
#include "gameevents.h"
#include "missioncontroller.h"
#include "objectfactory.h"
#include "standins.h"
#include "testgamecontext.h"

namespace
{
// Five zones, one current, each with its progress.
class CZonesWorld final : public CStandInGameWorld
{
public:
    int32_t GetCurrentZone() override { return m_zone; }
    CZoneProgress* GetZoneProgress(int32_t zone) override { return zone >= 0 && zone < 5 ? &m_progress[zone] : nullptr; }
    int32_t m_zone = 0;
    CZoneProgress m_progress[5];
};

class MissionEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_context.m_pZones = &m_world;
        m_pMissions = std::make_unique<CMissionController>();
    }
    // Posts the event and delivers it, as the frame does.
    void Tell(const CGameEvent& event)
    {
        PostGameEvent(event);
        m_context.m_events.Deliver();
    }
    CMissionState& State() { return m_pMissions->GetMissionState(); }

    CTestGameContext m_context;
    CZonesWorld m_world;
    std::unique_ptr<CMissionController> m_pMissions;
};
} // namespace

TEST_F(MissionEventsTest, PodsTakenInRaiseTheHintAndFoundOnesThePodEvent)
{
    const struct
    {
        const char* m_name;
        int32_t m_kind;
        bool m_salvaged;
        bool m_hint;
        bool m_event;
    } kCases[] = {
        {"found equipment pod", ASTEROID_EQUIPMENT_POD, false, true, true},
        {"the ship's own salvage", ASTEROID_EQUIPMENT_POD, true, true, false},
        {"a wreck pod", ASTEROID_WRECK_POD, false, false, false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        State() = CMissionState();
        Tell(CGameEvent::PodTakenIn(c.m_kind, c.m_salvaged));
        EXPECT_EQ(State().m_podHint, c.m_hint);
        EXPECT_EQ(State().m_permissions.m_equipmentPodEvent, c.m_event);
    }
}

TEST_F(MissionEventsTest, AsteroidsWormsAndTheDrivePod)
{
    CFactObject pod(OBJECT_KIND_ASTEROID, ASTEROID_DRIVE_POD);
    CFactObject site(OBJECT_KIND_ASTEROID, ASTEROID_CREW_SITE);
    // A drive pod brought back with its node is no news; a new one is.
    Tell(CGameEvent::AsteroidCreated(pod, 0, false));
    EXPECT_FALSE(State().m_bossChat.m_drivePodCreated);
    Tell(CGameEvent::AsteroidCreated(pod, 0, true));
    EXPECT_TRUE(State().m_bossChat.m_drivePodCreated);

    // A crew site matters while the zone's crew is out there.
    m_world.m_progress[0].m_crewTaken = true;
    Tell(CGameEvent::AsteroidCreated(site, 0, false));
    EXPECT_FALSE(State().m_permissions.m_crewSiteEvent);
    m_world.m_zone = 1;
    Tell(CGameEvent::AsteroidCreated(site, 0, false));
    EXPECT_TRUE(State().m_permissions.m_crewSiteEvent);

    Tell(CGameEvent::WormSpawned(CVector2(), true));
    EXPECT_TRUE(State().m_alienChat.m_wormSeen);
    EXPECT_TRUE(State().m_alienChat.m_wormSeenInZone);

    Tell(CGameEvent::DrivePodDelivered());
    EXPECT_TRUE(State().m_bossChat.m_drivePodDelivered);
}

// Each mothership configuration raises its own presence while in play; the bosses' raise none.
// One of the zone's own kind, while the zone's alien station is hidden, is news for the story.
TEST_F(MissionEventsTest, MothershipsRaiseTheirPresenceAndTheZonesOwnKindItsEvent)
{
    const struct
    {
        int32_t m_config;
        bool CAlienChatFlags::*m_present;
    } kPresence[] = {
        {MOTHERSHIP_CONFIG_MINELAYER, &CAlienChatFlags::m_minelayerPresent},
        {MOTHERSHIP_CONFIG_DRONE, &CAlienChatFlags::m_dronePresent},
        {MOTHERSHIP_CONFIG_MINING, &CAlienChatFlags::m_miningPresent},
        {MOTHERSHIP_CONFIG_CRUSHER, &CAlienChatFlags::m_crusherPresent},
        {MOTHERSHIP_CONFIG_INTERDICTOR, &CAlienChatFlags::m_interdictorPresent},
        {MOTHERSHIP_CONFIG_SPIRAL, &CAlienChatFlags::m_spiralPresent},
    };
    m_world.m_zone = 3;
    m_world.m_progress[3].m_alienNode1Revealed = true;
    for (const auto& c : kPresence)
    {
        CFactObject mothership(OBJECT_KIND_ENEMY_MOTHERSHIP, c.m_config);
        Tell(CGameEvent::MothershipPresent(mothership, true));
        EXPECT_TRUE(State().m_alienChat.*c.m_present) << c.m_config;
        Tell(CGameEvent::MothershipPresent(mothership, false));
        EXPECT_FALSE(State().m_alienChat.*c.m_present) << c.m_config;
    }
    CFactObject boss(OBJECT_KIND_STAR_BOSS, MOTHERSHIP_CONFIG_STAR_BOSS);
    Tell(CGameEvent::MothershipPresent(boss, true));
    for (const auto& c : kPresence)
        EXPECT_FALSE(State().m_alienChat.*c.m_present) << c.m_config;
    EXPECT_FALSE(State().m_alienStation.m_ownMothershipEvent);

    // Zone 3's own kind is the interdictor: news only while its alien station is hidden.
    CFactObject interdictor(OBJECT_KIND_ENEMY_MOTHERSHIP, MOTHERSHIP_CONFIG_INTERDICTOR);
    CFactObject crusher(OBJECT_KIND_ENEMY_MOTHERSHIP, MOTHERSHIP_CONFIG_CRUSHER);
    Tell(CGameEvent::MothershipPresent(interdictor, true));
    EXPECT_FALSE(State().m_alienStation.m_ownMothershipEvent);
    m_world.m_progress[3].m_alienNode1Revealed = false;
    Tell(CGameEvent::MothershipPresent(crusher, true));
    EXPECT_FALSE(State().m_alienStation.m_ownMothershipEvent);
    Tell(CGameEvent::MothershipPresent(interdictor, true));
    EXPECT_TRUE(State().m_alienStation.m_ownMothershipEvent);
}

// The barges dealt with reveal the boss node: the event comes when the zone's count has run out
// and the node is still hidden.
TEST_F(MissionEventsTest, BargesDestroyedRevealTheBossNode)
{
    const struct
    {
        int32_t m_bargesLeft;
        bool m_revealed;
        bool m_event;
    } kCases[] = {{1, false, false}, {0, true, false}, {0, false, true}, {-3, false, true}};
    CFactObject barge(OBJECT_KIND_ENEMY_MOTHERSHIP, MOTHERSHIP_CONFIG_MINING);
    for (const auto& c : kCases)
    {
        State() = CMissionState();
        m_world.m_progress[0].m_bargesToReveal = c.m_bargesLeft;
        m_world.m_progress[0].m_bossNodeRevealed = c.m_revealed;
        Tell(CGameEvent::BargeDestroyed(barge));
        EXPECT_EQ(State().m_bossChat.m_bossRevealEvent, c.m_event) << c.m_bargesLeft << c.m_revealed;
    }
}

// A controller that is gone hears nothing more, and the queue goes on without it.
TEST_F(MissionEventsTest, AControllerLeavesTheQueueWithItsLife)
{
    EXPECT_EQ(m_context.m_events.GetListenerCount(), 1u);
    m_pMissions.reset();
    EXPECT_EQ(m_context.m_events.GetListenerCount(), 0u);
    PostGameEvent(CGameEvent::DrivePodDelivered());
    m_context.m_events.Deliver();
    EXPECT_EQ(m_context.m_events.GetPendingCount(), 0u);
}
