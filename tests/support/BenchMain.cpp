// The main of every benchmark program: Google Benchmark in the run's private
// surroundings (tests/support/TestRun.h), as under CTest, also when started by hand.

#include "tests/support/TestRun.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    if (!client_test::BeginPrivateRun(argv[0])) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
