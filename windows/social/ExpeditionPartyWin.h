#pragma once
// The "Expedition Party" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class ExpeditionPartyWin : public RkWinFrame {
public:
    static ExpeditionPartyWin* New(IDirectMessenger* pkOwner, std::int32_t iIndex) {
        (void)pkOwner;
        (void)iIndex;
        return nullptr;
    }
};
