#pragma once
// The guild menu ("Game\GuildMenu.nif") that the guild window opens: leave the guild or,
// for the master, invite players, and switch the notice of members' changes; and the
// guild master's menu it holds. The guild task makes the guild menu once through the
// window factory and hears what it posts.

#include "ui/RkWinFrame.h"
#include "windows/guild/GuildMenuLayout.h"

#include <array>
#include <cstdint>

class IDirectMessenger;
class RkWinText;

class GuildMasterMenuWin : public RkWinFrame {
public:
    enum Command : std::int32_t { CMD_WAR = 6, CMD_HELP = 12 };
    static constexpr std::size_t kButtonCount = 6;

    // Registered and built; null without the layout or its "WinTitle".
    static GuildMasterMenuWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    // The guild war window (45, through the guild menu and the guild task) and the play
    // guide; the other commands (7-11) do nothing yet.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
};

class GuildMenuWin : public RkWinFrame {
public:
    enum Command : std::int32_t {
        CMD_LEAVE = 6,
        CMD_NOTICE_OPTION = 7,
        CMD_MASTER_MENU = 8,
        CMD_HELP = 9,
        CMD_INVITE = 10,
    };
    static constexpr std::size_t kButtonCount = 7;
    static constexpr std::uint32_t kNoticeOptionText = 0x1A757781; // TextData
    static constexpr std::uint32_t kInviteText = 0x2C132121;       // TextData
    static constexpr std::uint32_t kLeaveText = 0x95C0D7E2;        // TextData
    static constexpr std::uint32_t kMasterLeavesText = 0x363B0D6C; // TextData
    static constexpr std::uint32_t kNoGuildText = 0x76816B99;      // TextData
    static constexpr std::uint32_t kNotMasterText = 0x28233E34;    // TextData
    static constexpr std::uint32_t kNoInviteRightText = 0x80D5CBDB; // TextData

    ~GuildMenuWin() override;

    // Registered and built with the master's menu; null without the layout or its
    // "WinTitle".
    static GuildMenuWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The master sees the invitation, another member the leaving, a player in no guild
    // no entries; the notice option shows in a guild.
    void OnOpen() override;
    void OnClose() override {}
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // What the master's menu posts goes on to the guild task.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // The master's menu in the middle of the screen, for the master only.
    void OpenMasterMenu();
    GuildMasterMenuWin* GetMasterMenuWin() const;
    // A member leaves through the leave task; the master and a player in no guild are told
    // why not.
    void Leave();
    // The invitation task for a member with the right.
    void Invite();
    // The notice of members' changes on or off, and the caption that shows it.
    void SwitchNoticeOption();
    void UpdateNoticeOptionLabel();
    const char* GetButtonLabel(std::size_t uiIndex) const;
    std::int32_t GetButtonCommand(std::size_t uiIndex) const;
    bool IsButtonShown(std::size_t uiIndex) const;

    // The character option that tells of other members' changes (kept for the run).
    static bool IsMemberNoticeOn();
    static void SetMemberNoticeOn(bool bOn);

private:
    RkWinPtr m_spMasterMenu;
    std::array<GuildMenuButton, kButtonCount> m_akButtons{};
};
