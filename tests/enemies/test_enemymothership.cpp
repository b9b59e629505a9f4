// The enemy mothership with the real fittings: reading its file (and one without ports, engines,
// bay or "maxFighters"), the presence it announces, the hits a turret, a part or the hull take
// (only through the core when so built), the half second it holds still before it breaks up, the
// gems it drops by zone, a mining barge scaled to its zone, and the packed word a stored barge
// keeps, which a damaged saved game cannot smuggle in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "asteroid.h"
#include "asteroiddef.h"
#include "asteroidfixture.h"
#include "brain.h"
#include "dataerror.h"
#include "eventlog.h"
#include "mothershipfixture.h"
#include "packedmothershipstate.h"
#include "platformdoubles.h"
#include "random.h"

namespace
{
class MothershipTest : public CMothershipTest
{
  protected:
    // The gems and pods a death can drop, read as the level would.
    void LoadDropDefinitions()
    {
        m_defs = ParseBlockText(AsteroidDefsText({AsteroidDefText("normalGemLarge", 1), AsteroidDefText("rareGemLarge", 1),
                                                  AsteroidDefText("veryRareGemLarge", 1),
                                                  AsteroidDefText("equipmentPod", 1), AsteroidDefText("wreckPod", 1)}));
        ASSERT_TRUE(m_defs);
        GetAsteroidDefs().Load(*m_defs);
        m_previousAsteroid = SetObjectConstructor(OBJECT_KIND_ASTEROID, &ConstructAsteroid);
        m_asteroids = true;
    }
    void TearDown() override
    {
        if (m_asteroids)
        {
            m_objects.Clear();
            SetObjectConstructor(OBJECT_KIND_ASTEROID, m_previousAsteroid);
            GetAsteroidDefs().Free();
        }
        CMothershipTest::TearDown();
    }
    // How many asteroids of each asteroid kind are in play.
    std::map<int32_t, int32_t> CountAsteroids()
    {
        std::map<int32_t, int32_t> counts;
        bool wrapped = false;
        for (CGameObject* object = m_objects.GetFirstObject(nullptr); object != nullptr && !wrapped;
             object = m_objects.GetNextObject(wrapped))
            if (object->GetKind() == OBJECT_KIND_ASTEROID)
                ++counts[object->GetConfiguration()];
        return counts;
    }

    std::unique_ptr<CBlock> m_defs;
    ObjectConstructor m_previousAsteroid = nullptr;
    bool m_asteroids = false;
};
} // namespace

