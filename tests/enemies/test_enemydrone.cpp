// The drone with the real player ship and home station: its three configs and their keys, a mine
// that sleeps, creeps, arms and detonates, a megabomb that goes off on its timer and whose blast
// hurts the ship through the real effects, the armed look by beacon or by the body's second half
// of frames, the damage rules, and no target or an edge under it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effectmanager.h"
#include "enemyfixture.h"
#include "eventlog.h"
#include "platformdoubles.h"
#include "random.h"
#include "rendersprite.h"

namespace
{
class DroneTest : public CEnemyTest
{
  protected:
    void TearDown() override
    {
        SetRandomSource(nullptr);
        CEnemyTest::TearDown();
    }
};
} // namespace

TEST_F(DroneTest, TheConfigKeySelectsMineSuicideOrMegabomb)
{
    // Every draw of the generator is 1234: the mine's sleep and the megabomb's spread.
    CScriptedRandom random({1234});
    SetRandomSource(&random);
    m_game.m_gameTime = 10000;
    struct CCase
    {
        const char* m_what;
        std::string m_config;
        std::string m_impactTime;
        DroneConfig m_expected;
        uint32_t m_wakeTime;
        uint32_t m_impact;
    };
    const CCase cases[] = {
        {"mine: asleep for a while", "mine", "", DRONE_MINE, 11234, 0},
        {"no config: a mine awake at once", "", "", DRONE_MINE, 0, 0},
        {"another case is no keyword", "Mine", "", DRONE_MINE, 0, 0},
        {"suicide", "suicide", "", DRONE_SUICIDE, 0, 0},
        {"megabomb: 20 s and 1234 % 10 more", "megabomb", "20, 30", DRONE_MEGABOMB, 0, 10000 + 24000},
        {"megabomb within one second: no random part", "megabomb", "5, 5.5", DRONE_MEGABOMB, 0, 15000},
        {"megabomb without a time: at once", "megabomb", "", DRONE_MEGABOMB, 0, 10000},
        {"megabomb with a time before now: at once", "megabomb", "-5, -4", DRONE_MEGABOMB, 0, 10000},
        {"megabomb past a day: a day", "megabomb", "3.4e38, 3.4e38", DRONE_MEGABOMB, 0, 10000 + 86400000},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        CDroneSpec spec;
        spec.m_config = c.m_config;
        spec.m_impactTime = c.m_impactTime;
        CEnemyDrone& drone = MakeDrone(CVector2(1000.0f, 1000.0f), spec);
        EXPECT_EQ(drone.GetDroneConfig(), c.m_expected);
        EXPECT_EQ(drone.GetStateValue(), c.m_expected);
        EXPECT_EQ(drone.GetWakeTime(), c.m_wakeTime);
        EXPECT_EQ(drone.GetImpactTime(), c.m_impact);
        // A megabomb ignores the beacon and the wake.
        EXPECT_EQ(drone.GetBeacon() != nullptr, c.m_expected != DRONE_MEGABOMB);
        EXPECT_EQ(drone.GetWake() != kNoEmitter, c.m_expected != DRONE_MEGABOMB);
    }
    CEnemyDrone& drone = MakeDrone(CVector2(1000.0f, 1000.0f));
    EXPECT_EQ(drone.GetHeader().m_team, TEAM_ENEMY);
    EXPECT_EQ(drone.GetBody().m_velocityLimit, 100);
    EXPECT_FLOAT_EQ(drone.GetBody().m_damping, 0.98f);
    EXPECT_FLOAT_EQ(drone.GetBody().m_radius, 11.0f);
    ASSERT_NE(drone.GetBeacon()->GetRenderSprite(), nullptr);
    EXPECT_EQ(drone.GetBeacon()->GetRenderSprite()->m_colour, 0xFFFF0000u);
    EXPECT_FALSE(drone.GetBeacon()->GetRenderSprite()->IsVisible());
}

