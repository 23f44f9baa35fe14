/*
 * Checks the node pool shared by the pointer lists and pointer maps: how it grows by blocks,
 * reuses nodes, refuses to shut down while nodes are out, and locks itself between threads. The
 * pool is static state, so the fixture empties it before a test and afterwards requires that no
 * node is still out; a test has to give back whatever it took. The counts are tied together: free
 * plus used nodes equals 2047 times the number of blocks.
 */
#include "engine/core/NiTListPool.h"
#include "engine/core/NiTMap.h"
#include "engine/core/NiTPointerList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Every test starts from an empty pool (no other test may keep pooled nodes).
class NiTListPoolTest : public ::testing::Test {
protected:
    // A failed ASSERT here also skips the test body, whose exact counts would be meaningless with
    // nodes left over.
    void SetUp() override { ASSERT_TRUE(NiTListPool::Shutdown()); }
    void TearDown() override {
        EXPECT_EQ(NiTListPool::GetUsedCount(), 0u);
        EXPECT_TRUE(NiTListPool::Shutdown());
    }
};

TEST_F(NiTListPoolTest, BlocksHold2047UsableNodes) {
    EXPECT_EQ(NiTListPool::GetBlockCount(), 0u);
    std::vector<void*> nodes;
    for (int i = 0; i < 2047; ++i) {
        nodes.push_back(NiTListPool::Allocate());
    }
    EXPECT_EQ(NiTListPool::GetBlockCount(), 1u);
    EXPECT_EQ(NiTListPool::GetFreeCount(), 0u);

    nodes.push_back(NiTListPool::Allocate()); // the 2048th needs a second block
    EXPECT_EQ(NiTListPool::GetBlockCount(), 2u);
    // Two blocks hold 2 * 2047 = 4094 nodes; with 2048 out, 2046 remain.
    EXPECT_EQ(NiTListPool::GetFreeCount(), 2046u);
    EXPECT_EQ(NiTListPool::GetUsedCount(), 2048u);

    // A block's nodes are handed out in address order, one node apart.
    auto* first = static_cast<char*>(nodes[0]);
    // Casting to char* makes the differences byte counts. Index 2046 is the first block's last
    // node, so it lies 2046 node sizes after the first.
    EXPECT_EQ(static_cast<char*>(nodes[1]) - first, static_cast<long>(sizeof(NiTListPool::Node)));
    EXPECT_EQ(static_cast<char*>(nodes[2046]) - first,
              static_cast<long>(2046 * sizeof(NiTListPool::Node)));

    for (void* node : nodes) {
        NiTListPool::Deallocate(node);
    }
    // Giving nodes back frees no block; both stay until Shutdown.
    EXPECT_EQ(NiTListPool::GetFreeCount(), 2u * 2047u);
    EXPECT_TRUE(NiTListPool::Shutdown());
    EXPECT_EQ(NiTListPool::GetBlockCount(), 0u);
    EXPECT_EQ(NiTListPool::GetFreeCount(), 0u);
}

TEST_F(NiTListPoolTest, GivenBackNodeIsTakenNextAndComesBackCleared) {
    void* node = NiTListPool::Allocate();
    // Overwrites the whole node, so the comparison with a zeroed one fails unless the pool clears
    // it before handing it out again.
    std::memset(node, 0xAB, sizeof(NiTListPool::Node));
    NiTListPool::Deallocate(node);

    void* again = NiTListPool::Allocate();
    EXPECT_EQ(again, node);
    const NiTListPool::Node zero{};
    EXPECT_EQ(std::memcmp(again, &zero, sizeof(zero)), 0);
    NiTListPool::Deallocate(again);
}

TEST_F(NiTListPoolTest, ShutdownIsRefusedWhileNodesAreOut) {
    NiTPointerList<int*> list;
    int value = 5;
    list.AddTail(&value);
    EXPECT_FALSE(NiTListPool::Shutdown());
    EXPECT_EQ(NiTListPool::GetBlockCount(), 1u);
    EXPECT_EQ(list.GetHead(), &value); // the node is still good
    list.RemoveAll();
    EXPECT_TRUE(NiTListPool::Shutdown());
}

