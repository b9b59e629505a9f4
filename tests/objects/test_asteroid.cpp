// The asteroid object: which hits it refuses, and how a rock and a gem die.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "asteroid.h"
#include "asteroiddef.h"
#include "asteroidfixture.h"
#include "game.h"
#include "gametestdoubles.h"
#include "blocktext.h"
#include "eventlog.h"
#include "effectsengine.h"
#include "gamecontext.h"
#include "objectfactory.h"
#include "objectkinds.h"
#include "objectkindscope.h"
#include "objectmanager.h"
#include "random.h"
#include "rendersprite.h"
#include "spritefixture.h"
#include "spriteinstance.h"
#include "tiledsprite.h"
#include "standins.h"
#include "recordingeffects.h"

namespace
{

// The zone's progress and the station's health as a world keeps them.
class CFlagWorld final : public CStandInGameWorld
{
  public:
    // Reads the station's health and the ship slot's state from fields on the owning world. A test
    // sets m_stationHealth or m_shipDamaged on the world, and every later fleet query sees the new
    // value.
    class CFleet final : public CStandInFleet
    {
      public:
        explicit CFleet(CFlagWorld& owner) : m_owner(owner) {}
        bool GetStationHealth(int32_t& health, int32_t& maximum) override
        {
            health = m_owner.m_stationHealth;
            // The maximum is always 100. A test that sets m_stationHealth to 60 therefore makes
            // the home station read as below full, while the default of 100 reads as full.
            maximum = 100;
            return true;
        }
        // The heal test sets this flag to say the ship's record needs healing. While it is false,
        // the friendly alien station leaves the ship alone.
        bool IsShipSlotDamaged() override { return m_owner.m_shipDamaged; }

      private:
        CFlagWorld& m_owner;
    };
    CGameFleet& GetFleet() override { return m_fleet; }
    // Only zone 0 has a progress record; any other zone gets null. The crew test reads m_progress
    // to see whether a zone's crew was taken or its site destroyed.
    CZoneProgress* GetZoneProgress(int32_t zone) override { return zone == 0 ? &m_progress : nullptr; }

    CZoneProgress m_progress;
    int32_t m_stationHealth = 100;
    bool m_shipDamaged = false;

  private:
    // This is declared after the public fields and only keeps a reference to the world. The
    // fleet's getters read the world's fields live rather than a copy taken at construction.
    CFleet m_fleet{*this};
};

// The mission state the asteroids write into.
class CStateMissions final : public CStandInMissions
{
  public:
    CMissionState& GetMissionState() override { return m_state; }
    CMissionState m_state;
};

// A game context whose clock and frame counter the tests move by hand. The world width is fixed at
// 2000. Every manager it returns is a field that tests can reach and inspect directly.
class CClockContext final : public CNullGameContext
{
  public:
    uint32_t GetGameTime() override { return m_time; }
    uint32_t GetFrameCount() override { return m_frame; }
    // The fragment test below expects positions to be held at 1999, just inside this width. The
    // leaving test places rocks at negative x, outside it.
    int32_t GetWorldWidth() override { return 2000; }
    CObjectManager* GetObjectManager() override { return m_pObjects; }
    CGameEffects* GetEffectManager() override { return &m_effects; }
    CGameWorld* GetZoneManager() override { return &m_world; }
    CGameMissions* GetMissionController() override { return &m_missions; }
    CGameEventQueue* GetGameEvents() override { return &m_events; }
    ObjectId* GetPlayerShipId() override { return &m_shipId; }
    ObjectId* GetStationId() override { return &m_stationId; }

    // Starts at 10000 ms so tests can add ages on top. The refusal cases reset it to this value
    // before each case.
    uint32_t m_time = 10000;
    uint32_t m_frame = 100;
    // Null until SetUp points it at the fixture's own object manager.
    CObjectManager* m_pObjects = nullptr;
    CRecordingEffects m_effects;
    CFlagWorld m_world;
    CStateMissions m_missions;
    CGameEventQueue m_events;
    ObjectId m_shipId = 0;
    ObjectId m_stationId = 0;
};

class AsteroidTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fixed seed keeps every random draw below (fragment counts, expiry times, placements)
        // the same from run to run.
        SeedRandom(7);
        SetGameContext(&m_context);
        // The medium kind is defined twice. The first entry, with a 10 and the "grind" contact
        // effect, is variant 0, which Make picks. The second is variant 1, which the populate test
        // asks for.
        m_block = ParseBlockText(AsteroidDefsText(
            {AsteroidDefText("small", 3), AsteroidDefText("normalGem", 1), AsteroidDefText("crewSite", 1),
             AsteroidDefText("drivePod", 1), AsteroidDefText("large", 4), AsteroidDefText("medium", 2, 10, "grind"),
             AsteroidDefText("medium", 2), AsteroidDefText("rareGem", 1),
             AsteroidDefText("veryRareGem", 1), AsteroidDefText("brokenAlienStation", 1),
             AsteroidDefText("friendlyAlien", 1), AsteroidDefText("crewMan", 1),
             AsteroidDefText("friendlyAlienStation", 1), AsteroidDefText("wreckPod", 1)}));
        // An assertion failure in SetUp stops the test before the definitions are loaded.
        ASSERT_TRUE(m_block);
        GetAsteroidDefs().Load(*m_block);
        // Keeps the factory's previous asteroid constructor so TearDown can put it back.
        m_previous = SetObjectConstructor(OBJECT_KIND_ASTEROID, &ConstructAsteroid);
        m_objects.Init();
        // CreateAsteroid and the populate calls put their objects into this manager through the
        // context.
        m_context.m_pObjects = &m_objects;
    }

    // Puts the asteroids of the node in play into these records.
    void UseRecords(int32_t nodeType)
    {
        // A fresh sector with only the node type and the records set. Every other field, including
        // the zone and the boss flag, takes its default. In the tests below node type 1 keeps
        // records, while 2, 5 and 6 act as danger nodes.
        CAsteroidSector sector;
        sector.m_nodeType = nodeType;
        sector.m_pRecords = m_records;
        SetAsteroidSector(sector);
    }

    // Counts records whose live flag is set, whether or not an object is tied to them.
    int32_t CountLiveRecords() const
    {
        int32_t count = 0;
        for (const CSectorObjectRecord& record : m_records)
            count += record.IsLive() ? 1 : 0;
        return count;
    }
    void TearDown() override
    {
        // The objects are cleared while the definitions and context they were made with still
        // exist. The constructor, sector, definitions and context are then undone.
        m_objects.Clear();
        SetObjectConstructor(OBJECT_KIND_ASTEROID, m_previous);
        SetAsteroidSector(CAsteroidSector());
        GetAsteroidDefs().Free();
        SetGameContext(nullptr);
    }

    // A new asteroid of the kind, made at the current time.
    std::unique_ptr<CAsteroid> Make(int32_t kind)
    {
        // Built directly rather than through the manager, so the unique_ptr owns it and it is
        // never listed among the manager's objects.
        std::unique_ptr<CAsteroid> asteroid(new CAsteroid());
        const CAsteroidDef* def = GetAsteroidDefs().Find(kind, 0);
        // A missing definition marks the test failed but still returns a bare asteroid, so the
        // caller does not dereference null.
        EXPECT_NE(def, nullptr) << kind;
        if (def != nullptr)
            asteroid->SetDefinition(*def);
        return asteroid;
    }

    CClockContext m_context;
    std::unique_ptr<CBlock> m_block;
    CObjectManager m_objects;
    ObjectConstructor m_previous = nullptr;
    CSectorObjectRecord m_records[kMaxSectorObjects];
};

} // namespace

