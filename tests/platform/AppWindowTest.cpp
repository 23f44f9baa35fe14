// The main window: made only where a player can see it.

#include "platform/AppWindow.h"
#include "platform/D3D9GlDevice.h"
#include "platform/LostWindowGuard.h"
#include "platform/SdlInputInjection.h"
#include "platform/WindowMessages.h"
#include "tests/platform/WindowPixel.h"
#include "tests/platform/XServerChild.h"
#include "tests/support/EnvironmentPatch.h"
#include "tests/support/PrivateXServer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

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

// Makes a window of the given client size on a private X server without a window manager,
// of the given screen size, in a child process, and runs `body` on it there: the X11 OpenGL
// driver keeps allocations of a library it unloads again, which the leak check would
// report. The child's exit status: the body's result, kNoWindow when no window was made,
// or kNoXServer when no X server could be started.
constexpr int kNoWindow = 2;
constexpr int kNoXServer = -1;

// The private X server of a screen size: the tests of one size share one, started by the
// first of them and stopped when the program ends. Each child's connection, and with it
// its window and whatever it changed, ends with the child, and the server resets itself
// when its last client has gone.
const PrivateXServer& XServerOfSize(int screenWidth, int screenHeight) {
    static std::map<std::pair<int, int>, std::unique_ptr<PrivateXServer>> servers;
    std::unique_ptr<PrivateXServer>& server = servers[{screenWidth, screenHeight}];
    if (!server) {
        server = std::make_unique<PrivateXServer>(screenWidth, screenHeight);
    }
    return *server;
}

int RunOnPrivateXServer(int screenWidth, int screenHeight, std::uint32_t width,
                        std::uint32_t height, const std::function<int(HWND)>& body) {
    const int status = RunInXServerChild(XServerOfSize(screenWidth, screenHeight), [&] {
        std::string error;
        const HWND window = platform::CreateMainWindow("fits", width, height, &error);
        return window ? body(window) : kNoWindow;
    });
    return status == kNoXServerChild ? kNoXServer : status;
}

// A device drawing into the window at its size; false (nothing made) when there is none.
bool MakeWindowDevice(HWND window, IDirect3D9*& d3d, IDirect3DDevice9*& device,
                      D3DPRESENT_PARAMETERS& parameters) {
    d3d = platform::CreateGlDirect3D9();
    device = nullptr;
    parameters = D3DPRESENT_PARAMETERS{};
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    parameters.Windowed = 1;
    if (d3d && d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                 &parameters, &device) == D3D_OK) {
        return true;
    }
    if (d3d) {
        d3d->Release();
        d3d = nullptr;
    }
    return false;
}

// Runs `body` on a window of the given client size on a private X server (as
// RunOnPrivateXServer) with a device drawing into the window at that size, released after
// it; kNoWindowDevice when no device could be made there.
constexpr int kNoWindowDevice = 3;
int RunWithWindowDevice(
    int screenWidth, int screenHeight, std::uint32_t width, std::uint32_t height,
    const std::function<int(HWND, IDirect3DDevice9*, D3DPRESENT_PARAMETERS&)>& body) {
    return RunOnPrivateXServer(screenWidth, screenHeight, width, height, [&body](HWND window) {
        IDirect3D9* d3d = nullptr;
        IDirect3DDevice9* device = nullptr;
        D3DPRESENT_PARAMETERS parameters{};
        if (!MakeWindowDevice(window, d3d, device, parameters)) {
            return kNoWindowDevice;
        }
        const int result = body(window, device, parameters);
        device->Release();
        d3d->Release();
        return result;
    });
}

// Full screen asked for on an X server without a window manager is not carried out, while
// SDL takes the window for desktop-sized: the size the program draws at is the one the
// window really has.
TEST(AppWindowTest, ARefusedFullScreenLeavesTheWindowItsRealSize) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video part runs already";
    const int status = RunOnPrivateXServer(1280, 1024, 800, 600, [](HWND window) {
        platform::SetWindowFullScreen(window, true);
        std::int32_t width = 0;
        std::int32_t height = 0;
        const bool sized = platform::GetClientSize(window, width, height);
        return sized && width == 800 && height == 600 ? 0 : 1;
    });
    if (status == kNoXServer) {
        GTEST_SKIP() << "no X server (Xvfb) could be started";
    }
    EXPECT_NE(status, kNoWindow) << "no window on the X server";
    EXPECT_EQ(status, 0) << "the window's size is not the one it really got";
}

