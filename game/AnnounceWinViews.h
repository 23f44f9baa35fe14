#pragma once
// What the game asks of the two announcement windows (AnnounceWin, AnnounceWin2): a line
// in the colour for the seconds; with `bClear` every earlier line goes first, otherwise
// the older lines move up.

#include "engine/core/NiColor.h"
#include "game/GameWinView.h"

class IAnnouncementView : public virtual IGameWinView {
public:
    virtual void ShowAnnouncement(const char* pcText, const NiColorA& kColour, bool bClear, float fSeconds) = 0;
};
