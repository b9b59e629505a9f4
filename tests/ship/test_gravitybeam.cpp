// The tractor beam in a world of real objects: the object manager, the quadtree, asteroids and the
// effect manager with the beam's effects. It warms up, finds what its effect reaches, pulls gems
// in and takes them into the hold, keeps pulling (never dividing by a vanished gap) while the hold
// is full, and brakes drifting rocks without ever holding a still one.
#include <algorithm>
#include <cmath>
#include <vector>

#include "effectfixture.h"
#include "asteroid.h"
#include "asteroiddef.h"
#include "asteroidfixture.h"
#include "blocktext.h"
#include "componentdefs.h"
#include "gravitybeam.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "quadtree.h"
#include "shipconfig.h"
#include "shiploadout.h"

namespace
{
class GravityBeamTest : public CEffectsTest
{
  protected:
    void SetUp() override
    {
        CEffectsTest::SetUp();
        SeedRandom(5);
        // The beam's particles start 100 to 140 units ahead of it: its scans look around 120,
        // 60 and 30 units out.
        Load({Effect({"beam", "", "type STATIC\n",
                      "randomStartOffsetX 100, 140\nrandomStartOffsetY 0, 0\nrandomLife 2, 2\n"
                      "randomNumCreated -1, -1\nrandomEmissionRate 0.04, 0.04\nrandomEmissionQty 1, 1\n"}),
              Effect({"hold", "", "type STATIC\n",
                      "randomLife 1, 2\nrandomStartVel 10, 20\nrandomNumCreated -1, -1\nrandomEmissionRate 0.04, 0.04\n"})});
        m_game.m_worldWidth = 4000;
        ASSERT_TRUE(m_objects.Init());
        ASSERT_TRUE(m_tree.Init(4000, 4));
        m_game.m_pManager = &m_objects;
        m_game.m_pTree = &m_tree;
        m_previous = SetObjectConstructor(OBJECT_KIND_ASTEROID, &ConstructAsteroid);
        m_defs = ParseBlockText(AsteroidDefsText({AsteroidDefText("normalGem", 1), AsteroidDefText("small", 3)}));
        ASSERT_TRUE(m_defs);
        GetAsteroidDefs().Load(*m_defs);

        m_ship.GetPosition() = CVector2(1000, 1000);
        m_ship.GetBody().m_radius = 15;
        m_def.m_gravityEffect = "beam";
        m_def.m_objEffect = "hold";
        m_def.m_radius = 60;
        m_pLoadout = std::make_unique<CShipLoadout>(&m_config, nullptr, &m_ship);
        m_pBeam = std::make_unique<CGravityBeam>(&m_def, m_pLoadout.get(), 0);
    }
    void TearDown() override
    {
        m_pBeam.reset();
        m_pLoadout.reset();
        m_objects.Clear();
        GetAsteroidDefs().Free();
        SetObjectConstructor(OBJECT_KIND_ASTEROID, m_previous);
        CEffectsTest::TearDown();
    }

    // An asteroid at rest at a place (its creation pushes it; that is undone).
    CAsteroid& Put(int32_t kind, const CVector2& at)
    {
        CAsteroid* asteroid = CreateAsteroid(false, kind, nullptr, &at);
        EXPECT_NE(asteroid, nullptr);
        asteroid->GetPosition() = at;
        asteroid->GetBody().m_force = CVector2();
        asteroid->GetBody().m_velocity = CVector2();
        return *asteroid;
    }

    // One frame: the effects, the objects, then the beam as the loadout's balance and firing pass
    // drive it with the tractor on or off.
    void Frame(bool tractor)
    {
        m_game.m_gameTime += 40;
        ++m_game.m_frameCount;
        m_manager->Update();
        m_objects.UpdateObjects();
        m_pLoadout->SetTractorBeam(tractor);
        if (tractor)
            m_pBeam->StartBeam();
        m_pBeam->Update();
    }

    bool Exists(ObjectId id) const
    {
        CGameObject* object = nullptr;
        return m_objects.FindObject(id, object);
    }

    CObjectManager m_objects;
    CQuadTree m_tree;
    ObjectConstructor m_previous = nullptr;
    std::unique_ptr<CBlock> m_defs;
    CGameObject m_ship{OBJECT_KIND_PLAYER_SHIP};
    CShipConfig m_config{nullptr};
    CGravityBeamDef m_def;
    std::unique_ptr<CShipLoadout> m_pLoadout;
    std::unique_ptr<CGravityBeam> m_pBeam;
};
} // namespace

TEST_F(GravityBeamTest, WarmsUpThenPullsAGemInAndTakesItIntoTheHold)
{
    CAsteroid& gem = Put(ASTEROID_NORMAL_GEM, CVector2(1120, 1000));
    const ObjectId id = gem.GetId();
    // A second of warm-up: nothing is held yet.
    for (int i = 0; i < 25; ++i)
        Frame(true);
    EXPECT_EQ(m_pBeam->GetSlot(0).m_object, 0u);
    Frame(true);
    ASSERT_EQ(m_pBeam->GetSlot(0).m_object, id);
    EXPECT_TRUE(m_pBeam->GetSlot(0).m_active);
    EXPECT_EQ(gem.GetBody().m_health, CAsteroid::kTractoredHealth);

    int frames = 0;
    while (Exists(id) && frames < 200)
    {
        Frame(true);
        ++frames;
    }
    EXPECT_LT(frames, 200);
    EXPECT_EQ(m_pLoadout->m_cargoHold.m_gems[0], 1);
    EXPECT_EQ(m_pLoadout->m_cargoHold.m_itemCount, 1);
    EXPECT_EQ(m_pBeam->GetSlot(0).m_object, 0u);
}

