#pragma once
// Another X client may destroy the program's window (a tool, a crashed window manager): the
// X library's default answer to the errors that follow is to end the process from inside
// whatever call met them, mid-frame, with threads still running. The guard turns the first
// error about the watched window into a close request (WM_CLOSE, as when the window manager
// closes the window), so the program leaves through its own exit path, and ignores the
// further errors about the window that is gone. Errors about anything else keep the X
// library's handling. Without X (another video driver) the guard does nothing.

namespace platform {

// Watches the SDL window (one at a time: the program's main window); null stops watching.
void GuardAgainstLostWindow(void* sdlWindow);

// To be called before the SDL window is destroyed. SDL's closing of a shown X window waits
// for the X server's notice that the window was unmapped, which never comes for a window
// that is gone: for the lost window the notice is put in the queue where SDL looks.
void PrepareLostWindowForClosing(void* sdlWindow);

// Whether the watched window was found gone (for the program's log and for tests).
bool WasWatchedWindowLost();

} // namespace platform
