#include "platform/MemoryPolicy.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

// Blocks below the mapping threshold come from the heap and go back to it.
constexpr int kMemoryPolicyLargestHeapBlock = 32 * 1024 * 1024;

// The reserve's pages, set once by ReserveHeapInLargePages before any other thread runs.
std::uintptr_t g_uiReserveStart = 0;
std::size_t g_uiReserveBytes = 0;

} // namespace

void KeepFreedMemoryForReuse() {
#ifdef __GLIBC__
    // The heap's top is given back only when this much of it is free.
    constexpr int kKeptTop = 256 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMemoryPolicyLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptTop);
#endif
}

void ReserveHeapInLargePages() {
    KeepFreedMemoryForReuse();
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    static bool reserved = false;
    if (reserved) {
        return;
    }
    reserved = true;
    constexpr std::size_t kReserve = 128u * 1024 * 1024;
    mallopt(M_TOP_PAD, static_cast<int>(kReserve));
    // One heap block grows the heap by the reserve (the pointer is volatile so that the
    // compiler keeps the pair of calls).
    void* volatile block = std::malloc(kMemoryPolicyLargestHeapBlock / 2);
    std::free(block);
    const struct mallinfo2 info = mallinfo2();
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    if (info.arena == 0 || info.arena > top || page == 0) {
        return; // the heap is not one contiguous range
    }
    const std::uintptr_t start = (top - info.arena + page - 1) & ~(page - 1);
    if (start < top) {
        // Advice only: where the system has no large pages nothing changes.
        madvise(reinterpret_cast<void*>(start), top - start, MADV_HUGEPAGE);
        g_uiReserveStart = start;
        g_uiReserveBytes = top - start;
    }
    // Later growth of the heap comes in ordinary steps again.
    mallopt(M_TOP_PAD, 128 * 1024);
#endif
}

std::size_t PrefaultHeapReserve(std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
    const std::size_t length = bytes < g_uiReserveBytes ? bytes : g_uiReserveBytes;
    // Populating writes nothing into the pages: blocks the main thread has been given from
    // them meanwhile keep what it wrote.
    if (length == 0 ||
        madvise(reinterpret_cast<void*>(g_uiReserveStart), length, MADV_POPULATE_WRITE) != 0) {
        return 0;
    }
    return length;
#else
    static_cast<void>(bytes);
    return 0;
#endif
}

} // namespace platform
