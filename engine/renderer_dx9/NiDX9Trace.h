#pragma once
// The renderer's debug trace: lines such as "NiDX9Renderer::Initialize> ...\n". They go
// nowhere unless a sink is installed (tests install one to read them).

#include <functional>
#include <string_view>

using NiDX9TraceSink = std::function<void(std::string_view line)>;

// Replaces the sink (an empty one discards); returns the one replaced.
NiDX9TraceSink NiDX9SetTraceSink(NiDX9TraceSink sink);

void NiDX9Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
