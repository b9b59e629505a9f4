// The mothership's behaviours with the real ports, bay and player side: the evade's edge and crowd
// scores and its claim on priority (not for a boss at the same distance), a launch run of three
// craft through one port, a mothership that launches only under threat, the ram that pushes until
// it is 50 units from the station, the crusher's pull that waits for every port and spares its own
// side, and a mining barge that finds nothing worth mining among small rocks.
#include <gtest/gtest.h>

#include <cmath>

#include "brain.h"
#include "crushergravitybehaviour.h"
#include "miningbehaviour.h"
#include "mothershipevadebehaviour.h"
#include "mothershiplaunchbehaviour.h"
#include "mothershiprambehaviour.h"
#include "mothershipfixture.h"

namespace
{
class MothershipBehaviourTest : public CMothershipTest
{
  protected:
    template <class T> T& Behaviour(CEnemyMothership& mothership, int32_t type)
    {
        CBrain& brain = *mothership.GetBrain();
        for (int32_t i = 0; i < brain.GetCount(); ++i)
            if (brain.GetBehaviour(i)->GetTypeId() == type)
                return *static_cast<T*>(brain.GetBehaviour(i));
        ADD_FAILURE() << "no behaviour of type " << type;
        return *static_cast<T*>(brain.GetBehaviour(0));
    }
    CGameObject& Rock(const CVector2& at, int32_t kind = 1)
    {
        CGameObject& rock = MakeObject(OBJECT_KIND_ASTEROID, at, kind);
        m_tree.Insert(rock);
        return rock;
    }
};
} // namespace

TEST_F(MothershipBehaviourTest, EachConfigGetsItsBehavioursInOrder)
{
    struct CCase
    {
        const char* m_config;
        std::vector<int32_t> m_types;
    };
    const CCase cases[] = {
        {"drone", {MOTHERSHIP_BEHAVIOUR_EVADE, MOTHERSHIP_BEHAVIOUR_CHARGE, MOTHERSHIP_BEHAVIOUR_LAUNCH, MOTHERSHIP_BEHAVIOUR_RAM}},
        {"minelayer", {MOTHERSHIP_BEHAVIOUR_PATROL, MOTHERSHIP_BEHAVIOUR_EVADE, MOTHERSHIP_BEHAVIOUR_LAUNCH}},
        {"mining", {MOTHERSHIP_BEHAVIOUR_MINING, MOTHERSHIP_BEHAVIOUR_EVADE, MOTHERSHIP_BEHAVIOUR_LAUNCH, MOTHERSHIP_BEHAVIOUR_PATROL}},
        {"tronboss", {MOTHERSHIP_BEHAVIOUR_PATROL, MOTHERSHIP_BEHAVIOUR_EVADE, MOTHERSHIP_BEHAVIOUR_CHARGE}},
        {"crusher", {MOTHERSHIP_BEHAVIOUR_PATROL, MOTHERSHIP_BEHAVIOUR_EVADE, MOTHERSHIP_BEHAVIOUR_CRUSHER_GRAVITY,
                     MOTHERSHIP_BEHAVIOUR_LAUNCH}},
        {"spiral", {MOTHERSHIP_BEHAVIOUR_PATROL, MOTHERSHIP_BEHAVIOUR_EVADE}},
        {"Drone", {MOTHERSHIP_BEHAVIOUR_EVADE, MOTHERSHIP_BEHAVIOUR_CHARGE, MOTHERSHIP_BEHAVIOUR_LAUNCH, MOTHERSHIP_BEHAVIOUR_RAM}},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_config);
        CMothershipSpec spec;
        spec.m_config = c.m_config;
        CEnemyMothership& mothership = MakeMothership(CVector2(2000.0f, 2000.0f), spec);
        ASSERT_NE(mothership.GetBrain(), nullptr);
        ASSERT_EQ(mothership.GetBrain()->GetCount(), static_cast<int32_t>(c.m_types.size()));
        for (size_t i = 0; i < c.m_types.size(); ++i)
            EXPECT_EQ(mothership.GetBrain()->GetBehaviour(static_cast<int32_t>(i))->GetTypeId(), c.m_types[i]);
    }
}

