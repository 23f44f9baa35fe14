#pragma once
// A critical section that its owner may enter again, with the owner and the nesting
// count visible. It guards the shared container node pool and the renderer.

#include "platform/Threading.h"

#include <atomic>
#include <cstdint>

class RecursiveLock {
public:
    RecursiveLock() = default;
    RecursiveLock(const RecursiveLock&) = delete;
    RecursiveLock& operator=(const RecursiveLock&) = delete;

    void Lock();
    void Unlock();

    // The thread holding the lock, 0 when free.
    platform::ThreadId GetOwner() const { return m_owner.load(std::memory_order_relaxed); }
    std::uint32_t GetLockCount() const { return m_lockCount; }

private:
    platform::RecursiveMutex m_mutex;
    std::atomic<platform::ThreadId> m_owner{0};
    std::uint32_t m_lockCount = 0;
};

// Holds a RecursiveLock for one scope.
class RecursiveLockGuard {
public:
    explicit RecursiveLockGuard(RecursiveLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~RecursiveLockGuard() { m_lock.Unlock(); }
    RecursiveLockGuard(const RecursiveLockGuard&) = delete;
    RecursiveLockGuard& operator=(const RecursiveLockGuard&) = delete;

private:
    RecursiveLock& m_lock;
};
