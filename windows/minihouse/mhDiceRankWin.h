#pragma once
// The dice game's hall of fame: the twin ranking window with medals on the first three
// ranks; the mini-house table's answer brings both lists at once (SetAllEntries).

#include "windows/minihouse/GambleRankWin.h"

class mhDiceRankWin : public GambleRankWin {
public:
    static constexpr Spec kSpec = {"DiceRank", 0xAA906580, 0xF7402742, true, {107, 111}, false};

    mhDiceRankWin() : GambleRankWin(kSpec) {}
    static mhDiceRankWin* New(IDirectMessenger* pkOwner) { return NewWindow<mhDiceRankWin>(pkOwner); }
};
