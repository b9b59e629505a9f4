/*
 * Files every object of the level in a complete quadtree allocated in full by Init, where each
 * object sits in the deepest node whose square strictly holds its bounding square, and each node
 * counts the objects filed anywhere below it. Insert, Remove and Update keep those lists and
 * counts in step as objects move. Radius queries start at the deepest node holding the query
 * square, walk its occupied subtree, then read the ancestors' lists. The collision pass pairs each
 * object with the objects of its own node and of its ancestors. The spawn search looks for empty
 * nodes that are off screen and away from the station.
 */
#include "quadtree.h"

#include <cstdint>
#include <new>

#include "gamecontext.h"
#include "gameobject.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "random.h"
#include "shipinterface.h"

namespace
{
// Used twice: a node's centre must lie this far inside every world edge, and farther than this
// from the station.
constexpr float kSpawnMargin = 400.0f;
constexpr float kViewMargin = 250.0f;
// Cap on ideal nodes when the caller asks for the whole world, in place of Random() % 3 + 3.
constexpr int32_t kSpawnEverywhereLimit = 999;

// Pairs form only with objects still filed (Remove resets the leaf) and marked collidable; the
// collision pass asks this again for every pair.
bool IsFiledAndCollidable(const CGameObject& object)
{
    const CObjectHeader& header = object.GetHeader();
    return header.m_quadTreeLeaf != kNotInQuadTree && header.m_collidable;
}

// Strict containment of the square [corner, corner + diameter] in a node.
bool NodeHoldsSquare(const CQuadTreeNode& node, const CVector2& centre, float radius,
                     float diameter)
{
    // For a node at 0,0 of size 256, an object at 50,50 with radius 50 has its left edge at 0 and
    // fails 0 < 0, so it stays with the parent; an object touching the world's edge therefore
    // stays in the root.
    const float left = centre.x - radius;
    const float top = centre.y - radius;
    const float nodeRight = static_cast<float>(node.m_x + node.m_size);
    const float nodeBottom = static_cast<float>(node.m_y + node.m_size);
    return static_cast<float>(node.m_x) < left && static_cast<float>(node.m_y) < top &&
           left + diameter < nodeRight && top + diameter < nodeBottom;
}

void AppendItem(CPtrList& out, void* item)
{
    // Add puts the cursor on the new node, so the next Add appends after it again.
    out.Last();
    out.Add(item);
}
} // namespace

// State of one spawn search: a cap on ideal nodes, the smallest node size searched, the widened
// view, and the station's position; ideal nodes are empty, candidates are occupied nodes whose
// children are too small.
struct CQuadTree::CSpawnSearch
{
    int32_t m_maxIdeal = 0;
    int32_t m_minSize = 0;
    float m_left = 0.0f;
    float m_right = 0.0f;
    float m_top = 0.0f;
    float m_bottom = 0.0f;
    CVector2 m_station;
    std::vector<uint16_t> m_ideal;
    std::vector<uint16_t> m_candidates;
};

bool CQuadTree::Init(int32_t worldSize, int32_t depth)
{
    Free();
    if (depth < 0 || depth > kMaxDepth || worldSize < 1)
        return false;

    // Node count of a complete tree: depth 2 gives 1 + 4 + 16 = 21.
    int32_t total = 0;
    for (int32_t level = 0, width = 1; level <= depth; ++level, width *= 4)
        total += width;
    // On a failed allocation Init returns false and leaves the tree freed.
    m_pNodes.reset(new (std::nothrow) CQuadTreeNode[static_cast<size_t>(total)]);
    if (!m_pNodes)
        return false;

    m_worldSize = worldSize;
    m_depth = depth;
    CQuadTreeNode& root = m_pNodes[0];
    root.m_size = worldSize;
    // Only the root's size is set here; BuildNode hands out every other index from m_nodeCount.
    m_nodeCount = 1;
    BuildNode(0);
    return true;
}

void CQuadTree::Free()
{
    m_pNodes.reset();
    m_nodeCount = 0;
    m_worldSize = 0;
    m_depth = 0;
}

