/*
 * Formats trace messages into a fixed buffer and passes them to one process-wide sink, skipping
 * the formatting when none is installed.
 */
#include "engine/devices/NiInputTrace.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

NiInputTraceSink& Sink() {
    static NiInputTraceSink sink;
    return sink;
}

} // namespace

NiInputTraceSink SetInputTraceSink(NiInputTraceSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

void InputTrace(const char* format, ...) {
    if (!Sink()) {
        return;
    }
    char buffer[2048];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (length < 0) {
        return;
    }
    // vsnprintf returns the untruncated length: a message of 3000 characters yields 3000, but the
    // buffer holds only 2047 of them.
    const auto size = static_cast<std::size_t>(length) < sizeof(buffer)
                          ? static_cast<std::size_t>(length)
                          : sizeof(buffer) - 1;
    Sink()(std::string_view(buffer, size));
}
