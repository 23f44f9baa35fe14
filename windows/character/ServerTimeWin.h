#pragma once
// The "Server Time" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

class IDirectMessenger;

class ServerTimeWin : public RkWinFrame {
public:
    static ServerTimeWin* New(IDirectMessenger* pkOwner, bool bClock) {
        (void)pkOwner;
        (void)bClock;
        return nullptr;
    }
};
