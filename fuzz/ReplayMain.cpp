// Runs a fuzz target over saved inputs, so the corpus is replayed as a plain test when
// the target is not linked with libFuzzer. Arguments: files or folders of inputs, and
// flags ("-name=value") that are handed to the target's start as libFuzzer would. Without
// inputs it replays the target's own corpus (CLIENT_FUZZ_REPLAY, which the build gives
// each target), in the private surroundings of a test run (tests/support/TestRun.h).
//
// The target's start (LLVMFuzzerInitialize, which every target defines) names its
// longest input as "-max_len=N". libFuzzer cuts longer corpus inputs to that length, so a
// longer seed would be fuzzed as bytes other than its file: the replay refuses it, and
// the test fails until the seed is made to fit.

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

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
bool RunFile(const std::filesystem::path& path, std::size_t longest, int& count) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (longest != 0 && bytes.size() > longest) {
        std::fprintf(stderr, "%s: %zu bytes, more than the target's longest input (%zu)\n",
                     path.string().c_str(), bytes.size(), longest);
        return false;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ++count;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (!client_test::BeginPrivateRun(argv[0])) {
        return 1;
    }
    LLVMFuzzerInitialize(&argc, &argv);
    const std::size_t longest = LongestInput(argc, argv);
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') {
            inputs.push_back(argv[i]);
        }
    }
    if (inputs.empty()) {
        const char* corpus = std::getenv("CLIENT_FUZZ_REPLAY");
        if (!corpus || !*corpus) {
            std::fprintf(stderr, "%s: no inputs, and CLIENT_FUZZ_REPLAY is not set\n", argv[0]);
            return 1;
        }
        inputs.push_back(corpus);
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
                fits = RunFile(file, longest, count) && fits;
            }
        } else if (std::filesystem::is_regular_file(path, error)) {
            fits = RunFile(path, longest, count) && fits;
        }
    }
    // An empty input always runs, so a target without corpus is still exercised once.
    LLVMFuzzerTestOneInput(nullptr, 0);
    std::printf("replayed %d inputs\n", count);
    return fits ? 0 : 1;
}