TEST_F(NiTListPoolTest, PooledContainersUseThePoolAndHeapOnesDoNot) {
    NiTPointerList<int*> pooledList;
    NiTList<int*> heapList;
    NiTPointerMap<unsigned int, float> pooledMap;
    NiTMap<unsigned int, float> heapMap;
    // The heap containers are filled first, so a used count of 0 shows that they bypass the pool.
    // The pooled pair then takes one node per element or entry: 10 + 10 = 20.
    for (unsigned int i = 0; i < 10; ++i) {
        heapList.AddTail(nullptr);
        heapMap.SetAt(i, 1.0f);
    }
    EXPECT_EQ(NiTListPool::GetUsedCount(), 0u);
    for (unsigned int i = 0; i < 10; ++i) {
        pooledList.AddTail(nullptr);
        pooledMap.SetAt(i, 1.0f);
    }
    EXPECT_EQ(NiTListPool::GetUsedCount(), 20u);
    pooledList.RemoveHead();
    pooledMap.RemoveAt(3);
    EXPECT_EQ(NiTListPool::GetUsedCount(), 18u);
    pooledList.RemoveAll();
    pooledMap.RemoveAll();
    EXPECT_EQ(NiTListPool::GetUsedCount(), 0u);
}

TEST_F(NiTListPoolTest, LockIsHeldByEveryTake) {
    // An owner of 0 means that no thread holds the lock.
    RecursiveLock& lock = NiTListPool::GetLock();
    EXPECT_EQ(lock.GetOwner(), 0u);

    lock.Lock();
    EXPECT_EQ(lock.GetOwner(), platform::CurrentThreadId());
    EXPECT_EQ(lock.GetLockCount(), 1u);

    // The holder may take and give back nodes (the lock is recursive) ...
    void* mine = NiTListPool::Allocate();
    EXPECT_EQ(lock.GetLockCount(), 1u);

    // ... while another thread's take waits for the holder to leave.
    std::atomic<bool> taken{false};
    // A plain pointer is enough here because it is read only after join; the flag is read while
    // the thread runs, so it must be atomic.
    void* theirs = nullptr;
    std::thread other([&] {
        theirs = NiTListPool::Allocate();
        taken = true;
    });
    // Gives the other thread time to reach the lock. A slow start cannot fail the check, as the
    // flag stays false until Unlock.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(taken);
    lock.Unlock();
    other.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(lock.GetOwner(), 0u);
    EXPECT_EQ(lock.GetLockCount(), 0u);

    EXPECT_NE(mine, theirs);
    NiTListPool::Deallocate(mine);
    NiTListPool::Deallocate(theirs);
}

TEST_F(NiTListPoolTest, ThreadsShareThePoolWithoutLosingNodes) {
    constexpr int THREADS = 4;
    constexpr unsigned int ROUNDS = 200;
    constexpr unsigned int LENGTH = 600;
    std::atomic<int> mismatches{0};
    // Each worker owns its list and map, so the threads meet only in the pool and the mismatch
    // counter.
    auto work = [&](unsigned int seed) {
        NiTPointerList<unsigned int> list;
        NiTPointerMap<unsigned int, unsigned int> map;
        for (unsigned int round = 0; round < ROUNDS; ++round) {
            for (unsigned int i = 0; i < LENGTH; ++i) {
                list.AddTail(seed + i);
                map.SetAt(i, seed + i);
            }
            unsigned int expected = seed;
            // Values must come out in the order they went in; a node handed to two threads at once
            // would show up as a wrong value.
            while (!list.IsEmpty()) {
                mismatches += list.RemoveHead() != expected++;
            }
            for (unsigned int i = 0; i < LENGTH; ++i) {
                unsigned int value = 0;
                mismatches += !map.Lookup(i, value) || value != seed + i;
                map.RemoveAt(i);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // Seeds lie 100000 apart and a round uses 600 values, so thread 1 stores 100000 to 100599
        // and no two threads ever store the same list value.
        threads.emplace_back(work, static_cast<unsigned int>(t) * 100000u);
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(NiTListPool::GetUsedCount(), 0u);
    EXPECT_EQ(NiTListPool::GetFreeCount(), NiTListPool::GetBlockCount() * 2047u);
}

} // namespace
