// The main of every test program: GoogleTest in the run's private surroundings
// (tests/support/TestRun.h), so a program started by hand from any folder, with any
// --gtest_filter, runs as CTest runs it; each test in a process of its own where the
// program asks for it (tests/support/EachTestForked.h).

#include "tests/support/EachTestForked.h"
#include "tests/support/TestRun.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!client_test::BeginPrivateRun(argv[0])) {
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return client_test::RunSelectedTests(argv[0]);
}
