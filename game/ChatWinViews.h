#pragma once
// What the game tells the chat windows beyond IChatView (game/SocialWinViews.h): the tabbed
// chat window's tab chosen by a key, and a chat board moved by the mouse wheel.

#include "game/GameWinView.h"

#include <cstdint>

// ChatDisplayWin2: the tab of a tab command (22-25 tabs 1-4, 26 tab 0), even while the
// window fades in.
class IChatTabView : public virtual IGameWinView {
public:
    virtual void SelectTabForced(std::int32_t iCommand) = 0;
};

// ChatBoardFlex: one line up (toward older lines) or down.
class IChatBoardView : public virtual IGameWinView {
public:
    virtual void ScrollOneLine(bool bUp) = 0;
};
