/*
 * Runs the guild menu and the guild master's menu, two windows built on the same layout.
 * GuildMenuWin creates its buttons once, hidden, and OnOpen decides from the current guild which
 * to show and what the second one does. Clicks are checked against the guild again before a
 * request task is fetched or the master's menu opens. That menu has GuildMenuWin as its parent
 * target, so its messages pass through OnMessage there on the way to the guild menu's own target.
 */
#include "windows/guild/GuildMenuWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "game/GuildJoinReqTask.h"
#include "ui/MsgBox.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildRequestTasks.h"
#include "windows/guild/GuildTask.h"

#include <string>

namespace {

constexpr std::uint32_t kGuildMenuTitle = 0x363D3C93; // TextData
constexpr std::int32_t kGuildMenuBoxStyle = 1;
// The notice option's button (the first) and the leave or invite button (the second).
constexpr std::size_t kOptionButton = 0;
// Index 1 is the layout's "Btn02", since the button numbers start at 1 and the array at 0.
constexpr std::size_t kActionButton = 1;

// The member notice switch lives for the run: no byte of the game option record (nor of
// the option list sent to the server) is given to it.
bool g_bGuildMemberNoticeOption = false;

// The master menu's buttons from the top: the war window, then five commands that do
// nothing yet.
constexpr std::pair<std::int32_t, std::uint32_t> kMasterMenuEntries[GuildMasterMenuWin::kButtonCount] = {
    {GuildMasterMenuWin::CMD_WAR, 0xC9253B46}, {7, 0x7D7EEFDC},  {8, 0x8AD5E9E2},
    {9, 0x82CBDCE2},                           {10, 0xD2C9E4E6}, {11, 0xD4EB2F17},
};

void ShowGuildMenuHelp() {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->ShowPlayGuide("GuildMenu");
    }
}

} // namespace

// ---- GuildMasterMenuWin -------------------------------------------------------------------

GuildMasterMenuWin* GuildMasterMenuWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildMasterMenuWin>(pkOwner);
}

// The buttons' pointers are not kept, because their commands and captions stay fixed once built.
// Entry 0 becomes "Btn01" and carries CMD_WAR.
bool GuildMasterMenuWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!BuildGuildMenuFrame(*this, pkOwner, "GuildMasterMenuWin", kGuildMenuTitle, CMD_HELP, kGuildMenuSelfClosing,
                             kBuilder, spLayout)) {
        return false;
    }
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        MakeGuildMenuButton(kBuilder, static_cast<std::int32_t>(i + 1), kMasterMenuEntries[i].first,
                            TextData::GetText(kMasterMenuEntries[i].second));
    }
    CentreGuildMenu(*this);
    return true;
}

void GuildMasterMenuWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == CMD_WAR) {
        // The war window is not opened here: the message goes to the guild menu, whose OnMessage
        // passes it on.
        Dispatch(GuildTask::kMsgOpenWarWin, nullptr, this);
    } else if (iId == CMD_HELP) {
        ShowGuildMenuHelp();
    }
}

// ---- GuildMenuWin -------------------------------------------------------------------------

GuildMenuWin::~GuildMenuWin() = default;

GuildMenuWin* GuildMenuWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildMenuWin>(pkOwner);
}

bool GuildMenuWin::IsMemberNoticeOn() {
    return g_bGuildMemberNoticeOption;
}

void GuildMenuWin::SetMemberNoticeOn(bool bOn) {
    g_bGuildMemberNoticeOption = bOn;
}

// The order matters: the buttons must exist before the option gets its command and label. The
// master's menu is optional, and Create still succeeds without it.
bool GuildMenuWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!BuildGuildMenuFrame(*this, pkOwner, "GuildMenuWin", kGuildMenuTitle, CMD_HELP, kGuildMenuSelfClosing,
                             kBuilder, spLayout)) {
        return false;
    }
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        // Command 0 and the empty caption are placeholders. The option button gets its values just
        // below, the action button at each opening.
        m_akButtons[i] = MakeGuildMenuButton(kBuilder, static_cast<std::int32_t>(i + 1), 0, "");
        ShowGuildMenuButton(m_akButtons[i], false);
    }
    if (RkWinBut* pkOption = m_akButtons[kOptionButton].m_pkBut) {
        pkOption->SetCommandId(CMD_NOTICE_OPTION);
    }
    UpdateNoticeOptionLabel();
    CentreGuildMenu(*this);
    // Passing this as the owner makes the guild menu the receiver of the master menu's messages,
    // which OnMessage relies on to recognise them.
    if (GuildMasterMenuWin* pkMaster = GuildMasterMenuWin::New(this)) {
        pkMaster->SetParentTarget(this);
        m_spMasterMenu = pkMaster;
    }
    return true;
}

GuildMasterMenuWin* GuildMenuWin::GetMasterMenuWin() const {
    // The downcast holds because Create stores a GuildMasterMenuWin here. A null pointer stays
    // null through both casts, so callers must test the result.
    return static_cast<GuildMasterMenuWin*>(static_cast<RkWin*>(m_spMasterMenu));
}

// An index past the last button gives null, the same answer as for a button without a caption.
const char* GuildMenuWin::GetButtonLabel(std::size_t uiIndex) const {
    return uiIndex < kButtonCount ? GuildMenuButtonLabel(m_akButtons[uiIndex]) : nullptr;
}

