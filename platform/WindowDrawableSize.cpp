// Compiled on its own (not in a unity batch): the window-system header brings X11's
// macros along.

#include "platform/WindowDrawableSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// XGetGeometry of the X library SDL's X11 driver runs on (already loaded with it).
using XGetGeometryFunction = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned int*,
                                        unsigned int*, unsigned int*, unsigned int*);

// Looks the function up at run time, so this code needs no link to the X library. The static keeps
// the first answer, null included, so the first call must come once SDL's X11 driver is loaded;
// X11WindowSize checks that before calling.
XGetGeometryFunction FindXGetGeometry() {
    static const XGetGeometryFunction function =
        reinterpret_cast<XGetGeometryFunction>(::dlsym(RTLD_DEFAULT, "XGetGeometry"));
    return function;
}

bool X11WindowSize(SDL_Window* window, int& width, int& height) {
    SDL_SysWMinfo info;
    // SDL reads the version to know which layout of the struct the caller has, so it must be set
    // before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display || !info.info.x11.window) {
        return false;
    }
    const XGetGeometryFunction getGeometry = FindXGetGeometry();
    if (!getGeometry) {
        return false;
    }
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int w = 0;
    unsigned int h = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (!getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border,
                     &depth) ||
        w == 0 || h == 0) {
        // An empty size counts as no answer: width and height stay untouched and the caller falls
        // back to SDL.
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
#endif

// The asked client size rides in the window's own data (so it ends with the window):
// width in the high half of the word, height in the low half.
constexpr const char* kAskedClientSize = "platform.asked-client-size";

bool AskedClientSize(SDL_Window* window, int& width, int& height) {
    const auto packed =
        reinterpret_cast<std::uintptr_t>(SDL_GetWindowData(window, kAskedClientSize));
    // Zero means that nothing was stored. It cannot be a real size, because
    // RememberAskedClientSize refuses widths and heights below 1.
    if (packed == 0) {
        return false;
    }
    width = static_cast<int>((packed >> 32) & 0xFFFFFFFFu);
    height = static_cast<int>(packed & 0xFFFFFFFFu);
    return true;
}

} // namespace

// The width is shifted up by 32 bits, which needs a 64-bit word.
static_assert(sizeof(std::uintptr_t) >= 8, "the asked size is kept in one pointer-sized word");

bool GetWindowDrawableSize(void* sdlWindow, int& width, int& height) {
    SDL_Window* window = static_cast<SDL_Window*>(sdlWindow);
    if (!window) {
        return false;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (X11WindowSize(window, width, height)) {
        return true;
    }
#endif
    SDL_GL_GetDrawableSize(window, &width, &height);
    return true;
}

void RememberAskedClientSize(void* sdlWindow, int width, int height) {
    SDL_Window* window = static_cast<SDL_Window*>(sdlWindow);
    if (!window || width <= 0 || height <= 0) {
        return;
    }
    // 1024 x 768 packs to 0x0000040000000300. The width is widened before the shift, which would
    // otherwise overflow 32 bits. The word is stored as a pointer value only and must not be
    // dereferenced or freed.
    const std::uintptr_t packed =
        (static_cast<std::uintptr_t>(static_cast<std::uint32_t>(width)) << 32) |
        static_cast<std::uint32_t>(height);
    SDL_SetWindowData(window, kAskedClientSize, reinterpret_cast<void*>(packed));
}

bool GetWindowClientSize(void* sdlWindow, int& width, int& height) {
    SDL_Window* window = static_cast<SDL_Window*>(sdlWindow);
    if (!window) {
        return false;
    }
    // SDL's desktop full-screen flag includes the SDL_WINDOW_FULLSCREEN bit, so this one test
    // covers both kinds of full screen.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0 &&
        AskedClientSize(window, width, height)) {
        return true;
    }
    return GetWindowDrawableSize(window, width, height);
}

