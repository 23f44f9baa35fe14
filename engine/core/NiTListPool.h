#pragma once
// Node storage for the engine containers.
//
// NiTNodeBlockPool is a free list of equal-sized nodes carved from heap blocks. The first
// node of every block is never handed out: it links the chain of blocks, so a block of n
// nodes gives n - 1. Free nodes are linked through their first word; a taken node is
// zeroed. It takes no lock; its owner decides.
//
// NiTListPool is the process-wide pool of three-word nodes behind the pointer lists and
// pointer maps: blocks of 2048 nodes, every take and give-back under one RecursiveLock.
// Blocks stay until Shutdown, which the engine's shut-down calls.
//
// The allocator kinds turn raw nodes into typed list nodes and map entries:
//   DFALL                one heap block per node;
//   NiTPointerAllocator  nodes of NiTListPool (the node type must fit three words).
// Allocate returns a node with its element value-initialised ("empty"); Deallocate
// destroys the element (releasing a NiPointer) and gives the node back.

#include "engine/core/RecursiveLock.h"

#include <cstddef>
#include <new>

class NiTNodeBlockPool {
public:
    constexpr NiTNodeBlockPool(std::size_t nodeSize, unsigned int blockNodes)
        : m_uiNodeSize(nodeSize < sizeof(Link) ? sizeof(Link) : nodeSize),
          m_uiBlockNodes(blockNodes < 2 ? 2 : blockNodes) {}

    // A zeroed node; allocates a block when no node is free.
    void* Take();
    // Puts a node taken from this pool at the front of the free list.
    void Give(void* node);
    // Frees every block when no node is out; otherwise changes nothing and returns false.
    bool FreeAll();

    unsigned int GetBlockCount() const { return m_uiBlockCount; }
    unsigned int GetFreeCount() const { return m_uiFreeCount; }
    unsigned int GetUsedCount() const {
        return m_uiBlockCount * (m_uiBlockNodes - 1) - m_uiFreeCount;
    }
    unsigned int GetBlockNodes() const { return m_uiBlockNodes; }

private:
    struct Link {
        Link* m_pkNext;
    };

    void Grow();

    std::size_t m_uiNodeSize;
    unsigned int m_uiBlockNodes;
    Link* m_pkFreeList = nullptr;
    Link* m_pkBlockChain = nullptr;
    unsigned int m_uiBlockCount = 0;
    unsigned int m_uiFreeCount = 0;
};

class NiTListPool {
public:
    static constexpr unsigned int BLOCK_SIZE = 2048;

    // The pool's node: next, previous (or key), element (or value).
    struct Node {
        void* m_apvWords[3];
    };

    static void* Allocate();
    static void Deallocate(void* node);

    // Frees every block. Refused (false, pool unchanged) while nodes are still taken, so
    // a container that outlives the engine keeps valid nodes instead of freed memory.
    static bool Shutdown();

    static unsigned int GetBlockCount();
    static unsigned int GetFreeCount();
    static unsigned int GetUsedCount();
    static RecursiveLock& GetLock();
};

struct DFALL {
    template <class Item> static Item* Allocate() { return new Item(); }
    template <class Item> static void Deallocate(Item* item) { delete item; }
};

struct NiTPointerAllocator {
    template <class Item> static Item* Allocate() {
        static_assert(sizeof(Item) <= sizeof(NiTListPool::Node) &&
                          alignof(Item) <= alignof(NiTListPool::Node),
                      "pooled nodes hold three words; use a heap-node container (DFALL)");
        return ::new (NiTListPool::Allocate()) Item();
    }
    template <class Item> static void Deallocate(Item* item) {
        item->~Item();
        NiTListPool::Deallocate(item);
    }
};
