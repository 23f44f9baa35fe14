#pragma once
// The "Soul Stone Info" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class NiSourceTexture;

class SoulStoneInfoWin : public RkWinFrame {
public:
    static SoulStoneInfoWin* New(NiSourceTexture* pkTexture, std::int32_t iBorderWidth,
                                 std::int32_t iBorderHeight) {
        (void)pkTexture;
        (void)iBorderWidth;
        (void)iBorderHeight;
        return nullptr;
    }
};
