/*
 * Provides bounded formatting, path joining and case-blind comparison that do not depend on one
 * another. The variadic and pointer versions are thin fronts: they prepare or check their
 * arguments and leave the work to the va_list and string_view versions.
 */
#include "engine/core/NiStringHelpers.h"

#include <cstdio>

int SafeVsprintf(char* buffer, size_t size, const char* format, va_list args) {
    // The size is tested before the pointer, so a null buffer with size 0 gives 1, not -1.
    if (size == 0) {
        return 1;
    }
    if (!buffer) {
        return -1;
    }
    if (!format) {
        buffer[0] = '\0';
        return -1;
    }
    const int length = std::vsnprintf(buffer, size, format, args);
    buffer[size - 1] = '\0';
    if (length < 0) {
        buffer[0] = '\0';
        return -1;
    }
    if (static_cast<size_t>(length) >= size) {
        return static_cast<int>(size - 1);
    }
    return length;
}

int SafeSprintf(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = SafeVsprintf(buffer, size, format, args);
    va_end(args);
    return result;
}

std::string MakeFullPath(std::string_view folder, std::string_view name) {
    if (name.size() >= 2 && name[1] == ':') {
        return std::string(name);
    }
    // No separator is added, so the folder must bring its own: "data/" and "..\a.txt" give
    // "data/a.txt". A name made only of skipped characters gives the folder alone.
    const size_t start = name.find_first_not_of(".\\/");
    std::string path(folder);
    if (start != std::string_view::npos) {
        path += name.substr(start);
    }
    return path;
}

namespace {

int FoldCase(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

} // namespace

// Bytes are compared as unsigned, so those above 127 sort after ASCII. When the common part
// matches, the shorter text comes first: "Ab" against "abc" gives -1.
int StringCompareNoCase(std::string_view a, std::string_view b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        const int difference =
            FoldCase(static_cast<unsigned char>(a[i])) - FoldCase(static_cast<unsigned char>(b[i]));
        if (difference != 0) {
            return difference;
        }
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int StringCompareNoCase(const char* a, const char* b) {
    if (!a || !b) {
        return (a ? 1 : 0) - (b ? 1 : 0);
    }
    return StringCompareNoCase(std::string_view(a), std::string_view(b));
}
