// A broken invariant stops the fuzzer with a crash it reports and keeps the input.

#pragma once

#include <cstdlib>

namespace fuzzing {

inline void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace fuzzing
