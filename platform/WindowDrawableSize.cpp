// Compiled on its own (not in a unity batch): the window-system header brings X11's
// macros along.

#include "platform/WindowDrawableSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>

namespace platform {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// XGetGeometry of the X library SDL's X11 driver runs on (already loaded with it).
using XGetGeometryFunction = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned int*,
                                        unsigned int*, unsigned int*, unsigned int*);

XGetGeometryFunction FindXGetGeometry() {
    static const XGetGeometryFunction function =
        reinterpret_cast<XGetGeometryFunction>(::dlsym(RTLD_DEFAULT, "XGetGeometry"));
    return function;
}

bool X11WindowSize(SDL_Window* window, int& width, int& height) {
    SDL_SysWMinfo info;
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
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
#endif

} // namespace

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

} // namespace platform
