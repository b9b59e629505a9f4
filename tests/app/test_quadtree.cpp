// The quadtree: its shape, where objects are filed, radius queries and the collision pass
// against brute force, and the spawn search's exclusions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "objectfactory.h"
#include "objectmanager.h"
#include "platformdoubles.h"
#include "quadtree.h"
#include "random.h"
#include "recordingobject.h"
#include "testgamecontext.h"

namespace
{
// Copies the list into a vector in its iteration order, walking it with First, GetCurrent and
// Next; the query tests compare that order exactly. An empty list returns before First is called,
// so the do-while never reads a missing current item.
std::vector<CGameObject*> ToVector(CPtrList& list)
{
    std::vector<CGameObject*> items;
    if (list.IsEmpty())
        return items;
    list.First();
    do
        items.push_back(static_cast<CGameObject*>(list.GetCurrent()));
    while (list.Next());
    return items;
}

// The index becomes the id's slot, with 1 as the second part of the id. The brute-force test maps
// each collision partner back to its vector position through GetObjectIdSlot, so callers pass the
// object's position in their vector as the index.
std::unique_ptr<CRecordingObject> MakeObject(int32_t index, CVector2 position, float radius,
                                             int32_t kind = OBJECT_KIND_DUMB)
{
    auto pObject = std::make_unique<CRecordingObject>(kind);
    pObject->GetHeader().m_id = MakeObjectId(static_cast<uint32_t>(index), 1);
    pObject->GetBody().m_position = position;
    pObject->GetBody().m_radius = radius;
    return pObject;
}
} // namespace

// Checks the node count for every depth from 0 to 7, rejects depths 8, 9 and -1 and a world size
// of 0, and then checks the pre-order numbering and geometry of a depth-2 tree.
TEST(QuadTree, ShapeAndNumbering)
{
    CTestGameContext context;
    for (int32_t depth = 0; depth <= 7; ++depth)
    {
        CQuadTree tree;
        ASSERT_TRUE(tree.Init(4096, depth)) << depth;
        // A full tree of depth d has (4^(d+1) - 1) / 3 nodes. Depth 0 gives 3 / 3 = 1, depth 2
        // gives 63 / 3 = 21, and depth 7 gives 65535 / 3 = 21845.
        EXPECT_EQ(((1 << (2 * (depth + 1))) - 1) / 3, tree.GetNodeCount()) << depth;
    }
    CQuadTree tree;
    for (int32_t bad : {8, 9, -1})
        EXPECT_FALSE(tree.Init(4096, bad)) << bad;
    EXPECT_FALSE(tree.Init(0, 3));

    // Pre-order: a node's first child comes next, its subtree before its second child.
    ASSERT_TRUE(tree.Init(1000, 2));
    // Each child of the root heads a subtree of 5 nodes, so the root's children are numbered 1, 6,
    // 11 and 16. Within a parent the children run top-left, top-right, bottom-right, bottom-left,
    // as leaves 2 to 5 show. Node 20 is therefore the last leaf of child 16, at (0, 750). The
    // root's parent is 0xFFFF.
    const struct
    {
        int32_t m_index, m_x, m_y, m_size, m_parent, m_level;
    } nodes[] = {
        {0, 0, 0, 1000, 0xFFFF, 0}, {1, 0, 0, 500, 0, 1},     {2, 0, 0, 250, 1, 2},
        {3, 250, 0, 250, 1, 2},     {4, 250, 250, 250, 1, 2}, {5, 0, 250, 250, 1, 2},
        {6, 500, 0, 500, 0, 1},     {11, 500, 500, 500, 0, 1}, {16, 0, 500, 500, 0, 1},
        {20, 0, 750, 250, 16, 2},
    };
    for (const auto& node : nodes)
    {
        const CQuadTreeNode& actual = tree.GetNode(node.m_index);
        EXPECT_EQ(node.m_x, actual.m_x) << node.m_index;
        EXPECT_EQ(node.m_y, actual.m_y) << node.m_index;
        EXPECT_EQ(node.m_size, actual.m_size) << node.m_index;
        EXPECT_EQ(node.m_parent, actual.m_parent) << node.m_index;
        EXPECT_EQ(node.m_level, actual.m_level) << node.m_index;
    }
    // Node 20 is at the deepest level, so it has no children.
    EXPECT_EQ(kNoQuadTreeNode, tree.GetNode(20).m_children[0]);
}