TEST_F(GravityBeamTest, AFullHoldKeepsPullingAFiniteForceAndTakesNothing)
{
    CCargoHold& hold = m_pLoadout->m_cargoHold;
    hold.m_gems[1] = hold.m_itemCount = hold.m_capacity;
    CAsteroid& gem = Put(ASTEROID_NORMAL_GEM, CVector2(1120, 1000));
    for (int i = 0; i < 26; ++i)
        Frame(true);
    ASSERT_EQ(m_pBeam->GetSlot(0).m_object, gem.GetId());
    // Right against the ship, and even overlapping it, the pull stays finite and points at the
    // ship.
    for (float x : {1040.0f, 1039.0f, 1020.0f, 1000.0f + 1e-3f})
    {
        gem.GetPosition() = CVector2(x, 1000);
        gem.GetBody().m_force = CVector2();
        m_pBeam->Update();
        const CVector2 force = gem.GetBody().m_force;
        EXPECT_TRUE(std::isfinite(force.x)) << x;
        EXPECT_LT(force.x, 0.0f) << x;
        EXPECT_LE(-force.x, CGravityBeam::kPull * 40.0f / CGravityBeam::kCaptureGap + 1.0f) << x;
    }
    EXPECT_TRUE(Exists(gem.GetId()));
    EXPECT_EQ(hold.m_gems[0], 0);
}

TEST_F(GravityBeamTest, BrakesADriftingRockAndNeverHoldsAStillOne)
{
    CAsteroid& still = Put(ASTEROID_SMALL, CVector2(1120, 1030));
    CAsteroid& drifting = Put(ASTEROID_SMALL, CVector2(1040, 1000));
    for (int i = 0; i < 26; ++i)
        Frame(true);
    // The next scan, a second later, finds the rock inside all three circles: it is slowed three
    // times.
    const auto scan = [this](const CVector2& velocity, CAsteroid& rock) {
        rock.GetBody().m_velocity = velocity;
        m_game.m_gameTime += CGravityBeam::kScanInterval;
        m_pBeam->Update();
    };
    scan(CVector2(8, 0), drifting);
    EXPECT_NEAR(drifting.GetBody().m_velocity.x, 8 * 0.75f * 0.75f * 0.75f, 1e-3f);
    EXPECT_EQ(m_pBeam->GetSlot(0).m_object, drifting.GetId());
    for (int32_t slot = 0; slot < CGravityBeam::kNumSlots; ++slot)
        EXPECT_NE(m_pBeam->GetSlot(slot).m_object, still.GetId());
    // A rock crawling below 1 unit a frame in both directions after the braking is stopped dead.
    scan(CVector2(1.5f, 0.5f), drifting);
    EXPECT_EQ(drifting.GetBody().m_velocity, CVector2());
    // Standing still, it is let go at the next scan.
    scan(CVector2(), drifting);
    EXPECT_EQ(m_pBeam->GetSlot(0).m_object, 0u);
}

TEST_F(GravityBeamTest, TurningTheTractorOffStopsScanningButHeldObjectsFollowWhileTheBeamFades)
{
    // A full hold, so that the gem is pulled on rather than taken in while the beam fades.
    CCargoHold& hold = m_pLoadout->m_cargoHold;
    hold.m_gems[1] = hold.m_itemCount = hold.m_capacity;
    CAsteroid& gem = Put(ASTEROID_NORMAL_GEM, CVector2(1120, 1000));
    const ObjectId id = gem.GetId();
    for (int i = 0; i < 26; ++i)
        Frame(true);
    ASSERT_EQ(m_pBeam->GetSlot(0).m_object, id);
    Frame(false);
    CEmitter* beam = m_manager->FindEmitter(m_pBeam->GetBeamEffect());
    ASSERT_NE(beam, nullptr);
    EXPECT_TRUE(beam->IsPaused());
    // Still pulled while the paused beam's particles live.
    gem.GetBody().m_force = CVector2();
    m_pBeam->Update();
    EXPECT_LT(gem.GetBody().m_force.x, 0.0f);
    // Once they are gone nothing is pulled any more.
    for (int i = 0; i < 75; ++i)
        Frame(false);
    ASSERT_TRUE(Exists(id));
    gem.GetBody().m_force = CVector2();
    m_pBeam->Update();
    EXPECT_EQ(gem.GetBody().m_force, CVector2());
}

TEST_F(GravityBeamTest, AnEleventhGemTakesSlotZeroOver)
{
    // Eleven gems spread over the far circle, which holds ten at a time.
    std::vector<ObjectId> gems;
    for (int32_t i = 0; i < 11; ++i)
        gems.push_back(Put(ASTEROID_NORMAL_GEM, CVector2(1100.0f + static_cast<float>(i % 4) * 10.0f,
                                                         970.0f + static_cast<float>(i / 4) * 30.0f))
                           .GetId());
    for (int i = 0; i < 26; ++i)
        Frame(true);
    // Found in list order; the one past the tenth replaced the first held.
    int32_t held = 0;
    for (int32_t slot = 0; slot < CGravityBeam::kNumSlots; ++slot)
        held += m_pBeam->GetSlot(slot).m_object != 0 ? 1 : 0;
    EXPECT_EQ(held, CGravityBeam::kNumSlots);
    const ObjectId first = m_pBeam->GetSlot(0).m_object;
    int32_t inSlots = 0;
    for (ObjectId id : gems)
        for (int32_t slot = 1; slot < CGravityBeam::kNumSlots; ++slot)
            inSlots += m_pBeam->GetSlot(slot).m_object == id ? 1 : 0;
    EXPECT_EQ(inSlots, 9);
    EXPECT_NE(std::find(gems.begin(), gems.end(), first), gems.end());
}
