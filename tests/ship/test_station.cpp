// The home station read from a station file of the tests' own and run in a scripted game: its
// health at a new game and after, its damage rules, emergency repairs and turret losses, its
// death, the heads-up display it feeds, its docked modes and its warp-out, the choice of port for
// a launch, and the super weapon's timeline; the station files it refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brain.h"
#include "dataerror.h"
#include "factobject.h"
#include "missionstate.h"
#include "random.h"
#include "rendersprite.h"
#include "shipservices.h"
#include "stationfixture.h"

namespace
{
// Answers the scripted values in turn, then the last one again.
class CRepeatLastRandom final : public CRandomSource
{
  public:
    explicit CRepeatLastRandom(std::vector<int32_t> values) : m_values(std::move(values)) {}
    void Seed(uint32_t) override {}
    int32_t Next() override
    {
        const int32_t value = m_values[m_next < m_values.size() ? m_next : m_values.size() - 1];
        ++m_next;
        return value;
    }

  private:
    std::vector<int32_t> m_values;
    size_t m_next = 0;
};

class StationTest : public CStationTest
{
  protected:
    void TearDown() override
    {
        SetRandomSource(nullptr);
        CStationTest::TearDown();
    }

    // The station's turrets fitted from the slots: cannons in the built ones.
    void FitTurrets(CStation& station, int32_t built)
    {
        for (int32_t i = 0; i < kStationTurretSlotCount; ++i)
            m_world.m_economy.m_slots[static_cast<size_t>(i)] = {0, i < built, true};
        station.RefitTurrets(m_pParts.get());
    }

    // The player ship as the ports leave it once docked: frozen and hidden inside the station.
    CPlayerShip& DockedShip(CStation& station)
    {
        CPlayerShip& ship = MakeShip(station.GetPosition());
        ship.SetFrozen(true);
        ship.SetActive(false);
        return ship;
    }

    // The names of the effects spawned so far, in order.
    std::vector<std::string> Effects() const
    {
        std::vector<std::string> names;
        for (const CRecordingEffects::CEmitter& emitter : m_effects.m_emitters)
            names.push_back(emitter.m_name);
        return names;
    }
};
} // namespace

TEST_F(StationTest, ANewGamesStationIsStrongerInLaterZonesAndALaterLevelKeepsTheStoredHealth)
{
    struct CCase
    {
        int32_t m_zone;
        int32_t m_health;
    };
    for (const CCase& c : {CCase{0, 1000}, CCase{1, 1500}, CCase{2, 2000}, CCase{4, 3000}})
    {
        SCOPED_TRACE(c.m_zone);
        m_world.m_zone = c.m_zone;
        m_world.m_economy.m_stationMaximum = -1;
        CStation& station = MakeStation();
        EXPECT_EQ(station.GetBody().m_health, c.m_health);
        EXPECT_EQ(m_world.m_economy.m_stationHealth, c.m_health);
        EXPECT_EQ(m_world.m_economy.m_stationMaximum, c.m_health);
        EXPECT_EQ(station.GetMaximumHealth(), c.m_health);
    }

    // A later level's station comes back as the last one was left.
    m_world.m_economy.m_stationHealth = 700;
    m_world.m_economy.m_stationMaximum = 1500;
    CStation& later = MakeStation();
    EXPECT_EQ(later.GetBody().m_health, 700);
    EXPECT_EQ(later.GetMaximumHealth(), 1500);

    // The hidden front-end game's station cannot fall: the stored values say so, while the body
    // keeps what it was given.
    m_frontEnd.m_flags.m_playKind = 1;
    CStation& unbreakable = MakeStation();
    EXPECT_EQ(unbreakable.GetBody().m_health, 700);
    EXPECT_EQ(unbreakable.GetCompositeBody().m_health, CStation::kUnbreakableHealth);
    EXPECT_EQ(m_world.m_economy.m_stationHealth, CStation::kUnbreakableHealth);
    EXPECT_EQ(m_world.m_economy.m_stationMaximum, CStation::kUnbreakableHealth);

    // The body took the file's numbers, the root circle's radius and the brain's three behaviours.
    EXPECT_EQ(later.GetKind(), OBJECT_KIND_STATION);
    EXPECT_EQ(later.GetHeader().m_team, TEAM_PLAYER);
    EXPECT_EQ(later.GetBody().m_mass, 10);
    EXPECT_EQ(later.GetBody().m_velocityLimit, 50);
    EXPECT_FLOAT_EQ(later.GetBody().m_radius, 100.0f);
    EXPECT_EQ(later.GetPortCount(), 2);
    ASSERT_NE(later.GetBrain(), nullptr);
    EXPECT_EQ(later.GetBrain()->GetCount(), 3);
    EXPECT_EQ(later.GetAI()->m_mode, STATION_AI_IDLE_INITIAL);
}

