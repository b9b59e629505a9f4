// The five bosses from the game's own files, each through the timeline of its fight: the star's
// bursts and its shielded armour, the magma boss's arm cycle and its stone arms, the rain boss's
// rolling switch and its opening core, the tron boss's cannon cycle with its one warning, the disc
// boss's discs flying out and home and the core they keep shut; and each one's death with its
// points and what it leaves behind. Files that lack what a boss fights with are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bossfixture.h"
#include "dataerror.h"
#include "eventlog.h"
#include "turret.h"

namespace
{
const CVector2 kBossAt(2000.0f, 2000.0f);

class BossTest : public CBossTest
{
  protected:
    // The recording manager's record of an emitter the boss holds.
    CRecordingEffects::CEmitter& Emitter(EmitterId id)
    {
        EXPECT_GE(id, 1u);
        return m_effects.m_emitters.at(id - 1);
    }

    // The boss's killing hit on its core: true when it died of it.
    bool KillThroughCore(CBoss& boss)
    {
        boss.GetBody().m_health = 5;
        StrikeAt(boss, CVector2());
        return boss.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 10);
    }

    // After a killing hit: the kill told once with the points, the boss still for four seconds
    // and then gone.
    void ExpectDeath(CBoss& boss, CEventLog& events, int32_t points)
    {
        const ObjectId id = boss.GetId();
        const int32_t kind = boss.GetKind();
        const auto kills = [&] {
            std::vector<CGameEvent> found;
            for (const CGameEvent& event : events.OfKind(GAME_EVENT_ENEMY_DESTROYED))
                if (event.m_objectKind == kind)
                    found.push_back(event);
            return found;
        };
        ASSERT_EQ(kills().size(), 1u);
        EXPECT_EQ(kills()[0].m_value, points);
        EXPECT_EQ(boss.GetDeathTime(), m_game.m_gameTime + CBoss::kBossDeathDelay);
        EXPECT_FALSE(boss.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 10)) << "no second death";
        Frame(95);
        EXPECT_TRUE(Exists(id)) << "still dying";
        Frame(10);
        EXPECT_FALSE(Exists(id));
        EXPECT_EQ(kills().size(), 1u);
    }

    // A boss file of the game's with one text replaced, written for a test.
    std::string EditedFile(const char* file, const std::string& from, const std::string& to)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string edited = text.str();
        const size_t at = edited.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            edited.replace(at, from.size(), to);
        return WriteFile("edited" + std::to_string(++m_files) + ".txt", edited);
    }
};
} // namespace

// Dormant until its zone's introduction has played; then, with its armour gone, each burst opens
// the warp, throws three small rocks a step (1.5 s, here 38 frames) apart, throws a last as the
// warp closes and rests 5 s before the warp opens again.
TEST_F(BossTest, TheStarBurstsThreeRocksEveryFiveSecondsOnceItsArmourIsGone)
{
    CStarBoss& star = MakeBoss<CStarBoss>(OBJECT_KIND_STAR_BOSS, "data\\enemies\\starBoss.txt", kBossAt);
    MakeShip(kBossAt + CVector2(0.0f, 900.0f));
    ASSERT_NE(star.GetBrain(), nullptr);
    EXPECT_EQ(star.GetSpawnAsteroidDelay(), 5000u);
    EXPECT_EQ(star.GetNumSpawnedAsteroids(), 3u);
    ASSERT_NE(star.GetWarpEffect(), kNoEmitter);
    for (int32_t part = 0; part < CStarBoss::kArmourParts; ++part)
        star.GetCompositeBody().DestroyPart(star, part);

    // Asleep while the introduction plays: nothing moves, no burst.
    m_mission.m_bossChat.m_bossIntroChatDone[0] = true;
    m_mission.m_chatId = kBossIntroChat;
    Frame(50);
    EXPECT_FALSE(Emitter(star.GetWarpEffect()).m_started);
    EXPECT_EQ(star.GetPosition(), kBossAt);
    EXPECT_TRUE(star.IsCoreInvulnerable());

    Wake(0);
    CEventLog events(m_game.m_events);
    std::vector<uint32_t> rocks;
    uint32_t opened = 0;
    uint32_t resumed = 0;
    bool pausedAtLastRock = false;
    const uint32_t start = m_game.m_gameTime;
    for (int32_t frame = 0; frame < 340; ++frame)
    {
        const bool pausedBefore = Emitter(star.GetWarpEffect()).m_paused;
        const int32_t startsBefore = Emitter(star.GetWarpEffect()).m_starts;
        events.Clear();
        Frame();
        const uint32_t now = m_game.m_gameTime - start;
        for (const CGameEvent& event : events.OfKind(GAME_EVENT_ASTEROID_CREATED))
            if (event.m_configuration == ASTEROID_EXPLOSIVE)
            {
                rocks.push_back(now);
                pausedAtLastRock = Emitter(star.GetWarpEffect()).m_paused;
            }
        if (opened == 0 && Emitter(star.GetWarpEffect()).m_starts == 1)
            opened = now;
        if (pausedBefore && Emitter(star.GetWarpEffect()).m_starts > startsBefore)
            resumed = now;
    }
    EXPECT_FALSE(star.IsCoreInvulnerable()) << "the armour is gone";
    ASSERT_EQ(opened, 40u) << "the first step only opens the warp";
    // Each step comes on the first frame past the one before plus its wait.
    const std::vector<uint32_t> expected = {opened + 1520, opened + 3040, opened + 4560, opened + 6080,
                                            opened + 6080 + 5040 + 1520};
    EXPECT_EQ(rocks, expected);
    EXPECT_EQ(resumed, opened + 6080 + 5040) << "the warp opens again with no rock";
    EXPECT_FALSE(pausedAtLastRock);

    // The rocks: small explosive ones of the star's, flying at the ship and kept by no node.
    bool wrapped = false;
    int32_t small = 0;
    const CAsteroid* last = nullptr;
    for (CGameObject* object = m_objects.GetFirstObject(nullptr); object != nullptr && !wrapped;
         object = m_objects.GetNextObject(wrapped))
    {
        const auto* rock = dynamic_cast<CAsteroid*>(object);
        if (rock == nullptr || rock->GetConfiguration() != ASTEROID_EXPLOSIVE)
            continue;
        ++small;
        EXPECT_FLOAT_EQ(rock->GetRenderScale(), 0.5f);
        EXPECT_FLOAT_EQ(rock->GetBody().m_radius, 12.0f) << "half an ordinary one's 24";
        EXPECT_EQ(rock->GetSource(), OBJECT_KIND_STAR_BOSS);
        EXPECT_TRUE(rock->IsTransient());
        last = rock;
    }
    ASSERT_GT(small, 0);
    EXPECT_GT(last->GetBody().m_velocity.y, 9.0f) << "the last rock flies at the ship below";
}

