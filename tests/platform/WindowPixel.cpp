// Compiled on its own (not in a unity batch): the window-system header brings X11's
// macros along.

#include "tests/platform/WindowPixel.h"

#include "platform/GlPresentThread.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>

// Reads an SDL window's pixels back through Xlib, and disturbs that window from a second X
// connection or by calling the installed X error handler. The Xlib functions are looked up by name
// at run time, and a failed lookup or a window that is not X11 ends the call with a failure value.
// Both readers finish pending presents first and then use SDL's own connection, while destroying
// and painting go through FromOutside, which opens and closes another one. Nothing is kept between
// calls.
std::uint32_t ShownWindowPixel(void* sdlWindow, int x, int y) {
    // Real results carry 0xFF in the top byte, so this value, with 0x12 there, cannot be mistaken
    // for a pixel.
    constexpr std::uint32_t kUnreadable = 0x12345678u;
    // A present may still be on its way into the window.
    platform::gl_d3d9::FinishPresents();
    // The X library is the one SDL's X11 driver loaded.
    using GetImage =
        XImage* (*)(Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long, int);
    auto getImage = reinterpret_cast<GetImage>(::dlsym(RTLD_DEFAULT, "XGetImage"));
    SDL_SysWMinfo info;
    // SDL checks the version in the struct before filling it, so it must be set ahead of
    // SDL_GetWindowWMInfo.
    SDL_VERSION(&info.version);
    // The order matters: the subsystem is only read once SDL has filled in the struct, which
    // starts uninitialised.
    if (!getImage || !sdlWindow ||
        !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return kUnreadable;
    }
    XImage* image =
        getImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, ~0ul, ZPixmap);
    if (!image) {
        return kUnreadable;
    }
    // The image holds just the one pixel asked for, so its own coordinates are 0, 0 whatever x and
    // y were.
    const unsigned long pixel = image->f.get_pixel(image, 0, 0);
    image->f.destroy_image(image);
    // Bits above the low 24 are replaced by opaque alpha: 0x00204080 becomes 0xFF204080.
    return static_cast<std::uint32_t>(pixel & 0xFFFFFFu) | 0xFF000000u;
}

namespace {

// Runs `use` on a connection of its own to the window's X server, as another program on
// the display, with the window's X id, then waits for the server to have done what it
// asked; false when that cannot be done (not an X11 window, no connection).
template <class Use> bool FromOutside(void* sdlWindow, Use&& use) {
    using OpenDisplay = Display* (*)(const char*);
    using Sync = int (*)(Display*, Bool);
    using CloseDisplay = int (*)(Display*);
    auto openDisplay = reinterpret_cast<OpenDisplay>(::dlsym(RTLD_DEFAULT, "XOpenDisplay"));
    auto sync = reinterpret_cast<Sync>(::dlsym(RTLD_DEFAULT, "XSync"));
    auto closeDisplay = reinterpret_cast<CloseDisplay>(::dlsym(RTLD_DEFAULT, "XCloseDisplay"));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!openDisplay || !sync || !closeDisplay || !sdlWindow ||
        !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    // A null name makes Xlib take the display from the DISPLAY variable.
    Display* other = openDisplay(nullptr);
    if (!other) {
        return false;
    }
    const bool done = use(other, info.info.x11.window);
    // Xlib buffers requests; this sends them and waits until the server has handled them. False
    // keeps queued events.
    sync(other, False);
    closeDisplay(other);
    return done;
}

} // namespace

bool DestroyWindowFromOutside(void* sdlWindow) {
    using DestroyWindow = int (*)(Display*, Window);
    auto destroyWindow = reinterpret_cast<DestroyWindow>(::dlsym(RTLD_DEFAULT, "XDestroyWindow"));
    // A failed lookup stops here, before a second connection is opened.
    return destroyWindow && FromOutside(sdlWindow, [&](Display* other, Window window) {
               destroyWindow(other, window);
               return true;
           });
}

bool PaintWindowFromOutside(void* sdlWindow, std::uint32_t colour) {
    using CreateGC = GC (*)(Display*, Drawable, unsigned long, XGCValues*);
    using SetForeground = int (*)(Display*, GC, unsigned long);
    using FillRectangle = int (*)(Display*, Drawable, GC, int, int, unsigned int, unsigned int);
    using FreeGC = int (*)(Display*, GC);
    auto createGC = reinterpret_cast<CreateGC>(::dlsym(RTLD_DEFAULT, "XCreateGC"));
    auto setForeground = reinterpret_cast<SetForeground>(::dlsym(RTLD_DEFAULT, "XSetForeground"));
    auto fillRectangle = reinterpret_cast<FillRectangle>(::dlsym(RTLD_DEFAULT, "XFillRectangle"));
    auto freeGC = reinterpret_cast<FreeGC>(::dlsym(RTLD_DEFAULT, "XFreeGC"));
    if (!createGC || !setForeground || !fillRectangle || !freeGC) {
        return false;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(sdlWindow), &width, &height);
    return FromOutside(sdlWindow, [&](Display* other, Window window) {
        GC gc = createGC(other, window, 0, nullptr);
        // The colour is used directly as the pixel value, with no colormap lookup.
        setForeground(other, gc, colour);
        fillRectangle(other, window, gc, 0, 0, static_cast<unsigned int>(width),
                      static_cast<unsigned int>(height));
        freeGC(other, gc);
        return true;
    });
}

bool ReportXErrorAboutWindow(void* sdlWindow, unsigned char errorCode) {
    using ErrorHandler = int (*)(Display*, XErrorEvent*);
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    auto setHandler =
        reinterpret_cast<SetErrorHandler>(::dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!setHandler || !sdlWindow ||
        !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    // The handler in place is the one the X library would call for this error.
    const ErrorHandler handler = setHandler(nullptr);
    // Xlib hands out the current handler only when another is set, so the call above put the
    // default one in place and this restores it.
    setHandler(handler);
    if (!handler) {
        return false;
    }
    XErrorEvent event{};
    event.type = 0;
    event.display = info.info.x11.display;
    event.resourceid = info.info.x11.window;
    event.error_code = errorCode;
    // A direct call on this thread: no request reaches the server, and the handler's result is
    // ignored.
    handler(info.info.x11.display, &event);
    return true;
}

std::vector<std::uint32_t> ShownWindowImage(void* sdlWindow, int width, int height) {
    platform::gl_d3d9::FinishPresents();
    using GetImage =
        XImage* (*)(Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long, int);
    auto getImage = reinterpret_cast<GetImage>(::dlsym(RTLD_DEFAULT, "XGetImage"));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Sizes must be positive before the casts below, where -1 would become a huge unsigned width.
    if (!getImage || !sdlWindow || width <= 0 || height <= 0 ||
        !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    XImage* image = getImage(info.info.x11.display, info.info.x11.window, 0, 0,
                             static_cast<unsigned int>(width), static_cast<unsigned int>(height),
                             ~0ul, ZPixmap);
    if (!image) {
        return {};
    }
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows follow one another without padding, so (x, y) lands at y * width + x: with
            // width 4, (1, 2) is element 9.
            pixels.push_back(static_cast<std::uint32_t>(image->f.get_pixel(image, x, y) & 0xFFFFFFu) |
                             0xFF000000u);
        }
    }
    image->f.destroy_image(image);
    return pixels;
}