TEST_F(AsteroidTest, TakesItsBodyFromItsDefinition)
{
    // Made at the current time, so the rock is 0 ms old and would refuse hits until a second has
    // passed.
    std::unique_ptr<CAsteroid> rock = Make(ASTEROID_SMALL);
    EXPECT_EQ(rock->GetKind(), OBJECT_KIND_ASTEROID);
    EXPECT_EQ(rock->GetHeader().m_team, TEAM_ASTEROID);
    EXPECT_EQ(rock->GetBody().m_health, 3);
    EXPECT_EQ(rock->GetBody().m_mass, 10);
    EXPECT_EQ(rock->GetBody().m_velocityLimit, 40);
    EXPECT_FALSE(rock->GetBody().m_bounded);
    // A root circle of 12 at a scale of 2.
    EXPECT_FLOAT_EQ(rock->GetBody().m_radius, 24.0f);
    // With no source set, the source reads -1.
    EXPECT_EQ(rock->GetSource(), -1);

    EXPECT_EQ(Make(ASTEROID_CREW_SITE)->GetConfiguration(), ASTEROID_CREW_SITE);
    // A default-constructed asteroid has no definition, so its configuration reads -1.
    EXPECT_EQ(CAsteroid().GetConfiguration(), -1);
    const CObjectKindsScope kinds;
    RegisterObjectKinds();
    // Once the game's kinds are registered, the factory's asteroid kind yields a CAsteroid, not a
    // plain game object.
    std::unique_ptr<CGameObject> made = ConstructObjectOfKind(OBJECT_KIND_ASTEROID);
    ASSERT_TRUE(made);
    EXPECT_NE(dynamic_cast<CAsteroid*>(made.get()), nullptr);
}

TEST_F(AsteroidTest, HugeDefinitionNumbersStayInRange)
{
    // The level file may hold any int: a spin spread past the int range, a spin far faster than
    // the sprite's play rate can hold, and a push times a mass past the int range.
    auto def = [](const std::string& minRot, const std::string& maxRot)
    {
        // The third argument, 1073741824 (2^30), is the mass. Multiplied by a push in the
        // thousands, it overflows a 32-bit int.
        std::string text = AsteroidDefText("small", 1, 1073741824);
        // 12 is the length of "minRotSec\t20": 9 letters, a tab and two digits. Likewise 12 for
        // "maxRotSec\t60" and 11 for "velLimit\t40".
        text.replace(text.find("minRotSec\t20"), 12, "minRotSec\t" + minRot);
        text.replace(text.find("maxRotSec\t60"), 12, "maxRotSec\t" + maxRot);
        // With a velocity limit of 4000, the push is a quarter of it (1000) plus a draw below that
        // quarter. That gives 1000 to 1999, which is then multiplied by the mass.
        text.replace(text.find("velLimit\t40"), 11, "velLimit\t4000");
        return text;
    };
    const std::unique_ptr<CBlock> block = ParseBlockText(
        AsteroidDefsText({def("2000000000", "2000000000"), def("-2000000000", "2000000000")}));
    ASSERT_TRUE(block);
    GetAsteroidDefs().Load(*block);

    CAsteroid fast;
    fast.SetDefinition(*GetAsteroidDefs().Find(ASTEROID_SMALL, 0));
    ASSERT_NE(fast.GetSprite(), nullptr);
    // A spin of 2000000000 per second cannot fit the play rate. It is held at 32767, the largest
    // 16-bit signed value.
    EXPECT_EQ(fast.GetSprite()->m_playRate, 32767);
    CAsteroid wide;
    wide.SetDefinition(*GetAsteroidDefs().Find(ASTEROID_SMALL, 1));
    ASSERT_NE(wide.GetSprite(), nullptr);
    // This spin range runs from -2000000000 to 2000000000, wider than an int can span. The drawn
    // rate still ends inside 16 bits, here at its lowest bound, -32768.
    EXPECT_EQ(wide.GetSprite()->m_playRate, -32768);

    const CVector2 at(500.0f, 500.0f);
    // A transient asteroid with no parent, placed at the given point. It goes into the manager, so
    // the fixture's Clear removes it.
    CAsteroid* heavy = CreateAsteroid(false, ASTEROID_SMALL, nullptr, &at);
    ASSERT_NE(heavy, nullptr);
    const CVector2 force = heavy->GetBody().m_force;
    // push is 1000 to 1999 (a quarter of the limit and a draw below it) times the mass.
    const float length = std::sqrt(force.x * force.x + force.y * force.y);
    // The 1% margins allow for float rounding of a product near 2^40. For example, 1000 × 2^30 ≈
    // 1.07e12.
    EXPECT_GE(length, 1000.0f * 1073741824.0f * 0.99f);
    EXPECT_LE(length, 2000.0f * 1073741824.0f * 1.01f);
}

