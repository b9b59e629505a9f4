// The physics body: the movement step, walls, the collision response, and a long run of
// bouncing bodies through the whole object frame.
#include <gtest/gtest.h>

#include "bouncingobject.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "flowgrid.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "quadtree.h"
#include "random.h"
#include "recordingobject.h"
#include "testgamecontext.h"

namespace
{
// Both components must match within 1e-4, so values such as 4.75 that come out of float arithmetic
// still pass; the message names the failing case.
void ExpectVector(const CVector2& expected, const CVector2& actual, const std::string& what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-4f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-4f) << what;
}
} // namespace

TEST(IntegrateBody, Steps)
{
    CTestGameContext context;
    // Worked numbers from the table: (30,40) has length 50, and limit 250 lets this step cover
    // length 10, so velocity and move both scale by 0.2 to (6,8). Force 250 over mass 10 gives
    // velocity (1,0) just as force 25 over mass 1 does, and the 0.5 damping is not applied while a
    // force acts. A 0.5 velocity is damped to 0.45 with no move yet still sets m_moved, while a
    // 0.05 crawl is zeroed and clears m_moved.
    const struct
    {
        const char* m_pWhat;
        CVector2 m_velocity;
        CVector2 m_force;
        int32_t m_mass;
        float m_damping;
        int32_t m_limit;
        CVector2 m_expectedMove;
        CVector2 m_expectedVelocity;
        bool m_expectedMoved;
    } cases[] = {
        {"slow body stands still and only damps", {0.5f, 0}, {}, 1, 0.9f, 1000, {}, {0.45f, 0}, true},
        {"free flight", {5, 0}, {}, 1, 1.0f, 1000, {5, 0}, {5, 0}, true},
        {"speed capped at limit per frame", {30, 40}, {}, 1, 1.0f, 250, {6, 8}, {6, 8}, true},
        {"force over mass, no damping with force", {}, {250, 0}, 10, 0.5f, 1000, {1, 0}, {1, 0}, true},
        {"mass 0 counts as 1", {}, {25, 0}, 0, 1.0f, 1000, {1, 0}, {1, 0}, true},
        {"negative mass counts as 1", {}, {0, 25}, -4, 1.0f, 1000, {0, 1}, {0, 1}, true},
        {"crawl stops", {0.05f, -0.05f}, {}, 1, 1.0f, 1000, {}, {}, false},
        {"weak force stops too", {}, {0.5f, 0}, 1, 1.0f, 1000, {}, {}, false},
        {"no limit holds everything", {5, 0}, {}, 1, 1.0f, 0, {}, {}, false},
    };
    for (const auto& test : cases)
    {
        CPhysicsBody body;
        body.m_position = CVector2(500, 500);
        body.m_radius = 10;
        body.m_velocity = test.m_velocity;
        body.m_force = test.m_force;
        body.m_mass = test.m_mass;
        body.m_damping = test.m_damping;
        body.m_velocityLimit = test.m_limit;
        // An angle of 90 gives the heading (0,1) that every case checks.
        body.m_angle = 90.0f;
        IntegrateBody(body);
        ExpectVector(CVector2(500, 500) + test.m_expectedMove, body.m_position, test.m_pWhat);
        ExpectVector(test.m_expectedVelocity, body.m_velocity, test.m_pWhat);
        // The step records where it started, which is the start point the collision tests give
        // each body through m_previousPosition.
        ExpectVector(CVector2(500, 500), body.m_previousPosition, test.m_pWhat);
        ExpectVector(CVector2(0, 1), body.m_heading, test.m_pWhat);
        EXPECT_EQ(test.m_expectedMoved, body.m_moved) << test.m_pWhat;
        // The step consumes the force, so a force never carries into the next frame.
        ExpectVector(CVector2(), body.m_force, test.m_pWhat);
    }
}

