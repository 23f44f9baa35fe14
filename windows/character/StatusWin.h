#pragma once
// The "Status" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class StatusWin : public RkWinFrame {
public:
    static StatusWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // The values shown are read anew from the main character once the window's bars are
    // built; the blink marks a logout wait broken by an attack.
    void Refresh() { ++m_uiRefreshCount; }
    void StartBlink() { m_bBlinking = true; }
    std::uint32_t GetRefreshCount() const { return m_uiRefreshCount; }
    bool IsBlinking() const { return m_bBlinking; }

private:
    std::uint32_t m_uiRefreshCount = 0;
    bool m_bBlinking = false;
};
