/*
 * Keeps the owner and nesting count under the mutex itself, so Unlock updates them before
 * releasing it.
 */
#include "engine/core/RecursiveLock.h"

void RecursiveLock::Lock() {
    m_mutex.lock();
    m_owner.store(platform::CurrentThreadId(), std::memory_order_relaxed);
    ++m_lockCount;
}

void RecursiveLock::Unlock() {
    if (--m_lockCount == 0) {
        m_owner.store(0, std::memory_order_relaxed);
    }
    m_mutex.unlock();
}
