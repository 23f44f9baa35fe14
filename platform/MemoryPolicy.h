#pragma once
// How the process's heap treats large freed blocks. glibc gives blocks of a few megabytes
// back to the system as soon as they are freed, and every page of the next such block
// faults in again (costly everywhere, very costly in virtual machines); the Windows heap
// the engine was written for keeps them for reuse. Keeping them makes repeated image,
// model and table loads run in warm memory; the process's size stays at its peak instead.

#include <cstddef>

namespace platform {

// Keeps freed blocks of up to 32 MB in the heap for reuse. Calling it again changes
// nothing.
void KeepFreedMemoryForReuse();

// Grows the heap once by a reserve of 128 MB (address space; pages come when touched) that
// the system may back with large pages, and keeps freed blocks as above. A start-up touches
// some hundred megabytes of fresh memory (driver, images, tables): in large pages it faults
// a few thousand times instead of tens of thousands, which halves the start-up in virtual
// machines. For programs, at their start; the first call only, and nothing under the
// address sanitizer (which keeps a heap of its own).
void ReserveHeapInLargePages();

// Faults in the first `bytes` of that reserve (no more than it holds) without changing what
// they hold, for a thread with time to spare before the main thread reaches the memory: a
// fresh page costs most at its first touch (zeroed by the system and, in a virtual machine,
// backed by the host). Nothing happens without a reserve or where the system cannot fault
// pages in ahead. Returns how many bytes were faulted in.
std::size_t PrefaultHeapReserve(std::size_t bytes);

} // namespace platform
