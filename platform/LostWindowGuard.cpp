// Compiled on its own (not in a unity batch): the window-system header brings X11's
// macros along.

#include "platform/LostWindowGuard.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>

#include <atomic>
#include <string>

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandlerFunction = ErrorHandler (*)(ErrorHandler);

// X window ids; 0 stands for none. They are atomic because the error handler runs on whichever
// thread is inside the X library when an error is read.
std::atomic<unsigned long> g_uiWatchedWindow{0};
std::atomic<unsigned long> g_uiLostWindow{0};
ErrorHandler g_pfnPreviousHandler = nullptr;
bool g_bHandlerInstalled = false;
std::atomic<bool> g_bOtherErrorLogged{false};

// Runs inside the X library call that met the error, so it makes no X requests of its own: it
// updates the state, logs and queues an SDL event. The X library ignores the returned value.
int OnXError(Display* display, XErrorEvent* event) {
    const unsigned long resource = event->resourceid;
    // Zero is tested apart because it means "none" in both variables; an error that names no
    // resource must not match an idle guard.
    if (resource != 0 && resource == g_uiLostWindow.load()) {
        return 0;
    }
    if (resource != 0 && resource == g_uiWatchedWindow.load()) {
        // Only a window or drawable that no longer exists means the window is gone; any
        // other complaint about it (a refused property or mode, say) leaves it working, and
        // the X library's own handler would end the program over it.
        if (event->error_code != BadWindow && event->error_code != BadDrawable) {
            // exchange returns the old value, so the first such error is logged and the later ones
            // are dropped silently.
            if (!g_bOtherErrorLogged.exchange(true)) {
                LogText(LogLevel::Warning, "the X server refused a request about the window "
                                           "(error " +
                                               std::to_string(event->error_code) +
                                               "); going on");
            }
            return 0;
        }
        // The id moves from watched to lost before the quit event is pushed. Further errors about
        // it then end in the first branch, and the loss queues one SDL_QUIT instead of one per
        // error.
        g_uiWatchedWindow.store(0);
        g_uiLostWindow.store(resource);
        LogText(LogLevel::Warning,
                "the window was destroyed by another program (X error about it); closing");
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return 0;
    }
    return g_pfnPreviousHandler ? g_pfnPreviousHandler(display, event) : 0;
}

} // namespace

void GuardAgainstLostWindow(void* sdlWindow) {
    SDL_Window* window = static_cast<SDL_Window*>(sdlWindow);
    if (!window) {
        g_uiWatchedWindow.store(0);
        return;
    }
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the structure, so it has to be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.window) {
        return;
    }
    // The X library SDL's X11 driver runs on is loaded with it.
    if (!g_bHandlerInstalled) {
        // Looked up by name, so this code needs no link to the X library. When the lookup finds
        // nothing, the window is not watched.
        const auto setHandler = reinterpret_cast<SetErrorHandlerFunction>(
            ::dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
        if (!setHandler) {
            return;
        }
        // Installed once: a second call would return OnXError as the previous handler, and it
        // would then call itself without end.
        g_pfnPreviousHandler = setHandler(&OnXError);
        g_bHandlerInstalled = true;
    }
    // Cleared before the new id is watched, because the X server may reuse ids: a stale equal id
    // would make OnXError swallow the new window's errors.
    g_uiLostWindow.store(0);
    g_uiWatchedWindow.store(info.info.x11.window);
}

bool WasWatchedWindowLost() {
    return g_uiLostWindow.load() != 0;
}

void PrepareLostWindowForClosing(void* sdlWindow) {
    SDL_Window* window = static_cast<SDL_Window*>(sdlWindow);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // A window that still exists gets its real notice from the server, so the made-up one is
    // limited to the id recorded as lost.
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display || info.info.x11.window == 0 ||
        info.info.x11.window != g_uiLostWindow.load()) {
        return;
    }
    using PutBackEventFunction = int (*)(Display*, XEvent*);
    const auto putBack =
        reinterpret_cast<PutBackEventFunction>(::dlsym(RTLD_DEFAULT, "XPutBackEvent"));
    if (!putBack) {
        return;
    }
    XEvent unmapped{};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.display = info.info.x11.display;
    unmapped.xunmap.event = info.info.x11.window;
    unmapped.xunmap.window = info.info.x11.window;
    // XPutBackEvent copies the event to the head of the local queue and sends the server nothing,
    // so it raises no new error about the missing window.
    putBack(info.info.x11.display, &unmapped);
}

#else

void PrepareLostWindowForClosing(void*) {}

void GuardAgainstLostWindow(void*) {}

bool WasWatchedWindowLost() {
    return false;
}

#endif

} // namespace platform