// Works from the asked size rather than the current one, so repeated calls do not pile up rounding
// errors. Without a remembered size there are no proportions to keep, and the window is left
// alone.
void KeepWindowOnScreen(void* sdlWindow) {
    SDL_Window* window = static_cast<SDL_Window*>(sdlWindow);
    int askedWidth = 0;
    int askedHeight = 0;
    if (!window ||
        (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED |
                                       SDL_WINDOW_MAXIMIZED | SDL_WINDOW_HIDDEN)) != 0 ||
        !AskedClientSize(window, askedWidth, askedHeight)) {
        return;
    }
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 ||
        usable.h <= 0) {
        return;
    }
    // The window manager's frame; none known (no window manager) is none.
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;
    }
    // What the frame leaves for the client area: a 1920 x 1080 usable area with a 30-pixel title
    // bar and no other borders gives 1920 x 1050.
    const int roomWidth = usable.w - left - right;
    const int roomHeight = usable.h - top - bottom;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // This also ends the chain of events: the resize and move below bring new window events that
    // call this method again, and a window that now fits returns here.
    if (roomWidth <= 0 || roomHeight <= 0 || (width <= roomWidth && height <= roomHeight)) {
        return;
    }
    const PictureRect fitted = FitPicture(askedWidth, askedHeight, roomWidth, roomHeight);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    // SDL gives the position of the client area without its frame, so the lower bound adds the
    // left and top borders. The fitted size must not exceed the room, since std::clamp needs its
    // lower bound no greater than its upper. With top 30, room height 1050 and fitted height 1050,
    // y can only be usable.y + 30.
    x = std::clamp(x, usable.x + left, usable.x + left + roomWidth - fitted.m_iWidth);
    y = std::clamp(y, usable.y + top, usable.y + top + roomHeight - fitted.m_iHeight);
    SDL_SetWindowSize(window, fitted.m_iWidth, fitted.m_iHeight);
    SDL_SetWindowPosition(window, x, y);
}

// In full screen, or with no asked size known, both queries give the real size, so the picture is
// fitted into an area of its own size. A null window gives a default PictureRect.
PictureRect GetWindowPictureRect(void* sdlWindow) {
    int clientWidth = 0;
    int clientHeight = 0;
    int width = 0;
    int height = 0;
    if (!GetWindowClientSize(sdlWindow, clientWidth, clientHeight) ||
        !GetWindowDrawableSize(sdlWindow, width, height)) {
        return PictureRect{};
    }
    return FitPicture(clientWidth, clientHeight, width, height);
}

namespace {

// The picture's place in the window's real room when the window is fitted (not full screen
// and given another size than asked); false when client and room points are the same.
bool FittedPicture(SDL_Window* window, PictureRect& shown, int& clientWidth, int& clientHeight) {
    // Full screen, the client area is the drawable itself: no question to the X server.
    if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0 ||
        !AskedClientSize(window, clientWidth, clientHeight)) {
        return false;
    }
    int width = 0;
    int height = 0;
    // With equal sizes the points already agree, so the callers skip the mapping. The client size
    // may have been written by then, so it counts only when the result is true.
    if (!GetWindowDrawableSize(window, width, height) ||
        (width == clientWidth && height == clientHeight)) {
        return false;
    }
    shown = FitPicture(clientWidth, clientHeight, width, height);
    return true;
}

} // namespace

// Changes x and y in place, and leaves them as they are when FittedPicture returns false, which
// includes a null window. Mouse events go through here before their coordinates are packed into
// messages.
void WindowPointToClient(void* sdlWindow, int& x, int& y) {
    PictureRect shown;
    int clientWidth = 0;
    int clientHeight = 0;
    if (FittedPicture(static_cast<SDL_Window*>(sdlWindow), shown, clientWidth, clientHeight)) {
        DrawablePointToPicture(shown, clientWidth, clientHeight, x, y);
    }
}

// Uses the same rectangle and client size as WindowPointToClient, so the two directions must
// change together.
void ClientPointToWindow(void* sdlWindow, int& x, int& y) {
    PictureRect shown;
    int clientWidth = 0;
    int clientHeight = 0;
    if (FittedPicture(static_cast<SDL_Window*>(sdlWindow), shown, clientWidth, clientHeight)) {
        PicturePointToDrawable(shown, clientWidth, clientHeight, x, y);
    }
}

} // namespace platform
