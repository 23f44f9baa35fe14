#pragma once
// What the game tells the guild windows and asks of them. A window whose class is not
// built yet, or that does not take the call yet, has no view (game/GameWinView.h).

#include "game/GameWinView.h"

#include <cstdint>

// GuildWarInformWin: shows the text.
class IGuildWarInformView : public virtual IGameWinView {
public:
    virtual void ShowInform(const char* pcText) = 0;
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

// GuildTournamentStorageWin: its items drawn again; the own guild's two storage values
// (the halves of the contents' second amount) kept by the guild and shown.
class IGuildTournamentStorageView : public virtual IGameWinView {
public:
    virtual void RefreshItems() = 0;
    virtual void TakeStorageValues(std::int32_t iFirst, std::int32_t iSecond) = 0;
};

// GuildWin and GuildAcademyWin: the list drawn again from the game's model.
class IGuildListView : public virtual IGameWinView {
public:
    virtual void Refresh() = 0;
};

// GTInformWin, the central information window: a large line in the colour (red in bits
// 24-31, then green, blue and alpha) for the seconds.
class ILargeInformView : public virtual IGameWinView {
public:
    virtual void ShowLargeInform(const char* pcText, std::uint32_t uiRgba, float fSeconds) = 0;
};