// An object goes to the deepest node whose square strictly contains its bounding square. At 260
// with radius 10 the left edge is exactly 250, the leaf's border, so the object stays in node 1.
// At 125 with radius 124 the square spans 1 to 249 and fits leaf 2. Leaf 14 is the bottom-right
// leaf of child 11, covering 750 to 1000 on both axes.
TEST(QuadTree, WhereObjectsAreFiled)
{
    CTestGameContext context;
    CQuadTree tree;
    ASSERT_TRUE(tree.Init(1000, 2)); // sizes 1000, 500, 250
    const struct
    {
        const char* m_pWhat;
        CVector2 m_position;
        float m_radius;
        uint16_t m_leaf;
    } cases[] = {
        {"deep inside a leaf", {100, 100}, 10, 2},
        {"touching the leaf's edge stays above", {260, 100}, 10, 1},
        {"touching the world's edge stays in the root", {10, 10}, 10, 0},
        {"straddling a leaf boundary", {250, 100}, 10, 1},
        {"straddling the middle", {500, 100}, 10, 0},
        {"diameter equal to a child's size stays in the parent", {250, 250}, 125, 1},
        {"just smaller than a child goes down", {125, 125}, 124, 2},
        {"partly outside the world", {-5, 300}, 10, 0},
        {"bigger than the world", {500, 500}, 600, 0},
        {"lower right leaf", {900, 900}, 10, 14},
    };
    for (const auto& test : cases)
    {
        auto pObject = MakeObject(1, test.m_position, test.m_radius);
        tree.Insert(*pObject);
        EXPECT_EQ(test.m_leaf, pObject->GetHeader().m_quadTreeLeaf) << test.m_pWhat;
        tree.Remove(*pObject);
        EXPECT_EQ(kNotInQuadTree, pObject->GetHeader().m_quadTreeLeaf) << test.m_pWhat;
        // Every case shares one tree, so after each removal every list and every subtree count
        // must be back to zero.
        for (int32_t i = 0; i < tree.GetNodeCount(); ++i)
        {
            ASSERT_EQ(0, tree.GetNode(i).m_objects.GetCount()) << test.m_pWhat;
            ASSERT_EQ(0, tree.GetNode(i).m_subtreeCount) << test.m_pWhat;
        }
    }
}

// m_subtreeCount counts the objects filed below a node, not those in its own list. The root counts
// both objects. Node 1 counts only pDeep, because pMiddle sits in node 1's own list.
TEST(QuadTree, SubtreeCountsAndRemovalOfUnfiledObjects)
{
    CTestGameContext context;
    CQuadTree tree;
    ASSERT_TRUE(tree.Init(1000, 2));
    auto pDeep = MakeObject(1, {100, 100}, 10);
    auto pMiddle = MakeObject(2, {250, 100}, 10);
    auto pOutside = MakeObject(3, {600, 600}, 10);
    tree.Insert(*pDeep);
    tree.Insert(*pMiddle);
    EXPECT_EQ(2, tree.GetNode(0).m_subtreeCount);
    EXPECT_EQ(1, tree.GetNode(1).m_subtreeCount);

    // Never filed: nothing changes.
    tree.Remove(*pOutside);
    EXPECT_EQ(2, tree.GetNode(0).m_subtreeCount);
    EXPECT_EQ(kNotInQuadTree, pOutside->GetHeader().m_quadTreeLeaf);

    // A leaf index whose list does not hold the object: it is forgotten, counts stay.
    pOutside->GetHeader().m_quadTreeLeaf = 2;
    // The object is not in leaf 2's list, so removal only resets its leaf index. pDeep stays in
    // leaf 2, and no count is decremented.
    tree.Remove(*pOutside);
    EXPECT_EQ(kNotInQuadTree, pOutside->GetHeader().m_quadTreeLeaf);
    EXPECT_EQ(1, tree.GetNode(2).m_objects.GetCount());
    EXPECT_EQ(2, tree.GetNode(0).m_subtreeCount);

    // Moving re-files only objects whose body moved.
    pDeep->GetBody().m_position = CVector2(900, 900);
    // m_moved is still false, so the new position is ignored and the object keeps leaf 2.
    tree.Update(*pDeep);
    EXPECT_EQ(2, pDeep->GetHeader().m_quadTreeLeaf);
    pDeep->GetBody().m_moved = true;
    tree.Update(*pDeep);
    // Re-filing moves the object's count from node 1's subtree to node 11's, because leaf 14 lies
    // under child 11.
    EXPECT_EQ(14, pDeep->GetHeader().m_quadTreeLeaf);
    EXPECT_EQ(0, tree.GetNode(1).m_subtreeCount);
    EXPECT_EQ(1, tree.GetNode(11).m_subtreeCount);
    tree.Remove(*pDeep);
    tree.Remove(*pMiddle);
}

