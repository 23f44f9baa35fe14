/*
 * Runs a window with two lists: the own guild's wars with their remaining time, and the guilds on
 * which war can be declared. RequestLists asks the server and empties the client guild's data and
 * both lists; RefreshList later rebuilds either list from that data. Update counts the war times
 * down and turns wheel movement into the scroll commands. A search narrows the guild list until it
 * is rebuilt. Rows carry a guild number as their data, so the countdown and the declaration find
 * their records however the rows are sorted.
 */
#include "windows/guild/GuildWarStateWin.h"

#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "platform/Cp949.h"
#include "ui/EditWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinSpr.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildListParts.h"
#include "windows/guild/GuildTask.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Text alignments: centred across at the top; centred both ways.
constexpr int kWarWinAcross = 1;
constexpr int kWarWinCentred = 5;
constexpr std::int32_t kSearchMaxLength = 16;
constexpr int kImeNative = 1;

// The war record's fields the list shows (the rest are in CGuild.h).
constexpr std::size_t kWarWinNameAt = 4;
constexpr std::size_t kWarWinSecondsAt = 22;
// Each offset starts a run of seven 32-bit counters, so the two runs cover bytes 164 to 191 and
// 206 to 233 of the record.
constexpr std::size_t kWarOwnKillsAt = 164;
constexpr std::size_t kWarOtherKillsAt = 206;
constexpr std::size_t kWarCounters = 7;
// The guild list entry's fields.
constexpr std::size_t kWarWinEntryNameAt = 4;
constexpr std::size_t kWarWinEntryPropensityAt = 20;
constexpr std::size_t kWarWinEntryValueAt = 23;
constexpr std::size_t kWarWinEntrySecondNameAt = 26;
// An entry with this value shows kNoValueText in the last column instead of a number.
constexpr std::uint16_t kWarWinEntryNoValue = 0xFFFF;

// Texts (TextData unless named).
constexpr std::uint32_t kTitleText = 0xC9253B46;
constexpr std::uint32_t kWarListText = 0x20132187;
constexpr std::uint32_t kDeclareText = 0xE2CF342C;
constexpr std::uint32_t kSearchLabelText = 0x0B306566;  // TextData3
constexpr std::uint32_t kSearchButtonText = 0x67775F79; // TextData3
constexpr std::uint32_t kRefreshButtonText = 0x7272A2ED; // TextData3
constexpr std::uint32_t kWarTitles[GuildWarStateWin::kWarColumns] = {0x88CBE8E1, 0x86D1C8EA, 0x838775A8,
                                                                     0x79D5EDE2, 0xCDDB185B, 0x887C7E8D};
constexpr std::uint32_t kGuildTitles[GuildWarStateWin::kGuildColumns] = {0x88CBE8E1, 0x86D1C8EA, 0xC9253B46,
                                                                         0x88C9DFD4, 0x1B242C77};
constexpr std::uint32_t kDeclaredByUs = 0xEAF20F2B;
constexpr std::uint32_t kDeclaredOnUs = 0xA2FC1727;
// Indexed by the war's state. States 0 to 3 have a text and a higher one shows as "."; the bound
// comes from the array size, so an added text widens the range.
constexpr std::uint32_t kWarStateTexts[] = {0x6D738A94, 0x7CB5CAE6, 0xB0BAD2D2, 0xC4B9C9EB};
constexpr std::uint32_t kNoSecondName = 0x6D738A94;
constexpr std::uint32_t kPropensityTexts[] = {0x3E3D34A2, 0x3E486D96};
constexpr std::uint32_t kNoValueText = 0x05081E30;
// What the window tells the player (TextData3 for the wait and the search).
constexpr std::uint32_t kWaitText = 0x032D6F69;
constexpr std::uint32_t kNoRightText = 0x6B8371C7;
constexpr std::uint32_t kNoSelectionText = 0x00825A98;
constexpr std::uint32_t kAlreadyDeclaredText = 0xACE3043B;
constexpr std::uint32_t kPropensityRefusedText = 0xC4342323;
constexpr std::uint32_t kSearchTooShortText = 0x96D0CDB6;
constexpr std::uint32_t kSearchNothingText = 0xB5D1D1A8;