TEST_F(AsteroidTest, RefusesTheHitsItsRulesExclude)
{
    // A bare object passed as the attacker in the cases whose m_withAttacker is set. Only the
    // attacker kind argument names what struck.
    CGameObject someone(OBJECT_KIND_DUMB);
    struct Case
    {
        const char* m_what;
        int32_t m_kind;
        int32_t m_attackerKind;
        bool m_withAttacker;
        int32_t m_damageKind;
        uint32_t m_age;
        int32_t m_source;
        int32_t m_nodeType;
        bool m_gemCollision;
        bool m_refused;
    };
    // Each case sets health to 1 and deals 1, so an accepted hit kills and a refused one changes
    // nothing. Ages are in ms: 1000 is accepted and 999 refused, so the guard ends at exactly one
    // second. Damage kinds 0, 1 and 2 are used for ramming or colliding, shooting and blasts.
    const Case cases[] = {
        {"a rock hit when a second old", ASTEROID_SMALL, OBJECT_KIND_PLAYER_SHIP, true, 1, 1000, -1, 0, true,
         false},
        {"a rock younger than a second", ASTEROID_SMALL, OBJECT_KIND_PLAYER_SHIP, true, 1, 999, -1, 0, true,
         true},
        {"hit by its own source's kind", ASTEROID_SMALL, OBJECT_KIND_ENEMY_FIGHTER, true, 1, 5000, 6, 0, true,
         true},
        {"an asteroid striking a crew site", ASTEROID_CREW_SITE, OBJECT_KIND_ASTEROID, true, 1, 5000, -1, 0,
         true, true},
        {"the ship shooting a drive pod", ASTEROID_DRIVE_POD, OBJECT_KIND_PLAYER_SHIP, true, 1, 5000, -1, 0,
         true, true},
        {"the ship ramming a crew site", ASTEROID_CREW_SITE, OBJECT_KIND_PLAYER_SHIP, false, 0, 5000, -1, 0,
         true, true},
        {"the ship shooting a crew site", ASTEROID_CREW_SITE, OBJECT_KIND_PLAYER_SHIP, false, 1, 5000, -1, 0,
         true, false},
        {"a rock striking a beamed gem", ASTEROID_NORMAL_GEM, OBJECT_KIND_ASTEROID, false, 0, 5000, -1, 0,
         false, true},
        {"a rock striking a loose gem", ASTEROID_NORMAL_GEM, OBJECT_KIND_ASTEROID, false, 0, 5000, -1, 0,
         true, false},
        {"rocks colliding in a danger node", ASTEROID_SMALL, OBJECT_KIND_ASTEROID, false, 0, 5000, -1, 5,
         true, true},
        {"rocks colliding elsewhere", ASTEROID_SMALL, OBJECT_KIND_ASTEROID, false, 0, 5000, -1, 1, true,
         false},
        {"a blast in a danger node", ASTEROID_SMALL, OBJECT_KIND_ASTEROID, false, 2, 5000, -1, 2, true,
         false},
    };
    for (const Case& test : cases)
    {
        CAsteroidSector sector;
        sector.m_nodeType = test.m_nodeType;
        SetAsteroidSector(sector);
        // The age is added to the time below, so without this reset each case would start from
        // where the previous one ended.
        m_context.m_time = 10000;
        std::unique_ptr<CAsteroid> asteroid = Make(test.m_kind);
        asteroid->SetSource(test.m_source);
        // Only the case for a beamed gem clears this flag. A rock striking it is then refused,
        // while the loose gem in the next case is destroyed.
        if (!test.m_gemCollision)
            asteroid->SetTractored(false, m_context.m_frame);
        asteroid->GetBody().m_health = 1;
        m_context.m_time += test.m_age;
        // Arguments are the attacker kind, the attacker or null, the damage kind and the amount.
        // The result is true only when this hit destroys the asteroid.
        const bool destroyed = asteroid->Damage(test.m_attackerKind, test.m_withAttacker ? &someone : nullptr,
                                                test.m_damageKind, 1);
        EXPECT_EQ(destroyed, !test.m_refused) << test.m_what;
        EXPECT_EQ(asteroid->GetBody().m_health, test.m_refused ? 1 : 0) << test.m_what;
    }
}

TEST_F(AsteroidTest, ARockFreezesForHalfASecondAndAGemGoesAtOnce)
{
    std::unique_ptr<CAsteroid> rock = Make(ASTEROID_SMALL);
    // 2000 ms puts the rock past the one-second guard. Its health of 3 drops to 1 after the first
    // hit of 2, and the second hit kills it.
    m_context.m_time += 2000;
    EXPECT_FALSE(rock->Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 2));
    EXPECT_TRUE(rock->Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 2));
    // A rock's removal is delayed by kBreakDelay from the time of death, and its collision shape
    // is switched off during the wait.
    EXPECT_EQ(rock->GetRemovalTime(), m_context.m_time + CAsteroid::kBreakDelay);
    EXPECT_TRUE(static_cast<CCollisionShape*>(rock->GetCollisionShapes())->IsDisabled());
    // A dead rock takes no more hits, and stays where it is until it breaks.
    EXPECT_FALSE(rock->Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 2));
    rock->GetBody().m_velocity = CVector2(30.0f, 0.0f);
    // 499 ms is still inside the break delay. Update zeroes the velocity the test gave it, so the
    // dead rock does not drift.
    m_context.m_time += 499;
    rock->Update();
    EXPECT_EQ(rock->GetBody().m_velocity.x, 0.0f);

    std::unique_ptr<CAsteroid> gem = Make(ASTEROID_NORMAL_GEM);
    m_context.m_time += 2000;
    // The gem's health of 1 falls to a hit of 5. It gets a removal time of 1 instead of a delay,
    // and its collision shape stays enabled.
    EXPECT_TRUE(gem->Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 5));
    EXPECT_EQ(gem->GetRemovalTime(), 1u);
    EXPECT_FALSE(static_cast<CCollisionShape*>(gem->GetCollisionShapes())->IsDisabled());
}

TEST_F(AsteroidTest, LooseGemsExpireAfterOneToTwoMinutes)
{
    // Made with no transient flag, so Update gives it no expiry: 0 means none.
    std::unique_ptr<CAsteroid> recorded = Make(ASTEROID_NORMAL_GEM);
    recorded->Update();
    EXPECT_EQ(recorded->GetExpiryTime(), 0u);

    std::unique_ptr<CAsteroid> loose = Make(ASTEROID_NORMAL_GEM);
    loose->SetTransient(true);
    loose->Update();
    // For a transient gem, the first Update draws an expiry at least 60000 ms and under 120000 ms
    // after now.
    EXPECT_GE(loose->GetExpiryTime(), m_context.m_time + 60000);
    EXPECT_LT(loose->GetExpiryTime(), m_context.m_time + 120000);
    // Jumping the clock to the expiry makes the next Update start the same delayed break a kill
    // would.
    m_context.m_time = loose->GetExpiryTime();
    loose->Update();
    EXPECT_EQ(loose->GetRemovalTime(), m_context.m_time + CAsteroid::kBreakDelay);

    // Only gems expire: a transient rock still gets no expiry time.
    std::unique_ptr<CAsteroid> rock = Make(ASTEROID_SMALL);
    rock->SetTransient(true);
    rock->Update();
    EXPECT_EQ(rock->GetExpiryTime(), 0u);
}