// Queries list the objects of the node that holds the query square, then those of its subtree in
// pre-order, then those of each ancestor. The exact form also drops objects whose circle does not
// reach the query circle.
TEST(QuadTree, QueryOrderAndForms)
{
    CTestGameContext context;
    CQuadTree tree;
    ASSERT_TRUE(tree.Init(1000, 2));
    auto pRoot = MakeObject(1, {500, 500}, 10);     // root
    auto pQuarter = MakeObject(2, {250, 100}, 10);  // node 1
    auto pLeafA = MakeObject(3, {100, 100}, 10);    // node 2
    auto pLeafB = MakeObject(4, {300, 300}, 10);    // node 4
    auto pFar = MakeObject(5, {900, 900}, 10);      // node 14
    for (auto* pObject : {pRoot.get(), pQuarter.get(), pLeafA.get(), pLeafB.get(), pFar.get()})
        tree.Insert(*pObject);

    CPtrList out;
    // Query square inside node 1: its list, its subtree, then the root.
    tree.GetObjectsInRadius({250, 250}, 40, out, false, true);
    EXPECT_EQ((std::vector<CGameObject*>{pQuarter.get(), pLeafA.get(), pLeafB.get(), pRoot.get()}),
              ToVector(out));
    // Exact: only outlines that reach into the circle.
    tree.GetObjectsInRadius({250, 250}, 210, out, true, true);
    EXPECT_EQ((std::vector<CGameObject*>{pQuarter.get(), pLeafA.get(), pLeafB.get()}), ToVector(out));
    tree.GetObjectsInRadius({105, 105}, 3, out, true, true);
    EXPECT_EQ((std::vector<CGameObject*>{pLeafA.get()}), ToVector(out));
    // Appending without clearing.
    tree.GetObjectsInRadius({900, 900}, 5, out, true, false);
    EXPECT_EQ((std::vector<CGameObject*>{pLeafA.get(), pFar.get()}), ToVector(out));
    // A loose query around the root returns everything.
    tree.GetObjectsInRadius({500, 500}, 10, out, false, true);
    EXPECT_EQ(5, out.GetCount());

    // Ids instead of pointers.
    tree.GetObjectIdsInRadius({105, 105}, 3, out, true, true);
    ASSERT_EQ(1, out.GetCount());
    out.First();
    EXPECT_EQ(pLeafA->GetId(),
              static_cast<ObjectId>(reinterpret_cast<uintptr_t>(out.GetCurrent())));

    // The player ship counts with its shield.
    auto pShip = MakeObject(6, {700, 100}, 10, OBJECT_KIND_PLAYER_SHIP);
    tree.Insert(*pShip);
    // The ship is 40 away from the query centre, and the reach is 5 + 10 = 15, so nothing is
    // found. With a 40 shield the reach becomes 5 + 40 = 45, and the ship is found.
    tree.GetObjectsInRadius({740, 100}, 5, out, true, true);
    EXPECT_TRUE(out.IsEmpty());
    context.m_shieldRadius = 40;
    tree.GetObjectsInRadius({740, 100}, 5, out, true, true);
    EXPECT_EQ((std::vector<CGameObject*>{pShip.get()}), ToVector(out));
    out.RemoveAll();
}

