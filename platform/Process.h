#pragma once
// Starting other programs. Programs are started with an argument vector, never through a
// shell, so nothing taken from data or the network is ever parsed as a command line.
// Web pages open in the system browser through "xdg-open", and only http and https
// addresses are handed over.

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

struct SpawnRequest {
    // The program: a path, or a name looked up in PATH.
    std::string m_kProgram;
    // Arguments after the program name (argv[1] onwards).
    std::vector<std::string> m_kArguments;
    // The child's working folder; empty keeps ours.
    std::string m_kWorkingFolder;
};

// Starts the program; the process id, or 0 when it could not be started (logged). The
// child is not waited for here: see WaitForProcess.
pid_t SpawnProcess(const SpawnRequest& request);

// Waits for a child started by SpawnProcess; its exit status (0-255), or -1 when it did
// not exit normally or is not our child.
int WaitForProcess(pid_t pid);

// A copy of this process (fork): 0 in the copy, the copy's process id here, or -1 when
// no copy could be made. The copy is waited for with WaitForProcess. Only for a process
// with one thread (the copy keeps only the calling one).
pid_t ForkProcess();

// The processor seconds (user and system) of this process's ended children that were
// waited for, and of theirs: the difference across a WaitForProcess is what that child
// cost.
double WaitedChildrenCpuSeconds();

// This process's id.
pid_t CurrentProcessId();

// True while a process of this id exists (ours or another user's); false once it has
// ended.
bool ProcessExists(pid_t pid);

// True for an "http://" or "https://" address (scheme in any case) with something after
// the scheme and no control characters.
bool IsWebAddress(std::string_view url);

// Opens a web address in the system browser ("xdg-open" from PATH); the process id of
// xdg-open, or 0 when the address is refused or xdg-open cannot be started.
pid_t OpenWebAddress(std::string_view url);

} // namespace platform