TEST_F(StationTest, HitsCountByKindAndAttacker)
{
    struct CCase
    {
        const char* m_what;
        int32_t m_damageKind;
        int32_t m_attackerKind;
        int32_t m_configuration;
        int32_t m_contactScale;
        int32_t m_amount;
        int32_t m_loss;
    };
    const CCase cases[] = {
        {"a plain contact", 0, OBJECT_KIND_ASTEROID, -1, 1, 30, 30},
        {"a blast wave: half and one", 2, OBJECT_KIND_ASTEROID, -1, 1, 10, 6},
        {"a weapon hit: half and one, truncated", 1, OBJECT_KIND_ENEMY_FIGHTER, -1, 1, 7, 4},
        {"the magma boss's arm in contact", 0, OBJECT_KIND_MAGMA_BOSS, -1, 5, 10, 500},
        {"the magma boss's body", 0, OBJECT_KIND_MAGMA_BOSS, -1, 1, 10, 10},
        {"the disc boss's disc", 0, OBJECT_KIND_BOSS_DISC, -1, 2, 10, 200},
        {"a crushing mothership", 0, OBJECT_KIND_ENEMY_MOTHERSHIP, MOTHERSHIP_CONFIG_CRUSHER, 7, 10, 20},
        {"another mothership", 0, OBJECT_KIND_ENEMY_MOTHERSHIP, MOTHERSHIP_CONFIG_DRONE, 1, 10, 10},
        {"the arm's blast counts as a blast", 2, OBJECT_KIND_MAGMA_BOSS, -1, 5, 10, 6},
    };
    CStation& station = MakeStation();
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        station.GetBody().m_health = 1000;
        CFactObject attacker(c.m_attackerKind, c.m_configuration, c.m_contactScale);
        EXPECT_FALSE(station.Damage(c.m_attackerKind, &attacker, c.m_damageKind, c.m_amount));
        EXPECT_EQ(station.GetBody().m_health, 1000 - c.m_loss);
    }
    // Docked (or warping) it takes nothing.
    station.SetDocked(1);
    station.GetBody().m_health = 1000;
    EXPECT_FALSE(station.Damage(OBJECT_KIND_ASTEROID, nullptr, 0, 30));
    EXPECT_EQ(station.GetBody().m_health, 1000);
}

TEST_F(StationTest, TheTutorialsStationCannotFallAndTheAlarmSoundsWhileItsBarWarns)
{
    CStation& station = MakeStation();
    m_missions.m_state.m_mode = MISSION_MODE_TUTORIAL;
    station.GetBody().m_health = 10;
    EXPECT_FALSE(station.Damage(OBJECT_KIND_ASTEROID, nullptr, 0, 9));
    EXPECT_EQ(station.GetBody().m_health, 10);
    EXPECT_EQ(m_frontEnd.m_stationAlarms, 0);
    m_hud.m_bars[HUD_BAR_STATION].m_flashing = true;
    EXPECT_FALSE(station.Damage(OBJECT_KIND_ASTEROID, nullptr, 0, 50));
    EXPECT_EQ(station.GetBody().m_health, 10);
    EXPECT_EQ(m_frontEnd.m_stationAlarms, 1);
    // A hit that leaves more than 1 is taken, and sounds the alarm too.
    EXPECT_FALSE(station.Damage(OBJECT_KIND_ASTEROID, nullptr, 0, 8));
    EXPECT_EQ(station.GetBody().m_health, 2);
    EXPECT_EQ(m_frontEnd.m_stationAlarms, 2);
}

TEST_F(StationTest, BelowAFifthOfItsHealthAHitBuysRepairsWithGems)
{
    struct CCase
    {
        const char* m_what;
        int32_t m_before;
        int32_t m_hit;
        std::array<int32_t, 3> m_gems;
        int32_t m_after;
        std::array<int32_t, 3> m_gemsLeft;
    };
    // The maximum is 1000: a fifth is 200. Wanted: a tenth of what is missing to it, at least 1.
    const CCase cases[] = {
        {"above a fifth: nothing bought", 300, 50, {5, 5, 5}, 250, {5, 5, 5}},
        {"at 180 two normal gems buy 20", 250, 70, {3, 0, 0}, 200, {1, 0, 0}},
        {"at 100 a value of 10 from the fullest kinds", 150, 50, {2, 4, 1}, 200, {0, 0, 1}},
        {"at 199 at least one unit is bought", 250, 51, {1, 0, 0}, 209, {0, 0, 0}},
        {"a very rare gem pays 3 of the 2 wanted: 2 count", 250, 70, {0, 0, 2}, 200, {0, 0, 1}},
        {"no gems, no repair", 250, 70, {0, 0, 0}, 180, {0, 0, 0}},
    };
    CStation& station = MakeStation();
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        station.GetBody().m_health = c.m_before;
        m_world.m_economy.m_gems = c.m_gems;
        m_world.m_economy.m_stationHealth = c.m_before;
        station.Damage(OBJECT_KIND_ASTEROID, nullptr, 0, c.m_hit);
        EXPECT_EQ(station.GetBody().m_health, c.m_after);
        EXPECT_EQ(m_world.m_economy.m_gems, c.m_gemsLeft);
        if (c.m_after != c.m_before - c.m_hit)
        {
            EXPECT_EQ(m_world.m_economy.m_stationHealth, c.m_after) << "the repair is stored";
        }
    }
}