// 300 units from the top edge with five objects about it: (1 - 300/450) + (1 - 3/5), and the
// others are halved. A boss at the same place scores 1 - 300/600 = 0.5 and claims nothing.
TEST_F(MothershipBehaviourTest, EvadeScoresTheEdgeAndTheCrowdAndABossReachesFurther)
{
    m_game.m_gameTime = 10000;
    MakeShip(CVector2(3500.0f, 3500.0f));
    CEnemyMothership& carrier = MakeMothership(CVector2(2000.0f, 300.0f));
    m_tree.Insert(carrier);
    for (int32_t i = 0; i < 5; ++i)
        Rock(CVector2(1900.0f + 40.0f * static_cast<float>(i), 420.0f));
    Frame();
    ASSERT_EQ(carrier.GetNearby().GetCount(), 5);
    auto& evade = Behaviour<CMothershipEvadeBehaviour>(carrier, MOTHERSHIP_BEHAVIOUR_EVADE);
    EXPECT_NEAR(evade.m_score, (1.0f - 300.0f / 450.0f) + (1.0f - 3.0f / 5.0f), 1e-3f);
    EXPECT_NEAR(evade.m_score, 0.733f, 1e-3f);
    EXPECT_FLOAT_EQ(evade.m_priority, 1.0f);
    for (int32_t type : {MOTHERSHIP_BEHAVIOUR_CHARGE, MOTHERSHIP_BEHAVIOUR_LAUNCH, MOTHERSHIP_BEHAVIOUR_RAM})
        EXPECT_FLOAT_EQ(Behaviour<CBehaviour>(carrier, type).m_priority, 0.5f) << type;

    CMothershipSpec spec;
    spec.m_config = "starboss";
    std::unique_ptr<CBlock> block = ParseBlockText(MothershipText(spec));
    CEnemyMothership boss(OBJECT_KIND_STAR_BOSS);
    boss.GetPosition() = CVector2(2000.0f, 300.0f);
    ASSERT_TRUE(block);
    boss.ReadProperties(*block);
    ASSERT_TRUE(boss.IsBoss());
    boss.GetBrain()->Update();
    auto& bossEvade = Behaviour<CMothershipEvadeBehaviour>(boss, MOTHERSHIP_BEHAVIOUR_EVADE);
    EXPECT_NEAR(bossEvade.m_score, 0.5f, 1e-4f);
    for (int32_t i = 0; i < boss.GetBrain()->GetCount(); ++i)
        EXPECT_FLOAT_EQ(boss.GetBrain()->GetBehaviour(i)->m_priority, 1.0f);
}

// Launch amount 3 through one port: it opens, the first craft waits the launch delay, then one a
// frame; after the third the port closes, and with a run's worth out the bay makes no more.
TEST_F(MothershipBehaviourTest, ALaunchRunSendsThreeCraftThroughOnePort)
{
    m_game.m_gameTime = 10000;
    MakeShip(CVector2(3600.0f, 3600.0f));
    CMothershipSpec spec;
    spec.m_turrets = 1;
    CEnemyMothership& carrier = MakeMothership(CVector2(2000.0f, 2000.0f), spec);
    m_tree.Insert(carrier);
    CDockingPort& port = *carrier.GetPort(0);
    CFighterBay& bay = carrier.GetBay();

    uint32_t opened = 0;
    std::vector<uint32_t> launches;
    bool closedAfter = false;
    for (int32_t frame = 0; frame < 100; ++frame)
    {
        Frame();
        if (opened == 0 && (port.GetState() == PORT_OPEN || port.GetState() == PORT_LEAVING))
            opened = m_game.m_gameTime;
        while (launches.size() < static_cast<size_t>(bay.CountLaunched()))
            launches.push_back(m_game.m_gameTime);
        closedAfter = launches.size() == 3 && port.GetState() == PORT_CLOSED;
    }
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_EQ(bay.GetFightersLeft(), 3u);
    EXPECT_GE(launches[0], opened + 200u);
    EXPECT_EQ(launches[1], launches[0] + 40u);
    EXPECT_EQ(launches[2], launches[1] + 40u);
    EXPECT_TRUE(closedAfter) << "the port closes once the three are out";
    EXPECT_EQ(port.GetLaunchQueueLength(), 0);
    // Each craft is a drone that knows its mothership, out of the node's stored contents, let out
    // through the port.
    for (int32_t i = 0; i < CFighterBay::kSlotCount; ++i)
        if (CGameObject* craft = FindGameObject(bay.GetSlot(i)))
        {
            EXPECT_EQ(craft->GetKind(), OBJECT_KIND_ENEMY_DRONE);
            EXPECT_TRUE(craft->GetHeader().m_zoneSkip);
            EXPECT_FALSE(craft->GetHeader().m_frozen);
            EXPECT_TRUE(craft->GetHeader().m_active);
        }
}