TEST_F(AsteroidTest, ARockLeavingTheWorldGoesWithoutBreaking)
{
    std::unique_ptr<CAsteroid> rock = Make(ASTEROID_SMALL);
    // With a radius of 24, a centre at x = -30 leaves the right edge at -6, wholly outside the
    // world. Move sets health to 0 but no removal time, so no break is scheduled.
    rock->GetBody().m_position = CVector2(-30.0f, 500.0f);
    rock->Move();
    EXPECT_EQ(rock->GetBody().m_health, 0);
    EXPECT_EQ(rock->GetRemovalTime(), 0u);

    std::unique_ptr<CAsteroid> edge = Make(ASTEROID_SMALL);
    // The right edge sits at -20 + 24 = 4, inside the world, so Move leaves its health of 3.
    edge->GetBody().m_position = CVector2(-20.0f, 500.0f); // its circle of 24 still reaches in
    edge->Move();
    EXPECT_EQ(edge->GetBody().m_health, 3);
}

TEST_F(AsteroidTest, CreationsAreRecordedInTheNodeUntilItIsFull)
{
    // Node type 1 keeps records, so a creation asked to be recorded takes the first free record.
    UseRecords(1);
    const CVector2 at(300.0f, 400.0f);
    CAsteroid* gem = CreateAsteroid(true, ASTEROID_NORMAL_GEM, nullptr, &at);
    ASSERT_NE(gem, nullptr);
    EXPECT_TRUE(m_records[0].IsLive());
    EXPECT_EQ(m_records[0].GetKind(), ASTEROID_NORMAL_GEM);
    EXPECT_EQ(m_records[0].m_pObject, gem);
    // A recorded asteroid is not transient; the node's record keeps it.
    EXPECT_FALSE(gem->IsTransient());
    // Placed a quarter of its frame (32, at scale 2) from the position.
    const CVector2 offset = gem->GetBody().m_position - at;
    // The offset lies on an ellipse with half-axes 16 in x and 12 in y. Writing x = 16cosθ and y =
    // 12sinθ gives 64cos²θ + 64sin²θ = 64, within 0.5.
    EXPECT_NEAR(offset.x * offset.x / 4.0f + offset.y * offset.y / 2.25f, 8.0f * 8.0f, 0.5f);

    CAsteroid* loose = CreateAsteroid(false, ASTEROID_NORMAL_GEM, nullptr, &at);
    ASSERT_NE(loose, nullptr);
    EXPECT_TRUE(loose->IsTransient());
    // The transient gem takes no record, so only the first gem's record is live.
    EXPECT_EQ(CountLiveRecords(), 1);

    // With every record live the node is full. A creation asked to be recorded fails with null,
    // while a transient one is still made.
    for (CSectorObjectRecord& record : m_records)
        record.SetLive(true);
    EXPECT_EQ(CreateAsteroid(true, ASTEROID_SMALL, nullptr, &at), nullptr);
    EXPECT_NE(CreateAsteroid(false, ASTEROID_SMALL, nullptr, &at), nullptr);

    // A danger node keeps its generated layout: its creations are transient.
    for (CSectorObjectRecord& record : m_records)
        record = CSectorObjectRecord();
    // Node type 6 is a danger node. Even a creation asked to be recorded comes out transient, and
    // no record is taken.
    UseRecords(6);
    CAsteroid* drifting = CreateAsteroid(true, ASTEROID_SMALL, nullptr, &at);
    ASSERT_NE(drifting, nullptr);
    EXPECT_TRUE(drifting->IsTransient());
    EXPECT_EQ(CountLiveRecords(), 0);
    // A kind the level does not define makes nothing.
    EXPECT_EQ(CreateAsteroid(false, ASTEROID_EQUIPMENT_POD, nullptr, &at), nullptr);
}

TEST_F(AsteroidTest, FragmentsStayInsideTheWorld)
{
    UseRecords(1);
    // x = 0.5 is just inside the left edge. The far point lies past the 2000 width on x and past
    // 1999 on y too.
    const CVector2 near(0.5f, 700.0f);
    const CVector2 far(2100.0f, 2400.0f);
    // Twenty rounds so that different random draws all get checked against the same bounds.
    for (int i = 0; i < 20; ++i)
    {
        std::unique_ptr<CAsteroid> small = Make(ASTEROID_SMALL);
        small->GetBody().m_position = near;
        CAsteroid* fragment = CreateAsteroid(false, ASTEROID_NORMAL_GEM, small.get(), nullptr);
        ASSERT_NE(fragment, nullptr);
        // A small rock's fragments start on its centre.
        EXPECT_EQ(fragment->GetBody().m_position.x, 1.0f);
        EXPECT_EQ(fragment->GetBody().m_position.y, 700.0f);
        small->GetBody().m_position = far;
        fragment = CreateAsteroid(false, ASTEROID_NORMAL_GEM, small.get(), nullptr);
        ASSERT_NE(fragment, nullptr);
        EXPECT_EQ(fragment->GetBody().m_position.x, 1999.0f);
        EXPECT_EQ(fragment->GetBody().m_position.y, 1999.0f);
        // CreateAsteroid adds each fragment to the manager, so the manager is emptied before the
        // next round.
        m_objects.Clear();
    }
}

