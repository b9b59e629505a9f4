// The flow grid: the shape of an imprint, exact removal, flat indexing, sampling and the
// object manager's pushes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "flowgrid.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "quadtree.h"
#include "recordingobject.h"
#include "testgamecontext.h"

namespace
{
std::vector<int32_t> Snapshot(const CFlowGrid& grid)
{
    std::vector<int32_t> cells;
    for (int32_t y = 0; y < grid.GetSide(); ++y)
    {
        for (int32_t x = 0; x < grid.GetSide(); ++x)
        {
            cells.push_back(grid.GetCell(x, y)->m_x);
            cells.push_back(grid.GetCell(x, y)->m_y);
        }
    }
    return cells;
}

bool IsClear(const CFlowGrid& grid)
{
    for (int32_t value : Snapshot(grid))
    {
        if (value != 0)
            return false;
    }
    return true;
}

std::unique_ptr<CRecordingObject> MakeBody(CVector2 position, float radius, int32_t mass)
{
    auto pObject = std::make_unique<CRecordingObject>(OBJECT_KIND_DUMB);
    pObject->GetBody().m_position = position;
    pObject->GetBody().m_radius = radius;
    pObject->GetBody().m_mass = mass;
    return pObject;
}

class FlowGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_grid.Init(2048));
        m_context.m_pGrid = &m_grid;
    }
    void Push(CGameObject& object)
    {
        const float size = object.GetBody().m_radius * 2.0f;
        m_grid.Push(object, size, size, false);
    }

    CTestGameContext m_context;
    CFlowGrid m_grid;
};
} // namespace

TEST_F(FlowGridTest, InitSizesTheGrid)
{
    EXPECT_EQ(64, m_grid.GetSide());
    EXPECT_EQ(1.0f / 32.0f, m_grid.GetScale());
    EXPECT_TRUE(IsClear(m_grid));
    CFlowGrid other;
    EXPECT_TRUE(other.Init(100));
    EXPECT_EQ(3, other.GetSide());
    EXPECT_FALSE(other.Init(-32));
}

TEST_F(FlowGridTest, ImprintRingsDecayAfterTheObjectsSize)
{
    // Mass 100, two cells across: rings 1 and 2 at full strength, then 0.6 of the last.
    auto pObject = MakeBody({32 * 32 + 16, 32 * 32 + 16}, 32, 100);
    Push(*pObject);
    EXPECT_FALSE(pObject->GetHeader().m_noFlowImprint);
    EXPECT_EQ(32.0f, pObject->GetBody().m_flowCell.x);
    const int16_t expected[] = {0, 1000, 1000, 600, 360, 210, 120, 70, 40, 20, 10, 0, 0};
    for (int32_t ring = 0; ring < 13; ++ring)
    {
        EXPECT_EQ(expected[ring], m_grid.GetCell(32 + ring, 32)->m_x) << ring;
        EXPECT_EQ(0, m_grid.GetCell(32 + ring, 32)->m_y) << ring;
        EXPECT_EQ(-expected[ring], m_grid.GetCell(32, 32 - ring)->m_y) << ring;
    }
    // The ring's first corner is visited twice, its opposite corner never.
    EXPECT_EQ(-1414, m_grid.GetCell(31, 31)->m_x);
    EXPECT_EQ(-1414, m_grid.GetCell(31, 31)->m_y);
    EXPECT_EQ(0, m_grid.GetCell(33, 33)->m_x);
    EXPECT_EQ(707, m_grid.GetCell(33, 31)->m_x);
    EXPECT_EQ(-707, m_grid.GetCell(33, 31)->m_y);

    CVector2 flow;
    m_grid.Sample(flow, CVector2(33 * 32 + 1, 32 * 32 + 31));
    EXPECT_FLOAT_EQ(100.0f, flow.x);
    EXPECT_FLOAT_EQ(0.0f, flow.y);
}