std::int32_t GuildMenuWin::GetButtonCommand(std::size_t uiIndex) const {
    return uiIndex < kButtonCount ? GuildMenuButtonCommand(m_akButtons[uiIndex]) : -1;
}

bool GuildMenuWin::IsButtonShown(std::size_t uiIndex) const {
    return uiIndex < kButtonCount && IsGuildMenuButtonShown(m_akButtons[uiIndex]);
}

// Rebuilds the whole label from the base text, so repeated switching never piles up markers: on
// ends in "(O)", off in "(X)".
void GuildMenuWin::UpdateNoticeOptionLabel() {
    if (RkWinText* pkLabel = m_akButtons[kOptionButton].m_pkLabel) {
        const std::string kText =
            std::string(TextData::GetText(kNoticeOptionText)) + (g_bGuildMemberNoticeOption ? "(O)" : "(X)");
        pkLabel->SetText(kText.c_str());
    }
}

void GuildMenuWin::SwitchNoticeOption() {
    g_bGuildMemberNoticeOption = !g_bGuildMemberNoticeOption;
    UpdateNoticeOptionLabel();
}

// All buttons are hidden first, so nothing from an earlier opening remains when the player has no
// active guild. The role is read at each opening: a master gets the invite command on the second
// button, another member the leave command.
void GuildMenuWin::OnOpen() {
    RkWinFrame::OnOpen();
    for (const GuildMenuButton& kButton : m_akButtons) {
        ShowGuildMenuButton(kButton, false);
    }
    const CClientGuild* pkGuild = GuildTask::GetClientGuild();
    if (!pkGuild || !pkGuild->IsGuildActive()) {
        return;
    }
    const bool bMaster = pkGuild->IsMaster();
    const GuildMenuButton& kAction = m_akButtons[kActionButton];
    SetGuildMenuButton(kAction, bMaster ? CMD_INVITE : CMD_LEAVE, TextData::GetText(bMaster ? kInviteText : kLeaveText));
    ShowGuildMenuButton(m_akButtons[kOptionButton], true);
    ShowGuildMenuButton(kAction, true);
}

void GuildMenuWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_LEAVE:
        Leave();
        break;
    case CMD_NOTICE_OPTION:
        SwitchNoticeOption();
        break;
    case CMD_MASTER_MENU:
        OpenMasterMenu();
        break;
    case CMD_HELP:
        ShowGuildMenuHelp();
        break;
    case CMD_INVITE:
        Invite();
        break;
    default:
        break;
    }
}

// The sender is tested for null first because GetMasterMenuWin can return null too, and two nulls
// would compare equal. The cast brings both sides to the same base type for the comparison.
void GuildMenuWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // Only the master's menu's posts go on: the menu's own, and what reaches every window,
    // went to the guild task already.
    if (pkFrom && pkFrom == static_cast<IDirectMessenger*>(GetMasterMenuWin()) && m_pkParentTarget) {
        // The guild menu names itself as the sender, so its target sees the message as coming from
        // this window.
        m_pkParentTarget->OnMessage(uiId, pvData, this);
    }
}

// Mastership is tested at the click, not taken from what was shown at opening. The master's menu
// is centred again each time, which undoes any move since it was last open.
void GuildMenuWin::OpenMasterMenu() {
    const CClientGuild* pkGuild = GuildTask::GetClientGuild();
    if (!pkGuild || !pkGuild->IsMaster()) {
        ShowMsgBoxModal(kGuildMenuBoxStyle, TextData::GetText(kNotMasterText));
        return;
    }
    if (GuildMasterMenuWin* pkMaster = GetMasterMenuWin()) {
        CentreGuildMenu(*pkMaster);
        OpenGameWin(pkMaster);
    }
}

// The cases exclude each other in this order: no active guild, then a master, who is refused, then
// an ordinary member, for whom the leave task is fetched. The guild is looked up anew, as it may
// have changed since the menu opened.
void GuildMenuWin::Leave() {
    const CClientGuild* pkGuild = GuildTask::GetClientGuild();
    if (!pkGuild || !pkGuild->IsGuildActive()) {
        ShowMsgBoxModal(kGuildMenuBoxStyle, TextData::GetText(kNoGuildText));
    } else if (pkGuild->IsMaster()) {
        ShowMsgBoxModal(kGuildMenuBoxStyle, TextData::GetText(kMasterLeavesText));
    } else if (GuildLeaveTask* pkTask = GuildLeaveTask::GetInstance()) {
        // The task reports to the game framework instead of this menu, so its messages do not
        // depend on the menu being open.
        pkTask->SetParentTarget(GameFrameWork::Find());
    }
}

// The right to invite comes from MayInvite and not from mastership, although OnOpen offers the
// button to the master alone.
void GuildMenuWin::Invite() {
    const CClientGuild* pkGuild = GuildTask::GetClientGuild();
    if (!pkGuild || !pkGuild->IsGuildActive()) {
        ShowMsgBoxModal(kGuildMenuBoxStyle, TextData::GetText(kNoGuildText));
    } else if (!pkGuild->MayInvite()) {
        ShowMsgBoxModal(kGuildMenuBoxStyle, TextData::GetText(kNoInviteRightText));
    } else {
        // The call is made for its effect and the returned pointer is not needed; no target name
        // is handed over here.
        GuildJoinReqTask::GetInstance();
    }
}
