// The fuzz targets of the corpus replay program (fuzz/ReplayMain.cpp). Without libFuzzer
// every target is compiled into that one program: the build renames each target's two
// entry points after the target (LLVMFuzzerInitialize becomes <name>_Initialize,
// LLVMFuzzerTestOneInput <name>_TestOneInput) and writes this table of them
// (fuzz/CMakeLists.txt). Each target's code sits in a namespace of its own
// (<name>_target), so targets compile side by side in one unit.

#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzzing {

struct ReplayTarget {
    const char* m_pcName;
    int (*m_pfnInitialize)(int* argc, char*** argv);
    int (*m_pfnTestOneInput)(const std::uint8_t* data, std::size_t size);
};

// Every target, ended by a null name; written by the build.
extern const ReplayTarget kReplayTargets[];

} // namespace fuzzing
