/*
 * Runs the development server as a child process and turns its text output into answers for tests.
 * ReadLines moves finished lines from m_kPartial into m_kLines and m_kTranscript; WaitFor, Take
 * and Command then pick lines out of m_kLines by prefix, and a picked line is gone for later
 * searches. Start comes first: it clears the state of an earlier run and keeps the first announced
 * port, while RolePort reads further announcements when asked.
 */
#include "tests/app/DevServerProcess.h"

#include "tests/support/TestVariable.h"

#include <chrono>
#include <cstdlib>

namespace {

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

DevServerProcess::~DevServerProcess() {
    Stop();
}

bool DevServerProcess::Start(const std::vector<std::string>& arguments) {
    m_kError.clear();
    const std::string kPath = TestVariable("DEVSERVER_PATH");
    if (kPath.empty()) {
        m_kError = "DEVSERVER_PATH is not set";
        return false;
    }
    platform::SpawnRequest kRequest;
    kRequest.m_kProgram = kPath;
    // Port 0 lets the system choose; the number is then learnt from the server's "listening" line.
    kRequest.m_kArguments = {"--port", "0"};
    kRequest.m_kArguments.insert(kRequest.m_kArguments.end(), arguments.begin(), arguments.end());
    if (!m_kServer.Start(kRequest)) {
        m_kError = "the development server " + kPath + " does not start";
        return false;
    }
    m_kRolePorts.clear();
    m_kPartial.clear();
    m_kLines.clear();
    m_kTranscript.clear();
    m_usPort = ReadListening(kTestEventWaitMs);
    if (m_usPort == 0) {
        m_kError = "the development server " + kPath + " named no port";
    }
    return m_usPort != 0;
}

unsigned short DevServerProcess::ReadListening(int timeoutMs) {
    // The prefix, with its space, is 10 characters long, hence the 10s below. From "listening 5001
    // zone", atoi reads 5001 and stops at the space at index 14, and the role is the text from
    // index 15.
    const std::string kLine = WaitFor("listening ", timeoutMs);
    if (kLine.empty()) {
        return 0;
    }
    const unsigned short usPort = static_cast<unsigned short>(std::atoi(kLine.c_str() + 10));
    const std::size_t uiRole = kLine.find(' ', 10);
    if (uiRole != std::string::npos) {
        m_kRolePorts[kLine.substr(uiRole + 1)] = usPort;
    }
    return usPort;
}

unsigned short DevServerProcess::RolePort(const std::string& role) {
    for (;;) {
        const auto it = m_kRolePorts.find(role);
        if (it != m_kRolePorts.end()) {
            return it->second;
        }
        // Each pass consumes one announcement, and that may name another role, so the map is
        // searched again. The time limit applies to each announcement, not to the whole call.
        if (ReadListening(kTestEventWaitMs) == 0) {
            return 0;
        }
    }
}

bool DevServerProcess::ReadLines(int timeoutMs) {
    if (m_kServer.Read(m_kPartial, timeoutMs) == 0) {
        return false;
    }
    std::size_t uiEnd = 0;
    // One read may bring several lines or half of one. The text after the last newline stays in
    // m_kPartial and is completed by a later read.
    while ((uiEnd = m_kPartial.find('\n')) != std::string::npos) {
        m_kLines.push_back(m_kPartial.substr(0, uiEnd));
        m_kTranscript.append(m_kPartial, 0, uiEnd + 1);
        m_kPartial.erase(0, uiEnd + 1);
    }
    return true;
}
std::string DevServerProcess::WaitFor(const std::string& prefix, int timeoutMs) {
    const long long llEnd = NowMs() + timeoutMs;
    for (;;) {
        for (auto it = m_kLines.begin(); it != m_kLines.end(); ++it) {
            if (StartsWith(*it, prefix)) {
                std::string kLine = *it;
                m_kLines.erase(it);
                return kLine;
            }
        }
        // The stored lines are searched before this check, so a timeout of 0 still finds a line
        // that has already been read, and lines from the final read are searched before the ended
        // output gives up.
        const long long llLeft = llEnd - NowMs();
        if (llLeft <= 0 || m_kServer.OutputEnded()) {
            return {};
        }
        ReadLines(static_cast<int>(llLeft));
    }
}

std::vector<std::string> DevServerProcess::Take(const std::string& prefix) {
    std::vector<std::string> kTaken;
    for (auto it = m_kLines.begin(); it != m_kLines.end();) {
        if (StartsWith(*it, prefix)) {
            kTaken.push_back(*it);
            it = m_kLines.erase(it);
        } else {
            ++it;
        }
    }
    return kTaken;
}

std::string DevServerProcess::Transcript() const {
    // The unfinished last line is added, so output cut off before its newline still shows.
    return m_kTranscript + m_kPartial;
}

void DevServerProcess::Drain(int timeoutMs) {
    const long long llEnd = NowMs() + timeoutMs;
    while (NowMs() < llEnd) {
        ReadLines(static_cast<int>(llEnd - NowMs()));
    }
}

bool DevServerProcess::Command(const std::string& line) {
    if (!m_kServer.Write(line + "\n")) {
        return false;
    }
    // The reply is matched on the command's first word: "kick 7" waits for "ok kick". Without a
    // space, find gives npos and substr takes the whole line.
    const std::string kWord = line.substr(0, line.find(' '));
    const long long llEnd = NowMs() + kTestEventWaitMs;
    while (NowMs() < llEnd) {
        // Both searches pass 0 and so look only at stored lines; the waiting is done by ReadLines
        // below.
        if (!WaitFor("error", 0).empty()) {
            return false;
        }
        if (!WaitFor("ok " + kWord, 0).empty()) {
            return true;
        }
        // A read that brings nothing may just have timed out, so the wait is given up early only
        // when the output has ended too.
        if (!ReadLines(static_cast<int>(llEnd - NowMs())) && m_kServer.OutputEnded()) {
            return false;
        }
    }
    return false;
}

void DevServerProcess::Kill() {
    m_kServer.Kill();
}

void DevServerProcess::Stop() {
    m_kServer.CloseInput(); // the end of its input stops the server
    if (m_kServer.IsRunning() && m_kServer.Wait(3000) < 0) {
        m_kServer.Kill();
    }
}