TEST_F(AsteroidTest, BrokenRocksLeaveTheirFragmentsInTheNode)
{
    UseRecords(1);
    std::unique_ptr<CAsteroid> large = Make(ASTEROID_LARGE);
    large->GetBody().m_position = CVector2(1000.0f, 1000.0f);
    // Dying in a recording node at the world's centre leaves 2 to 4 mediums in the records,
    // starting at the first.
    large->Die();
    const int32_t mediums = CountLiveRecords();
    EXPECT_GE(mediums, 2);
    EXPECT_LE(mediums, 4);
    for (int32_t i = 0; i < mediums; ++i)
    {
        EXPECT_EQ(m_records[i].GetKind(), ASTEROID_MEDIUM);
        // The parent's variant where the kind has it.
        EXPECT_EQ(m_records[i].GetVariant(), 0);
    }

    // On the boss's node, or outside the world, nothing is left.
    CAsteroidSector boss = GetAsteroidSector();
    // The boss flag is set on a copy of the current sector, so the records pointer and node type
    // stay the same.
    boss.m_bossNode = true;
    SetAsteroidSector(boss);
    large->Die();
    // The mediums from the first death are still live. An unchanged count shows that this death
    // added none.
    EXPECT_EQ(CountLiveRecords(), mediums);
    UseRecords(1);
    large->GetBody().m_position = CVector2(0.0f, 1000.0f);
    // x = 0 puts the large rock's centre on the world's left edge, and its death here adds no
    // records either.
    large->Die();
    EXPECT_EQ(CountLiveRecords(), mediums);

    // A small rock leaves one gem at most; a medium rock leaves 3 to 5 draws of gems or small rocks.
    for (int i = 0; i < 30; ++i)
    {
        // Records and objects are reset on each round, so each count covers a single death.
        for (CSectorObjectRecord& record : m_records)
            record = CSectorObjectRecord();
        m_objects.Clear();
        std::unique_ptr<CAsteroid> small = Make(ASTEROID_SMALL);
        small->GetBody().m_position = CVector2(500.0f, 500.0f);
        small->Die();
        EXPECT_LE(CountLiveRecords(), 1);
        if (CountLiveRecords() == 1)
        {
            EXPECT_TRUE(IsGemKind(m_records[0].GetKind()));
        }
        std::unique_ptr<CAsteroid> medium = Make(ASTEROID_MEDIUM);
        medium->GetBody().m_position = CVector2(500.0f, 500.0f);
        // Counted before the medium dies because the small rock's gem, if any, is still live in
        // the records.
        const int32_t before = CountLiveRecords();
        medium->Die();
        // Without a level there is no chance of gems: every draw is a small rock.
        EXPECT_GE(CountLiveRecords() - before, 3);
        EXPECT_LE(CountLiveRecords() - before, 5);
    }
}

TEST_F(AsteroidTest, ANodeIsPopulatedFromTheRecordsItCanTrust)
{
    // Builds a packed record word through the setters. It is then stored into m_packed raw, as a
    // level's data would hold it.
    const auto word = [](int32_t kind, int32_t variant, float x, float y)
    {
        CSectorObjectRecord record;
        record.SetKind(kind);
        record.SetVariant(variant);
        record.SetPosition(CVector2(x, y));
        record.SetLive(true);
        return record.m_packed;
    };
    m_records[0].m_packed = word(ASTEROID_LARGE, 0, 700.0f, 800.0f);
    // A position of 0, 0 asks the populate step to choose a spot. The test expects x above 0 and
    // within 500 of 1000, and the record to be rewritten with that spot.
    m_records[1].m_packed = word(ASTEROID_MEDIUM, 1, 0.0f, 0.0f);          // placed in a spawn site
    m_records[2].m_packed = word(ASTEROID_SMALL, 3, 100.0f, 100.0f);       // a variant the level lacks
    m_records[3].m_packed = word(14, 0, 100.0f, 100.0f);                   // a kind never recorded
    m_records[4].m_packed = word(ASTEROID_SMALL, 0, 3000.0f, 100.0f);      // outside the world
    // Clears the word's lowest bit, which the "not live" case uses as the live flag.
    m_records[5].m_packed = word(ASTEROID_SMALL, 0, 100.0f, 100.0f) & ~1u; // not live
    UseRecords(1);
    // Makes an object for each record it accepts and ties it through m_pObject. Records it rejects
    // lose their live flag and get no object.
    PopulateAsteroidField();

    ASSERT_NE(m_records[0].m_pObject, nullptr);
    EXPECT_EQ(m_records[0].m_pObject->GetBody().m_position.x, 700.0f);
    EXPECT_EQ(m_records[0].m_pObject->GetBody().m_position.y, 800.0f);
    ASSERT_NE(m_records[1].m_pObject, nullptr);
    const CVector2 placed = m_records[1].GetPosition();
    EXPECT_GT(placed.x, 0.0f);
    EXPECT_NEAR(placed.x, 1000.0f, 500.0f);
    // The new object sits exactly at the position the record was rewritten with.
    EXPECT_EQ(m_records[1].m_pObject->GetBody().m_position.x, placed.x);
    for (int i = 2; i < 6; ++i)
    {
        EXPECT_EQ(m_records[i].m_pObject, nullptr) << i;
        EXPECT_FALSE(m_records[i].IsLive()) << i;
    }
    // Of the six records, only the large and the placed medium remain live.
    EXPECT_EQ(CountLiveRecords(), 2);

    // In a danger node the live asteroids are not tied to the records.
    m_objects.Clear();
    // In danger node 2 the populate step still makes asteroids, but leaves m_pObject null. Both
    // records stay live.
    UseRecords(2);
    PopulateAsteroidField();
    EXPECT_EQ(m_records[0].m_pObject, nullptr);
    EXPECT_EQ(CountLiveRecords(), 2);
}

