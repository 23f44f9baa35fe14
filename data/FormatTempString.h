#pragma once
// Short-lived formatted texts: each call formats into the next of eight static 512-byte
// buffers, used in turn, and returns it; a result stays valid until eight further calls.
// Longer results are cut to 511 bytes. Main thread only.

#include "data/CheckedFormat.h"

// Formats written in the code (the compiler checks them). A null format returns the next
// buffer of the ring unchanged.
char* FormatTempString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats that come from data: conversions are checked against the arguments given.
char* FormatTempStringChecked(std::string_view format, std::initializer_list<FormatArg> args);
