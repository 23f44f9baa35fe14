#pragma once
// The size a window really has on the screen. SDL keeps its own idea of a window's size,
// which the window system does not always follow: without a window manager on X11 a
// request for full screen is not carried out, yet SDL takes the window for desktop-sized.
// Drawing, the back buffer and the interface must fit the window as it is.

namespace platform {

// The drawable size of the SDL window in pixels: on X11 as the X server has it, elsewhere
// as SDL reports it. False for a null window.
bool GetWindowDrawableSize(void* sdlWindow, int& width, int& height);

} // namespace platform
