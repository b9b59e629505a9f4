/*
 * Tests a list of untyped item pointers (CPtrList), a second cursor that reads such a list
 * (CPtrListIterator), and the pool its nodes are taken from. Each item is an address inside
 * g_items, so IndexOf turns it back into a small integer and list contents compare as vectors of
 * ints. The fixture creates the pool before each test and frees it after, so each test starts with
 * no pool nodes in use. Most tests place the cursor, perform one operation, then read the contents
 * in both directions and check where the cursor ended. The last tests free the pool while lists or
 * nodes still exist and check that nothing then touches the released block.
 */
#include "platformdoubles.h"
#include "ptrlist.h"

#include "debugoutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Items point into this array; only the addresses are used, and 16 slots cover every index the
// tests use, up to 12.
int g_items[16];

void* Item(int index) { return &g_items[index]; }
// Pointer difference from g_items; null maps to -1 so an empty cursor reads as -1.
int IndexOf(const void* item) { return item == nullptr ? -1 : static_cast<int>(static_cast<const int*>(item) - g_items); }

class PtrListTest : public ::testing::Test
{
protected:
    // ASSERT in SetUp ends the test at once if the pool cannot be created.
    void SetUp() override { ASSERT_TRUE(InitListNodePool()); }
    void TearDown() override { FreeListNodePool(); }
};

// Last puts the cursor on the tail before each Add, so each item goes after the current tail and
// the list reads 0, 1, …, count-1.
void Fill(CPtrList& list, int count)
{
    for (int i = 0; i < count; ++i)
    {
        list.Last();
        list.Add(Item(i));
    }
}

int CursorIndex(const CPtrList& list) { return list.IsEmpty() ? -1 : IndexOf(list.GetCurrent()); }

// Reads the items through a second cursor, forwards and backwards, so both link directions
// and the list's own cursor are checked at once.
std::vector<int> Contents(const CPtrList& list)
{
    std::vector<int> forward;
    CPtrListIterator it;
    it.Attach(list);
    if (it.IsEmpty())
        return forward;
    it.First();
    do
        forward.push_back(IndexOf(it.GetCurrent()));
    while (it.Next());

    std::vector<int> backward;
    it.Last();
    backward.push_back(IndexOf(it.GetCurrent()));
    // Moving back one step count-1 times from the tail and inserting at the front builds the list
    // in forward order, so it can be compared with the forward read.
    for (int i = 1; i < list.GetCount(); ++i)
    {
        it.Move(-1);
        backward.insert(backward.begin(), IndexOf(it.GetCurrent()));
    }
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(static_cast<int>(forward.size()), list.GetCount());
    return forward;
}

TEST_F(PtrListTest, NewListIsEmpty)
{
    CPtrList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurrent(), nullptr);
    // On an empty list Next and RemoveAtCursor report false instead of acting.
    EXPECT_FALSE(list.Next());
    EXPECT_FALSE(list.RemoveAtCursor());
}

TEST_F(PtrListTest, NextStopsAtTheTail)
{
    CPtrList list;
    Fill(list, 3);
    list.First();
    EXPECT_TRUE(list.Next());
    EXPECT_TRUE(list.Next());
    // At the tail Next returns false and leaves the cursor where it is, on index 2.
    EXPECT_FALSE(list.Next());
    EXPECT_EQ(CursorIndex(list), 2);
}

// Cursor position before, steps to move (or, in SetCursorTable, the target index), expected return
// and expected cursor after.
struct MoveCase
{
    int start;
    int n;
    bool ok;
    int end;
};

TEST_F(PtrListTest, MoveTable)
{
    // With five items a move of magnitude up to 4 succeeds and stops at the end node if it would
    // run past it; a magnitude of 5 or more, zero, or INT32_MIN returns false and leaves the
    // cursor where it was.
    const MoveCase cases[] = {
        {2, 1, true, 3},   {2, -2, true, 0},  {2, 4, true, 4},   {2, -4, true, 0}, // stops at an end node
        {2, 5, false, 2},  {2, -5, false, 2}, {2, 0, false, 2},  {0, 4, true, 4},
        {4, -4, true, 0},  {2, INT32_MIN, false, 2},
    };
    for (const MoveCase& c : cases)
    {
        CPtrList list;
        Fill(list, 5);
        ASSERT_TRUE(list.SetCursor(c.start));
        EXPECT_EQ(list.Move(c.n), c.ok) << c.start << " " << c.n;
        EXPECT_EQ(CursorIndex(list), c.end) << c.start << " " << c.n;
    }
    CPtrList empty;
    EXPECT_FALSE(empty.Move(1));
}