// Runs 1000 random frames of moves and shield changes. It compares both query forms with a
// brute-force distance check and the collision pass with a brute-force pair enumeration.
TEST(QuadTree, QueriesAndCollisionPassMatchBruteForce)
{
    CTestGameContext context;
    constexpr int32_t kWorld = 4096;
    constexpr int32_t kCount = 200;
    CQuadTree tree;
    ASSERT_TRUE(tree.Init(kWorld, 5));
    SeedRandom(1234);
    // Scales Random() by 32767 to map it onto the range from low to high.
    auto randomFloat = [](float low, float high) {
        return low + (high - low) * static_cast<float>(Random()) / 32767.0f;
    };

    // Some objects stray over the world's edge, a few are huge, some do not collide, and
    // every 25th is a player ship.
    std::vector<std::unique_ptr<CRecordingObject>> objects;
    for (int32_t i = 0; i < kCount; ++i)
    {
        // Objects 0, 25, …, 175 are the 8 ships. Objects 0, 40, …, 160 are the 5 that may reach a
        // radius of 400. The 12 multiples of 17 are not collidable.
        const int32_t kind = i % 25 == 0 ? OBJECT_KIND_PLAYER_SHIP : OBJECT_KIND_DUMB;
        const float x = randomFloat(-50, kWorld + 50);
        const float y = randomFloat(-50, kWorld + 50);
        const float radius = randomFloat(1, i % 40 == 0 ? 400.0f : 60.0f);
        objects.push_back(MakeObject(i, {x, y}, radius, kind));
        objects.back()->GetHeader().m_collidable = i % 17 != 0;
        tree.Insert(*objects.back());
    }

    CPtrList found;
    // One mark per unordered pair, at row min(i, j) and column max(i, j), so a pair reported by
    // both objects is caught.
    std::vector<uint8_t> offered(kCount * kCount);
    // A depth-5 tree has levels 0 to 5, so each path holds six node indices.
    std::vector<std::array<uint16_t, 6>> paths(kCount);
    std::vector<int32_t> levels(kCount);
    std::vector<CVector2> positions(kCount);
    std::vector<float> radii(kCount);
    std::vector<uint8_t> collidable(kCount);
    for (int32_t frame = 0; frame < 1000; ++frame)
    {
        for (auto& pObject : objects)
        {
            CPhysicsBody& body = pObject->GetBody();
            // About a third of the objects keep m_moved false each frame. Update must leave those
            // where they are, even though Update is called for every object.
            body.m_moved = Random() % 3 != 0;
            if (body.m_moved)
            {
                const float dx = randomFloat(-40, 40);
                const float dy = randomFloat(-40, 40);
                body.m_position += CVector2(dx, dy);
                body.m_position.x = std::min(std::max(body.m_position.x, -50.0f), kWorld + 50.0f);
                body.m_position.y = std::min(std::max(body.m_position.y, -50.0f), kWorld + 50.0f);
            }
            tree.Update(*pObject);
        }
        // Every other frame the ships raise a shield inside their outline. (The tree files a
        // ship by its body, so a shield reaching out of the ship's node is seen only by
        // queries whose walk reaches that node; a query centred on the ship always does.)
        context.m_shieldRadius = frame % 2 == 0 ? 0.0f : 1.0f;

        // Radius queries.
        for (int32_t q = 0; q < 4; ++q)
        {
            const float cx = randomFloat(0, kWorld);
            const float cy = randomFloat(0, kWorld);
            const CVector2 centre(cx, cy);
            const float radius = randomFloat(0, q == 3 ? 1500.0f : 200.0f);
            std::set<CGameObject*> expected;
            for (auto& pObject : objects)
            {
                // Mirrors the tree's rule: a ship with a positive shield radius reaches by the
                // shield, and every other object reaches by its body radius. The strict < means an
                // object exactly at the limit is not expected.
                const float reach = pObject->GetKind() == OBJECT_KIND_PLAYER_SHIP && context.m_shieldRadius > 0
                                        ? context.m_shieldRadius
                                        : pObject->GetBody().m_radius;
                const float limit = radius + reach;
                if ((pObject->GetBody().m_position - centre).LengthSquared() < limit * limit)
                    expected.insert(pObject.get());
            }
            tree.GetObjectsInRadius(centre, radius, found, true, true);
            const std::vector<CGameObject*> exact = ToVector(found);
            const std::set<CGameObject*> exactSet(exact.begin(), exact.end());
            // A duplicate entry in the result would shrink the set, so equal sizes show that each
            // object is listed once.
            ASSERT_EQ(exact.size(), exactSet.size());
            ASSERT_EQ(expected, exactSet) << "frame " << frame;

            tree.GetObjectsInRadius(centre, radius, found, false, true);
            const std::vector<CGameObject*> loose = ToVector(found);
            const std::set<CGameObject*> looseSet(loose.begin(), loose.end());
            ASSERT_EQ(loose.size(), looseSet.size());
            // Both sets are ordered by pointer, so std::includes checks that the loose result
            // contains every exact hit.
            ASSERT_TRUE(std::includes(looseSet.begin(), looseSet.end(), expected.begin(), expected.end()));
        }

        // The collision pass: each pair once, to the deeper (or earlier-listed) object.
        for (auto& pObject : objects)
            pObject->m_collisions.clear();
        // Runs the pass from the root. Each reported pair lands in the m_collisions of the object
        // that receives it.
        tree.CollideNode(0);
        std::fill(offered.begin(), offered.end(), 0);
        for (int32_t i = 0; i < kCount; ++i)
        {
            for (CGameObject* pOther : objects[i]->m_collisions)
            {
                const int32_t j = static_cast<int32_t>(GetObjectIdSlot(pOther->GetId()));
                ASSERT_NE(i, j);
                uint8_t& mark = offered[std::min(i, j) * kCount + std::max(i, j)];
                ASSERT_EQ(0, mark) << "pair offered twice, frame " << frame;
                mark = 1;
                // The receiver is filed at least as deep as its partner.
                ASSERT_GE(tree.GetNode(objects[i]->GetHeader().m_quadTreeLeaf).m_level,
                          tree.GetNode(pOther->GetHeader().m_quadTreeLeaf).m_level);
            }
        }
        // Brute force: every pair of collidable objects filed on one path from the root is
        // offered, and so every pair that touches. Each object's path, by level:
        for (int32_t i = 0; i < kCount; ++i)
        {
            // Walks parent links up from the object's node, so the path ends at the root at level
            // 0.
            uint16_t node = objects[i]->GetHeader().m_quadTreeLeaf;
            levels[i] = tree.GetNode(node).m_level;
            for (int32_t level = levels[i]; level >= 0; --level, node = tree.GetNode(node).m_parent)
                paths[i][level] = node;
        }
        for (int32_t i = 0; i < kCount; ++i)
        {
            positions[i] = objects[i]->GetBody().m_position;
            radii[i] = objects[i]->GetBody().m_radius;
            collidable[i] = objects[i]->GetHeader().m_collidable;
        }
        for (int32_t i = 0; i < kCount; ++i)
        {
            for (int32_t j = i + 1; j < kCount; ++j)
            {
                // Two objects share a path exactly when the shallower one's node equals the deeper
                // one's ancestor at that level. Such pairs, if both objects collide, must be the
                // ones offered, no more and no fewer.
                const int32_t level = levels[i] < levels[j] ? levels[i] : levels[j];
                const bool both = collidable[i] && collidable[j];
                const bool candidate = both && paths[i][level] == paths[j][level];
                if (candidate != (offered[i * kCount + j] != 0))
                    FAIL() << i << "-" << j << " frame " << frame << " offered " << !candidate;
                const float dx = positions[i].x - positions[j].x;
                const float dy = positions[i].y - positions[j].y;
                const float reach = radii[i] + radii[j];
                // Two objects that touch must share a path. A failure here would mean an object
                // was filed in a node whose square does not hold it.
                if (both && dx * dx + dy * dy < reach * reach && !candidate)
                    FAIL() << i << "-" << j << " touch but were not offered, frame " << frame;
            }
        }
    }
    // After every object is removed, the root's count must be back to zero, which shows the
    // updates kept the counts balanced.
    for (auto& pObject : objects)
        tree.Remove(*pObject);
    EXPECT_EQ(0, tree.GetNode(0).m_subtreeCount);
}

