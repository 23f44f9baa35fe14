#pragma once
// The "Collect" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class CollectWin : public RkWinFrame {
public:
    static CollectWin* New(IDirectMessenger* pkOwner, std::int32_t iKind) {
        (void)pkOwner;
        (void)iKind;
        return nullptr;
    }
};