// A plate is shielded while either turret of its pair lives, whichever one: a hit on plate 3 with
// turret 0 dead and turret 1 alive does nothing. The core stays shut while any plate is left.
TEST_F(BossTest, TheStarsArmourIsShieldedWhileItsTurretsLive)
{
    CStarBoss& star = MakeBoss<CStarBoss>(OBJECT_KIND_STAR_BOSS, "data\\enemies\\starBoss.txt", kBossAt);
    CTurretGroup& turrets = star.GetTurretGroup();
    const int32_t plate = star.GetCompositeBody().GetPart(3)->m_health;
    turrets.GetTurret(0)->m_health = 0;
    StrikePart(star, 3);
    EXPECT_FALSE(star.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 10));
    EXPECT_EQ(star.GetCompositeBody().GetPart(3)->m_health, plate) << "turret 1 still shields it";

    turrets.GetTurret(1)->m_health = 0;
    StrikePart(star, 3);
    EXPECT_FALSE(star.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 10));
    EXPECT_EQ(star.GetCompositeBody().GetPart(3)->m_health, plate - 10);

    // Its core: shut while plates are left, and asteroids (its own rocks) never hurt it.
    const int32_t health = star.GetBody().m_health;
    StrikeAt(star, CVector2());
    EXPECT_FALSE(star.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 10));
    EXPECT_FALSE(star.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 2, 10));
    EXPECT_FALSE(star.Damage(OBJECT_KIND_ASTEROID, nullptr, 0, 10));
    EXPECT_EQ(star.GetBody().m_health, health);
}

// Dead, the star lets out its queen (who carries the drive pod), and pays 1000 points.
TEST_F(BossTest, TheStarDiesWithItsPointsAndLetsOutTheQueen)
{
    CStarBoss& star = MakeBoss<CStarBoss>(OBJECT_KIND_STAR_BOSS, "data\\enemies\\starBoss.txt", kBossAt);
    Wake(0);
    for (int32_t part = 0; part < CStarBoss::kArmourParts; ++part)
        star.GetCompositeBody().DestroyPart(star, part);
    Frame();
    ASSERT_FALSE(star.IsCoreInvulnerable());
    CEventLog events(m_game.m_events);
    ASSERT_TRUE(KillThroughCore(star));
    EXPECT_TRUE(Emitter(star.GetWarpEffect()).m_paused);
    ASSERT_EQ(Spawned("BossExplosion").size(), 1u);
    ExpectDeath(star, events, CStarBoss::kPoints);
    EXPECT_EQ(Count(OBJECT_KIND_ENEMY_FIGHTER, kQueenFighterConfiguration), 1);
    EXPECT_FALSE(m_world.m_progress[0].m_cleared) << "the queen clears the zone when she falls";
}