TEST_F(FlowGridTest, PushesMoveTheImprintExactly)
{
    auto pObject = MakeBody({500, 500}, 40, 80);
    Push(*pObject);
    const std::vector<int32_t> once = Snapshot(m_grid);
    Push(*pObject); // same cell: out and back in
    EXPECT_EQ(once, Snapshot(m_grid));

    // After a move the grid holds what a fresh push at the new place gives.
    pObject->GetBody().m_position = CVector2(900, 300);
    Push(*pObject);
    CFlowGrid fresh;
    ASSERT_TRUE(fresh.Init(2048));
    auto pTwin = MakeBody({900, 300}, 40, 80);
    fresh.Push(*pTwin, 80, 80, false);
    EXPECT_EQ(Snapshot(fresh), Snapshot(m_grid));

    // The mass and the size changed since the last push: the old imprint still comes out
    // whole.
    pObject->GetBody().m_mass = 30;
    pObject->GetBody().m_radius = 100;
    pObject->GetBody().m_position = CVector2(1500, 1200);
    Push(*pObject);
    CFlowGrid fresh2;
    ASSERT_TRUE(fresh2.Init(2048));
    auto pTwin2 = MakeBody({1500, 1200}, 100, 30);
    fresh2.Push(*pTwin2, 200, 200, false);
    EXPECT_EQ(Snapshot(fresh2), Snapshot(m_grid));

    // Deleting the object takes its imprint out, whatever its mass is now.
    pObject->GetBody().m_mass = 500;
    pObject.reset();
    EXPECT_TRUE(IsClear(m_grid));
}

TEST_F(FlowGridTest, MassZeroAddsNothingAndRemoveOnlyRemovesOnce)
{
    auto pLight = MakeBody({500, 500}, 40, 0);
    Push(*pLight);
    EXPECT_TRUE(IsClear(m_grid));
    EXPECT_FALSE(pLight->GetHeader().m_noFlowImprint);

    auto pHeavy = MakeBody({500, 500}, 40, 50);
    Push(*pHeavy);
    m_grid.Push(*pHeavy, 80, 80, true);
    EXPECT_TRUE(IsClear(m_grid));
    m_grid.Push(*pHeavy, 80, 80, true);
    EXPECT_TRUE(IsClear(m_grid));
}

TEST_F(FlowGridTest, ASizeWiderThanTheLevelImprintsAsTheLevelAndComesOutWhole)
{
    // A data file can give a body any size: past the level's width (or not a number) it
    // imprints as one the level's width, so its rings stop near the level and not billions
    // of rings later.
    const float sizes[] = {1.0e11f, 64.0f * 32.0f * 4.0f, std::nanf("")};
    for (float size : sizes)
    {
        auto pObject = MakeBody({1000, 1000}, 16, 1000);
        m_grid.Push(*pObject, size, size, false);
        EXPECT_LE(pObject->GetBody().m_flowWidth, 64.0f) << size;
        EXPECT_GE(pObject->GetBody().m_flowWidth, 1.0f) << size;
        EXPECT_FALSE(IsClear(m_grid)) << size;
        m_grid.Push(*pObject, size, size, true);
        EXPECT_TRUE(IsClear(m_grid)) << size;
    }
}

TEST_F(FlowGridTest, FlatIndexingAndSampling)
{
    // Near the left edge the rings spill into the end of the row above.
    auto pObject = MakeBody({10, 10 * 32 + 16}, 10, 20);
    Push(*pObject);
    EXPECT_EQ(-200, m_grid.GetCell(63, 9)->m_x); // cell (-1, 10)
    // Sampling checks each axis: left of the grid reads nothing, not the row above's end.
    CVector2 flow;
    m_grid.Sample(flow, CVector2(-10, 10 * 32 + 5));
    EXPECT_FLOAT_EQ(0.0f, flow.x);
    EXPECT_FLOAT_EQ(-20.0f, m_grid.Sample(flow, CVector2(63 * 32 + 5, 9 * 32 + 5)).x);

    // Outside the grid's flat range: nothing is written and samples read zero.
    m_grid.AddToCell(0, 64, CVector2(1, 1));
    m_grid.AddToCell(-1, 0, CVector2(1, 1));
    flow = CVector2(5, 5);
    EXPECT_FLOAT_EQ(0.0f, m_grid.Sample(flow, CVector2(100, 2048 + 1)).x);
    EXPECT_FLOAT_EQ(0.0f, m_grid.Sample(flow, CVector2(-1, 0)).y);
    EXPECT_FLOAT_EQ(0.0f, m_grid.Sample(flow, CVector2(1e30f, -1e30f)).x);
}