TEST_F(StationTest, OneHitInTwentyFiveOnScreenLosesATurretAtMostOnceAMinute)
{
    CStation& station = MakeStation();
    FitTurrets(station, 3);
    ASSERT_EQ(station.GetTurrets().CountLiveTurrets(), 3);
    m_game.m_onScreen = [](const CVector2&, float) { return true; };
    const auto hitLow = [&] {
        station.GetBody().m_health = 150;
        station.Damage(OBJECT_KIND_ASTEROID, nullptr, 0, 10);
    };

    // The dice: not 1 in 25, then 1 and the third of the three living turrets.
    CRepeatLastRandom dice({2, 1, 2});
    SetRandomSource(&dice);
    hitLow();
    EXPECT_EQ(station.GetTurrets().CountLiveTurrets(), 3);
    hitLow();
    EXPECT_EQ(station.GetTurrets().CountLiveTurrets(), 2);
    EXPECT_EQ(station.GetTurrets().GetTurret(2)->m_health, 0);
    EXPECT_FALSE(m_world.m_economy.m_slots[2].m_built);
    EXPECT_TRUE(m_world.m_economy.m_slots[0].m_built);

    // Within the minute the dice may say 1: no turret goes.
    CRepeatLastRandom always({1, 1, 0, 1});
    SetRandomSource(&always);
    m_game.m_gameTime += 60000;
    hitLow();
    EXPECT_EQ(station.GetTurrets().CountLiveTurrets(), 2);
    // Past it, the first living one of the two goes (the dice pick 0); never one already lost.
    m_game.m_gameTime += 1;
    hitLow();
    EXPECT_EQ(station.GetTurrets().CountLiveTurrets(), 1);
    EXPECT_EQ(station.GetTurrets().GetTurret(0)->m_health, 0);

    // Off screen, none.
    m_game.m_gameTime += 70000;
    m_game.m_onScreen = [](const CVector2&, float) { return false; };
    hitLow();
    EXPECT_EQ(station.GetTurrets().CountLiveTurrets(), 1);
}

TEST_F(StationTest, AtNoHealthItExplodesAndIsRemovedHalfASecondLater)
{
    CStation& station = MakeStation();
    const ObjectId id = station.GetId();
    Frame();
    station.GetBody().m_health = 10;
    EXPECT_TRUE(station.Damage(OBJECT_KIND_ASTEROID, nullptr, 0, 25));
    EXPECT_EQ(station.GetBody().m_health, 0);
    EXPECT_EQ(station.GetDeathTime(), m_game.m_gameTime + CStation::kDeathDelay);
    ASSERT_EQ(Effects(), (std::vector<std::string>{"stationExplosion"}));
    EXPECT_EQ(m_effects.m_emitters[0].m_pOwner, nullptr);
    EXPECT_TRUE(m_effects.m_emitters[0].m_started);
    EXPECT_EQ(m_effects.m_emitters[0].m_position, station.GetPosition());
    EXPECT_EQ(m_camera.GetFollowedId(), id);
    // Later hits change nothing.
    EXPECT_FALSE(station.Damage(OBJECT_KIND_ASTEROID, nullptr, 0, 25));

    station.GetBody().m_velocity = CVector2(3.0f, 0.0f);
    Frame(12);
    ASSERT_NE(FindGameObject(id), nullptr);
    EXPECT_EQ(station.GetBody().m_velocity, CVector2());
    Frame(2);
    EXPECT_EQ(FindGameObject(id), nullptr);
}

