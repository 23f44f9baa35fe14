#pragma once
// The "Party Join Propose" window: made for each party invitation, opened with a timer of
// 15 seconds; its buttons answer the invitation (14/4 or 14/5). The game screen makes it
// through its factory row and goes on without it until its layout, controls and
// operations are built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

class IDirectMessenger;

class PartyJoinProposeWin : public RkWinFrame {
public:
    static PartyJoinProposeWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
};