TEST_F(FlowGridTest, SampleReadsATenthOfTheCellAndNothingOutsideEitherAxis)
{
    // One cell holding (25, -10): cell (1, 1) of the 64-cell grid.
    m_grid.AddToCell(1, 1, CVector2(2.5f, -1.0f));
    ASSERT_EQ(25, m_grid.GetCell(1, 1)->m_x);
    ASSERT_EQ(-10, m_grid.GetCell(1, 1)->m_y);
    // The first cell of row 2, which a position just past row 1's end would reach by index.
    m_grid.AddToCell(0, 2, CVector2(7.0f, 7.0f));
    const struct
    {
        CVector2 m_position;
        CVector2 m_expected;
    } cases[] = {
        {{40, 40}, {2.5f, -1.0f}},
        {{63.9f, 32}, {2.5f, -1.0f}},
        {{5, 2 * 32 + 5}, {7.0f, 7.0f}},
        {{-10, -10}, {0, 0}},
        {{2060, 40}, {0, 0}},     // column 64 of row 1: outside, not cell 128
        {{2048, 2 * 32}, {0, 0}}, // column 64 of row 2
        {{40, 2048}, {0, 0}},     // y at N / scale
        {{-0.5f, 2 * 32}, {0, 0}},
    };
    for (const auto& c : cases)
    {
        CVector2 flow(9, 9);
        m_grid.Sample(flow, c.m_position);
        EXPECT_FLOAT_EQ(c.m_expected.x, flow.x) << c.m_position.x << ", " << c.m_position.y;
        EXPECT_FLOAT_EQ(c.m_expected.y, flow.y) << c.m_position.x << ", " << c.m_position.y;
    }
}

TEST(FlowCell, AddTruncatesAndWrapsAt16Bits)
{
    const struct
    {
        int16_t m_start;
        float m_add;
        int16_t m_expected;
    } cases[] = {
        {0, 1.29f, 12},        {0, -1.29f, -12},       {32767, 0.1f, -32768},
        {-32768, -0.1f, 32767}, {100, 6553.6f, 100},   {0, 1.0e9f, -7168},
    };
    for (const auto& test : cases)
    {
        CFlowCell cell;
        cell.m_x = test.m_start;
        cell.m_y = test.m_start;
        cell.Add(CVector2(test.m_add, test.m_add));
        EXPECT_EQ(test.m_expected, cell.m_x) << test.m_start << " + " << test.m_add;
        EXPECT_EQ(test.m_expected, cell.m_y);
    }
}

TEST_F(FlowGridTest, TheUpdatePassPushesOnlyOnCellChanges)
{
    CQuadTree tree;
    ASSERT_TRUE(tree.Init(2048, 3));
    m_context.m_pTree = &tree;
    CRecordingKinds kinds;
    {
        CObjectManager manager;
        ASSERT_TRUE(manager.Init());
        ObjectId id = 0, shyId = 0;
        ASSERT_TRUE(manager.CreateObject(OBJECT_KIND_DUMB, id));
        ASSERT_TRUE(manager.CreateObject(OBJECT_KIND_DUMB, shyId));
        CGameObject* pFound = nullptr;
        ASSERT_TRUE(manager.FindObject(id, pFound));
        CRecordingObject& object = static_cast<CRecordingObject&>(*pFound);
        ASSERT_TRUE(manager.FindObject(shyId, pFound));
        CRecordingObject& shy = static_cast<CRecordingObject&>(*pFound);
        shy.m_affectsFlow = false;
        shy.GetBody().m_position = CVector2(1000, 1000);
        shy.GetBody().m_mass = 100;
        object.GetBody().m_position = CVector2(500, 500);
        object.GetBody().m_radius = 20;
        object.GetBody().m_mass = 40;

        // First pass: the object has no imprint yet, so it pushes without moving.
        manager.UpdateObjects();
        EXPECT_FALSE(object.GetHeader().m_noFlowImprint);
        EXPECT_TRUE(shy.GetHeader().m_noFlowImprint);
        const std::vector<int32_t> first = Snapshot(m_grid);
        EXPECT_FALSE(IsClear(m_grid));

        // Moved within its cell, or to another cell without the moved flag: no push.
        object.GetBody().m_position = CVector2(510, 505);
        object.GetBody().m_moved = true;
        manager.UpdateObjects();
        EXPECT_EQ(first, Snapshot(m_grid));
        object.GetBody().m_position = CVector2(700, 505);
        object.GetBody().m_moved = false;
        manager.UpdateObjects();
        EXPECT_EQ(first, Snapshot(m_grid));

        // Moved to another cell: the imprint follows.
        object.GetBody().m_moved = true;
        manager.UpdateObjects();
        EXPECT_EQ(21.0f, object.GetBody().m_flowCell.x);
        EXPECT_NE(first, Snapshot(m_grid));
        m_context.m_pTree = nullptr;
    }
    EXPECT_TRUE(IsClear(m_grid));
}
