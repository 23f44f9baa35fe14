// Fatal-signal handler writing a crash log with a backtrace.

#include "platform/CrashHandler.h"

#include "platform/UserFolders.h"

#include <array>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace platform {

namespace {

// The position in this list is also the index into m_akOld, so the previous action of kSignals[i]
// is saved in and restored from m_akOld[i].
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kMaxAttached = 16;
constexpr std::size_t kPathSize = 1024;

// Everything the handler reads sits here in fixed-size arrays, so it needs no heap allocation,
// which a crash may have left unusable.
struct CrashState {
    bool m_bInstalled = false;
    char m_acPath[kPathSize] = {};
    char m_acHeader[512] = {};
    std::array<std::array<char, kPathSize>, kMaxAttached> m_akAttached{};
    std::size_t m_uiAttached = 0;
    // Filled only while m_bInstalled is false; saving again on a second installation would record
    // this handler as its own predecessor.
    struct sigaction m_akOld[std::size(kSignals)] = {};
    // The handler runs on this memory, because after a stack overflow the normal stack has no room
    // for it.
    std::array<char, 64 * 1024> m_acStack{};
    stack_t m_kOldStack{};
};

// InstallCrashHandler calls this before it registers the handler, so the state is already
// constructed when a signal arrives.
CrashState& State() {
    static CrashState state;
    return state;
}

// write may accept only part of the text, so the loop goes on from the first unwritten byte and
// gives up on an error or on zero progress.
void WriteText(int fd, const char* text) {
    std::size_t length = std::strlen(text);
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

// Formats by hand because printf-style functions may not be called in a signal handler. Digits
// come out lowest first and are then reversed: 11 % 10 and 1 % 10 for 11, while 10 gives '0', '1'
// and is written "10". The do loop lets 0 print one digit.
void WriteNumber(int fd, long value) {
    char digits[24];
    std::size_t n = 0;
    bool negative = value < 0;
    unsigned long v =
        negative ? static_cast<unsigned long>(-value) : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v && n < sizeof(digits) - 1);
    char text[26];
    std::size_t k = 0;
    if (negative) {
        text[k++] = '-';
    }
    while (n) {
        text[k++] = digits[--n];
    }
    text[k] = '\0';
    WriteText(fd, text);
}

// Writes header, signal, backtrace and attached files in that order, so the essentials are on disk
// before the longer copies start. If the log cannot be opened, the signal still takes its default
// action.
void OnFatalSignal(int signal, siginfo_t*, void*) {
    CrashState& state = State();
    const int fd = ::open(state.m_acPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        WriteText(fd, state.m_acHeader);
        WriteText(fd, "signal: ");
        WriteNumber(fd, signal);
        WriteText(fd, " (");
        // The abbreviation lacks the prefix, as in "SEGV", and is null for an unknown number.
        WriteText(fd, sigabbrev_np(signal) ? sigabbrev_np(signal) : "?");
        WriteText(fd, ")\nbacktrace:\n");
        void* frames[64];
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        for (std::size_t i = 0; i < state.m_uiAttached; ++i) {
            WriteText(fd, "\n----- ");
            WriteText(fd, state.m_akAttached[i].data());
            WriteText(fd, " -----\n");
            const int in = ::open(state.m_akAttached[i].data(), O_RDONLY | O_CLOEXEC);
            if (in < 0) {
                WriteText(fd, "(missing)\n");
                continue;
            }
            char buffer[4096];
            ssize_t got;
            while ((got = ::read(in, buffer, sizeof(buffer))) > 0) {
                // A short write ends the copy of this file only; the loop still tries the next
                // one.
                if (::write(fd, buffer, static_cast<std::size_t>(got)) != got) {
                    break;
                }
            }
            ::close(in);
        }
        ::close(fd);
    }
    // The default action follows (a core dump where the system keeps one).
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Keeps at most size - 1 characters and always terminates, so size must be at least 1. A
// 600-character header is cut to 511 in the 512-byte buffer.
void CopyText(char* target, std::size_t size, const std::string& text) {
    const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

} // namespace

// Path and header are rewritten on every successful call, but signal actions and the alternate
// stack are set only on the first.
bool InstallCrashHandler(const CrashReportSetup& setup) {
    CrashState& state = State();
    std::string folder = setup.m_kFolder.empty() ? LogFolder() : setup.m_kFolder;
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    // The error code is tested instead of the result, since create_directories also returns false
    // when the folder already exists.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return false;
    }
    const std::string path = folder + "crash-" + std::to_string(::getpid()) + ".log";
    // An overlong path is refused here because CopyText would shorten it to the name of a
    // different file.
    if (path.size() >= kPathSize) {
        return false;
    }
    CopyText(state.m_acPath, sizeof(state.m_acPath), path);
    CopyText(state.m_acHeader, sizeof(state.m_acHeader),
             "application: " + setup.m_kAppName + "\nversion: " + setup.m_kVersion + "\n");
    // backtrace() loads its unwinder on first use, which must not happen inside the handler.
    void* frames[2];
    ::backtrace(frames, 2);
    if (!state.m_bInstalled) {
        stack_t stack{};
        stack.ss_sp = state.m_acStack.data();
        stack.ss_size = state.m_acStack.size();
        ::sigaltstack(&stack, &state.m_kOldStack);
        struct sigaction action {};
        // SA_ONSTACK selects the alternate stack. SA_RESETHAND restores the default action on
        // entry, so the same fault inside the handler ends the process instead of recursing.
        action.sa_sigaction = &OnFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            if (::sigaction(kSignals[i], &action, &state.m_akOld[i]) != 0) {
                return false;
            }
        }
        state.m_bInstalled = true;
    }
    return true;
}

void UninstallCrashHandler() {
    CrashState& state = State();
    if (!state.m_bInstalled) {
        return;
    }
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &state.m_akOld[i], nullptr);
    }
    // The alternate stack in use before (a sanitizer's, say) comes back.
    if (state.m_kOldStack.ss_sp && !(state.m_kOldStack.ss_flags & SS_DISABLE)) {
        ::sigaltstack(&state.m_kOldStack, nullptr);
    } else {
        stack_t disable{};
        disable.ss_flags = SS_DISABLE;
        ::sigaltstack(&disable, nullptr);
    }
    state.m_bInstalled = false;
}

// Only the path is stored; the file is opened at crash time, so it need not exist yet. Attaching a
// path twice uses two slots and copies the file twice.
void AttachCrashLogFile(const std::string& path) {
    CrashState& state = State();
    if (state.m_uiAttached >= kMaxAttached || path.size() >= kPathSize) {
        return;
    }
    CopyText(state.m_akAttached[state.m_uiAttached].data(), kPathSize, path);
    ++state.m_uiAttached;
}

// Uninstalling leaves m_acPath filled, so the flag decides whether a path is reported.
std::string GetCrashLogPath() {
    return State().m_bInstalled ? std::string(State().m_acPath) : std::string();
}

} // namespace platform
