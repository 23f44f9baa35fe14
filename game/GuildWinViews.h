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

// GuildWarStateWin: the first (0) or second (1) list drawn again.
class IGuildWarStateView : public virtual IGameWinView {
public:
    virtual void RefreshList(std::int32_t iList) = 0;
};

// GuildNpcMenuWin: a pending question forgotten.
class IGuildNpcMenuView : public virtual IGameWinView {
public:
    virtual void Reset() = 0;
};

// GuildTournamentStorageWin: its items drawn again.
class IGuildTournamentStorageView : public virtual IGameWinView {
public:
    virtual void RefreshItems() = 0;
};
