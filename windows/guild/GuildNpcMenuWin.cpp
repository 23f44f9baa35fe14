/*
 * Shows the menu of a guild NPC and routes its buttons to the guild windows, tasks and server
 * requests behind them. Create builds hidden buttons, fills them from a table and makes the
 * founding dialog, whose posts come back through OnMessage. Dismissing takes two steps: AskDismiss
 * shows a question and notes that it is open, and the answer in OnMessage starts the dismiss task.
 * A second flag, m_bClosedByButton, links CloseByButton with OnClose so that the server is told of
 * the closing once.
 */
#include "windows/guild/GuildNpcMenuWin.h"

#include "app/NetMgr.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "game/ITask.h"
#include "ui/MsgBox.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildAcademyMenuWin.h"
#include "windows/guild/GuildAcademyStorageWin.h"
#include "windows/guild/GuildAcademyTask.h"
#include "windows/guild/GuildFoundWin.h"
#include "windows/guild/GuildListTask.h"
#include "windows/guild/GuildRequestTasks.h"
#include "windows/guild/GuildSelectWin.h"
#include "windows/guild/GuildTask.h"
#include "windows/guild/GuildTournamentWins.h"

namespace {

constexpr std::int32_t kNpcMenuBoxStyle = 1;
constexpr std::int32_t kNpcMenuQuestionStyle = 2;
// The message id under which a question box reports its answer to OnMessage.
constexpr std::uint32_t kNpcMenuAnswer = 27;

// One button's command and caption. A text id has meaning only together with its table:
// m_bSecondTable picks TextData2, otherwise TextData is read.
struct NpcMenuEntry {
    std::int32_t m_iCommand;
    std::uint32_t m_uiText;
    bool m_bSecondTable;
};
// The buttons from the top: found, list the guilds, dismiss, the academy storage, the
// guild select window.
constexpr NpcMenuEntry kNpcMenuEntries[GuildNpcMenuWin::kButtonCount] = {
    {GuildNpcMenuWin::CMD_FOUND, 0x8DD4E1DB, false},
    {GuildNpcMenuWin::CMD_GUILD_LIST, 0x898688E7, false},
    {GuildNpcMenuWin::CMD_DISMISS, 0xE2E3D820, false},
    {GuildNpcMenuWin::CMD_ACADEMY_STORAGE, 0x1F46265A, false},
    {GuildNpcMenuWin::CMD_SELECT, 0x4D562842, true},
};

const CClientGuild* NpcMenuGuild() {
    return GuildTask::GetClientGuild();
}

// A guild object alone does not mean membership; it must also be active.
bool NpcMenuInGuild() {
    const CClientGuild* pkGuild = NpcMenuGuild();
    return pkGuild && pkGuild->IsGuildActive();
}

} // namespace

GuildNpcMenuWin::~GuildNpcMenuWin() = default;

GuildNpcMenuWin* GuildNpcMenuWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildNpcMenuWin>(pkOwner);
}

bool GuildNpcMenuWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!BuildGuildMenuFrame(*this, pkOwner, "GuildNpcMenuWin", kTitleText, CMD_HELP, CMD_CLOSE, kBuilder,
                             spLayout)) {
        return false;
    }
    // The buttons start hidden, with command 0 and no caption. Their numbers count from 1 while
    // the array counts from 0, so m_akButtons[0] belongs to button 1. SetButton in the next loop
    // gives each its command and text and shows it.
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        m_akButtons[i] = MakeGuildMenuButton(kBuilder, static_cast<std::int32_t>(i + 1), 0, "");
        ShowGuildMenuButton(m_akButtons[i], false);
    }
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        const NpcMenuEntry& kEntry = kNpcMenuEntries[i];
        SetButton(i, kEntry.m_iCommand,
                  kEntry.m_bSecondTable ? TextData2::GetText(kEntry.m_uiText) : TextData::GetText(kEntry.m_uiText));
    }
    CentreGuildMenu(*this);
    // The founding dialog may fail to build without failing the menu; m_spFoundWin then stays
    // null. Making the menu its parent target is what brings the dialog's posts to OnMessage.
    if (GuildFoundWin* pkFound = GuildFoundWin::New(this)) {
        pkFound->SetParentTarget(this);
        m_spFoundWin = pkFound;
    }
    return true;
}

// The smart pointer holds a plain RkWin. The downcast holds because Create stores nothing but a
// GuildFoundWin in it.
GuildFoundWin* GuildNpcMenuWin::GetFoundWin() const {
    return static_cast<GuildFoundWin*>(static_cast<RkWin*>(m_spFoundWin));
}

void GuildNpcMenuWin::SetButton(std::size_t uiIndex, std::int32_t iCommand, const char* pcText) {
    if (uiIndex >= kButtonCount) {
        return;
    }
    SetGuildMenuButton(m_akButtons[uiIndex], iCommand, pcText);
    ShowGuildMenuButton(m_akButtons[uiIndex], true);
}

const char* GuildNpcMenuWin::GetButtonLabel(std::size_t uiIndex) const {
    return uiIndex < kButtonCount ? GuildMenuButtonLabel(m_akButtons[uiIndex]) : nullptr;
}

std::int32_t GuildNpcMenuWin::GetButtonCommand(std::size_t uiIndex) const {
    // An index out of range gives -1, which is none of the menu's commands.
    return uiIndex < kButtonCount ? GuildMenuButtonCommand(m_akButtons[uiIndex]) : -1;
}

// The flag is cleared at each opening; left over from an earlier button close, it would keep
// OnClose from telling the server.
void GuildNpcMenuWin::OnOpen() {
    RkWinFrame::OnOpen();
    m_bClosedByButton = false;
}

