#include "tests/support/EachTestForked.h"

#include "platform/Process.h"
#include "tests/support/TestRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace client_test {

namespace {

void (*g_pfnBeforeEachForkedTest)() = nullptr;

// Writes the full names of the tests GoogleTest chose (filter and sharding applied) to the
// file and ends the process before any test runs.
class SelectionWriter : public testing::EmptyTestEventListener {
public:
    explicit SelectionWriter(std::string file) : m_kFile(std::move(file)) {}

    void OnTestProgramStart(const testing::UnitTest& unit) override {
        std::ofstream out(m_kFile, std::ios::trunc);
        for (int i = 0; i < unit.total_test_suite_count(); ++i) {
            const testing::TestSuite& suite = *unit.GetTestSuite(i);
            for (int j = 0; j < suite.total_test_count(); ++j) {
                const testing::TestInfo& test = *suite.GetTestInfo(j);
                if (test.should_run()) {
                    out << suite.name() << '.' << test.name() << '\n';
                }
            }
        }
        out.close();
        // Nothing of a run's end: the tests have not begun.
        std::_Exit(out ? 0 : 1);
    }

private:
    std::string m_kFile;
};

// The tests GoogleTest would run, learnt in a child that stops before the first; false
// when it could not tell.
bool SelectedTests(const char* program, std::vector<std::string>& names) {
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path file =
        std::filesystem::path(tmp && *tmp ? tmp : ".") / "selected-tests.txt";
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = platform::ForkProcess();
    if (child < 0) {
        std::fprintf(stderr, "%s: cannot start a process to list the tests\n", program);
        return false;
    }
    if (child == 0) {
        testing::UnitTest::GetInstance()->listeners().Append(new SelectionWriter(file.string()));
        // The listener ends the process; a run that comes back could not list.
        const int ran = RUN_ALL_TESTS();
        std::_Exit(ran == 0 ? 1 : ran);
    }
    const int status = platform::WaitForProcess(child);
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            names.push_back(line);
        }
    }
    in.close();
    std::error_code error;
    std::filesystem::remove(file, error);
    if (status != 0) {
        std::fprintf(stderr, "%s: the tests could not be listed\n", program);
        return false;
    }
    return true;
}

} // namespace

void SetBeforeEachForkedTest(void (*prepare)()) {
    g_pfnBeforeEachForkedTest = prepare;
}

int RunSelectedTests(const char* program) {
    const char* asked = std::getenv("CLIENT_TEST_EACH_FORKED");
    if (!asked || std::string(asked) != "1" || GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    std::vector<std::string> names;
    if (!SelectedTests(program, names)) {
        return 1;
    }
    if (names.size() <= 1) {
        return RUN_ALL_TESTS();
    }
    if (g_pfnBeforeEachForkedTest) {
        g_pfnBeforeEachForkedTest();
    }
    const std::vector<std::string> failed = RunEachForked(names, [](const std::string& name) {
        // Exactly this test, whatever share of the tests this program was given.
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
        GTEST_FLAG_SET(filter, name);
        return RUN_ALL_TESTS();
    });
    std::fflush(stdout);
    std::printf("[==========] %zu tests ran, each in a process of its own; %zu failed.\n",
                names.size(), failed.size());
    for (const std::string& name : failed) {
        std::printf("[  FAILED  ] %s\n", name.c_str());
    }
    if (!failed.empty()) {
        std::printf("Run one alone with --gtest_filter=<name>.\n");
    }
    std::fflush(stdout);
    return failed.empty() ? 0 : 1;
}

} // namespace client_test