// The scripted mine: asleep until its wake time, it lies still while the ship is far; once the
// ship comes within 800 units it creeps towards it, shows its beacon inside its arm range and
// blows up at its detonate range.
TEST_F(DroneTest, AMineCreepsTowardsTheShipArmsAndDetonates)
{
    MakeStation();
    CPlayerShip& ship = MakeShip(CVector2(1000.0f, 1000.0f));
    m_game.m_gameTime = 100000;
    CDroneSpec spec;
    spec.m_config = "mine";
    CEnemyDrone& mine = MakeDrone(CVector2(1000.0f, 2000.0f), spec);
    const ObjectId id = mine.GetId();
    const CVector2 start = mine.GetPosition();
    // Past its sleep, but with the ship 1000 units off it does not move.
    m_game.m_gameTime = mine.GetWakeTime() + 40;
    Frame(20);
    EXPECT_FALSE(mine.IsCreeping());
    EXPECT_EQ(mine.GetPosition(), start);

    ship.GetPosition() = CVector2(1000.0f, 1400.0f);
    Frame();
    EXPECT_TRUE(mine.IsCreeping());
    bool armed = false;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            if (!Exists(id))
                return true;
            ship.GetPosition() = CVector2(1000.0f, 1400.0f);
            ship.GetBody().m_velocity = CVector2();
            armed = armed || (mine.IsArmed() && mine.GetBeacon()->GetRenderSprite()->IsVisible());
            return false;
        },
        1500));
    EXPECT_TRUE(armed);
    const std::vector<const CRecordingEffects::CEmitter*> blasts = Spawned("droneBlast");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_TRUE(blasts[0]->m_started);
    EXPECT_LT((blasts[0]->m_position - CVector2(1000.0f, 1400.0f)).Length(), 80.0f);
}

namespace
{
// A mothership that answers whether it feels threatened as the test says.
bool s_threatened = false;
class CThreatenedMothership final : public CGameObject
{
  public:
    CThreatenedMothership() : CGameObject(OBJECT_KIND_ENEMY_MOTHERSHIP) {}
    bool QueryState() override { return s_threatened; }
};
} // namespace

TEST_F(DroneTest, ASleepingMineWakesForAThreatenedMothershipAndSleepsAgainAfter)
{
    const ObjectConstructor previous = SetObjectConstructor(
        OBJECT_KIND_ENEMY_MOTHERSHIP, [](int32_t) { return std::unique_ptr<CGameObject>(new CThreatenedMothership()); });
    CScriptedRandom random({5000});
    SetRandomSource(&random);
    m_game.m_gameTime = 100000;
    CEnemyDrone& mine = MakeDrone(CVector2(1000.0f, 1000.0f));
    // A target far off, so only the mothership's alarm wakes it.
    MakeShip(CVector2(3000.0f, 3000.0f));
    ObjectId mothership = 0;
    ASSERT_TRUE(m_objects.CreateObject(OBJECT_KIND_ENEMY_MOTHERSHIP, mothership));
    mine.SetMothership(mothership);
    m_game.m_gameTime = 105001;
    s_threatened = true;
    mine.Move();
    EXPECT_TRUE(mine.IsCreeping());
    s_threatened = false;
    mine.Move();
    // The trigger lapsed: back to sleep for up to half a minute from now.
    EXPECT_FALSE(mine.IsCreeping());
    EXPECT_EQ(mine.GetWakeTime(), 105001u + 5000u);
    SetObjectConstructor(OBJECT_KIND_ENEMY_MOTHERSHIP, previous);
}

// The wake trails the way the force pushes, whatever its length: a mine creeping at 45 degrees
// and a suicide drone charging at 135 leave their wakes at those angles. A mine that falls asleep
// (no force) leaves its wake pointing the way it last went.
TEST_F(DroneTest, TheWakeTrailsTheForcesDirection)
{
    CPlayerShip& ship = MakeShip(CVector2(1000.0f, 1000.0f));
    struct CCase
    {
        const char* m_what;
        std::string m_config;
        CVector2 m_at;
        float m_angle;
    };
    const CCase cases[] = {
        {"a mine creeping down and right", "", CVector2(700.0f, 700.0f), 45.0f},
        {"a suicide drone charging down and left", "suicide", CVector2(1300.0f, 700.0f), 135.0f},
        {"a mine creeping up and left", "", CVector2(1300.0f, 1300.0f), 225.0f},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        CDroneSpec spec;
        spec.m_config = c.m_config;
        CEnemyDrone& drone = MakeDrone(c.m_at, spec);
        ASSERT_NE(drone.GetWake(), kNoEmitter);
        const EmitterId id = drone.GetWake();
        const auto wakeAngle = [&] { return m_effects.m_emitters.at(id - 1).m_angle; };
        Frame();
        EXPECT_NEAR(wakeAngle(), c.m_angle, 0.01f);
        if (c.m_config.empty())
        {
            // The ship leaves the mine's reach: it stops and sleeps.
            EXPECT_TRUE(drone.IsCreeping());
            ship.GetPosition() = drone.GetPosition() + CVector2(2000.0f, 2000.0f);
            Frame();
            EXPECT_FALSE(drone.IsCreeping());
            EXPECT_NEAR(wakeAngle(), c.m_angle, 0.01f);
            ship.GetPosition() = CVector2(1000.0f, 1000.0f);
        }
        drone.GetBody().m_health = 0;
        drone.Die();
        m_objects.ProcessDeletions();
    }
}

