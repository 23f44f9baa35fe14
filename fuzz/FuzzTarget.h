// What every fuzz target shares beyond its checks: its start (a silent log and the longest
// input its format calls for) and a private folder for the files it must write.
//
// Every target defines
//
//   extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
//       return fuzzing::Initialize(argc, argv, kLongestInput);
//   }
//
// libFuzzer calls it before it reads its flags, so the "-max_len" added here is a default
// that a "-max_len" of the command line still overrides. The replay driver
// (fuzz/ReplayMain.cpp) calls it as well and refuses a seed longer than the limit, which
// libFuzzer would cut short.
//
// Everything after a target's includes sits in a namespace of its own, <name>_target: the
// replay program compiles many targets in one unit (fuzz/ReplayTargets.h).

#pragma once

#include "platform/Log.h"
#include "platform/PathResolver.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fuzzing {

inline int Initialize(int* argc, char*** argv, std::size_t longestInput) {
    // Rejected inputs are the fuzzer's daily bread: nothing a reader says about them may
    // reach the terminal, or the log outgrows the run.
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});

    static std::vector<char*> arguments;
    static std::string limit;
    arguments.assign(*argv, *argv + *argc);
    bool given = false;
    for (const char* argument : arguments) {
        given = given || std::string_view(argument).starts_with("-max_len=");
    }
    if (!given) {
        limit = "-max_len=" + std::to_string(longestInput);
        arguments.push_back(limit.data());
    }
    *argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    *argv = arguments.data();
    return 0;
}

// Initialize, then the target's fixtures made by `make` before the first input: no input's
// time (nor its time limit) carries them.
template <class Make>
int InitializeWithFixtures(int* argc, char*** argv, std::size_t longestInput, Make&& make) {
    const int result = Initialize(argc, argv, longestInput);
    make();
    return result;
}

// Where private folders go: the temporary folder the environment names, else the memory
// file system when there is one (several targets write a file per input, which a disk
// file system makes many times slower), else the system's temporary folder.
// The input read as framed messages: a selector byte, a 16-bit little-endian length and
// that many body bytes (cut at the input's end). `take` gets the selector and the body in
// a buffer of its own size, so a read past the body is caught.
template <class Take> void ForEachFramedMessage(const std::uint8_t* data, std::size_t size, Take&& take) {
    std::size_t at = 0;
    while (at + 3 <= size) {
        const std::uint8_t selector = data[at];
        const std::size_t length = std::min<std::size_t>(
            data[at + 1] | static_cast<std::size_t>(data[at + 2]) << 8, size - at - 3);
        const std::vector<std::uint8_t> body(data + at + 3, data + at + 3 + length);
        at += 3 + length;
        take(selector, body);
    }
}

inline std::filesystem::path PrivateFolderBase() {
    std::error_code error;
    if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", error)) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

// A folder of this process's own (see PrivateFolderBase), made on first use and removed
// with everything in it when the process ends normally. Parallel runs and jobs never
// share it.
inline const std::filesystem::path& PrivateFolder() {
    struct Folder {
        std::filesystem::path m_kPath;
        ~Folder() {
            std::error_code error;
            std::filesystem::remove_all(m_kPath, error);
        }
    };
    static const Folder folder = [] {
        std::string pattern = (PrivateFolderBase() / "lodestar_fuzz_XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            pattern = (std::filesystem::temp_directory_path() / "lodestar_fuzz_XXXXXX").string();
            if (!mkdtemp(pattern.data())) {
                std::abort();
            }
        }
        return Folder{pattern};
    }();
    return folder.m_kPath;
}

// The folder "data" inside the private folder, made the data root of the path resolver on
// first use: the files a target writes there are found as the program finds its data.
inline const std::filesystem::path& PrivateDataRoot() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path made = PrivateFolder() / "data";
        std::filesystem::create_directories(made);
        platform::PathResolver::Instance().SetDataRoot(made.string());
        return made;
    }();
    return root;
}

// Writes the bytes as the whole file (made with its folders when missing, so the path
// resolver is told to look again).
inline void WriteFile(const std::filesystem::path& path, const std::uint8_t* data,
                      std::size_t size) {
    const bool existed = std::filesystem::exists(path);
    if (!existed) {
        std::filesystem::create_directories(path.parent_path());
    }
    // Unbuffered: the bytes go out in one write, without a stream buffer made per file.
    std::ofstream out;
    out.rdbuf()->pubsetbuf(nullptr, 0);
    out.open(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!existed) {
        platform::PathResolver::Instance().ForgetListings();
    }
}

} // namespace fuzzing