TEST_F(MothershipTest, ReadsItsFileAndAnnouncesItsPresence)
{
    CEventLog events(m_game.m_events);
    CMothershipSpec spec;
    spec.m_ports = 2;
    spec.m_turrets = 3;
    CEnemyMothership& carrier = MakeMothership(CVector2(1000.0f, 1000.0f), spec);
    EXPECT_EQ(carrier.GetHeader().m_team, TEAM_ENEMY);
    EXPECT_EQ(carrier.GetConfiguration(), MOTHERSHIP_CONFIG_DRONE);
    EXPECT_EQ(carrier.GetPortCount(), 2);
    EXPECT_EQ(carrier.GetTurretGroup().CountLiveTurrets(), 3);
    EXPECT_EQ(carrier.GetBody().m_health, 300);
    EXPECT_EQ(carrier.GetBody().m_mass, 50);
    EXPECT_EQ(carrier.GetBody().m_velocityLimit, 60);
    EXPECT_FLOAT_EQ(carrier.GetBody().m_radius, kRoot);
    EXPECT_FLOAT_EQ(carrier.GetDefensiveRange(), 500.0f);
    EXPECT_EQ(carrier.GetLaunchDelay(), 200u);
    EXPECT_TRUE(carrier.IsCoreVulnerableOnly());
    EXPECT_EQ(carrier.GetBay().GetFightersLeft(), 6u);
    EXPECT_EQ(carrier.GetBay().GetFighterKind(), OBJECT_KIND_ENEMY_DRONE);
    EXPECT_EQ(carrier.GetBay().GetRelaunchDelay(), 5000u);
    EXPECT_TRUE(carrier.GetBay().HasDefinition());
    EXPECT_GE(carrier.GetFleeCount(), 1);
    EXPECT_LE(carrier.GetFleeCount(), 3);
    EXPECT_EQ(carrier.GetContactDamageScale(), 1);

    std::vector<CGameEvent> present = events.OfKind(GAME_EVENT_MOTHERSHIP_PRESENT);
    ASSERT_EQ(present.size(), 1u);
    EXPECT_TRUE(present[0].m_flag);
    EXPECT_EQ(present[0].m_configuration, MOTHERSHIP_CONFIG_DRONE);
    m_objects.Clear();
    present = events.OfKind(GAME_EVENT_MOTHERSHIP_PRESENT);
    ASSERT_EQ(present.size(), 2u);
    EXPECT_FALSE(present[1].m_flag);

    // A crusher hits seven times as hard; the bosses' configs announce nothing; an unknown config
    // is a drone carrier's.
    struct CCase
    {
        const char* m_config;
        int32_t m_expected;
        size_t m_announced;
    };
    for (const CCase& c : {CCase{"crusher", MOTHERSHIP_CONFIG_CRUSHER, 1}, CCase{"rainboss", MOTHERSHIP_CONFIG_RAIN_BOSS, 0},
                           CCase{"CRUSHER", MOTHERSHIP_CONFIG_DRONE, 1}})
    {
        SCOPED_TRACE(c.m_config);
        CEventLog log(m_game.m_events);
        spec.m_config = c.m_config;
        CEnemyMothership& other = MakeMothership(CVector2(1000.0f, 1000.0f), spec);
        EXPECT_EQ(other.GetConfiguration(), c.m_expected);
        EXPECT_EQ(other.GetContactDamageScale(), c.m_expected == MOTHERSHIP_CONFIG_CRUSHER ? 7 : 1);
        size_t announced = 0;
        for (const CGameEvent& event : log.OfKind(GAME_EVENT_MOTHERSHIP_PRESENT))
            announced += event.m_flag && event.m_object == other.GetId() ? 1 : 0;
        EXPECT_EQ(announced, c.m_announced);
        m_objects.Clear();
    }
}

// No ports, engines or bay: none of them, and a mothership that still thinks and moves. A bay
// without "maxFighters" makes nothing.
// The bay keeps its craft's definition long after its file was read: what the file lacks is still
// named by that file when a craft reads it. A craft file outside the game's data is not read.
TEST_F(MothershipTest, TheBaysCraftFileIsNamedWhenACraftReadsItAndOneOutsideTheDataIsRefused)
{
    std::string rootless = DroneText();
    rootless.replace(rootless.find("rootCircle"), 10, "circle");
    m_craftFile = WriteFile("rootless.txt", rootless);
    CEnemyMothership& carrier = MakeMothership(CVector2(1000.0f, 1000.0f));
    ASSERT_TRUE(carrier.GetBay().HasDefinition());
    EXPECT_EXIT(carrier.GetBay().Launch(), ::testing::ExitedWithCode(kDataErrorExitCode),
                "rootless\\.txt: collision shapes without a \"rootCircle\"");

    m_craftFile = "..\\craft.txt";
    CEnemyMothership& outside = MakeMothership(CVector2(2000.0f, 1000.0f));
    EXPECT_FALSE(outside.GetBay().HasDefinition());
    EXPECT_TRUE(ConsoleSaid("names \"..\\craft.txt\", outside the game's data"));
}

TEST_F(MothershipTest, MissingBlocksAreEmptyAndNoMaxFightersIsNone)
{
    CMothershipSpec bare;
    bare.m_ports = -1;
    bare.m_engines = false;
    bare.m_resource = false;
    CMothershipSpec noCount;
    noCount.m_maxFighters = false;
    for (const CMothershipSpec& spec : {bare, noCount})
    {
        m_game.m_gameTime = 10000;
        CEnemyMothership& mothership = MakeMothership(CVector2(1500.0f, 1500.0f), spec);
        EXPECT_EQ(mothership.GetPortCount(), spec.m_ports < 0 ? 0 : 1);
        EXPECT_EQ(mothership.GetEngines().GetFlareCount(), 0);
        EXPECT_EQ(mothership.GetBay().GetFightersLeft(), 0u);
        EXPECT_EQ(mothership.GetBay().Launch(), nullptr);
        ASSERT_NE(mothership.GetBrain(), nullptr);
        Frame(30);
        EXPECT_EQ(mothership.GetBay().CountLaunched(), 0);
        m_objects.Clear();
    }
    // A file without the block: no brain, and it says so.
    CEnemyMothership& drifting = MakeEnemy<CEnemyMothership>(OBJECT_KIND_ENEMY_MOTHERSHIP, "ENEMY_DRONE\n{\n}\n",
                                                             CVector2(1500.0f, 1500.0f));
    EXPECT_EQ(drifting.GetBrain(), nullptr);
    EXPECT_TRUE(ConsoleSaid("no readable \"ENEMY_MOTHERSHIP\" block"));
    Frame(3);
}

