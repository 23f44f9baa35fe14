// The main window: made only where a player can see it.

#include "platform/AppWindow.h"
#include "platform/SdlInputInjection.h"
#include "platform/WindowMessages.h"
#include "tests/support/EnvironmentPatch.h"
#include "tests/support/PrivateXServer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Made in a child process, as below: the OpenGL driver SDL tries keeps allocations of a
// library it unloads again.
TEST(AppWindowTest, WithoutADisplayNoWindowIsMadeAndTheReasonSaysWhatToDo) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video part runs already";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        std::string error;
        const HWND window = platform::CreateMainWindow("unseen", 320, 240, &error);
        const bool explained = error.find("DISPLAY") != std::string::npos &&
                               error.find("SDL_VIDEODRIVER=offscreen") != std::string::npos;
        ::_exit(window ? 2 : explained ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "a window nobody sees was made";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the reason does not say what to do";

    // Asked for by name, the offscreen driver is a window nobody sees on purpose.
    EnvironmentPatch environment;
    environment.Set("SDL_VIDEODRIVER", "offscreen");
    EXPECT_EQ(platform::MissingDisplayReason(), "");
}

// Full screen asked for on an X server without a window manager is not carried out, while
// SDL takes the window for desktop-sized: the size the program draws at is the one the
// window really has. The window is made in a child process: the X11 OpenGL driver keeps
// allocations of a library it unloads again, which the leak check would report.
TEST(AppWindowTest, ARefusedFullScreenLeavesTheWindowItsRealSize) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video part runs already";
    PrivateXServer server(1280, 1024);
    if (server.Display().empty()) {
        GTEST_SKIP() << "no X server (Xvfb) could be started";
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("DISPLAY", server.Display().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        std::string error;
        const HWND window = platform::CreateMainWindow("fits", 800, 600, &error);
        if (!window) {
            ::_exit(2);
        }
        platform::SetWindowFullScreen(window, true);
        std::int32_t width = 0;
        std::int32_t height = 0;
        const bool sized = platform::GetClientSize(window, width, height);
        ::_exit(sized && width == 800 && height == 600 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "no window on the X server";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the window's size is not the one it really got";
}

// The headless driver keeps no focus of its own: there a window has the focus its last
// focus event (taken through the message queue) gave it, as the frame rate sees it.
TEST(AppWindowTest, WithoutAWindowSystemTheFocusEventsGiveTheFocus) {
    EnvironmentPatch environment;
    environment.Set("SDL_VIDEODRIVER", "offscreen");
    platform::SdlInputSession first(false);
    ASSERT_TRUE(first.IsReady()) << first.GetError();
    const HWND window = static_cast<HWND>(first.GetWindow());
    platform::WindowMessage message;
    auto pump = [&message] {
        while (platform::PeekWindowMessage(message)) {
        }
    };
    pump();
    EXPECT_FALSE(platform::HasInputFocus(window)) << "no focus before any event";

    // Another window's focus events leave this one's as it is.
    SDL_Window* other = SDL_CreateWindow("other", 0, 0, 32, 32, SDL_WINDOW_HIDDEN);
    ASSERT_NE(other, nullptr) << SDL_GetError();
    const std::uint32_t otherId = SDL_GetWindowID(other);
    auto pushOther = [otherId](bool gained) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = otherId;
        event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        return SDL_PushEvent(&event) == 1;
    };
    struct Step {
        const char* name;
        bool ownEvent;
        bool gained;
        bool focused;
    };
    const Step steps[] = {
        {"gained", true, true, true},
        {"the other window's loss", false, false, true},
        {"lost", true, false, false},
        {"the other window's gain", false, true, false},
        {"gained again", true, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(step.ownEvent ? first.PushFocus(step.gained) : pushOther(step.gained));
        if (step.ownEvent) {
            EXPECT_EQ(platform::HasInputFocus(window), !step.focused) << "before the queue took it";
        }
        pump();
        EXPECT_EQ(platform::HasInputFocus(window), step.focused);
    }
    EXPECT_TRUE(platform::HasInputFocus(static_cast<HWND>(other))) << "its own last event";
    SDL_DestroyWindow(other);
}

} // namespace