TEST_F(AsteroidTest, RocksInContactRespondAndChipEachOther)
{
    // The recording effects only create emitters for names they know. "grind" is the contact
    // effect of the medium's variant 0, loaded in SetUp.
    m_context.m_effects.m_known = {"grind"};
    const auto touching = [this](int32_t kind, int32_t otherKind)
    {
        std::unique_ptr<CAsteroid> a = Make(kind);
        std::unique_ptr<CAsteroid> b = Make(otherKind);
        // Position and previous position are set equal, so no motion is implied. The centres are
        // 30 apart, so the circles overlap.
        a->GetBody().m_position = a->GetBody().m_previousPosition = CVector2(500.0f, 500.0f);
        b->GetBody().m_position = b->GetBody().m_previousPosition = CVector2(530.0f, 500.0f);
        a->GetBody().m_health = b->GetBody().m_health = 100;
        a->GetBody().m_velocity = CVector2(40.0f, 0.0f);
        // Without Move or Update the collision shapes would stay where the bodies were built, so
        // they are moved by hand.
        a->GetCollisionShapes()->SetPosition(a->GetBody().m_position);
        b->GetCollisionShapes()->SetPosition(b->GetBody().m_position);
        return std::make_pair(std::move(a), std::move(b));
    };
    const auto contactEffects = [this] { return m_context.m_effects.m_emitters.size(); };

    // Too young: the bodies respond, but no chip is taken and no effect shows.
    auto young = touching(ASTEROID_MEDIUM, ASTEROID_MEDIUM);
    // Both rocks are 0 ms old. The collision response slows the first below 40, but no chip or
    // effect comes yet.
    young.first->OnCollision(*young.second);
    EXPECT_LT(young.first->GetBody().m_velocity.x, 40.0f);
    EXPECT_EQ(young.first->GetBody().m_health, 100);
    EXPECT_EQ(contactEffects(), 0u);

    // Old enough: a chip, and the contact effect once a frame for all asteroids together.
    auto rocks = touching(ASTEROID_MEDIUM, ASTEROID_SMALL);
    auto more = touching(ASTEROID_MEDIUM, ASTEROID_SMALL);
    // Both pairs were made before this jump, so all four rocks are 5000 ms old.
    m_context.m_time += 5000;
    rocks.first->OnCollision(*rocks.second);
    EXPECT_LT(rocks.first->GetBody().m_health, 100);
    more.first->OnCollision(*more.second);
    // The second pair collides in the same frame, so no second emitter is made. One effect per
    // frame serves all asteroids.
    EXPECT_EQ(contactEffects(), 1u);
    EXPECT_TRUE(m_context.m_effects.m_emitters[0].m_started);
    // A new frame lets the next contact make another emitter.
    ++m_context.m_frame;
    more.first->OnCollision(*more.second);
    EXPECT_EQ(contactEffects(), 2u);

    // Crew sites and pods take no chips, nor do the rocks that strike them.
    auto site = touching(ASTEROID_MEDIUM, ASTEROID_CREW_SITE);
    m_context.m_time += 5000;
    ++m_context.m_frame;
    site.first->OnCollision(*site.second);
    // The crew site's health stays 100, and no emitter is added even though the frame advanced.
    EXPECT_EQ(site.second->GetBody().m_health, 100);
    EXPECT_EQ(contactEffects(), 2u);

    // A fighter's own debris ignores the fighter for its first second.
    auto debris = touching(ASTEROID_SMALL, ASTEROID_SMALL);
    // This debris is 0 ms old, and its source is the kind of the rock it meets. The collision is
    // ignored entirely, so the velocity stays 40.
    debris.first->SetSource(OBJECT_KIND_ASTEROID);
    debris.first->OnCollision(*debris.second);
    EXPECT_EQ(debris.first->GetBody().m_velocity.x, 40.0f);

    // Apart: nothing at all.
    auto apart = touching(ASTEROID_SMALL, ASTEROID_SMALL);
    // 400 apart, well beyond both radii, even 5000 ms later: no response, chip or effect.
    apart.second->GetBody().m_position = CVector2(900.0f, 500.0f);
    apart.second->GetCollisionShapes()->SetPosition(apart.second->GetBody().m_position);
    m_context.m_time += 5000;
    apart.first->OnCollision(*apart.second);
    EXPECT_EQ(apart.first->GetBody().m_velocity.x, 40.0f);
    EXPECT_EQ(apart.first->GetBody().m_health, 100);
}

TEST_F(AsteroidTest, CrewAndAliensAreReleasedOncePerZoneWhenTheShipComesNear)
{
    UseRecords(1);
    ObjectId shipId = 0;
    // A bare object in the manager whose id the context reports as the player ship, so the
    // asteroids find it by id.
    ASSERT_TRUE(m_objects.CreateObject(OBJECT_KIND_DUMB, shipId));
    CGameObject* ship = nullptr;
    ASSERT_TRUE(m_objects.FindObject(shipId, ship));
    m_context.m_shipId = shipId;
    const auto countKind = [this](int32_t kind)
    {
        int32_t count = 0;
        bool wrapped = false;
        // GetNextObject sets the wrapped flag when the walk returns to the start. That ends the
        // loop after one pass.
        for (CGameObject* object = m_objects.GetFirstObject(nullptr); object != nullptr && !wrapped;
             object = m_objects.GetNextObject(wrapped))
        {
            const CAsteroid* asteroid = dynamic_cast<const CAsteroid*>(object);
            if (asteroid != nullptr && asteroid->GetAsteroidDef()->m_kind == kind)
            {
                ++count;
                // Every released crew man or alien must be transient and carry the asteroid kind
                // as its source.
                EXPECT_EQ(asteroid->GetSource(), OBJECT_KIND_ASTEROID);
                EXPECT_TRUE(asteroid->IsTransient());
            }
        }
        return count;
    };

    std::unique_ptr<CAsteroid> site = Make(ASTEROID_CREW_SITE);
    site->GetBody().m_position = CVector2(1000.0f, 1000.0f);
    // 301 from the site releases nothing and 299 releases crew, so the reach ends between the two.
    ship->GetBody().m_position = CVector2(1000.0f, 1301.0f);
    site->Update();
    EXPECT_EQ(countKind(ASTEROID_CREW_MAN), 0);
    ship->GetBody().m_position = CVector2(1000.0f, 1299.0f);
    site->Update();
    site->Update();
    // After the two updates, five crew men are in the manager.
    EXPECT_EQ(countKind(ASTEROID_CREW_MAN), 5);
    // The zone's progress records that its crew was taken. That is why the second site below
    // releases none.
    EXPECT_TRUE(m_context.m_world.m_progress.m_crewTaken);
    // A second site of the zone keeps its crew.
    std::unique_ptr<CAsteroid> second = Make(ASTEROID_CREW_SITE);
    second->GetBody().m_position = CVector2(1000.0f, 1000.0f);
    second->Update();
    EXPECT_EQ(countKind(ASTEROID_CREW_MAN), 5);

    // A destroyed crew site marks the zone.
    m_context.m_time += 5000;
    // A hit of 100 after 5000 ms kills the site. The following Update marks the zone's crew-site
    // flag.
    EXPECT_TRUE(site->Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 100));
    site->Update();
    EXPECT_TRUE(m_context.m_world.m_progress.m_crewSiteFlag);

    // A broken alien station lets its aliens go in the first zone only.
    CAsteroidSector later = GetAsteroidSector();
    // In zone 2 the broken station, even right on the ship, releases no aliens.
    later.m_zone = 2;
    SetAsteroidSector(later);
    std::unique_ptr<CAsteroid> broken = Make(ASTEROID_BROKEN_ALIEN_STATION);
    broken->GetBody().m_position = ship->GetBody().m_position;
    broken->Update();
    EXPECT_EQ(countKind(ASTEROID_FRIENDLY_ALIEN), 0);
    // A fresh sector brings back the default zone, where the same station releases five aliens.
    UseRecords(1);
    broken->Update();
    broken->Update();
    EXPECT_EQ(countKind(ASTEROID_FRIENDLY_ALIEN), 5);
}

