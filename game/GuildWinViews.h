#pragma once
// What the game tells the guild windows and asks of them. A window whose class is not
// built yet, or that does not take the call yet, has no view (game/GameWinView.h).

#include "game/GameWinView.h"

// GuildWarInformWin: shows the text.
class IGuildWarInformView : public virtual IGameWinView {
public:
    virtual void ShowInform(const char* pcText) = 0;
};

// GuildWin: its storage page shows the guild storage the game keeps.
class IGuildStorageView : public virtual IGameWinView {
public:
    virtual void RedrawGuildStorage() = 0;
};
