// The main window: made only where a player can see it.

#include "platform/AppWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <optional>
#include <utility>
#include <vector>
#include <string>

namespace {

// Sets or unsets environment variables for the test's length.
class EnvironmentPatch {
public:
    void Set(const char* name, const char* value) {
        const char* before = std::getenv(name);
        m_kSaved.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvironmentPatch() {
        for (auto it = m_kSaved.rbegin(); it != m_kSaved.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_kSaved;
};

TEST(AppWindowTest, WithoutADisplayNoWindowIsMadeAndTheReasonSaysWhatToDo) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video part runs already";
    EnvironmentPatch environment;
    environment.Set("SDL_VIDEODRIVER", nullptr);
    environment.Set("DISPLAY", nullptr);
    environment.Set("WAYLAND_DISPLAY", nullptr);
    std::string error;
    const HWND window = platform::CreateMainWindow("unseen", 320, 240, &error);
    EXPECT_EQ(window, nullptr);
    if (window) {
        platform::DestroyMainWindow(window);
    }
    EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;
    EXPECT_NE(error.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << error;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video part was left running";

    // Asked for by name, the offscreen driver is a window nobody sees on purpose.
    environment.Set("SDL_VIDEODRIVER", "offscreen");
    EXPECT_EQ(platform::MissingDisplayReason(), "");
}

// A private X server without a window manager (Xvfb picks a free display number and
// writes it to a pipe); stopped with the object.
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

    // Empty when the server did not start.
    const std::string& Display() const { return m_kDisplay; }

private:
    pid_t m_iPid = -1;
    std::string m_kDisplay;
};

// Full screen asked for on an X server without a window manager is not carried out, while
// SDL takes the window for desktop-sized: the size the program draws at is the one the
// window really has.
TEST(AppWindowTest, ARefusedFullScreenLeavesTheWindowItsRealSize) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video part runs already";
    if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no Xvfb";
    }
    PrivateXServer server(1280, 1024);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    EnvironmentPatch environment;
    environment.Set("DISPLAY", server.Display().c_str());
    environment.Set("SDL_VIDEODRIVER", "x11");
    std::string error;
    const HWND window = platform::CreateMainWindow("fits", 800, 600, &error);
    ASSERT_NE(window, nullptr) << error;
    platform::SetWindowFullScreen(window, true);
    int sdlWidth = 0;
    int sdlHeight = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window), &sdlWidth, &sdlHeight);
    std::int32_t width = 0;
    std::int32_t height = 0;
    EXPECT_TRUE(platform::GetClientSize(window, width, height));
    platform::DestroyMainWindow(window);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    // What SDL believes (the case this guards against, when SDL still behaves so).
    if (sdlWidth != 800) {
        EXPECT_EQ(sdlWidth, 1280);
    }
}

} // namespace
