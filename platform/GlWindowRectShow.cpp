/*
 * Looks up the GLX sub-buffer copy through SDL when built for X11 and calls it to show part of the
 * back buffer.
 */
#include "platform/GlWindowRectShow.h"

#include <SDL_syswm.h>

#include <cstring>

namespace platform::gl_d3d9 {

GlWindowRectShow::GlWindowRectShow(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    using QueryFunction = const char* (*)(Display*, int);
    auto query = reinterpret_cast<QueryFunction>(
        SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopyFunction>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!query || !copy) {
        return;
    }
    // A driver may return an address for a function it does not support, so the extension string
    // decides.
    const char* extensions = query(info.info.x11.display, 0);
    if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) {
        return;
    }
    m_pvDisplay = info.info.x11.display;
    m_ulDrawable = static_cast<unsigned long>(info.info.x11.window);
    // Set after every check, since m_pfnCopy alone makes Available true; after an early return
    // Show does nothing.
    m_pfnCopy = copy;
#else
    (void)window;
#endif
}

void GlWindowRectShow::Show(int x, int y, int width, int height) const {
    if (m_pfnCopy && width > 0 && height > 0) {
        m_pfnCopy(m_pvDisplay, m_ulDrawable, x, y, width, height);
    }
}

} // namespace platform::gl_d3d9