TEST_F(DroneTest, AMegabombGoesOffOnItsTimerWhateverItHasReached)
{
    CScriptedRandom random({0});
    SetRandomSource(&random);
    m_game.m_gameTime = 100000;
    CDroneSpec spec;
    spec.m_config = "megabomb";
    spec.m_impactTime = "2, 3";
    CEnemyDrone& bomb = MakeDrone(CVector2(1000.0f, 1000.0f), spec);
    const ObjectId id = bomb.GetId();
    MakeShip(CVector2(1000.0f, 3000.0f));
    Frame(49);
    EXPECT_TRUE(Exists(id));
    EXPECT_TRUE(Spawned("droneBlast").empty());
    // It charged at the ship meanwhile.
    EXPECT_GT(bomb.GetPosition().y, 1000.0f);
    // Past the impact time it goes off, and is gone the frame after.
    Frame(2);
    EXPECT_EQ(Spawned("droneBlast").size(), 1u);
    Frame();
    EXPECT_FALSE(Exists(id));
}

// The real effects: the megabomb's blast wave reaches the ship 150 units away and hurts it.
TEST_F(DroneTest, AMegabombsBlastHurtsTheShipAround)
{
    CEffectManager effects("data\\effect.txt");
    m_game.m_pEffects = &effects;
    CPlayerShip& ship = MakeShip(CVector2(1150.0f, 1000.0f));
    m_tree.Insert(ship);
    const int32_t health = ship.GetBody().m_health;
    const std::string bomb = "ENEMY_DRONE\n{\nmass\t3\nhealth\t20\nconfig\tmegabomb\ndetonateEffect\tmegabombBlast\n" +
                             BodyText(1, 11.0f) + "}\n";
    CEnemyDrone& drone = MakeEnemy<CEnemyDrone>(OBJECT_KIND_ENEMY_DRONE, bomb, CVector2(1000.0f, 1000.0f));
    drone.Detonate();
    for (int32_t i = 0; i < 25; ++i)
    {
        m_game.m_gameTime += 40;
        effects.Update();
    }
    EXPECT_LT(ship.GetBody().m_health, health);
    m_game.m_pEffects = &m_effects;
}

TEST_F(DroneTest, TheArmedLookShowsBetweenTheRanges)
{
    CEnemyDrone& drone = MakeDrone(CVector2(1000.0f, 1000.0f));
    CPlayerShip& ship = MakeShip(CVector2(1000.0f, 1000.0f));
    const float reach = *ship.GetRadius();
    struct CCase
    {
        float m_distance;
        bool m_armed;
    };
    // Arm range 250, detonate range 12; exactly at the detonate range neither.
    const CCase cases[] = {{400.0f, false}, {200.0f, true}, {12.0f, false}};
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_distance);
        ship.GetPosition() = drone.GetPosition() + CVector2(0.0f, c.m_distance + reach);
        drone.Move();
        ASSERT_NEAR(drone.GetTargetDistance(), c.m_distance, 0.01f);
        drone.Update();
        EXPECT_EQ(drone.IsArmed(), c.m_armed);
        EXPECT_EQ(drone.GetBeacon()->GetRenderSprite()->IsVisible(), c.m_armed);
    }
    EXPECT_TRUE(Spawned("droneBlast").empty());
}

TEST_F(DroneTest, WithoutABeaconTheArmedLookIsTheSecondHalfOfTheFrames)
{
    // Seven frames: the unarmed run is 0 to 2, the armed one 3 to 5.
    CDroneSpec spec;
    spec.m_frames = 7;
    spec.m_beacon = "swap";
    CEnemyDrone& drone = MakeDrone(CVector2(1000.0f, 1000.0f), spec);
    EXPECT_EQ(drone.GetBeacon(), nullptr);
    EXPECT_EQ(drone.GetBodyFrameCount(), 7);
    EXPECT_EQ(drone.GetCompositeBody().GetBodyDef().m_frameCount, 3);
    CRenderSprite* sprite = drone.GetCompositeBody().GetBodySprite()->GetRenderSprite();
    ASSERT_NE(sprite, nullptr);
    sprite->m_frame = 1;
    CPlayerShip& ship = MakeShip(drone.GetPosition() + CVector2(0.0f, 100.0f));
    drone.Move();
    drone.Update();
    EXPECT_EQ(sprite->m_frame, 4);
    EXPECT_EQ(drone.GetCompositeBody().GetBodySprite()->m_startFrame, 3);
    ship.GetPosition() = drone.GetPosition() + CVector2(0.0f, 900.0f);
    drone.Move();
    drone.Update();
    EXPECT_EQ(sprite->m_frame, 1);
    EXPECT_EQ(drone.GetCompositeBody().GetBodySprite()->m_startFrame, 0);
}