// Numbers the nodes in pre-order: a child's whole subtree before its next sibling.
void CQuadTree::BuildNode(int32_t index)
{
    CQuadTreeNode& node = m_pNodes[index];
    if (node.m_level >= m_depth)
        return;
    // Integer halving: size 1000 gives children of 500, but 1001 leaves a one-unit strip on the
    // right and bottom that no child covers.
    const int32_t half = node.m_size / 2;
    // Children in the order (0,0), (half,0), (half,half), (0,half) of the parent's square.
    const int32_t offsets[4][2] = {{0, 0}, {half, 0}, {half, half}, {0, half}};
    for (int32_t c = 0; c < 4; ++c)
    {
        const int32_t childIndex = m_nodeCount++;
        CQuadTreeNode& child = m_pNodes[childIndex];
        child.m_x = node.m_x + offsets[c][0];
        child.m_y = node.m_y + offsets[c][1];
        child.m_size = half;
        child.m_level = static_cast<uint8_t>(node.m_level + 1);
        child.m_parent = static_cast<uint16_t>(index);
        node.m_children[c] = static_cast<uint16_t>(childIndex);
        BuildNode(childIndex);
    }
}

void CQuadTree::Insert(CGameObject& object)
{
    if (!m_pNodes)
        return;
    const CVector2 position = object.GetBody().m_position;
    const float radius = *object.GetRadius();
    if (!InsertAt(0, object, position, radius))
    {
        // Too big for the world or partly outside it: the root keeps it.
        AppendItem(m_pNodes[0].m_objects, &object);
        object.GetHeader().m_quadTreeLeaf = 0;
    }
}

bool CQuadTree::InsertAt(int32_t index, CGameObject& object, const CVector2& position,
                         float radius)
{
    CQuadTreeNode& node = m_pNodes[index];
    const float diameter = radius * 2.0f;
    // A node narrower than the diameter, or one not strictly holding the square, refuses the
    // object; the caller then tries the next sibling or keeps it.
    if (static_cast<float>(node.m_size) < diameter ||
        !NodeHoldsSquare(node, position, radius, diameter))
        return false;

    const uint16_t firstChild = node.m_children[0];
    // Descends only while the object is narrower than a child. In a world of 1024 at depth 2,
    // radius 50 at (100,100) lands in grandchild 0 (size 256); at (256,100) its square spans 206
    // to 306, no grandchild holds it, and it stays in child 0.
    if (firstChild != kNoQuadTreeNode &&
        diameter < static_cast<float>(m_pNodes[firstChild].m_size))
    {
        for (uint16_t child : node.m_children)
        {
            if (InsertAt(child, object, position, radius))
            {
                // Each node on the way down counts one more object below it; Remove takes those
                // counts back.
                ++node.m_subtreeCount;
                return true;
            }
        }
    }
    AppendItem(node.m_objects, &object);
    object.GetHeader().m_quadTreeLeaf = static_cast<uint16_t>(index);
    return true;
}

void CQuadTree::Remove(CGameObject& object)
{
    uint16_t& leaf = object.GetHeader().m_quadTreeLeaf;
    // Objects that are unfiled, or filed past the built nodes, are ignored.
    if (leaf == kNotInQuadTree || !m_pNodes || leaf >= m_nodeCount)
        return;
    const uint16_t index = leaf;
    // The leaf is cleared before the lookup, so an object missing from its node's list still ends
    // up unfiled.
    leaf = kNotInQuadTree;
    CQuadTreeNode& node = m_pNodes[index];
    if (!node.m_objects.Find(&object))
        return;
    node.m_objects.RemoveAtCursor();
    // Every ancestor has lost one object below it; the check stops a count at zero.
    for (uint16_t parent = node.m_parent; parent != kNoQuadTreeNode;
         parent = m_pNodes[parent].m_parent)
    {
        if (m_pNodes[parent].m_subtreeCount > 0)
            --m_pNodes[parent].m_subtreeCount;
    }
}

