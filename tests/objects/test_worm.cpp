// The worm with the real player ship and home station, spawned as explosive rocks spawn it from
// the game's own worm file: its links and looks, a chase that turns the head towards the ship, a
// cut in two that makes a new head which shrinks and grows back, the springs and distance limits,
// the damage rules, and the live-worm counter, which counts each worm once however its segments
// die and comes back to 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "stationfixture.h"
#include "asteroid.h"
#include "eventlog.h"
#include "platformdoubles.h"
#include "random.h"
#include "rendersprite.h"
#include "worm.h"

namespace
{
class WormTest : public CStationTest
{
  protected:
    void SetUp() override
    {
        CStationTest::SetUp();
        m_previousWorm = SetObjectConstructor(OBJECT_KIND_WORM, &ConstructWorm);
        m_effects.m_known.insert({"wormDie", "smallSparks"});
        g_wormCount = 0;
    }
    void TearDown() override
    {
        SetRandomSource(nullptr);
        m_objects.Clear();
        SetObjectConstructor(OBJECT_KIND_WORM, m_previousWorm);
        g_wormCount = 0;
        CStationTest::TearDown();
    }

    // A worm of 3 + draw segments spawned at the place; its segments head first. Every later
    // draw (the segments' thrust) gives the same value.
    std::vector<CWorm*> Spawn(const CVector2& at, int32_t draw)
    {
        const std::vector<CWorm*> before = Segments();
        CScriptedRandom random({draw});
        SetRandomSource(&random);
        SpawnWorm(at);
        SetRandomSource(nullptr);
        // The new head, then its followers.
        std::vector<CWorm*> chain;
        for (CWorm* segment : Segments())
            if (std::find(before.begin(), before.end(), segment) == before.end() && segment->GetLeader() == kNoObjectId)
                chain.push_back(segment);
        while (!chain.empty() && chain.back()->GetFollower() != kNoObjectId)
            chain.push_back(static_cast<CWorm*>(FindGameObject(chain.back()->GetFollower())));
        return chain;
    }
    std::vector<CWorm*> Segments()
    {
        std::vector<CWorm*> segments;
        bool wrapped = false;
        for (CGameObject* object = m_objects.GetFirstObject(nullptr); object != nullptr && !wrapped;
             object = m_objects.GetNextObject(wrapped))
            if (object->GetKind() == OBJECT_KIND_WORM)
                segments.push_back(static_cast<CWorm*>(object));
        return segments;
    }
    size_t Spawned(const std::string& effect) const
    {
        size_t count = 0;
        for (const CRecordingEffects::CEmitter& emitter : m_effects.m_emitters)
            count += emitter.m_name == effect ? 1 : 0;
        return count;
    }

    float SpriteAngle(CWorm& segment) { return segment.GetCompositeBody().GetBodySprite()->GetAngle(); }
    int32_t Live() { return static_cast<int32_t>(Segments().size()); }

    ObjectConstructor m_previousWorm = nullptr;
};

float HeadingGap(float a, float b)
{
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}
} // namespace

TEST_F(WormTest, SpawnedSegmentsAreLinkedHeadFirstAndCountedOnce)
{
    const std::vector<CWorm*> worm = Spawn(CVector2(1000.0f, 1000.0f), 2);
    ASSERT_EQ(worm.size(), 5u);
    EXPECT_EQ(g_wormCount, 1);
    EXPECT_TRUE(worm[0]->IsHead());
    EXPECT_EQ(worm[0]->GetFrame(), CWorm::kHeadFrame);
    for (size_t i = 1; i < worm.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(worm[i]->GetLeader(), worm[i - 1]->GetId());
        EXPECT_EQ(worm[i]->GetFrame(), CWorm::kBodyFrame);
        // 10 units apart, the head furthest along x.
        EXPECT_FLOAT_EQ(worm[i - 1]->GetPosition().x - worm[i]->GetPosition().x, 10.0f);
    }
    for (CWorm* segment : worm)
    {
        EXPECT_TRUE(segment->GetHeader().m_zoneSkip);
        EXPECT_EQ(segment->GetHeader().m_team, TEAM_ENEMY);
        // The game's worm file: its health, mass, radius and physics.
        EXPECT_EQ(segment->GetBody().m_health, 40);
        EXPECT_EQ(segment->GetBody().m_velocityLimit, 250);
        EXPECT_FLOAT_EQ(segment->GetBody().m_damping, 0.9f);
        EXPECT_FLOAT_EQ(segment->GetBody().m_radius, 24.0f);
        EXPECT_FLOAT_EQ(segment->GetThrust(), 102.0f);
    }
}