// Adds the seven counters, four bytes apart, into the one figure shown for a side.
std::uint32_t SumCounters(const std::uint8_t* pucAt) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < kWarCounters; ++i) {
        sum += GetU32(pucAt + 4 * i);
    }
    return sum;
}

// The war's seconds left once `uiElapsed` of them have passed since the list came.
std::uint32_t SecondsLeft(const GuildWarEntry& kWar, std::uint32_t uiElapsed) {
    const std::uint32_t seconds = GetU32(kWar.Bytes() + kWarWinSecondsAt);
    // Compared before subtracting, since the unsigned difference would wrap: 3600 seconds with 100
    // elapsed leave 3500, while 50 with 100 elapsed leave 0.
    return seconds > uiElapsed ? seconds - uiElapsed : 0;
}

std::uint32_t ElapsedSeconds() {
    const float age = GuildTask::GetWarListAge(GuildTask::GetNow());
    // Fractions are cut off, so an age of 12.9 counts as 12. An age of zero or below gives 0,
    // because converting a negative float to unsigned is undefined.
    return age > 0.0f ? static_cast<std::uint32_t>(age) : 0;
}

// A guild declaring war on another: a guild of propensity 0 only on guilds of propensity
// 2 or above, one of propensity 1 not on guilds of propensity 0.
bool MayDeclareOn(std::uint8_t ucOwn, std::uint8_t ucOther) {
    // Own 0 against 1 is refused and against 2 allowed; own 1 against 0 is refused and against 1
    // allowed. From own 2 upwards every target passes.
    return !(ucOwn == 0 && ucOther <= 1) && !(ucOwn == 1 && ucOther == 0);
}

} // namespace

GuildWarStateWin::GuildWarStateWin() = default;
GuildWarStateWin::~GuildWarStateWin() = default;

GuildWarStateWin* GuildWarStateWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildWarStateWin>(pkOwner);
}

