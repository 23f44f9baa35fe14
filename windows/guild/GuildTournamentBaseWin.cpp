/*
 * Turns the clicks of a four-button guild menu into network requests and keeps the list of entered
 * guilds. The list, schedule and storage buttons send at once from OnCommand; entering first goes
 * through ConfirmEntry, whose modal box reports back to OnMessage, and that sends the request.
 * Data for the list comes in through ClearRequestEntries, AddRequestEntry and
 * FinishRequestEntries, called in that order for a transfer, and OpenRequestList shows the result.
 * These forward to the GTRequestListWin built in Create, which adds its own entry store to
 * GuildListWin.
 */
#include "windows/guild/GuildTournamentBaseWin.h"

#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/GameInfoTables.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "ui/MsgBox.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildMenuLayout.h"
#include "windows/guild/GuildTask.h"

#include <iterator>

namespace {

constexpr std::uint16_t kBaseDepartment = 29;
constexpr std::uint16_t kBaseEntryRequest = 122;
constexpr std::uint16_t kBaseScheduleRequest = 126;
constexpr std::uint16_t kBaseStorageRequest = 145;
constexpr std::uint16_t kBaseListRequest = 233;
// The message-box result that reaches the parent target, and its confirming button.
constexpr std::uint32_t kBaseBoxAnswer = 27;
constexpr std::int32_t kBaseBoxConfirm = 0;
constexpr std::int32_t kBaseQuestionStyle = 2;
// The fee: u32 at byte 3 of the requirement table's packed row 0.
constexpr std::size_t kBaseFeeOffset = 3;

struct BaseBaseButton {
    std::int32_t m_iCommand;
    std::uint32_t m_uiText;
    bool m_bSecondTable;
};
// The position here, not the command value, picks the layout button and the label slot: entry i
// becomes button i + 1 and fills m_apkLabels[i]. CMD_LIST is command 3 but button 2, so reordering
// the rows moves buttons on screen without changing what they send. A fifth row would need a
// larger m_apkLabels and a wider range in GetButtonLabel.
constexpr BaseBaseButton kBaseBaseButtons[] = {
    {GuildTournamentBaseWin::CMD_ENTER, GuildTournamentBaseWin::kEnterText, false},
    {GuildTournamentBaseWin::CMD_LIST, GuildTournamentBaseWin::kListText2, true},
    {GuildTournamentBaseWin::CMD_SCHEDULE, GuildTournamentBaseWin::kScheduleText, false},
    {GuildTournamentBaseWin::CMD_STORAGE, GuildTournamentBaseWin::kStorageText, false},
};

} // namespace

// ---- GTRequestListWin ----------------------------------------------------------------------

GTRequestListWin::~GTRequestListWin() = default;

GTRequestListWin* GTRequestListWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GTRequestListWin>(pkOwner);
}

bool GTRequestListWin::Create(IDirectMessenger* pkOwner) {
    if (!GuildListWin::Create(pkOwner)) {
        return false;
    }
    // The base gets the address of the member, not a copy, so later changes to m_kEntries show up
    // at the next Rebuild.
    SetEntries(&m_kEntries);
    return true;
}

void GTRequestListWin::ClearEntries() {
    m_kEntries.Clear();
    Rebuild(false);
}

void GTRequestListWin::AddEntry(const std::uint8_t* pucEntry, std::uint32_t uiTotal) {
    if (!pucEntry) {
        return;
    }
    // The entry is stored before Rebuild so that the rows include it. A null entry has already
    // returned, leaving rows and total as they were.
    m_kEntries.Add(GuildListEntry::FromWire(pucEntry));
    Rebuild(false);
    ShowTotal(uiTotal);
}

void GTRequestListWin::FinishEntries() {
    ShowAll();
}

// ---- GuildTournamentBaseWin ----------------------------------------------------------------

GuildTournamentBaseWin::~GuildTournamentBaseWin() = default;

GuildTournamentBaseWin* GuildTournamentBaseWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildTournamentBaseWin>(pkOwner);
}

bool GuildTournamentBaseWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiPointer<NiNode> spLayout;
    if (!BuildGuildMenuFrame(*this, pkOwner, "GuildTournamentBaseWin", kTitleText, CMD_HELP, kGuildMenuSelfClosing,
                             kBuilder, spLayout)) {
        return false;
    }
    for (std::size_t i = 0; i < std::size(kBaseBaseButtons); ++i) {
        const BaseBaseButton& kButton = kBaseBaseButtons[i];
        // The two text tables are looked up separately, so the flag must match the table that
        // holds the id.
        const char* pcText =
            kButton.m_bSecondTable ? TextData2::GetText(kButton.m_uiText) : TextData::GetText(kButton.m_uiText);
        m_apkLabels[i] =
            MakeGuildMenuButton(kBuilder, static_cast<std::int32_t>(i) + 1, kButton.m_iCommand, pcText).m_pkLabel;
    }
    // A list that can't be built doesn't fail the menu: the pointer stays null, and the three
    // methods that fill the list then do nothing.
    if (GTRequestListWin* pkList = GTRequestListWin::New(pkOwner)) {
        m_spRequestListWin = pkList;
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.6f, 0.6f);
    return true;
}

