#pragma once
// The window manager's queue of deferred window events. A window posts {window, kind, a,
// b} during its own input handling; the manager delivers the events on its next request
// pass, taking the count at the start so that events posted by handlers wait for the
// following pass. The queue grows by doubling and never shrinks.

#include "app/RkRingQueue.h"

#include <cstdint>

class RkWin;

// One window event. `b` is often a window or another pointer, so it is pointer-wide.
struct RkWinRequest {
    RkWin* pkWindow = nullptr; // not counted; cleared when the window is destroyed
    std::int32_t iKind = 0;
    std::int32_t a = 0;
    std::intptr_t b = 0;
};

class RkWinRequestQueue {
public:
    RkWinRequestQueue() : m_kItems(1) {}

    void Push(RkWin* pkWindow, std::int32_t iKind, std::int32_t a, std::intptr_t b);
    // The oldest entry; an empty entry (null window) when the queue is empty.
    RkWinRequest Pop();
    std::uint32_t Count() const { return m_kItems.Count(); }
    // The i-th entry from the oldest, null when i is not below Count.
    RkWinRequest* At(std::uint32_t i) { return m_kItems.At(i); }
    std::uint32_t GetCapacity() const { return m_kItems.GetCapacity(); }

private:
    RkRingQueue<RkWinRequest> m_kItems;
};