// The scripted chase: the head turns on the ship and the worm closes on it; a shot through its
// middle cuts it in two, the part behind grows a new head that shrinks into the head's look and
// grows back; then every segment dies and the live-worm counter is back to 0.
TEST_F(WormTest, ChasesIsCutInTwoRegrowsAndLeavesTheCounterAtZero)
{
    // The station far off in a corner; the ship up and to the left of the worm, nearer than the
    // station, and too far for the worm to reach it in these frames.
    MakeStation().GetPosition() = CVector2(3800.0f, 3800.0f);
    CPlayerShip& ship = MakeShip(CVector2(200.0f, 200.0f));
    std::vector<CWorm*> worm = Spawn(CVector2(1000.0f, 1400.0f), 2);
    ASSERT_EQ(worm.size(), 5u);
    const float startGap = (worm[0]->GetPosition() - ship.GetPosition()).Length();
    CVector2 toShip = ship.GetPosition() - worm[0]->GetPosition();
    toShip.Normalise();
    const float before = HeadingGap(SpriteAngle(*worm[0]), toShip.GetAngle());
    ASSERT_GT(before, 10.0f);
    Frame(100);
    toShip = ship.GetPosition() - worm[0]->GetPosition();
    toShip.Normalise();
    EXPECT_LE(HeadingGap(SpriteAngle(*worm[0]), toShip.GetAngle()), 12.0f);
    EXPECT_LT((worm[0]->GetPosition() - ship.GetPosition()).Length(), startGap - 100.0f);
    // The body follows: every segment within the distance limits of the one ahead.
    for (size_t i = 1; i < worm.size(); ++i)
    {
        const float gap = (worm[i]->GetPosition() - worm[i - 1]->GetPosition()).Length();
        EXPECT_LE(gap, CWorm::kMaxGap + 0.01f);
        EXPECT_GE(gap, CWorm::kMinGap - 0.01f);
    }

    // The ship goes, so the worm does not reach it; a shot through the middle segment.
    m_objects.QueueDelete(ship.GetId());
    m_game.m_shipId = 0;
    EXPECT_TRUE(worm[2]->Damage(0, nullptr, 1, 1000));
    EXPECT_EQ(Live(), 5);
    Frame();
    EXPECT_EQ(Live(), 4);
    EXPECT_TRUE(worm[0]->IsHead());
    EXPECT_EQ(worm[1]->GetFollower(), kNoObjectId);
    EXPECT_TRUE(worm[3]->IsHead());
    EXPECT_EQ(worm[3]->GetFrame(), CWorm::kBodyFrame);
    // The new head shrinks by 5 % a frame to 0.15 or below, takes the head's look, then grows
    // back by 0.1 a frame to full size.
    float smallest = 1.0f;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            smallest = std::min(smallest, worm[3]->GetBody().m_scale.x);
            return worm[3]->GetFrame() == CWorm::kHeadFrame;
        },
        60));
    EXPECT_LE(smallest, 0.15f);
    const float shrunk = worm[3]->GetBody().m_scale.x;
    Frame();
    EXPECT_NEAR(worm[3]->GetBody().m_scale.x, shrunk + 0.1f, 1e-5f);
    Frame(10);
    EXPECT_FLOAT_EQ(worm[3]->GetBody().m_scale.x, 1.0f);
    EXPECT_EQ(g_wormCount, 1);

    // The two halves die: each last survivor dies alone, and the worm is counted out once.
    EXPECT_TRUE(worm[1]->Damage(0, nullptr, 1, 1000));
    EXPECT_TRUE(worm[4]->Damage(0, nullptr, 1, 1000));
    Frame(3);
    EXPECT_EQ(Live(), 0);
    EXPECT_EQ(g_wormCount, 0);
    EXPECT_GE(Spawned("wormDie"), 5u);
}

