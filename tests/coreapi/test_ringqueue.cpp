// The typed-key and mouse queues: wrap-around, a full queue refusing pushes, clearing.
#include "ringqueue.h"

#include <gtest/gtest.h>

// A capacity of 4 with ten pushes in pairs makes the read and write positions pass the end of the
// array several times.
TEST(RingQueue, WrapsAroundInOrder)
{
    CRingQueue<int32_t> queue;
    ASSERT_TRUE(queue.Create(4));
    int32_t value = 0;
    for (int32_t round = 0; round < 5; ++round)
    {
        EXPECT_TRUE(queue.Push(round * 10));
        EXPECT_TRUE(queue.Push(round * 10 + 1));
        ASSERT_TRUE(queue.Pop(value));
        EXPECT_EQ(value, round * 10);
        ASSERT_TRUE(queue.Pop(value));
        EXPECT_EQ(value, round * 10 + 1);
        EXPECT_TRUE(queue.IsEmpty());
    }
    EXPECT_FALSE(queue.Pop(value));
}

TEST(RingQueue, FullQueueRefusesPushesAndKeepsWhatWaits)
{
    CRingQueue<int32_t> queue;
    ASSERT_TRUE(queue.Create(128));
    // 127 values fill a queue created for 128. The queue holds one fewer than its capacity, so
    // full and empty stay distinct.
    for (int32_t i = 0; i < 127; ++i)
        EXPECT_TRUE(queue.Push(i));
    EXPECT_TRUE(queue.IsFull());
    EXPECT_FALSE(queue.Push(999));  // the 128th push without a pop
    EXPECT_FALSE(queue.IsEmpty());
    int32_t value = -1;
    for (int32_t i = 0; i < 127; ++i)
    {
        ASSERT_TRUE(queue.Pop(value));
        EXPECT_EQ(value, i);
    }
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(RingQueue, ClearEmptiesAndCreateTwiceKeepsTheFirstArray)
{
    CRingQueue<int32_t> queue;
    int32_t value = 0;
    // Before Create there is nowhere to store a value, so the push fails.
    EXPECT_FALSE(queue.Push(1));  // no storage yet
    ASSERT_TRUE(queue.Create(8));
    queue.Push(1);
    queue.Push(2);
    // A second Create still returns true but keeps the array of 8 and the values already queued: 1
    // comes out first.
    EXPECT_TRUE(queue.Create(64));
    EXPECT_EQ(queue.GetCapacity(), 8);
    ASSERT_TRUE(queue.Pop(value));
    EXPECT_EQ(value, 1);
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FALSE(queue.Pop(value));
    queue.Push(3);
    ASSERT_TRUE(queue.Pop(value));
    EXPECT_EQ(value, 3);
}
