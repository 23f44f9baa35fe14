// The main window: made only where a player can see it.

#include "platform/AppWindow.h"
#include "tests/support/PrivateXServer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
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

// Full screen asked for on an X server without a window manager is not carried out, while
// SDL takes the window for desktop-sized: the size the program draws at is the one the
// window really has.
TEST(AppWindowTest, ARefusedFullScreenLeavesTheWindowItsRealSize) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video part runs already";
    PrivateXServer server(1280, 1024);
    if (server.Display().empty()) {
        GTEST_SKIP() << "no X server (Xvfb) could be started";
    }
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