// A window manager gave the window fewer rows than asked (a title bar on a screen no higher
// than the window): the program still works at the asked size, its picture is shown whole
// in the room the window has (scaled, centred, black bars beside it), and the pointer's
// positions there come back as the picture's. The window manager's part is played by a
// resize SDL carries out behind the program's back. In a child process, as above.
TEST(AppWindowTest, AWindowGivenLessRoomShowsTheWholePictureAndTheMouseHitsWhatIsShown) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video part runs already";
    // The asked client area, and the room the window gets: the picture is 229 x 172
    // at x 13 (256 * 172 / 192 = 229.3).
    constexpr int kWidth = 256;
    constexpr int kHeight = 192;
    constexpr int kRoomHeight = 172;
    constexpr int kNoDevice = 3;
    const int status = RunOnPrivateXServer(1024, 768, kWidth, kHeight, [](HWND window) {
        int failures = 0;
        auto check = [&failures](bool holds, const char* what) {
            if (!holds) {
                std::fprintf(stderr, "does not hold: %s\n", what);
                ++failures;
            }
        };
        SDL_SetWindowSize(static_cast<SDL_Window*>(window), kWidth, kRoomHeight);
        std::int32_t width = 0;
        std::int32_t height = 0;
        check(platform::GetClientSize(window, width, height) && width == kWidth &&
                  height == kHeight,
              "the client size is the asked one");

        // A device made at the window's size has the asked size's back buffer.
        IDirect3D9* d3d = nullptr;
        IDirect3DDevice9* device = nullptr;
        D3DPRESENT_PARAMETERS parameters{};
        if (!MakeWindowDevice(window, d3d, device, parameters)) {
            return kNoDevice;
        }
        check(parameters.BackBufferWidth == kWidth && parameters.BackBufferHeight == kHeight,
              "the back buffer has the asked size");
        // The picture's top half green, its bottom half blue.
        const D3DRECT top{0, 0, kWidth, kHeight / 2};
        const D3DRECT bottom{0, kHeight / 2, kWidth, kHeight};
        device->Clear(1, &top, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
        device->Clear(1, &bottom, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
        check(device->Present(nullptr, nullptr, nullptr) == D3D_OK, "presented");
        struct Shown {
            int m_iX;
            int m_iY;
            std::uint32_t m_uiColour;
            const char* m_pcWhat;
        };
        const Shown shown[] = {
            {128, 2, 0xFF00FF00u, "the picture's top row is at the room's top"},
            {128, kRoomHeight - 3, 0xFF0000FFu, "its bottom row at the room's bottom"},
            {15, 40, 0xFF00FF00u, "its left column right of the left bar"},
            {240, 150, 0xFF0000FFu, "its right column left of the right bar"},
            {5, 80, 0xFF000000u, "the left bar is black"},
            {kWidth - 5, 80, 0xFF000000u, "the right bar is black"},
        };
        for (const Shown& s : shown) {
            const std::uint32_t pixel = ShownWindowPixel(window, s.m_iX, s.m_iY);
            if (pixel != s.m_uiColour) {
                std::fprintf(stderr, "shown at (%d, %d): %08X\n", s.m_iX, s.m_iY, pixel);
            }
            check(pixel == s.m_uiColour, s.m_pcWhat);
        }

        // A new picture replaces the shown one; the same again (a repeated frame, whose
        // drawing the device skips) still shows it.
        for (int frame = 0; frame < 3; ++frame) {
            device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
            device->Present(nullptr, nullptr, nullptr);
            check(ShownWindowPixel(window, 128, 2) == 0xFFFF0000u &&
                      ShownWindowPixel(window, 128, kRoomHeight - 3) == 0xFFFF0000u,
                  "a new picture is shown, and shown again when it repeats");
            check(ShownWindowPixel(window, 5, 80) == 0xFF000000u, "the bars stay black");
        }

        // The pointer at the picture's bottom-right pixel (x 13 + 228) is the client
        // area's last pixel, for the cursor position and for mouse messages.
        SDL_WarpMouseInWindow(static_cast<SDL_Window*>(window), 13 + 228, kRoomHeight - 1);
        std::int32_t x = -1;
        std::int32_t y = -1;
        // The X server's motion event may come a moment after the warp.
        for (int tries = 0; tries < 500; ++tries) {
            SDL_PumpEvents();
            if (platform::GetCursorClientPosition(x, y) && x == kWidth - 1 && y == kHeight - 1) {
                break;
            }
            SDL_Delay(10);
        }
        check(x == kWidth - 1 && y == kHeight - 1, "the cursor position is the client area's");
        SDL_Event click{};
        click.type = SDL_MOUSEBUTTONDOWN;
        click.button.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window));
        click.button.button = SDL_BUTTON_LEFT;
        click.button.state = SDL_PRESSED;
        click.button.x = 13 + 114;
        click.button.y = 86;
        platform::WindowMessage message{};
        check(platform::TranslateSdlEvent(&click, &message, 1) == 1 &&
                  platform::LParamX(message.m_iLParam) == 128 &&
                  platform::LParamY(message.m_iLParam) == 96,
              "a click in the middle of the room is one in the middle of the client area");
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.windowID = click.button.windowID;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        resized.window.data1 = kWidth;
        resized.window.data2 = kRoomHeight;
        check(platform::TranslateSdlEvent(&resized, &message, 1) == 1 &&
                  platform::LParamX(message.m_iLParam) == kWidth &&
                  platform::LParamY(message.m_iLParam) == kHeight,
              "the size message carries the client size");
        device->Release();
        d3d->Release();
        return failures == 0 ? 0 : 1;
    });
    if (status == kNoXServer) {
        GTEST_SKIP() << "no X server (Xvfb) could be started";
    }
    EXPECT_NE(status, kNoWindow) << "no window on the X server";
    EXPECT_NE(status, kNoDevice) << "no drawing device for the window";
    EXPECT_EQ(status, 0) << "the picture or the pointer does not fit the room";
}