TEST_F(WormTest, TheLastTwoSegmentsDyingInOneFrameStillCountTheWormOut)
{
    std::vector<CWorm*> worm = Spawn(CVector2(1000.0f, 1000.0f), 0);
    ASSERT_EQ(worm.size(), 3u);
    std::vector<CWorm*> second = Spawn(CVector2(2000.0f, 2000.0f), 0);
    EXPECT_EQ(g_wormCount, 2);
    worm[1]->Damage(0, nullptr, 1, 1000);
    Frame();
    // Two lone segments: each dies by itself on the next update.
    EXPECT_EQ(Live(), 5);
    Frame(2);
    EXPECT_EQ(Live(), 3);
    EXPECT_EQ(g_wormCount, 1);
    // The other worm's last two die in the same frame; neither is ever alone.
    second[0]->Damage(0, nullptr, 1, 1000);
    second[1]->Damage(0, nullptr, 1, 1000);
    second[2]->Damage(0, nullptr, 1, 1000);
    Frame(2);
    EXPECT_EQ(Live(), 0);
    EXPECT_EQ(g_wormCount, 0);

    // Segments removed with the level (never killed) count their worm out too.
    Spawn(CVector2(1000.0f, 1000.0f), 4);
    EXPECT_EQ(g_wormCount, 1);
    m_objects.Clear();
    EXPECT_EQ(g_wormCount, 0);
}

TEST_F(WormTest, DamageRules)
{
    struct CCase
    {
        const char* m_what;
        int32_t m_attackerKind;
        int32_t m_damageKind;
        int32_t m_amount;
        bool m_landed;
        int32_t m_health; // of 40; below 1 for a kill
    };
    const CCase cases[] = {
        {"impact kills from any amount", OBJECT_KIND_PLAYER_SHIP, 0, 1, true, 40 - 9999},
        {"a weapon takes its amount", 0, 1, 7, true, 33},
        {"a blast wave takes its amount", OBJECT_KIND_ENEMY_DRONE, 2, 9, true, 31},
        {"worm segments do not hurt each other", OBJECT_KIND_WORM, 1, 7, false, 40},
        {"nor do asteroids", OBJECT_KIND_ASTEROID, 0, 7, false, 40},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        std::vector<CWorm*> worm = Spawn(CVector2(1000.0f, 1000.0f), 0);
        ASSERT_FALSE(worm.empty());
        EXPECT_EQ(worm[0]->Damage(c.m_attackerKind, nullptr, c.m_damageKind, c.m_amount), c.m_landed);
        EXPECT_EQ(worm[0]->GetBody().m_health, c.m_health);
        m_objects.Clear();
    }
    // A kill pays nothing but counts for the zones' tallies.
    m_game.m_events.Clear();
    CEventLog events(m_game.m_events);
    std::vector<CWorm*> worm = Spawn(CVector2(1000.0f, 1000.0f), 0);
    worm[0]->Damage(0, nullptr, 1, 1000);
    ASSERT_EQ(events.OfKind(GAME_EVENT_ENEMY_DESTROYED).size(), 1u);
    EXPECT_EQ(events.OfKind(GAME_EVENT_ENEMY_DESTROYED)[0].m_value, 0);
    EXPECT_EQ(events.OfKind(GAME_EVENT_ENEMY_DESTROYED)[0].m_objectKind, OBJECT_KIND_WORM);
}