TEST_F(StationTest, TheStationFeedsItsBarsAndTheFiringIcon)
{
    CStation& station = MakeStation();
    m_world.m_economy.m_gems = {12, 34, 56};
    station.GetBody().m_health = 640;
    Frame();
    EXPECT_EQ(m_hud.m_bars[HUD_BAR_STATION].m_shown, 1);
    EXPECT_FLOAT_EQ(m_hud.m_bars[HUD_BAR_STATION].m_maximum, 1000.0f);
    EXPECT_FLOAT_EQ(m_hud.m_bars[HUD_BAR_STATION].m_value, 640.0f);
    for (int32_t kind = 0; kind < 3; ++kind)
    {
        EXPECT_EQ(m_hud.m_bars[5 + kind].m_shown, 1);
        EXPECT_FLOAT_EQ(m_hud.m_bars[5 + kind].m_maximum, 100.0f);
        EXPECT_FLOAT_EQ(m_hud.m_bars[5 + kind].m_value, static_cast<float>(m_world.m_economy.m_gems[static_cast<size_t>(kind)]));
    }
    EXPECT_EQ(m_hud.m_icons[1].m_shown, 0) << "no turret fired";

    // The mission may hold the station's display back.
    m_hud.m_bars.clear();
    m_missions.m_state.m_permissions.m_stationHudAllowed = false;
    Frame();
    EXPECT_EQ(m_hud.m_bars.count(HUD_BAR_STATION), 0u);
}

TEST_F(StationTest, TheDockHintBlinksWhenItIsTimeToComeHome)
{
    struct CCase
    {
        const char* m_what;
        uint32_t m_age;
        bool m_finalBossNode;
        int32_t m_node;
        bool m_cleared;
        int32_t m_zone;
        bool m_firstStory;
        bool m_secondStory;
        int32_t m_visits;
        int32_t m_aliens;
        bool m_trade;
        bool m_blink;
    };
    // Node 9 is the boss node, node 8 the first alien node.
    const CCase cases[] = {
        {"a new station", 0, false, 0, false, 0, false, false, 0, 0, false, false},
        {"a minute after it came", 60040, false, 0, false, 0, false, false, 0, 0, false, true},
        {"not at the final boss's node", 60040, true, 0, false, 0, false, false, 0, 0, false, false},
        {"the boss beaten at its node", 0, false, 9, true, 0, false, false, 0, 0, false, true},
        {"the boss still there", 0, false, 9, false, 0, false, false, 0, 0, false, false},
        {"the alien station's first story told", 0, false, 8, false, 1, true, false, 0, 0, false, true},
        {"its story waits for a trade", 0, false, 8, false, 1, true, false, 2, 0, true, false},
        {"its story goes on after the trade", 0, false, 8, false, 1, true, true, 2, 0, true, true},
        {"zone 0's waits for a friendly alien", 0, false, 8, false, 0, true, false, 2, 1, false, false},
        {"zone 0's before the alien came", 0, false, 8, false, 0, true, false, 2, 0, false, true},
        {"the last zone's never waits", 0, false, 8, false, 4, true, false, 2, 0, true, true},
    };
    m_hud.m_visible = true;
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        CStation& station = MakeStation();
        m_game.m_playState.m_finalBossNode = c.m_finalBossNode;
        m_world.m_nodes.m_current = c.m_node;
        m_world.m_zone = c.m_zone;
        CZoneProgress& progress = m_world.m_progress[static_cast<size_t>(c.m_zone)];
        progress = CZoneProgress();
        progress.m_cleared = c.m_cleared;
        progress.m_alienVisits = c.m_visits;
        progress.m_tradeDone = c.m_trade;
        m_world.m_economy.m_friendlyAliens = c.m_aliens;
        m_missions.m_state.m_alienStation = CAlienStationFlags();
        m_missions.m_state.m_alienStation.m_alienChatDone[2 * c.m_zone] = c.m_firstStory;
        if (2 * c.m_zone + 1 < kAlienStationChats)
            m_missions.m_state.m_alienStation.m_alienChatDone[2 * c.m_zone + 1] = c.m_secondStory;
        m_game.m_gameTime += c.m_age;
        Frame();
        EXPECT_EQ(station.IsDockHintBlinking(), c.m_blink);
        EXPECT_EQ(m_hud.m_icons[2].m_shown, 1);
        EXPECT_EQ(m_hud.m_icons[2].m_blink, c.m_blink ? 1 : 0);
        m_objects.QueueDelete(station.GetId());
        Frame();
    }
    // Without the permission the icon goes.
    m_missions.m_state.m_permissions.m_stationIconHints = false;
    CStation& station = MakeStation();
    Frame();
    EXPECT_EQ(m_hud.m_icons[2].m_shown, 0);
    EXPECT_FALSE(station.IsDockHintBlinking());
}

