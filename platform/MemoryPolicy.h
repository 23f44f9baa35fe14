#pragma once
// How the process's heap treats large freed blocks. glibc gives blocks of a few megabytes
// back to the system as soon as they are freed, and every page of the next such block
// faults in again (costly everywhere, very costly in virtual machines); the Windows heap
// the engine was written for keeps them for reuse. Keeping them makes repeated image,
// model and table loads run in warm memory; the process's size stays at its peak instead.

namespace platform {

// Keeps freed blocks of up to 32 MB in the heap for reuse. Calling it again changes
// nothing.
void KeepFreedMemoryForReuse();

} // namespace platform
