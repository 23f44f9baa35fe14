#pragma once
// What an X11 window shows, read from the X server (what a player sees, past every buffer
// of the drawing library).

#include <cstdint>
#include <vector>

// The pixel at (x, y) of the window's real room, top row first, as 0xFFRRGGBB; 0x12345678
// when it cannot be read (not an X11 window).
std::uint32_t ShownWindowPixel(void* sdlWindow, int x, int y);

// Destroys the window's X window through a connection of its own, as another program on
// the display would; false when that cannot be done (not an X11 window).
bool DestroyWindowFromOutside(void* sdlWindow);

// Fills the window's X window with a colour (0xRRGGBB) through a connection of its own, as
// another program drawing over it would (the window hears nothing of it); false when that
// cannot be done (not an X11 window).
bool PaintWindowFromOutside(void* sdlWindow, std::uint32_t colour);

// Hands the X error handler in place an error of the given code about the window, as the X
// library does when a request about it fails. False when there is no X window or handler.
bool ReportXErrorAboutWindow(void* sdlWindow, unsigned char errorCode);

// Every pixel of the window's real room (width x height from its top left), top row first,
// as 0xFFRRGGBB; empty when it cannot be read.
std::vector<std::uint32_t> ShownWindowImage(void* sdlWindow, int width, int height);