// The boss keeps its queen's definition from when its own file was read: what her file lacks is
// still named by her file when she comes out.
TEST_F(BossTest, TheQueensFileIsNamedWhenSheComesOut)
{
    const auto read = [](const char* path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    std::string queen = read("data/enemies/queenFighter.txt");
    ASSERT_NE(queen.find("rootCircle"), std::string::npos);
    queen.replace(queen.find("rootCircle"), 10, "circle");
    const std::string queenFile = WriteFile("rootlessQueen.txt", queen);
    std::string starText = read("data/enemies/starBoss.txt");
    const std::string named = "data\\enemies\\queenFighter.txt";
    ASSERT_NE(starText.find(named), std::string::npos);
    starText.replace(starText.find(named), named.size(), queenFile);
    const std::string starFile = WriteFile("star.txt", starText);
    CStarBoss& star = MakeBoss<CStarBoss>(OBJECT_KIND_STAR_BOSS, starFile.c_str(), kBossAt);
    Wake(0);
    for (int32_t part = 0; part < CStarBoss::kArmourParts; ++part)
        star.GetCompositeBody().DestroyPart(star, part);
    Frame();
    // She comes out once the boss's death has played.
    EXPECT_EXIT(
        {
            KillThroughCore(star);
            Frame(110);
        },
        ::testing::ExitedWithCode(kDataErrorExitCode),
                "rootlessQueen\\.txt: collision shapes without a \"rootCircle\"");
}

// The arms: 2 s of waiting, then out at 2 units a 40 ms frame, arms 0 and 2 from 100 to 300 units
// in 100 frames (stopping there exactly), arms 1 and 3 to 400; spraying from the centre and each
// arm in turn; the closing shot; back to rest exactly. A moving arm crushes; an arm never takes a
// hit for the boss.
TEST_F(BossTest, TheMagmaArmsReachOutSprayAndComeBackAndArmHitsNeverHurtIt)
{
    CMagmaBoss& magma = MakeBoss<CMagmaBoss>(OBJECT_KIND_MAGMA_BOSS, "data\\enemies\\magmaBoss.txt", kBossAt);
    Wake(CMagmaBoss::kZone);
    CCompositeBody& body = magma.GetCompositeBody();
    const auto reach = [&](int32_t arm) { return body.GetPart(CMagmaBoss::kFirstArmPart + arm)->m_sprite.m_offset.Length(); };
    EXPECT_FLOAT_EQ(reach(0), 100.0f);
    ASSERT_TRUE(RunUntil([&] { return magma.GetPhase() == MAGMA_PHASE_EXTENDING; }, 60));
    EXPECT_FALSE(magma.IsArmContact());

    // A moving arm touching the ship crushes it five times as hard; the boss takes nothing.
    StrikePart(magma, CMagmaBoss::kFirstArmPart + 1);
    EXPECT_TRUE(magma.IsArmContact());
    EXPECT_EQ(magma.GetContactDamageScale(), CMagmaBoss::kArmContactScale);
    const int32_t health = magma.GetBody().m_health;
    EXPECT_FALSE(magma.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 0, 50));
    EXPECT_EQ(magma.GetBody().m_health, health);

    Frame(100);
    EXPECT_FLOAT_EQ(reach(0), 300.0f);
    EXPECT_FLOAT_EQ(reach(2), 300.0f);
    EXPECT_FLOAT_EQ(reach(1), 300.0f) << "the long arm on its way";
    Frame(10);
    EXPECT_FLOAT_EQ(reach(0), 300.0f) << "clamped at its target";
    ASSERT_TRUE(RunUntil([&] { return magma.GetPhase() == MAGMA_PHASE_SPRAYING; }, 60));
    EXPECT_FLOAT_EQ(reach(1), 400.0f);
    EXPECT_FALSE(magma.IsArmContact()) << "still while spraying";

    // The spray: the centre, then arms 0 to 3 aiming at the next, 2 s each, then the closing shot.
    Frame();
    EXPECT_TRUE(magma.IsMainFiring());
    EXPECT_TRUE(Emitter(magma.GetMainEmitter()).m_started);
    std::vector<int32_t> order;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (order.empty() || order.back() != magma.GetAttackArm() * 10 + magma.GetNextArm())
                order.push_back(magma.GetAttackArm() * 10 + magma.GetNextArm());
            return magma.GetNextArm() == -1;
        },
        400));
    EXPECT_EQ(order, (std::vector<int32_t>{-10, 1, 12, 23, 30, -1}));
    EXPECT_FLOAT_EQ(Emitter(magma.GetArm(0).m_emitter).m_angle, 315.0f);
    // Arm 1 aimed from its reach towards arm 2's.
    CVector2 aim = magma.GetArm(2).m_targetOffset - magma.GetArm(1).m_targetOffset;
    aim.Normalise();
    EXPECT_NEAR(Emitter(magma.GetArm(1).m_emitter).m_angle, aim.GetAngle(), 1e-3f);

    // The closing shot runs till its effect ends; then the arms come home.
    Frame(20);
    EXPECT_EQ(magma.GetPhase(), MAGMA_PHASE_SPRAYING);
    m_effects.StopEmitter(magma.GetArm(0).m_emitter, false);
    ASSERT_TRUE(RunUntil([&] { return magma.GetPhase() == MAGMA_PHASE_WAITING; }, 200));
    for (int32_t arm = 0; arm < CMagmaBoss::kArms; ++arm)
        EXPECT_EQ(body.GetPart(CMagmaBoss::kFirstArmPart + arm)->m_sprite.m_offset, magma.GetArm(arm).m_restOffset);

    // With its ports' plates and crust broken the core opens, and an arm still shields nothing.
    for (int32_t part : {4, 5, 6, 7, 16, 17, 18, 19})
        body.DestroyPart(magma, part);
    Frame();
    EXPECT_FALSE(magma.IsCoreInvulnerable());
    EXPECT_TRUE(RunUntil([&] { return magma.GetPort(1)->GetState() == PORT_DESTROYED; }, 100))
        << "its port goes with its plate once nothing is in it";
    StrikePart(magma, CMagmaBoss::kFirstArmPart);
    EXPECT_FALSE(magma.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 50));
    EXPECT_EQ(magma.GetBody().m_health, health);
    StrikeAt(magma, CVector2());
    EXPECT_FALSE(magma.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 50));
    EXPECT_EQ(magma.GetBody().m_health, health - 50);
}

