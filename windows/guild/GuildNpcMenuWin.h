#pragma once
// The guild NPC's menu ("Game\GuildMenu.nif"): found, dismiss and list guilds, the
// tournament, the academy storage and menu, the guild select window. It belongs to an NPC
// conversation: however it closes, the server hears once that the NPC menu closed (8/11).
// The guild task holds it; until its layout and buttons are built its factory makes
// nothing.

#include "ui/RkWinFrame.h"
#include "game/GuildWinViews.h"

#include <cstdint>

class IDirectMessenger;

class GuildNpcMenuWin : public RkWinFrame, public IGuildNpcMenuView {
public:
    static constexpr std::uint32_t kNpcMenuDepartment = 8;
    static constexpr std::uint32_t kNpcMenuCloseCommand = 11;

    static GuildNpcMenuWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }

    void OnOpen() override;
    // Tells the server the conversation ended, unless the close button already did.
    void OnClose() override;
    // The close button: tells the server, then closes.
    void CloseByButton();
    // Back to the state of a fresh opening: no dismiss question waits for its answer and
    // the next close is not the button's.
    void Reset() override;
    bool IsDismissAsked() const { return m_bDismissAsked; }

private:
    bool m_bClosedByButton = false;
    bool m_bDismissAsked = false;
};
