#pragma once
// The "Enchant Gem" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing, and the class holds what the game tells it
// (windows/items/EnchantGemTarget.h).

#include "ui/RkWinFrame.h"
#include "windows/items/EnchantGemTarget.h"

#include <cstdint>

class IDirectMessenger;

class EnchantGemWin : public RkWinFrame, public EnchantGemTarget {
public:
    static EnchantGemWin* New(IDirectMessenger* pkOwner, std::int32_t iSlot) {
        (void)pkOwner;
        (void)iSlot;
        return nullptr;
    }
};
