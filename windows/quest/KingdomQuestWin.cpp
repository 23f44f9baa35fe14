/*
 * Shows the kingdom quests in a sortable list with a details pane below the same frame, and lets
 * the player join, cancel or look at the participants. The quest records belong to the framework's
 * KingdomQuestState; the window keeps only row-to-record indices, the id of the shown quest and
 * the marked row, so RefreshList must run again whenever the records change. A click on a row goes
 * through OnQuestSelected, which sends the requests, fills the details and reopens a visible
 * participant list for the new quest. Update drives the periodic refresh, the clock, the list
 * cooldown and the join lock, all measured against m_fNow.
 */
#include "windows/quest/KingdomQuestWin.h"

#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/GameInfoTables.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameTrade.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/quest/KingdomQuestPlayerListWin.h"
#include "windows/quest/KingdomQuestTeamList.h"
#include "windows/quest/QuestWinParts.h"
#include "world/FieldScene.h"
#include "data/SingleDataTable.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

namespace {

constexpr std::uint32_t kKQThemeTexture = 19;
constexpr std::uint32_t kKQHelpTexture = 4;
constexpr int kKQAlignTop = 1;
constexpr int kKQAlignCentre = 5;
constexpr int kKQAlignLeft = 4;
constexpr std::uint32_t kQuestColumns = 4;
constexpr std::uint8_t kJoinableState = 2;
constexpr std::int32_t kInsideKingdomQuest = 1;
// How many bytes of participant names one details line holds.
constexpr std::size_t kMemberLineBytes = 48;
const NiColorA kKQYellow(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kKQWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The four column directions, for the program's life.
std::array<bool, kQuestColumns> g_abSortFlags{};

// Missing texts become empty strings, so captions and format calls never get a null pointer.
const char* KQText1(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

const char* KQText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

// The length is bounded by the field, so a name that fills all its bytes without a terminator is
// still read correctly.
std::string RecordName(const std::uint8_t* pucRecord) {
    const auto* pcName = reinterpret_cast<const char*>(pucRecord + KingdomQuestWin::kNameAt);
    return std::string(pcName, strnlen(pcName, KingdomQuestWin::kNameBytes));
}

// A button with its caption (centred, one pixel lower, not taking input).
RkWinBut* CaptionedPrefixButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcPrefix,
                                NiSourceTexture* pkTheme, const char* pcCaption, const NiColorA& kColour,
                                RkWinText** ppkCaption = nullptr) {
    RkWinBut* pkButton = kBuilder.CreateButByPrefix(iCommand, pcPrefix, pkTheme, 3);
    RkWinText* pkCaption = pkButton ? kBuilder.CreateCaption(pkButton, pcCaption, kColour, kKQAlignCentre) : nullptr;
    // The out pointer is written even when the button could not be made; it is then null, and the
    // code that uses the stored captions tests for that.
    if (ppkCaption) {
        *ppkCaption = pkCaption;
    }
    return pkButton;
}

} // namespace

KingdomQuestWin* KingdomQuestWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<KingdomQuestWin>(pkOwner);
}

