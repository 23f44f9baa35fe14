#include "engine/core/NiRefObject.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace {

// The live-object count is kept in one slot per thread, so making and destroying objects
// costs no interlocked operation (a shared counter made every construction contend on one
// cache line). Only the owning thread writes its slot; the count is the sum over all
// slots. A slot outlives its thread and passes to the next new thread with its value, so
// an object made on one thread and destroyed on another still cancels out.
struct NiRefLiveSlot {
    std::atomic<std::int64_t> m_count{0};
    NiRefLiveSlot* m_pkNext = nullptr;
    bool m_bFree = false; // guarded by NiRefLiveSlotLock()
};

std::mutex& NiRefLiveSlotLock() {
    static std::mutex lock;
    return lock;
}

// Slots are never freed: there are no more of them than threads ever alive at once.
NiRefLiveSlot* g_pkLiveSlots = nullptr; // guarded by NiRefLiveSlotLock()
// Changes made on a thread after its slot went back (its own thread-exit destructors).
constinit std::atomic<std::int64_t> g_iLiveAfterSlots{0};

constinit thread_local NiRefLiveSlot* t_pkLiveSlot = nullptr;
constinit thread_local bool t_bLiveSlotReturned = false;

// Gives the thread's slot back when the thread ends.
struct NiRefLiveSlotOwner {
    NiRefLiveSlot* m_pkSlot = nullptr;
    ~NiRefLiveSlotOwner() {
        if (m_pkSlot) {
            std::lock_guard<std::mutex> guard(NiRefLiveSlotLock());
            m_pkSlot->m_bFree = true;
            t_pkLiveSlot = nullptr;
            t_bLiveSlotReturned = true;
        }
    }
};
thread_local NiRefLiveSlotOwner t_kLiveSlotOwner;

[[gnu::noinline]] void MoveLiveCountWithoutSlot(std::int64_t delta) {
    if (t_bLiveSlotReturned) {
        g_iLiveAfterSlots.fetch_add(delta, std::memory_order_relaxed);
        return;
    }
    NiRefLiveSlot* slot = nullptr;
    {
        std::lock_guard<std::mutex> guard(NiRefLiveSlotLock());
        for (NiRefLiveSlot* walk = g_pkLiveSlots; walk && !slot; walk = walk->m_pkNext) {
            if (walk->m_bFree) {
                slot = walk;
            }
        }
        if (!slot) {
            slot = new NiRefLiveSlot;
            slot->m_pkNext = g_pkLiveSlots;
            g_pkLiveSlots = slot;
        }
        slot->m_bFree = false;
    }
    t_kLiveSlotOwner.m_pkSlot = slot;
    t_pkLiveSlot = slot;
    slot->m_count.fetch_add(delta, std::memory_order_relaxed);
}

inline void MoveLiveCount(std::int64_t delta) {
    if (NiRefLiveSlot* slot = t_pkLiveSlot) {
        // Only this thread writes the slot: a plain read and write, atomic only so the
        // summing thread reads whole values.
        slot->m_count.store(slot->m_count.load(std::memory_order_relaxed) + delta,
                            std::memory_order_relaxed);
        return;
    }
    MoveLiveCountWithoutSlot(delta);
}

} // namespace

NiRefObject::NiRefObject() { MoveLiveCount(1); }

NiRefObject::NiRefObject(const NiRefObject&) : NiRefObject() {}

NiRefObject::~NiRefObject() { MoveLiveCount(-1); }

std::uint32_t NiRefObject::DecRefCount() {
    const std::uint32_t count = m_refCount.Decrement();
    if (count == 0) {
        delete this;
    }
    return count;
}

std::uint32_t NiRefObject::GetLiveObjectCount() {
    std::int64_t sum = g_iLiveAfterSlots.load(std::memory_order_relaxed);
    std::lock_guard<std::mutex> guard(NiRefLiveSlotLock());
    for (const NiRefLiveSlot* walk = g_pkLiveSlots; walk; walk = walk->m_pkNext) {
        sum += walk->m_count.load(std::memory_order_relaxed);
    }
    return static_cast<std::uint32_t>(sum);
}