// Dead, the magma boss loses its arms, pays 16000 points and lets out the queen, whom the final
// zone's script follows.
TEST_F(BossTest, TheMagmaBossDiesWithItsArmsAndLetsOutTheQueen)
{
    CMagmaBoss& magma = MakeBoss<CMagmaBoss>(OBJECT_KIND_MAGMA_BOSS, "data\\enemies\\magmaBoss.txt", kBossAt);
    Wake(CMagmaBoss::kZone);
    for (int32_t part : {4, 5, 6, 7, 16, 17, 18, 19})
        magma.GetCompositeBody().DestroyPart(magma, part);
    Frame();
    CEventLog events(m_game.m_events);
    ASSERT_TRUE(KillThroughCore(magma));
    for (int32_t arm = 0; arm < CMagmaBoss::kArms; ++arm)
        EXPECT_LE(magma.GetCompositeBody().GetPart(CMagmaBoss::kFirstArmPart + arm)->m_health, 0);
    ExpectDeath(magma, events, CMagmaBoss::kPoints);
    ASSERT_EQ(Count(OBJECT_KIND_ENEMY_FIGHTER, kQueenFighterConfiguration), 1);
    CGameObject* queen = FindGameObject(m_mission.m_finale.m_queenId);
    ASSERT_NE(queen, nullptr);
    EXPECT_EQ(queen->GetConfiguration(), kQueenFighterConfiguration);
}

// The switch runs round the ring every 500 ms (here 13 frames), silencing the pod it reaches for
// 1.5 s; a pod dies with the two segments beside it; with every pod gone the core opens and the
// ports send craft out.
TEST_F(BossTest, TheRainPodsSwitchInTurnAndTheCoreOpensWhenTheRingIsBroken)
{
    CRainBoss& rain = MakeBoss<CRainBoss>(OBJECT_KIND_RAIN_BOSS, "data\\enemies\\rainBoss.txt", kBossAt);
    for (int32_t pod = 0; pod < CRainBoss::kPods; ++pod)
        EXPECT_EQ(rain.GetReenableTime(pod), 0u);
    Wake(CRainBoss::kZone);
    CTurretGroup& turrets = rain.GetTurretGroup();
    Frame();
    EXPECT_EQ(CRainBoss::GetSwitchCursor(), 1);
    EXPECT_EQ(turrets.GetTurret(1)->m_health, 0) << "pod 1 falls silent";
    EXPECT_EQ(turrets.GetTurret(2)->m_health, 1);
    Frame(13);
    EXPECT_EQ(CRainBoss::GetSwitchCursor(), 2);
    EXPECT_EQ(turrets.GetTurret(2)->m_health, 0);
    EXPECT_EQ(turrets.GetTurret(1)->m_health, 0) << "still silent";
    Frame(25);
    EXPECT_EQ(turrets.GetTurret(1)->m_health, 1) << "back on after 1.5 s";
    EXPECT_EQ(CRainBoss::GetSwitchCursor(), 3);

    // Segments 12 and 23 hold pod 0; 12 and 13 pod 1.
    CCompositeBody& body = rain.GetCompositeBody();
    body.DestroyPart(rain, 12);
    Frame();
    EXPECT_GT(body.GetPart(0)->m_health, 0);
    body.DestroyPart(rain, 23);
    Frame();
    EXPECT_LE(body.GetPart(0)->m_health, 0);
    EXPECT_EQ(turrets.GetTurret(0)->m_health, 0);
    Frame(150);
    EXPECT_EQ(turrets.GetTurret(0)->m_health, 0) << "a dead pod's turret stays off";
    EXPECT_GT(body.GetPart(1)->m_health, 0);
    body.DestroyPart(rain, 13);
    Frame();
    EXPECT_LE(body.GetPart(1)->m_health, 0);

    // The core stays shut while a pod is left.
    const int32_t health = rain.GetBody().m_health;
    StrikeAt(rain, CVector2());
    EXPECT_FALSE(rain.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 20));
    EXPECT_EQ(rain.GetBody().m_health, health);
    EXPECT_TRUE(rain.IsCoreInvulnerable());
    for (int32_t segment = 14; segment < 23; ++segment)
        body.DestroyPart(rain, segment);
    Frame();
    EXPECT_FALSE(rain.IsCoreInvulnerable());
    StrikeAt(rain, CVector2());
    EXPECT_FALSE(rain.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 20));
    EXPECT_EQ(rain.GetBody().m_health, health - 20);
    // Its ports open and send drones out, one each, every launchDelay.
    ASSERT_TRUE(RunUntil([&] { return rain.GetLastLaunchTime() != 0; }, 200));
    EXPECT_GE(rain.GetBay().CountLaunched(), 1);
}

