// The main window over SDL.

#include "platform/AppWindow.h"

#include "platform/D3D9GlDevice.h"
#include "platform/GlPresentThread.h"
#include "platform/KeyboardFocus.h"
#include "platform/Log.h"
#include "platform/LostWindowGuard.h"
#include "platform/WindowDrawableSize.h"
#include "platform/WindowMessages.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
SDL_Window* Sdl(HWND window) {
    return static_cast<SDL_Window*>(window);
}

// The window CreateMainWindow made (the pointer's window while the pointer is outside).
HWND g_hMainWindow = nullptr;

bool EnvironmentNames(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}
} // namespace

std::string MissingDisplayReason() {
    // A driver named in SDL_VIDEODRIVER was asked for (tests and benchmarks run offscreen).
    if (EnvironmentNames("SDL_VIDEODRIVER")) {
        return std::string();
    }
    // With the video part running, its driver tells; else the variables that name a display
    // (SDL falls back to a driver without a screen when neither names one).
    bool unseen = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        unseen = !driver || std::strcmp(driver, "offscreen") == 0 ||
                 std::strcmp(driver, "dummy") == 0;
    } else {
        unseen = !EnvironmentNames("DISPLAY") && !EnvironmentNames("WAYLAND_DISPLAY");
    }
    if (!unseen) {
        return std::string();
    }
    return "no display to open the window on: neither DISPLAY (an X server) nor "
           "WAYLAND_DISPLAY names one that could be opened, and the window would not be seen. "
           "Start the program in a desktop session, or set SDL_VIDEODRIVER=offscreen to run "
           "it without a window";
}

HWND CreateMainWindow(const char* title, std::uint32_t width, std::uint32_t height,
                      std::string* error) {
    // The application, not SDL, decides what a closed window means.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    HWND window = CreateRenderWindow(title, width, height, true);
    // Made where nobody sees it (no display, SDL fell back to a driver without a screen):
    // the program would run unseen.
    if (const std::string missing = window ? MissingDisplayReason() : std::string();
        !missing.empty()) {
        DestroyRenderWindow(window);
        if (error) {
            *error = missing;
        }
        return nullptr;
    }
    if (!window) {
        if (error) {
            *error = GetGlBackEndError();
        }
        return nullptr;
    }
    g_hMainWindow = window;
    GuardAgainstLostWindow(window);
    SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
    // SDL starts text input with its video part; it runs only for a focused edit control.
    SyncTextInput();
    return window;
}

void DestroyMainWindow(HWND window) {
    if (window == g_hMainWindow) {
        g_hMainWindow = nullptr;
        PrepareLostWindowForClosing(window);
        GuardAgainstLostWindow(nullptr);
    }
    DestroyRenderWindow(window);
}

void SetWindowTitle(HWND window, const char* title) {
    if (window) {
        SDL_SetWindowTitle(Sdl(window), title ? title : "");
    }
}

std::string GetWindowTitle(HWND window) {
    return window ? std::string(SDL_GetWindowTitle(Sdl(window))) : std::string();
}

bool GetClientSize(HWND window, std::int32_t& width, std::int32_t& height) {
    if (!window) {
        return false;
    }
    // The size the program works at: the one it asked for, whatever room the window
    // manager gave (the picture is fitted into that room), or full screen the screen's.
    int w = 0;
    int h = 0;
    GetWindowClientSize(window, w, h);
    width = w;
    height = h;
    return true;
}

void SetClientSize(HWND window, std::int32_t width, std::int32_t height) {
    if (window && width > 0 && height > 0) {
        RememberAskedClientSize(window, width, height);
        SDL_SetWindowSize(Sdl(window), width, height);
        KeepWindowOnScreen(window);
    }
}

void SetWindowPosition(HWND window, std::int32_t x, std::int32_t y) {
    if (window) {
        SDL_SetWindowPosition(Sdl(window), x, y);
    }
}

void SetWindowBordered(HWND window, bool bordered) {
    if (window) {
        SDL_SetWindowBordered(Sdl(window), bordered ? SDL_TRUE : SDL_FALSE);
    }
}

bool SetWindowFullScreen(HWND window, bool fullScreen) {
    if (!window) {
        return false;
    }
    gl_d3d9::FinishPresents();
    const int result =
        SDL_SetWindowFullscreen(Sdl(window), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (result != 0) {
        Log(LogLevel::Warning, "full-screen switch refused: %s", SDL_GetError());
    }
    return result == 0;
}

bool IsWindowFullScreen(HWND window) {
    return window && (SDL_GetWindowFlags(Sdl(window)) & SDL_WINDOW_FULLSCREEN) != 0;
}

void MinimizeWindow(HWND window) {
    if (window) {
        SDL_MinimizeWindow(Sdl(window));
    }
}

void RestoreWindow(HWND window) {
    if (window) {
        SDL_RestoreWindow(Sdl(window));
    }
}

void MaximizeWindow(HWND window) {
    if (window) {
        SDL_MaximizeWindow(Sdl(window));
    }
}

void RaiseWindow(HWND window) {
    if (window) {
        SDL_RaiseWindow(Sdl(window));
        // Without a window manager (X11) nobody else gives the raised window the keyboard.
        SDL_SetWindowInputFocus(Sdl(window));
    }
}

bool HasInputFocus(HWND window) {
    return window && ((SDL_GetWindowFlags(Sdl(window)) & SDL_WINDOW_INPUT_FOCUS) != 0 ||
                      LastFocusEventGained(window));
}

bool GetDesktopSize(std::int32_t& width, std::int32_t& height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return false;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
        return false;
    }
    width = mode.w;
    height = mode.h;
    return true;
}

void ShowSystemCursor(bool show) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

bool IsSystemCursorShown() {
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

bool GetCursorClientPosition(std::int32_t& x, std::int32_t& y) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return false;
    }
    int px = 0;
    int py = 0;
    SDL_GetMouseState(&px, &py);
    // SDL's position is in the window's real room; the program's is in its client area.
    SDL_Window* window = SDL_GetMouseFocus();
    WindowPointToClient(window ? window : Sdl(g_hMainWindow), px, py);
    x = px;
    y = py;
    return true;
}

bool SetCursorClientPosition(std::int32_t x, std::int32_t y) {
    SDL_Window* window = Sdl(g_hMainWindow);
    if (!window || !SDL_WasInit(SDL_INIT_VIDEO)) {
        return false;
    }
    int px = x;
    int py = y;
    ClientPointToWindow(window, px, py);
    SDL_WarpMouseInWindow(window, px, py);
    return true;
}

} // namespace platform
