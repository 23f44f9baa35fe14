#pragma once
// The compact party member panel: the full panel without portrait and level. Four of them
// stand in the party window set (PartyWinSet), closed until the player switches to them.

#include "windows/social/PartyMemberPanel.h"

#include <cstdint>

class IDirectMessenger;

class MiniPartyWin : public PartyMemberPanel {
public:
    static constexpr const char* kLayoutFile = "Game\\PtyWin_Mini.nif";

    // Panel `iIndex` (0-3) of the compact set, taken into the set and placed like the full
    // one; made closed. Null when its layout or a needed node is missing.
    static MiniPartyWin* New(IDirectMessenger* pkOwner, std::int32_t iIndex);
    bool Create(IDirectMessenger* pkOwner);
};
