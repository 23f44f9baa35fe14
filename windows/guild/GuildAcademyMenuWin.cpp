/*
 * Runs the academy page of the guild menu, where a table ties each button to a command and a
 * caption. Create builds the frame and the buttons from that table, and a press comes back through
 * OnCommand. From there most commands send a department 38 request and keep no state for the
 * reply, while leaving starts a task and going back hands over to another window. The hall of fame
 * and leave commands first check guild or academy membership and post a text instead when it is
 * missing.
 */
#include "windows/guild/GuildAcademyMenuWin.h"

#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/RkWinFrame.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildAcademyListWin.h"
#include "windows/guild/GuildAcademyRequestTasks.h"
#include "windows/guild/GuildAcademyTask.h"
#include "windows/guild/GuildSelectWin.h"
#include "windows/guild/GuildTask.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint16_t kMenuDepartment = 38;

// The table order is the order on the page and also the index for GetButtonLabel. The array size
// is fixed at kButtonCount, so a missing row would compile as a zeroed entry whose command 0
// OnCommand ignores, while an extra row would not compile.
struct AcademyMenuEntry {
    std::int32_t m_iCommand;
    std::uint32_t m_uiText;
    bool m_bSecondTable;
};
// The buttons from the top.
constexpr AcademyMenuEntry kAcademyMenuEntries[GuildAcademyMenuWin::kButtonCount] = {
    {GuildAcademyMenuWin::CMD_LIST, 0x4AAD92A3, false},
    {GuildAcademyMenuWin::CMD_RANKING, 0x23312946, false},
    {GuildAcademyMenuWin::CMD_HALL_OF_FAME, 0xED4F2825, false},
    {GuildAcademyMenuWin::CMD_MONEY_REWARD, 0xFD2D3B43, false},
    {GuildAcademyMenuWin::CMD_ITEM_REWARD, 0xE903174C, false},
    {GuildAcademyMenuWin::CMD_LEAVE, 0x91B58A99, false},
    {GuildAcademyMenuWin::CMD_BACK, 0x4D562842, true},
};

void MenuSend(std::uint16_t usCommand, const void* pvBody = nullptr, std::uint32_t uiLength = 0) {
    NetMgr::Instance().SendToWorld(kMenuDepartment, usCommand, pvBody, uiLength);
}

// Without an academy object the character counts as no member.
bool MenuIsAcademyMember() {
    const CClientGuildAcademy* academy = GuildAcademyTask::GetClientGuildAcademy();
    return academy && academy->IsAcademyMember();
}

} // namespace

GuildAcademyMenuWin* GuildAcademyMenuWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildAcademyMenuWin>(pkOwner);
}

bool GuildAcademyMenuWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!BuildGuildMenuFrame(*this, pkOwner, "GuildAcademyMenuWin", kTitleText, CMD_HELP, kGuildMenuSelfClosing,
                             kBuilder, spLayout)) {
        return false;
    }
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        const AcademyMenuEntry& entry = kAcademyMenuEntries[i];
        const char* text =
            entry.m_bSecondTable ? TextData2::GetText(entry.m_uiText) : TextData::GetText(entry.m_uiText);
        // Layout positions count from 1 while the table counts from 0, so entry 0, CMD_LIST, goes
        // to button 1.
        m_akButtons[i] = MakeGuildMenuButton(kBuilder, static_cast<std::int32_t>(i + 1), entry.m_iCommand,
                                             text ? text : "");
    }
    CentreGuildMenu(*this);
    return true;
}

const char* GuildAcademyMenuWin::GetButtonLabel(std::size_t uiIndex) const {
    return uiIndex < kButtonCount ? GuildMenuButtonLabel(m_akButtons[uiIndex]) : nullptr;
}

void GuildAcademyMenuWin::PostText(const char* pcText) {
    // A null text is turned into "" because the parameter is a std::string, which cannot be built
    // from null.
    PostAcademyWinText(this, pcText ? pcText : "");
}

void GuildAcademyMenuWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_LIST:
        MenuSend(11);
        break;
    case CMD_RANKING: {
        const std::uint8_t body[4] = {};
        MenuSend(77, body, sizeof(body));
        break;
    }
    case CMD_HALL_OF_FAME:
        RequestOwnHallOfFame();
        break;
    case CMD_MONEY_REWARD:
        MenuSend(49);
        break;
    case CMD_ITEM_REWARD:
        MenuSend(53);
        break;
    case CMD_LEAVE:
        Leave();
        break;
    case CMD_BACK:
        BackToGuildMenu();
        break;
    case CMD_HELP:
        if (GameFrameWork* game = GameFrameWork::Find()) {
            game->ShowPlayGuide("GuildMenu");
        }
        break;
    default:
        break;
    }
}

void GuildAcademyMenuWin::RequestOwnHallOfFame() {
    const CClientGuild* guild = GuildTask::GetClientGuild();
    // Either an active guild or an academy membership is enough; the text appears only when both
    // are missing.
    if (!(guild && guild->IsGuildActive()) && !MenuIsAcademyMember()) {
        PostText(TextData::GetText(kNoGuildText));
        return;
    }
    const std::uint32_t number = g_pkMainChar ? g_pkMainChar->GetGuildId() : 0;
    // A guild number of 0 skips the lookup and ends at the same silent return as a name that is
    // not there yet.
    const std::optional<std::string> name =
        number != 0 ? GuildTask::GetGuildName(number) : std::optional<std::string>();
    if (!name) {
        // The name cache asked for it: a later press sends the request.
        return;
    }
    // The name goes into a fixed field of 16 bytes: 5 characters leave 11 zero bytes behind them,
    // while 20 are cut to 16 with no terminator.
    std::uint8_t body[16] = {};
    std::memcpy(body, name->data(), std::min(name->size(), sizeof(body)));
    MenuSend(73, body, sizeof(body));
}

void GuildAcademyMenuWin::Leave() {
    if (!MenuIsAcademyMember()) {
        PostText(TextData::GetText(kNoAcademyText));
        return;
    }
    // While a leave task exists, another press does nothing. A new task reports to the owning
    // framework and not to this menu, so its messages do not pass through the window.
    if (!GuildAcademyLeaveTask::FindInstance()) {
        GuildAcademyLeaveTask* task = ISingletonTask<GuildAcademyLeaveTask>::GetInstance();
        task->SetParentTarget(m_pkOwnerFrameWork);
    }
}

void GuildAcademyMenuWin::BackToGuildMenu() {
    const GuildTask* guild = GuildTask::GetInstance();
    // Without a guild task the target window is passed as null.
    HandOverGuildWin(this, guild ? guild->GetGuildSelectWin() : nullptr);
}