TEST(IntegrateBody, Walls)
{
    CTestGameContext context;
    // m_worldWidth bounds both axes: in the bottom case y goes 986 + 5 = 991 and is held at 1000 -
    // 10 = 990.
    context.m_worldWidth = 1000;
    const struct
    {
        const char* m_pWhat;
        CVector2 m_position;
        float m_radius;
        CVector2 m_velocity;
        bool m_bounded;
        CVector2 m_expectedPosition;
        CVector2 m_expectedVelocity;
    } cases[] = {
        {"left", {5, 500}, 10, {-3, 0}, true, {3, 500}, {3, 0}},
        {"right", {990, 500}, 10, {3, 0}, true, {992, 500}, {-3, 0}},
        {"top", {500, 12}, 10, {0, -3}, true, {500, 10}, {0, 3}},
        {"bottom", {500, 986}, 10, {0, 5}, true, {500, 990}, {0, -5}},
        {"corner", {5, 995}, 10, {-2, 2}, true, {4, 996}, {2, -2}},
        {"both sides touch: the low side only", {500, 500}, 600, {0, 0}, true, {501, 501}, {0, 0}},
        {"unbounded bodies leave", {5, 500}, 10, {-3, 0}, false, {2, 500}, {-3, 0}},
    };
    for (const auto& test : cases)
    {
        CPhysicsBody body;
        body.m_position = test.m_position;
        body.m_radius = test.m_radius;
        body.m_velocity = test.m_velocity;
        body.m_mass = 1;
        body.m_damping = 1;
        body.m_velocityLimit = 1000;
        body.m_bounded = test.m_bounded;
        IntegrateBody(body);
        ExpectVector(test.m_expectedPosition, body.m_position, test.m_pWhat);
        ExpectVector(test.m_expectedVelocity, body.m_velocity, test.m_pWhat);
    }
}

namespace
{
// Members are built in declaration order and destroyed in reverse, so m_context and m_kinds exist
// before m_manager and outlive it.
class CollisionTest : public ::testing::Test
{
protected:
    // A failed ASSERT here ends the test before any body is made.
    void SetUp() override { ASSERT_TRUE(m_manager.Init()); }

    CRecordingObject& Make(int32_t kind, CVector2 position, CVector2 velocity, int32_t mass,
                           float radius)
    {
        ObjectId id = 0;
        EXPECT_TRUE(m_manager.CreateObject(kind, id));
        CGameObject* pObject = nullptr;
        EXPECT_TRUE(m_manager.FindObject(id, pObject));
        CPhysicsBody& body = pObject->GetBody();
        body.m_position = position;
        // The previous position sits one full step of velocity back, as if the body had just
        // arrived. In the head-on case a comes from -5 and b from 25, and separation searches
        // along those steps.
        body.m_previousPosition = position - velocity;
        body.m_velocity = velocity;
        body.m_mass = mass;
        SetRoundShapes(*pObject, radius);
        // The cast assumes every kind made through this manager is a CRecordingObject, which
        // carries m_damage and writes to the log.
        return static_cast<CRecordingObject&>(*pObject);
    }

    CTestGameContext m_context;
    CRecordingKinds m_kinds;
    CObjectManager m_manager;
};
} // namespace

