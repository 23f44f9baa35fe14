#pragma once
// The input code's trace messages. A message is formatted (printf style, at most 2,047
// characters) and handed to the installed sink; by default there is none and traces go
// nowhere. A debug build or a test may install one.

#include <functional>
#include <string_view>

using NiInputTraceSink = std::function<void(std::string_view)>;

// Replaces the sink (an empty one discards traces); returns the previous one.
NiInputTraceSink SetInputTraceSink(NiInputTraceSink sink);

void InputTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