// A window that does not fit on its screen (here larger than the screen, as a window below
// a title bar is on a screen just as high) is made smaller in the asked proportions as
// soon as the message pump sees it shown; the program keeps its asked client size. In a
// child process, as above.
TEST(AppWindowTest, AWindowLargerThanItsScreenIsMadeSmallerInItsProportions) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video part runs already";
    const int status = RunOnPrivateXServer(640, 400, 800, 600, [](HWND window) {
        // 800 x 600 in 640 x 400: 533 x 400.
        int width = 0;
        int height = 0;
        platform::WindowMessage message{};
        for (int tries = 0; tries < 500 && (width != 533 || height != 400); ++tries) {
            while (platform::PeekWindowMessage(message)) {
            }
            SDL_GetWindowSize(static_cast<SDL_Window*>(window), &width, &height);
            SDL_Delay(10);
        }
        std::int32_t clientWidth = 0;
        std::int32_t clientHeight = 0;
        platform::GetClientSize(window, clientWidth, clientHeight);
        int x = -1;
        int y = -1;
        SDL_GetWindowPosition(static_cast<SDL_Window*>(window), &x, &y);
        std::fprintf(stderr, "window %d x %d at (%d, %d), client %d x %d\n", width, height, x, y,
                     clientWidth, clientHeight);
        const bool onScreen = x >= 0 && y >= 0 && x + width <= 640 && y + height <= 400;
        return width == 533 && height == 400 && onScreen && clientWidth == 800 &&
                       clientHeight == 600
                   ? 0
                   : 1;
    });
    if (status == kNoXServer) {
        GTEST_SKIP() << "no X server (Xvfb) could be started";
    }
    EXPECT_NE(status, kNoWindow) << "no window on the X server";
    EXPECT_EQ(status, 0) << "the window does not fit its screen";
}

// A refused request about the window (a wrong match or value) leaves the window working:
// the game neither closes nor ends; only an error saying the window is gone closes it.
TEST(AppWindowTest, OnlyAnErrorSayingTheWindowIsGoneClosesTheGame) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video part runs already";
    constexpr int kNoHandler = 3;
    const int status = RunOnPrivateXServer(640, 480, 160, 120, [](HWND window) {
        constexpr unsigned char kBadValue = 2;
        constexpr unsigned char kBadWindow = 3;
        constexpr unsigned char kBadMatch = 8;
        const auto closeRequests = [] {
            int closes = 0;
            platform::WindowMessage message;
            while (platform::PeekWindowMessage(message)) {
                closes += message.m_uiMessage == platform::WM_CLOSE ? 1 : 0;
            }
            return closes;
        };
        if (!ReportXErrorAboutWindow(window, kBadMatch) ||
            !ReportXErrorAboutWindow(window, kBadValue)) {
            return kNoHandler;
        }
        if (platform::WasWatchedWindowLost() || closeRequests() != 0) {
            std::fprintf(stderr, "a refused request counted as the window's loss\n");
            return 1;
        }
        ReportXErrorAboutWindow(window, kBadWindow);
        const bool lost = platform::WasWatchedWindowLost();
        const int closes = closeRequests();
        platform::DestroyMainWindow(window);
        if (!lost || closes != 1) {
            std::fprintf(stderr, "lost %d, close requests %d\n", lost ? 1 : 0, closes);
            return 1;
        }
        return 0;
    });
    if (status == kNoXServer) {
        GTEST_SKIP() << "no X server (Xvfb) could be started";
    }
    EXPECT_NE(status, kNoWindow) << "no window on the X server";
    EXPECT_NE(status, kNoHandler) << "no X error handler in place";
    EXPECT_EQ(status, 0) << "see above";
}