bool GuildWarStateWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\GuildWarMenu.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "GuildWarStateWin")) {
        return false;
    }
    // The three caption nodes are required; without one of them the window is not made. The help
    // button further down is optional and tested by itself.
    for (const char* pcNode : {"WinTitle", "GuildList", "GuildWarList"}) {
        if (!spLayout->GetObjectByName(pcNode)) {
            return false;
        }
    }
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh);
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // The list and bar helpers are given fx and fy directly, while the builder keeps them as its
    // origin, so both place controls relative to the frame.
    kBuilder.SetOrigin(fx, fy);

    for (const char* pcSprite : {"Theme", "Panel01", "IconSlot"}) {
        if (RkWinSpr* pkSprite = kBuilder.CreateSpr(pcSprite, nullptr)) {
            pkSprite->Enable(false);
        }
    }
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    }
    MakeGuildText(kBuilder, "WinTitle", TextData::GetText(kTitleText), kGuildCaptionFont, kWarWinAcross);

    m_pWarList = MakeGuildList(spLayout, this, fx, fy, "Text01", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"},
                               {"Column01", {"Column02", true}, "Column03", "Column04", "Column05", "Column06"});
    m_pWarSlideBar = MakeGuildBar(spLayout, this, fx, fy, "SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", CMD_WAR_SCROLL);
    for (int i = 0; i < kWarColumns; ++i) {
        const std::string prefix = "Title0" + std::to_string(i + 1);
        // The command id encodes the column: the first sort id plus i. OnCommand subtracts the
        // first id again to get the sort column.
        MakeGuildButton(kBuilder, CMD_WAR_SORT_FIRST + i, prefix.c_str(), TextData::GetText(kWarTitles[i]),
                        kGuildTitleFont);
    }
    MakeGuildText(kBuilder, "GuildList", TextData::GetText(kTitleText), kGuildTextFont, kWarWinAcross);

    m_pGuildList = MakeGuildList(spLayout, this, fx, fy, "Text02",
                                 {"ColumnBarNor01", "ColumnBarClick01", "ColumnBarOver01"},
                                 {"Column07", {"Column08", true}, "Column09", "Column10", "Column11"});
    m_pGuildSlideBar =
        MakeGuildBar(spLayout, this, fx, fy, "SlideBar01", "SlideBar01_UpBtn", "SlideBar01_DnBtn", CMD_GUILD_SCROLL);
    for (int i = 0; i < kGuildColumns; ++i) {
        // Guild headers continue the numbering after the six war headers. The padding changes at
        // ten: i = 2 gives "Title09" and i = 3 gives "Title10".
        const std::string prefix = (i + 7 < 10 ? "Title0" : "Title") + std::to_string(i + 7);
        // The guild list's headers look as the war list's.
        MakeGuildButton(kBuilder, CMD_GUILD_SORT_FIRST + i, prefix.c_str(), TextData::GetText(kGuildTitles[i]),
                        kGuildTitleFont);
    }
    MakeGuildText(kBuilder, "GuildWarList", TextData::GetText(kWarListText), kGuildTextFont, kWarWinAcross);
    MakeGuildButton(kBuilder, CMD_DECLARE, "GuildWarApply", TextData::GetText(kDeclareText));
    MakeGuildText(kBuilder, "Text03", TextData3::GetText(kSearchLabelText), kGuildCaptionFont, kWarWinCentred);
    m_pSearchEdit = kBuilder.CreateEditBox("Search_Input", kSearchMaxLength, EditWin::STYLE_PLAIN, nullptr, false);
    if (m_pSearchEdit) {
        m_pSearchEdit->SetImeNative(kImeNative);
    }
    MakeGuildButton(kBuilder, CMD_SEARCH, "SearchBtn", TextData3::GetText(kSearchButtonText));
    MakeGuildButton(kBuilder, CMD_REFRESH, "Btn01", TextData3::GetText(kRefreshButtonText));

    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.3f, 0.5f);
    return true;
}

bool GuildWarStateWin::IsRefreshReady(float fNow) const {
    // Ready either by the flag, which Update sets once the interval is over, or by the time passed
    // since the last request. The flag holds until RequestLists clears it.
    return m_bRefreshReady || fNow - m_fRefreshTime >= kRefreshInterval;
}

void GuildWarStateWin::OnOpen() {
    RkWinFrame::OnOpen();
    RequestLists();
}

void GuildWarStateWin::RequestLists() {
    const float now = GuildTask::GetNow();
    // Too early a request leaves the lists and the timer as they are and just tells the player to
    // wait, so opening the window again quickly shows the old lists.
    if (!IsRefreshReady(now)) {
        ShowText(kWaitText, 3);
        return;
    }
    m_bRefreshReady = false;
    // The interval counts from sending the request, not from the answer, so a lost answer does not
    // block the next try.
    m_fRefreshTime = now;
    NetMgr::Instance().SendToWorld(kDepartment, kRefreshRequest, nullptr, 0);
    if (CClientGuild* guild = GuildTask::GetClientGuild()) {
        guild->ClearWarList();
        guild->ClearWarRecords();
    }
    // The rebuilds come after the stored wars and records are cleared. Done earlier, they would
    // fill the lists with the old entries again.
    RebuildWarList();
    RebuildGuildList();
    if (GuildTask* task = GuildTask::GetInstance()) {
        task->SetWarRefresh(true);
    }
}

void GuildWarStateWin::OnClose() {
    RkWinFrame::OnClose();
    if (GuildTask* task = GuildTask::GetInstance()) {
        // Takes back the flag that RequestLists sets on the guild task, so it does not stay on for
        // a closed window.
        task->SetWarRefresh(false);
    }
    if (m_pSearchEdit) {
        m_pSearchEdit->DropFocus(true);
    }
}

void GuildWarStateWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The list is redrawn only when at least one countdown text has changed, not on every frame.
    if (UpdateCountdowns() && m_pWarList) {
        m_pWarList->Refresh();
    }
    if (TurnGuildListByWheel(m_pWarList, m_pWarSlideBar)) {
        // Wheel turns run through the same command as the slide bar, so both kinds of scrolling
        // share one piece of code.
        OnCommand(CMD_WAR_SCROLL, 0);
    }
    if (TurnGuildListByWheel(m_pGuildList, m_pGuildSlideBar)) {
        OnCommand(CMD_GUILD_SCROLL, 0);
    }
    if (!m_bRefreshReady && IsRefreshReady(GuildTask::GetNow())) {
        m_bRefreshReady = true;
    }
}

bool GuildWarStateWin::UpdateCountdowns() {
    CClientGuild* guild = GuildTask::GetClientGuild();
    if (!m_pWarList || !guild) {
        return false;
    }
    // Read once, so all rows are counted against the same moment.
    const std::uint32_t elapsed = ElapsedSeconds();
    bool changed = false;
    for (std::int32_t row = 0; row < m_pWarList->GetRowCount(); ++row) {
        std::int32_t declaring = 0;
        std::int32_t shown = 0;
        // Row data names the war's declaring guild, and the value of cell 2 is the number of
        // seconds written last. Rows lacking either are passed over.
        if (!m_pWarList->GetRowData(row, declaring) || !m_pWarList->GetRow(row)->GetCellValue(2, shown)) {
            continue;
        }
        const GuildWarEntry* war = guild->FindWar(static_cast<std::uint32_t>(declaring));
        // A war may have left the guild's list while its row is still shown; the row then keeps
        // its last text.
        if (!war) {
            continue;
        }
        // The text changes once a second, down to zero, and stays there.
        const std::uint32_t left = SecondsLeft(*war, elapsed);
        // Both sides are compared as unsigned. With 90 shown and 89 left the cell is rewritten;
        // with 89 again, nothing happens.
        if (left < static_cast<std::uint32_t>(shown)) {
            m_pWarList->SetCellText(row, 2, GuildTask::WarTimeText(left).c_str());
            m_pWarList->SetCellValue(row, 2, static_cast<std::int32_t>(left));
            changed = true;
        }
    }
    return changed;
}

void GuildWarStateWin::RefreshList(std::int32_t iList) {
    // 0 stands for the war list and 1 for the guild list; other numbers are ignored.
    if (iList == 0) {
        RebuildWarList();
    } else if (iList == 1) {
        RebuildGuildList();
    }
}

