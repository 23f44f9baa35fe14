#pragma once
// The slot machine's hall of fame: the twin ranking window without medals or rank
// numbers outside a game, whose third column head names what each tab ranks.

#include "windows/minihouse/GambleRankWin.h"

class GBSlotRankWin : public GambleRankWin {
public:
    static constexpr Spec kSpec = {"SlotRank", 0x80FBD6CE, 0xD75E3C3E, false, {217, 219}, true};

    GBSlotRankWin() : GambleRankWin(kSpec) {}
    static GBSlotRankWin* New(IDirectMessenger* pkOwner) { return NewWindow<GBSlotRankWin>(pkOwner); }
};