TEST_F(MothershipBehaviourTest, UnderThreatOnlyItWaitsForThePlayerButABusyPortStillScores)
{
    m_game.m_gameTime = 10000;
    MakeShip(CVector2(3600.0f, 3600.0f));
    CMothershipSpec spec;
    spec.m_launchIfThreat = true;
    // A mothership without a living turret launches whatever the threat.
    spec.m_turrets = 1;
    CEnemyMothership& carrier = MakeMothership(CVector2(2000.0f, 2000.0f), spec);
    m_tree.Insert(carrier);
    auto& launch = Behaviour<CMothershipLaunchBehaviour>(carrier, MOTHERSHIP_BEHAVIOUR_LAUNCH);
    Frame(60);
    EXPECT_EQ(carrier.GetBay().CountLaunched(), 0);
    EXPECT_FALSE(carrier.IsPlayerNear());
    EXPECT_EQ(launch.m_score, 0.0f);

    // A craft waiting on a port: busy, so it scores 1 whatever the threat.
    CGameObject* craft = carrier.GetBay().Launch();
    ASSERT_NE(craft, nullptr);
    ASSERT_TRUE(carrier.GetPort(0)->RequestLaunch(*craft, true, nullptr, nullptr));
    launch.Score(*carrier.GetBrainState());
    EXPECT_EQ(launch.m_score, 1.0f);
}

// With no craft to make, no port busy and no turret, it rams: pushing at 80 at 51 units from the
// station, blowing up at 50 (a hair inside it, for the rounding of the distance).
TEST_F(MothershipBehaviourTest, TheRamPushesUntilFiftyUnitsThenSelfDestructs)
{
    m_game.m_gameTime = 10000;
    CStation& station = MakeStation();
    MakeShip(CVector2(3600.0f, 3600.0f));
    CMothershipSpec spec;
    spec.m_fighters = 0;
    CEnemyMothership& carrier = MakeMothership(CVector2(), spec);
    const float reach = station.GetBody().m_radius + carrier.GetBody().m_radius;
    carrier.GetPosition() = station.GetPosition() - CVector2(reach + 51.0f, 0.0f);
    auto& ram = Behaviour<CMothershipRamBehaviour>(carrier, MOTHERSHIP_BEHAVIOUR_RAM);

    for (int32_t i = 0; i < 4; ++i)
    {
        carrier.GetBody().m_force = CVector2();
        m_game.m_gameTime += 40;
        carrier.Update();
    }
    EXPECT_TRUE(ram.HasStarted());
    EXPECT_EQ(carrier.GetPort(0)->GetState(), PORT_DESTROYED);
    EXPECT_TRUE(carrier.GetEngines().IsOff());
    EXPECT_NEAR(carrier.GetBody().m_force.x, 80.0f, 1e-3f);
    EXPECT_NEAR(carrier.GetBody().m_force.y, 0.0f, 1e-3f);
    EXPECT_EQ(carrier.GetDeathTime(), 0u);

    carrier.GetPosition().x += 1.001f;
    m_game.m_gameTime += 40;
    carrier.Update();
    EXPECT_LE(carrier.GetBody().m_health, 0);
    EXPECT_EQ(carrier.GetDeathTime(), m_game.m_gameTime + CEnemyMothership::kDeathDelay);
    EXPECT_FALSE(Spawned("BossExplosion").empty());
}

