/*
 * Formats into the next buffer of a static ring, either directly with vsnprintf or by copying a
 * string that FormatChecked has built. Both paths then repair the end of a text that was cut.
 */
#include "data/FormatTempString.h"

#include "platform/Cp949.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t kBufferCount = 8;
constexpr std::size_t kBufferSize = 512;

char* NextBuffer() {
    static char buffers[kBufferCount][kBufferSize];
    static std::size_t next = 0;
    char* buffer = buffers[next];
    // After index 7 this wraps to 0, so the ninth call overwrites the first call's text.
    next = (next + 1) % kBufferCount;
    return buffer;
}

// A cut result must not end inside a double-byte character.
void DropPartialCharacter(char* buffer) {
    const std::string_view text(buffer);
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Walks from the start, because a byte seen alone at the end could be either half of a
        // character.
        const std::size_t step = platform::Cp949CharLength(text, pos);
        if (step == 1 && pos + 1 == text.size() && platform::IsCp949Lead(text[pos])) {
            buffer[pos] = '\0';
            return;
        }
        pos += step;
    }
}

} // namespace

char* FormatTempString(const char* format, ...) {
    char* buffer = NextBuffer();
    if (!format) {
        return buffer;
    }
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, kBufferSize, format, args);
    va_end(args);
    // vsnprintf returns the length of the uncut text: 511 still fits with its terminator, 512 or
    // more was cut.
    if (length >= static_cast<int>(kBufferSize)) {
        DropPartialCharacter(buffer);
    }
    return buffer;
}

char* FormatTempStringChecked(std::string_view format, std::initializer_list<FormatArg> args) {
    char* buffer = NextBuffer();
    const std::string text = FormatChecked(format, args);
    const std::size_t length = text.size() < kBufferSize - 1 ? text.size() : kBufferSize - 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    if (length < text.size()) {
        DropPartialCharacter(buffer);
    }
    return buffer;
}