TEST_F(StationTest, DockedModesFreezeTheWorldUnlessTheWarpSaysNot)
{
    struct CCase
    {
        int32_t m_warpState;
        int32_t m_mode;
        bool m_frozen;
    };
    // Warping in (state 3, mode 2) and leaving a boss node (state 1, mode 1) keep the world going.
    const CCase cases[] = {{0, 1, true}, {0, 2, true}, {3, 2, false}, {3, 1, true}, {1, 1, false}, {1, 2, true}};
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_warpState) + " " + std::to_string(c.m_mode));
        CStation& station = MakeStation();
        m_game.m_warpState = c.m_warpState;
        m_game.m_worldFrozen = false;
        m_game.m_playerDocked = false;
        station.GetBody().m_velocity = CVector2(2.0f, 0.0f);
        station.SetDocked(c.m_mode);
        EXPECT_EQ(station.GetHeader().m_dockMode, c.m_mode);
        EXPECT_EQ(m_game.m_worldFrozen, c.m_frozen);
        EXPECT_TRUE(m_game.m_playerDocked);
        EXPECT_FALSE(station.GetHeader().m_spareFlag);
        EXPECT_TRUE(station.GetEngines().IsOff());
        EXPECT_EQ(station.GetBody().m_velocity, CVector2());
    }
    m_game.m_warpState = 0;
}

TEST_F(StationTest, BackInPlayWithoutAShipTheStationAsksForItsMenuUnlessItIsStillWarpingIn)
{
    struct CCase
    {
        const char* m_what;
        int32_t m_warpState;
        int32_t m_tutorialStep;
        bool m_asks;
    };
    const CCase cases[] = {
        {"in play", 0, kNoTutorialStep, true},
        {"the tutorial's fifth step keeps it quiet", 0, 5, false},
        {"still warping in: dropped", 3, kNoTutorialStep, false},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        m_frontEnd.m_requested.clear();
        m_game.m_warpState = c.m_warpState;
        m_missions.m_state.m_tutorialStep = c.m_tutorialStep;
        CStation& station = MakeStation();
        station.SetDocked(1);
        m_game.m_worldFrozen = true;
        station.SetDocked(0);
        EXPECT_FALSE(m_game.m_worldFrozen);
        EXPECT_FALSE(m_game.m_playerDocked);
        EXPECT_TRUE(station.GetHeader().m_spareFlag);
        EXPECT_FALSE(station.GetEngines().IsOff());
        Frame();
        EXPECT_EQ(m_frontEnd.m_requested, c.m_asks ? std::vector<int32_t>{2} : std::vector<int32_t>{});
        // The request is made once.
        Frame();
        EXPECT_EQ(m_frontEnd.m_requested.size(), c.m_asks ? 1u : 0u);
        m_objects.QueueDelete(station.GetId());
    }
}

TEST_F(StationTest, AtABossNodeItWarpsOutOnceEveryPortIsClosedWithoutStoppingTheWorld)
{
    CStation& station = MakeStation();
    CPlayerShip& ship = MakeShip(CVector2(kAt - 400.0f, kAt));
    Frame();
    station.GetPort(1)->Open();
    m_game.m_warpState = 1;
    Frame(3);
    EXPECT_EQ(station.GetHeader().m_dockMode, 0) << "a port is open";
    station.GetPort(1)->Close();
    ASSERT_TRUE(RunUntil([&] { return station.GetHeader().m_dockMode != 0; }));
    EXPECT_EQ(station.GetHeader().m_dockMode, 1);
    EXPECT_EQ(m_objects.GetWarpCount(), 1);
    EXPECT_FALSE(m_game.m_worldFrozen);
    EXPECT_FALSE(ship.GetHeader().m_frozen);
    m_game.m_warpState = 0;
}

