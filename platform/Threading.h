#pragma once
// Threads, locks and interlocked counters: what the engine's reference counts and
// recursive locks stand on.

#include <atomic>
#include <cstdint>
#include <mutex>

namespace platform {

using ThreadId = std::uint64_t;

// A non-zero id of the calling thread, stable for the thread's life.
ThreadId CurrentThreadId();

// A lock the owning thread may take again; every Lock needs its Unlock.
using RecursiveMutex = std::recursive_mutex;

// A 32-bit counter changed with interlocked operations, so any thread may move it.
class AtomicCount {
public:
    constexpr explicit AtomicCount(std::uint32_t value = 0) : m_value(value) {}

    // Both return the value after the change.
    std::uint32_t Increment() { return m_value.fetch_add(1, std::memory_order_relaxed) + 1; }
    std::uint32_t Decrement() { return m_value.fetch_sub(1, std::memory_order_acq_rel) - 1; }
    std::uint32_t Get() const { return m_value.load(std::memory_order_acquire); }

private:
    std::atomic<std::uint32_t> m_value;
};

} // namespace platform
