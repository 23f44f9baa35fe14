#pragma once
// The guild menu ("Game\GuildMenu.nif") and the guild master's menu it holds, and the
// guild select window that the guild NPC's functions lead to. The guild task makes them
// once through the window factory; until their layouts and buttons are built their
// factories make nothing.

#include "ui/RkWinFrame.h"

class IDirectMessenger;

class GuildMasterMenuWin : public RkWinFrame {
public:
    static GuildMasterMenuWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
};

class GuildMenuWin : public RkWinFrame {
public:
    static GuildMenuWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // The master's menu it holds (none until it is built).
    GuildMasterMenuWin* GetMasterMenuWin() const { return nullptr; }
    // Opens the master's menu for the guild master.
    void OpenMasterMenu() {}
};

class GuildSelectWin : public RkWinFrame {
public:
    static GuildSelectWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
};