// A turret takes the hit meant for its shape, a part the hit on its own; the hull is hurt only
// through the core, or by a hit with no shape recorded.
TEST_F(MothershipTest, TurretsAndPartsTakeTheirHitsAndTheHullOnlyThroughTheCore)
{
    CMothershipSpec spec;
    spec.m_turrets = 3;
    spec.m_parts = 2;
    CEnemyMothership& carrier = MakeMothership(CVector2(1000.0f, 1000.0f), spec);
    const int32_t health = carrier.GetBody().m_health;

    StrikeAt(carrier, TurretAt(1));
    EXPECT_FALSE(carrier.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 10));
    EXPECT_EQ(carrier.GetBody().m_health, health);
    EXPECT_EQ(carrier.GetTurretGroup().GetTurret(1)->m_health, 20);

    StrikeAt(carrier, PartAt(0));
    EXPECT_FALSE(carrier.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 5));
    EXPECT_EQ(carrier.GetBody().m_health, health);
    EXPECT_EQ(carrier.GetCompositeBody().GetPart(2)->m_health, 15);

    StrikeAt(carrier, HullPlate());
    EXPECT_FALSE(carrier.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 7));
    EXPECT_EQ(carrier.GetBody().m_health, health) << "off the core";

    StrikeAt(carrier, CVector2(0.0f, 10.0f));
    EXPECT_FALSE(carrier.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 7));
    EXPECT_EQ(carrier.GetBody().m_health, health - 7);

    // No shape recorded: the hit counts. Its own side never hurts it.
    CMothershipSpec plain;
    CEnemyMothership& other = MakeMothership(CVector2(2500.0f, 1000.0f), plain);
    EXPECT_FALSE(other.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 9));
    EXPECT_EQ(other.GetBody().m_health, 291);
    EXPECT_FALSE(other.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 9));
    EXPECT_EQ(other.GetBody().m_health, 291);
}

TEST_F(MothershipTest, ASpiralsCoreOpensOnlyOncePartsZeroAndOneAreGone)
{
    CMothershipSpec spec;
    spec.m_config = "spiral";
    spec.m_parts = 1;
    spec.m_extra = "coreInvulnerable\ttrue\ncoreVulnerableOnly\tfalse\n";
    CEnemyMothership& spiral = MakeMothership(CVector2(1000.0f, 1000.0f), spec);
    const int32_t health = spiral.GetBody().m_health;
    EXPECT_FALSE(spiral.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 2, 10));
    EXPECT_EQ(spiral.GetBody().m_health, health);
    spiral.GetCompositeBody().GetPart(0)->m_health = 0;
    spiral.GetCompositeBody().GetPart(1)->m_health = 0;
    EXPECT_FALSE(spiral.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 2, 10));
    EXPECT_FALSE(spiral.IsCoreInvulnerable());
    EXPECT_EQ(spiral.GetBody().m_health, health - 10);
}