const char* GuildTournamentBaseWin::GetButtonLabel(std::int32_t iNumber) const {
    return iNumber >= 1 && iNumber <= 4 && m_apkLabels[iNumber - 1] ? m_apkLabels[iNumber - 1]->GetText() : nullptr;
}

GTRequestListWin* GuildTournamentBaseWin::GetRequestListWin() const {
    // The downcast holds because Create stores nothing but a GTRequestListWin in this pointer.
    return static_cast<GTRequestListWin*>(static_cast<RkWin*>(m_spRequestListWin));
}

void GuildTournamentBaseWin::ClearRequestEntries() {
    if (GTRequestListWin* pkList = GetRequestListWin()) {
        pkList->ClearEntries();
    }
}

void GuildTournamentBaseWin::AddRequestEntry(const std::uint8_t* pucEntry) {
    if (GTRequestListWin* pkList = GetRequestListWin()) {
        // A total of 0 leaves the count text out, since single entries arrive here without one.
        pkList->AddEntry(pucEntry, 0);
    }
}

void GuildTournamentBaseWin::FinishRequestEntries() {
    if (GTRequestListWin* pkList = GetRequestListWin()) {
        pkList->FinishEntries();
    }
}

void GuildTournamentBaseWin::OpenRequestList() {
    OpenGameWin(GetRequestListWin());
}

std::string GuildTournamentBaseWin::FeeText(std::uint32_t uiFee) {
    return uiFee == 0 ? std::string() : GuildTask::MoneyText(uiFee);
}

void GuildTournamentBaseWin::ConfirmEntry() {
    const GTRequireTab* pkTable = GTRequireTab::GetInstance();
    // An absent or empty table yields an empty DataRow, which tests false below, so no box opens
    // without a fee to name.
    const DataRow kRow = pkTable && pkTable->GetRowCount() > 0 ? pkTable->GetRow(0) : DataRow();
    if (!kRow) {
        return;
    }
    const std::string kFee = FeeText(kRow.U32(kBaseFeeOffset));
    const char* pcQuestion = TextData2::GetText(kEntryQuestionText2);
    if (MsgBox* pkBox = ShowMsgBoxModal(kBaseQuestionStyle, pcQuestion ? pcQuestion : "",
                                        {FormatArg(std::string_view(kFee))})) {
        // Makes this window the receiver of the box's answer; without it OnMessage would not see
        // the confirmation and no entry would be sent.
        pkBox->SetParentTarget(this);
    }
}

void GuildTournamentBaseWin::OnOpen() {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->ShowPlayGuideStep(kPlayGuideStep);
    }
}

void GuildTournamentBaseWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_ENTER:
        ConfirmEntry();
        break;
    case CMD_SCHEDULE:
        // The flag is raised before the request goes out, so it is already set when the reply
        // comes in.
        if (GuildTask* pkGuild = GuildTask::GetInstance()) {
            pkGuild->SetOpenScheduleOnReply(true);
        }
        NetMgr::Instance().SendToWorld(kBaseDepartment, kBaseScheduleRequest, nullptr, 0);
        break;
    case CMD_STORAGE:
        NetMgr::Instance().SendToZone(kBaseDepartment, kBaseStorageRequest, nullptr, 0);
        break;
    case CMD_LIST:
        NetMgr::Instance().SendToWorld(kBaseDepartment, kBaseListRequest, nullptr, 0);
        break;
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("GuildMenu");
        }
        break;
    default:
        break;
    }
}

void GuildTournamentBaseWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) {
    // The null test has to come before the read, as pvData is taken as a 32-bit button index.
    // Other messages and other buttons end here without sending.
    if (uiId != kBaseBoxAnswer || !pvData || *static_cast<const std::int32_t*>(pvData) != kBaseBoxConfirm) {
        return;
    }
    const GuildTask* pkGuild = GuildTask::GetInstance();
    // The guild number is read when the player confirms, not when the question opens. Without a
    // GuildTask the request carries 0.
    const std::uint32_t uiGuild = pkGuild ? pkGuild->GetGuildNumber() : 0;
    std::uint8_t aucBody[4];
    PutU32(aucBody, uiGuild);
    NetMgr::Instance().SendToWorld(kBaseDepartment, kBaseEntryRequest, aucBody, sizeof(aucBody));
}
