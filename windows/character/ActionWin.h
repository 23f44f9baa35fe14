#pragma once
// The "Action" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

class IDirectMessenger;

class ActionWin : public RkWinFrame {
public:
    static ActionWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
};