TEST_F(WormTest, SpringsPullAndTheLeaderKeepsItsFollowerWithin96)
{
    std::vector<CWorm*> worm = Spawn(CVector2(1000.0f, 1000.0f), 0);
    ASSERT_EQ(worm.size(), 3u);
    CWorm& head = *worm[0];
    CWorm& middle = *worm[1];
    CWorm& tail = *worm[2];
    // The tail 128 units behind the middle, which is heavy enough to stand still: the spring
    // pulls it with 128 x 64 x 0.2 along the offset.
    head.GetPosition() = CVector2(1500.0f, 1000.0f);
    middle.GetPosition() = CVector2(1000.0f, 1000.0f);
    middle.GetBody().m_mass = 1000000;
    tail.GetPosition() = CVector2(872.0f, 1000.0f);
    const CVector2 velocity = middle.GetBody().m_velocity;
    middle.Move();
    // Towards the tail with 128 x 64 x 0.2, towards the head with 500 x 436 x 0.2.
    const float pull = 128.0f * 64.0f * 0.2f * -1.0f + 500.0f * 436.0f * 0.2f;
    EXPECT_NEAR(middle.GetBody().m_velocity.x - velocity.x, pull / 1000000.0f / 25.0f, 1e-5f);
    // The head is more than 96 away: the middle is set back to exactly 96 behind it.
    EXPECT_NEAR((head.GetPosition() - middle.GetPosition()).Length(), 96.0f, 1e-3f);
}

TEST_F(WormTest, AHeadTurnsTwoDegreesAFrameUntilWithinTen)
{
    std::vector<CWorm*> worm = Spawn(CVector2(1000.0f, 1000.0f), 0);
    CWorm& head = *worm[0];
    CPlayerShip& ship = MakeShip(CVector2(1000.0f, 500.0f));
    CVector2 up = ship.GetPosition() - head.GetPosition();
    up.Normalise();
    head.GetCompositeBody().GetBodySprite()->SetAngle(up.GetAngle() + 30.0f);
    const float start = SpriteAngle(head);
    for (int32_t frame = 1; frame <= 12; ++frame)
    {
        head.Update();
        const float turned = HeadingGap(SpriteAngle(head), start);
        EXPECT_NEAR(turned, std::min(2.0f * static_cast<float>(frame), 20.0f), 1e-3f) << frame;
    }
    EXPECT_LE(HeadingGap(SpriteAngle(head), up.GetAngle()), 10.0f + 1e-3f);
}

TEST_F(WormTest, RocksAndOtherSegmentsNeitherBumpNorHurtASegment)
{
    std::vector<CWorm*> worm = Spawn(CVector2(1000.0f, 1000.0f), 0);
    CWorm& head = *worm[0];
    head.Move();
    CGameObject& rock = MakeObject(OBJECT_KIND_ASTEROID, head.GetPosition());
    rock.GetHeader().m_team = TEAM_ASTEROID;
    rock.GetBody().m_velocity = CVector2(5.0f, 0.0f);
    const CVector2 velocity = head.GetBody().m_velocity;
    head.OnCollision(rock);
    head.OnCollision(*worm[1]);
    EXPECT_EQ(head.GetBody().m_velocity, velocity);
    EXPECT_EQ(rock.GetBody().m_velocity, CVector2(5.0f, 0.0f));
    EXPECT_EQ(Spawned("smallSparks"), 0u);
}

TEST_F(WormTest, NothingMovesWhileTheWorldIsFrozen)
{
    std::vector<CWorm*> worm = Spawn(CVector2(1000.0f, 1000.0f), 0);
    MakeShip(CVector2(1000.0f, 300.0f));
    m_game.m_worldFrozen = true;
    const CVector2 at = worm[0]->GetPosition();
    worm[1]->Damage(0, nullptr, 1, 1000);
    Frame(5);
    EXPECT_EQ(worm[0]->GetPosition(), at);
    // Its lone neighbours wait for the world to thaw before they die.
    EXPECT_EQ(Live(), 2);
    m_game.m_worldFrozen = false;
    Frame(2);
    EXPECT_EQ(Live(), 0);
}