TEST_F(StationTest, ALaunchTakesAFreePortAndWaitsForOneWhileBothAreBlocked)
{
    struct CCase
    {
        const char* m_what;
        bool m_rockAtFirst;
        bool m_rockAtSecond;
        bool m_secondPortWanted;
        int32_t m_port;
        float m_angle;
    };
    const CCase cases[] = {
        {"nothing near: port 0 facing left", false, false, false, 0, 180.0f},
        {"nothing near, the second port chosen: port 1 facing right", false, false, true, 1, 0.0f},
        {"port 1 blocked: port 0", false, true, true, 0, 180.0f},
        {"port 0 blocked, port 1 chosen and free", true, false, true, 1, 0.0f},
        {"port 1 free but not chosen: port 0 all the same", true, false, false, 0, 180.0f},
        {"both blocked: none until the deadline, then port 0", true, true, false, 0, 180.0f},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        m_objects.Clear();
        m_frontEnd.m_requested.clear();
        CStation& station = MakeStation();
        CPlayerShip& ship = DockedShip(station);
        std::vector<CGameObject*> rocks;
        for (const bool rock : {c.m_rockAtFirst, c.m_rockAtSecond})
        {
            if (!rock)
                continue;
            const float side = rocks.size() == 0 && c.m_rockAtFirst ? -1.0f : 1.0f;
            // Too heavy for the push to move it off.
            CGameObject& asteroid = MakeObject(OBJECT_KIND_ASTEROID, CVector2(kAt + side * (kCatchment + 20.0f), kAt + 10.0f));
            asteroid.GetBody().m_mass = 10000;
            asteroid.GetBody().m_velocityLimit = 100;
            rocks.push_back(&asteroid);
        }
        m_frontEnd.m_flags.m_secondPort = c.m_secondPortWanted;
        // Unloaded: the station asks for its menu first, and waits while it is up.
        station.GetAI()->m_unloadingDone = true;
        station.GetAI()->m_mode = STATION_AI_DOCKED;
        Frame();
        const uint32_t asked = m_game.m_gameTime;
        EXPECT_EQ(m_frontEnd.m_requested, std::vector<int32_t>{2});
        EXPECT_EQ(station.GetLaunchPhase(), STATION_LAUNCH_MENU);
        // The ports' patience counts from the first attempt.
        EXPECT_EQ(station.GetLaunchDeadline(), asked + CStation::kLaunchPatience);
        Frame(3);
        EXPECT_EQ(station.GetPort(0)->GetLaunchQueueLength() + station.GetPort(1)->GetLaunchQueueLength(), 0);
        // The player leaves the menu.
        station.SetLaunchPhase(STATION_LAUNCH_LEAVE);
        Frame();
        if (c.m_rockAtFirst && c.m_rockAtSecond)
        {
            // The rocks are pushed away from the station, and the ports wait.
            for (CGameObject* rock : rocks)
            {
                const CVector2 away = rock->GetPosition() - station.GetPosition();
                EXPECT_GT(rock->GetBody().m_velocity.x * away.x + rock->GetBody().m_velocity.y * away.y, 0.0f);
            }
            EXPECT_EQ(station.GetPort(0)->GetLaunchQueueLength(), 0);
            EXPECT_EQ(station.GetLaunchPhase(), STATION_LAUNCH_LEAVE);
            ASSERT_TRUE(RunUntil([&] { return station.GetLaunchPhase() == STATION_LAUNCH_IDLE; }, 200));
            // Launched on the first frame past the deadline.
            EXPECT_GT(m_game.m_gameTime, asked + CStation::kLaunchPatience);
            EXPECT_LE(m_game.m_gameTime, asked + CStation::kLaunchPatience + 40);
        }
        EXPECT_EQ(station.GetLaunchPhase(), STATION_LAUNCH_IDLE);
        EXPECT_EQ(station.GetLaunchDeadline(), 0u);
        EXPECT_FALSE(station.GetAI()->m_unloadingDone);
        EXPECT_EQ(station.GetAI()->m_mode, STATION_AI_IDLE);
        EXPECT_EQ(m_camera.GetFollowedId(), ship.GetId());
        EXPECT_FLOAT_EQ(ship.GetAngle(), c.m_angle);
        const CDockingPort& used = *station.GetPort(c.m_port);
        const CDockingPort& other = *station.GetPort(1 - c.m_port);
        EXPECT_TRUE(used.GetLaunchQueueLength() == 1 || used.GetHeldObject() == ship.GetId());
        EXPECT_EQ(other.GetLaunchQueueLength(), 0);
        EXPECT_NE(other.GetHeldObject(), ship.GetId());
    }
}

TEST_F(StationTest, TheDirectLaunchSkipsTheMenuAndNeverQueuesTheShipTwice)
{
    CStation& station = MakeStation();
    CPlayerShip& ship = DockedShip(station);
    CCargoHold& hold = ship.GetLoadout()->m_cargoHold;
    hold.m_gems[0] = 5;
    hold.m_itemCount = 5;

    // The campaign is complete and the node still has resources: out at once through port 0,
    // with one kind of cargo left in the stock.
    m_missions.m_state.m_mode = MISSION_MODE_COMPLETE;
    m_world.m_nodes.m_hasResources = true;
    station.GetAI()->m_unloadingDone = true;
    Frame();
    EXPECT_TRUE(m_frontEnd.m_requested.empty());
    EXPECT_EQ(m_world.m_nodes.m_resourceZones, std::vector<int32_t>{0});
    EXPECT_EQ(m_world.m_economy.m_gems[0], 5);
    EXPECT_EQ(hold.m_gems[0], 0);
    EXPECT_FLOAT_EQ(ship.GetAngle(), 0.0f);
    EXPECT_EQ(station.GetPort(0)->GetLaunchQueueLength() + (station.GetPort(0)->GetHeldObject() == ship.GetId() ? 1 : 0), 1);
    EXPECT_FALSE(station.GetAI()->m_unloadingDone);

    // In the last zone with its drive pod out there both launches apply; the menu's launch went,
    // so the direct one stays out of it.
    m_objects.Clear();
    m_missions.m_state.m_mode = MISSION_MODE_STORY;
    m_world.m_zone = 4;
    m_missions.m_state.m_bossChat.m_drivePodCreated = true;
    CStation& last = MakeStation();
    CPlayerShip& docked = DockedShip(last);
    docked.GetLoadout()->m_cargoHold.m_gems[1] = 3;
    docked.GetLoadout()->m_cargoHold.m_itemCount = 3;
    m_game.m_gameFlowMode = 2;
    last.GetAI()->m_unloadingDone = true;
    Frame();
    EXPECT_EQ(last.GetPort(0)->GetLaunchQueueLength() + (last.GetPort(0)->GetHeldObject() == docked.GetId() ? 1 : 0), 1);
    EXPECT_FLOAT_EQ(docked.GetAngle(), 180.0f);
    EXPECT_EQ(docked.GetLoadout()->m_cargoHold.m_gems[1], 3) << "no cargo deposited by a direct launch";
    m_game.m_gameFlowMode = 0;
}

