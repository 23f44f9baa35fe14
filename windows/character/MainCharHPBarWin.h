#pragma once
// The "Main Char HP Bar" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

class MainCharHPBarWin : public RkWinFrame {
public:
    static MainCharHPBarWin* New(bool bOwnChar) {
        (void)bOwnChar;
        return nullptr;
    }
};
