#pragma once
// The IME controller of the edit boxes: attached at start-up to the window that receives
// keyboard input and enabled. Composition itself arrives as window messages; so far the
// controller only keeps its window and its switch.

#include "platform/D3D9Types.h"

class RkImeCtrl {
public:
    // The process-wide controller.
    static RkImeCtrl& Instance();

    void Attach(HWND window) { m_hWnd = window; }
    void Enable(bool enable) { m_bEnabled = enable; }
    HWND GetWindow() const { return m_hWnd; }
    bool IsEnabled() const { return m_bEnabled; }
    // Detaches and disables (the application's shut-down).
    void Reset();

private:
    HWND m_hWnd = nullptr;
    bool m_bEnabled = false;
};