// Each gem an alien leaves is thrown to an offset drawn x first, then y: a mothership's, a
// survival fighter's and a worm's. The draws 5 and 30 give (-15, +10); every draw after them is 0,
// so the gem's own push (a quarter of its 32-unit frame at scale 2) moves it 16 across. The other
// order would give (+26, -15), and no later pair of draws gives (+1, +10) in that order.
TEST_F(MothershipTest, DroppedGemsLandAtTheOffsetDrawnXFirst)
{
    LoadDropDefinitions();
    m_game.m_playState.m_survival = true;
    m_game.m_playState.m_survivalStage = 3;
    const CVector2 at(1000.0f, 1000.0f);
    struct CCase
    {
        const char* m_what;
        std::function<CGameObject&()> m_make;
        // Before the offsets: a fighter's chance (1 of 3) and count (1); a worm's count (1).
        std::vector<int32_t> m_draws;
    };
    const CCase cases[] = {
        {"a mothership", [&]() -> CGameObject& { return MakeMothership(at); }, {}},
        {"a fighter", [&]() -> CGameObject& { return MakeFighter(at); }, {1, 0}},
        {"a worm", [&]() -> CGameObject& { return MakeEnemy<CWorm>(OBJECT_KIND_WORM, WormText(), at); }, {1}},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        CGameObject& alien = c.m_make();
        std::vector<int32_t> draws = c.m_draws;
        draws.insert(draws.end(), {5, 30});
        draws.insert(draws.end(), 12, 0);
        CScriptedRandom random(draws);
        SetRandomSource(&random);
        alien.Die();
        SetRandomSource(nullptr);
        std::vector<CVector2> offsets;
        bool wrapped = false;
        for (CGameObject* object = m_objects.GetFirstObject(nullptr); object != nullptr && !wrapped;
             object = m_objects.GetNextObject(wrapped))
            if (object->GetKind() == OBJECT_KIND_ASTEROID)
                offsets.push_back(object->GetPosition() - at);
        ASSERT_FALSE(offsets.empty());
        EXPECT_NE(std::find(offsets.begin(), offsets.end(), CVector2(1.0f, 10.0f)), offsets.end());
        m_objects.Clear();
    }
}

// The killing hit: still for half a second, then its gems (in zone 2, (int)(14 x 0.7) = 9 rolls
// for a drone carrier, each a gem, or a pod or nothing at 7 or more), and gone.
TEST_F(MothershipTest, TheKillHoldsHalfASecondThenDropsByZoneAndGoes)
{
    LoadDropDefinitions();
    m_world.m_zone = 2;
    m_world.m_progress[2].m_alienNode1Revealed = true;
    CEventLog events(m_game.m_events);
    struct CCase
    {
        int32_t m_roll;  // every random draw
        int32_t m_kind;  // what each of the 9 rolls drops
        int32_t m_count;
    };
    const CCase cases[] = {{0, ASTEROID_NORMAL_GEM_LARGE, 9}, {3, ASTEROID_RARE_GEM_LARGE, 9},
                           {5, ASTEROID_VERY_RARE_GEM_LARGE, 9}, {9, ASTEROID_EQUIPMENT_POD, 9},
                           {7, ASTEROID_EQUIPMENT_POD, 0}};
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_roll);
        m_game.m_gameTime = 20000;
        CEnemyMothership& carrier = MakeMothership(CVector2(1000.0f, 1000.0f));
        m_tree.Insert(carrier);
        const ObjectId id = carrier.GetId();
        carrier.GetBody().m_velocity = CVector2(3.0f, 0.0f);
        EXPECT_TRUE(carrier.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 1000));
        EXPECT_EQ(carrier.GetDeathTime(), 20500u);
        EXPECT_FALSE(carrier.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 1000)) << "dead already";

        CScriptedRandom random({c.m_roll});
        SetRandomSource(&random);
        Frame(12); // 480 ms: still there, held still
        EXPECT_TRUE(Exists(id));
        EXPECT_EQ(carrier.GetBody().m_velocity, CVector2());
        EXPECT_TRUE(CountAsteroids().empty());
        Frame(1);
        SetRandomSource(nullptr);
        const std::map<int32_t, int32_t> drops = CountAsteroids();
        EXPECT_EQ(drops.size(), c.m_count > 0 ? 1u : 0u);
        if (c.m_count > 0)
            EXPECT_EQ(drops.count(c.m_kind) ? drops.at(c.m_kind) : 0, c.m_count);
        m_objects.ProcessDeletions();
        EXPECT_FALSE(Exists(id));
        m_objects.Clear();
    }
    const std::vector<CGameEvent> kills = events.OfKind(GAME_EVENT_ENEMY_DESTROYED);
    ASSERT_EQ(kills.size(), 5u);
    EXPECT_EQ(kills[0].m_value, CEnemyMothership::kPoints);
    EXPECT_EQ(kills[0].m_configuration, MOTHERSHIP_CONFIG_DRONE);
}

