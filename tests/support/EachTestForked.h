#pragma once
// Runs the selected tests of a program each in a child process forked from the program
// once it has started, one after the other: every test starts from the same state, as if
// it were the only test of its run, while the program's start (loading its libraries,
// the sanitizers' set-up, what the program prepares below) is paid once. A program whose
// tests each start the whole client asks for it with CLIENT_TEST_EACH_FORKED=1 in its
// test environment (client_test's EACH_FORKED in cmake/ClientBuild.cmake): those tests
// change process-wide state that the client's own life never resets, so that they could
// not share a process, and a process of its own for each cost a second or more of
// processor time to start (most of a capture that draws windows alone).
//
// GoogleTest chooses the tests (filter and sharding, as without this); each child runs one
// with its usual report, and the program ends with a list of those that failed or did not
// end normally (a crash, a sanitizer's report). With one test selected, or with
// --gtest_list_tests, the tests run in this process as usual (a debugger follows them).

namespace client_test {

// Called once in the program before the first test's child is forked, so that every child
// finds it done: reading files every test reads, say. Register it from a static
// initialiser of the test program; the last one registered is kept.
void SetBeforeEachForkedTest(void (*prepare)());

// RUN_ALL_TESTS, in a child per test when the program asks for it; the program's exit
// status. Call after testing::InitGoogleTest.
int RunSelectedTests(const char* program);

} // namespace client_test
