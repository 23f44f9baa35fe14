// Runs a fuzz target over saved inputs, so the corpus is replayed as a plain test when
// the targets are not linked with libFuzzer. One program holds every target
// (fuzz/ReplayTargets.h): its first argument names the target, the others are files or
// folders of inputs and flags ("-name=value") that are handed to the target's start as
// libFuzzer would. Without inputs it replays the target's own corpus (the folder of its
// name in CLIENT_FUZZ_CORPUS, which the build gives the program), in the private
// surroundings of a test run (tests/support/TestRun.h).
//
//   fuzz_replay <target> [inputs or flags...]
//   fuzz_replay --each <target> <target>...
//
// With --each, every named target replays its own corpus in a child process of its own
// (forked, so the program's start, most of a short replay under the sanitizers, is paid
// once for all of them), one after the other, each exactly as `fuzz_replay <target>`
// would; the program fails when any of them fails, and names them. CTest runs the
// targets this way in groups (fuzz/CMakeLists.txt).
//
// The target's start (LLVMFuzzerInitialize, which every target defines) names its
// longest input as "-max_len=N". libFuzzer cuts longer corpus inputs to that length, so a
// longer seed would be fuzzed as bytes other than its file: the replay refuses it, and
// the test fails until the seed is made to fit.

#include "fuzz/ReplayTargets.h"
#include "tests/support/TestRun.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzzing::ReplayTarget;

const ReplayTarget* FindTarget(std::string_view name) {
    for (const ReplayTarget* target = fuzzing::kReplayTargets; target->m_pcName; ++target) {
        if (name == target->m_pcName) {
            return target;
        }
    }
    return nullptr;
}

// The value of the last "-max_len=" flag; 0 when there is none.
std::size_t LongestInput(int argc, char** argv) {
    std::size_t longest = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument.starts_with("-max_len=")) {
            longest = std::stoul(std::string(argument.substr(9)));
        }
    }
    return longest;
}

// Runs the file's bytes; false when the file is longer than the limit (not run then).
bool RunFile(const ReplayTarget& target, const std::filesystem::path& path, std::size_t longest,
             int& count) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (longest != 0 && bytes.size() > longest) {
        std::fprintf(stderr, "%s: %zu bytes, more than the target's longest input (%zu)\n",
                     path.string().c_str(), bytes.size(), longest);
        return false;
    }
    target.m_pfnTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ++count;
    return true;
}

// One target's replay, as the program runs it for `fuzz_replay <target> [arguments...]`
// (argv[1] names the target); the program's exit status.
int Replay(const ReplayTarget& target, int argc, char** argv) {
    if (!client_test::BeginPrivateRun(argv[0])) {
        return 1;
    }
    // The target sees the arguments libFuzzer would give it: the program, then the rest.
    std::vector<char*> given{argv[0]};
    given.insert(given.end(), argv + 2, argv + argc);
    given.push_back(nullptr);
    argc -= 1;
    argv = given.data();
    target.m_pfnInitialize(&argc, &argv);
    const std::size_t longest = LongestInput(argc, argv);
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') {
            inputs.push_back(argv[i]);
        }
    }
    if (inputs.empty()) {
        const char* corpus = std::getenv("CLIENT_FUZZ_CORPUS");
        if (!corpus || !*corpus) {
            std::fprintf(stderr, "%s: no inputs, and CLIENT_FUZZ_CORPUS is not set\n", argv[0]);
            return 1;
        }
        inputs.push_back((std::filesystem::path(corpus) / target.m_pcName).string());
    }
    int count = 0;
    bool fits = true;
    for (const std::string& input : inputs) {
        const std::filesystem::path path(input);
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                fits = RunFile(target, file, longest, count) && fits;
            }
        } else if (std::filesystem::is_regular_file(path, error)) {
            fits = RunFile(target, path, longest, count) && fits;
        }
    }
    // An empty input always runs, so a target without corpus is still exercised once.
    target.m_pfnTestOneInput(nullptr, 0);
    std::printf("replayed %d inputs\n", count);
    return fits ? 0 : 1;
}

// Replays each named target's corpus in a forked child, one after the other; the
// program's exit status (1 when any target failed or is unknown).
int ReplayEach(int argc, char** argv) {
    std::vector<std::string> names;
    std::vector<std::string> failed;
    for (int i = 2; i < argc; ++i) {
        if (FindTarget(argv[i])) {
            names.push_back(argv[i]);
        } else {
            std::fprintf(stderr, "%s: no target named %s\n", argv[0], argv[i]);
            failed.push_back(std::string(argv[i]) + " (unknown)");
        }
    }
    const std::vector<std::string> replayed =
        client_test::RunEachForked(names, [program = argv[0]](const std::string& name) {
            std::printf("== %s\n", name.c_str());
            char* arguments[] = {program, const_cast<char*>(name.c_str()), nullptr};
            return Replay(*FindTarget(name.c_str()), 2, arguments);
        });
    failed.insert(failed.end(), replayed.begin(), replayed.end());
    if (failed.empty()) {
        return 0;
    }
    std::fprintf(stderr, "%s: failed:", argv[0]);
    for (const std::string& name : failed) {
        std::fprintf(stderr, " %s", name.c_str());
    }
    std::fprintf(stderr, " (run one alone with %s <target>)\n", argv[0]);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string_view(argv[1]) == "--each") {
        return ReplayEach(argc, argv);
    }
    const ReplayTarget* target = argc >= 2 ? FindTarget(argv[1]) : nullptr;
    if (!target) {
        std::fprintf(stderr, "usage: %s <target> [inputs or flags...] | --each <target>...; "
                             "the targets:\n", argv[0]);
        for (const ReplayTarget* known = fuzzing::kReplayTargets; known->m_pcName; ++known) {
            std::fprintf(stderr, "  %s\n", known->m_pcName);
        }
        return 2;
    }
    return Replay(*target, argc, argv);
}
