#pragma once
// A brief run: in the test configuration CTest runs every benchmark once with
// CLIENT_BENCH_BRIEF set, to show it runs clean under the sanitizers; what it measures is
// not judged there. Fixed amounts of work (iterations, repetitions, file sizes, run times)
// shrink to what shows the measurement works.

#include <cstdlib>
#include <cstring>

inline bool BenchBrief() {
    const char* brief = std::getenv("CLIENT_BENCH_BRIEF");
    return brief && *brief && std::strcmp(brief, "0") != 0;
}

// A fixed amount of work: `full`, or `brief` in a brief run.
template <class T> T BenchAmount(T full, T brief) {
    return BenchBrief() ? brief : full;
}