namespace
{
// Each spawn test gets an initialised manager and a context that points at the fixture's manager
// and tree.
class SpawnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_manager.Init());
        m_context.m_pManager = &m_manager;
        m_context.m_pTree = &m_tree;
    }
    void TearDown() override
    {
        for (auto& pObject : m_objects)
            m_tree.Remove(*pObject);
        // Clears any scripted source set by the test, so later tests draw from Random() again.
        SetRandomSource(nullptr);
    }
    void Fill(CVector2 position, float radius)
    {
        // The vector's current size becomes the object's id slot, so ids stay distinct.
        m_objects.push_back(MakeObject(static_cast<int32_t>(m_objects.size()), position, radius));
        m_tree.Insert(*m_objects.back());
    }

    CTestGameContext m_context;
    CRecordingKinds m_kinds;
    CObjectManager m_manager;
    CQuadTree m_tree;
    std::vector<std::unique_ptr<CRecordingObject>> m_objects;
};
} // namespace

// The camera is far away, so the view cannot be the cause. A failed search must leave the output
// untouched in both modes, which the -1 sentinel checks.
TEST_F(SpawnTest, SmallWorldsHaveNoRoom)
{
    ASSERT_TRUE(m_tree.Init(800, 3));
    m_context.m_camera = CVector2(5000, 5000);
    CVector2 position(-1, -1);
    EXPECT_FALSE(FindSpawnPosition(10, position, true));
    EXPECT_FALSE(FindSpawnPosition(10, position, false));
    EXPECT_EQ(-1.0f, position.x);
    EXPECT_EQ(-1.0f, position.y);
}