void CQuadTree::Update(CGameObject& object)
{
    // An object that did not move this step (IntegrateBody clears m_moved) keeps its node.
    if (!object.GetBody().m_moved)
        return;
    Remove(object);
    Insert(object);
}

// Unlike InsertAt, no size is checked, only strict containment in a child; the root is returned
// when no child holds the square.
int32_t CQuadTree::FindContainingNode(const CVector2& centre, float radius) const
{
    const float diameter = radius * 2.0f;
    int32_t index = 0;
    for (;;)
    {
        const CQuadTreeNode& node = m_pNodes[index];
        int32_t next = -1;
        for (uint16_t child : node.m_children)
        {
            if (child != kNoQuadTreeNode &&
                NodeHoldsSquare(m_pNodes[child], centre, radius, diameter))
            {
                next = child;
                break;
            }
        }
        if (next < 0)
            return index;
        index = next;
    }
}

template <class Visit>
void CQuadTree::Query(const CVector2& centre, float radius, bool exact, Visit visit)
{
    if (!m_pNodes)
        return;
    CShipInterface& ship = GetShipInterface();
    // With exact set, an object is kept only when its centre lies closer than the query radius
    // plus its own reach, and the player ship's reach comes from the ship interface. Without it,
    // every object of the visited nodes is passed on.
    auto consider = [&](CGameObject* pObject) {
        if (exact)
        {
            const float reach = pObject->GetKind() == OBJECT_KIND_PLAYER_SHIP
                                    ? ship.GetEffectiveRadius(*pObject)
                                    : pObject->GetBody().m_radius;
            const float limit = radius + reach;
            if (!((pObject->GetBody().m_position - centre).LengthSquared() < limit * limit))
                return;
        }
        visit(pObject);
    };

    // The query node and its subtree, depth first; then the ancestors up to the root.
    const int32_t start = FindContainingNode(centre, radius);
    // Each expanded node pushes four children, leaving at most three waiting siblings per level,
    // which this bound covers.
    uint16_t stack[4 * (kMaxDepth + 1) + 1];
    int32_t top = 0;
    stack[top++] = static_cast<uint16_t>(start);
    while (top > 0)
    {
        const CQuadTreeNode& node = m_pNodes[stack[--top]];
        ForEachListedObject(node.m_objects, consider);
        // Subtrees with nothing filed below them are not entered.
        if (node.m_subtreeCount == 0 || node.m_children[0] == kNoQuadTreeNode)
            continue;
        // Pushed in reverse, so children come off the stack in order 0 to 3.
        for (int32_t c = 3; c >= 0; --c)
            stack[top++] = node.m_children[c];
    }
    // Only the ancestors' own lists are read, not their other children, whose squares lie apart
    // from the start node's.
    for (uint16_t parent = m_pNodes[start].m_parent; parent != kNoQuadTreeNode;
         parent = m_pNodes[parent].m_parent)
        ForEachListedObject(m_pNodes[parent].m_objects, consider);
}

void CQuadTree::GetObjectsInRadius(const CVector2& centre, float radius, CPtrList& out,
                                   bool exact, bool clear)
{
    // With clear false, results go behind the list's existing items, so several queries can gather
    // into one list.
    if (clear)
        out.Clear();
    Query(centre, radius, exact, [&out](CGameObject* pObject) { AppendItem(out, pObject); });
}

void CQuadTree::GetObjectIdsInRadius(const CVector2& centre, float radius, CPtrList& out,
                                     bool exact, bool clear)
{
    if (clear)
        out.Clear();
    Query(centre, radius, exact, [&out](CGameObject* pObject) {
        AppendItem(out, reinterpret_cast<void*>(static_cast<uintptr_t>(pObject->GetId())));
    });
}

