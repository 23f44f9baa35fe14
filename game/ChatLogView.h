#pragma once
// What a report reads of the chat window: the newest chat lines as its log.

#include "game/GameWinView.h"

#include <cstddef>
#include <string>

// ChatDisplayWin2: its general tab's newest lines, oldest first, each ended by a newline,
// at most `uiMaxBytes` bytes in all (older lines that do not fit are left out whole).
class IChatLogView : public virtual IGameWinView {
public:
    virtual std::string RecentChatText(std::size_t uiMaxBytes) const = 0;
};
