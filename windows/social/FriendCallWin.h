#pragma once
// The friend call window: the player's friends (name, class, level, mark) in the order the
// server gave them, a guide text, an OK button, a close button and a help link. The game
// framework keeps its copy of the friend list (GameFrameWork::SocialLists) current from
// the friend messages and tells the window to redraw.

#include "game/SocialWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class FriendList;
class IDirectMessenger;
class SlideBar;
class SlideListWin;

class FriendCallWin : public RkWinFrame, public IFriendCallView {
public:
    static constexpr const char* kLayoutFile = "Game\\CallFrnd.nif";
    enum Command : std::int32_t { CMD_OK = 1, CMD_SCROLL = 2, CMD_CLOSE = 3, CMD_HELP = 4 };

    // Registered and built; null when the layout or "Plane01" is missing.
    static FriendCallWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // The rows rebuilt from the list in its order.
    void RebuildList() override;

    SlideListWin* GetList() const { return m_pListWin; }

private:
    SlideBar* m_pSlideBar = nullptr;
    SlideListWin* m_pListWin = nullptr;
};

