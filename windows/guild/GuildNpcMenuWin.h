#pragma once
// The guild NPC's menu ("Game\GuildMenu.nif"): found a guild, dismiss it, list the guilds,
// the guild academy storage and the guild select window. It belongs to an NPC
// conversation: however it closes, the server hears once that the NPC menu closed (8/11).
// The guild task holds it and hears what it posts; it holds the founding dialog and
// passes the dialog's request on to the task.

#include "game/GuildWinViews.h"
#include "ui/RkWinFrame.h"
#include "windows/guild/GuildMenuLayout.h"

#include <array>
#include <cstdint>

class GuildFoundWin;
class IDirectMessenger;

class GuildNpcMenuWin : public RkWinFrame, public IGuildNpcMenuView {
public:
    static constexpr std::uint32_t kNpcMenuDepartment = 8;
    static constexpr std::uint32_t kNpcMenuCloseCommand = 11;
    enum Command : std::int32_t {
        CMD_FOUND = 5,
        CMD_DISMISS = 8,
        CMD_GUILD_LIST = 9,
        CMD_CLOSE = 11,
        CMD_TOURNAMENT = 12,
        CMD_ACADEMY_STORAGE = 14,
        CMD_ACADEMY_MENU = 15,
        CMD_HELP = 16,
        CMD_SELECT = 17,
    };
    static constexpr std::size_t kButtonCount = 5;
    static constexpr std::uint32_t kTitleText = 0x363D3C93;        // TextData
    static constexpr std::uint32_t kInGuildText = 0x6E784590;      // TextData
    static constexpr std::uint32_t kNoGuildText = 0x76816B99;      // TextData
    static constexpr std::uint32_t kNoRightText = 0xDFE80C1E;      // TextData
    static constexpr std::uint32_t kDismissQuestion = 0x328E9279;  // TextData2
    static constexpr std::uint32_t kAcademyNoGuildText = 0x7290F5A0; // TextData
    static constexpr std::uint16_t kAcademyDepartment = 38;
    static constexpr std::uint16_t kAcademyStorageRequest = 109;

    ~GuildNpcMenuWin() override;

    // Registered and built with the founding dialog; null without the layout or its
    // "WinTitle".
    static GuildNpcMenuWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnOpen() override;
    // Tells the server the conversation ended, unless the close button already did.
    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // 27: the dismiss question answered; what the founding dialog posts goes on to the
    // guild task.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // The close button: tells the server, then closes.
    void CloseByButton();
    // Back to the state of a fresh opening: no dismiss question waits for its answer and
    // the next close is not the button's.
    void Reset() override;
    bool IsDismissAsked() const { return m_bDismissAsked; }

    // Button i (0-4) gets the command and its caption the text; both show.
    void SetButton(std::size_t uiIndex, std::int32_t iCommand, const char* pcText);
    const char* GetButtonLabel(std::size_t uiIndex) const;
    std::int32_t GetButtonCommand(std::size_t uiIndex) const;
    // The founding dialog opens, unless the player is in a guild (then a box says so).
    void OpenFoundWin();
    // The guild task closes the dialog after the founding answer.
    void CloseFoundWin();
    GuildFoundWin* GetFoundWin() const;
    // Only the master is asked whether to dismiss; the answer starts the dismiss task.
    void AskDismiss();
    // The guild academy storage (38/109) for a player in a guild.
    void RequestAcademyStorage();
    // This menu closes and the guild select window opens where it stood.
    void OpenGuildSelectWin();

private:
    bool m_bClosedByButton = false;
    RkWinPtr m_spFoundWin;
    std::array<GuildMenuButton, kButtonCount> m_akButtons{};
    bool m_bDismissAsked = false;
};
