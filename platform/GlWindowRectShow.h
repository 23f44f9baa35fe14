#pragma once
// Showing a rectangle of a window's OpenGL back buffer without a buffer swap: the window
// keeps every other pixel it shows. Offered where the window system and the driver have a
// sub-buffer copy (X11 with a driver naming GLX_MESA_copy_sub_buffer); elsewhere Available
// is false and a picture is shown with a swap.

#include <SDL.h>

namespace platform::gl_d3d9 {

class GlWindowRectShow {
public:
    // For `window` with its context current.
    explicit GlWindowRectShow(SDL_Window* window);
    bool Available() const { return m_pfnCopy != nullptr; }
    // Shows [x, x + width) x [y, y + height) of the back buffer, y counted from the bottom
    // row up as GL counts it.
    void Show(int x, int y, int width, int height) const;

private:
    using CopyFunction = void (*)(void*, unsigned long, int, int, int, int);
    CopyFunction m_pfnCopy = nullptr;
    void* m_pvDisplay = nullptr;
    unsigned long m_ulDrawable = 0;
};

} // namespace platform::gl_d3d9