// Every position found must lie more than 400 inside each world edge, outside the camera's 640 by
// 480 view widened by 250 to the left and top, and more than 400 from the station.
TEST_F(SpawnTest, EveryChoiceRespectsTheExclusions)
{
    ASSERT_TRUE(m_tree.Init(4096, 4));
    ObjectId stationId = 0;
    ASSERT_TRUE(m_manager.CreateObject(OBJECT_KIND_STATION, stationId));
    m_context.m_stationId = stationId;
    CGameObject* pStation = nullptr;
    ASSERT_TRUE(m_manager.FindObject(stationId, pStation));
    SeedRandom(99);
    for (int32_t i = 0; i < 40; ++i)
    {
        const float x = static_cast<float>(Random() % 4096);
        const float y = static_cast<float>(Random() % 4096);
        Fill(CVector2(x, y), static_cast<float>(Random() % 100 + 1));
    }

    int32_t found = 0;
    for (int32_t trial = 0; trial < 300; ++trial)
    {
        // The offsets let the view start past the world's left and top edges.
        m_context.m_camera.x = static_cast<float>(Random() % 4096 - 320);
        m_context.m_camera.y = static_cast<float>(Random() % 4096 - 240);
        CVector2 station;
        station.x = static_cast<float>(Random() % 4096);
        station.y = static_cast<float>(Random() % 4096);
        pStation->GetBody().m_position = station;
        const float radius = static_cast<float>(Random() % 300 + 1);
        CVector2 position;
        if (!FindSpawnPosition(radius, position, trial % 2 == 0))
            continue;
        ++found;
        const CVector2& camera = m_context.m_camera;
        EXPECT_TRUE(position.x > 400 && position.x < 4096 - 400 && position.y > 400 &&
                    position.y < 4096 - 400);
        EXPECT_TRUE(position.x < camera.x - 250 || position.x > camera.x + 640 ||
                    position.y < camera.y - 250 || position.y > camera.y + 480)
            << position.x << "," << position.y;
        EXPECT_GT((position - station).LengthSquared(), 400.0f * 400.0f);
        // A node centre, of a node at least the spawn's diameter.
        bool isCentre = false;
        for (int32_t n = 0; n < m_tree.GetNodeCount(); ++n)
        {
            const CQuadTreeNode& node = m_tree.GetNode(n);
            const float half = static_cast<float>(node.m_size) * 0.5f;
            // The float equality holds because node sizes and halves are whole numbers. The size
            // check truncates the diameter: a radius of 150.7 requires a size of at least 301.
            if (node.m_x + half == position.x && node.m_y + half == position.y &&
                static_cast<float>(node.m_size) >= static_cast<float>(static_cast<int32_t>(radius * 2)))
                isCentre = true;
        }
        EXPECT_TRUE(isCentre);
    }
    // At least a third of the trials must succeed, so that the checks above are actually
    // exercised.
    EXPECT_GT(found, 100);
}

