/*
 * Formats printf-style messages into a stack buffer and passes them to one shared sink, returning
 * before any formatting when none is set; longer messages are cut to 1023 characters.
 */
#include "engine/renderer_dx9/NiDX9Trace.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

NiDX9TraceSink& Sink() {
    static NiDX9TraceSink sink;
    return sink;
}

} // namespace

NiDX9TraceSink NiDX9SetTraceSink(NiDX9TraceSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

void NiDX9Trace(const char* format, ...) {
    if (!Sink()) {
        return;
    }
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    Sink()(line);
}
