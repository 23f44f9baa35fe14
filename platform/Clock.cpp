/*
 * Reads monotonic time as seconds or 32-bit milliseconds, each from its own replaceable source, so
 * a test that needs both to agree must install both.
 */
#include "platform/Clock.h"

#include <atomic>
#include <ctime>

namespace platform {
namespace {

std::atomic<SecondsSource> g_secondsSource{nullptr};
std::atomic<TickSource> g_tickSource{nullptr};

timespec Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

} // namespace

double MonotonicSeconds() {
    // Loaded once into a local, so a source reset by another thread between the test and the call
    // cannot leave a null pointer to call.
    if (SecondsSource source = g_secondsSource.load()) {
        return source();
    }
    const timespec now = Now();
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::uint32_t TickMs() {
    if (TickSource source = g_tickSource.load()) {
        return source();
    }
    const timespec now = Now();
    // Computed in 64 bits and then cut, so the count wraps cleanly: 4294967296 ms becomes 0.
    const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                             static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

void SetSecondsSource(SecondsSource source) { g_secondsSource.store(source); }
void SetTickSource(TickSource source) { g_tickSource.store(source); }

} // namespace platform
