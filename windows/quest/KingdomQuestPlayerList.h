#pragma once
// The "Kingdom Quest Player List" window of the game screen. The game screen makes it with the rest
// of its window set and goes on without it until its layout, controls and operations are built:
// until then its factory makes nothing.

#include "ui/RkWinFrame.h"

class KingdomQuestPlayerList : public RkWinFrame {
public:
    // Not made on its own: the game screen holds the one its parent window makes.
};