TEST_F(CollisionTest, MomentumDamageAndSeparation)
{
    const struct
    {
        const char* m_pWhat;
        int32_t m_kindA;
        CVector2 m_positionA, m_velocityA;
        int32_t m_massA;
        bool m_heavyA;
        CVector2 m_positionB, m_velocityB;
        int32_t m_massB;
        CVector2 m_expectedVelocityA, m_expectedVelocityB;
        int32_t m_expectedDamageA, m_expectedDamageB;
        CVector2 m_expectedPositionA, m_expectedPositionB;
    } cases[] = {
        // Each hands its whole momentum over; separation finds t = 0.375 clear.
        {"equal head-on", 1, {0, 0}, {5, 0}, 10, false, {20, 0}, {-5, 0}, 10,
         {-4.75f, 0}, {4.75f, 0}, 10, 10, {-3.125f, 0}, {23.125f, 0}},
        {"heavy body keeps its speed", 4, {0, 0}, {0, 0}, 1000, true, {20, 0}, {-5, 0}, 10,
         {-1, 0}, {0, 0}, 1, 5, {0, 0}, {24.375f, 0}},
        {"ship counts with mass 10", 2, {0, 0}, {5, 0}, 50, false, {20, 0}, {0, 0}, 10,
         {0, 0}, {4.75f, 0}, 5, 5, {-4.375f, 0}, {20, 0}},
        {"light ship keeps its own mass", 2, {0, 0}, {5, 0}, 5, false, {20, 0}, {0, 0}, 10,
         {0, 0}, {2.375f, 0}, 5, 2, {-4.375f, 0}, {20, 0}},
        {"mass 0 counts as 1", 1, {0, 0}, {5, 0}, 0, false, {20, 0}, {0, 0}, 0,
         {0, 0}, {4.75f, 0}, 5, 5, {-4.375f, 0}, {20, 0}},
        // Stuck from the start: pushed apart along the normal.
        {"still bodies take 1 point each", 1, {0, 0}, {0, 0}, 10, false, {20, 0}, {0, 0}, 10,
         {-2, 0}, {2, 0}, 1, 1, {-2, 0}, {22, 0}},
        // Moving apart but overlapping all along: pushed apart along the normal.
        {"moving apart", 1, {0, 0}, {-4, 0}, 2, false, {20, 0}, {3, 0}, 4,
         {-2, 0}, {2, 0}, 1, 1, {2, 0}, {19, 0}},
        // Moving apart, clear at once: each keeps only its unit direction.
        {"moving apart, clear", 1, {0, 0}, {-4, 0}, 2, false, {30, 0}, {3, 0}, 4,
         {-0.475f, 0}, {0.2375f, 0}, 1, 1, {0.5f, 0}, {29.625f, 0}},
    };
    for (const auto& test : cases)
    {
        // Both radii are 12, so the bodies overlap until they are 24 apart: 20 apart they touch,
        // and 30 apart is clear.
        CRecordingObject& a = Make(test.m_kindA, test.m_positionA, test.m_velocityA, test.m_massA, 12);
        CRecordingObject& b = Make(1, test.m_positionB, test.m_velocityB, test.m_massB, 12);
        a.GetBody().m_heavy = test.m_heavyA;
        std::vector<std::string> log;
        // The static log pointer is set for each case and reset before the vector goes out of
        // scope at the end of the iteration.
        CRecordingObject::s_pLog = &log;

        CollideBodies(a, b);

        ExpectVector(test.m_expectedVelocityA, a.GetBody().m_velocity, test.m_pWhat);
        ExpectVector(test.m_expectedVelocityB, b.GetBody().m_velocity, test.m_pWhat);
        ASSERT_EQ(1u, a.m_damage.size()) << test.m_pWhat;
        ASSERT_EQ(1u, b.m_damage.size()) << test.m_pWhat;
        EXPECT_EQ(test.m_expectedDamageA, a.m_damage[0].m_amount) << test.m_pWhat;
        EXPECT_EQ(test.m_expectedDamageB, b.m_damage[0].m_amount) << test.m_pWhat;
        // Each victim's attacker kind is the other body's kind, and b is always kind 1.
        EXPECT_EQ(1, a.m_damage[0].m_attackerKind) << test.m_pWhat;
        EXPECT_EQ(test.m_kindA, b.m_damage[0].m_attackerKind) << test.m_pWhat;
        EXPECT_EQ(0, a.m_damage[0].m_damageKind);
        ExpectVector(test.m_expectedPositionA, a.GetBody().m_position, test.m_pWhat);
        ExpectVector(test.m_expectedPositionB, b.GetBody().m_position, test.m_pWhat);
        const std::string slotA = std::to_string(GetObjectIdSlot(a.GetId()));
        const std::string slotB = std::to_string(GetObjectIdSlot(b.GetId()));
        // There is one P entry per body, a first and then b, named by the slot of its id.
        EXPECT_EQ((std::vector<std::string>{"P:" + slotA, "P:" + slotB}), log) << test.m_pWhat;
        CRecordingObject::s_pLog = nullptr;
        // Emptying the manager keeps this case's bodies away from the next case.
        m_manager.Clear();
    }
}

// A body with its own share of momentum to keep uses it; the other keeps the shared one.
TEST_F(CollisionTest, ABodysOwnRestitutionLeavesTheSharedOneAlone)
{
    // The global is saved to show that CollideBodies does not write a body's own restitution into
    // it.
    const float shared = g_collisionRestitution;
    CRecordingObject& a = Make(1, {0, 0}, {5, 0}, 10, 12);
    CRecordingObject& b = Make(1, {20, 0}, {-5, 0}, 10, 12);
    // With its own restitution of 1.0, a leaves at the full -5, while b still uses the shared
    // factor and gets 4.75.
    a.GetBody().m_restitution = 1.0f;
    CollideBodies(a, b);
    ExpectVector({-5.0f, 0}, a.GetBody().m_velocity, "own share");
    ExpectVector({4.75f, 0}, b.GetBody().m_velocity, "shared share");
    EXPECT_EQ(g_collisionRestitution, shared);
}