TEST_F(DroneTest, DamageRulesAndAKill)
{
    CEventLog events(m_game.m_events);
    CGameObject& sameSide = MakeObject(OBJECT_KIND_ENEMY_MOTHERSHIP, CVector2(0.0f, 0.0f));
    sameSide.GetHeader().m_team = TEAM_ENEMY;
    struct CCase
    {
        const char* m_what;
        int32_t m_attackerKind;
        CGameObject* m_attacker;
        int32_t m_damageKind;
        int32_t m_amount;
        int32_t m_health; // of 40
    };
    const CCase cases[] = {
        {"impact of 10 takes 20", OBJECT_KIND_PLAYER_SHIP, nullptr, 0, 10, 20},
        {"a weapon takes its amount", 0, nullptr, 1, 7, 33},
        {"drones never hurt drones", OBJECT_KIND_ENEMY_DRONE, nullptr, 2, 7, 40},
        {"nor does their own side", OBJECT_KIND_ENEMY_MOTHERSHIP, &sameSide, 1, 7, 40},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        CDroneSpec spec;
        spec.m_health = 40;
        CEnemyDrone& drone = MakeDrone(CVector2(1000.0f, 1000.0f), spec);
        EXPECT_FALSE(drone.Damage(c.m_attackerKind, c.m_attacker, c.m_damageKind, c.m_amount));
        EXPECT_EQ(drone.GetBody().m_health, c.m_health);
    }

    CEnemyDrone& frozen = MakeDrone(CVector2(1000.0f, 1000.0f));
    frozen.SetFrozen(true);
    EXPECT_FALSE(frozen.Damage(0, nullptr, 1, 50));
    EXPECT_EQ(frozen.GetBody().m_health, 20);

    CEnemyDrone& drone = MakeDrone(CVector2(1000.0f, 1000.0f));
    const ObjectId id = drone.GetId();
    EXPECT_TRUE(drone.Damage(0, nullptr, 1, 25));
    EXPECT_EQ(Spawned("smallExplosion").size(), 1u);
    // A kill is not a detonation.
    EXPECT_TRUE(Spawned("droneBlast").empty());
    ASSERT_EQ(events.OfKind(GAME_EVENT_ENEMY_DESTROYED).size(), 1u);
    EXPECT_EQ(events.OfKind(GAME_EVENT_ENEMY_DESTROYED)[0].m_objectKind, OBJECT_KIND_ENEMY_DRONE);
    m_objects.ProcessDeletions();
    EXPECT_FALSE(Exists(id));
}

TEST_F(DroneTest, WithoutATargetNothingArmsAndAMineOnTheEdgeStaysANumber)
{
    CDroneSpec spec;
    spec.m_config = "";
    CEnemyDrone& drone = MakeDrone(CVector2(2000.0f, 2000.0f), spec);
    const ObjectId id = drone.GetId();
    Frame(10);
    ASSERT_TRUE(Exists(id));
    EXPECT_FLOAT_EQ(drone.GetTargetDistance(), CEnemyDrone::kNoTarget);
    EXPECT_FALSE(drone.IsArmed());
    EXPECT_FALSE(drone.IsCreeping());

    // Exactly on the top edge, and a hair inside the left one: nothing to divide by zero, and
    // the mine stays in the world.
    for (const CVector2& at : {CVector2(2000.0f, 0.0f), CVector2(5.0f, 2000.0f)})
    {
        SCOPED_TRACE(at.x);
        drone.GetPosition() = at;
        drone.GetBody().m_velocity = CVector2();
        Frame(3);
        EXPECT_TRUE(std::isfinite(drone.GetPosition().x) && std::isfinite(drone.GetPosition().y));
        EXPECT_TRUE(std::isfinite(drone.GetBody().m_velocity.x) && std::isfinite(drone.GetBody().m_velocity.y));
        EXPECT_GE(drone.GetPosition().x, 0.0f);
        EXPECT_GE(drone.GetPosition().y, 0.0f);
    }
}