// Another program on the display destroys the window (not a window manager's close): the
// errors the next frames meet become one close request, and the program goes on to leave
// through its own exit, drawing and asking the window's size on the way without ending.
TEST(AppWindowTest, AWindowDestroyedByAnotherProgramAsksToCloseInsteadOfEndingTheProgram) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video part runs already";
    constexpr int kNoDevice = 3;
    constexpr int kNotDestroyed = 4;
    const int status = RunOnPrivateXServer(640, 480, 160, 120, [](HWND window) {
        IDirect3D9* d3d = nullptr;
        IDirect3DDevice9* device = nullptr;
        D3DPRESENT_PARAMETERS parameters{};
        if (!MakeWindowDevice(window, d3d, device, parameters)) {
            return kNoDevice;
        }
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
        device->Present(nullptr, nullptr, nullptr);
        if (!DestroyWindowFromOutside(window)) {
            return kNotDestroyed;
        }
        int closes = 0;
        for (std::uint32_t frame = 0; frame < 20; ++frame) {
            std::uint32_t colour = 0xFF000000u | (frame * 0x0A0A0Au);
            device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
            device->Present(nullptr, nullptr, nullptr);
            std::int32_t width = 0;
            std::int32_t height = 0;
            platform::GetClientSize(window, width, height);
            platform::WindowMessage message;
            while (platform::PeekWindowMessage(message)) {
                closes += message.m_uiMessage == platform::WM_CLOSE ? 1 : 0;
            }
        }
        device->Release();
        d3d->Release();
        platform::DestroyMainWindow(window);
        if (!platform::WasWatchedWindowLost()) {
            std::fprintf(stderr, "the lost window was not noticed\n");
            return 1;
        }
        if (closes != 1) {
            std::fprintf(stderr, "close requests: %d\n", closes);
            return 1;
        }
        return 0;
    });
    if (status == kNoXServer) {
        GTEST_SKIP() << "no X server (Xvfb) could be started";
    }
    EXPECT_NE(status, kNoWindow) << "no window on the X server";
    EXPECT_NE(status, kNoDevice) << "no device on the window";
    EXPECT_NE(status, kNotDestroyed) << "the window could not be destroyed from outside";
    EXPECT_EQ(status, 0) << "the program ended or did not ask to close (1: see above)";
}

// Mouse look puts the pointer back at a client point: in a window given less room than
// asked, the pointer lands where that client point is shown, and reads back as it.
TEST(AppWindowTest, ThePointerPutAtAClientPointReadsBackAsIt) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video part runs already";
    const int status = RunOnPrivateXServer(1024, 768, 256, 192, [](HWND window) {
        SDL_SetWindowSize(static_cast<SDL_Window*>(window), 256, 172);
        const std::int32_t points[][2] = {{128, 96}, {3, 5}, {250, 190}};
        int failures = 0;
        for (const auto& point : points) {
            if (!platform::SetCursorClientPosition(point[0], point[1])) {
                return 1;
            }
            std::int32_t x = -1;
            std::int32_t y = -1;
            // The X server reports the move as pointer motion.
            for (int pump = 0; pump < 200 && (x != point[0] || y != point[1]); ++pump) {
                platform::WindowMessage message;
                while (platform::PeekWindowMessage(message)) {
                }
                platform::GetCursorClientPosition(x, y);
                SDL_Delay(5);
            }
            // Shrunk, neighbouring client pixels may share a window pixel.
            if (std::abs(x - point[0]) > 1 || std::abs(y - point[1]) > 1) {
                std::fprintf(stderr, "put at (%d, %d), read (%d, %d)\n", point[0], point[1], x, y);
                ++failures;
            }
        }
        return failures == 0 ? 0 : 1;
    });
    if (status == kNoXServer) {
        GTEST_SKIP() << "no X server (Xvfb) could be started";
    }
    EXPECT_NE(status, kNoWindow) << "no window on the X server";
    EXPECT_EQ(status, 0) << "the pointer is not where it was put (see above)";
}