TEST_F(CollisionTest, CoincidentBodies)
{
    // No normal: no momentum passes and each keeps its unit direction over its mass.
    CRecordingObject& a = Make(1, {100, 100}, {3, 4}, 2, 5);
    CRecordingObject& b = Make(1, {100, 100}, {0, -2}, 4, 5);
    // Previous positions 100 to either side give separation a direction. At 7/8 of each step a
    // stands at 87.5 and b at 112.5, 25 apart, which clears the radius sum of 10.
    a.GetBody().m_previousPosition = CVector2(0, 100);
    b.GetBody().m_previousPosition = CVector2(200, 100);
    CollideBodies(a, b);
    ExpectVector(CVector2(0.6f, 0.8f) * (0.5f * 0.95f), a.GetBody().m_velocity, "a");
    ExpectVector(CVector2(0, -1) * (0.25f * 0.95f), b.GetBody().m_velocity, "b");
    ExpectVector(CVector2(87.5f, 100), a.GetBody().m_position, "a apart");
    ExpectVector(CVector2(112.5f, 100), b.GetBody().m_position, "b apart");
    m_manager.Clear();

    // Still overlapping after the three tries: both go back and stop.
    CRecordingObject& c = Make(1, {100, 100}, {3, 4}, 2, 10);
    CRecordingObject& d = Make(1, {100, 100}, {0, -2}, 4, 10);
    // c and d came from (97,96) and (100,102), about 6.7 apart and inside the radius sum of 20. No
    // try clears them, so each returns to its previous position with zero velocity.
    CollideBodies(c, d);
    ExpectVector(CVector2(97, 96), c.GetBody().m_position, "c");
    ExpectVector(CVector2(100, 102), d.GetBody().m_position, "d");
    ExpectVector(CVector2(), c.GetBody().m_velocity, "c stops");
    ExpectVector(CVector2(), d.GetBody().m_velocity, "d stops");
}

TEST_F(CollisionTest, StuckBodiesArePushedApartAlongTheNormal)
{
    CRecordingObject& a = Make(1, {100, 100}, {0, 0}, 1, 10);
    CRecordingObject& b = Make(1, {110, 100}, {0, 0}, 1, 10);
    // Ten apart with radii of 10 and no motion, each body is pushed 2 along the normal (1,0), in
    // velocity and in position.
    CollideBodies(a, b);
    ExpectVector(CVector2(-2, 0), a.GetBody().m_velocity, "a");
    ExpectVector(CVector2(2, 0), b.GetBody().m_velocity, "b");
    ExpectVector(CVector2(98, 100), a.GetBody().m_position, "a");
    ExpectVector(CVector2(112, 100), b.GetBody().m_position, "b");
}

TEST_F(CollisionTest, BodiesWithoutShapesTouchNothingWhileSeparating)
{
    // Every try is clear, so each body ends at the last one, 7/8 of its step.
    CRecordingObject& a = Make(1, {100, 100}, {8, 0}, 1, 10);
    CRecordingObject& b = Make(1, {110, 100}, {-8, 0}, 1, 10);
    // Only a loses its shapes, and the expected 7/8 positions show that no try counts as touching.
    a.GetBody().m_pCollisionShapes.reset();
    CollideBodies(a, b);
    ExpectVector(CVector2(99, 100), a.GetBody().m_position, "a");
    ExpectVector(CVector2(111, 100), b.GetBody().m_position, "b");
}

TEST_F(CollisionTest, UnboundedMomentaStillGiveOnePointOfDamage)
{
    // Speeds beyond the float range leave no defined damage: each body takes the minimum.
    const float huge = std::numeric_limits<float>::max();
    const float infinite = std::numeric_limits<float>::infinity();
    // The float maximum in both components overflows the momentum, and infinity is used directly;
    // in both cases each body still takes 1 point.
    for (CVector2 velocity : {CVector2(huge, huge), CVector2(infinite, 0)})
    {
        CRecordingObject& a = Make(1, {100, 100}, velocity, 1, 10);
        CRecordingObject& b = Make(1, {110, 100}, {0, 0}, 1, 10);
        CollideBodies(a, b);
        ASSERT_EQ(1u, a.m_damage.size());
        ASSERT_EQ(1u, b.m_damage.size());
        EXPECT_EQ(1, a.m_damage[0].m_amount);
        EXPECT_EQ(1, b.m_damage[0].m_amount);
        m_manager.Clear();
    }
}

TEST_F(CollisionTest, NothingChangesInTheStationMenu)
{
    // With m_gameFlowMode set to 2, the collision leaves velocity, position and damage untouched.
    m_context.m_gameFlowMode = 2;
    CRecordingObject& a = Make(1, {0, 0}, {5, 0}, 10, 12);
    CRecordingObject& b = Make(1, {20, 0}, {-5, 0}, 10, 12);
    CollideBodies(a, b);
    ExpectVector(CVector2(5, 0), a.GetBody().m_velocity, "a");
    ExpectVector(CVector2(20, 0), b.GetBody().m_position, "b");
    EXPECT_TRUE(a.m_damage.empty());
    EXPECT_TRUE(b.m_damage.empty());
}