// Covers the ways of closing that bypass the close button, such as the handover to another window.
// After CloseByButton the message has already gone out and is not repeated.
void GuildNpcMenuWin::OnClose() {
    RkWinFrame::OnClose();
    if (!m_bClosedByButton) {
        NetMgr::Instance().SendToZone(kNpcMenuDepartment, kNpcMenuCloseCommand, nullptr, 0);
    }
}

// The flag has to be set before the manager closes the window, because OnClose reads it to decide
// whether to send the same message.
void GuildNpcMenuWin::CloseByButton() {
    m_bClosedByButton = true;
    NetMgr::Instance().SendToZone(kNpcMenuDepartment, kNpcMenuCloseCommand, nullptr, 0);
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}

void GuildNpcMenuWin::Reset() {
    m_bClosedByButton = false;
    m_bDismissAsked = false;
}

void GuildNpcMenuWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_FOUND:
        OpenFoundWin();
        break;
    case CMD_DISMISS:
        AskDismiss();
        break;
    case CMD_GUILD_LIST:
        if (GuildListTask* pkList = GuildListTask::FindInstance()) {
            pkList->OpenList();
        }
        break;
    case CMD_CLOSE:
        CloseByButton();
        break;
    // No entry of kNpcMenuEntries carries this command; a button gets it only through SetButton.
    case CMD_TOURNAMENT:
        OpenGameWin(GuildTask::GetTournamentBaseWin());
        break;
    case CMD_ACADEMY_STORAGE:
        RequestAcademyStorage();
        break;
    case CMD_ACADEMY_MENU: {
        const GuildAcademyTask* pkAcademy = GuildAcademyTask::GetInstance();
        HandOverGuildWin(this, pkAcademy ? pkAcademy->GetMenuWin() : nullptr);
        break;
    }
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("GuildMenu");
        }
        break;
    case CMD_SELECT:
        OpenGuildSelectWin();
        break;
    default:
        break;
    }
}

void GuildNpcMenuWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId == kNpcMenuAnswer) {
        if (!pvData) {
            return;
        }
        // The answer is an integer: 0 confirms and 1 declines. Other values leave the question
        // open, and a 0 without an open question does nothing.
        const std::int32_t iAnswer = *static_cast<const std::int32_t*>(pvData);
        if (iAnswer == 0 && m_bDismissAsked) {
            // The guild is looked up again because it may have changed since the question was
            // asked. If the guild or the task is gone nothing starts, but the question still
            // counts as answered.
            const CClientGuild* pkGuild = NpcMenuGuild();
            if (GuildDismissTask* pkTask = GuildDismissTask::GetInstance(); pkTask && pkGuild) {
                // Passes the name field inside the raw guild record; SetGuildName copies its full
                // fixed size.
                pkTask->SetGuildName(pkGuild->GetRecord() + CGuild::kNameOffset);
            }
            m_bDismissAsked = false;
        } else if (iAnswer == 1) {
            m_bDismissAsked = false;
        }
        return;
    }
    // What the founding dialog posts goes on to the guild task (and, through it, to the
    // game); the menu's own posts, and what reaches every window, went there already.
    if (pkFrom && pkFrom == static_cast<IDirectMessenger*>(GetFoundWin()) && m_pkParentTarget) {
        // The menu names itself as the sender, so the receiver sees a post of the menu and not of
        // the dialog it holds.
        m_pkParentTarget->OnMessage(uiId, pvData, this);
    }
}

void GuildNpcMenuWin::OpenFoundWin() {
    if (NpcMenuInGuild()) {
        ShowMsgBoxModal(kNpcMenuBoxStyle, TextData::GetText(kInGuildText));
        return;
    }
    OpenGameWin(GetFoundWin());
}

void GuildNpcMenuWin::CloseFoundWin() {
    CloseGameWin(GetFoundWin());
}

// Membership is checked before the right, so a player in no guild reads that text and not the one
// about the missing right.
void GuildNpcMenuWin::AskDismiss() {
    const CClientGuild* pkGuild = NpcMenuGuild();
    if (!pkGuild || !pkGuild->IsGuildActive()) {
        ShowMsgBox(kNpcMenuBoxStyle, TextData::GetText(kNoGuildText));
        return;
    }
    if (!pkGuild->MayUseMasterMenu()) {
        ShowMsgBox(kNpcMenuBoxStyle, TextData::GetText(kNoRightText));
        return;
    }
    // The box reports to its parent target; without this link the answer would not reach
    // OnMessage.
    if (MsgBox* pkBox = ShowMsgBoxModal(kNpcMenuQuestionStyle, TextData2::GetText(kDismissQuestion))) {
        pkBox->SetParentTarget(this);
    }
    m_bDismissAsked = true;
}

// Nothing is requested while the storage window is already on screen.
void GuildNpcMenuWin::RequestAcademyStorage() {
    const GuildAcademyTask* pkAcademy = GuildAcademyTask::GetInstance();
    if (pkAcademy && IsGuildWinShown(pkAcademy->GetStorageWin())) {
        return;
    }
    if (!NpcMenuInGuild()) {
        // Dispatch takes a writable pointer, so the constant text is copied into a string that
        // lives until the call returns.
        std::string kText(TextData::GetText(kAcademyNoGuildText));
        Dispatch(GuildTask::kPostText, kText.data(), this);
        return;
    }
    // The request carries a single zero byte as its body.
    const std::uint8_t ucBody = 0;
    NetMgr::Instance().SendToZone(kAcademyDepartment, kAcademyStorageRequest, &ucBody, 1);
}

void GuildNpcMenuWin::OpenGuildSelectWin() {
    const GuildTask* pkGuild = GuildTask::GetInstance();
    HandOverGuildWin(this, pkGuild ? pkGuild->GetGuildSelectWin() : nullptr);
}
