#pragma once
// The program's main window: one SDL window with an OpenGL surface (made through
// CreateRenderWindow, so the drawing device can present into it). The Windows shell's
// top-level window, render child window and status bar are all this one window here;
// the client area is the render area.

#include "platform/D3D9Types.h"

#include <cstdint>
#include <string>

namespace platform {

struct WindowRect {
    std::int32_t m_iLeft = 0;
    std::int32_t m_iTop = 0;
    std::int32_t m_iRight = 0;
    std::int32_t m_iBottom = 0;
};

// Makes and shows the main window; null (with the reason in `error`) when the video part
// cannot make it. A closed window does not end the process by itself: closing posts
// WM_CLOSE, and the application decides.
HWND CreateMainWindow(const char* title, std::uint32_t width, std::uint32_t height,
                      std::string* error = nullptr);
// Why no window a player could see can be made: empty when a display is there, or when
// SDL_VIDEODRIVER names the driver to use (a run without a window is asked for then);
// else the reason, saying what to do.
std::string MissingDisplayReason();
void DestroyMainWindow(HWND window);

void SetWindowTitle(HWND window, const char* title);
std::string GetWindowTitle(HWND window);
// Client size in pixels; false for a null window.
bool GetClientSize(HWND window, std::int32_t& width, std::int32_t& height);
void SetClientSize(HWND window, std::int32_t width, std::int32_t height);
void SetWindowPosition(HWND window, std::int32_t x, std::int32_t y);
void SetWindowBordered(HWND window, bool bordered);
// Desktop-sized full screen on (true) or off.
bool SetWindowFullScreen(HWND window, bool fullScreen);
bool IsWindowFullScreen(HWND window);
void MinimizeWindow(HWND window);
void RestoreWindow(HWND window);
void MaximizeWindow(HWND window);
// Raises the window and asks for the input focus.
void RaiseWindow(HWND window);
// The window system's focus, or, where the driver keeps none, the last focus event's.
bool HasInputFocus(HWND window);
// The size of the desktop of display 0; false when the video part cannot tell.
bool GetDesktopSize(std::int32_t& width, std::int32_t& height);

// The platform's own pointer image.
void ShowSystemCursor(bool show);
bool IsSystemCursorShown();
// Pointer position in the window's client pixels.
bool GetCursorClientPosition(std::int32_t& x, std::int32_t& y);
// Puts the pointer at a client pixel of the main window; false without one.
bool SetCursorClientPosition(std::int32_t x, std::int32_t y);

} // namespace platform