void GuildWarStateWin::RebuildWarList() {
    if (!m_pWarList) {
        return;
    }
    m_pWarList->RemoveAllRows();
    const CClientGuild* guild = GuildTask::GetClientGuild();
    if (guild) {
        const std::uint32_t own = guild->GetGuildNumber();
        const std::uint32_t elapsed = ElapsedSeconds();
        std::int32_t index = 0;
        for (const GuildWarEntry& war : guild->GetWarList()) {
            const std::int32_t row = m_pWarList->AddRow(std::to_string(index++).c_str());
            // A row the list will not take ends the filling, and the rows added so far are still
            // sorted and shown.
            if (row < 0) {
                break;
            }
            const std::uint8_t* record = war.Bytes();
            const std::uint8_t state = war.GetState();
            const char* stateText = state < std::size(kWarStateTexts) ? TextData::GetText(kWarStateTexts[state]) : ".";
            // Joins who declared with the state text. The war counts as the own guild's when its
            // declaring number equals the own guild number.
            const std::string side = FormatChecked(
                "%s/%s", {FormatArg(TextData::GetText(war.GetDeclaringGuild() == own ? kDeclaredByUs : kDeclaredOnUs)),
                          FormatArg(stateText)});
            m_pWarList->SetCellText(row, 1, GuildFieldText(record + kWarWinNameAt, kGuildNameSize).c_str());
            m_pWarList->SetCellText(row, 2, GuildTask::WarTimeText(SecondsLeft(war, elapsed)).c_str());
            m_pWarList->SetCellText(row, 3, std::to_string(SumCounters(record + kWarOwnKillsAt)).c_str());
            m_pWarList->SetCellText(row, 4, std::to_string(SumCounters(record + kWarOtherKillsAt)).c_str());
            m_pWarList->SetCellText(row, 5, side.c_str());
            // The row keeps its war's key, so the countdown finds its war in any order.
            m_pWarList->SetRowData(row, static_cast<std::int32_t>(war.GetDeclaringGuild()));
            // UpdateCountdowns rewrites the time cell only when the seconds left fall below this
            // stored value, so a rebuilt row must start from kNoTime and not from an old count.
            m_pWarList->SetCellValue(row, 2, static_cast<std::int32_t>(kNoTime));
        }
    }
    // Rows come in the order of the guild's war list, so the player's chosen column is applied
    // again after each rebuild.
    m_pWarList->SortByColumn(static_cast<std::uint32_t>(m_iWarSortColumn), false, false);
    m_pWarList->SetAlignAll(kWarWinCentred);
    m_pWarList->Refresh();
    if (m_pWarSlideBar) {
        m_pWarSlideBar->SetRange(m_pWarList->GetRowCount());
    }
}

// The caller must have checked m_pGuildList, as RebuildGuildList and SearchFor do. The first
// column is the row's running number, starting at 0.
void GuildWarStateWin::AddGuildRow(const std::uint8_t* pucEntry) {
    const std::int32_t row = m_pGuildList->AddRow(std::to_string(m_pGuildList->GetRowCount()).c_str());
    if (row < 0) {
        return;
    }
    const std::uint8_t propensity = pucEntry[kWarWinEntryPropensityAt];
    const std::uint16_t value = GetU16(pucEntry + kWarWinEntryValueAt);
    m_pGuildList->SetCellText(row, 1, GuildFieldText(pucEntry + kWarWinEntryNameAt, kGuildNameSize).c_str());
    // A zero first byte means the entry has no second name, and a fixed text stands in. The
    // temporary string lives until the call ends, so its c_str() pointer holds for SetCellText.
    m_pGuildList->SetCellText(row, 2, pucEntry[kWarWinEntrySecondNameAt] != 0
                                          ? GuildFieldText(pucEntry + kWarWinEntrySecondNameAt, kGuildNameSize).c_str()
                                          : TextData::GetText(kNoSecondName));
    // Propensities 0 and 1 have texts of their own; any higher value shows as ".".
    m_pGuildList->SetCellText(row, 3, propensity < std::size(kPropensityTexts)
                                          ? TextData::GetText(kPropensityTexts[propensity])
                                          : ".");
    m_pGuildList->SetCellText(row, 4, value == kWarWinEntryNoValue ? TextData::GetText(kNoValueText)
                                                             : std::to_string(value).c_str());
    // The row names its guild; the entry is looked up again when it is chosen.
    m_pGuildList->SetRowData(row, static_cast<std::int32_t>(GetU32(pucEntry)));
}

void GuildWarStateWin::SortGuildList() {
    // The guild list passes true as the last argument for column 0, the running number, and false
    // for the other columns.
    m_pGuildList->SortByColumn(static_cast<std::uint32_t>(m_iGuildSortColumn), false, m_iGuildSortColumn == 0);
}