// A window given less room shows its picture scaled. A frame that changes a part of the
// picture shows only that part anew: the window then shows what a whole new picture shows,
// pixel for pixel.
TEST(AppWindowTest, AScaledPictureShownInPartsIsTheWholePicture) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video part runs already";
    constexpr int kWidth = 256;
    constexpr int kHeight = 192;
    constexpr int kRoomHeight = 172;
    constexpr int kNoDevice = 3;
    constexpr int kNotClipped = 4;
    const int status = RunOnPrivateXServer(1024, 768, kWidth, kHeight, [](HWND window) {
        SDL_SetWindowSize(static_cast<SDL_Window*>(window), kWidth, kRoomHeight);
        IDirect3D9* d3d = nullptr;
        IDirect3DDevice9* device = nullptr;
        D3DPRESENT_PARAMETERS parameters{};
        if (!MakeWindowDevice(window, d3d, device, parameters)) {
            return kNoDevice;
        }
        // A striped backdrop (so scaling mixes colours) and a block moving over it.
        auto frame = [device](int step, std::uint32_t block) {
            device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF202040u, 1.0f, 0);
            for (int stripe = 0; stripe < kWidth; stripe += 6) {
                const D3DRECT rect{stripe, 0, stripe + 3, kHeight};
                device->Clear(1, &rect, D3DCLEAR_TARGET, 0xFF80C040u, 1.0f, 0);
            }
            const D3DRECT moving{30 + step * 17, 50 + step * 5, 70 + step * 17, 95 + step * 5};
            device->Clear(1, &moving, D3DCLEAR_TARGET, block, 1.0f, 0);
            device->Present(nullptr, nullptr, nullptr);
            platform::WindowMessage message;
            while (platform::PeekWindowMessage(message)) {
            }
        };
        for (int step = 0; step < 6; ++step) {
            frame(step, 0xFFFF3020u);
        }
        const bool clipped = platform::GetGlClippedFrameCount(device) > 0;
        const std::vector<std::uint32_t> parts = ShownWindowImage(window, kWidth, kRoomHeight);
        // The same last picture, drawn and shown whole.
        platform::SetGlClippedRedraw(device, false);
        frame(2, 0xFF00FFFFu);
        frame(5, 0xFFFF3020u);
        const std::vector<std::uint32_t> whole = ShownWindowImage(window, kWidth, kRoomHeight);
        device->Release();
        d3d->Release();
        if (!clipped) {
            return kNotClipped;
        }
        int differing = 0;
        for (std::size_t i = 0; i < whole.size() && i < parts.size(); ++i) {
            differing += parts[i] != whole[i] ? 1 : 0;
        }
        if (whole.empty() || parts.size() != whole.size() || differing != 0) {
            std::fprintf(stderr, "%d of %zu pixels differ\n", differing, whole.size());
            return 1;
        }
        return 0;
    });
    if (status == kNoXServer) {
        GTEST_SKIP() << "no X server (Xvfb) could be started";
    }
    EXPECT_NE(status, kNoWindow) << "no window on the X server";
    EXPECT_NE(status, kNoDevice) << "no device on the window";
    EXPECT_NE(status, kNotClipped) << "no frame was drawn in part";
    EXPECT_EQ(status, 0) << "the picture shown in parts is not the whole picture";
}

// The application's full screen is a window spread over the desktop, and its device draws
// into it as into any window: a windowed reset of the device (the renderer made anew at the
// desktop's size) keeps the window full screen. In a child process, as above.
TEST(AppWindowTest, ADesktopFullScreenStaysFullScreenThroughAWindowedReset) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video part runs already";
    constexpr int kNotFullScreen = 4;
    const int status = RunWithWindowDevice(
        640, 480, 320, 240,
        [](HWND window, IDirect3DDevice9* device, D3DPRESENT_PARAMETERS& parameters) {
            if (!platform::SetWindowFullScreen(window, true) ||
                !platform::IsWindowFullScreen(window)) {
                return kNotFullScreen;
            }
            parameters.BackBufferWidth = 640;
            parameters.BackBufferHeight = 480;
            const bool reset = device->Reset(&parameters) == D3D_OK;
            return reset && platform::IsWindowFullScreen(window) ? 0 : 1;
        });
    if (status == kNoXServer) {
        GTEST_SKIP() << "no X server (Xvfb) could be started";
    }
    EXPECT_NE(status, kNoWindow) << "no window on the X server";
    EXPECT_NE(status, kNoWindowDevice) << "no device on the window";
    EXPECT_NE(status, kNotFullScreen) << "the window did not go full screen";
    EXPECT_EQ(status, 0) << "the windowed reset took the window out of full screen";
}

