#pragma once
// What the file benchmarks share: a graph saved to bytes, and the clock and medians of the
// benchmarks that time two things in turn and compare them.

#include "bench/BenchMedian.h"
#include "engine/core/NiStream.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

inline std::vector<unsigned char> NiBenchSaveToBytes(NiObject* root) {
    NiStream stream;
    stream.InsertObject(root);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    stream.SaveToMemory(block, size);
    return std::vector<unsigned char>(block.get(), block.get() + size);
}

using NiBenchClock = std::chrono::steady_clock;

inline double NiBenchSecondsSince(NiBenchClock::time_point start) {
    return std::chrono::duration<double>(NiBenchClock::now() - start).count();
}

inline double NiBenchMedian(std::vector<double> values) {
    return BenchMedian(std::move(values));
}
