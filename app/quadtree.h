#pragma once
// A fixed region quadtree over the square world. Every object of a running level is filed
// in the deepest node that strictly holds its bounding square; the tree serves the
// collision pass, radius queries and the search for spawn positions.
#include <cstdint>
#include <memory>
#include <vector>

#include "objectid.h"
#include "ptrlist.h"
#include "vector2.h"

class CGameObject;

constexpr uint16_t kNoQuadTreeNode = 0xFFFF;

// One square of the tree: the objects filed in it and the links to its family.
struct CQuadTreeNode
{
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_size = 0;
    CPtrList m_objects;
    uint16_t m_parent = kNoQuadTreeNode;
    uint16_t m_children[4] = {kNoQuadTreeNode, kNoQuadTreeNode, kNoQuadTreeNode, kNoQuadTreeNode};
    // Objects filed anywhere below this node (not in its own list).
    uint16_t m_subtreeCount = 0;
    uint8_t m_level = 0;
};

// Visits each object of a list of objects (a node's, or what a query below filled), in order,
// leaving the list's own cursor where it was.
template <class Visit> void ForEachListedObject(const CPtrList& list, Visit visit)
{
    if (list.IsEmpty())
        return;
    CPtrListIterator iterator;
    iterator.Attach(list);
    iterator.First();
    do
    {
        visit(static_cast<CGameObject*>(iterator.GetCurrent()));
    } while (iterator.Next());
}

// The first object of such a list for which the test answers true; null when none does.
template <class Test> CGameObject* FindListedObject(const CPtrList& list, Test test)
{
    CGameObject* found = nullptr;
    if (list.IsEmpty())
        return nullptr;
    CPtrListIterator iterator;
    iterator.Attach(list);
    iterator.First();
    do
    {
        auto* object = static_cast<CGameObject*>(iterator.GetCurrent());
        if (test(object))
            found = object;
    } while (found == nullptr && iterator.Next());
    return found;
}

class CQuadTree
{
public:
    // Node indices are 16 bits: a depth of 7 (21845 nodes) is the deepest that fits.
    static constexpr int32_t kMaxDepth = 7;

    CQuadTree() = default;
    CQuadTree(const CQuadTree&) = delete;
    CQuadTree& operator=(const CQuadTree&) = delete;
    ~CQuadTree() = default;

    // False (and no tree) for a depth outside 0 to 7, a world size below 1 or no memory.
    bool Init(int32_t worldSize, int32_t depth);
    void Free();

    // Files an object that is not filed yet.
    void Insert(CGameObject& object);
    // Takes an object out of its node; nothing for an object that is not filed.
    void Remove(CGameObject& object);
    // Re-files an object whose body moved this frame.
    void Update(CGameObject& object);

    // Objects (or their ids) near a point. The exact form keeps only those whose outline
    // reaches into the circle; the loose form returns every candidate of the nodes visited.
    void GetObjectsInRadius(const CVector2& centre, float radius, CPtrList& out, bool exact,
                            bool clear);
    void GetObjectIdsInRadius(const CVector2& centre, float radius, CPtrList& out, bool exact,
                              bool clear);

    // Offers every candidate pair of the node and its subtree to OnCollision, each once.
    void CollideNode(int32_t index);

    // Spawn search: the centre of an empty region away from the view and the station.
    bool SearchSpawnPosition(float radius, CVector2& outPosition, bool everywhere);

    int32_t GetNodeCount() const { return m_nodeCount; }
    int32_t GetWorldSize() const { return m_worldSize; }
    int32_t GetDepth() const { return m_depth; }
    const CQuadTreeNode& GetNode(int32_t index) const { return m_pNodes[index]; }

private:
    struct CSpawnSearch;

    void BuildNode(int32_t index);
    bool InsertAt(int32_t index, CGameObject& object, const CVector2& position, float radius);
    int32_t FindContainingNode(const CVector2& centre, float radius) const;
    template <class Visit> void Query(const CVector2& centre, float radius, bool exact,
                                      Visit visit);
    void SearchSpawnNodes(int32_t index, CSpawnSearch& search);
    void CollideSubtree(int32_t index);

    int32_t m_nodeCount = 0;
    int32_t m_worldSize = 0;
    int32_t m_depth = 0;
    std::unique_ptr<CQuadTreeNode[]> m_pNodes;
    // Working space of the collision pass, kept between frames: the objects of the node
    // being collided and of its ancestors, and where each ancestor's run begins.
    std::vector<CGameObject*> m_pass;
    std::vector<size_t> m_ancestorStarts;
};

// The spawn search over the running level's tree; false, leaving the output alone, when
// no region qualifies.
bool FindSpawnPosition(float radius, CVector2& outPosition, bool everywhere);
