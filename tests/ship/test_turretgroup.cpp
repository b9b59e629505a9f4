// Turret groups on a big object of the tests' own, on the real sprite manager over a recording
// renderer and a recording effect manager: the angle helpers, turning and the firing arc, the
// sweep, fire timing and the charge before each shot, how each sort of turret chooses its
// targets, gem vacuums taking in and pulling gems, turrets lost to hits, disabling, placing on the
// owner and on a docking port's sprite, and the data the turrets refuse.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "asteroid.h"
#include "asteroiddef.h"
#include "asteroidfixture.h"
#include "blocktext.h"
#include "collisionshape.h"
#include "componentlibrary.h"
#include "dataerrorcases.h"
#include "deadline.h"
#include "fittingowner.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "ptrlist.h"
#include "recordingeffects.h"
#include "recordingobject.h"
#include "rendersprite.h"
#include "spritefixture.h"
#include "stringtable.h"
#include "testgamecontext.h"
#include "turretdef.h"
#include "turretgroup.h"

namespace
{
// The station's gem stock and turret slots, all the economy the turrets need.
class CTurretEconomy final : public CStandInEconomy, public CStandInFleet
{
public:
    int32_t GetGemStock(int32_t kind) override { return m_stock[static_cast<size_t>(kind)]; }
    void SetGemStock(int32_t kind, int32_t count) override { m_stock[static_cast<size_t>(kind)] = count; }
    CStationTurretSlot* GetTurretSlot(int32_t slot) override
    {
        return slot >= 0 && slot < kStationTurretSlotCount ? &m_slots[static_cast<size_t>(slot)] : nullptr;
    }
    std::array<int32_t, 3> m_stock{};
    std::array<CStationTurretSlot, kStationTurretSlotCount> m_slots{};
};

class CTurretWorld final : public CStandInGameWorld
{
public:
    CGameEconomy& GetEconomy() override { return m_economy; }
    CGameFleet& GetFleet() override { return m_economy; }
    CTurretEconomy m_economy;
};

CVector2 Towards(float degrees, float length)
{
    CVector2 v;
    v.SetFromAngle(degrees);
    return v * length;
}

class TurretGroupTest : public CSpriteTest
{
protected:
    void SetUp() override
    {
        CSpriteTest::SetUp();
        m_sheet = WriteSheet("turret.spr", 2, 16, 16, {{16, 16}}, {{0, 0.0f, 0.0f}});
        ASSERT_TRUE(m_objects.Init());
        m_game.m_pManager = &m_objects;
        m_game.m_pEffects = &m_effects;
        m_game.m_pZones = &m_world;
        m_game.m_gameTime = 1000;
        m_game.m_onScreen = [this](const CVector2& at, float) { return at.x < m_screenRight; };
        m_effects.m_known = {"shot", "charge", "blast"};
        m_owner.GetPosition() = CVector2(400.0f, 400.0f);
    }
    void TearDown() override
    {
        m_objects.Clear();
        m_game.m_pManager = nullptr;
        CSpriteTest::TearDown();
    }

    // A group of the given "turret%i" blocks' lines, all on one sprite definition, placed on the
    // owner (this test's, unless another is given).
    void LoadGroup(const std::vector<std::string>& turrets, CFittingOwner* owner = nullptr)
    {
        CFittingOwner& carrier = owner != nullptr ? *owner : m_owner;
        std::string text = "OWNER\n{\ncollision\n{\nnumObj\t4\n"
                           "s0\n{\ntype\trootCircle\nradius\t150\noffset\t0, 0\n}\n"
                           "s1\n{\ntype\tcircle\nradius\t8\noffset\t0, 0\ntag\tTUR0\n}\n"
                           "s2\n{\ntype\tcircle\nradius\t8\noffset\t0, 60\ntag\tWING\n}\n"
                           "s3\n{\ntype\tcircle\nradius\t8\noffset\t60, 0\n}\n}\n"
                           "turretGroup\n{\nnumSpriteDefs\t1\ndef0\n{\nspriteFile\t" +
                           m_sheet + "\n}\nnumTurrets\t" + std::to_string(turrets.size()) + "\n";
        // Turrets live unless the test gives their health.
        for (size_t i = 0; i < turrets.size(); ++i)
            text += "turret" + std::to_string(i) + "\n{\n" +
                    (turrets[i].find("health") == std::string::npos ? "health\t10\n" : "") + turrets[i] + "}\n";
        text += "}\n}\n";
        std::unique_ptr<CBlock> block = ParseBlockText(text);
        ASSERT_TRUE(block);
        carrier.LoadFittings(*block);
        carrier.PostMove();
    }

    // An object of a kind and team at a place, moving by the velocity each frame; asteroids are
    // given their asteroid kind.
    CRecordingObject& Make(int32_t kind, int16_t team, const CVector2& at, const CVector2& velocity = CVector2(),
                           int32_t asteroidKind = -1)
    {
        ObjectId id = 0;
        EXPECT_TRUE(m_objects.CreateObject(kind, id));
        CGameObject* object = FindGameObject(id);
        object->GetPosition() = at;
        object->GetBody().m_velocity = velocity;
        object->GetBody().m_health = 10;
        object->GetHeader().m_team = team;
        CRecordingObject& made = static_cast<CRecordingObject&>(*object);
        made.m_configuration = asteroidKind;
        return made;
    }
    CRecordingObject& Asteroid(int32_t asteroidKind, const CVector2& at, const CVector2& velocity = CVector2())
    {
        return Make(OBJECT_KIND_ASTEROID, 2, at, velocity, asteroidKind);
    }
    CRecordingObject& Alien(const CVector2& at)
    {
        return Make(OBJECT_KIND_ENEMY_FIGHTER, 1, at);
    }

    static void Add(CPtrList& list, const CGameObject& object)
    {
        list.Last();
        list.Add(reinterpret_cast<void*>(static_cast<uintptr_t>(object.GetId())));
    }

    // One frame: the clock on, then the owner's turrets choose among the candidates and fire.
    bool Frame(const CPtrList& candidates)
    {
        m_game.m_gameTime += 40;
        ++m_game.m_frameCount;
        return m_owner.UpdateTurrets(candidates);
    }

    CTurret& Turret(int32_t index) { return *m_owner.m_turrets.GetTurret(index); }
    const CRecordingEffects::CEmitter& Effect(EmitterId id) { return m_effects.m_emitters[id - 1]; }