TEST_F(SpawnTest, IdealNodesAreEmptyAndPickedAtRandom)
{
    // Depth 2 over 4096: children of 2048, leaves of 1024. The view covers the centre of the
    // top-left child, the station sits near the centre of leaf 4, one object fills leaf 14.
    ASSERT_TRUE(m_tree.Init(4096, 2));
    // The view covers child 1's centre (1024, 1024) and leaf 3's centre (1536, 512). The station
    // rules out leaf 4, whose centre (1536, 1536) is about 90 from the station.
    m_context.m_camera = CVector2(900, 700);
    ObjectId stationId = 0;
    ASSERT_TRUE(m_manager.CreateObject(OBJECT_KIND_STATION, stationId));
    m_context.m_stationId = stationId;
    CGameObject* pStation = nullptr;
    ASSERT_TRUE(m_manager.FindObject(stationId, pStation));
    pStation->GetBody().m_position = CVector2(1600, 1600);
    Fill(CVector2(3500, 3500), 10);

    // With everywhere set, all empty qualifying nodes are gathered in pre-order (leaves 2
    // and 5, child 6, leaves 12, 13 and 15, child 16) and one draw picks among them.
    const CVector2 ideal[] = {{512, 512},   {512, 1536},  {3072, 1024}, {2560, 2560},
                              {3584, 2560}, {2560, 3584}, {1024, 3072}};
    for (int32_t pick = 0; pick < 7; ++pick)
    {
        // With seven candidates, pick + 700 leaves the same remainder as pick, because 700 is a
        // multiple of 7. The search must draw exactly once.
        CScriptedRandom script({pick + 7 * 100});
        SetRandomSource(&script);
        CVector2 position;
        ASSERT_TRUE(FindSpawnPosition(300, position, true));
        EXPECT_EQ(1u, script.GetCallCount());
        EXPECT_EQ(ideal[pick].x, position.x) << pick;
        EXPECT_EQ(ideal[pick].y, position.y) << pick;
    }

    // Otherwise the search stops after 3 to 5 ideal nodes, drawn first.
    CScriptedRandom limited({0, 2});
    SetRandomSource(&limited);
    CVector2 position;
    ASSERT_TRUE(FindSpawnPosition(300, position, false));
    EXPECT_EQ(2u, limited.GetCallCount());
    EXPECT_EQ(3072.0f, position.x);
    EXPECT_EQ(1024.0f, position.y);
}

// Both extreme negatives, given the same scripted draw, must land where a radius of 0 lands.
TEST_F(SpawnTest, ANegativeRadiusSearchesAsRadiusZero)
{
    ASSERT_TRUE(m_tree.Init(4096, 2));
    m_context.m_camera = CVector2(900, 700);
    for (float radius : {-1.0e20f, -std::numeric_limits<float>::infinity()})
    {
        CScriptedRandom zero({0}), negative({0});
        CVector2 expected, position;
        SetRandomSource(&zero);
        ASSERT_TRUE(FindSpawnPosition(0, expected, true));
        SetRandomSource(&negative);
        ASSERT_TRUE(FindSpawnPosition(radius, position, true)) << radius;
        EXPECT_EQ(expected.x, position.x);
        EXPECT_EQ(expected.y, position.y);
    }
}

TEST_F(SpawnTest, CrowdedNodesBecomeCandidates)
{
    // One level of children too small for the spawn: the root is the only candidate once
    // something lies below it; an object in the root's own list alone makes no candidate.
    ASSERT_TRUE(m_tree.Init(2048, 1));
    // The camera is far off and the screen is tiny, so the view excludes nothing. The 600 radius
    // gives a diameter of 1200, more than a 1024 child, so only the root is large enough.
    m_context.m_camera = CVector2(-3000, -3000);
    m_context.m_screenWidth = 10;
    m_context.m_screenHeight = 10;
    CVector2 position(-1, -1);

    Fill(CVector2(1024, 1024), 50); // straddles the middle: root list
    // An object in the root's own list alone leaves no candidate, so the output keeps its -1.
    EXPECT_FALSE(FindSpawnPosition(600, position, true));
    EXPECT_EQ(-1.0f, position.x);

    Fill(CVector2(300, 300), 50); // in a child
    ASSERT_TRUE(FindSpawnPosition(600, position, true));
    EXPECT_EQ(1024.0f, position.x);
    EXPECT_EQ(1024.0f, position.y);

    // Small spawns still find the empty children.
    ASSERT_TRUE(FindSpawnPosition(100, position, true));
    // The child holding the object at (300, 300) is crowded, so a small spawn goes to one of the
    // empty children instead of its centre.
    EXPECT_FALSE(position.x == 512 && position.y == 512);
}