TEST_F(StationTest, CallsCloserThanAQuarterOfASecondAreOne)
{
    CStation& station = MakeStation();
    station.Summon(CVector2(100.0f, 100.0f));
    EXPECT_EQ(station.GetAI()->m_mode, STATION_AI_DOCK_ASKED);
    EXPECT_EQ(station.GetAI()->m_callTime, m_game.m_gameTime);
    m_game.m_gameTime += 240;
    station.Summon(CVector2(200.0f, 200.0f));
    EXPECT_EQ(station.GetAI()->m_mode, STATION_AI_DOCK_ASKED);
    m_game.m_gameTime += 20;
    station.Summon(CVector2(300.0f, 300.0f));
    EXPECT_EQ(station.GetAI()->m_mode, STATION_AI_COME);
    EXPECT_EQ(station.GetAI()->m_targetPosition, CVector2(300.0f, 300.0f));
    EXPECT_EQ(station.GetAI()->m_callTime, m_game.m_gameTime);

    // A game's first call is taken even in its first quarter second.
    m_objects.Clear();
    m_game.m_gameTime = 120;
    CStation& early = MakeStation();
    early.Summon(CVector2(100.0f, 100.0f));
    EXPECT_EQ(early.GetAI()->m_mode, STATION_AI_DOCK_ASKED);
}

TEST_F(StationTest, TheSuperWeaponRidesItsTurretToTheTargetAndIsSpentFourSecondsAfterIt)
{
    CStation& station = MakeStation();
    FitTurrets(station, 2);
    Frame();
    CGameObject& queen = MakeObject(OBJECT_KIND_ENEMY_FIGHTER, CVector2(kAt + 300.0f, kAt));
    queen.GetBody().m_radius = 20.0f;
    m_missions.m_state.m_finale.m_queenId = queen.GetId();

    CStationSuperWeapon& weapon = station.GetSuperWeapon();
    weapon.Fire();
    EXPECT_TRUE(weapon.IsActive());
    EXPECT_TRUE(weapon.HasFired());
    EXPECT_EQ(station.GetCompositeBody().GetBodySprite()->GetRenderSprite()->m_frame, 1);
    CRenderSprite* shot = weapon.GetShotSprite()->GetRenderSprite();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->m_frame, 2);
    EXPECT_EQ(shot->m_layer, 11);
    EXPECT_TRUE(shot->IsVisible());
    CTurret& rider = *station.GetTurrets().GetTurret(0);
    EXPECT_EQ(rider.m_sprite.GetRenderSprite()->m_layer, 12);

    // The shot closes on the target 6 units a frame, the first turret on it and held.
    Frame();
    EXPECT_NEAR(weapon.GetShotPosition().x, kAt + 6.0f, 1e-3f);
    EXPECT_TRUE(rider.m_disabled);
    CVector2 riding;
    rider.m_sprite.GetPosition(riding);
    EXPECT_EQ(riding, weapon.GetShotPosition());
    auto& target = static_cast<CRecordingObject&>(queen);
    ASSERT_TRUE(RunUntil([&] { return !target.m_damage.empty(); }, 60));
    // Struck within its radius and 70 more.
    EXPECT_LT(queen.GetPosition().x - weapon.GetShotPosition().x, 20.0f + CStationSuperWeapon::kStrikeMargin);
    EXPECT_EQ(target.m_damage[0].m_damageKind, 3);
    EXPECT_EQ(target.m_damage[0].m_amount, 99999);

    // The target gone: the boss explosion at the shot, then four seconds on the weapon is spent.
    m_objects.QueueDelete(queen.GetId());
    Frame(2);
    ASSERT_EQ(Effects().back(), "BossExplosion");
    EXPECT_EQ(m_effects.m_emitters.back().m_position, weapon.GetShotPosition());
    EXPECT_EQ(m_effects.m_emitters.back().m_velocity, CVector2(1.0f, 0.0f));
    EXPECT_TRUE(m_effects.m_emitters.back().m_started);
    const uint32_t end = weapon.GetEndTime();
    EXPECT_EQ(end, m_game.m_gameTime - 40 + CStationSuperWeapon::kAfterglowMs);
    ASSERT_TRUE(RunUntil([&] { return !weapon.IsActive(); }, 120));
    // Spent on the first frame past the end time.
    EXPECT_GT(m_game.m_gameTime, end);
    EXPECT_LE(m_game.m_gameTime, end + 40);
    EXPECT_TRUE(m_missions.m_state.m_finale.m_queenDestroyed);
    EXPECT_EQ(rider.m_health, 0);
    EXPECT_FALSE(rider.m_sprite.GetRenderSprite()->IsVisible());
    EXPECT_FALSE(shot->IsVisible());
    EXPECT_EQ(station.GetTurrets().CountLiveTurrets(), 1);
}

