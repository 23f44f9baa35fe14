#pragma once
// The size a window really has on the screen. SDL keeps its own idea of a window's size,
// which the window system does not always follow: without a window manager on X11 a
// request for full screen is not carried out, yet SDL takes the window for desktop-sized.
// What is shown must fit the window as it is.

#include "platform/PictureFit.h"

namespace platform {

// The drawable size of the SDL window in pixels: on X11 as the X server has it, elsewhere
// as SDL reports it. False for a null window.
bool GetWindowDrawableSize(void* sdlWindow, int& width, int& height);

// The client size the program asked the window for (at its making and at each resize it
// asks for). A window manager may give the window less (a title bar on a screen no higher
// than the window) or the player may drag it: the program keeps working at the size it
// asked for and its picture is fitted into the room the window really has (PictureFit.h).
void RememberAskedClientSize(void* sdlWindow, int width, int height);

// The size the program works at in the window: the asked client size while the window is
// not full screen; a full-screen window (or one whose asked size is not known) is the size
// it really has. False for a null window.
bool GetWindowClientSize(void* sdlWindow, int& width, int& height);

// A window (not full screen) that does not fit on its screen with its frame, as a window of
// the screen's own size below a title bar, is made smaller, keeping the asked proportions,
// and moved so that all of it can be seen; its picture is fitted into the smaller room.
// Run when the window is shown, moved or resized (the window manager's frame is known only
// once it has taken the window) and when the program asks for a size. A window that fits
// is left as the player placed it.
void KeepWindowOnScreen(void* sdlWindow);

// Where the program's picture stands in the window's real drawable.
PictureRect GetWindowPictureRect(void* sdlWindow);

// A pointer position in the window's real drawable as a position in the program's client
// area (the two differ when the picture is fitted into other room).
void WindowPointToClient(void* sdlWindow, int& x, int& y);
// The other way: a client point to the window's real room (to put the pointer there).
void ClientPointToWindow(void* sdlWindow, int& x, int& y);

} // namespace platform