// The zone's own kind of mothership leaves a wreck that leads to its alien station; a barge leaves
// one once the zone's last barge is down, and tells the mission of it.
TEST_F(MothershipTest, WreckPodsForTheZonesOwnKindAndTheLastBarge)
{
    LoadDropDefinitions();
    CEventLog events(m_game.m_events);
    struct CCase
    {
        const char* m_config;
        int32_t m_zone;
        int32_t m_bargesToReveal;
        bool m_wreck;
    };
    const CCase cases[] = {{"drone", 1, 0, true},   {"drone", 0, 0, false},  {"minelayer", 0, 0, true},
                           {"crusher", 2, 0, true}, {"mining", 1, 2, false}, {"mining", 1, 1, true}};
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_config) + " in zone " + std::to_string(c.m_zone));
        m_world.m_zone = c.m_zone;
        m_world.m_progress[static_cast<size_t>(c.m_zone)] = CZoneProgress();
        m_world.m_progress[static_cast<size_t>(c.m_zone)].m_bargesToReveal = c.m_bargesToReveal;
        m_game.m_gameTime = 20000;
        CMothershipSpec spec;
        spec.m_config = c.m_config;
        CEnemyMothership& mothership = MakeMothership(CVector2(1000.0f, 1000.0f), spec);
        const int32_t source = mothership.GetConfiguration() << 8 | OBJECT_KIND_ENEMY_MOTHERSHIP;
        // A barge takes no hull hit while its parts stand; it has none here, so it goes at once.
        EXPECT_TRUE(mothership.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 1000));
        CScriptedRandom random({7});
        SetRandomSource(&random);
        Frame(14);
        SetRandomSource(nullptr);
        const std::map<int32_t, int32_t> drops = CountAsteroids();
        EXPECT_EQ(drops.count(ASTEROID_WRECK_POD) ? drops.at(ASTEROID_WRECK_POD) : 0, c.m_wreck ? 1 : 0);
        bool wreckChecked = false;
        bool wrapped = false;
        for (CGameObject* object = m_objects.GetFirstObject(nullptr); object != nullptr && !wrapped;
             object = m_objects.GetNextObject(wrapped))
            if (object->GetConfiguration() == ASTEROID_WRECK_POD && object->GetKind() == OBJECT_KIND_ASTEROID)
            {
                auto* pod = static_cast<CAsteroid*>(object);
                EXPECT_EQ(pod->GetSource(), source);
                EXPECT_TRUE(pod->GetHeader().m_zoneSkip);
                EXPECT_FLOAT_EQ(pod->GetBody().m_restitution, 1.0f);
                wreckChecked = true;
            }
        EXPECT_EQ(wreckChecked, c.m_wreck);
        if (std::string(c.m_config) == "mining")
            EXPECT_EQ(m_world.m_progress[static_cast<size_t>(c.m_zone)].m_bargesToReveal, c.m_bargesToReveal - 1);
        m_objects.Clear();
    }
    EXPECT_EQ(events.OfKind(GAME_EVENT_BARGE_DESTROYED).size(), 1u);
}

// In zone 0 a barge has its first three turrets disabled and ports 0 and 1 destroyed; in zone 3
// every turret and port works and each part has twice its health.
TEST_F(MothershipTest, AMiningBargeIsScaledToItsZone)
{
    CMothershipSpec spec;
    spec.m_config = "mining";
    spec.m_ports = 3;
    spec.m_turrets = 4;
    spec.m_parts = 3;
    struct CCase
    {
        int32_t m_zone;
        int32_t m_disabled;
        bool m_portsGone;
        int32_t m_partHealth;
    };
    for (const CCase& c : {CCase{0, 3, true, 20}, CCase{2, 1, true, 40}, CCase{3, 0, false, 40}, CCase{4, 0, false, 60}})
    {
        SCOPED_TRACE(c.m_zone);
        m_world.m_zone = c.m_zone;
        CEnemyMothership& barge = MakeMothership(CVector2(1000.0f, 1000.0f), spec);
        for (int32_t i = 0; i < 4; ++i)
        {
            const CTurret& turret = *barge.GetTurretGroup().GetTurret(i);
            EXPECT_EQ(turret.m_disabled, i < c.m_disabled) << i;
            EXPECT_EQ(turret.IsAlive(), i >= c.m_disabled) << i;
        }
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(barge.GetPort(i)->GetState() == PORT_DESTROYED, i < 2 && c.m_portsGone) << i;
        EXPECT_EQ(barge.GetCompositeBody().GetPart(2)->m_health, c.m_partHealth);
        m_objects.Clear();
    }
}