void GuildWarStateWin::FinishGuildList(std::int32_t iRange) {
    SortGuildList();
    m_pGuildList->SetFirstVisible(0);
    m_pGuildList->SetAlignAll(kWarWinCentred);
    m_pGuildList->Refresh();
    // The list, the remembered position and the bar all go back to 0 together. OnCommand compares
    // the bar with the remembered position, so a stale one could make it skip a needed scroll.
    m_iGuildScrollPos = 0;
    if (m_pGuildSlideBar) {
        // When the entries do not fill a page the range arrives negative and becomes 0, which
        // leaves nothing to scroll.
        m_pGuildSlideBar->SetRange(std::max(0, iRange));
        m_pGuildSlideBar->SetPos(0);
    }
}

void GuildWarStateWin::RebuildGuildList() {
    if (!m_pGuildList) {
        return;
    }
    // Refilling from all records also ends an earlier search, since the filtered rows are thrown
    // away.
    m_pGuildList->RemoveAllRows();
    std::int32_t count = 0;
    if (const CClientGuild* guild = GuildTask::GetClientGuild()) {
        for (const auto& entry : guild->GetWarRecords()) {
            AddGuildRow(entry.data());
            ++count;
        }
    }
    FinishGuildList(count - kGuildPageRows);
}

void GuildWarStateWin::ShowText(std::uint32_t uiText, int iTable) {
    // Table 3 selects TextData3 and any other number TextData. The text is kept in a member
    // because Dispatch gets a bare pointer; the buffer lasts until the next ShowText.
    m_kPostText = iTable == 3 ? TextData3::GetText(uiText) : TextData::GetText(uiText);
    Dispatch(kPostText, m_kPostText.data(), this);
}

// The checks run in a fixed order, and the first that fails decides the message: the right to
// declare, a chosen guild, no war state of the own guild, then the propensity rule. The request
// goes out after all four.
void GuildWarStateWin::DeclareWar() {
    const CClientGuild* guild = GuildTask::GetClientGuild();
    if (!guild || !guild->MayDeclareWar()) {
        ShowText(kNoRightText, 1);
        return;
    }
    std::int32_t number = 0;
    const std::uint8_t* entry = nullptr;
    if (m_pGuildList && m_pGuildList->GetRowData(m_pGuildList->GetSelectedRow(), number)) {
        // The row holds just the guild number, so a guild that has left the list since it was
        // drawn counts as no selection.
        entry = guild->FindListEntry(static_cast<std::uint32_t>(number));
    }
    if (!entry) {
        ShowText(kNoSelectionText, 1);
        return;
    }
    if (guild->GetRecord()[CGuild::kOwnWarStateOffset] != 0) {
        ShowText(kAlreadyDeclaredText, 1);
        return;
    }
    if (!MayDeclareOn(guild->GetRecord()[CGuild::kPropensityOffset], entry[kWarWinEntryPropensityAt])) {
        ShowText(kPropensityRefusedText, 1);
        return;
    }
    // The name goes out as the raw fixed-size field of the entry, not as a string cut at its end.
    NetMgr::Instance().SendToWorld(kDepartment, kDeclareRequest, entry + kWarWinEntryNameAt, kGuildNameSize);
}

std::string GuildWarStateWin::FoldForSearch(const std::string& kText) {
    // Search text and guild names both pass through this upper-casing, which makes the match
    // ignore case.
    return platform::Cp949ToUpper(kText);
}

void GuildWarStateWin::Search() {
    if (m_pSearchEdit) {
        SearchFor(m_pSearchEdit->GetText());
    }
}

