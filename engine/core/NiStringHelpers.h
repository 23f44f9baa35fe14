#pragma once
// Small text helpers of the system layer.

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

// printf-style formatting into a buffer of `size` bytes, always terminated.
// - size 0: nothing is written and the result is 1;
// - the text fits: the number of characters written;
// - the text does not fit: the first size - 1 characters are kept and the result is
//   size - 1, the number actually stored (so it is safe to use as an offset);
// - an encoding error: an empty string and -1.
int SafeSprintf(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int SafeVsprintf(char* buffer, size_t size, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

// A name whose second character is ':' is already complete and returned unchanged;
// otherwise its leading '.', '\' and '/' characters are skipped and the rest is
// appended to the folder.
std::string MakeFullPath(std::string_view folder, std::string_view name);

// Compares ignoring ASCII letter case (letters compare as lower case): negative, 0 or
// positive. A null text sorts before every other text.
int StringCompareNoCase(const char* a, const char* b);
int StringCompareNoCase(std::string_view a, std::string_view b);
