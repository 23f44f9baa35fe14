#include "platform/MemoryPolicy.h"

#include <malloc.h>

namespace platform {

void KeepFreedMemoryForReuse() {
#ifdef __GLIBC__
    // Blocks below the mapping threshold come from the heap and go back to it; the heap's
    // top is given back only when this much of it is free.
    constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
    constexpr int kKeptTop = 256 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptTop);
#endif
}

} // namespace platform