bool KingdomQuestWin::Create(IDirectMessenger* pkOwner) {
    // The smart pointer keeps the layout alive through all of Create, while nodes are still being
    // looked up in it by name.
    NiNodePtr spLayout;
    UIUtil kBuilder;
    NiSourceTexture* pkTheme = OpenPanelFrame(kLayoutFile, pkOwner, "KingdomQuestWin", spLayout, kBuilder);
    if (!pkTheme) {
        return false;
    }
    std::int32_t fx = 0, fy = 0;
    kBuilder.GetOrigin(fx, fy);
    RkWinSpr* pkThemeBar = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kKQThemeTexture));
    if (!pkThemeBar) {
        return false;
    }
    pkThemeBar->Enable(false);
    // The panels first: the title stands over them.
    RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", pkTheme);
    RkWinSpr* pkSlot = kBuilder.CreateSpr("IconSlot", pkTheme);
    RkWinText* pkTitle = kBuilder.CreateTextAtNode("WinTitle", KQText1(kTitleText), kKQYellow, kKQAlignTop);
    if (!pkTitle || !pkPanel || !pkSlot) {
        return false;
    }
    pkSlot->Enable(false);

    m_pkQuestList = MakeQuestList(spLayout, this, fx, fy, "SubText01", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"},
                             {"Column01", "Column02", "Column03", "Column04"}, pkTheme);
    m_pkDetailList =
        MakeQuestList(spLayout, this, fx, fy, "SubText02", {"ColumnBarNor01"}, {"Column05", "Column06"}, pkTheme);
    if (!m_pkQuestList || !m_pkDetailList) {
        return false;
    }
    // Both select commands end in OnQuestSelected, with the row as their data.
    m_pkQuestList->SetSelectCommand(CMD_ROW);
    m_pkQuestList->SetAltSelectCommand(CMD_ROW_ALT);
    m_pkDetailList->SetAlignAll(kKQAlignLeft);
    m_pkDetailList->SetShowSelection(false);
    // Both start empty: no row control shows until a row comes.
    m_pkQuestList->Refresh();
    m_pkDetailList->Refresh();
    m_pkQuestBar = MakeQuestBar(spLayout, this, "SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", CMD_LIST_BAR);
    // Keep this between the two bars: the first is made before the numbered nodes are renamed, the
    // second after.
    RenameNumberedSlideBarNodes(spLayout, "01");
    m_pkDetailBar = MakeQuestBar(spLayout, this, "SlideBar01", "SlideBar_UpBtn01", "SlideBar_DnBtn01", CMD_DETAIL_BAR);
    if (!m_pkQuestBar || !m_pkDetailBar) {
        return false;
    }

    // Column i gets the nodes prefixed "Title01" to "Title04" and the command CMD_SORT_FIRST + i,
    // from which OnCommand works the column out again.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(kQuestColumns); ++i) {
        const std::string kPrefix = "Title0" + std::to_string(i + 1);
        if (!CaptionedPrefixButton(kBuilder, CMD_SORT_FIRST + i, kPrefix.c_str(), pkTheme, KQText1(kColumnTexts[i]),
                                   kKQWhite)) {
            return false;
        }
    }
    m_pkJoinBut = CaptionedPrefixButton(kBuilder, CMD_JOIN, "Ok", pkTheme, KQText1(kJoinText), kKQWhite, &m_pkJoinText);
    // The level tab's caption starts yellow and the other white, the colours SetTabColours gives
    // when the level tab is the chosen one.
    RkWinBut* pkLevelTab = CaptionedPrefixButton(kBuilder, CMD_LEVEL_TAB, "Tab01", pkTheme, KQText1(kLevelTabText),
                                                 kKQYellow, &m_pkLevelTabText);
    RkWinBut* pkAllTab = CaptionedPrefixButton(kBuilder, CMD_ALL_TAB, "Tab02", pkTheme, KQText1(kAllTabText), kKQWhite,
                                               &m_pkAllTabText);
    m_pkCancelBut = kBuilder.CreateBut(CMD_CANCEL, "CancelBtnNor", "OkClick", "OkOver", nullptr, pkTheme);
    m_pkCancelText = m_pkCancelBut ? kBuilder.CreateCaption(m_pkCancelBut, KQText1(kCancelText), kKQWhite, kKQAlignCentre)
                                   : nullptr;
    RkWinBut* pkClose = kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, pkTheme);
    if (!m_pkJoinBut || !pkLevelTab || !pkAllTab || !m_pkCancelBut || !pkClose) {
        return false;
    }
    // The help link is optional: a layout without its node still gives a working window. The same
    // holds for the player-list button below.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                           GetInterfaceTexture(kKQHelpTexture));
    }
    if (RkWinBut* pkPlayers = kBuilder.CreateBut(CMD_PLAYER_LIST, "PlayerListBtnNor", "PlayerListBtnClick",
                                                 "PlayerListBtnOver", nullptr, pkTheme)) {
        kBuilder.CreateCaption(pkPlayers, KQText2(kPlayerListText), kKQWhite, kKQAlignCentre);
    }
    kBuilder.CreateSpr("panel02", pkTheme);
    m_pkClockText = kBuilder.CreateTextAtNodeOffset("Time", "", kKQYellow, kKQAlignCentre, -2, 1);
    if (!m_pkClockText) {
        return false;
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.0f, 0.5f);
    // The participant lists lie over the window's right side, hidden until asked for; made
    // after the window is placed so that they do not count in its size.
    m_pkPlayerList = KingdomQuestPlayerListWin::New(this, fx, fy);
    m_pkTeamList = KingdomQuestTeamList::New(this, fx, fy);
    m_kRefreshTimer.m_fInterval = kRefreshSeconds;
    m_kJoinLockTimer.m_fInterval = kJoinLockSeconds;
    m_kRefreshTimer.Restart(m_fNow);
    return true;
}