TEST_F(AsteroidTest, AFriendlyAlienStationHealsTheShipAndTheHomeStationNearIt)
{
    // "alienHeal" must be known for the station's heal emitter to be recorded.
    m_context.m_effects.m_known = {"alienHeal"};
    ObjectId shipId = 0;
    ObjectId stationId = 0;
    ASSERT_TRUE(m_objects.CreateObject(OBJECT_KIND_DUMB, shipId));
    ASSERT_TRUE(m_objects.CreateObject(OBJECT_KIND_DUMB, stationId));
    CGameObject* ship = nullptr;
    CGameObject* station = nullptr;
    ASSERT_TRUE(m_objects.FindObject(shipId, ship));
    ASSERT_TRUE(m_objects.FindObject(stationId, station));
    m_context.m_shipId = shipId;
    m_context.m_stationId = stationId;
    ship->GetBody().m_health = 10;
    station->GetBody().m_health = 50;

    std::unique_ptr<CAsteroid> alien = Make(ASTEROID_FRIENDLY_ALIEN_STATION);
    // Defining the station creates its heal emitter at once, owned by the station and not yet
    // started.
    ASSERT_EQ(m_context.m_effects.m_emitters.size(), 1u);
    const CRecordingEffects::CEmitter& heal = m_context.m_effects.m_emitters[0];
    EXPECT_EQ(heal.m_pOwner, alien.get());
    EXPECT_FALSE(heal.m_started);
    alien->GetBody().m_position = CVector2(500.0f, 500.0f);
    // The ship is 100 from the station.
    ship->GetBody().m_position = CVector2(600.0f, 500.0f);
    ship->GetBody().m_velocity = CVector2(2.0f, 0.0f);

    // The home station at full health and the ship's record at full health: nothing.
    alien->Update();
    EXPECT_EQ(ship->GetBody().m_health, 10);
    EXPECT_EQ(station->GetBody().m_health, 50);
    EXPECT_FALSE(heal.m_started);

    m_context.m_world.m_stationHealth = 60;
    m_context.m_world.m_shipDamaged = true;
    // One Update heals each by 1, to 11 and 51. It starts the emitter on the ship's position, x =
    // 600.
    alien->Update();
    EXPECT_EQ(ship->GetBody().m_health, 11);
    EXPECT_EQ(station->GetBody().m_health, 51);
    EXPECT_TRUE(heal.m_started);
    EXPECT_EQ(heal.m_position.x, 600.0f);
    EXPECT_EQ(heal.m_velocity.x, 50.0f);

    // Out of reach the ship is not healed; the home station still is.
    ship->GetBody().m_position = CVector2(900.0f, 500.0f);
    alien->Update();
    EXPECT_EQ(ship->GetBody().m_health, 11);
    EXPECT_EQ(station->GetBody().m_health, 52);
}

// Asteroids tell the game as they come into play: newly made, or brought back from their node's
// records; a dying wreck pod ends the story's mothership mark.
TEST_F(AsteroidTest, AsteroidsTellTheGameTheyCameAndWreckPodsEndTheirMark)
{
    // Collects the events put on the context's queue, so they can be filtered by kind.
    CEventLog events(m_context.m_events);
    UseRecords(1);
    const CVector2 at(500.0f, 500.0f);
    // A drive pod recorded in node type 1. Its created event has the flag set and names the pod's
    // object id.
    CAsteroid* pod = CreateAsteroid(true, ASTEROID_DRIVE_POD, nullptr, &at);
    ASSERT_NE(pod, nullptr);
    std::vector<CGameEvent> created = events.OfKind(GAME_EVENT_ASTEROID_CREATED);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].m_configuration, ASTEROID_DRIVE_POD);
    EXPECT_EQ(created[0].m_object, pod->GetId());
    EXPECT_TRUE(created[0].m_flag);

    // The node's records come alive again: the pod is brought back, not made.
    m_objects.Clear();
    events.Clear();
    // The manager was cleared but the pod's record is still live. The populate step brings it
    // back, and the created event's flag is clear this time.
    PopulateAsteroidField();
    created = events.OfKind(GAME_EVENT_ASTEROID_CREATED);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].m_configuration, ASTEROID_DRIVE_POD);
    EXPECT_FALSE(created[0].m_flag);

    // The wreck pod's death must clear this flag, so it is set first.
    m_context.m_missions.m_state.m_alienStation.m_ownMothershipEvent = true;
    std::unique_ptr<CAsteroid> wreck = Make(ASTEROID_WRECK_POD);
    wreck->GetBody().m_position = at;
    wreck->Die();
    EXPECT_FALSE(m_context.m_missions.m_state.m_alienStation.m_ownMothershipEvent);
}

TEST_F(AsteroidTest, ExplosiveRocksReleaseWormsUpToSixInAnyZone)
{
    // A worm segment as the object core makes it until the worm's own class does.
    const ObjectConstructor previous = SetObjectConstructor(
        OBJECT_KIND_WORM, [](int32_t kind) { return std::unique_ptr<CGameObject>(new CGameObject(kind)); });
    m_block = ParseBlockText(AsteroidDefsText({AsteroidDefText("explosive", 3), AsteroidDefText("medium", 2)}));
    // SetUp's definitions are freed before loading, so only the explosive and medium kinds are
    // defined.
    GetAsteroidDefs().Free();
    GetAsteroidDefs().Load(*m_block);
    const auto countWorms = [this]
    {
        int32_t count = 0;
        bool wrapped = false;
        for (CGameObject* object = m_objects.GetFirstObject(nullptr); object != nullptr && !wrapped;
             object = m_objects.GetNextObject(wrapped))
            count += object->GetKind() == OBJECT_KIND_WORM ? 1 : 0;
        return count;
    };
    // Past the fifth zone every explosive rock releases one (the draw would be modulo 0 or less),
    // and the game hears of each worm once.
    CEventLog events(m_context.m_events);
    // A global count of worms released by rocks. It outlives each test, so it is set here and
    // reset at the end.
    g_wormCount = 0;
    for (int32_t zone : {5, 7})
    {
        CAsteroidSector sector;
        sector.m_zone = zone;
        SetAsteroidSector(sector);
        std::unique_ptr<CAsteroid> rock = Make(ASTEROID_EXPLOSIVE);
        rock->GetBody().m_position = CVector2(800.0f, 800.0f);
        const int32_t before = countWorms();
        rock->Die();
        // One worm brings between 3 and 12 objects of the worm kind into the manager.
        EXPECT_GE(countWorms() - before, 3) << zone;
        EXPECT_LE(countWorms() - before, 12) << zone;
    }
    // Two rocks, two worms: the counter and the spawn events each record one per worm.
    EXPECT_EQ(g_wormCount, 2);
    EXPECT_EQ(events.OfKind(GAME_EVENT_WORM_SPAWNED).size(), 2u);
    // At the cap, a dying explosive rock adds no worm-kind object.
    g_wormCount = kMaxWormsFromRocks;
    const int32_t before = countWorms();
    std::unique_ptr<CAsteroid> rock = Make(ASTEROID_EXPLOSIVE);
    rock->GetBody().m_position = CVector2(800.0f, 800.0f);
    rock->Die();
    EXPECT_EQ(countWorms(), before);
    g_wormCount = 0;
    SetObjectConstructor(OBJECT_KIND_WORM, previous);
}

