#pragma once
// Runs a test body in a child process on a private X server through SDL's X11 driver: the
// X11 OpenGL driver keeps allocations of a library it unloads again, which the leak check
// in the test process would report.

#include "tests/support/PrivateXServer.h"

#include <cstdlib>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

// The body's result, kNoXServerChild when the server did not start or no child could be
// made, 255 when the child did not exit.
constexpr int kNoXServerChild = -1;
inline int RunInXServerChild(const PrivateXServer& server, const std::function<int()>& body) {
    if (server.Display().empty()) {
        return kNoXServerChild;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return kNoXServerChild;
    }
    if (child == 0) {
        ::setenv("DISPLAY", server.Display().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return 255;
    }
    return WEXITSTATUS(status);
}