// Dead, the rain boss pays 8000 points, clears its zone, releases the drive pod and takes every
// other enemy on screen with it.
TEST_F(BossTest, TheRainBossDiesClearingTheScreenAndReleasingTheDrivePod)
{
    m_world.m_zone = CRainBoss::kZone;
    m_game.m_onScreen = [](const CVector2&, float) { return true; };
    CRainBoss& rain = MakeBoss<CRainBoss>(OBJECT_KIND_RAIN_BOSS, "data\\enemies\\rainBoss.txt", kBossAt);
    CEnemyFighter& fighter = MakeFighter(kBossAt + CVector2(300.0f, 0.0f));
    const ObjectId fighterId = fighter.GetId();
    Wake(CRainBoss::kZone);
    for (int32_t segment = 12; segment < 24; ++segment)
        rain.GetCompositeBody().DestroyPart(rain, segment);
    Frame();
    CEventLog events(m_game.m_events);
    ASSERT_TRUE(KillThroughCore(rain));
    EXPECT_TRUE(m_world.m_progress[CRainBoss::kZone].m_cleared);
    EXPECT_TRUE(m_game.m_playState.m_bossDefeated);
    std::vector<CGameEvent> pods;
    for (const CGameEvent& event : events.OfKind(GAME_EVENT_ASTEROID_CREATED))
        if (event.m_configuration == ASTEROID_DRIVE_POD)
            pods.push_back(event);
    ASSERT_EQ(pods.size(), 1u);
    auto* pod = dynamic_cast<CAsteroid*>(FindGameObject(pods[0].m_object));
    ASSERT_NE(pod, nullptr);
    EXPECT_EQ(pod->GetSource(), OBJECT_KIND_RAIN_BOSS);
    EXPECT_FALSE(pod->IsTransient()) << "kept with the node";
    EXPECT_TRUE(Exists(fighterId));
    ExpectDeath(rain, events, CRainBoss::kPoints);
    EXPECT_FALSE(Exists(fighterId)) << "the screen is cleared";
}

// One clock of 10 s: charging to 4 s, the warning from 4 s to 6.4 s (the small turrets silent,
// the warning heard once), the cannons firing to 10 s; then again.
TEST_F(BossTest, TheTronCycleWarnsOnceAndFiresItsCannons)
{
    EXPECT_EQ(CTronBoss::PhaseAt(3999.0f, 10000.0f, 4000.0f), CTronBoss::TRON_CHARGING);
    EXPECT_EQ(CTronBoss::PhaseAt(4001.0f, 10000.0f, 4000.0f), CTronBoss::TRON_WARNING);
    EXPECT_EQ(CTronBoss::PhaseAt(6400.0f, 10000.0f, 4000.0f), CTronBoss::TRON_WARNING);
    EXPECT_EQ(CTronBoss::PhaseAt(6401.0f, 10000.0f, 4000.0f), CTronBoss::TRON_FIRING);

    CTronBoss& tron = MakeBoss<CTronBoss>(OBJECT_KIND_TRON_BOSS, "data\\enemies\\tronBoss.txt", kBossAt);
    CTurretGroup& turrets = tron.GetTurretGroup();
    CTurret& cannon = *turrets.GetTurret(CTronBoss::kFirstBigTurret);
    EXPECT_FLOAT_EQ(cannon.m_fireInterval, 10000.0f);
    EXPECT_FLOAT_EQ(cannon.m_chargeTime, 4000.0f);
    EXPECT_TRUE(cannon.m_disabled) << "the boss drives its cannons itself";
    EXPECT_STREQ(tron.GetWarningSound().GetName(), "data\\sfx\\enemies\\tronWarning.wav");
    Wake(CTronBoss::kZone);
    Frame();
    const uint32_t start = cannon.m_lastShotTime;
    ASSERT_EQ(start, m_game.m_gameTime) << "a cycle begins";
    const auto at = [&](uint32_t ms) {
        while (m_game.m_gameTime < start + ms)
            Frame();
    };
    at(3960);
    EXPECT_FALSE(turrets.GetTurret(0)->m_disabled);
    EXPECT_TRUE(Emitter(cannon.m_notFiringEffect).m_started) << "the cannon glows as it charges";
    EXPECT_FALSE(Emitter(cannon.m_weaponEffect).m_started);
    EXPECT_EQ(tron.GetWarningsPlayed(), 0);
    at(5000);
    EXPECT_TRUE(turrets.GetTurret(0)->m_disabled);
    EXPECT_TRUE(turrets.GetTurret(5)->m_disabled);
    EXPECT_EQ(tron.GetWarningsPlayed(), 1);
    EXPECT_TRUE(CTronBoss::IsWarningPlayed());
    at(6360);
    EXPECT_FALSE(Emitter(cannon.m_weaponEffect).m_started);
    at(6480);
    EXPECT_TRUE(Emitter(cannon.m_weaponEffect).m_started) << "the cannons fire";
    EXPECT_EQ(tron.GetWarningsPlayed(), 1) << "once a cycle";
    at(10040);
    EXPECT_EQ(cannon.m_lastShotTime, m_game.m_gameTime) << "the next cycle";
    at(14800);
    EXPECT_EQ(tron.GetWarningsPlayed(), 2);
    at(16000);
    EXPECT_EQ(tron.GetWarningsPlayed(), 2);
}

