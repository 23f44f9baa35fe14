#pragma once
// The "Casting Progress" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class CastingProgressWin : public RkWinFrame {
public:
    static CastingProgressWin* New(IDirectMessenger* pkOwner, std::int32_t iMode) {
        (void)pkOwner;
        (void)iMode;
        return nullptr;
    }
};
