#include "tests/app/DevServerProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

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
    const char* pcPath = std::getenv("DEVSERVER_PATH");
    if (!pcPath || !*pcPath) {
        return false;
    }
    int aiIn[2];
    int aiOut[2];
    if (pipe2(aiIn, O_CLOEXEC) != 0) {
        return false;
    }
    if (pipe2(aiOut, O_CLOEXEC) != 0) {
        close(aiIn[0]);
        close(aiIn[1]);
        return false;
    }
    std::vector<std::string> kArgs = {pcPath, "--port", "0"};
    kArgs.insert(kArgs.end(), arguments.begin(), arguments.end());
    std::vector<char*> kArgv;
    for (std::string& kArg : kArgs) {
        kArgv.push_back(kArg.data());
    }
    kArgv.push_back(nullptr);
    m_iPid = fork();
    if (m_iPid == 0) {
        dup2(aiIn[0], STDIN_FILENO);
        dup2(aiOut[1], STDOUT_FILENO);
        execv(kArgv[0], kArgv.data());
        _exit(127);
    }
    close(aiIn[0]);
    close(aiOut[1]);
    m_iToServer = aiIn[1];
    m_iFromServer = aiOut[0];
    if (m_iPid < 0) {
        Stop();
        return false;
    }
    const std::string kLine = WaitFor("listening ");
    if (kLine.empty()) {
        return false;
    }
    m_usPort = static_cast<unsigned short>(std::atoi(kLine.c_str() + 10));
    return m_usPort != 0;
}

bool DevServerProcess::ReadLines(int timeoutMs) {
    if (m_iFromServer < 0) {
        return false;
    }
    pollfd kEntry{m_iFromServer, POLLIN, 0};
    if (poll(&kEntry, 1, timeoutMs) <= 0) {
        return false;
    }
    char acBuffer[65536];
    const ssize_t iCount = read(m_iFromServer, acBuffer, sizeof(acBuffer));
    if (iCount <= 0) {
        close(m_iFromServer);
        m_iFromServer = -1;
        return false;
    }
    m_kPartial.append(acBuffer, static_cast<std::size_t>(iCount));
    std::size_t uiEnd = 0;
    while ((uiEnd = m_kPartial.find('\n')) != std::string::npos) {
        m_kLines.push_back(m_kPartial.substr(0, uiEnd));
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
        const long long llLeft = llEnd - NowMs();
        if (llLeft <= 0 || m_iFromServer < 0) {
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

void DevServerProcess::Drain(int timeoutMs) {
    const long long llEnd = NowMs() + timeoutMs;
    while (NowMs() < llEnd) {
        ReadLines(static_cast<int>(llEnd - NowMs()));
    }
}

bool DevServerProcess::Command(const std::string& line) {
    if (m_iToServer < 0) {
        return false;
    }
    const std::string kText = line + "\n";
    if (write(m_iToServer, kText.data(), kText.size()) != static_cast<ssize_t>(kText.size())) {
        return false;
    }
    const std::string kWord = line.substr(0, line.find(' '));
    const long long llEnd = NowMs() + 5000;
    while (NowMs() < llEnd) {
        if (!WaitFor("error", 0).empty()) {
            return false;
        }
        if (!WaitFor("ok " + kWord, 0).empty()) {
            return true;
        }
        if (!ReadLines(static_cast<int>(llEnd - NowMs())) && m_iFromServer < 0) {
            return false;
        }
    }
    return false;
}

void DevServerProcess::Kill() {
    if (m_iPid > 0) {
        kill(m_iPid, SIGKILL);
        waitpid(m_iPid, nullptr, 0);
        m_iPid = -1;
    }
}

void DevServerProcess::Stop() {
    if (m_iToServer >= 0) {
        close(m_iToServer); // the end of its input stops the server
        m_iToServer = -1;
    }
    if (m_iPid > 0) {
        const long long llEnd = NowMs() + 3000;
        while (NowMs() < llEnd) {
            if (waitpid(m_iPid, nullptr, WNOHANG) == m_iPid) {
                m_iPid = -1;
                break;
            }
            usleep(10000);
        }
        Kill();
    }
    if (m_iFromServer >= 0) {
        close(m_iFromServer);
        m_iFromServer = -1;
    }
}