// Its core opens once parts 10 and 23 are broken; an outer plate's loss costs the first living
// turret 999; dead, it pays 4000 points, clears its zone and releases the drive pod.
TEST_F(BossTest, TheTronCoreOpensWithItsLocksAndItDiesWithItsPoints)
{
    m_world.m_zone = CTronBoss::kZone;
    CTronBoss& tron = MakeBoss<CTronBoss>(OBJECT_KIND_TRON_BOSS, "data\\enemies\\tronBoss.txt", kBossAt);
    Wake(CTronBoss::kZone);
    CTurretGroup& turrets = tron.GetTurretGroup();
    turrets.GetTurret(0)->m_health = 0;
    const int32_t third = turrets.GetTurret(2)->m_health;
    tron.GetCompositeBody().GetPart(24)->m_health = 5;
    StrikePart(tron, 24);
    EXPECT_FALSE(tron.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 10));
    EXPECT_FALSE(turrets.GetTurret(1)->IsAlive()) << "the first living turret took 999";
    EXPECT_EQ(turrets.GetTurret(2)->m_health, third);

    tron.GetCompositeBody().DestroyPart(tron, 10);
    Frame();
    EXPECT_TRUE(tron.IsCoreInvulnerable());
    tron.GetCompositeBody().DestroyPart(tron, 23);
    Frame();
    EXPECT_FALSE(tron.IsCoreInvulnerable());
    CEventLog events(m_game.m_events);
    ASSERT_TRUE(KillThroughCore(tron));
    EXPECT_TRUE(m_world.m_progress[CTronBoss::kZone].m_cleared);
    ExpectDeath(tron, events, CTronBoss::kPoints);
    EXPECT_EQ(Count(OBJECT_KIND_ASTEROID, ASTEROID_DRIVE_POD), 1);
}

// Four discs dock round the boss; 4 s after it wakes they fly out together at 6 units an update,
// curving 1.2 degrees an update, come home after 15 s and dock again. The guns' silence moves on
// every 2 s. The core opens only once the last disc has gone.
TEST_F(BossTest, TheDiscsFlyOutAndHomeAndTheCoreOpensAfterTheLast)
{
    m_world.m_zone = CDiscBoss::kZone;
    CDiscBoss& disc = MakeBoss<CDiscBoss>(OBJECT_KIND_DISC_BOSS, "data\\enemies\\discBoss.txt", kBossAt);
    ASSERT_EQ(Count(OBJECT_KIND_BOSS_DISC), CDiscBoss::kSlots);
    EXPECT_EQ(disc.GetSlot(0).m_offset, CVector2(63.0f, -63.0f));
    EXPECT_EQ(disc.GetSlot(3).m_offset, CVector2(-63.0f, 63.0f));
    EXPECT_TRUE(disc.GetTurretGroup().GetTurret(0)->m_disabled);
    Wake(CDiscBoss::kZone);
    Frame();
    const uint32_t awake = disc.GetActivationTime();
    EXPECT_EQ(awake, m_game.m_gameTime + CDiscBoss::kActivationDelay);
    Frame(99);
    EXPECT_EQ(disc.GetSlot(2).m_state, CDiscSlot::DOCKED) << "held while it wakes";
    Frame(2);
    for (int32_t slot = 0; slot < CDiscBoss::kSlots; ++slot)
        EXPECT_EQ(disc.GetSlot(slot).m_state, CDiscSlot::OUT) << slot;
    EXPECT_NEAR(disc.GetSlot(2).m_direction.GetAngle(), 45.0f + disc.GetSlot(2).m_spin, 0.01f);
    EXPECT_TRUE(Emitter(disc.GetSlot(2).m_engine).m_started);
    auto* first = dynamic_cast<CBossDisc*>(FindGameObject(disc.GetSlot(2).m_disc));
    ASSERT_NE(first, nullptr);
    Frame();
    const CVector2 before = first->GetPosition();
    Frame();
    EXPECT_NEAR((first->GetPosition() - before).Length(), 6.0f, 0.01f);
    EXPECT_EQ(disc.GetSilentTurret(), 1) << "the guns' silence moved on as it woke";
    Frame(50);
    EXPECT_EQ(disc.GetSilentTurret(), 2) << "and again 2 s later";

    ASSERT_TRUE(RunUntil([&] { return disc.GetSlot(2).m_state == CDiscSlot::RETURNING; }, 400));
    ASSERT_TRUE(RunUntil([&] { return disc.GetSlot(2).m_state == CDiscSlot::DOCKED; }, 600));
    EXPECT_NEAR((first->GetPosition() - (disc.GetPosition() + disc.GetSlot(2).m_offset)).Length(), 0.0f, 7.3f);
    EXPECT_TRUE(Emitter(disc.GetSlot(2).m_trail).m_paused);

    // The core: shut while a disc is left, open once the last has gone.
    const int32_t health = disc.GetBody().m_health;
    for (int32_t slot = 0; slot < CDiscBoss::kSlots; ++slot)
        if (CGameObject* each = FindGameObject(disc.GetSlot(slot).m_disc))
            EXPECT_TRUE(each->Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 9999));
    Frame(5);
    StrikeAt(disc, CVector2());
    EXPECT_FALSE(disc.Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 20));
    EXPECT_EQ(disc.GetBody().m_health, health) << "the discs are dying, not gone";
    EXPECT_TRUE(disc.IsCoreInvulnerable());
    Frame(20);
    EXPECT_EQ(Count(OBJECT_KIND_BOSS_DISC), 0);
    EXPECT_FALSE(disc.IsCoreInvulnerable());
    CEventLog events(m_game.m_events);
    ASSERT_TRUE(KillThroughCore(disc));
    EXPECT_TRUE(m_world.m_progress[CDiscBoss::kZone].m_cleared);
    ExpectDeath(disc, events, CDiscBoss::kPoints);
    EXPECT_EQ(Count(OBJECT_KIND_ASTEROID, ASTEROID_DRIVE_POD), 1);
}