TEST_F(StationTest, TheShipServicesDriveTheStationForTheWarpsAndTheCall)
{
    CStation& station = MakeStation();
    CShipServices services;
    services.SetStationEngineHold(station, true);
    EXPECT_TRUE(station.GetEngines().IsHeld());
    services.SetStationEnginesOff(station, true);
    EXPECT_TRUE(station.GetEngines().IsOff());
    services.SummonStation(station, CVector2(10.0f, 20.0f));
    EXPECT_EQ(station.GetAI()->m_mode, STATION_AI_DOCK_ASKED);

    // The solar arrays fold for the warp, open on arrival and fold again to leave.
    services.SetStationPartsFrame(station, 15);
    for (int32_t part = 0; part < 6; ++part)
        EXPECT_EQ(station.GetCompositeBody().GetPart(part)->m_sprite.GetRenderSprite()->m_frame, part >= 2 ? 15 : 0);
    // Opening runs the arrays' frames down to the first, at the rate, and stops there.
    services.AnimateStationParts(station, true, 60.0f);
    Frame(30);
    for (int32_t part = 2; part <= 5; ++part)
        EXPECT_EQ(station.GetCompositeBody().GetPart(part)->m_sprite.GetRenderSprite()->m_frame, 0);
    services.AnimateStationParts(station, false, 60.0f);
    Frame(30);
    for (int32_t part = 2; part <= 5; ++part)
        EXPECT_EQ(station.GetCompositeBody().GetPart(part)->m_sprite.GetRenderSprite()->m_frame, 15);
}

namespace
{
using StationDeathTest = StationTest;
} // namespace

TEST_F(StationDeathTest, AStationFileWithoutWhatTheStationNeedsEndsTheProgram)
{
    struct CCase
    {
        const char* m_what;
        CStationFileSpec m_spec;
        const char* m_message;
    };
    CStationFileSpec noAnims;
    noAnims.m_anims = false;
    CStationFileSpec noPorts;
    noPorts.m_dockingPorts = false;
    CStationFileSpec onePort;
    onePort.m_ports = 1;
    CStationFileSpec noEngines;
    noEngines.m_engines = false;
    const CCase cases[] = {
        {"no animation set", noAnims, "station.txt: no \"Anims\" block"},
        {"no docking ports", noPorts, "station.txt: no \"dockingPorts\" block"},
        {"one port", onePort, "station.txt: \"dockingPorts\" gives fewer than two ports in \"numPorts\""},
        {"no engines", noEngines, "station.txt: no \"engines\" block"},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        EXPECT_EXIT(MakeStation(c.m_spec), ::testing::ExitedWithCode(kDataErrorExitCode), c.m_message);
    }
    const std::string path = WriteFile("other.txt", "SHIP\n{\nmass\t1\n}\n");
    ObjectId id = 0;
    ASSERT_TRUE(m_objects.CreateObject(OBJECT_KIND_STATION, id));
    EXPECT_EXIT(FindGameObject(id)->Load(path.c_str()), ::testing::ExitedWithCode(kDataErrorExitCode),
                "other.txt: no readable \"STATION\" block");
    EXPECT_EXIT(FindGameObject(id)->Load(m_folder.File("missing.txt").c_str()),
                ::testing::ExitedWithCode(kDataErrorExitCode), "missing.txt: the station file cannot be read");
}

TEST_F(StationTest, ABrokenStationBlockIsSkippedForALaterOne)
{
    CStationFileSpec spec;
    spec.m_health = 1234;
    spec.m_before = "STATION {\n{\n}\n";
    CStation& station = MakeStation(spec);
    EXPECT_EQ(station.GetBody().m_health, 1234);
    bool told = false;
    for (int32_t i = 0; i < m_console.GetNumLines(); ++i)
        told = told || std::string(m_console.GetLine(i)).find("\"STATION\" block that does not parse is skipped") != std::string::npos;
    EXPECT_TRUE(told);
}
