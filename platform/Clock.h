#pragma once
// Monotonic time: seconds for the engine clock, wrapping milliseconds where the
// game keeps 32-bit tick counts. Tests replace both sources.

#include <cstdint>

namespace platform {

// Seconds on a monotonic clock with an arbitrary origin.
double MonotonicSeconds();

// Milliseconds on a monotonic clock as a wrapping 32-bit count; compare ticks only
// through unsigned differences.
std::uint32_t TickMs();

using SecondsSource = double (*)();
using TickSource = std::uint32_t (*)();

// Installs fake time sources; null restores the real clock.
void SetSecondsSource(SecondsSource source);
void SetTickSource(TickSource source);

} // namespace platform