GameFrameWork* KingdomQuestWin::Game() const {
    // Null when there is no owner or the owner is not a GameFrameWork; callers must test the
    // result.
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

const KingdomQuestState* KingdomQuestWin::Quests() const {
    // The pointer refers to the framework's own state and not to a copy, so it shows later changes
    // and must not outlive the framework.
    const GameFrameWork* pkGame = Game();
    return pkGame ? &pkGame->GetKingdomQuests() : nullptr;
}

bool KingdomQuestWin::InsideKingdomQuest() const {
    const GameFrameWork* pkGame = Game();
    return pkGame && pkGame->GetFieldRule() == kInsideKingdomQuest;
}

const std::uint8_t* KingdomQuestWin::RowRecord(std::int32_t iRow) const {
    const KingdomQuestState* pkQuests = Quests();
    std::int32_t iIndex = -1;
    // The row number alone does not identify a quest, because sorting and the level filter change
    // the order. RefreshList stored the record's index with the row, and that index holds only as
    // long as the records keep their places.
    if (!pkQuests || !m_pkQuestList || !m_pkQuestList->GetRowData(iRow, iIndex)) {
        return nullptr;
    }
    return pkQuests->m_kQuests.GetRecord(iIndex);
}

// ---- texts ----------------------------------------------------------------------------------

void KingdomQuestWin::EndTime(const std::uint8_t* pucRecord, int& iHours, int& iMinutes) {
    // The start time is a run of 32-bit values with the minute at offset 4 and the hour at offset
    // 8, as in a struct tm. A start of 22:50 with a duration of 25 makes 75 minutes, which become
    // 23:15.
    const std::uint8_t* pucStart = pucRecord + kStartTimeAt;
    iMinutes = static_cast<int>(GetI32(pucStart + 4)) + GetU16(pucRecord + kDurationAt);
    iHours = static_cast<int>(GetI32(pucStart + 8));
    if (iMinutes >= 60) {
        iMinutes %= 60;
        ++iHours;
        if (iHours == 25) {
            iHours = 1;
        }
    }
}

std::string KingdomQuestWin::TimeText(const std::uint8_t* pucRecord) {
    char acText[64] = {};
    if (GetI32(pucRecord + kStartMarkAt) == -1) {
        std::snprintf(acText, sizeof(acText), "%02d:%02d", 2, 5);
        return acText;
    }
    // A start of 21:05 with a duration of 30 gives "21:05 ~ 21:35".
    const std::uint8_t* pucStart = pucRecord + kStartTimeAt;
    char acStart[32] = {};
    std::snprintf(acStart, sizeof(acStart), "%02d:%02d", static_cast<int>(GetI32(pucStart + 8)),
                  static_cast<int>(GetI32(pucStart + 4)));
    int iHours = 0, iMinutes = 0;
    EndTime(pucRecord, iHours, iMinutes);
    std::snprintf(acText, sizeof(acText), "%s ~ %02d:%02d", acStart, iHours, iMinutes);
    return acText;
}

const char* KingdomQuestWin::StateText(std::uint8_t ucState) {
    // States 0 to 9 have consecutive text ids counted from the first one, so those ids must stay
    // in a row. State 10 has an id of its own, and higher values show nothing.
    if (ucState <= 9) {
        return KQText1(kFirstStateText + ucState);
    }
    return ucState == 10 ? KQText1(kLastStateText) : "";
}

void KingdomQuestWin::ResetSortDirections() {
    // The flags live outside the window and survive its destruction, so a fresh start needs this
    // explicit reset.
    g_abSortFlags.fill(false);
}

// ---- the list -------------------------------------------------------------------------------

void KingdomQuestWin::RefreshList() {
    const KingdomQuestState* pkQuests = Quests();
    if (!m_pkQuestList || !pkQuests) {
        return;
    }
    m_pkQuestList->RemoveAllRows();
    // The tab switches clear m_bKeepScroll because the other tab has different rows; then the list
    // starts at the top again. Other refreshes leave the player's scroll position alone.
    if (!m_bKeepScroll && m_pkQuestBar) {
        m_pkQuestBar->SetRange(0);
        m_pkQuestList->SetFirstVisible(0);
    }
    const bool bInside = InsideKingdomQuest();
    // Inside a kingdom quest the level tab is for viewing only: its rows turn grey, nothing is
    // selected or marked, and the list is disabled. The other tab stays usable.
    const bool bGrey = m_bLevelTab && bInside;
    const std::uint8_t ucLevel = AccountCharData::Instance().GetLevel();
    const std::uint32_t uiMarked = pkQuests->m_uiJoinedQuest;
    std::int32_t iShownRow = -1;
    std::int32_t iMarkedRow = -1;
    for (std::int32_t i = 0; i < pkQuests->m_kQuests.GetCount(); ++i) {
        const std::uint8_t* pucRecord = pkQuests->m_kQuests.GetRecord(i);
        // Both ends of the range count. For a quest from 20 to 40, levels 20 and 40 are listed,
        // while 19 and 41 are skipped.
        if (m_bLevelTab && (pucRecord[kLowestAt] > ucLevel || ucLevel > pucRecord[kHighestAt])) {
            continue;
        }
        const std::int32_t iRow = m_pkQuestList->AddRow(RecordName(pucRecord).c_str());
        m_pkQuestList->SetCellText(iRow, 1, std::to_string(GetU16(pucRecord + kValueAt)).c_str());
        m_pkQuestList->SetCellText(iRow, 2, TimeText(pucRecord).c_str());
        m_pkQuestList->SetCellText(iRow, 3, StateText(pucRecord[kStateAt]));
        // Stores the record index, not the row number, since skipped quests make the two differ;
        // RowRecord reads it back.
        m_pkQuestList->SetRowData(iRow, i);
        const std::uint32_t uiKey = KingdomQuestPlayerList::GetKey(pucRecord);
        // All rows were removed above, so the shown quest has to be found again by its key to
        // restore the selection.
        if (static_cast<std::int32_t>(uiKey) == m_iShownQuest) {
            iShownRow = iRow;
        }
        if (uiKey == uiMarked) {
            iMarkedRow = iRow;
        }
        if (bGrey) {
            m_pkQuestList->SelectRow(-1);
            m_pkQuestList->SetRowColor(iRow, 128, 128, 128);
        } else {
            m_pkQuestList->SetRowColor(iRow, 255, 255, 255);
        }
    }
    if (m_bLevelTab) {
        m_pkQuestList->Enable(!bInside);
    } else {
        m_pkQuestList->Enable(true);
    }
    if (iShownRow >= 0 && !bGrey) {
        m_pkQuestList->SelectRow(iShownRow);
    }
    // Cleared first, so that a joined quest that is no longer listed, or is filtered out by level,
    // leaves no mark behind. RequestCancel does nothing but clear the flag when no row is marked.
    m_bMarked = false;
    if (iMarkedRow >= 0 && !bGrey) {
        m_pkQuestList->SetRowColor(iMarkedRow, 255, 255, 0);
        m_bMarked = true;
        m_iMarkedRow = iMarkedRow;
    }
    m_pkQuestList->SortByColumn(static_cast<std::uint32_t>(m_iSortColumn), false, false);
    m_pkQuestList->Refresh();
    if (m_pkQuestBar) {
        // The range follows the rows actually listed, which on the level tab can be fewer than the
        // records.
        m_pkQuestBar->SetRange(m_pkQuestList->GetRowCount());
    }
    // Only the next tab switch clears this again, so the refreshes in between keep their place.
    m_bKeepScroll = true;
}

void KingdomQuestWin::ToggleSort(std::int32_t iColumn) {
    if (!m_pkQuestList || iColumn < 0 || iColumn >= static_cast<std::int32_t>(kQuestColumns)) {
        return;
    }
    m_iSortColumn = iColumn;
    // A reference, so the flip below is stored. The flag starts false and becomes true on the
    // first click, and its negation is what the sort receives.
    bool& bFlag = g_abSortFlags[static_cast<std::size_t>(iColumn)];
    bFlag = !bFlag;
    // The first click on a column sorts it ascending, the next one descending.
    m_pkQuestList->SortByColumn(static_cast<std::uint32_t>(iColumn), !bFlag, iColumn == 1);
    m_pkQuestList->Refresh();
}

void KingdomQuestWin::ColourVisibleRows() {
    if (!m_pkQuestList) {
        return;
    }
    // The same condition as in RefreshList, so both agree on when the list is grey and disabled.
    const bool bGrey = m_bLevelTab && InsideKingdomQuest();
    const std::int32_t iFirst = static_cast<std::int32_t>(m_pkQuestList->GetFirstVisible());
    const std::int32_t iEnd = iFirst + static_cast<std::int32_t>(m_pkQuestList->GetVisibleRows());
    // Only the rows in view are coloured; the second bound matters when the list is shorter than
    // its window.
    for (std::int32_t iRow = iFirst; iRow < iEnd && iRow < m_pkQuestList->GetRowCount(); ++iRow) {
        if (bGrey) {
            m_pkQuestList->SetRowColor(iRow, 128, 128, 128);
        } else if (!(m_bMarked && iRow == m_iMarkedRow)) {
            m_pkQuestList->SetRowColor(iRow, 255, 255, 255);
        }
    }
    m_pkQuestList->Enable(!bGrey);
    m_pkQuestList->Refresh();
}

// ---- details --------------------------------------------------------------------------------

void KingdomQuestWin::AddDetailLine(const char* pcFirst, const char* pcSecond) {
    const std::int32_t iRow = m_pkDetailList->AddRow(pcFirst);
    // Without a second text, cell 1 of the new row is left untouched.
    if (pcSecond) {
        m_pkDetailList->SetCellText(iRow, 1, pcSecond);
    }
    if (SlideListWin::ListItem* pkRow = m_pkDetailList->GetRow(iRow)) {
        pkRow->SetAllAligns(kKQAlignLeft);
    }
}

void KingdomQuestWin::AddMemberLines(const std::uint8_t* pucRecord) {
    const KingdomQuestState* pkQuests = Quests();
    const std::uint8_t ucState = pucRecord[kStateAt];
    // The member names are kept for one quest at a time. Unless they belong to this record,
    // nothing is added, so one quest never shows another's members.
    if ((ucState != 2 && ucState != 4) || !pkQuests ||
        pkQuests->m_uiDetailQuest != KingdomQuestPlayerList::GetKey(pucRecord)) {
        return;
    }
    // "name, name, ..." broken after whole names, the last one without its comma.
    std::string kLine;
    const std::size_t uiCount = pkQuests->m_kMemberNames.size();
    for (std::size_t i = 0; i < uiCount; ++i) {
        const std::string kName(CharNameText(pkQuests->m_kMemberNames[i]));
        const std::string kPiece = kName + (i + 1 < uiCount ? ", " : "");
        // The piece counts with its comma and space: a line of 45 bytes plus "Mira, " would make
        // 51, over the 48 allowed, so the line is written out first. The test for an empty line
        // lets a single overlong name through whole instead of first writing an empty line. The
        // two leading spaces are not counted.
        if (!kLine.empty() && kLine.size() + kPiece.size() > kMemberLineBytes) {
            // Takes off the space after the last comma; the comma itself stays, since more names
            // follow.
            kLine.erase(kLine.find_last_not_of(' ') + 1);
            AddDetailLine(("  " + kLine).c_str());
            kLine.clear();
        }
        kLine += kPiece;
    }
    if (!kLine.empty()) {
        AddDetailLine(("  " + kLine).c_str());
    }
}

void KingdomQuestWin::AddDescriptionLines(const std::uint8_t* pucRecord) {
    const std::uint16_t usIndex = GetU16(pucRecord + kDataIndexAt);
    const KQDescTable* pkTable = KQDescTable::GetInstance();
    // The index is the row number itself and comes from the record, so it is checked against the
    // table's size. An index out of range gives an empty row and the "Not Found" line.
    const DataRow kRow = pkTable && usIndex < pkTable->GetRowCount() ? pkTable->GetRow(usIndex) : DataRow();
    if (!kRow) {
        AddDetailLine(FormatChecked("%d KQDesc Not Found", {static_cast<int>(usIndex)}).c_str());
        return;
    }
    std::string_view kText = kRow.Text(0);
    while (!kText.empty()) {
        // "a\n\nb" gives three rows, the middle one blank, while a line break at the very end adds
        // no row. Without any line break the position is npos, and substr takes the whole rest.
        const std::size_t uiEnd = kText.find('\n');
        AddDetailLine(("   " + std::string(kText.substr(0, uiEnd))).c_str());
        kText = uiEnd == std::string_view::npos ? std::string_view() : kText.substr(uiEnd + 1);
    }
}

void KingdomQuestWin::ShowDetails(std::int32_t iQuestId) {
    const KingdomQuestState* pkQuests = Quests();
    if (!m_pkDetailList || !pkQuests) {
        return;
    }
    m_pkDetailList->RemoveAllRows();
    // The pane is already empty here. If the id has no record it stays so, and m_iShownQuest keeps
    // its former value.
    const std::uint8_t* pucRecord = pkQuests->m_kQuests.Find(static_cast<std::uint32_t>(iQuestId));
    if (!pucRecord) {
        return;
    }
    // Set only once the record is found. RefreshList uses it to restore the selection and
    // TeamModeOf to choose the participant list.
    m_iShownQuest = iQuestId;
    AddDetailLine(FormatChecked(KQText1(kDetailNameText), {RecordName(pucRecord).c_str()}).c_str());
    AddDetailLine("");
    int iHours = 0, iMinutes = 0;
    // The end time is worked out from start and duration, as in the list's time column, so the two
    // agree.
    EndTime(pucRecord, iHours, iMinutes);
    AddDetailLine(FormatChecked(KQText2(kDetailEndText2), {iHours, iMinutes}).c_str(),
                  FormatChecked(KQText1(kDetailEndValueText), {static_cast<int>(GetU16(pucRecord + kEndValueAt))})
                      .c_str());
    AddDetailLine(
        FormatChecked(KQText1(kDetailLevelText),
                      {static_cast<int>(pucRecord[kLowestAt]), static_cast<int>(pucRecord[kHighestAt])})
            .c_str(),
        FormatChecked(KQText1(kDetailLevelValueText), {static_cast<int>(GetU16(pucRecord + kLevelValueAt)),
                                                     static_cast<int>(GetU16(pucRecord + kLevelValueAt + 2))})
            .c_str());
    AddDetailLine(KQText1(kDetailMembersText));
    AddMemberLines(pucRecord);
    AddDetailLine("");
    AddDetailLine(KQText1(kDetailDescText));
    AddDescriptionLines(pucRecord);
    m_pkDetailList->Refresh();
    ColourVisibleRows();
    // Must follow the last added line, because the number of rows depends on the members and the
    // description.
    if (m_pkDetailBar) {
        m_pkDetailBar->SetRange(m_pkDetailList->GetRowCount());
    }
}

void KingdomQuestWin::RefreshQuests() {
    // The list goes first, then the details are rebuilt from the same records; without a shown
    // quest the pane is left alone.
    RefreshList();
    if (m_iShownQuest != kNoQuest) {
        ShowDetails(m_iShownQuest);
    }
}

void KingdomQuestWin::TakeMemberListAnswer() {
    // The answer starts the cooldown, not the request. Until it has run out, TogglePlayerLists
    // opens a list without asking for it again.
    SetListCooldownReady(false);
}

void KingdomQuestWin::ShowSelectedDetails(std::int32_t iRow) {
    if (!m_pkQuestList || m_pkQuestList->GetSelectedRow() < 0) {
        return;
    }
    if (const std::uint8_t* pucRecord = RowRecord(iRow)) {
        // Details are looked up by the quest's key, which stays valid when rows or records change
        // places.
        ShowDetails(static_cast<std::int32_t>(KingdomQuestPlayerList::GetKey(pucRecord)));
    }
}

void KingdomQuestWin::OnQuestSelected(std::int32_t iRow) {
    GameFrameWork* pkGame = Game();
    const std::uint8_t* pucRecord = RowRecord(iRow);
    // The selection is tested as well as the row, so a row command that leaves nothing selected
    // sends no request.
    if (!pkGame || !pucRecord || !m_pkQuestList || m_pkQuestList->GetSelectedRow() < 0) {
        return;
    }
    const std::uint32_t uiQuestId = KingdomQuestPlayerList::GetKey(pucRecord);
    pkGame->SendKQ3(uiQuestId);
    // This sets m_iShownQuest, which the team mode below and the member request in
    // TogglePlayerLists both read, so it must come before them.
    ShowSelectedDetails(iRow);
    pkGame->SetKQSelectedQuest(uiQuestId);
    const bool bListShown = (m_pkPlayerList && m_pkPlayerList->IsShown()) || (m_pkTeamList && m_pkTeamList->IsShown());
    if (!bListShown) {
        return;
    }
    const std::int32_t iMode = TeamModeOf(m_iShownQuest);
    // The casts give both pointers one type, without which the braced list could not be looped
    // over. Hiding both lists matters for the call after the loop: it toggles, so a list still
    // shown would be closed instead of opened. Clearing removes the previous quest's participants.
    for (KingdomQuestListBase* pkList : {static_cast<KingdomQuestListBase*>(m_pkPlayerList),
                                         static_cast<KingdomQuestListBase*>(m_pkTeamList)}) {
        if (pkList) {
            pkList->Show(false);
            pkList->Clear();
        }
    }
    TogglePlayerLists(iMode);
}

std::int32_t KingdomQuestWin::TeamModeOf(std::int32_t iQuestId) const {
    const KingdomQuestState* pkQuests = Quests();
    const std::uint8_t* pucRecord =
        pkQuests && iQuestId != kNoQuest ? pkQuests->m_kQuests.Find(static_cast<std::uint32_t>(iQuestId)) : nullptr;
    // Without a shown quest, a record or the table, the mode is 0, which leads to the list without
    // teams.
    const KQTeamTable* pkTeams = KQTeamTable::GetInstance();
    if (!pucRecord || !pkTeams) {
        return 0;
    }
    const std::uint16_t usDataIndex = GetU16(pucRecord + kDataIndexAt);
    // Unlike the description table, this one is searched by the data index in its first field; the
    // first match supplies the mode from offset 4. A quest without a row also counts as mode 0.
    for (std::uint32_t i = 0; i < pkTeams->GetRowCount(); ++i) {
        const DataRow kRow = pkTeams->GetRow(i);
        if (kRow.Has(0, 2) && kRow.U16(0) == usDataIndex) {
            return kRow.U16(4);
        }
    }
    return 0;
}

void KingdomQuestWin::OnPlayerListButton() {
    TogglePlayerLists(TeamModeOf(m_iShownQuest));
}

void KingdomQuestWin::TogglePlayerLists(std::int32_t iMode) {
    KingdomQuestListBase* pkChosen = nullptr;
    KingdomQuestListBase* pkOther = nullptr;
    // Modes 0 and 1 use the single list and 2 the team list. With any other mode nothing is chosen
    // and nothing changes.
    if (iMode == 0 || iMode == 1) {
        pkChosen = m_pkPlayerList;
        pkOther = m_pkTeamList;
    } else if (iMode == 2) {
        pkChosen = m_pkTeamList;
        pkOther = m_pkPlayerList;
    }
    if (!pkChosen) {
        return;
    }
    // The other list is closed first, so the two are never left open together.
    if (pkOther) {
        pkOther->Show(false);
    }
    const bool bShow = !pkChosen->IsShown();
    pkChosen->Show(bShow);
    GameFrameWork* pkGame = Game();
    // Participants are requested only when the list opens, not when it closes, and not during the
    // cooldown. In that case the list shows the rows it already has.
    if (bShow && m_bListCooldownReady && pkGame) {
        pkGame->SendKQMemberListReq(static_cast<std::uint32_t>(m_iShownQuest));
        pkChosen->RefreshHeader();
    }
}

void KingdomQuestWin::SetListCooldownReady(bool bReady) {
    m_bListCooldownReady = bReady;
    // The stamp is taken only when the cooldown begins; Update measures the elapsed time from it.
    if (!bReady) {
        m_fListCooldownStamp = m_fNow;
    }
}

// ---- joining --------------------------------------------------------------------------------

void KingdomQuestWin::RequestJoin() {
    GameFrameWork* pkGame = Game();
    // The lock keeps repeated clicks from sending several join requests within its interval.
    if (!pkGame || m_bJoinLocked || !m_pkQuestList) {
        return;
    }
    const std::int32_t iRow = m_pkQuestList->GetSelectedRow();
    const std::uint8_t* pucRecord = iRow >= 0 ? RowRecord(iRow) : nullptr;
    if (!pucRecord) {
        return;
    }
    // Only a quest open for joining becomes the mark; the request names the mark.
    if (pucRecord[kStateAt] == kJoinableState) {
        // Has to come before the request, which reads the joined quest back from the framework's
        // state.
        pkGame->MarkJoinedKQ(KingdomQuestPlayerList::GetKey(pucRecord));
        m_bMarked = true;
        m_iMarkedRow = iRow;
    }
    pkGame->SendKQ5(pkGame->GetKingdomQuests().m_uiJoinedQuest);
    m_pkQuestList->SetRowColor(iRow, 255, 255, 0);
    m_pkQuestList->Refresh();
    // The lock starts after the request has gone out. The button goes grey at once here, and
    // Update frees it when the timer fires.
    m_kJoinLockTimer.Restart(m_fNow);
    m_bJoinLocked = true;
    if (m_pkJoinBut) {
        m_pkJoinBut->Enable(false);
    }
}

void KingdomQuestWin::RequestCancel() {
    GameFrameWork* pkGame = Game();
    // Both the window's mark and the framework's joined quest are required; if either is missing,
    // no request is sent and only the mark is cleared.
    if (pkGame && m_bMarked && pkGame->GetKingdomQuests().m_uiJoinedQuest != KingdomQuestState::kNoQuest) {
        pkGame->SendKQ7(pkGame->GetKingdomQuests().m_uiJoinedQuest);
        if (m_pkQuestList) {
            m_pkQuestList->SetRowColor(m_iMarkedRow, 255, 255, 255);
            m_pkQuestList->Refresh();
        }
        // Reset only after the request above has read the id from the same state.
        pkGame->MarkJoinedKQ(KingdomQuestState::kNoQuest);
        m_iMarkedRow = 0;
    }
    m_bMarked = false;
}

void KingdomQuestWin::EnableJoinButtons(bool bEnable) {
    // The captions are hidden separately in the second loop. They may be null even when the
    // buttons exist, as Create does not insist on them.
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pkJoinBut), static_cast<RkWin*>(m_pkCancelBut)}) {
        if (pkWin) {
            pkWin->Enable(bEnable);
            pkWin->Show(bEnable);
        }
    }
    for (RkWinText* pkText : {m_pkJoinText, m_pkCancelText}) {
        if (pkText) {
            pkText->Show(bEnable);
        }
    }
}

