#pragma once
// The "Desktop" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class DesktopWin : public RkWinFrame {
public:
    static DesktopWin* New(std::uint32_t uiWidth, std::uint32_t uiHeight,
                           IDirectMessenger* pkOwner) {
        (void)uiWidth;
        (void)uiHeight;
        (void)pkOwner;
        return nullptr;
    }
};