// A disc jumps to its slot's point each frame, but the step after the jump carries only what
// pushed it: flying its path it has no velocity of its own (nor do its trail and engine), a knock
// moves it off the path by the knock, and the emitters carry that. Run into the world's edge it
// is held at 1, however long it slides along it.
TEST_F(BossTest, ADiscMovesByItsSlotAndCarriesOnlyWhatPushedIt)
{
    m_world.m_zone = CDiscBoss::kZone;
    CDiscBoss& disc = MakeBoss<CDiscBoss>(OBJECT_KIND_DISC_BOSS, "data\\enemies\\discBoss.txt", kBossAt);
    Wake(CDiscBoss::kZone);
    Frame(102);
    ASSERT_EQ(disc.GetSlot(2).m_state, CDiscSlot::OUT);
    auto* first = dynamic_cast<CBossDisc*>(FindGameObject(disc.GetSlot(2).m_disc));
    ASSERT_NE(first, nullptr);
    Frame(2);
    const CVector2 before = first->GetPosition();
    Frame();
    EXPECT_NEAR((first->GetPosition() - before).Length(), 6.0f, 0.01f) << "it flies its path";
    EXPECT_EQ(first->GetBody().m_velocity, CVector2());
    Frame();
    EXPECT_EQ(Emitter(disc.GetSlot(2).m_trail).m_velocity, CVector2());
    EXPECT_EQ(Emitter(disc.GetSlot(2).m_engine).m_velocity, CVector2());

    // A knock of (3, -2) a frame, as a collision leaves it: off the path by that much. (The
    // discs, made after the boss, move before it in a frame: each jumps to the point its slot
    // laid the frame before.)
    first->GetBody().m_velocity = CVector2(3.0f, -2.0f);
    const CVector2 target = disc.GetSlot(2).m_target;
    Frame();
    EXPECT_EQ(first->GetPosition() - target, CVector2(3.0f, -2.0f));
    EXPECT_EQ(first->GetBody().m_velocity, CVector2(3.0f, -2.0f));
    Frame();
    EXPECT_EQ(Emitter(disc.GetSlot(2).m_trail).m_velocity, CVector2(75.0f, -50.0f));
    EXPECT_EQ(Emitter(disc.GetSlot(2).m_engine).m_velocity, CVector2(75.0f, -50.0f));

    // A rock drifting into another disc: the contact knocks that disc off its path. (The rock
    // has a shape behind its bounding circle, as the game's rocks do: shapes are what touch.)
    auto* second = dynamic_cast<CBossDisc*>(FindGameObject(disc.GetSlot(0).m_disc));
    ASSERT_NE(second, nullptr);
    std::string rock = AsteroidDefText("drivePod", 50);
    rock.replace(rock.find("numObj\t1"), 8, "numObj\t2");
    rock.insert(rock.rfind("}\n}\n"), "s1\n{\ntype\tcircle\nradius\t12\noffset\t0, 0\n}\n");
    GetAsteroidDefs().Free();
    m_defs = ParseBlockText(AsteroidDefsText({rock}));
    ASSERT_TRUE(m_defs);
    GetAsteroidDefs().Load(*m_defs);
    // It lies 20 below the point the disc jumps to next.
    const CVector2 below = disc.GetSlot(0).m_target + CVector2(0.0f, 20.0f);
    CAsteroid* pod = CreateAsteroid(false, ASTEROID_DRIVE_POD, nullptr, &below);
    ASSERT_NE(pod, nullptr);
    pod->GetPosition() = below;
    pod->GetBody().m_previousPosition = below;
    pod->GetBody().m_force = CVector2();
    pod->GetBody().m_velocity = CVector2(0.0f, -1.5f);
    ASSERT_TRUE(RunUntil([&] { return second->IsHit(); }, 3));
    const CVector2 knock = second->GetBody().m_velocity;
    EXPECT_GT(knock.Length(), 0.99f);
    // The rock is taken away so that it touches only once; the disc, hit, keeps its point.
    m_objects.QueueDelete(pod->GetId());
    const CVector2 path = disc.GetSlot(0).m_target;
    Frame();
    EXPECT_EQ(second->GetBody().m_velocity, second->GetPosition() - path);
    EXPECT_NEAR(second->GetBody().m_velocity.x, knock.x, 1e-3f);
    EXPECT_NEAR(second->GetBody().m_velocity.y, knock.y, 1e-3f);
}