void KingdomQuestWin::UpdateJoinButtons() {
    const std::uint8_t ucKind = FieldScene::Instance().GetMapKind();
    // On map kinds 1 and 2 both buttons and their captions disappear; on every other kind they are
    // shown.
    EnableJoinButtons(ucKind != 1 && ucKind != 2);
}

std::int32_t KingdomQuestWin::GetCurrentQuestId() const {
    const KingdomQuestState* pkQuests = Quests();
    // A quest joined in this state takes precedence. Otherwise the id stored in the current
    // character's slot is used, and kNoQuest only if there is no such slot.
    if (pkQuests && pkQuests->m_uiJoinedQuest != KingdomQuestState::kNoQuest) {
        return static_cast<std::int32_t>(pkQuests->m_uiJoinedQuest);
    }
    AccountCharData& kAccount = AccountCharData::Instance();
    if (const CharSlotInfo* pkSlot = kAccount.FindCharSlotByName(kAccount.GetCharName())) {
        return pkSlot->GetKingdomQuestId();
    }
    return kNoQuest;
}

bool KingdomQuestWin::CurrentQuestAllowsVote() const {
    const GameFrameWork* pkGame = Game();
    return pkGame && pkGame->KQQuestAllowsVote(GetCurrentQuestId());
}

bool KingdomQuestWin::HasQuestPlayer(const char* pcName) const {
    return m_pkPlayerList && pcName && m_pkPlayerList->HasPlayer(pcName);
}