    CTestGameContext m_game;
    CRecordingEffects m_effects;
    CTurretWorld m_world;
    CRecordingKinds m_kinds;
    CObjectManager m_objects;
    CFittingOwner m_owner{OBJECT_KIND_ENEMY_MOTHERSHIP};
    std::string m_sheet;
    float m_screenRight = 10000.0f;
};
} // namespace

TEST(TurretAngles, WrapTurnAndArcTests)
{
    // Stepped by 360 at a time, an infinite or a huge angle would never come into range.
    const CDeadline deadline("wrapping and turning by infinite and huge angles");
    const struct
    {
        float m_in;
        float m_out;
    } wraps[] = {{-30.0f, 330.0f},
                 {360.0f, 360.0f},
                 {725.0f, 5.0f},
                 {std::numeric_limits<float>::infinity(), 0.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& w : wraps)
        EXPECT_NEAR(WrapAngle(w.m_in), w.m_out, 1e-3f) << w.m_in;
    // Huge angles come back at once instead of looping for ever.
    for (const float huge : {-1e30f, 3e38f})
    {
        const float wrapped = WrapAngle(huge);
        EXPECT_TRUE(wrapped >= 0.0f && wrapped <= 360.0f) << huge << " gave " << wrapped;
    }

    const struct
    {
        float m_current, m_wanted, m_step, m_result;
        bool m_reached;
    } turns[] = {
        {350.0f, 10.0f, 4.0f, 354.0f, false}, // upwards through 0
        {358.0f, 10.0f, 4.0f, 362.0f, false}, // not wrapped again
        {6.0f, 10.0f, 4.0f, 10.0f, false},    // a difference of exactly a step is one more step
        {8.0f, 10.0f, 4.0f, 10.0f, true},     // below a step it snaps
        {10.0f, 350.0f, 4.0f, 6.0f, false},   // downwards through 0
        {0.0f, 180.0f, 4.0f, -4.0f, false},   // a half turn goes downwards
        {-10.0f, 10.0f, 30.0f, 10.0f, true},
        {370.0f, 5.0f, 400.0f, 5.0f, true},
    };
    for (const auto& t : turns)
    {
        bool reached = !t.m_reached;
        EXPECT_FLOAT_EQ(TurnTowards(t.m_current, t.m_wanted, t.m_step, reached), t.m_result)
            << t.m_current << " to " << t.m_wanted;
        EXPECT_EQ(reached, t.m_reached) << t.m_current << " to " << t.m_wanted;
    }

    const auto unit = [](float degrees) { return Towards(degrees, 1.0f); };
    const struct
    {
        float m_min, m_max, m_direction;
        bool m_between;
    } arcs[] = {
        {0.0f, 90.0f, 45.0f, true},   {0.0f, 90.0f, 1.0f, true},     {0.0f, 90.0f, 89.0f, true},
        {0.0f, 90.0f, -10.0f, false}, {0.0f, 90.0f, 100.0f, false},  {0.0f, 90.0f, 200.0f, false},
        {350.0f, 20.0f, 5.0f, true},  {350.0f, 20.0f, 180.0f, false}, {350.0f, 20.0f, 250.0f, false},
    };
    for (const auto& a : arcs)
        EXPECT_EQ(IsDirectionBetween(unit(a.m_min), unit(a.m_max), unit(a.m_direction)), a.m_between)
            << a.m_min << " to " << a.m_max << ": " << a.m_direction;

    const struct
    {
        CVector2 m_arc;
        bool m_usable;
    } rules[] = {{{-1.0f, 30.0f}, true},   {{0.0f, 90.0f}, true},    {{350.0f, 20.0f}, true}, {{120.0f, -120.0f}, true},
                 {{-120.0f, 120.0f}, false}, {{0.0f, 180.0f}, false}, {{10.0f, 10.0f}, false}};
    for (const auto& r : rules)
        EXPECT_EQ(IsUsableFireArc(r.m_arc), r.m_usable) << r.m_arc.x << ", " << r.m_arc.y;
}

TEST_F(TurretGroupTest, ATurretTurnsAtItsRateAndFiresOnceItFacesItsTarget)
{
    // At 350 degrees, turning 100 a second (4 a frame), a target at 10 degrees.
    LoadGroup({"range\t500\nfireAngleMinMax\t-1, -1\ndefaultOri\t350\nturnRate\t100\nfireRate\t2\n"
               "weaponEffect\tshot\nlaunchOffset\t12, 0\n"});
    CRecordingObject& alien = Alien(m_owner.GetPosition() + Towards(10.0f, 200.0f));
    CPtrList candidates;
    Add(candidates, alien);
    std::vector<float> angles;
    std::vector<bool> fired;
    for (int32_t i = 0; i < 6; ++i)
    {
        fired.push_back(Frame(candidates));
        angles.push_back(Turret(0).m_sprite.GetAngle());
    }
    const std::vector<float> expected{354.0f, 358.0f, 2.0f, 6.0f, 10.0f, 10.0f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(angles[i], expected[i], 1e-3f) << "frame " << i;
    EXPECT_EQ(fired, (std::vector<bool>{false, false, false, false, false, true}));

    // The shot leaves from the muzzle, turned with the turret, at the owner's velocity.
    const CRecordingEffects::CEmitter& shot = Effect(Turret(0).m_weaponEffect);
    EXPECT_EQ(shot.m_pOwner, &m_owner);
    EXPECT_FALSE(shot.m_recyclable);
    EXPECT_TRUE(shot.m_started);
    EXPECT_EQ(shot.m_emitOffset, CVector2(12.0f, 0.0f));
    EXPECT_NEAR(shot.m_angle, 10.0f, 1e-3f);
    EXPECT_EQ(shot.m_position, m_owner.GetPosition());
}

TEST_F(TurretGroupTest, FireTimingAndTheChargeBeforeEachShot)
{
    // Two shots a second and a charge of 0.2 s: 500 ms apart (13 frames of 40 ms), the charge
    // showing once more than 300 ms have passed since the last shot.
    LoadGroup({"range\t500\nfireAngleMinMax\t-1, -1\nturnRate\t0\nfireRate\t2\nchargeTime\t0.2\n"
               "weaponEffect\tshot\nnotFiringEffect\tcharge\n"});
    CRecordingObject& alien = Alien(m_owner.GetPosition() + CVector2(100.0f, 0.0f));
    CPtrList candidates;
    Add(candidates, alien);
    std::vector<int32_t> shots;
    std::vector<int32_t> charging;
    for (int32_t i = 0; i < 30; ++i)
    {
        if (Frame(candidates))
            shots.push_back(i);
        if (Effect(Turret(0).m_notFiringEffect).m_started)
            charging.push_back(i);
    }
    EXPECT_EQ(shots, (std::vector<int32_t>{0, 13, 26}));
    // The charge is looked at before the shot of its frame: long after any shot at frame 0, then
    // from 320 ms after each shot (frames 8 to 13 and 21 to 26).
    EXPECT_EQ(charging, (std::vector<int32_t>{0, 8, 9, 10, 11, 12, 13, 21, 22, 23, 24, 25, 26}));
    EXPECT_EQ(Effect(Turret(0).m_weaponEffect).m_starts, 3);
    // The charge sits at the muzzle, as the turret points.
    EXPECT_EQ(Effect(Turret(0).m_notFiringEffect).m_position, Turret(0).GetMuzzle());

    // A target that goes away rests the shot and ends the charge.
    m_objects.QueueDelete(alien.GetId());
    m_objects.ProcessDeletions();
    EXPECT_FALSE(Frame(candidates));
    EXPECT_TRUE(Effect(Turret(0).m_weaponEffect).m_paused);
    Turret(0).m_target = 0;
    Frame(CPtrList());
    EXPECT_FALSE(Effect(Turret(0).m_notFiringEffect).m_started);
}

TEST_F(TurretGroupTest, TheArcTestLooksAtTheCurrentAngle)
{
    // Arc 0 to 90, turning fast enough to reach any direction in one frame.
    LoadGroup({"range\t500\nfireAngleMinMax\t0, 90\ndefaultOri\t100\nturnRate\t10000\nfireRate\t100\n"
               "weaponEffect\tshot\n"});
    CRecordingObject& inside = Alien(m_owner.GetPosition() + Towards(60.0f, 100.0f));
    CPtrList candidates;
    Add(candidates, inside);
    // Facing 100 (outside) it turns to 60 but holds its fire; facing 60 it fires.
    EXPECT_FALSE(Frame(candidates));
    EXPECT_NEAR(Turret(0).m_sprite.GetAngle(), 60.0f, 1e-3f);
    EXPECT_TRUE(Frame(candidates));

    // A target outside the arc: the turret still faces into the arc as it turns, and fires that
    // once; facing the target it holds its fire.
    CRecordingObject& outside = Alien(m_owner.GetPosition() + Towards(200.0f, 100.0f));
    CPtrList behind;
    Add(behind, outside);
    EXPECT_TRUE(Frame(behind));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(Frame(behind));
    EXPECT_NEAR(Turret(0).m_sprite.GetAngle(), 200.0f, 1e-3f);
}

TEST_F(TurretGroupTest, ASweepingTurretSwingsThroughItsArcAndFiresAllTheTime)
{
    LoadGroup({"range\t500\nfireAngleMinMax\t0, 90\nturnRate\t50\nfireRate\t1\nconstantSweep\ttrue\n"
               "weaponEffect\tshot\n"});
    EXPECT_FLOAT_EQ(Turret(0).m_fireInterval, 0.0f);
    EXPECT_FLOAT_EQ(Turret(0).m_accuracy, 1.0f);
    CRecordingObject& alien = Alien(m_owner.GetPosition() + CVector2(0.0f, 100.0f));
    CPtrList candidates;
    Add(candidates, alien);
    float lowest = 1000.0f;
    float highest = -1000.0f;
    std::vector<float> angles;
    for (int32_t i = 0; i < 100; ++i)
    {
        EXPECT_TRUE(Frame(candidates));
        const float angle = Turret(0).m_sprite.GetAngle();
        angles.push_back(angle);
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
    }
    // 2 degrees a frame, turning back at 90 and at 0, never beyond.
    EXPECT_NEAR(angles[0], 2.0f, 1e-3f);
    EXPECT_NEAR(angles[44], 90.0f, 1e-3f);
    EXPECT_NEAR(angles[45], 88.0f, 1e-3f);
    EXPECT_NEAR(angles[89], 0.0f, 1e-3f);
    EXPECT_NEAR(angles[90], 2.0f, 1e-3f);
    EXPECT_NEAR(lowest, 0.0f, 1e-3f);
    EXPECT_NEAR(highest, 90.0f, 1e-3f);
    EXPECT_EQ(Effect(Turret(0).m_weaponEffect).m_starts, 1) << "started once and kept running";
}

TEST_F(TurretGroupTest, EachSortOfTurretChoosesItsOwnTargets)
{
    // A plain gun, a mining turret and a gem vacuum, each on an owner of its own, all reaching
    // 300.
    CFittingOwner gunner(OBJECT_KIND_ENEMY_MOTHERSHIP);
    CFittingOwner miner(OBJECT_KIND_ENEMY_MOTHERSHIP);
    CFittingOwner vacuum(OBJECT_KIND_ENEMY_MOTHERSHIP);
    CFittingOwner* const owners[] = {&gunner, &miner, &vacuum};
    for (CFittingOwner* owner : owners)
        owner->GetPosition() = m_owner.GetPosition();
    LoadGroup({"range\t300\nfireAngleMinMax\t-1, -1\nweaponEffect\tshot\n"}, &gunner);
    LoadGroup({"range\t300\nfireAngleMinMax\t-1, -1\nmining\ttrue\nweaponEffect\tshot\n"}, &miner);
    LoadGroup({"range\t300\nfireAngleMinMax\t-1, -1\ngemSuck\ttrue\nweaponEffect\tshot\n"}, &vacuum);
    const CVector2 at = m_owner.GetPosition();
    CRecordingObject& closing = Asteroid(ASTEROID_MEDIUM, at + CVector2(200.0f, 0.0f), CVector2(-3.0f, 0.0f));
    CRecordingObject& leaving = Asteroid(ASTEROID_MEDIUM, at + CVector2(150.0f, 0.0f), CVector2(3.0f, 0.0f));
    CRecordingObject& passing = Asteroid(ASTEROID_SMALL, at + CVector2(0.0f, 120.0f), CVector2(3.0f, 0.0f));
    CRecordingObject& explosive = Asteroid(ASTEROID_EXPLOSIVE, at + CVector2(-100.0f, 0.0f), CVector2(1.5f, 0.0f));
    CRecordingObject& gem = Asteroid(ASTEROID_RARE_GEM, at + CVector2(0.0f, -250.0f), CVector2(0.0f, 3.0f));
    CRecordingObject& far = Asteroid(ASTEROID_NORMAL_GEM, at + CVector2(0.0f, 350.0f));
    CRecordingObject& alien = Alien(at + CVector2(-250.0f, 0.0f));
    CRecordingObject& ship = Make(OBJECT_KIND_PLAYER_SHIP, 0, at + CVector2(90.0f, 90.0f));
    CRecordingObject& station = Make(OBJECT_KIND_STATION, 0, at + CVector2(-20.0f, 20.0f));

    const struct
    {
        const char* m_what;
        std::vector<CGameObject*> m_candidates;
        std::array<ObjectId, 3> m_targets; // gun, miner, vacuum
    } cases[] = {
        {"a rock coming in", {&closing}, {closing.GetId(), closing.GetId(), 0}},
        {"a rock going away", {&leaving}, {0, leaving.GetId(), 0}},
        {"a rock passing by", {&passing}, {0, passing.GetId(), 0}},
        {"an explosive rock, closing in", {&explosive}, {0, explosive.GetId(), 0}},
        {"a gem", {&gem}, {0, 0, gem.GetId()}},
        {"a gem out of range", {&far}, {0, 0, 0}},
        {"an alien", {&alien}, {alien.GetId(), alien.GetId(), 0}},
        {"the player's ship on screen", {&ship}, {ship.GetId(), ship.GetId(), 0}},
        {"the nearest that suits, of many", {&alien, &gem, &leaving, &closing, &far},
         {closing.GetId(), leaving.GetId(), gem.GetId()}},
        {"never a station for a miner", {&station, &alien}, {station.GetId(), alien.GetId(), 0}},
    };
    for (const auto& c : cases)
    {
        CPtrList candidates;
        for (CGameObject* object : c.m_candidates)
            Add(candidates, *object);
        for (size_t i = 0; i < 3; ++i)
        {
            owners[i]->m_turrets.SelectTargets(*owners[i], candidates, false);
            EXPECT_EQ(owners[i]->m_turrets.GetTurret(0)->m_target, c.m_targets[i]) << c.m_what << ", turret " << i;
        }
    }

    // The player's side off screen is left alone by a miner, without resting its shot.
    m_effects.m_emitters[miner.m_turrets.GetTurret(0)->m_weaponEffect - 1].m_paused = false;
    m_screenRight = ship.GetPosition().x - 1.0f;
    CPtrList offScreen;
    Add(offScreen, ship);
    gunner.m_turrets.SelectTargets(gunner, offScreen, false);
    miner.m_turrets.SelectTargets(miner, offScreen, false);
    EXPECT_EQ(gunner.m_turrets.GetTurret(0)->m_target, ship.GetId());
    EXPECT_EQ(miner.m_turrets.GetTurret(0)->m_target, 0u);
    EXPECT_FALSE(Effect(miner.m_turrets.GetTurret(0)->m_weaponEffect).m_paused);
    m_screenRight = 10000.0f;

    // Holding fire drops the target; a stale id is no target; an empty list rests the shot.
    CPtrList one;
    Add(one, alien);
    gunner.m_turrets.SelectTargets(gunner, one, false);
    EXPECT_EQ(gunner.m_turrets.GetTurret(0)->m_target, alien.GetId());
    gunner.m_turrets.SelectTargets(gunner, one, true);
    EXPECT_EQ(gunner.m_turrets.GetTurret(0)->m_target, 0u);
    m_objects.QueueDelete(alien.GetId());
    m_objects.ProcessDeletions();
    gunner.m_turrets.SelectTargets(gunner, one, false);
    EXPECT_EQ(gunner.m_turrets.GetTurret(0)->m_target, 0u);
    miner.m_turrets.SelectTargets(miner, CPtrList(), false);
    EXPECT_TRUE(Effect(miner.m_turrets.GetTurret(0)->m_weaponEffect).m_paused);
}

TEST_F(TurretGroupTest, TwoTurretsOfASortDoNotShareARockOrAGem)
{
    LoadGroup({"range\t300\nfireAngleMinMax\t-1, -1\nmining\ttrue\n",
               "range\t300\nfireAngleMinMax\t-1, -1\nmining\ttrue\n"});
    CRecordingObject& near = Asteroid(ASTEROID_LARGE, m_owner.GetPosition() + CVector2(50.0f, 0.0f));
    CRecordingObject& farther = Asteroid(ASTEROID_LARGE, m_owner.GetPosition() + CVector2(90.0f, 0.0f));
    CPtrList both;
    Add(both, near);
    Add(both, farther);
    m_owner.m_turrets.SelectTargets(m_owner, both, false);
    EXPECT_EQ(Turret(0).m_target, near.GetId());
    EXPECT_EQ(Turret(1).m_target, farther.GetId());
    CPtrList one;
    Add(one, near);
    m_owner.m_turrets.SelectTargets(m_owner, one, false);
    EXPECT_EQ(Turret(0).m_target, near.GetId());
    EXPECT_EQ(Turret(1).m_target, 0u);
}

TEST_F(TurretGroupTest, GemVacuumsTakeInCloseGemsAndPullFartherOnes)
{
    const std::string vacuum = "range\t300\nfireAngleMinMax\t-1, -1\nturnRate\t10000\nfireRate\t100\ngemSuck\ttrue\n"
                               "weaponEffect\tshot\n";
    CFittingOwner station(OBJECT_KIND_STATION);
    station.GetPosition() = m_owner.GetPosition();
    LoadGroup({vacuum});
    CTurret& turret = Turret(0);
    const CVector2 at = turret.GetSpritePosition();

    const struct
    {
        const char* m_what;
        bool m_station;
        int32_t m_kind;
        float m_distance;
        int32_t m_stockBefore;
        bool m_taken;
        float m_pull;     // the force towards the turret, 0 when none
        int32_t m_stock;  // of the gem's kind, after
        bool m_fired;
    } cases[] = {
        {"station, gem at 99", true, ASTEROID_NORMAL_GEM, 99.0f, 10, true, 0.0f, 11, true},
        {"station, gem at 101", true, ASTEROID_NORMAL_GEM, 101.0f, 10, false, 200.0f, 10, true},
        {"station, large rare gem", true, ASTEROID_RARE_GEM_LARGE, 60.0f, 20, true, 0.0f, 25, true},
        {"station, stock full", true, ASTEROID_NORMAL_GEM, 60.0f, 100, false, 0.0f, 100, false},
        {"station, no room for a large one", true, ASTEROID_VERY_RARE_GEM_LARGE, 60.0f, 95, false, 0.0f, 95, false},
        {"station, room for a large one", true, ASTEROID_VERY_RARE_GEM_LARGE, 60.0f, 94, true, 0.0f, 99, true},
        {"mothership, gem at 49", false, ASTEROID_NORMAL_GEM_LARGE, 49.0f, 0, true, 0.0f, 0, true},
        {"mothership, gem at 51", false, ASTEROID_NORMAL_GEM_LARGE, 51.0f, 0, false, 125.0f, 0, true},
    };
    for (const auto& c : cases)
    {
        const int32_t stock = (c.m_kind - ASTEROID_NORMAL_GEM) / 2;
        m_world.m_economy.m_stock = {};
        m_world.m_economy.m_stock[static_cast<size_t>(stock)] = c.m_stockBefore;
        turret.m_gemsHeld = {};
        turret.m_lastShotTime = 0;
        // Drifting sideways at 3 a frame, from the right of the turret.
        CRecordingObject& gem = Asteroid(c.m_kind, at + CVector2(c.m_distance, 0.0f), CVector2(0.0f, 3.0f));
        const ObjectId gemId = gem.GetId();
        turret.m_sprite.SetAngle(180.0f);
        m_game.m_gameTime += 40;
        const bool fired = turret.AimAndFire(c.m_station ? static_cast<CGameObject&>(station) : m_owner, gem);
        EXPECT_EQ(fired, c.m_fired) << c.m_what;
        EXPECT_EQ(m_world.m_economy.m_stock[static_cast<size_t>(stock)], c.m_stock) << c.m_what;
        const bool held = turret.m_gemsHeld[static_cast<size_t>(c.m_kind - ASTEROID_NORMAL_GEM)] == 1;
        EXPECT_EQ(held, c.m_taken && !c.m_station) << c.m_what;
        m_objects.ProcessDeletions();
        EXPECT_EQ(FindGameObject(gemId) == nullptr, c.m_taken) << c.m_what;
        if (c.m_taken)
            continue;
        // A gem left alone keeps being damageable; a pulled one turns towards the turret at its
        // own speed.
        EXPECT_EQ(gem.GetHeader().m_spareFlag, !c.m_fired) << c.m_what;
        EXPECT_NEAR(gem.GetBody().m_force.x, -c.m_pull, 1e-3f) << c.m_what;
        if (c.m_pull > 0.0f)
        {
            EXPECT_NEAR(gem.GetBody().m_velocity.x, -3.0f, 1e-3f) << c.m_what;
            EXPECT_NEAR(gem.GetBody().m_velocity.y, 0.0f, 1e-3f) << c.m_what;
        }
        m_objects.QueueDelete(gem.GetId());
        m_objects.ProcessDeletions();
    }
}

TEST_F(TurretGroupTest, StationTurretsMineRocksOnly)
{
    CFittingOwner station(OBJECT_KIND_STATION);
    station.GetPosition() = m_owner.GetPosition();
    LoadGroup({"range\t300\nfireAngleMinMax\t-1, -1\nturnRate\t10000\nfireRate\t100\nmining\ttrue\n"});
    CTurret& turret = Turret(0);
    CRecordingObject& rock = Asteroid(ASTEROID_SMALL, turret.GetSpritePosition() + CVector2(50.0f, 0.0f));
    CRecordingObject& alien = Alien(turret.GetSpritePosition() + CVector2(0.0f, 50.0f));
    m_game.m_gameTime += 40;
    EXPECT_TRUE(turret.AimAndFire(station, rock));
    m_game.m_gameTime += 40;
    EXPECT_FALSE(turret.AimAndFire(station, alien));
    m_game.m_gameTime += 40;
    EXPECT_TRUE(turret.AimAndFire(m_owner, alien));
    // Chosen from one candidate, the station's miner refuses an alien.
    station.m_turrets.SelectOnlyTarget(turret, station, alien.GetId());
    EXPECT_EQ(turret.m_target, 0u);
}

TEST_F(TurretGroupTest, TurretsAreLostToHitsOnTheirShapes)
{
    LoadGroup({"health\t30\ncollisionTag\tTUR0\nowningCollisionTag\tWING\ndeathEffect\tblast\nweaponEffect\tshot\n",
               "health\t30\nowningCollisionTag\tWING\ndamageOnly\ttrue\n", "health\t50\n"});
    CCollisionShape& shapes = *GetObjectShapes(m_owner);
    CCollisionShape& tur0 = *shapes.FindByTag(MakeTag("TUR0"), nullptr, -1);
    // What a contact test leaves behind when it hits a shape of the owner.
    const auto hit = [&](const char* tag) {
        std::unique_ptr<CBlock> text = ParseBlockText(
            "collision\n{\nnumObj\t2\ns0\n{\ntype\trootCircle\nradius\t2\noffset\t0, 0\n}\n"
            "s1\n{\ntype\tcircle\nradius\t2\noffset\t0, 0\n}\n}\n");
        std::unique_ptr<CCollisionShape> shot = ReadCollisionShapes(*text);
        shot->SetPosition(shapes.FindByTag(MakeTag(tag), nullptr, -1)->GetWorldPosition());
        CVector2 point;
        CVector2 normal;
        ASSERT_TRUE(shapes.Collide(*shot, point, normal, nullptr)) << tag;
    };

    hit("TUR0");
    EXPECT_TRUE(m_owner.m_turrets.Damage(m_owner, 10, false, -1));
    EXPECT_EQ(Turret(0).m_health, 20);
    EXPECT_EQ(Turret(1).m_health, 30);
    EXPECT_NE(Turret(0).m_sprite.GetRenderSprite()->m_flags & RENDERSPRITE_FLASH, 0u);
    // The flash ends after 50 ms.
    m_game.m_gameTime += 40;
    m_owner.m_turrets.Update(m_owner);
    EXPECT_NE(Turret(0).m_sprite.GetRenderSprite()->m_flags & RENDERSPRITE_FLASH, 0u);
    m_game.m_gameTime += 40;
    m_owner.m_turrets.Update(m_owner);
    EXPECT_EQ(Turret(0).m_sprite.GetRenderSprite()->m_flags & RENDERSPRITE_FLASH, 0u);

    // A hit on the part the turrets stand on counts only when the caller asks for owning tags.
    hit("WING");
    EXPECT_FALSE(m_owner.m_turrets.Damage(m_owner, 5, false, -1));
    EXPECT_TRUE(m_owner.m_turrets.Damage(m_owner, 5, true, -1));
    EXPECT_EQ(Turret(0).m_health, 15);
    EXPECT_EQ(Turret(1).m_health, 25);
    EXPECT_EQ(Turret(2).m_health, 50);

    // Destroyed through its tag: hidden, its shot rests, its blast starts at it for the owner,
    // and its shape goes.
    hit("TUR0");
    EXPECT_TRUE(m_owner.m_turrets.Damage(m_owner, 100, false, -1));
    EXPECT_EQ(Turret(0).m_health, 0);
    EXPECT_FALSE(Turret(0).m_sprite.GetRenderSprite()->IsVisible());
    EXPECT_TRUE(Effect(Turret(0).m_weaponEffect).m_paused);
    const CRecordingEffects::CEmitter& blast = m_effects.m_emitters.back();
    EXPECT_EQ(blast.m_name, "blast");
    EXPECT_TRUE(blast.m_recyclable);
    EXPECT_TRUE(blast.m_started);
    EXPECT_EQ(blast.m_position, Turret(0).GetSpritePosition());
    EXPECT_TRUE(tur0.IsDisabled());
    EXPECT_EQ(m_owner.m_turrets.CountLiveTurrets(), 2);
    // A destroyed turret takes no more hits.
    EXPECT_FALSE(m_owner.m_turrets.Damage(m_owner, 1, false, -1));

    // By index (the station's turret loss): destroyed, but no shape is switched off for it.
    EXPECT_TRUE(m_owner.m_turrets.Damage(m_owner, 9999, false, 2));
    EXPECT_EQ(Turret(2).m_health, 0);
    EXPECT_EQ(m_owner.m_turrets.CountLiveTurrets(), 1);
    EXPECT_FALSE(m_owner.m_turrets.Damage(m_owner, 1, false, 7));

    // A hit through a shape without a tag damages nothing.
    std::unique_ptr<CBlock> text = ParseBlockText(
        "collision\n{\nnumObj\t2\ns0\n{\ntype\trootCircle\nradius\t2\noffset\t0, 0\n}\n"
        "s1\n{\ntype\tcircle\nradius\t2\noffset\t0, 0\n}\n}\n");
    std::unique_ptr<CCollisionShape> shot = ReadCollisionShapes(*text);
    shot->SetPosition(m_owner.GetPosition() + CVector2(60.0f, 0.0f));
    CVector2 point;
    CVector2 normal;
    ASSERT_TRUE(shapes.Collide(*shot, point, normal, nullptr));
    ASSERT_EQ(shapes.GetContact()->GetTag(), 0u);
    EXPECT_FALSE(m_owner.m_turrets.Damage(m_owner, 10, true, -1));
}

TEST_F(TurretGroupTest, DisabledTurretsAndGroupsHoldStillAndResume)
{
    LoadGroup({"range\t500\nfireAngleMinMax\t-1, -1\nturnRate\t0\nfireRate\t100\nweaponEffect\tshot\n"
               "notFiringEffect\tcharge\n",
               "range\t500\nfireAngleMinMax\t-1, -1\nturnRate\t0\nfireRate\t100\nweaponEffect\tshot\n"});
    CRecordingObject& alien = Alien(m_owner.GetPosition() + CVector2(100.0f, 0.0f));
    CPtrList candidates;
    Add(candidates, alien);
    EXPECT_TRUE(Frame(candidates));
    Turret(0).m_sprite.GetRenderSprite()->SetFlash();
    Turret(0).m_flashEnd = m_game.m_gameTime + 1000;

    m_owner.m_turrets.Disable(true, 0);
    EXPECT_EQ(Turret(0).m_flashEnd, 0u);
    EXPECT_EQ(Turret(0).m_sprite.GetRenderSprite()->m_flags & RENDERSPRITE_FLASH, 0u);
    EXPECT_EQ(Effect(Turret(0).m_weaponEffect).m_resets, 1);
    EXPECT_EQ(Effect(Turret(0).m_notFiringEffect).m_resets, 1);
    const int32_t shotsBefore = Effect(Turret(0).m_weaponEffect).m_starts;
    Frame(candidates);
    EXPECT_EQ(Effect(Turret(0).m_weaponEffect).m_starts, shotsBefore) << "a disabled turret holds its fire";
    EXPECT_TRUE(Effect(Turret(1).m_weaponEffect).m_started);

    // The whole group: nothing chosen, nothing fired.
    m_owner.m_turrets.Disable(false, 0);
    m_owner.m_turrets.Disable(true, -1);
    EXPECT_TRUE(m_owner.m_turrets.IsDisabled());
    EXPECT_FALSE(Frame(candidates));
    m_owner.m_turrets.Disable(false, -1);
    EXPECT_TRUE(Frame(candidates));
    // Showing the group leaves the disabled and the destroyed turrets alone.
    m_owner.m_turrets.Disable(true, 0);
    Turret(1).m_health = 0;
    m_owner.m_turrets.SetVisible(false);
    m_owner.m_turrets.SetVisible(true);
    EXPECT_TRUE(Turret(0).m_sprite.GetRenderSprite()->IsVisible()) << "the disabled turret kept its state";
    EXPECT_FALSE(Turret(1).m_sprite.GetRenderSprite()->IsVisible());
}

TEST_F(TurretGroupTest, TurretsSitOnTheOwnerOrOnTheirPortsSpriteAndMoveTheirShapes)
{
    const std::string port =
        "port0\n{\nanims\n{\nsprites\n{\nnumSpriteDefs\t1\ndef0\n{\nspriteFile\t" + m_sheet +
        "\n}\nnumSprites\t1\nsinst0\n{\n}\n}\nnumPaths\t2\n"
        "path0\n{\nnumWP\t2\nwp0\t30, 0, 100, 1\nwp1\t50, 0, 100, 1\n}\n"
        "path1\n{\nnumWP\t2\nwp0\t0, 0, 100, 1\nwp1\t0, 50, 100, 1\n}\n"
        "numAnims\t2\nanim0\n{\nnumSprites\t1\npathId\t0\n}\nanim1\n{\nnumGameObjs\t1\npathId\t1\n}\n}\n"
        "openAnimIdx\t0\nnumOpenAnims\t1\nobjEntranceAnimIdx\t1\n}\n";
    std::unique_ptr<CBlock> block = ParseBlockText(
        "OWNER\n{\ncollision\n{\nnumObj\t2\ns0\n{\ntype\trootCircle\nradius\t150\noffset\t0, 0\n}\n"
        "s1\n{\ntype\tcircle\nradius\t8\noffset\t0, 0\ntag\tTUR0\n}\n}\n"
        "dockingPorts\n{\nnumPorts\t1\n" +
        port + "}\nturretGroup\n{\nnumSpriteDefs\t1\ndef0\n{\nspriteFile\t" + m_sheet +
        "\n}\nnumTurrets\t3\nturret0\n{\nhealth\t5\nturretPos\t10, -20\ncollisionTag\tTUR0\n}\n"
        "turret1\n{\nhealth\t5\nturretPos\t0, 4\ndockingPortMountIdx\t0\ndockingPortAnimIdx\t0\n}\n"
        "turret2\n{\nhealth\t5\ndockingPortMountIdx\t3\ndockingPortAnimIdx\t0\n}\n}\n}\n");
    ASSERT_TRUE(block);
    m_owner.LoadFittings(*block);
    m_owner.SetScale(CVector2(2.0f, 2.0f));
    m_owner.Move();
    m_owner.PostMove();
    EXPECT_EQ(Turret(0).GetSpritePosition(), m_owner.GetPosition() + CVector2(20.0f, -40.0f));
    EXPECT_FLOAT_EQ(Turret(0).m_sprite.GetRenderSprite()->m_scaleX, 2.0f);
    // On the port's gate sprite, which the path put at (30, 0) at the owner's scale.
    EXPECT_EQ(Turret(1).GetSpritePosition(), m_owner.GetPosition() + CVector2(60.0f, 8.0f));
    // A port the owner does not have leaves the turret on the owner.
    EXPECT_EQ(Turret(2).GetSpritePosition(), m_owner.GetPosition());

    // The tagged shape follows its turret; a destroyed turret is hidden.
    m_owner.m_turrets.Update(m_owner);
    EXPECT_EQ(GetObjectShapes(m_owner)->FindByTag(MakeTag("TUR0"), nullptr, -1)->GetOffset(), CVector2(20.0f, -40.0f));
    Turret(2).m_health = 0;
    m_owner.PostMove();
    EXPECT_FALSE(Turret(2).m_sprite.GetRenderSprite()->IsVisible());
    EXPECT_TRUE(Turret(0).m_sprite.GetRenderSprite()->IsVisible());
}

TEST_F(TurretGroupTest, AMothershipsVacuumsReleaseTheirGemsWhenItDies)
{
    const ObjectConstructor previous = SetObjectConstructor(OBJECT_KIND_ASTEROID, &ConstructAsteroid);
    std::unique_ptr<CBlock> defs = ParseBlockText(AsteroidDefsText(
        {AsteroidDefText("normalGem", 1), AsteroidDefText("normalGemLarge", 1), AsteroidDefText("rareGem", 1),
         AsteroidDefText("rareGemLarge", 1), AsteroidDefText("veryRareGem", 1), AsteroidDefText("veryRareGemLarge", 1)}));
    ASSERT_TRUE(defs);
    GetAsteroidDefs().Load(*defs);
    LoadGroup({"gemSuck\ttrue\n", "gemSuck\ttrue\n", "\n"});
    Turret(0).m_gemsHeld = {2, 0, 1, 0, 0, 0};
    Turret(1).m_gemsHeld = {0, 0, 0, 0, 0, 45};
    Turret(2).m_gemsHeld = {5, 0, 0, 0, 0, 0}; // no vacuum: holds nothing to give
    m_owner.m_turrets.EjectGems(CVector2(800.0f, 800.0f));

    std::vector<int32_t> kinds;
    for (int32_t slot = 0; slot < kMaxObjects; ++slot)
        for (uint32_t generation = 1; generation < 256; ++generation)
            if (const auto* asteroid = dynamic_cast<const CAsteroid*>(FindGameObject(MakeObjectId(slot, generation))))
                kinds.push_back(asteroid->GetAsteroidDef()->m_kind);
    std::sort(kinds.begin(), kinds.end());
    // Three from the first (a normal, a rare, then the second normal), four from the second (a
    // tenth of 45).
    EXPECT_EQ(kinds, (std::vector<int32_t>{3, 3, 5, 8, 8, 8, 8}));
    EXPECT_EQ(Turret(0).m_gemsHeld, (std::array<int32_t, 6>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Turret(1).m_gemsHeld[5], 41);
    EXPECT_EQ(Turret(2).m_gemsHeld[0], 5);

    m_objects.Clear();
    GetAsteroidDefs().Free();
    SetObjectConstructor(OBJECT_KIND_ASTEROID, previous);
}

TEST_F(TurretGroupTest, TurretDataTheArcTestOrTheSpritesCannotServeIsRefused)
{
    const std::string sprite = "numSpriteDefs\t1\ndef0\n{\nspriteFile\tdummy\n}\n";
    ExpectDataErrors(
        "mothership.txt",
        {
            {"a sprite index past the definitions", "g\n{\n" + sprite + "numTurrets\t1\nturret0\n{\nbodySpriteIdx\t1\n}\n}\n",
             "mothership\\.txt: \"bodySpriteIdx\" 1 names none of the 1 turret sprites"},
            {"an arc of 240 degrees", "g\n{\n" + sprite + "numTurrets\t1\nturret0\n{\nfireAngleMinMax\t-120, 120\n}\n}\n",
             "\"fireAngleMinMax\" -120, 120: an aiming arc must span less than 180 degrees"},
            {"a turret missing", "g\n{\n" + sprite + "numTurrets\t2\nturret0\n{\n}\nx\t1\n}\n",
             "mothership\\.txt: no \"turret1\" block"},
            {"a definition missing", "g\n{\nnumSpriteDefs\t2\ndef0\n{\nspriteFile\tdummy\n}\nx\t1\n}\n",
             "mothership\\.txt: no \"def1\" block"},
        },
        [this](const CBlock& block) {
            CTurretGroup group;
            group.Load(block, m_owner);
        });

    // A sweeping turret never uses the arc test, so any arc will do; so does a turret of
    // index -1, which has no sprite.
    std::unique_ptr<CBlock> block = ParseBlockText(
        "g\n{\n" + sprite + "numTurrets\t1\nturret0\n{\nfireAngleMinMax\t0, 270\nconstantSweep\ttrue\nbodySpriteIdx\t-1\n}\n}\n");
    CTurretGroup group;
    group.Load(*block, m_owner);
    EXPECT_EQ(group.GetTurret(0)->m_sprite.GetDef(), nullptr);
}

TEST_F(TurretGroupTest, TheStationBuildsItsTurretsFromTheEconomysSlots)
{
    // The game's own turret parts: the cannon (weapon 0) and the gem vacuum (vacuum 0).
    const std::string data = ORBITFALL_DATA_DIR;
    CStringTableSet strings;
    ASSERT_TRUE(strings.Load((data + "/Orbitfall_Strings.tbl").c_str()));
    strings.SetLanguage(0);
    CStringTableSet* const previousStrings = g_pStringTable;
    g_pStringTable = &strings;
    CComponentLibrary parts;
    parts.LoadComponents((data + "/components.txt").c_str());
    g_pStringTable = previousStrings;
    const auto& cannon = static_cast<const CTurretDef&>(*parts.GetCategory(COMPONENT_STATION_WEAPON)->GetItem(0));
    const auto& vacuum = static_cast<const CTurretDef&>(*parts.GetCategory(COMPONENT_STATION_VAC)->GetItem(0));
    m_effects.m_known = {"stationShot", "stationCharging", "stationSuction", "smallExplosion"};

    // Built cannon, built vacuum, a slot not built, a slot naming a cannon the parts do not
    // have (as a saved game may), and a second vacuum.
    m_world.m_economy.m_slots = {{{0, true, true}, {0, true, false}, {0, false, true}, {7, true, true}, {0, true, false}}};
    CFittingOwner station(OBJECT_KIND_STATION);
    station.GetPosition() = CVector2(500.0f, 500.0f);
    station.GetHeader().m_drawPlane = 3;
    // The station file asks for seven; there are five slots.
    std::string text = "turretGroup\n{\nnumTurrets\t7\n";
    for (int32_t i = 0; i < 7; ++i)
        text += "turret" + std::to_string(i) + "\n{\nturretPos\t" + std::to_string(10 * i) + ", -40\n}\n";
    std::unique_ptr<CBlock> block = ParseBlockText("OWNER\n{\n" + text + "}\n}\n");
    ASSERT_TRUE(block);
    station.LoadFittings(*block, &parts);
    station.PostMove();
    CTurretGroup& group = station.m_turrets;
    ASSERT_EQ(group.GetTurretCount(), 5);

    const CTurret& gun = *group.GetTurret(0);
    EXPECT_EQ(gun.m_health, static_cast<int32_t>(cannon.m_health));
    EXPECT_EQ(gun.m_sprite.GetDef(), &cannon.m_sprite);
    EXPECT_EQ(gun.m_sprite.GetRenderSprite()->m_layer, 3 + cannon.m_drawPlane);
    EXPECT_EQ(gun.GetSpritePosition(), station.GetPosition() + CVector2(0.0f, -40.0f));
    EXPECT_FLOAT_EQ(gun.m_range, cannon.m_range);
    EXPECT_EQ(gun.m_fireArc, cannon.m_fireAngleMinMax);
    EXPECT_FLOAT_EQ(gun.m_fireInterval, 1000.0f / cannon.m_fireRate);
    EXPECT_FLOAT_EQ(gun.m_chargeTime, cannon.m_chargeTime * 1000.0f);
    EXPECT_EQ(gun.m_launchOffset, cannon.m_launchOffset);
    EXPECT_EQ(gun.m_deathEffect, "smallExplosion");
    EXPECT_EQ(Effect(gun.m_weaponEffect).m_name, "stationShot");
    EXPECT_EQ(Effect(gun.m_notFiringEffect).m_name, "stationCharging");
    EXPECT_FALSE(gun.m_gemSuck);
    // Starting at the arc's minimum; the defaults the slots do not set stay.
    EXPECT_NEAR(gun.m_sprite.GetAngle(), WrapAngle(cannon.m_fireAngleMinMax.x), 1e-3f);
    EXPECT_FLOAT_EQ(gun.m_accuracy, 5.0f);
    EXPECT_EQ(gun.m_oneFrame, -1);
    EXPECT_FALSE(gun.m_constantSweep);

    const CTurret& suction = *group.GetTurret(1);
    EXPECT_TRUE(suction.m_gemSuck);
    EXPECT_EQ(suction.m_sprite.GetDef(), &vacuum.m_sprite);
    EXPECT_EQ(Effect(suction.m_weaponEffect).m_name, "stationSuction");
    EXPECT_EQ(suction.m_notFiringEffect, kNoEmitter);
    EXPECT_TRUE(group.GetTurret(4)->m_gemSuck);

    // Not built, or built from a part the level does not hold: destroyed from the start.
    EXPECT_EQ(group.GetTurret(2)->m_health, 0);
    EXPECT_FALSE(group.GetTurret(2)->m_sprite.GetRenderSprite()->IsVisible());
    EXPECT_EQ(group.GetTurret(3)->m_health, 0);
    EXPECT_EQ(group.CountLiveTurrets(), 3);
    bool capped = false;
    bool refused = false;
    for (int32_t i = 0; i < m_console.GetNumLines(); ++i)
    {
        capped = capped || std::string(m_console.GetLine(i)).find("the station has 5 turret slots; 7 turrets asked for") != std::string::npos;
        refused = refused || std::string(m_console.GetLine(i)).find("slot 3 names turret 7") != std::string::npos;
    }
    EXPECT_TRUE(capped);
    EXPECT_TRUE(refused);

    // Without an economy, or without parts, there is nothing to build.
    m_game.m_pZones = nullptr;
    CFittingOwner bare(OBJECT_KIND_STATION);
    bare.LoadFittings(*block, &parts);
    EXPECT_EQ(bare.m_turrets.GetTurretCount(), 5);
    EXPECT_EQ(bare.m_turrets.CountLiveTurrets(), 0);
}