// A disc launched from slot 3 heads left; beside the world's left edge its path runs into it,
// and it slides along the edge at x = 1 with no speed of its own: the body's walls, a radius in,
// would push it off every frame and the pushes would build up into speed.
TEST_F(BossTest, ADiscRunIntoTheWorldsEdgeIsHeldThere)
{
    m_world.m_zone = CDiscBoss::kZone;
    CDiscBoss& disc =
        MakeBoss<CDiscBoss>(OBJECT_KIND_DISC_BOSS, "data\\enemies\\discBoss.txt", CVector2(400.0f, 2000.0f));
    Wake(CDiscBoss::kZone);
    Frame(102);
    ASSERT_EQ(disc.GetSlot(3).m_state, CDiscSlot::OUT);
    auto* slid = dynamic_cast<CBossDisc*>(FindGameObject(disc.GetSlot(3).m_disc));
    ASSERT_NE(slid, nullptr);
    int32_t held = 0;
    float fastest = 0.0f;
    float leftmost = slid->GetPosition().x;
    while (disc.GetSlot(3).m_state == CDiscSlot::OUT)
    {
        Frame();
        held += slid->GetPosition().x == 1.0f ? 1 : 0;
        fastest = std::max(fastest, slid->GetBody().m_velocity.Length());
        leftmost = std::min(leftmost, slid->GetPosition().x);
    }
    EXPECT_GT(held, 10) << "it slid along the edge";
    EXPECT_GT(leftmost, 0.0f) << "never past it";
    EXPECT_EQ(fastest, 0.0f);
}

// A disc's decoration spins up and down between its limits; a touch makes the boss skip one step
// of its path; a disc crushes the ship twice as hard as a plain contact and pays nothing.
TEST_F(BossTest, ADiscSpinsWithinItsLimitAndHitsTwiceAsHard)
{
    CDiscBoss& disc = MakeBoss<CDiscBoss>(OBJECT_KIND_DISC_BOSS, "data\\enemies\\discBoss.txt", kBossAt);
    auto* one = dynamic_cast<CBossDisc*>(FindGameObject(disc.GetSlot(0).m_disc));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetContactDamageScale(), CBossDisc::kContactScale);
    one->SetSpin(0.0f, -0.2f, 10.0f);
    int32_t updates = 0;
    while (one->GetSpinChange() < 0.0f && updates < 100)
    {
        one->Update();
        ++updates;
    }
    EXPECT_EQ(updates, 51);
    EXPECT_NEAR(one->GetSpin(), -10.2f, 1e-3f);
    CEventLog events(m_game.m_events);
    EXPECT_TRUE(one->Damage(OBJECT_KIND_ASTEROID, nullptr, 0, 9999)) << "asteroids hurt discs";
    EXPECT_TRUE(events.OfKind(GAME_EVENT_ENEMY_DESTROYED).empty());
}

// What a boss fights with must be in its file: a part, a turret or a port its script reaches
// for, its warp, its blob spray, its discs. A file without one ends the run naming it and the key.
TEST_F(BossTest, ABossFileWithoutWhatItFightsWithIsRefused)
{
    struct CCase
    {
        int32_t m_kind;
        const char* m_file;
        const char* m_from;
        const char* m_to;
        const char* m_message;
    };
    const CCase cases[] = {
        {OBJECT_KIND_STAR_BOSS, "data/enemies/starBoss.txt", "\twarpEffect\tbossWarp\n", "", "no \"warpEffect\""},
        {OBJECT_KIND_STAR_BOSS, "data/enemies/starBoss.txt", "numSprites\t4", "numSprites\t3", "extraSprites/sprite3"},
        {OBJECT_KIND_STAR_BOSS, "data/enemies/starBoss.txt", "numTurrets\t8", "numTurrets\t7", "turretGroup/turret7"},
        {OBJECT_KIND_MAGMA_BOSS, "data/enemies/magmaBoss.txt", "\tblobEmitter\tmagmaBlob\n", "", "no \"blobEmitter\""},
        {OBJECT_KIND_MAGMA_BOSS, "data/enemies/magmaBoss.txt", "numPorts\t4", "numPorts\t3", "dockingPorts/port3"},
        {OBJECT_KIND_RAIN_BOSS, "data/enemies/rainBoss.txt", "numSprites\t24", "numSprites\t23", "extraSprites/sprite23"},
        {OBJECT_KIND_TRON_BOSS, "data/enemies/tronBoss.txt", "numSprites\t31", "numSprites\t30", "extraSprites/sprite30"},
        {OBJECT_KIND_DISC_BOSS, "data/enemies/discBoss.txt", "\tdisc\n\t{", "\tdiscs\n\t{", "no \"disc\""},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_message);
        const std::string file = EditedFile(c.m_file, c.m_from, c.m_to);
        EXPECT_EXIT(
            {
                ObjectId id = 0;
                m_objects.CreateObject(c.m_kind, id);
                FindGameObject(id)->Load(file.c_str());
            },
            ::testing::ExitedWithCode(kDataErrorExitCode), std::regex_replace(file, std::regex("[.]"), "[.]") + ": .*" + c.m_message);
    }
}