// ---- tabs, commands, frames -----------------------------------------------------------------

void KingdomQuestWin::SetTabColours() {
    if (m_pkLevelTabText) {
        // Yellow is the chosen tab and white the other, so both captions must be set on each
        // switch.
        m_pkLevelTabText->SetColor(m_bLevelTab ? kKQYellow : kKQWhite);
    }
    if (m_pkAllTabText) {
        m_pkAllTabText->SetColor(m_bLevelTab ? kKQWhite : kKQYellow);
    }
}

void KingdomQuestWin::ShowLevelTab() {
    m_bLevelTab = true;
    // Must precede RefreshList, which then starts the newly filtered list at the top.
    m_bKeepScroll = false;
    SetTabColours();
    RefreshList();
}

void KingdomQuestWin::ShowAllTab() {
    m_bLevelTab = false;
    m_bKeepScroll = false;
    SetTabColours();
    RefreshList();
}

void KingdomQuestWin::CloseWindow() {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->CloseKingdomQuestWin();
    }
    // Back to the level tab, so that the next opening does not start on the tab used last. The
    // rows are not rebuilt here, because OnOpen does that.
    m_bLevelTab = true;
    SetTabColours();
}

void KingdomQuestWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_CLOSE:
        CloseWindow();
        break;
    case CMD_SORT_FIRST:
    case CMD_SORT_FIRST + 1:
    case CMD_SORT_FIRST + 2:
    case CMD_SORT_FIRST + 3:
        // Gives the column, 0 to 3; the four sort commands have to stay consecutive.
        ToggleSort(iId - CMD_SORT_FIRST);
        break;
    case CMD_JOIN:
        RequestJoin();
        break;
    case CMD_CANCEL:
        RequestCancel();
        break;
    case CMD_ROW:
    case CMD_ROW_ALT:
        OnQuestSelected(static_cast<std::int32_t>(data));
        break;
    case CMD_LIST_BAR:
        // The bar's position is used directly as the first visible row, which fits because its
        // range is the number of rows.
        if (m_pkQuestList && m_pkQuestBar) {
            m_pkQuestList->SetFirstVisible(static_cast<std::uint32_t>(m_pkQuestBar->GetScrollPos()));
            m_pkQuestList->Refresh();
        }
        break;
    case CMD_DETAIL_BAR:
        if (m_pkDetailList && m_pkDetailBar) {
            m_pkDetailList->SetFirstVisible(static_cast<std::uint32_t>(m_pkDetailBar->GetScrollPos()));
            m_pkDetailList->Refresh();
        }
        break;
    case CMD_LEVEL_TAB:
        ShowLevelTab();
        break;
    case CMD_ALL_TAB:
        ShowAllTab();
        break;
    case CMD_PLAYER_LIST:
        OnPlayerListButton();
        break;
    case CMD_HELP:
        if (GameFrameWork* pkGame = Game()) {
            pkGame->ShowPlayGuide("NPCKDQuest");
        }
        break;
    default:
        break;
    }
}

