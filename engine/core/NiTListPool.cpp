/*
 * Serves fixed-size nodes from a free list and goes to the heap only when that list runs dry. Take
 * pops the front node, calling Grow first if there is none, and Give pushes one back, so the node
 * returned last is reused first. NiTListPool wraps one shared instance and holds its lock around
 * each use of the nodes or counts.
 */
#include "engine/core/NiTListPool.h"

#include <cstring>

// The constructor keeps at least two nodes per block, so node 1 exists; with exactly two the loop
// is skipped and node 1 alone joins the list.
void NiTNodeBlockPool::Grow() {
    auto* block = static_cast<unsigned char*>(::operator new(m_uiNodeSize* m_uiBlockNodes));
    auto nodeAt = [&](unsigned int i) { return reinterpret_cast<Link*>(block + i * m_uiNodeSize); };

    // Nodes 1..n-1 join the free list in address order, the last one ending it.
    for (unsigned int i = 1; i + 1 < m_uiBlockNodes; ++i) {
        nodeAt(i)->m_pkNext = nodeAt(i + 1);
    }
    nodeAt(m_uiBlockNodes - 1)->m_pkNext = m_pkFreeList;
    m_pkFreeList = nodeAt(1);
    m_uiFreeCount += m_uiBlockNodes - 1;

    Link* chain = nodeAt(0);
    chain->m_pkNext = m_pkBlockChain;
    m_pkBlockChain = chain;
    ++m_uiBlockCount;
}

void* NiTNodeBlockPool::Take() {
    if (!m_pkFreeList) {
        Grow();
    }
    Link* node = m_pkFreeList;
    m_pkFreeList = node->m_pkNext;
    --m_uiFreeCount;
    std::memset(static_cast<void*>(node), 0, m_uiNodeSize);
    return node;
}

void NiTNodeBlockPool::Give(void* node) {
    auto* link = static_cast<Link*>(node);
    link->m_pkNext = m_pkFreeList;
    m_pkFreeList = link;
    ++m_uiFreeCount;
}

bool NiTNodeBlockPool::FreeAll() {
    // With one 2048-node block and 2046 nodes free, 2047 - 2046 = 1 is still out, so nothing is
    // freed.
    if (GetUsedCount() != 0) {
        return false;
    }
    while (m_pkBlockChain) {
        Link* block = m_pkBlockChain;
        // The link lives inside the block, so it is read before the delete.
        m_pkBlockChain = block->m_pkNext;
        ::operator delete(block);
    }
    // The free nodes lay in the deleted blocks; a null list makes the next Take grow afresh.
    m_pkFreeList = nullptr;
    m_uiBlockCount = 0;
    m_uiFreeCount = 0;
    return true;
}

namespace {

// Built on first use and never destroyed, so containers destroyed at exit still find
// it; its blocks go with Shutdown.
struct ListPoolState {
    RecursiveLock m_kLock;
    NiTNodeBlockPool m_kNodes{sizeof(NiTListPool::Node), NiTListPool::BLOCK_SIZE};
};

ListPoolState& State() {
    static ListPoolState* const state = new ListPoolState;
    return *state;
}

} // namespace

void* NiTListPool::Allocate() {
    ListPoolState& state = State();
    RecursiveLockGuard guard(state.m_kLock);
    return state.m_kNodes.Take();
}

void NiTListPool::Deallocate(void* node) {
    if (!node) {
        return;
    }
    ListPoolState& state = State();
    RecursiveLockGuard guard(state.m_kLock);
    state.m_kNodes.Give(node);
}

bool NiTListPool::Shutdown() {
    ListPoolState& state = State();
    RecursiveLockGuard guard(state.m_kLock);
    return state.m_kNodes.FreeAll();
}

unsigned int NiTListPool::GetBlockCount() {
    ListPoolState& state = State();
    RecursiveLockGuard guard(state.m_kLock);
    return state.m_kNodes.GetBlockCount();
}

unsigned int NiTListPool::GetFreeCount() {
    ListPoolState& state = State();
    RecursiveLockGuard guard(state.m_kLock);
    return state.m_kNodes.GetFreeCount();
}

unsigned int NiTListPool::GetUsedCount() {
    ListPoolState& state = State();
    RecursiveLockGuard guard(state.m_kLock);
    return state.m_kNodes.GetUsedCount();
}

// Hands out the lock without taking it; it is the same one the calls above hold.
RecursiveLock& NiTListPool::GetLock() {
    return State().m_kLock;
}