// The crusher opens both ports and pulls only once both are open and its glow has charged; a rock
// is drawn in, its own drones never.
TEST_F(MothershipBehaviourTest, TheCrusherWaitsForEveryPortAndNeverPullsItsOwnSide)
{
    m_game.m_gameTime = 10000;
    MakeShip(CVector2(3600.0f, 3600.0f));
    CMothershipSpec spec;
    spec.m_config = "crusher";
    spec.m_ports = 2;
    spec.m_fighters = 0;
    CEnemyMothership& crusher = MakeMothership(CVector2(2000.0f, 2000.0f), spec);
    m_tree.Insert(crusher);
    CGameObject& rock = Rock(CVector2(2300.0f, 2000.0f));
    CEnemyDrone& drone = MakeDrone(CVector2(2000.0f, 2300.0f));
    m_tree.Insert(drone);
    auto& gravity = Behaviour<CCrusherGravityBehaviour>(crusher, MOTHERSHIP_BEHAVIOUR_CRUSHER_GRAVITY);
    m_game.m_gameTime = gravity.GetNextUse();

    bool pulledBeforeOpen = false;
    bool bothOpen = false;
    int32_t pulls = 0;
    for (int32_t frame = 0; frame < 200 && pulls < 3; ++frame)
    {
        rock.GetBody().m_force = CVector2();
        drone.GetBody().m_force = CVector2();
        m_game.m_gameTime += 40;
        crusher.Update();
        crusher.Move();
        // The pull is timed from the frame both ports stood open together (the launch behaviour's
        // scoring may close them again while it pulls).
        bothOpen = bothOpen ||
                   (crusher.GetPort(0)->GetState() == PORT_OPEN && crusher.GetPort(1)->GetState() == PORT_OPEN);
        if (rock.GetBody().m_force.LengthSquared() > 0.0f)
        {
            pulledBeforeOpen = pulledBeforeOpen || !bothOpen || m_game.m_gameTime < gravity.GetChargeEnd();
            ++pulls;
            EXPECT_NEAR(rock.GetBody().m_force.x, -400.0f, 1e-2f);
        }
        EXPECT_EQ(drone.GetBody().m_force, CVector2()) << "its own side is never pulled";
    }
    EXPECT_EQ(pulls, 3);
    EXPECT_FALSE(pulledBeforeOpen);
    EXPECT_NE(gravity.GetPullEnd(), 0u);
    ASSERT_EQ(Spawned("crusherGravity").size(), 1u);
    EXPECT_TRUE(Spawned("crusherGravity")[0]->m_started);
}

TEST_F(MothershipBehaviourTest, AMiningBargeFindsNothingAmongSmallRocksAndGoesForTheNearestMediumOne)
{
    m_game.m_gameTime = 10000;
    CMothershipSpec spec;
    spec.m_config = "mining";
    CEnemyMothership& barge = MakeMothership(CVector2(2000.0f, 2000.0f), spec);
    m_tree.Insert(barge);
    Rock(CVector2(2200.0f, 2000.0f), 0);
    auto& mining = Behaviour<CMiningBehaviour>(barge, MOTHERSHIP_BEHAVIOUR_MINING);
    mining.Score(*barge.GetBrainState());
    EXPECT_EQ(mining.m_score, 0.0f);
    EXPECT_EQ(mining.GetTarget(), kNoObjectId);

    Rock(CVector2(2000.0f, 2900.0f), 2);
    const CGameObject& medium = Rock(CVector2(2000.0f, 1300.0f), 1);
    mining.Score(*barge.GetBrainState());
    EXPECT_FLOAT_EQ(mining.m_score, 0.75f);
    EXPECT_EQ(mining.GetTarget(), medium.GetId());
    EXPECT_NEAR(mining.GetDistance(), 700.0f, 1e-2f);
}
