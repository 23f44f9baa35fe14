#pragma once
// A private X server without a window manager, as a player's display may be: Xvfb started
// with a screen of the given size on a display number it picks itself (written to a pipe),
// stopped with the object. Display() is empty when it did not start (no Xvfb).

#include <csignal>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

class PrivateXServer {
public:
    PrivateXServer(int width, int height) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const std::string fd = std::to_string(fds[1]);
        m_iPid = ::fork();
        if (m_iPid == 0) {
            ::close(fds[0]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (m_iPid > 0 && ::poll(&wait, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 &&
               c != '\n') {
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty()) {
            m_kDisplay = ":" + number;
        }
    }
    ~PrivateXServer() {
        if (m_iPid > 0) {
            ::kill(m_iPid, SIGTERM);
            ::waitpid(m_iPid, nullptr, 0);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const std::string& Display() const { return m_kDisplay; }

private:
    pid_t m_iPid = -1;
    std::string m_kDisplay;
};
