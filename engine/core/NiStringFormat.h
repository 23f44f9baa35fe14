#pragma once
// printf-style formatting into a std::string, for formats written in the code (the
// compiler checks them). Formats that come from data go through the checked formatter.

#include <cstdarg>
#include <string>

std::string NiFormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string NiFormatStringV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