// The window changes size after pictures were shown, the last of them in part (a window
// manager, or the player, made it smaller, then larger again): the next pictures stand
// whole and in their place in the new room, also when only a part of them changes. In a
// child process, as above.
TEST(AppWindowTest, AWindowResizedAfterItsFirstPicturesShowsThemWholeInItsNewRoom) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video part runs already";
    constexpr int kWidth = 256;
    constexpr int kHeight = 192;
    const int status = RunWithWindowDevice(
        1024, 768, kWidth, kHeight,
        [](HWND window, IDirect3DDevice9* device, D3DPRESENT_PARAMETERS&) {
            // The picture's top half green, its bottom half blue, with a small mark in its
            // top-left corner that blinks: a frame that changes only the mark is shown in part,
            // and the window keeps the rest.
            int blink = 0;
            auto frames = [device, &blink](int count) {
                for (int i = 0; i < count; ++i) {
                    const D3DRECT top{0, 0, kWidth, kHeight / 2};
                    const D3DRECT bottom{0, kHeight / 2, kWidth, kHeight};
                    const D3DRECT mark{4, 4, 12, 12};
                    device->Clear(1, &top, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
                    device->Clear(1, &bottom, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
                    device->Clear(1, &mark, D3DCLEAR_TARGET,
                                  (++blink & 1) ? 0xFFFF0000u : 0xFF000000u, 1.0f, 0);
                    device->Present(nullptr, nullptr, nullptr);
                    platform::WindowMessage message;
                    while (platform::PeekWindowMessage(message)) {
                    }
                }
            };
            frames(3);
            int failures = 0;
            struct Room {
                int m_iWidth;
                int m_iHeight;
                int m_iPictureX; // where the scaled picture begins
                int m_iPictureWidth;
            };
            // 256 x 192 in 256 x 120: 160 x 120 at x 48; in 300 x 192: 256 x 192 at x 22; back
            // in its own size: unscaled.
            const Room rooms[] = {
                {kWidth, 120, 48, 160}, {300, kHeight, 22, 256}, {kWidth, kHeight, 0, kWidth}};
            for (const Room& room : rooms) {
                SDL_SetWindowSize(static_cast<SDL_Window*>(window), room.m_iWidth, room.m_iHeight);
                // The X server carries the resize out; the window's events come with it.
                for (int tries = 0; tries < 200; ++tries) {
                    SDL_PumpEvents();
                    int w = 0;
                    int h = 0;
                    SDL_GetWindowSize(static_cast<SDL_Window*>(window), &w, &h);
                    if (w == room.m_iWidth && h == room.m_iHeight) {
                        break;
                    }
                    SDL_Delay(10);
                }
                frames(4);
                const int middle = room.m_iPictureX + room.m_iPictureWidth / 2;
                const std::uint32_t top = ShownWindowPixel(window, middle, 2);
                const std::uint32_t bottom = ShownWindowPixel(window, middle, room.m_iHeight - 3);
                if (top != 0xFF00FF00u || bottom != 0xFF0000FFu) {
                    std::fprintf(stderr, "room %dx%d: top %08X, bottom %08X\n", room.m_iWidth,
                                 room.m_iHeight, top, bottom);
                    ++failures;
                }
                if (room.m_iPictureX > 2 && ShownWindowPixel(window, room.m_iPictureX / 2,
                                                             room.m_iHeight / 2) != 0xFF000000u) {
                    std::fprintf(stderr, "room %dx%d: the bar is not black\n", room.m_iWidth,
                                 room.m_iHeight);
                    ++failures;
                }
            }
            return failures == 0 ? 0 : 1;
        });
    if (status == kNoXServer) {
        GTEST_SKIP() << "no X server (Xvfb) could be started";
    }
    EXPECT_NE(status, kNoWindow) << "no window on the X server";
    EXPECT_NE(status, kNoWindowDevice) << "no device on the window";
    EXPECT_EQ(status, 0) << "a picture after the resize is not whole in its place";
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
