#include <gtest/gtest.h>

#include "camera.h"
#include "gameobject.h"
#include "gametestdoubles.h"
#include "leveldef.h"
#include "objectmanager.h"

namespace
{
// A running level of the content's first level file (world 4096 units square) with one
// object to follow, on a 640 by 480 screen.
class CameraTest : public ::testing::Test, public CGameFixtureBase
{
protected:
    void SetUp() override
    {
        m_pGame->InitGame(&m_sprites);
        ASSERT_TRUE(m_pGame->StartLevel());
        ASSERT_EQ(m_pGame->GetLevelDef()->GetWorldWidth(), 4096);
        ASSERT_TRUE(m_pGame->GetObjectManager()->CreateObject(1, m_id));
        Place(2000.0f, 2000.0f);
        m_camera = m_pGame->GetCamera();
    }

    void Place(float x, float y)
    {
        CGameObject* object = nullptr;
        ASSERT_TRUE(m_pGame->GetObjectManager()->FindObject(m_id, object));
        object->GetPosition().Set(x, y);
    }

    CVector2 Update()
    {
        CVector2 out(-1.0f, -1.0f);
        m_camera->Update(out.x, out.y);
        return out;
    }

    ObjectId m_id = 0;
    CCamera* m_camera = nullptr;
};

void ExpectNear(const CVector2& actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, 1e-3f);
    EXPECT_NEAR(actual.y, y, 1e-3f);
}

TEST_F(CameraTest, LagSequences)
{
    // The object at (2000, 2000) puts the target at (1680, 1760); the camera starts with
    // view and lagged point at (1000, 1000).
    struct Case
    {
        float lag;
        CVector2 views[3];
    };
    const Case cases[] = {
        {1.0f, {{1680.0f, 1760.0f}, {1680.0f, 1760.0f}, {1680.0f, 1760.0f}}},
        {0.5f, {{2020.0f, 2140.0f}, {1850.0f, 1950.0f}, {1765.0f, 1855.0f}}},
        // The lagged point never moves: the view keeps the offset of target and lagged point.
        {0.0f, {{2360.0f, 2520.0f}, {2360.0f, 2520.0f}, {2360.0f, 2520.0f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lag);
        m_camera->SetPosition(1000.0f, 1000.0f);
        m_camera->SetLag(c.lag);
        m_camera->Follow(m_id, false);
        for (const CVector2& view : c.views)
        {
            const CVector2 out = Update();
            ExpectNear(out, view.x, view.y);
            ExpectNear(m_camera->GetView(), view.x, view.y);
        }
    }
}

TEST_F(CameraTest, ViewStaysInsideTheWorld)
{
    m_camera->SetLag(1.0f);
    m_camera->Follow(m_id, false);
    struct Case
    {
        CVector2 object;
        CVector2 view;
    };
    const Case cases[] = {
        {{4000.0f, 100.0f}, {4096.0f - 640.0f, 0.0f}},
        {{100.0f, 4050.0f}, {0.0f, 4096.0f - 480.0f}},
        {{5000.0f, 5000.0f}, {3456.0f, 3616.0f}},
        {{2000.0f, 2000.0f}, {1680.0f, 1760.0f}},
    };
    for (const Case& c : cases)
    {
        Place(c.object.x, c.object.y);
        const CVector2 out = Update();
        EXPECT_FLOAT_EQ(out.x, c.view.x);
        EXPECT_FLOAT_EQ(out.y, c.view.y);
    }
}

TEST_F(CameraTest, GlideEndsBelowTwoUnits)
{
    m_camera->SetPosition(1000.0f, 1000.0f);
    m_camera->SetLag(0.5f);
    m_camera->Follow(m_id, true);
    EXPECT_TRUE(m_camera->IsGliding());
    // The distance halves each update from 1020 (680, 760): 510, 255, ..., 3.98, 1.99.
    for (int i = 0; i < 8; ++i)
    {
        const CVector2 out = Update();
        EXPECT_TRUE(m_camera->IsGliding()) << i;
        // Gliding, the view is the lagged point: no lead.
        ExpectNear(out, m_camera->GetLaggedPoint().x, m_camera->GetLaggedPoint().y);
    }
    const CVector2 last = Update();
    EXPECT_FALSE(m_camera->IsGliding());
    ExpectNear(last, m_camera->GetLaggedPoint().x, m_camera->GetLaggedPoint().y);
    EXPECT_LT((m_camera->GetTarget() - last).Length(), 2.0f);
    // From then on the view leads again.
    const CVector2 next = Update();
    const CVector2 lead = m_camera->GetTarget() + (m_camera->GetTarget() - m_camera->GetLaggedPoint());
    ExpectNear(next, lead.x, lead.y);
}

TEST_F(CameraTest, LostObjectSnapAndScenes)
{
    CGameObject* object = nullptr;
    ASSERT_TRUE(m_pGame->GetObjectManager()->FindObject(m_id, object));
    m_camera->SnapTo(*object);
    ExpectNear(m_camera->GetView(), 1680.0f, 1760.0f);

    // The followed object goes: the target stays, and the view settles there.
    m_camera->SetLag(0.5f);
    m_pGame->GetObjectManager()->QueueDelete(m_id);
    m_pGame->GetObjectManager()->ProcessDeletions();
    ASSERT_FALSE(m_pGame->GetObjectManager()->FindObject(m_id, object));
    for (int i = 0; i < 3; ++i)
        ExpectNear(Update(), 1680.0f, 1760.0f);

    // While a cinematic plays the outputs are left alone.
    m_services.m_scenePlaying = true;
    ExpectNear(Update(), -1.0f, -1.0f);
    m_services.m_scenePlaying = false;
}

TEST_F(CameraTest, OnScreenCountsTouchingCircles)
{
    m_camera->SetPosition(1000.0f, 1000.0f);
    struct Case
    {
        CVector2 centre;
        float radius;
        bool onScreen;
    };
    const Case cases[] = {
        {{990.0f, 1100.0f}, 10.0f, true},   {{989.0f, 1100.0f}, 10.0f, false},
        {{1650.0f, 1100.0f}, 10.0f, true},  {{1651.0f, 1100.0f}, 10.0f, false},
        {{1100.0f, 990.0f}, 10.0f, true},   {{1100.0f, 1491.0f}, 10.0f, false},
        {{1300.0f, 1300.0f}, 0.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_camera->IsOnScreen(c.centre, c.radius), c.onScreen) << c.centre.x << "," << c.centre.y;
}
} // namespace
