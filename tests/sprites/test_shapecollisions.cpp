// Objects in the running object frame (object manager, quadtree, collision pass, physics)
// touch where their chains of collision shapes touch, not where their bounding circles do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blocktext.h"
#include "bouncingobject.h"
#include "collisionshape.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "quadtree.h"
#include "testgamecontext.h"

namespace
{
// A drifting rock that remembers the contacts and damage it was told of.
class CShapedRock : public CBouncingObject
{
public:
    using CBouncingObject::CBouncingObject;

    // Keeps every contact point the collision pass reports, for comparison with the expected touch
    // point.
    void OnCollisionResponse(CGameObject&, const CVector2& point, const CVector2&) override
    {
        m_contacts.push_back(point);
    }
    // Counts damage calls; returning false leaves the object alive through all 30 frames.
    bool Damage(int32_t, CGameObject*, int32_t, int32_t) override
    {
        ++m_hits;
        return false;
    }

    std::vector<CVector2> m_contacts;
    int32_t m_hits = 0;
};

// Registered in SetUp so the manager's OBJECT_KIND_DUMB objects are CShapedRock, which the
// static_cast in Make depends on.
std::unique_ptr<CGameObject> ConstructShapedRock(int32_t kind)
{
    return std::make_unique<CShapedRock>(kind);
}

// A heavy station piece with two bells either side of a gap, each bell a circle; the left
// one is tagged.
const char* const kDumbbell = R"(collision
{
    numObj 3
    hub
    {
        type rootCircle
        radius 60
        offset 0, 0
    }
    left
    {
        type circle
        radius 15
        offset -40, 0
        tag BELL
    }
    right
    {
        type circle
        radius 15
        offset 40, 0
    }
}
)";

// A bar 200 long and 10 thick, lying along x unless turned.
std::string Bar(const char* angle)
{
    // The rectangle lies along x at angle 0; turned 90 it stands upright over x 995 to 1005 at the
    // station's x 1000.
    return std::string("collision\n{\n\tnumObj\t2\n\thub\n\t{\n\t\ttype\trootCircle\n\t\tradius\t100\n"
                       "\t\toffset\t0, 0\n\t}\n\tbar\n\t{\n\t\ttype\trectangle\n\t\twidth\t100\n"
                       "\t\theight\t5\n\t\toffset\t0, 0\n\t\tangle\t") +
           angle + "\n\t}\n}\n";
}

// A round rock: its bound and one circle of the same size.
const char* const kRock = R"(collision
{
    numObj 2
    bound
    {
        type rootCircle
        radius 10
        offset 0, 0
    }
    body
    {
        type circle
        radius 10
        offset 0, 0
    }
}
)";
} // namespace

class ShapeCollisionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Swaps in the rock constructor and keeps the previous one so TearDown can put it back.
        m_previous = SetObjectConstructor(OBJECT_KIND_DUMB, &ConstructShapedRock);
        ASSERT_TRUE(m_tree.Init(4096, 5));
        ASSERT_TRUE(m_manager.Init());
        m_context.m_pTree = &m_tree;
        m_context.m_pManager = &m_manager;
    }
    void TearDown() override
    {
        m_context.m_pManager = nullptr;
        // Restores the constructor so later tests make their usual objects.
        SetObjectConstructor(OBJECT_KIND_DUMB, m_previous);
    }

    CShapedRock& Make(const std::string& collision, CVector2 position, CVector2 velocity, int32_t mass)
    {
        ObjectId id = 0;
        EXPECT_TRUE(m_manager.CreateObject(OBJECT_KIND_DUMB, id));
        CGameObject* pObject = nullptr;
        EXPECT_TRUE(m_manager.FindObject(id, pObject));
        CPhysicsBody& body = pObject->GetBody();
        body.m_position = position;
        // The previous position is set equal to the start so the object begins with no motion
        // besides its velocity.
        body.m_previousPosition = position;
        body.m_velocity = velocity;
        body.m_mass = mass;
        // Damping 1.0 keeps speed constant, so a rock that touches nothing ends at start plus 30
        // times its velocity.
        body.m_damping = 1.0f;
        // Well above the speed of 8 per frame used here, so no case is slowed by the limit.
        body.m_velocityLimit = 1000;
        std::unique_ptr<CBlock> pBlock = ParseBlockText(collision);
        std::unique_ptr<CCollisionShape> pShapes = ReadCollisionShapes(*pBlock);
        // The bounding radius is read from the chain's first shape, which each collision block
        // here makes a rootCircle.
        body.m_radius = static_cast<CCollisionCircle&>(*pShapes).GetRadius();
        body.m_pCollisionShapes = std::move(pShapes);
        return static_cast<CShapedRock&>(*pObject);
    }

    CTestGameContext m_context;
    CQuadTree m_tree;
    CObjectManager m_manager;
    ObjectConstructor m_previous = nullptr;
};