TEST_F(MothershipTest, ThePackedStateRoundTripsAndADamagedWordIsRefused)
{
    // A new barge's word in zone 2: every part whole, a level of 1 to 3.
    for (int32_t roll : {0, 1, 2, 5})
    {
        CScriptedRandom random({roll});
        SetRandomSource(&random);
        uint32_t word = kPackedLiveBit;
        InitPackedMothershipState(word, MOTHERSHIP_CONFIG_MINING, 2);
        SetRandomSource(nullptr);
        CPackedMothership packed;
        ASSERT_TRUE(UnpackMothershipState(word, packed));
        EXPECT_EQ(packed.m_level, 1 + roll % 3);
        EXPECT_EQ(packed.m_parts, 0xFFFu);
        EXPECT_TRUE(packed.m_live);
    }
    uint32_t other = 0;
    InitPackedMothershipState(other, MOTHERSHIP_CONFIG_DRONE, 2);
    EXPECT_EQ(other, 0u);

    // A saved word with part bit 9 clear (part 3) restores with part 3 destroyed, and the level.
    CMothershipSpec spec;
    spec.m_config = "mining";
    spec.m_parts = 4;
    m_world.m_zone = 3;
    CEnemyMothership& barge = MakeMothership(CVector2(1000.0f, 1000.0f), spec);
    const uint32_t saved = kPackedLiveBit | (kPackedPartBits & ~(1u << 9)) | (2u << kPackedLevelShift);
    barge.RestoreState(saved);
    EXPECT_EQ(barge.GetCompositeBody().GetPart(3)->m_health, 0);
    EXPECT_GT(barge.GetCompositeBody().GetPart(2)->m_health, 0);
    EXPECT_EQ(barge.GetLevel(), 2);
    uint32_t word = kPackedLiveBit;
    barge.SaveState(word);
    // Parts 2 to 5 exist: part 3 gone, the others whole; parts that do not exist count as gone.
    EXPECT_EQ(word, kPackedLiveBit | (0xDu << kPackedPartShift) | (2u << kPackedLevelShift));
    uint32_t stored = 0;
    barge.SaveState(stored);
    EXPECT_EQ(stored, 0u) << "no word for a member that is no barge";

    // Damaged words: a stray bit, or a level past any zone's. The barge stays as it was.
    CEnemyMothership& whole = MakeMothership(CVector2(2000.0f, 1000.0f), spec);
    for (uint32_t damaged : {saved | 0x80000000u, saved | 0x2u, (saved & ~kPackedLevelBits) | (9u << kPackedLevelShift)})
    {
        SCOPED_TRACE(damaged);
        CPackedMothership packed;
        EXPECT_FALSE(UnpackMothershipState(damaged, packed));
        whole.RestoreState(damaged);
        EXPECT_GT(whole.GetCompositeBody().GetPart(3)->m_health, 0);
        EXPECT_EQ(whole.GetLevel(), 0);
    }
    EXPECT_TRUE(ConsoleSaid("is damaged"));
    // Other configs keep no state.
    CEnemyMothership& carrier = MakeMothership(CVector2(3000.0f, 1000.0f), CMothershipSpec());
    carrier.RestoreState(saved);
    EXPECT_EQ(carrier.GetLevel(), 0);
}

TEST_F(MothershipTest, DockedItTakesNoHitsAndItsTurretsRest)
{
    CMothershipSpec spec;
    spec.m_turrets = 2;
    CEnemyMothership& carrier = MakeMothership(CVector2(1000.0f, 1000.0f), spec);
    carrier.GetBody().m_velocity = CVector2(2.0f, 2.0f);
    carrier.SetDocked(1);
    EXPECT_EQ(carrier.GetBody().m_velocity, CVector2());
    EXPECT_TRUE(carrier.GetTurretGroup().IsDisabled());
    EXPECT_TRUE(carrier.GetEngines().IsOff());
    EXPECT_FALSE(carrier.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 50));
    EXPECT_EQ(carrier.GetBody().m_health, 300);
    carrier.SetDocked(0);
    EXPECT_FALSE(carrier.GetTurretGroup().IsDisabled());
    EXPECT_FALSE(carrier.GetEngines().IsOff());
}
