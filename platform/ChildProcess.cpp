/*
 * Runs a program with its standard input and output joined to two pipes and tracks it by process
 * id and two descriptors, where -1 means none. Start sets all three; Write and Read use the pipes,
 * and closing the input is how the child learns that no more is coming. The process id stays set
 * until Wait or Kill reaps the child, even if it has already exited, and only then can Start be
 * used again. The output pipe outlives the child, so its last output can still be read after Wait.
 */
#include "platform/ChildProcess.h"

#include "platform/Log.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

using ChildProcessClock = std::chrono::steady_clock;

// Our environment with the additions, as "NAME=value" texts.
std::vector<std::string> ChildEnvironment(
    const std::vector<std::pair<std::string, std::string>>& additions) {
    // Keyed by name so an addition replaces the inherited value instead of standing beside it. The
    // split is at the first equals sign: "A=b=c" gives name A and value "b=c". Entries without one
    // are left out.
    std::map<std::string, std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals) {
            variables[std::string(*entry, static_cast<std::size_t>(equals - *entry))] = equals + 1;
        }
    }
    for (const auto& [name, value] : additions) {
        variables[name] = value;
    }
    std::vector<std::string> texts;
    texts.reserve(variables.size());
    for (const auto& [name, value] : variables) {
        texts.push_back(name + "=" + value);
    }
    return texts;
}

double ChildSeconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

} // namespace

// The input closes first, then Kill blocks until the child is reaped, so no zombie remains.
ChildProcess::~ChildProcess() {
    CloseInput();
    Kill();
    CloseOutput();
}

bool ChildProcess::Start(const SpawnRequest& request,
                         const std::vector<std::pair<std::string, std::string>>& environment) {
    if (m_iPid > 0 || request.m_kProgram.empty()) {
        return false;
    }
    CloseInput(); // what is left of an earlier run
    CloseOutput();
    // In each pair [0] is the reading end and [1] the writing end. Close-on-exec keeps our ends
    // out of the child; if it inherited the writing end of its own input, it would never see that
    // input end.
    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0) {
        return false;
    }
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return false;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(request.m_kProgram.c_str()));
    for (const std::string& argument : request.m_kArguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // The pointers in envp refer into these strings, so the vector must stay alive and unchanged
    // until the spawn call returns. The argv pointers depend on the request in the same way.
    std::vector<std::string> variables = ChildEnvironment(environment);
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    int error = posix_spawn_file_actions_init(&actions);
    if (error == 0) {
        // dup2 clears close-on-exec on the copies the child keeps.
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        if (!request.m_kWorkingFolder.empty()) {
            posix_spawn_file_actions_addchdir_np(&actions, request.m_kWorkingFolder.c_str());
        }
        pid_t pid = 0;
        // Looks the program up in PATH when its name has no slash, and returns the error number
        // itself rather than setting errno.
        error = posix_spawnp(&pid, request.m_kProgram.c_str(), &actions, nullptr, argv.data(),
                             envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (error == 0) {
            m_iPid = pid;
        }
    }
    ::close(input[0]);
    ::close(output[1]);
    // By now the child's ends are closed on our side, on success and failure alike. A writing end
    // of the output kept open here would stop Read from ever seeing the end.
    if (m_iPid <= 0) {
        ::close(input[1]);
        ::close(output[0]);
        m_iPid = -1;
        Log(LogLevel::Warning, "cannot start %s: %s", request.m_kProgram.c_str(),
            std::strerror(error));
        return false;
    }
    m_iInput = input[1];
    m_iOutput = output[0];
    return true;
}

// Loops over partial writes and blocks while the pipe is full, so a large text waits for the child
// to read. False can follow a partial write.
bool ChildProcess::Write(const std::string& bytes) {
    if (m_iInput < 0) {
        return false;
    }
    // A child that closed its input must not end us with SIGPIPE.
    struct sigaction ignore {};
    struct sigaction old {};
    // With the signal ignored, writing to a closed pipe fails with an error that ends the loop.
    // The setting is process-wide, so the former one is put back afterwards.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(m_iInput, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    ::sigaction(SIGPIPE, &old, nullptr);
    return done == bytes.size();
}

void ChildProcess::CloseInput() {
    if (m_iInput >= 0) {
        ::close(m_iInput);
        m_iInput = -1;
    }
}

void ChildProcess::CloseOutput() {
    if (m_iOutput >= 0) {
        ::close(m_iOutput);
        m_iOutput = -1;
    }
}

// Makes one wait and one read, so a call returns at most 65536 bytes; call it again until the
// output has ended to collect everything.
std::size_t ChildProcess::Read(std::string& out, int timeoutMs) {
    if (m_iOutput < 0) {
        return 0;
    }
    pollfd entry{m_iOutput, POLLIN, 0};
    int ready;
    do {
        // A negative time-out would make poll wait forever, so it is taken as 0. An interrupted
        // wait starts again with the full time.
        ready = ::poll(&entry, 1, timeoutMs < 0 ? 0 : timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
        return 0;
    }
    char buffer[65536];
    ssize_t count;
    do {
        count = ::read(m_iOutput, buffer, sizeof(buffer));
    } while (count < 0 && errno == EINTR);
    // A closed pipe also counts as ready, and the read then gives 0. Closing our end here is what
    // makes OutputEnded true.
    if (count <= 0) {
        CloseOutput();
        return 0;
    }
    out.append(buffer, static_cast<std::size_t>(count));
    return static_cast<std::size_t>(count);
}

int ChildProcess::Wait(int timeoutMs, ChildUsage* usage) {
    if (m_iPid <= 0) {
        return -1;
    }
    const auto end = ChildProcessClock::now() + std::chrono::milliseconds(timeoutMs);
    // Polls every 5 ms, because wait4 has no time-out. The child is checked before the clock, so a
    // time-out of 0 still collects one that has already exited.
    for (;;) {
        int status = 0;
        rusage used {};
        const pid_t result = ::wait4(m_iPid, &status, WNOHANG, &used);
        if (result == m_iPid) {
            m_iPid = -1;
            if (usage) {
                usage->m_dUserSeconds = ChildSeconds(used.ru_utime);
                usage->m_dSystemSeconds = ChildSeconds(used.ru_stime);
            }
            // A child ended by a signal gives -1 too, but it has been reaped and its usage filled
            // in; IsRunning tells this apart from a time-out.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (result < 0 && errno != EINTR) {
            m_iPid = -1; // not our child any more
            return -1;
        }
        if (ChildProcessClock::now() >= end) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Only sends the signal; the child still has to be reaped by Wait or Kill.
void ChildProcess::Terminate() {
    if (m_iPid > 0) {
        ::kill(m_iPid, SIGTERM);
    }
}

void ChildProcess::Kill() {
    if (m_iPid > 0) {
        ::kill(m_iPid, SIGKILL);
        // Blocks until the child is gone and discards its status and usage.
        while (::waitpid(m_iPid, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_iPid = -1;
    }
}

} // namespace platform
