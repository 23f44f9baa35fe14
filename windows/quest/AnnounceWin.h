#pragma once
// The "Announce" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"
#include "game/MapChangeWinView.h"
#include "game/QuestWinViews.h"

#include <cstdint>

class IDirectMessenger;

class AnnounceWin : public RkWinFrame, public IAnnounceView, public IMapChangeResetView {
public:
    static AnnounceWin* New(IDirectMessenger* pkOwner, std::int32_t iFont) {
        (void)pkOwner;
        (void)iFont;
        return nullptr;
    }
    // Every line shown goes (window message 57); the window holds no lines yet.
    void ClearLines() override {}
    // A map change takes the lines of the map left away.
    void ResetForMapChange() override { ClearLines(); }
};
