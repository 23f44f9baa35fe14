/*
 * Starts and waits for child processes, reports on processes, and hands web addresses to the
 * system browser. OpenWebAddress checks the address with IsWebAddress and starts the browser
 * helper through SpawnProcess, whose returned id goes to WaitForProcess. Failures come back as
 * values, not exceptions: 0 from a start, -1 from a wait.
 */
#include "platform/Process.h"

#include "platform/Log.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

pid_t SpawnProcess(const SpawnRequest& request) {
    if (request.m_kProgram.empty()) {
        return 0;
    }
    std::vector<char*> argv;
    // Room for the program name and the closing null. The pointers refer to the request's own
    // strings, which must stay unchanged until the spawn call returns.
    argv.reserve(request.m_kArguments.size() + 2);
    argv.push_back(const_cast<char*>(request.m_kProgram.c_str()));
    for (const std::string& argument : request.m_kArguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        return 0;
    }
    // The folder change takes place in the child, so this process keeps its own.
    if (!request.m_kWorkingFolder.empty() &&
        posix_spawn_file_actions_addchdir_np(&actions, request.m_kWorkingFolder.c_str()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return 0;
    }
    pid_t pid = 0;
    // The error comes back as the return value, not through errno.
    const int error =
        posix_spawnp(&pid, request.m_kProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log(LogLevel::Warning, "cannot start %s: %s", request.m_kProgram.c_str(),
            std::strerror(error));
        return 0;
    }
    return pid;
}

pid_t ForkProcess() {
    return ::fork();
}

double WaitedChildrenCpuSeconds() {
    struct rusage used {};
    if (::getrusage(RUSAGE_CHILDREN, &used) != 0) {
        return 0.0;
    }
    // 1.5 s user and 0.25 s system time give 1.75.
    return static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
           static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) * 1e-6;
}

pid_t CurrentProcessId() {
    return ::getpid();
}

bool ProcessExists(pid_t pid) {
    // Signal 0 checks without sending anything. An error other than ESRCH, such as missing
    // permission, means the process exists; ids of 0 and below would address groups.
    return pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH);
}

int WaitForProcess(pid_t pid) {
    if (pid <= 0) {
        return -1;
    }
    int status = 0;
    pid_t result;
    // A signal handled during the wait interrupts it, so it is resumed.
    do {
        result = ::waitpid(pid, &status, 0);
    } while (result < 0 && errno == EINTR);
    if (result != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

bool IsWebAddress(std::string_view url) {
    auto startsWith = [url](std::string_view scheme) {
        // The scheme alone, with nothing after it, is refused.
        if (url.size() <= scheme.size()) {
            return false;
        }
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            if (c != scheme[i]) {
                return false;
            }
        }
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) {
        return false;
    }
    for (char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and wrongly count as control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

pid_t OpenWebAddress(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log(LogLevel::Warning, "refused to open an address that is not http or https");
        return 0;
    }
    SpawnRequest request;
    request.m_kProgram = "xdg-open";
    // The whole address is one argument, and since it starts with its scheme it cannot be taken
    // for an option.
    request.m_kArguments.emplace_back(url);
    return SpawnProcess(request);
}

} // namespace platform