// Soak run: 64 bodies go through UpdateObjects with a real quadtree and flow grid for 10000
// frames. Every frame checks that each body is finite and no more than 200 outside the 2048 world.
TEST(PhysicsRun, BodiesBounceForTenThousandFramesWithoutANaN)
{
    CTestGameContext context;
    context.m_worldWidth = 2048;
    CQuadTree tree;
    ASSERT_TRUE(tree.Init(2048, 5));
    CFlowGrid grid;
    ASSERT_TRUE(grid.Init(2048));
    context.m_pTree = &tree;
    context.m_pGrid = &grid;
    // ConstructBouncing stands in for OBJECT_KIND_DUMB during the run, and the old constructor is
    // kept so it can be restored afterwards.
    const ObjectConstructor previous = SetObjectConstructor(OBJECT_KIND_DUMB, &ConstructBouncing);
    {
        CObjectManager manager;
        ASSERT_TRUE(manager.Init());
        context.m_pManager = &manager;
        // A fixed seed makes the layout and the kicks repeat from run to run.
        SeedRandom(7);
        for (int32_t i = 0; i < 64; ++i)
        {
            ObjectId id = 0;
            ASSERT_TRUE(manager.CreateObject(OBJECT_KIND_DUMB, id));
            CGameObject* pObject = nullptr;
            ASSERT_TRUE(manager.FindObject(id, pObject));
            CPhysicsBody& body = pObject->GetBody();
            // A few bodies share a spot, a few weigh nothing, some are big and heavy.
            const float x = i % 10 == 0 ? 1000.0f : static_cast<float>(Random() % 1900 + 50);
            const float y = i % 10 == 0 ? 1000.0f : static_cast<float>(Random() % 1900 + 50);
            body.m_position = CVector2(x, y);
            body.m_previousPosition = body.m_position;
            body.m_velocity.x = static_cast<float>(Random() % 41 - 20);
            body.m_velocity.y = static_cast<float>(Random() % 41 - 20);
            SetRoundShapes(*pObject, static_cast<float>(Random() % 40 + 4));
            // Ten bodies (i = 0, 7, ..., 63) get mass 0, and three (0, 31, 62) are heavy; the rest
            // weigh 1 to 200.
            body.m_mass = i % 7 == 0 ? 0 : Random() % 200 + 1;
            body.m_heavy = i % 31 == 0;
            body.m_damping = 1.0f;
            body.m_velocityLimit = 600;
        }
        for (int32_t frame = 0; frame < 10000; ++frame)
        {
            manager.UpdateObjects();
            // Keep them moving: a kick now and then.
            if (frame % 500 == 0)
            {
                // A pass starts at GetFirstObject(nullptr) and ends when GetNextObject reports a
                // wrap, so each object is visited once.
                for (CGameObject* pObject = manager.GetFirstObject(nullptr); pObject;)
                {
                    const float fx = static_cast<float>(Random() % 2001 - 1000);
                    const float fy = static_cast<float>(Random() % 2001 - 1000);
                    pObject->GetBody().AddForce(CVector2(fx, fy));
                    bool wrapped = false;
                    pObject = manager.GetNextObject(wrapped);
                    if (wrapped)
                        break;
                }
            }
            for (CGameObject* pObject = manager.GetFirstObject(nullptr); pObject;)
            {
                const CPhysicsBody& body = pObject->GetBody();
                ASSERT_TRUE(std::isfinite(body.m_position.x) && std::isfinite(body.m_position.y) &&
                            std::isfinite(body.m_velocity.x) && std::isfinite(body.m_velocity.y))
                    << "frame " << frame;
                ASSERT_GT(body.m_position.x, -200.0f) << "frame " << frame;
                ASSERT_LT(body.m_position.x, 2248.0f) << "frame " << frame;
                ASSERT_GT(body.m_position.y, -200.0f) << "frame " << frame;
                ASSERT_LT(body.m_position.y, 2248.0f) << "frame " << frame;
                bool wrapped = false;
                pObject = manager.GetNextObject(wrapped);
                if (wrapped)
                    break;
            }
        }
        // The pointer is cleared before the manager is destroyed at the end of this scope, so the
        // context never points at a dead manager.
        context.m_pManager = nullptr;
    }
    SetObjectConstructor(OBJECT_KIND_DUMB, previous);
    // Every object took its imprint with it.
    for (int32_t y = 0; y < grid.GetSide(); ++y)
    {
        for (int32_t x = 0; x < grid.GetSide(); ++x)
        {
            ASSERT_EQ(0, grid.GetCell(x, y)->m_x) << x << "," << y;
            ASSERT_EQ(0, grid.GetCell(x, y)->m_y) << x << "," << y;
        }
    }
}
