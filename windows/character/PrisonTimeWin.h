#pragma once
// The "Prison Time" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing. The time left is the game screen's
// (GameFrameWork::GetPrisonSeconds), which counts it down while this window is open and
// closes it at 0; the window shows that count and keeps none of its own.

#include "ui/RkWinFrame.h"

class IDirectMessenger;

class PrisonTimeWin : public RkWinFrame {
public:
    static PrisonTimeWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
};
