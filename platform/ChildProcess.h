#pragma once
// A program started with its standard input and output on pipes of ours: the tools that
// drive and measure the client (the development server in tests, the start-up benchmark)
// feed it lines and read what it prints. Programs start with an argument vector, never
// through a shell. The child is killed and reaped when the object goes.

#include "platform/Process.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Processor time a finished child used, in seconds.
struct ChildUsage {
    double m_dUserSeconds = 0.0;
    double m_dSystemSeconds = 0.0;
};

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Starts the program with pipes on its standard input and output and these variables
    // added to our environment (a name given twice takes the later value). False when it
    // could not be started; a second start while one runs is refused.
    bool Start(const SpawnRequest& request,
               const std::vector<std::pair<std::string, std::string>>& environment = {});
    bool IsRunning() const { return m_iPid > 0; }
    pid_t Id() const { return m_iPid; }

    // Writes every byte to its input; false when the child no longer reads.
    bool Write(const std::string& bytes);
    // Closes its input: a program reading it sees the end.
    void CloseInput();
    // Appends what its output holds within `timeoutMs` (0 polls) to `out`. The bytes read;
    // 0 on time-out or once the output ended (see OutputEnded).
    std::size_t Read(std::string& out, int timeoutMs);
    bool OutputEnded() const { return m_iOutput < 0; }

    // Waits at most `timeoutMs` for the child to exit; its exit status (0-255), or -1 when
    // it is still running, was killed by a signal, or is not running. `usage`, when given,
    // receives the processor time of a child that exited.
    int Wait(int timeoutMs, ChildUsage* usage = nullptr);
    // Asks the child to stop (SIGTERM); Kill stops it at once (SIGKILL) and reaps it.
    void Terminate();
    void Kill();

private:
    void CloseOutput();

    pid_t m_iPid = -1;
    int m_iInput = -1;
    int m_iOutput = -1;
};

} // namespace platform
