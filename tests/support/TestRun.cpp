#include "tests/support/TestRun.h"

#include "platform/Process.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace client_test {

namespace {

constexpr std::string_view kRunPrefix = "run-";

// Removes the folders of earlier runs below the root whose process has ended (a run that
// crashed leaves its folder for a look until then). Running ones are left alone.
void RemoveEndedRuns(const std::filesystem::path& root) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, kRunPrefix.size(), kRunPrefix) != 0) {
            continue;
        }
        const long pid = std::strtol(name.c_str() + kRunPrefix.size(), nullptr, 10);
        if (!platform::ProcessExists(static_cast<pid_t>(pid))) {
            std::filesystem::remove_all(entry.path(), error);
        }
    }
}

// A program whose every test starts the OpenGL device names a folder in
// CLIENT_TEST_SHARED_SHADER_CACHE: the run's user cache then keeps its translated shader
// programs there (both caches write each entry atomically, for processes side by side),
// so each program is translated once per build instead of once per run. The run's other
// cache entries stay its own. False, with the reason, when the links cannot be made.
bool ShareShaderTranslations(const char* program) {
    const char* shared = std::getenv("CLIENT_TEST_SHARED_SHADER_CACHE");
    if (!shared || !*shared) {
        return true;
    }
    const std::filesystem::path cache = platform::UserCacheFolder();
    for (const char* kept : {"hlsl", "shaders"}) {
        const std::filesystem::path target = std::filesystem::path(shared) / kept;
        std::error_code error;
        std::filesystem::create_directories(target, error);
        std::filesystem::create_directory_symlink(target, cache / kept, error);
        if (error) {
            std::fprintf(stderr, "%s: cannot share the shader cache %s: %s\n", program,
                         target.c_str(), error.message().c_str());
            return false;
        }
    }
    return true;
}

// The run's folder, for the end of the run.
std::filesystem::path g_kRunFolder;
std::string g_kProgram;

void EndPrivateRun() {
    std::error_code error;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(g_kRunFolder / "tmp", error)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    std::filesystem::remove_all(g_kRunFolder, error);
    if (left.empty()) {
        return;
    }
    std::fflush(stdout);
    for (const std::string& name : left) {
        std::fprintf(stderr, "%s left this in its temporary folder: %s\n", g_kProgram.c_str(),
                     name.c_str());
    }
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

namespace {

// Makes the run's folder with its user folders and points the variables into it; false,
// with the reason, when it cannot.
bool MakeRunFolder(const char* program) {
    const char* root = std::getenv("CLIENT_TEST_ROOT");
    if (!root || !*root) {
        std::fprintf(stderr, "%s: the test environment's variable CLIENT_TEST_ROOT is not set\n",
                     program);
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(root, error);
    RemoveEndedRuns(root);
    // The process number leads the name, so a later run can tell a crashed run's folder.
    std::string pattern = (std::filesystem::path(root) /
                           (std::string(kRunPrefix) + std::to_string(platform::CurrentProcessId()) + "-XXXXXX"))
                              .string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "%s: cannot make a run folder below CLIENT_TEST_ROOT (%s)\n", program,
                     root);
        return false;
    }
    const std::filesystem::path folder(pattern);
    struct Place {
        const char* m_pcVariable;
        const char* m_pcFolder;
    };
    static constexpr Place kPlaces[] = {
        {"HOME", "home"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"},
        {"XDG_DOCUMENTS_DIR", "docs"},
        {"XDG_RUNTIME_DIR", "runtime"},
        {"TMPDIR", "tmp"},
    };
    for (const Place& place : kPlaces) {
        const std::filesystem::path path = folder / place.m_pcFolder;
        if (!std::filesystem::create_directory(path, error) ||
            ::setenv(place.m_pcVariable, path.c_str(), 1) != 0) {
            std::fprintf(stderr, "%s: cannot make %s\n", program, path.c_str());
            std::filesystem::remove_all(folder, error);
            return false;
        }
    }
    // The runtime folder is the user's alone, as the system makes it.
    ::chmod((folder / "runtime").c_str(), 0700);
    if (!ShareShaderTranslations(program)) {
        std::filesystem::remove_all(folder, error);
        return false;
    }
    g_kRunFolder = folder;
    g_kProgram = program;
    return true;
}

} // namespace

bool BeginPrivateRun(const char* program) {
    for (const EnvironmentDefault* entry = kEnvironmentDefaults; entry->m_pcName; ++entry) {
        ::setenv(entry->m_pcName, entry->m_pcValue, 0);
    }
    if (!MakeRunFolder(program)) {
        return false;
    }
    // Registered before the tests run: it runs after the objects they leave to the exit.
    std::atexit(EndPrivateRun);
    return true;
}

bool BeginForkedRun() {
    // The end the parent arranged runs at this process's exit too, now for the new folder.
    return MakeRunFolder(g_kProgram.c_str());
}

std::vector<std::string> RunEachForked(const std::vector<std::string>& names,
                                       const std::function<int(const std::string& name)>& run) {
    std::vector<std::string> failed;
    for (const std::string& name : names) {
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t child = platform::ForkProcess();
        if (child < 0) {
            failed.push_back(name + " (no process could be made for it)");
            continue;
        }
        if (child == 0) {
            if (!g_kRunFolder.empty() && !BeginForkedRun()) {
                std::_Exit(1);
            }
            // exit, not _exit: the run's end and the sanitizers' checks run as after main.
            std::exit(run(name));
        }
        const double cpuBefore = platform::WaitedChildrenCpuSeconds();
        const int status = platform::WaitForProcess(child);
        // What each test cost the machine, for finding the expensive ones in a CI log.
        std::printf("[ processor] %s: %.1f s\n", name.c_str(),
                    platform::WaitedChildrenCpuSeconds() - cpuBefore);
        if (status > 0) {
            failed.push_back(name + " (exit status " + std::to_string(status) + ")");
        } else if (status < 0) {
            failed.push_back(name + " (did not end normally: a crash or a signal)");
        }
    }
    return failed;
}

} // namespace client_test