namespace
{
// Asteroids drawn by a sprite manager on a recording renderer: one with a plain sprite and one
// with a tiled big sprite of 2 x 2 tiles.
class AsteroidSpriteTest : public CSpriteTest
{
  protected:
    void SetUp() override
    {
        CSpriteTest::SetUp();
        // A sheet of 64 by 64 with frames 32 by 32 at the four quarter offsets. The big station's
        // four tiles each take one quarter.
        const std::string sheet = WriteSheet("rock.spr", 2, 32, 32, {{64, 64}},
                                             {{0, 0.0f, 0.0f}, {0, 0.0f, 0.5f}, {0, 0.5f, 0.0f}, {0, 0.5f, 0.5f}});
        std::string plain = AsteroidDefText("small", 3);
        plain.replace(plain.find("spriteFile\tdummy"), 16, "spriteFile\t" + sheet);
        // A 2 by 2 big sprite with no spin, velocity limit or scale change, and a single root
        // circle of 30. It uses the same sheet as the plain rock.
        const std::string big =
            "{\ntype\tfriendlyAlienStation\nhealth\t500\nmass\t900\nminRotSec\t0\nmaxRotSec\t0\n"
            "velLimit\t0\ninertialDampening\t1\nscale\t1, 1\ndeathEffect\t\ncollisionContactEffect\t\n"
            "bigSprite\ttrue\nwidth\t2\nheight\t2\nfirstFrame\t0\ndisplayLayer\t5\n"
            "sprite\n{\nwidth\t32\nheight\t32\nspriteFile\t" +
            sheet + "\n}\ncollision\n{\nnumObj\t1\ns0\n{\ntype\trootCircle\nradius\t30\noffset\t0, 0\n}\n}\n}\n";
        m_block = ParseBlockText(AsteroidDefsText({plain, big}));
        ASSERT_TRUE(m_block);
        GetAsteroidDefs().Load(*m_block);
    }
    void TearDown() override
    {
        GetAsteroidDefs().Free();
        CSpriteTest::TearDown();
    }

    std::unique_ptr<CBlock> m_block;
};
} // namespace

TEST_F(AsteroidSpriteTest, ADrawPlaneMovesThePlainSpriteAndEveryTileOfABigOne)
{
    const uint32_t before = m_manager.GetLiveSpriteCount();
    {
        CAsteroid rock;
        rock.SetDefinition(*GetAsteroidDefs().Find(ASTEROID_SMALL, 0));
        CAsteroid station;
        station.SetDefinition(*GetAsteroidDefs().Find(ASTEROID_FRIENDLY_ALIEN_STATION, 0));
        // One sprite for the rock and four tiles for the station make five more live sprites.
        EXPECT_EQ(m_manager.GetLiveSpriteCount(), before + 5);

        rock.SetDrawPlane(7);
        station.SetDrawPlane(7);
        EXPECT_EQ(rock.GetHeader().m_drawPlane, 7);
        EXPECT_EQ(station.GetHeader().m_drawPlane, 7);
        // The tiles are made again in the new layer, not added to the old ones.
        EXPECT_EQ(m_manager.GetLiveSpriteCount(), before + 5);
        ASSERT_NE(rock.GetSprite(), nullptr);
        ASSERT_NE(rock.GetSprite()->GetRenderSprite(), nullptr);
        EXPECT_EQ(rock.GetSprite()->GetRenderSprite()->m_layer, 7);
        ASSERT_NE(station.GetBigSprite(), nullptr);
        ASSERT_EQ(station.GetBigSprite()->GetTiles().size(), 4u);
        for (const CRenderSprite* tile : station.GetBigSprite()->GetTiles())
        {
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->m_layer, 7);
        }
    }
    // Both asteroids left the scope, so all five of their sprites were released.
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), before);
}

namespace
{
class AsteroidGameTest : public ::testing::Test, public CGameFixtureBase
{
};
} // namespace

TEST_F(AsteroidGameTest, InALateSurvivalStageEverySmallRockLeavesAGem)
{
    // A full game with a started level provides the play state that decides gem drops.
    m_pGame->InitGame(&m_sprites);
    ASSERT_TRUE(m_pGame->StartLevel());
    // The real asteroid constructor is needed because CreateAsteroid builds through the factory.
    const ObjectConstructor previous = SetObjectConstructor(OBJECT_KIND_ASTEROID, &ConstructAsteroid);
    std::unique_ptr<CBlock> block =
        ParseBlockText(AsteroidDefsText({AsteroidDefText("small", 1), AsteroidDefText("normalGem", 1)}));
    ASSERT_TRUE(block);
    GetAsteroidDefs().Load(*block);
    CSectorObjectRecord records[kMaxSectorObjects];
    // A default sector whose only change is the records array, so gems left by a death are
    // recorded there.
    CAsteroidSector sector;
    sector.m_pRecords = records;
    SetAsteroidSector(sector);
    // Clears the records, then makes and kills one transient small rock at the world's centre. It
    // returns how many live normal-gem records the death left.
    const auto gemsLeft = [&]
    {
        for (CSectorObjectRecord& record : records)
            record = CSectorObjectRecord();
        const CVector2 at(1000.0f, 1000.0f);
        CAsteroid* small = CreateAsteroid(false, ASTEROID_SMALL, nullptr, &at);
        EXPECT_NE(small, nullptr);
        if (small != nullptr)
            small->Die();
        int32_t gems = 0;
        for (const CSectorObjectRecord& record : records)
            gems += record.IsLive() && record.GetKind() == ASTEROID_NORMAL_GEM ? 1 : 0;
        return gems;
    };
    CPlayState& play = m_pGame->GetPlayState();
    play.m_survival = true;
    // From survival stage 4, each of ten deaths leaves exactly one gem.
    play.m_survivalStage = 4;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(gemsLeft(), 1);
    // Earlier, one in three at most.
    play.m_survivalStage = 3;
    int32_t gems = 0;
    for (int i = 0; i < 30; ++i)
        gems += gemsLeft();
    // At stage 3, 30 deaths leave fewer than 20 gems: the drop is a chance, not certain.
    EXPECT_LT(gems, 20);
    // The sector points into this test's local array, so it is reset before the array goes out of
    // scope.
    SetAsteroidSector(CAsteroidSector());
    m_pGame->EndLevel();
    GetAsteroidDefs().Free();
    SetObjectConstructor(OBJECT_KIND_ASTEROID, previous);
}