void KingdomQuestWin::OnOpen() {
    RkWinFrame::OnOpen();
    const bool bInside = InsideKingdomQuest();
    if (bInside) {
        // Comes before RefreshList, which picks the row to select from the quest shown here.
        ShowDetails(GetCurrentQuestId());
    }
    UpdateJoinButtons();
    // The counting starts anew at opening, and RefreshList meanwhile shows the records already
    // held.
    m_kRefreshTimer.Restart(m_fNow);
    RefreshList();
    if (!bInside && m_pkQuestList) {
        // Outside a quest the window opens without a selected row, so the selection that
        // RefreshList may have restored is taken back.
        m_pkQuestList->DeselectAllAndRefresh();
    }
}

void KingdomQuestWin::Update(float fTime) {
    // Stored before anything else, since the timers and the cooldown stamp are set from this value
    // outside Update as well.
    m_fNow = fTime;
    GameFrameWork* pkGame = Game();
    // The order of the tests matters: while the window is hidden the timer is not advanced, and so
    // no request goes out.
    if (IsShown() && m_kRefreshTimer.Update(fTime) > 0 && pkGame) {
        m_bKeepScroll = true;
        pkGame->SendKQ27();
    }
    if (m_pkClockText) {
        std::time_t now = std::time(nullptr);
        // With a valid offset the clock shows local time less that many seconds; an offset of 120
        // puts it two minutes back. Otherwise it is the computer's own time.
        if (const KingdomQuestState* pkQuests = Quests(); pkQuests && pkQuests->m_bClockValid) {
            now -= static_cast<std::time_t>(pkQuests->m_iClockOffset);
        }
        std::tm kLocal{};
        localtime_r(&now, &kLocal);
        m_pkClockText->SetText(FormatChecked(KQText1(kClockText), {kLocal.tm_hour, kLocal.tm_min}).c_str());
    }
    // With a stamp of 100 and a table value of 10, the list can be requested again from time 110
    // on. This also runs while the window is hidden.
    if (!m_bListCooldownReady &&
        static_cast<float>(SingleDataTable::GetValue("KQPlayerList_ResetListCoolTime")) <= fTime - m_fListCooldownStamp) {
        m_bListCooldownReady = true;
    }
    if (m_bJoinLocked) {
        // The lock timer advances only while the window is shown, so hiding the window does not
        // lift the lock.
        if (IsShown() && m_kJoinLockTimer.Update(fTime) > 0) {
            m_bJoinLocked = false;
            if (m_pkJoinBut) {
                m_pkJoinBut->Enable(true);
            }
        } else if (m_pkJoinBut) {
            m_pkJoinBut->Enable(false);
        }
    }
    RkWinFrame::Update(fTime);
}
