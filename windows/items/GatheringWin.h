#pragma once
// The "Gathering" window of the game screen. Its task makes it and goes on without it until
// its layout, controls and operations are built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

class IDirectMessenger;

class GatheringWin : public RkWinFrame {
public:
    static GatheringWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
};
