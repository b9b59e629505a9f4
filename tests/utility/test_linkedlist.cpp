/*
 * Exercises CLinkedList with int, pointer and shared_ptr items, and CStack with ints. Contents
 * reads a list back by index, so most order checks also depend on GetAt's bounds. The cursor tests
 * show that ResetCursor, GetCurrent and Next form a separate walk that stays valid through
 * removals. The shared_ptr test uses reference counts to show when nodes hold and release their
 * copies of items.
 */
#include "linkedlist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
std::vector<int32_t> Contents(const CLinkedList<int32_t>& list)
{
    std::vector<int32_t> items;
    int32_t item = 0;
    // Stops at the first failing GetAt; for a list of three, GetAt(3) fails and three items come
    // back.
    for (int32_t i = 0; list.GetAt(i, item); ++i)
        items.push_back(item);
    return items;
}

TEST(LinkedList, AddTailAndAddHeadKeepOrder)
{
    CLinkedList<int32_t> list;
    EXPECT_TRUE(list.AddTail(2));
    EXPECT_TRUE(list.AddTail(3));
    EXPECT_TRUE(list.AddHead(1));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Contents(list), (std::vector<int32_t>{1, 2, 3}));
}

TEST(LinkedList, IndexEqualToCountFails)
{
    CLinkedList<int32_t> list;
    list.AddTail(10);
    list.AddTail(20);

    // Preset to -7 to show that a failed GetAt leaves its out value unchanged.
    int32_t item = -7;
    EXPECT_FALSE(list.GetAt(2, item));
    EXPECT_FALSE(list.GetAt(-1, item));
    EXPECT_EQ(item, -7);
    EXPECT_FALSE(list.RemoveAt(2));
    EXPECT_FALSE(list.RemoveAt(-1));
    EXPECT_EQ(list.GetCount(), 2);

    EXPECT_TRUE(list.GetAt(1, item));
    EXPECT_EQ(item, 20);
}

TEST(LinkedList, RemoveAtUnlinksHeadMiddleAndLast)
{
    CLinkedList<int32_t> list;
    for (int32_t i = 0; i < 5; ++i)
        list.AddTail(i);
    EXPECT_TRUE(list.RemoveAt(2));
    EXPECT_EQ(Contents(list), (std::vector<int32_t>{0, 1, 3, 4}));
    EXPECT_TRUE(list.RemoveAt(3));
    EXPECT_EQ(Contents(list), (std::vector<int32_t>{0, 1, 3}));
    EXPECT_TRUE(list.RemoveAt(0));
    EXPECT_EQ(Contents(list), (std::vector<int32_t>{1, 3}));
    // Appending after the last and first nodes were removed shows the tail still points at the
    // surviving last node, 3.
    EXPECT_TRUE(list.AddTail(5));
    EXPECT_EQ(Contents(list), (std::vector<int32_t>{1, 3, 5}));
}

TEST(LinkedList, CursorWalksToTheEndAndStaysNone)
{
    CLinkedList<int32_t> list;
    int32_t item = -1;
    EXPECT_FALSE(list.GetCurrent(item)); // none before ResetCursor
    list.AddTail(1);
    list.AddTail(2);
    // Adding items does not place the cursor; it stays at none until ResetCursor.
    EXPECT_FALSE(list.GetCurrent(item));

    list.ResetCursor();
    std::vector<int32_t> seen;
    while (list.GetCurrent(item))
    {
        seen.push_back(item);
        list.Next();
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2}));
    // A Next past the end leaves the cursor at none instead of wrapping to the head.
    list.Next();
    EXPECT_FALSE(list.GetCurrent(item));
}

TEST(LinkedList, RemovingTheNodeUnderTheCursorMovesItOn)
{
    CLinkedList<int32_t> list;
    list.AddTail(1);
    list.AddTail(2);
    list.AddTail(3);
    list.ResetCursor();
    // The cursor sits on 1 here, so removing that node moves the cursor on to 2.
    EXPECT_EQ(list.RemoveHead(), 1);
    int32_t item = 0;
    ASSERT_TRUE(list.GetCurrent(item));
    EXPECT_EQ(item, 2);

    EXPECT_TRUE(list.RemoveAt(0));
    ASSERT_TRUE(list.GetCurrent(item));
    EXPECT_EQ(item, 3);
}

TEST(LinkedList, RemoveHeadOnEmptyGivesADefault)
{
    CLinkedList<int32_t> numbers;
    EXPECT_EQ(numbers.RemoveHead(), 0);
    CLinkedList<std::string*> pointers;
    EXPECT_EQ(pointers.RemoveHead(), nullptr);
    EXPECT_EQ(pointers.GetCount(), 0);
}

TEST(LinkedList, ByValueItemsAreCopiedInAndDestroyedWithTheirNodes)
{
    auto shared = std::make_shared<int>(5);
    {
        CLinkedList<std::shared_ptr<int>> list;
        list.AddHead(shared);
        list.AddTail(shared);
        // Three owners: the local pointer and the copy held by each of the two nodes.
        EXPECT_EQ(shared.use_count(), 3);
        std::shared_ptr<int> taken = list.RemoveHead();
        // The removed node's copy passes to taken, so the count does not change.
        EXPECT_EQ(shared.use_count(), 3);
        taken.reset();
        list.RemoveAll();
        EXPECT_EQ(list.GetCount(), 0);
        // Back to one: RemoveAll destroyed the remaining node and its copy.
        EXPECT_EQ(shared.use_count(), 1);
        list.AddTail(shared);
    }
    EXPECT_EQ(shared.use_count(), 1);
}

TEST(Stack, PopsInReverseOrderAndEmptyPopGivesZero)
{
    CStack stack;
    EXPECT_TRUE(stack.Push(1));
    EXPECT_TRUE(stack.Push(2));
    EXPECT_TRUE(stack.Push(3));
    EXPECT_EQ(stack.GetCount(), 3);
    EXPECT_EQ(stack.Pop(), 3);
    EXPECT_EQ(stack.Pop(), 2);
    EXPECT_EQ(stack.Pop(), 1);
    EXPECT_EQ(stack.GetCount(), 0);
    EXPECT_EQ(stack.Pop(), 0);
    EXPECT_EQ(stack.GetCount(), 0);
}
} // namespace
