#pragma once
// Bringing up and taking down, in one step each, what the framework code needs besides
// the engine: the socket library, the window manager and the framework manager. The
// application's initialise runs the start-up once the loading screen shows its first
// progress; its terminate runs the shut-down.

// The socket library's start and clean-up (replaceable, so that a failing start can be
// shown; the defaults are the application's own).
struct WindowFrameworkSockets {
    bool (*m_pfnStartup)();
    void (*m_pfnCleanup)();
};

// Stops at the first step that fails: the socket library, the window manager's Init
// (false when no window manager lives), the framework manager's start. True when all ran.
bool StartupWindowFramework();
// The framework manager's shut-down, the window manager's, then the socket clean-up.
void ShutdownWindowFramework();

// The socket functions the two operations use; returns the previous ones. Passing null
// functions restores the defaults.
WindowFrameworkSockets SetWindowFrameworkSockets(const WindowFrameworkSockets& kSockets);