TEST_F(PtrListTest, SetCursorTable)
{
    // Index 5 equals the count and -1 is negative; both are refused and the cursor stays on 2.
    const MoveCase cases[] = {{4, 0, true, 0}, {0, 4, true, 4}, {2, 5, false, 2}, {2, -1, false, 2}};
    for (const MoveCase& c : cases)
    {
        CPtrList list;
        Fill(list, 5);
        ASSERT_TRUE(list.SetCursor(c.start));
        EXPECT_EQ(list.SetCursor(c.n), c.ok) << c.n;
        EXPECT_EQ(CursorIndex(list), c.end) << c.n;
    }
    CPtrList empty;
    EXPECT_FALSE(empty.SetCursor(0));
}

struct RemoveCase
{
    // Items to fill, cursor to remove at, expected contents and cursor afterwards.
    int count;
    int cursor;
    std::vector<int> after;
    int cursorAfter;
};

TEST_F(PtrListTest, RemoveAtCursorTable)
{
    const RemoveCase cases[] = {
        {5, 4, {0, 1, 2, 3}, 3}, // the tail: back to the new tail
        {5, 2, {0, 1, 3, 4}, 3}, // the middle: on to the successor
        {5, 0, {1, 2, 3, 4}, 1}, // the head
        {1, 0, {}, -1},          // the only node: head, tail and cursor none
    };
    for (const RemoveCase& c : cases)
    {
        CPtrList list;
        Fill(list, c.count);
        ASSERT_TRUE(list.SetCursor(c.cursor));
        EXPECT_TRUE(list.RemoveAtCursor());
        EXPECT_EQ(Contents(list), c.after) << c.cursor;
        EXPECT_EQ(CursorIndex(list), c.cursorAfter) << c.cursor;
        EXPECT_EQ(list.GetCount(), static_cast<int32_t>(c.after.size()));
    }
    // Each list is destroyed at the end of its iteration, so every node must be back in the pool.
    EXPECT_EQ(GetListNodePoolUsedCount(), 0);
}

TEST_F(PtrListTest, ClearFromTheMiddleEmptiesTheList)
{
    CPtrList list;
    Fill(list, 5);
    ASSERT_TRUE(list.SetCursor(2));
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(GetListNodePoolUsedCount(), 0);
    // After Clear the list is still usable; one Add gives a list of one item.
    list.Add(Item(7));
    EXPECT_EQ(Contents(list), std::vector<int>{7});
}

struct InsertCase
{
    // Cursor position, whether to insert before it, and the expected contents.
    int cursor;
    bool before;
    std::vector<int> after;
};

TEST_F(PtrListTest, InsertTable)
{
    const InsertCase cases[] = {
        {0, false, {0, 9, 1, 2}}, {2, false, {0, 1, 2, 9}}, // after the tail: the new tail
        {0, true, {9, 0, 1, 2}},                            // before the head: the new head
        {2, true, {0, 1, 9, 2}},
    };
    for (const InsertCase& c : cases)
    {
        CPtrList list;
        Fill(list, 3);
        ASSERT_TRUE(list.SetCursor(c.cursor));
        CPtrListNode* node = nullptr;
        if (c.before)
            list.InsertBefore(Item(9), node);
        else
            list.InsertAfter(Item(9), node);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->m_pItem, Item(9));
        EXPECT_EQ(Contents(list), c.after);
        // The new node becomes the cursor, and the out parameter receives that node.
        EXPECT_EQ(CursorIndex(list), 9);
    }
    for (const bool before : {false, true})
    {
        CPtrList list;
        // On an empty list both forms create the single node, which becomes head, tail and cursor.
        before ? list.InsertBefore(Item(3)) : list.InsertAfter(Item(3));
        EXPECT_EQ(Contents(list), std::vector<int>{3});
        EXPECT_EQ(CursorIndex(list), 3);
    }
}

