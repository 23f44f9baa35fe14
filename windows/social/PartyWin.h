#pragma once
// The full-size party member panel: portrait, level, name, leader mark, job icon, gauges
// and the member's abnormal states. Four of them stand in the party window set
// (PartyWinSet), one per other member.

#include "windows/social/PartyMemberPanel.h"

#include <cstdint>

class IDirectMessenger;

class PartyWin : public PartyMemberPanel {
public:
    static constexpr const char* kLayoutFile = "Game\\PtyWin.nif";

    // Panel `iIndex` (0-3) of the set: built, taken into the set, placed under the one
    // before it, opened and shown empty until the set gives it a member. Null when its
    // layout or a needed node is missing.
    static PartyWin* New(IDirectMessenger* pkOwner, std::int32_t iIndex);
    bool Create(IDirectMessenger* pkOwner);
};
