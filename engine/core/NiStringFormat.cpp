/*
 * Formats printf-style text into a std::string, trying a stack buffer first and allocating by the
 * measured length only when the text is longer.
 */
#include "engine/core/NiStringFormat.h"

#include <cstdio>

std::string NiFormatStringV(const char* format, va_list args) {
    char small[256];
    va_list copy;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(copy, args);
    const int length = std::vsnprintf(small, sizeof(small), format, args);
    if (length < 0) {
        va_end(copy);
        return {};
    }
    if (static_cast<size_t>(length) < sizeof(small)) {
        va_end(copy);
        return std::string(small, static_cast<size_t>(length));
    }
    // Text of 255 characters still fits above; 256 needs 257 bytes here for the terminator, which
    // the resize then trims.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, copy);
    va_end(copy);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string NiFormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = NiFormatStringV(format, args);
    va_end(args);
    return text;
}