TEST_F(ShapeCollisionTest, ObjectsTouchWhereTheirShapesTouch)
{
    const struct
    {
        const char* m_pWhat;
        std::string m_station;
        const char* m_pDisableTag;
        CVector2 m_rockStart;
        CVector2 m_rockVelocity;
        bool m_expectContact;
        CVector2 m_expectedContact;
    } cases[] = {
        // The rock's bounding circle crosses the station's for 18 frames.
        {"through the gap between the bells", kDumbbell, nullptr, {1000, 900}, {0, 8}, false, {}},
        {"onto a bell", kDumbbell, nullptr, {960, 900}, {0, 8}, true, {960, 985}},
        {"where a bell was switched off", kDumbbell, "BELL", {960, 900}, {0, 8}, false, {}},
        {"onto the other bell, with the first switched off", kDumbbell, "BELL", {1040, 900}, {0, 8}, true,
         {1040, 985}},
        {"past a bar lying along the path", Bar("0"), nullptr, {850, 1040}, {8, 0}, false, {}},
        {"into the same bar turned upright", Bar("90"), nullptr, {850, 1040}, {8, 0}, true, {995, 1040}},
    };
    // Station at (1000, 1000) with bells at x 960 and 1040, radius 15; the rock has radius 10.
    // Falling at x 1000 it stays 40 from each bell centre, more than 15 + 10, so it passes the
    // gap.
    for (const auto& test : cases)
    {
        // The station has mass 100 and the rock 10, so the rock rebounds and the station is pushed
        // along.
        CShapedRock& station = Make(test.m_station, {1000, 1000}, {0, 0}, 100);
        CShapedRock& rock = Make(kRock, test.m_rockStart, test.m_rockVelocity, 10);
        if (test.m_pDisableTag)
            GetObjectShapes(station)->FindByTag(0, test.m_pDisableTag, -1)->SetDisabled(true);

        const int32_t kFrames = 30;
        for (int32_t frame = 0; frame < kFrames; ++frame)
            m_manager.UpdateObjects();

        // Contacts from both objects are pooled, since the check only needs the first touch either
        // side reported.
        std::vector<CVector2> contacts = station.m_contacts;
        contacts.insert(contacts.end(), rock.m_contacts.begin(), rock.m_contacts.end());
        if (test.m_expectContact)
        {
            ASSERT_FALSE(contacts.empty()) << test.m_pWhat;
            // On a bell the touch is its top, 1000 - 15 = 985; on the upright bar it is the near
            // face, x 995.
            EXPECT_NEAR(test.m_expectedContact.x, contacts[0].x, 10.0f) << test.m_pWhat;
            EXPECT_NEAR(test.m_expectedContact.y, contacts[0].y, 10.0f) << test.m_pWhat;
            EXPECT_GT(station.m_hits, 0) << test.m_pWhat;
            EXPECT_GT(rock.m_hits, 0) << test.m_pWhat;
            // Bounced back the way it came, and the station pushed along.
            EXPECT_LT(rock.GetBody().m_velocity.Dot(test.m_rockVelocity), 0.0f) << test.m_pWhat;
            EXPECT_GT(station.GetBody().m_velocity.Dot(test.m_rockVelocity), 0.0f) << test.m_pWhat;
        }
        else
        {
            EXPECT_TRUE(contacts.empty()) << test.m_pWhat;
            EXPECT_EQ(0, station.m_hits + rock.m_hits) << test.m_pWhat;
            // With no contact and damping 1.0 the rock moves in a straight line, and the station
            // never leaves (1000, 1000).
            const CVector2 travelled = test.m_rockStart + test.m_rockVelocity * static_cast<float>(kFrames);
            EXPECT_NEAR(travelled.x, rock.GetBody().m_position.x, 1e-3f) << test.m_pWhat;
            EXPECT_NEAR(travelled.y, rock.GetBody().m_position.y, 1e-3f) << test.m_pWhat;
            EXPECT_EQ(CVector2(1000, 1000), station.GetBody().m_position) << test.m_pWhat;
        }
        // Clears the objects so the next case starts with only its own station and rock.
        m_manager.Clear();
    }
}