void CQuadTree::CollideNode(int32_t index)
{
    if (!m_pNodes || index < 0 || index >= m_nodeCount)
        return;
    // The objects of the ancestors, root first, each node's run starting at its mark.
    m_pass.clear();
    m_ancestorStarts.clear();
    uint16_t chain[kMaxDepth + 1];
    int32_t length = 0;
    // Collected from the parent upward and then popped, so the runs are laid out root first.
    for (uint16_t parent = m_pNodes[index].m_parent; parent != kNoQuadTreeNode;
         parent = m_pNodes[parent].m_parent)
        chain[length++] = parent;
    while (length > 0)
    {
        m_ancestorStarts.push_back(m_pass.size());
        ForEachListedObject(m_pNodes[chain[--length]].m_objects,
                    [this](CGameObject* pObject) { m_pass.push_back(pObject); });
    }
    CollideSubtree(index);
}

// The pass keeps the objects of the current node and of its ancestors in one array, so
// that each object meets the ancestors' objects without walking their lists again.
void CQuadTree::CollideSubtree(int32_t index)
{
    const CQuadTreeNode& node = m_pNodes[index];
    // This node's objects go behind the ancestors' runs and are cut off again at the end, so
    // m_pass always holds just the current path from the root.
    const size_t start = m_pass.size();
    ForEachListedObject(node.m_objects, [this](CGameObject* pObject) { m_pass.push_back(pObject); });
    const size_t end = m_pass.size();

    for (size_t i = start; i < end; ++i)
    {
        CGameObject& a = *m_pass[i];
        if (!IsFiledAndCollidable(a))
            continue;
        // Each pair within the node is tested once, with the earlier listed object as the one
        // called.
        for (size_t j = i + 1; j < end; ++j)
        {
            if (IsFiledAndCollidable(*m_pass[j]))
                a.OnCollision(*m_pass[j]);
        }
        // Ancestors from the parent up to the root.
        size_t runEnd = start;
        // The runs are walked from the nearest ancestor to the root, each ending where the next
        // one starts. An object meets an ancestor's objects only from the deeper side, so each
        // such pair is tested once, and objects of sibling subtrees never meet.
        for (size_t run = m_ancestorStarts.size(); run-- > 0;)
        {
            for (size_t k = m_ancestorStarts[run]; k < runEnd; ++k)
            {
                if (IsFiledAndCollidable(*m_pass[k]))
                    a.OnCollision(*m_pass[k]);
            }
            runEnd = m_ancestorStarts[run];
        }
    }

    if (node.m_subtreeCount != 0 && node.m_children[0] != kNoQuadTreeNode)
    {
        // For the children, this node's objects become the nearest ancestor run.
        m_ancestorStarts.push_back(start);
        for (uint16_t child : node.m_children)
        {
            const CQuadTreeNode& childNode = m_pNodes[child];
            // Children with nothing in their list or below are skipped.
            if (!childNode.m_objects.IsEmpty() || childNode.m_subtreeCount != 0)
                CollideSubtree(child);
        }
        m_ancestorStarts.pop_back();
    }
    m_pass.resize(start);
}

void CQuadTree::SearchSpawnNodes(int32_t index, CSpawnSearch& search)
{
    const CQuadTreeNode& node = m_pNodes[index];
    // Nodes smaller than the wanted size are neither taken nor searched, and the search stops once
    // enough ideal nodes are found.
    if (node.m_size < search.m_minSize ||
        static_cast<int32_t>(search.m_ideal.size()) >= search.m_maxIdeal)
        return;

    const float half = static_cast<float>(node.m_size) * 0.5f;
    const CVector2 centre(static_cast<float>(node.m_x) + half, static_cast<float>(node.m_y) + half);
    const float world = static_cast<float>(m_worldSize);
    // With a world of 4096, a centre must lie strictly between 400 and 3696 on both axes.
    const bool inside = kSpawnMargin < centre.x && centre.x < world - kSpawnMargin &&
                        kSpawnMargin < centre.y && centre.y < world - kSpawnMargin;
    const bool offView = centre.x < search.m_left || centre.x > search.m_right ||
                         centre.y < search.m_top || centre.y > search.m_bottom;
    const bool awayFromStation =
        (centre - search.m_station).LengthSquared() > kSpawnMargin * kSpawnMargin;
    const bool hasChildren = node.m_children[0] != kNoQuadTreeNode;

    if (inside && offView && awayFromStation)
    {
        // A qualifying node with nothing in it or below is ideal, and its children are not
        // searched.
        if (node.m_subtreeCount == 0 && node.m_objects.IsEmpty())
        {
            search.m_ideal.push_back(static_cast<uint16_t>(index));
            return;
        }
        if (!hasChildren)
            return;
        // When something is filed below and the children are too small, this occupied node becomes
        // a candidate. A node holding objects only in its own list moves on to its children
        // instead.
        if (node.m_subtreeCount > 0 && m_pNodes[node.m_children[0]].m_size < search.m_minSize)
        {
            search.m_candidates.push_back(static_cast<uint16_t>(index));
            return;
        }
    }
    // A node that fails the tests is still searched below, since a child's centre can pass where
    // its parent's does not.
    if (!hasChildren)
        return;
    for (uint16_t child : node.m_children)
    {
        SearchSpawnNodes(child, search);
        if (static_cast<int32_t>(search.m_ideal.size()) >= search.m_maxIdeal)
            return;
    }
}