TEST_F(PtrListTest, KeptNodeIsRemovedWithoutASearch)
{
    CPtrList list;
    Fill(list, 2);
    CPtrListNode* kept = nullptr;
    // The contents are now 0, 1, 5; after the next Add they are 0, 1, 5, 6.
    list.InsertAfter(Item(5), kept);
    list.Last();
    list.Add(Item(6));

    // Writing the saved node into m_pCursor lets RemoveAtCursor unlink it directly, leaving 0, 1,
    // 6.
    list.m_pCursor = kept;
    EXPECT_TRUE(list.RemoveAtCursor());
    EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 6}));
}

TEST_F(PtrListTest, AppendOfAnEmptyListChangesNothing)
{
    CPtrList list;
    Fill(list, 3);
    ASSERT_TRUE(list.SetCursor(1));
    CPtrList empty;
    // Appending an empty list returns true and leaves the list and its cursor as they were.
    EXPECT_TRUE(list.Append(empty));
    EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(CursorIndex(list), 1);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(PtrListTest, AppendCopiesEveryItemAfterTheTail)
{
    CPtrList list;
    Fill(list, 2);
    list.First();
    CPtrList other;
    other.Add(Item(7));
    other.Add(Item(8));
    other.First();

    // The test pins that Append returns false when it copies items; the cursor ends on the last
    // appended item, 8.
    EXPECT_FALSE(list.Append(other));
    EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 7, 8}));
    EXPECT_EQ(CursorIndex(list), 8);
    EXPECT_EQ(Contents(other), (std::vector<int>{7, 8}));
    // other keeps its items, so they are copied, not moved, but its cursor ends on 8 too.
    EXPECT_EQ(CursorIndex(other), 8);

    // A list appended to itself copies its items once and ends.
    CPtrList self;
    Fill(self, 2);
    EXPECT_FALSE(self.Append(self));
    EXPECT_EQ(Contents(self), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(CursorIndex(self), 1);
}

TEST_F(PtrListTest, FindTable)
{
    CPtrList list;
    Fill(list, 5);
    list.First();
    EXPECT_TRUE(list.Find(Item(3)));
    EXPECT_EQ(CursorIndex(list), 3);
    EXPECT_FALSE(list.Find(Item(12)));
    // A miss leaves the cursor on the tail, index 4.
    EXPECT_EQ(CursorIndex(list), 4);

    // The search starts at the head whatever the cursor, and stops at the first match.
    list.Last();
    list.Add(Item(0));
    EXPECT_TRUE(list.Find(Item(0)));
    // A second 0 now sits at the tail; Next reaching index 1 shows Find stopped on the head copy.
    ASSERT_TRUE(list.Next());
    EXPECT_EQ(CursorIndex(list), 1);

    CPtrList empty;
    EXPECT_FALSE(empty.Find(Item(0)));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(PtrListTest, IteratorWalksWithoutMovingTheListCursorOrFreeingNodes)
{
    CPtrList list;
    Fill(list, 4);
    ASSERT_TRUE(list.SetCursor(1));
    {
        CPtrListIterator it;
        // A fresh iterator has no list and reads as empty.
        EXPECT_EQ(it.GetList(), nullptr);
        EXPECT_TRUE(it.IsEmpty());
        it.Attach(list);
        EXPECT_EQ(it.GetList(), &list);
        EXPECT_EQ(it.GetCount(), 4);
        EXPECT_EQ(IndexOf(it.GetCurrent()), 1); // starts on the list's cursor
        it.First();
        EXPECT_TRUE(it.Find(Item(3)));
        // Find moved the iterator to the tail, so Next fails there.
        EXPECT_FALSE(it.Next());
        EXPECT_TRUE(it.SetCursor(2));
        EXPECT_EQ(IndexOf(it.GetCurrent()), 2);
    }
    EXPECT_EQ(CursorIndex(list), 1);
    // The iterator's destruction freed nothing: all four nodes are still in use, and the list
    // cursor is still on 1.
    EXPECT_EQ(GetListNodePoolUsedCount(), 4);
    EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 2, 3}));
}

// ---- The node pool -------------------------------------------------------------------------

