/*
 * Reads the current time through a replaceable source pointer and splits a time into local
 * calendar fields.
 */
#include "data/WallClock.h"

#include <cstring>

namespace {

WallClockSource g_pfnSource = nullptr;

} // namespace

std::int64_t WallClockNow() {
    if (g_pfnSource) {
        return g_pfnSource();
    }
    return static_cast<std::int64_t>(std::time(nullptr));
}

void SetWallClockSource(WallClockSource source) {
    g_pfnSource = source;
}

bool LocalCalendar(std::int64_t time, std::tm& out) {
    // Clears old contents, which could otherwise remain after a failed conversion.
    std::memset(&out, 0, sizeof(out));
    const std::time_t value = static_cast<std::time_t>(time);
    return localtime_r(&value, &out) != nullptr;
}
