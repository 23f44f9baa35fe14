#pragma once
// The headless video driver the tests run on gives no window the keyboard focus, and a
// window without it is in the background, where the program draws a frame only every few
// seconds. A desktop gives a program's new window the focus: a test run of the whole
// program gives it the same way, once the window exists.

#include "platform/SdlInputInjection.h"

// Queues the focus event for the window the first time it is called with one; `given`
// remembers that it was.
inline void GiveWindowFocusOnce(void* window, bool& given) {
    if (given || !window) {
        return;
    }
    const auto input = platform::SdlInputSession::ForWindow(window);
    given = input && input->PushFocus(true);
}