TEST_F(PtrListTest, PoolHandsOutNodesInAddressOrderAndReusesTheLastFreed)
{
    auto* first = static_cast<CPtrListNode*>(AllocListNode(sizeof(CPtrListNode)));
    auto* second = static_cast<CPtrListNode*>(AllocListNode(sizeof(CPtrListNode)));
    EXPECT_TRUE(IsListNodeFromPool(first));
    // Two allocations in a row are adjacent nodes in the pool.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(GetListNodePoolUsedCount(), 2);

    FreeListNode(first);
    EXPECT_EQ(GetListNodePoolUsedCount(), 1);
    // A freed node is the next one handed out.
    EXPECT_EQ(AllocListNode(sizeof(CPtrListNode)), first);

    // Freeing null changes no count.
    FreeListNode(nullptr);
    FreeListNode(first, sizeof(CPtrListNode)); // the sized release of a node goes to the pool
    FreeListNode(second);
    EXPECT_EQ(GetListNodePoolUsedCount(), 0);
}

TEST_F(PtrListTest, OtherSizesComeFromTheHeap)
{
    void* block = AllocListNode(64);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(IsListNodeFromPool(block));
    // A size other than that of a node bypasses the pool, so the used count stays zero; it is
    // released with the sized form.
    EXPECT_EQ(GetListNodePoolUsedCount(), 0);
    FreeListNode(block, 64);
}

TEST_F(PtrListTest, ExhaustedPoolFallsBackToTheHeapAndSaysSoOnce)
{
    CRecordingDebugOutput output;
    SetDebugOutputSink(&output);

    std::vector<void*> nodes;
    nodes.reserve(kListNodePoolSize);
    for (int32_t i = 0; i < kListNodePoolSize; ++i)
        nodes.push_back(AllocListNode(sizeof(CPtrListNode)));
    EXPECT_EQ(GetListNodePoolUsedCount(), kListNodePoolSize);
    EXPECT_TRUE(IsListNodeFromPool(nodes.back())); // the 100000th node succeeds
    // Filling the pool to its size exactly writes nothing to the debug output.
    EXPECT_EQ(output.GetText(), "");

    void* extra = AllocListNode(sizeof(CPtrListNode)); // the next one is still handled
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(IsListNodeFromPool(extra));
    const std::string logged = output.GetText();
    EXPECT_NE(logged.find("exhausted"), std::string::npos);

    {
        // Inserts keep working on heap nodes and give them back to the heap.
        CPtrList list;
        list.Add(Item(1));
        list.Add(Item(2));
        EXPECT_EQ(Contents(list), (std::vector<int>{1, 2}));
    }
    EXPECT_EQ(output.GetText(), logged); // logged once only

    FreeListNode(nodes[500]);
    // Even once exhausted, a node freed back to the pool is handed out again at once.
    EXPECT_EQ(AllocListNode(sizeof(CPtrListNode)), nodes[500]);

    FreeListNode(extra);
    for (void* node : nodes)
        FreeListNode(node);
    EXPECT_EQ(GetListNodePoolUsedCount(), 0);
    // The sink is cleared so later tests do not write to the recorder after it is destroyed.
    SetDebugOutputSink(nullptr);
}

TEST_F(PtrListTest, ListOutlivingThePoolTouchesNoNode)
{
    CPtrList list;
    Fill(list, 3);
    void* loose = AllocListNode(sizeof(CPtrListNode));
    // The pool goes while the list still holds three of its nodes and one loose node exists;
    // TearDown then calls FreeListNodePool a second time.
    FreeListNodePool();
    list.RemoveAll(); // the sanitizer reports any read of the released block
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetCount(), 0);
    FreeListNode(loose); // went with the block: no second release
}

TEST(PtrListWithoutPool, NodesComeFromTheHeapAndAreFreed)
{
    // Called first, as there is no fixture here, so the test runs with no pool whether or not one
    // exists.
    FreeListNodePool();
    CPtrList list;
    Fill(list, 3);
    EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(list.SetCursor(1));
    EXPECT_TRUE(list.RemoveAtCursor());
    EXPECT_EQ(Contents(list), (std::vector<int>{0, 2}));
    // The rest are freed by the destructor; the leak checker would report them otherwise.
}
} // namespace
