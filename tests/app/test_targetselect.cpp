// Choosing between the player ship and the home station for an attacker.
#include <gtest/gtest.h>

#include "objectfactory.h"
#include "objectmanager.h"
#include "recordingobject.h"
#include "targetselect.h"
#include "testgamecontext.h"

namespace
{
// Fixture whose object manager is initialised afresh for each test and reached by the target
// search through the test's game context.
class TargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_manager.Init());
        m_context.m_pManager = &m_manager;
    }

    // Creates an object of the kind, places its body at the position with the radius, and returns
    // it so a case can compare it with the pick.
    CGameObject* Place(int32_t kind, CVector2 position, float radius, ObjectId& id)
    {
        EXPECT_TRUE(m_manager.CreateObject(kind, id));
        CGameObject* pObject = nullptr;
        EXPECT_TRUE(m_manager.FindObject(id, pObject));
        pObject->GetBody().m_position = position;
        pObject->GetBody().m_radius = radius;
        return pObject;
    }

    CTestGameContext m_context;
    CRecordingKinds m_kinds;
    CObjectManager m_manager;
};
} // namespace

TEST_F(TargetTest, NearestOutline)
{
    const struct
    {
        const char* m_pWhat;
        bool m_ship;
        float m_shipX;
        bool m_station;
        float m_stationY;
        float m_extra;
        bool m_expectShip;
        float m_expectedGap;
        CVector2 m_expectedDirection;
    } cases[] = {
        // Ship radius 10 along +x, station radius 100 along +y, from the origin.
        {"equal gaps go to the ship", true, 310, true, 400, 0, true, 300, {1, 0}},
        {"nearer station", true, 510, true, 300, 0, false, 200, {0, 1}},
        {"extra radius comes off both", true, 510, true, 300, 50, false, 150, {0, 1}},
        {"station touching: the ship still", true, 510, true, 50, 0, true, 500, {1, 0}},
        {"ship touching", true, 5, true, 300, 0, true, 0, {1, 0}},
        {"no ship", false, 0, true, 60, 0, false, 0, {0, 1}},
        {"no station", true, 110, false, 0, 0, true, 100, {1, 0}},
        {"from the ship's centre", true, 0, true, 300, 0, true, 0, {0, 0}},
    };
    // The gap is the distance to the centre less the radius and the extra radius: the station at
    // 300 with radius 100 and extra 50 gives 150. A tie (300 and 300) goes to the ship, and a ship
    // overlapping the point reads 0. A station overlapping it still loses to the ship unless there
    // is no ship.
    for (const auto& test : cases)
    {
        ObjectId shipId = kNoObjectId, stationId = kNoObjectId;
        CGameObject* pShip = test.m_ship ? Place(OBJECT_KIND_PLAYER_SHIP, {test.m_shipX, 0}, 10, shipId) : nullptr;
        CGameObject* pStation =
            test.m_station ? Place(OBJECT_KIND_STATION, {0, test.m_stationY}, 100, stationId) : nullptr;
        m_context.m_shipId = shipId;
        m_context.m_stationId = stationId;

        // The outputs are seeded with values no case expects, so the checks show they were
        // written.
        CVector2 direction(9, 9);
        float gap = -1;
        CGameObject* pTarget = FindNearestPlayerTarget(CVector2(0, 0), test.m_extra, direction, gap);
        EXPECT_EQ(test.m_expectShip ? pShip : pStation, pTarget) << test.m_pWhat;
        EXPECT_NEAR(test.m_expectedGap, gap, 1e-3f) << test.m_pWhat;
        EXPECT_NEAR(test.m_expectedDirection.x, direction.x, 1e-5f) << test.m_pWhat;
        EXPECT_NEAR(test.m_expectedDirection.y, direction.y, 1e-5f) << test.m_pWhat;
        // Emptied between cases so each case sees only its own objects.
        m_manager.Clear();
    }
}

// Neither id resolves: the ship was deleted and the station id is 0, so there is no target.
TEST_F(TargetTest, NoTargetLeavesTheOutputs)
{
    ObjectId shipId = 0;
    Place(OBJECT_KIND_PLAYER_SHIP, {100, 0}, 10, shipId);
    m_manager.QueueDelete(shipId);
    m_manager.ProcessDeletions();
    m_context.m_shipId = shipId; // stale
    m_context.m_stationId = 0;   // never set

    CVector2 direction(9, 9);
    float gap = -1;
    // A miss leaves both outputs as they were.
    EXPECT_EQ(nullptr, FindNearestPlayerTarget(CVector2(0, 0), 0, direction, gap));
    EXPECT_EQ(9.0f, direction.x);
    EXPECT_EQ(-1.0f, gap);

    // The single-target forms clear the gap but keep the direction.
    EXPECT_EQ(nullptr, GetShipTargetInfo(CVector2(0, 0), 0, direction, gap));
    EXPECT_EQ(0.0f, gap);
    EXPECT_EQ(9.0f, direction.y);
}