bool CQuadTree::SearchSpawnPosition(float radius, CVector2& outPosition, bool everywhere)
{
    if (!m_pNodes)
        return false;
    CGameContext& context = GetGameContext();
    CSpawnSearch search;
    search.m_maxIdeal = everywhere ? kSpawnEverywhereLimit : Random() % 3 + 3;

    // Not where the player looks; the margin lies only on the left and top.
    const CVector2 camera = context.GetCameraPosition();
    search.m_left = camera.x - kViewMargin;
    search.m_right = camera.x + static_cast<float>(context.GetScreenWidth());
    search.m_top = camera.y - kViewMargin;
    search.m_bottom = camera.y + static_cast<float>(context.GetScreenHeight());

    CObjectManager* pManager = context.GetObjectManager();
    CGameObject* pStation = nullptr;
    // Without a station, m_station keeps its default value and distances are measured from there.
    if (pManager && pManager->FindObject(*context.GetStationId(), pStation))
        search.m_station = pStation->GetBody().m_position;

    // Radius 60 gives 120, so nodes of 128 are searched and nodes of 64 are not. The clamp keeps
    // the cast inside the integer range, and a NaN diameter fails the test like a negative one.
    const float minSize = radius * 2.0f;
    // No node is smaller than 0, so a negative radius searches as radius 0.
    if (!(minSize > 0.0f))
        search.m_minSize = 0;
    else
        search.m_minSize = minSize < 2147483520.0f ? static_cast<int32_t>(minSize) : INT32_MAX;
    SearchSpawnNodes(0, search);

    const CQuadTreeNode* pChosen = nullptr;
    if (!search.m_ideal.empty())
    {
        // Every ideal node has the same chance, whatever its size.
        const size_t pick = static_cast<size_t>(Random()) % search.m_ideal.size();
        pChosen = &m_pNodes[search.m_ideal[pick]];
    }
    else
    {
        // Otherwise the candidate with the fewest objects in and below it wins, and on a tie the
        // first one found.
        int32_t best = INT32_MAX;
        for (uint16_t index : search.m_candidates)
        {
            const CQuadTreeNode& node = m_pNodes[index];
            const int32_t load = node.m_objects.GetCount() + node.m_subtreeCount;
            if (load < best)
            {
                best = load;
                pChosen = &node;
            }
        }
    }
    if (!pChosen)
        return false;
    // The result is the centre of the chosen node.
    const float half = static_cast<float>(pChosen->m_size) * 0.5f;
    outPosition = CVector2(static_cast<float>(pChosen->m_x) + half,
                           static_cast<float>(pChosen->m_y) + half);
    return true;
}

bool FindSpawnPosition(float radius, CVector2& outPosition, bool everywhere)
{
    // False when the running game has no quadtree.
    CQuadTree* pTree = GetGameContext().GetQuadTree();
    return pTree && pTree->SearchSpawnPosition(radius, outPosition, everywhere);
}
