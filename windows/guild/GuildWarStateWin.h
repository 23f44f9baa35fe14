#pragma once
// The "Guild War State" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"
#include "game/GuildWinViews.h"

#include <cstdint>

class IDirectMessenger;

class GuildWarStateWin : public RkWinFrame, public IGuildWarStateView {
public:
    static GuildWarStateWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // The first (0) or second (1) list is drawn again (window messages 50 and 51); the
    // window draws no lists yet.
    void RefreshList(std::int32_t iList) override { (void)iList; }
};
