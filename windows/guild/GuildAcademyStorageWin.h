#pragma once
// The guild academy storage: two pages of 36 slots and the academy's money. The academy
// task holds it; until its layout and slot icons are built its factory makes nothing.

#include "ui/RkWinFrame.h"

class IDirectMessenger;

class GuildAcademyStorageWin : public RkWinFrame {
public:
    static GuildAcademyStorageWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
};