void GuildWarStateWin::SearchFor(const char* typed) {
    if (!typed || !*typed || !m_pGuildList) {
        return;
    }
    const std::string text(typed);
    // A double-byte character typed half is no text to look for.
    if (platform::IsCp949Lead(text[0]) && text.size() < 2) {
        ShowText(kSearchTooShortText, 3);
        return;
    }
    // The typed text is folded once, before the loop; each name is folded as it is compared.
    const std::string pattern = FoldForSearch(text);
    std::vector<const std::uint8_t*> found;
    if (const CClientGuild* guild = GuildTask::GetClientGuild()) {
        for (const auto& entry : guild->GetWarRecords()) {
            const std::string name = FoldForSearch(GuildFieldText(entry.data() + kWarWinEntryNameAt, kGuildNameSize));
            // A match anywhere in the name counts, not just at its start.
            if (platform::Cp949Find(name, pattern) != std::string::npos) {
                found.push_back(entry.data());
            }
        }
    }
    // The hits are gathered before the list is touched, so a search without a result leaves the
    // shown rows in place.
    if (found.empty()) {
        ShowText(kSearchNothingText, 3);
        return;
    }
    m_pGuildList->RemoveAllRows();
    for (const std::uint8_t* entry : found) {
        AddGuildRow(entry);
    }
    const auto kept = static_cast<std::int32_t>(found.size());
    FinishGuildList(kept > 8 ? kept - kGuildPageRows : 0);
}

void GuildWarStateWin::OnEditNotify(std::int32_t, std::intptr_t b) {
    // The notification carries the edit box's address, which tells this box's messages from
    // others.
    if (!m_pSearchEdit || b != reinterpret_cast<std::intptr_t>(m_pSearchEdit)) {
        return;
    }
    const char* submitted = m_pSearchEdit->GetSubmittedText();
    // The submitted text is put back into the box before Search runs, because Search reads it from
    // there.
    m_pSearchEdit->SetText(submitted ? submitted : "");
    m_pSearchEdit->TakeFocus();
    Search();
}

void GuildWarStateWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_WAR_SCROLL:
        if (m_pWarList && m_pWarSlideBar) {
            // The range is set again from the current row count before the position is read, and a
            // negative position counts as the first row.
            m_pWarSlideBar->SetRange(m_pWarList->GetRowCount());
            m_pWarList->SetFirstVisible(static_cast<std::uint32_t>(std::max(0, m_pWarSlideBar->GetScrollPos())));
            m_pWarList->Refresh();
        }
        return;
    case CMD_GUILD_SCROLL:
        if (m_pGuildList && m_pGuildSlideBar) {
            const std::int32_t pos = m_pGuildSlideBar->GetScrollPos();
            // The guild list is redrawn only when the bar has really moved to a valid position.
            if (pos != m_iGuildScrollPos && pos >= 0) {
                m_pGuildList->SetFirstVisible(static_cast<std::uint32_t>(pos));
                m_pGuildList->Refresh();
            }
            m_iGuildScrollPos = pos;
        }
        return;
    case CMD_DECLARE:
        DeclareWar();
        return;
    case CMD_GUILD_SORT_FIRST:
    case CMD_GUILD_SORT_FIRST + 1:
    case CMD_GUILD_SORT_FIRST + 2:
    case CMD_GUILD_SORT_FIRST + 3:
    case CMD_GUILD_SORT_LAST:
        if (m_pGuildList) {
            m_iGuildSortColumn = iId - CMD_GUILD_SORT_FIRST;
            // SortGuildList does not redraw, so the refresh has to follow it.
            SortGuildList();
            m_pGuildList->Refresh();
        }
        return;
    case CMD_HELP:
        if (GameFrameWork* game = GameFrameWork::Find()) {
            game->ShowPlayGuide("GuildWarMenu");
        }
        return;
    case CMD_SEARCH:
        Search();
        return;
    case CMD_REFRESH:
        if (GuildTask* task = GuildTask::GetInstance()) {
            task->SetWarRefresh(true);
        }
        RequestLists();
        return;
    default:
        break;
    }
    // The war headers are matched as a range after the switch. The offset from the first id is the
    // column, and it is kept so that a rebuild sorts the same way.
    if (iId >= CMD_WAR_SORT_FIRST && iId <= CMD_WAR_SORT_LAST && m_pWarList) {
        m_iWarSortColumn = iId - CMD_WAR_SORT_FIRST;
        m_pWarList->SortByColumn(static_cast<std::uint32_t>(m_iWarSortColumn), false, false);
        m_pWarList->Refresh();
    }
}
