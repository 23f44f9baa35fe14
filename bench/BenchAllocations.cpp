// The program's operator new and delete, counting allocations while asked to.

#include "bench/BenchAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Allocations can come from several threads at once, so both are atomic. Relaxed order is enough
// inside the allocator, since the counter guards no other data.
std::atomic<bool> g_bCounting{false};
std::atomic<std::size_t> g_uiAllocations{0};

// The request is counted before malloc is tried, so one that fails counts too. A size of 0 becomes
// 1 because malloc(0) may return null, which would be taken for a failure.
void* CountedAllocate(std::size_t size) {
    if (g_bCounting.load(std::memory_order_relaxed)) {
        g_uiAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    void* block = std::malloc(size ? size : 1);
    if (!block) {
        throw std::bad_alloc();
    }
    return block;
}

void* CountedAllocateOrNull(std::size_t size) noexcept {
    // The nothrow forms must report failure as null, so the bad_alloc is stopped here.
    try {
        return CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

namespace bench {

void StartCountingAllocations() {
    // Zeroed before the flag is raised, so no allocation counted in this run is wiped.
    g_uiAllocations = 0;
    g_bCounting = true;
}

std::size_t StopCountingAllocations() {
    // The flag drops before the count is read; an allocation in another thread that had already
    // seen it raised may still be added afterwards.
    g_bCounting = false;
    return g_uiAllocations.load();
}

std::size_t CountedAllocations() {
    return g_uiAllocations.load();
}

} // namespace bench

// These replace the global operators for the whole program. Memory comes from malloc, so each
// matching delete below must use free. The forms taking an alignment are not replaced, so
// allocations of over-aligned types are not counted.
void* operator new(std::size_t size) {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocateOrNull(size);
}
// free accepts null, so deleting a null pointer needs no test.
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
// The sized forms ignore the size, as free needs only the pointer.
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
// Called when a constructor throws during a nothrow new expression, to give the block back.
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
