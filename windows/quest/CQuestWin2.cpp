/*
 * Builds the quest window from its layout and turns the client quest manager's table and statuses
 * into rows, marks and button states. Create makes the widgets once; after that Refresh is the
 * central path. It has BuildQuestList collect the quests, fill the list and place the icons, then
 * picks the first row if nothing is selected or redraws the description. Tab, sort and row
 * commands change the shared state (tab, selection, order, new-quest set) first and refresh
 * afterwards, because the rebuild reads that state. Update also refreshes when a quest flag is
 * raised, so changes made elsewhere reach the window on a later frame.
 */
#include "windows/quest/CQuestWin2.h"

#include "data/AccountCharData.h"
#include "data/CheckedFormat.h"
#include "data/QuestInfoRow.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/ColumnBut.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/quest/AutoRunBut.h"
#include "windows/quest/CClientQuest.h"
#include "windows/quest/EpicQuestWin.h"
#include "windows/quest/QuestHelperMgr.h"
#include "windows/quest/QuestWinParts.h"
#include "windows/quest/RewardWin.h"
#include "windows/system/FullMapWin.h"
#include "windows/system/MiniMapWin.h"

#include <map>

namespace {

constexpr std::uint32_t kQuestWinThemeTexture = 19;
constexpr std::uint32_t kQuestWinHelpTexture = 4;
constexpr int kQuestWinAlignTop = 1;
constexpr int kQuestWinAlignLeft = 4;
constexpr int kQuestWinAlignCentre = 5;
// The digit at the end of a text id tells which lookup it belongs to: 3 goes through QuestText3, 2
// through QuestText2, and no digit through QuestText1. The exception is kQuestWinStatus7, where 7
// is the quest status and the lookup is QuestText1. Keep id and lookup together when adding a
// text.
constexpr std::uint32_t kQuestWinProgressTip3 = 0xB66C8B88;
constexpr std::uint32_t kQuestWinAvailableTip2 = 0xB88982FB;
constexpr std::uint32_t kQuestWinHeaderTexts[4] = {0x8BF7ED01, 0x94F8F4F9, 0xF807FCEC, 0xA6A69872};
constexpr std::uint32_t kQuestWinEpicTip2 = 0x89EAE1E9;
constexpr std::uint32_t kQuestWinMapTip2 = 0xB1D7C3EC;
constexpr std::uint32_t kQuestWinMapText2 = 0xBAD4C4E8;
constexpr std::uint32_t kQuestWinAvailableStatus2 = 0x3F4857B5;
constexpr std::uint32_t kQuestWinDoingStatus = 0x9FB2A8D8;
constexpr std::uint32_t kQuestWinStatus7 = 0xD6EAF4F4;
const NiColorA kQuestWinYellow(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kQuestWinWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The status text and class of a status: class 1 in progress, 2 available, 0 neither.
void QuestWinStatusClass(std::int32_t iStatus, std::string& kText, std::int32_t& iClass) {
    // The class numbers equal the tab numbers, 1 for kProgressTab and 2 for kAvailableTab, and
    // CollectQuests relies on this when it compares the class with m_iTab. Class 0 matches neither
    // tab, so such a quest is never listed.
    switch (iStatus) {
    case 0:
        kText = "None";
        iClass = 0;
        return;
    case 4:
    case 5:
    case 20:
        kText = QuestText2(kQuestWinAvailableStatus2);
        iClass = 2;
        return;
    case 6:
        kText = QuestText1(kQuestWinDoingStatus);
        iClass = 1;
        return;
    case 7:
        kText = QuestText1(kQuestWinStatus7);
        iClass = 1;
        return;
    case 8:
        kText = QuestText1(CQuestWin2::kFinishText);
        iClass = 1;
        return;
    default:
        kText = "...";
        iClass = 0;
        return;
    }
}

// A tab: its "_Off" frame, and its "_On" frame shown while it is selected.
ColumnBut* MakeQuestTab(NiNode* pkLayout, RkWin* pkParent, std::int32_t fx, std::int32_t fy, const std::string& kName,
                        std::int32_t iCommand, NiSourceTexture* pkTheme) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(pkLayout, (kName + "_Off").c_str(), x, y, pkTheme);
    // Both frames are required: if either node is missing the tab is not made, and the caller has
    // to cope with null.
    if (!spData || !spData->AddFrame(pkLayout, (kName + "_On").c_str())) {
        return nullptr;
    }
    // Layout nodes give positions in layout coordinates while a child window is placed relative to
    // its parent, so the window's origin is subtracted. A node at x 420 in a window whose origin
    // is 400 ends up at 20.
    return ColumnBut::New(x - fx, y - fy, spData, pkParent, iCommand, 0);
}

} // namespace

CQuestWin2* CQuestWin2::New(IDirectMessenger* pkOwner) {
    return NewWindow<CQuestWin2>(pkOwner);
}

CQuestWin2::~CQuestWin2() {
    // The give-up box is opened through the window manager on its own, so it has to be closed here
    // or it would outlive the window it reports to.
    DestroyConfirmBox();
}

// Fails only when the frame, the title or one of the two lists cannot be made. The other widgets
// may stay null, which is why later methods test each pointer before using it.
bool CQuestWin2::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    UIUtil kBuilder;
    NiSourceTexture* pkTheme = OpenPanelFrame(kLayoutFile, pkOwner, "QuestWin", spLayout, kBuilder);
    if (!pkTheme) {
        return false;
    }
    std::int32_t fx = 0, fy = 0;
    kBuilder.GetOrigin(fx, fy);
    if (RkWinSpr* pkThemeBar = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kQuestWinThemeTexture))) {
        pkThemeBar->Enable(false);
    }
    RkWinText* pkTitle = kBuilder.CreateTextAtNode("WinTitle", QuestText1(kTitleText), kQuestWinYellow, kQuestWinAlignTop);
    if (!pkTitle) {
        return false;
    }
    kBuilder.CreateSpr("Panel01", pkTheme);
    if (RkWinSpr* pkSlot = kBuilder.CreateSpr("IconSlot", pkTheme)) {
        pkSlot->Enable(false);
    }
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, pkTheme);
    // The help button is optional: a layout without this node simply has none.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                           GetInterfaceTexture(kQuestWinHelpTexture));
    }
    m_pkTab1 = MakeQuestTab(spLayout, this, fx, fy, "Tab01", CMD_PROGRESS_TAB, pkTheme);
    m_pkTab2 = MakeQuestTab(spLayout, this, fx, fy, "Tab02", CMD_AVAILABLE_TAB, pkTheme);
    if (m_pkTab1) {
        // The first tab starts selected to match m_iTab, which is set to kProgressTab at the end
        // of Create. Its caption starts empty because BuildQuestList writes it together with the
        // quest count.
        m_pkTab1->SetSelected(true);
        m_pkTab1->SetTooltipText(QuestText3(kQuestWinProgressTip3));
        m_pkTab1Text = kBuilder.CreateCaption(m_pkTab1, "", kQuestWinWhite, kQuestWinAlignCentre);
    }
    if (m_pkTab2) {
        m_pkTab2->SetTooltipText(QuestText2(kQuestWinAvailableTip2));
        m_pkTab2Text = kBuilder.CreateCaption(m_pkTab2, "", kQuestWinWhite, kQuestWinAlignCentre);
    }
    m_pkAction = kBuilder.CreateButByPrefix(CMD_ACTION, "Giveup", pkTheme, 0);
    if (m_pkAction) {
        m_pkCover = kBuilder.CreateSpr("GiveupDisable", pkTheme);
        if (m_pkCover) {
            // The cover lies exactly over the action button and carries the tooltip that explains
            // why the button cannot be used. It stays hidden until SetActionForStatus finds a
            // finished quest that may not be completed from here.
            m_pkCover->SetPos(m_pkAction->GetX(), m_pkAction->GetY());
            m_pkCover->SetTooltipText(QuestText2(kCoverTip2));
            m_pkCover->Enable(false);
            m_pkCover->Show(false);
        }
        m_pkActionText = kBuilder.CreateCaption(m_pkAction, QuestText1(kGiveUpText), kQuestWinWhite, kQuestWinAlignCentre);
    }
    // The fourth header has command 0 and neither a click nor an over frame, so pressing it
    // changes nothing. The node names count from 1: index 0 uses Title01Nor, Title01Click and
    // Title01Over.
    const std::int32_t aiHeaderCommands[4] = {CMD_SORT_LEVEL, CMD_SORT_NAME, CMD_SORT_STATUS, 0};
    for (int i = 0; i < 4; ++i) {
        const std::string kPrefix = "Title0" + std::to_string(i + 1);
        RkWinBut* pkHeader = i < 3 ? kBuilder.CreateBut(aiHeaderCommands[i], (kPrefix + "Nor").c_str(),
                                                        (kPrefix + "Click").c_str(), (kPrefix + "Over").c_str(),
                                                        nullptr, pkTheme)
                                   : kBuilder.CreateBut(0, (kPrefix + "Nor").c_str(), nullptr, nullptr, nullptr, pkTheme);
        if (pkHeader) {
            kBuilder.CreateCaption(pkHeader, QuestText1(kQuestWinHeaderTexts[i]), kQuestWinWhite, kQuestWinAlignCentre);
        }
    }
    // The order of the column nodes sets the column numbers used everywhere else: 0 is the name, 1
    // the status, 2 the level and 3 the place for the kind icon. Changing the order here means
    // changing AddQuestRow, PlaceRowIcons and the sort by column 0 as well.
    m_pkList = MakeQuestList(spLayout, this, fx, fy, "SubText01", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"},
                             {"Column03", "Column04", "Column02", "Column01"}, pkTheme);
    m_pkDesc = MakeQuestList(spLayout, this, fx, fy, "SubText02", {"ColumnBar01Nor"}, {"Column05"}, pkTheme);
    if (!m_pkList || !m_pkDesc) {
        return false;
    }
    m_pkList->SetSelectCommand(CMD_ROW);
    // OnCommand has no case for CMD_ROW_OTHER, so of the two select commands only CMD_ROW changes
    // the selected quest.
    m_pkList->SetAltSelectCommand(CMD_ROW_OTHER);
    m_pkList->SetShowSelection(false);
    m_pkList->SetAlignAll(kQuestWinAlignLeft);
    m_pkDesc->SetShowSelection(false);
    m_pkDesc->SetAlignAll(kQuestWinAlignLeft);
    // Placeholder rows; SelectRow removes them before it shows a quest.
    for (const char* pcRow : {".", "..", "..."}) {
        m_pkDesc->AddRow(pcRow);
    }
    m_pkList->Refresh();
    m_pkDesc->Refresh();
    m_pkListBar = MakeQuestBar(spLayout, this, "SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", CMD_LIST_BAR);
    // The rename must stay between the two bars: the first is built from the plain node names
    // before it, the second from the names ending in 01 after it.
    RenameNumberedSlideBarNodes(spLayout, "01");
    m_pkDescBar = MakeQuestBar(spLayout, this, "SlideBar01", "SlideBar_UpBtn01", "SlideBar_DnBtn01", CMD_DESC_BAR);
    // All the buttons are made at the same node and start hidden; they are moved to their rows
    // later. If the sprite is missing the loop stops and the remaining entries stay null, which
    // Refresh allows for.
    for (std::int32_t i = 0; i < kAutoRunButtons; ++i) {
        std::int32_t x = 0, y = 0;
        RkSprDataPtr spData = CreateSprDataFromLayout(spLayout, "AutoRunNor", x, y, pkTheme);
        if (!spData) {
            break;
        }
        for (const char* pcFrame : {"AutoRunClick", "AutoRunOver", "AutoRunDisable"}) {
            spData->AddFrame(spLayout, pcFrame);
        }
        m_apkAutoRun[static_cast<std::size_t>(i)] = AutoRunBut::New(x - fx, y - fy, spData, this);
        if (AutoRunBut* pkRun = m_apkAutoRun[static_cast<std::size_t>(i)]) {
            pkRun->SetParentTarget(this);
            pkRun->Show(false);
            pkRun->Enable(false);
        }
    }
    // The order of these nodes must match the slot numbers that QuestKindIcon returns, because
    // PlaceRowIcons uses the slot as the first index of m_aapkIcons.
    const char* const apcIconNodes[kIconKinds] = {"IconQstNor",   "IconQstEpic",   "IconQstJob",
                                                  "IconQstEvent", "IconQstInDun",  "IconQstDaily"};
    for (std::size_t k = 0; k < kIconKinds; ++k) {
        // Each kind gets one sprite per visible row, since all ten rows may show the same kind.
        // That makes 6 times 10, or 60 sprites, which are reused on every scroll instead of being
        // created again.
        for (RkWinSpr*& pkIcon : m_aapkIcons[k]) {
            pkIcon = MakeHiddenQuestSprite(kBuilder, apcIconNodes[k], pkTheme);
        }
    }
    for (RkWinSpr*& pkLabel : m_apkNewLabels) {
        pkLabel = MakeHiddenQuestSprite(kBuilder, "NewQuest_Text", pkTheme);
    }
    m_pkNewReady = kBuilder.CreateSpr("NewQuest_ready", pkTheme);
    if (m_pkNewReady) {
        m_pkNewReady->Show(false);
    }
    m_pkEpicBut = kBuilder.CreateButByPrefix(CMD_EPIC, "EpicQuest", pkTheme, 0);
    if (m_pkEpicBut) {
        m_pkEpicBut->SetTooltipText(QuestText2(kQuestWinEpicTip2));
        m_pkEpicBut->Show(false);
        m_pkEpicBut->Enable(false);
    }
    m_pkMapBut = kBuilder.CreateBut(CMD_MAP, "Btn01Nor", "Btn01Over", "Btn01Click", nullptr, nullptr);
    if (m_pkMapBut) {
        m_pkMapBut->SetPos(m_pkMapBut->GetX(), m_pkMapBut->GetY() + 1);
        m_pkMapBut->SetTooltipText(QuestText2(kQuestWinMapTip2));
        m_pkMapText = kBuilder.CreateCaption(m_pkMapBut, QuestText2(kQuestWinMapText2), kQuestWinWhite, kQuestWinAlignCentre);
        if (m_pkMapText) {
            m_pkMapText->Show(false);
        }
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    // Created without an owner, so OpenEpicQuestWin has to hand it the game each time before it
    // opens.
    m_pkEpic = EpicQuestWin::New(nullptr);
    if (m_pkEpic) {
        m_pkEpic->Show(false);
    }
    m_iTab = kProgressTab;
    return true;
}

GameFrameWork* CQuestWin2::Game() const {
    // Null when the owner is not the game framework, so callers test the result before using it.
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

std::int32_t CQuestWin2::CharLevel() const {
    return AccountCharData::Instance().GetLevel();
}

// ---- the list ---------------------------------------------------------------------------------

CQuestWin2::QuestListing CQuestWin2::CollectQuests(std::int32_t iLevel) {
    QuestListing kListing;
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    const QuestInfoTable* pkTable = pkQuests ? pkQuests->GetQuestInfoTable() : nullptr;
    std::multimap<std::int32_t, QuestListEntry> kEntries;
    // Without a quest manager or a table the loop does not run and the listing comes back empty
    // with both counts at 0.
    for (std::uint32_t i = 0; pkTable && i < pkTable->GetCount(); ++i) {
        const QuestInfoRow* pkRow = pkTable->GetByIndex(i);
        if (!pkRow) {
            continue;
        }
        const std::uint16_t usQuest = pkRow->GetQuestId();
        const std::int32_t iStatus = pkQuests->GetQuestStatus(*pkRow);
        const bool bActive = iStatus == 6 || iStatus == 7 || iStatus == 8;
        // Quests under way are kept whatever CanStart says; the others must be startable now.
        if (!bActive && !pkQuests->CanStart(*pkRow)) {
            continue;
        }
        QuestListEntry kEntry;
        kEntry.m_iQuest = usQuest;
        kEntry.m_iKind = pkRow->GetQuestKind();
        kEntry.m_kName = std::string(pkTable->GetQuestName(usQuest));
        kEntry.m_iValue = usQuest;
        kEntry.m_iStatus = iStatus;
        kEntry.m_iMinLevel = pkRow->GetMinLevel();
        std::int32_t iClass = 0;
        QuestWinStatusClass(iStatus, kEntry.m_kStatusText, iClass);
        if (iStatus == 8) {
            kEntry.m_iRed = 64, kEntry.m_iGreen = 251, kEntry.m_iBlue = 107;
        }
        // Groups matter only for the status orders. In mode 0 everything is in group 0. In mode 1
        // status 6 is in group 0 and statuses 7 and 8 are in group 1; in mode 2 only status 8 is
        // in group 0.
        const bool bOrderGroup0 = m_iOrderMode == 0 || (m_iOrderMode == 1 && iStatus == 6) ||
                                  (m_iOrderMode == 2 && iStatus == 8);
        kEntry.m_iGroup = bOrderGroup0 ? 0 : 1;
        // With a character at level 200, a quest of minimum level 50 is 150 below and still
        // counts, while one of level 49 is 151 below and does not. A quest above the character's
        // level gives a negative difference and passes.
        const bool bWithinOffer = iLevel - kEntry.m_iMinLevel <= kOfferedLevels;
        // Quests kept out of the offers (started by an item, or not listed) show only
        // while they are being done.
        if (IsQuestKeptFromOffers(*pkRow) && iClass != 1) {
            continue;
        }
        // Both counts are taken before the tab filter below, so the captions of both tabs are
        // right whichever tab is open.
        if (iClass == 1) {
            ++kListing.m_iInProgress;
        } else if (iClass == 2 && bWithinOffer) {
            ++kListing.m_iAvailable;
        }
        if (iStatus == 5 && bWithinOffer) {
            // The flag rises only when the id was not in the set yet. Once the player has seen the
            // news and the flag is cleared, later rebuilds find the id already there and do not
            // raise it again. A quest that leaves status 5 is erased, so it counts as new if it
            // returns.
            if (m_kNewQuests.insert(usQuest).second) {
                m_bNewQuests = true;
            }
        } else {
            m_kNewQuests.erase(usQuest);
        }
        // The level limit applies to the available tab only; a quest already under way stays
        // listed however low its level is.
        if (iClass != m_iTab || (m_iTab == kAvailableTab && !bWithinOffer)) {
            continue;
        }
        // The key is read into its own variable first because the entry is moved from in the next
        // statement, and the order in which arguments are evaluated is not fixed.
        const std::int32_t iKey = m_iOrderMode == kLevelOrder ? kEntry.m_iMinLevel : kEntry.m_iGroup;
        kEntries.emplace(iKey, std::move(kEntry));
    }
    if (m_iOrderMode == kLevelOrder && m_bDescending) {
        // Walking the map backwards also reverses quests of equal level, so they appear in the
        // opposite of table order.
        for (auto it = kEntries.rbegin(); it != kEntries.rend(); ++it) {
            kListing.m_kRows.push_back(it->second);
        }
    } else if (m_iOrderMode == kLevelOrder || m_iTab == kAvailableTab) {
        // In the available tab the status orders put every quest into the same group, and a
        // multimap keeps equal keys in insertion order, so the rows follow the quest table.
        for (const auto& kPair : kEntries) {
            kListing.m_kRows.push_back(kPair.second);
        }
    } else {
        // Group 1 comes first, so the quests a mode singles out go to the bottom: mode 1 lists
        // statuses 7 and 8 before 6, and mode 2 lists 6 and 7 before 8.
        for (const std::int32_t iKey : {1, 0}) {
            const auto kRange = kEntries.equal_range(iKey);
            for (auto it = kRange.first; it != kRange.second; ++it) {
                kListing.m_kRows.push_back(it->second);
            }
        }
    }
    return kListing;
}

void CQuestWin2::BuildQuestList(std::int32_t iLevel) {
    if (!m_pkList) {
        return;
    }
    m_pkList->RemoveAllRows();
    const QuestListing kListing = CollectQuests(iLevel);
    bool bSelectedListed = false;
    for (const QuestListEntry& kEntry : kListing.m_kRows) {
        // The call stands on the left of the || on purpose. The other way round, the rows after
        // the selected quest would be skipped by short-circuiting.
        bSelectedListed = AddQuestRow(kEntry, iLevel) || bSelectedListed;
    }
    if (!bSelectedListed) {
        // The selected quest is no longer on this tab, for example after it was finished or given
        // up. Refresh sees -1 and selects the first row instead.
        m_iSelected = -1;
    }
    // The rows were just added in level or group order, so a name sort has to be applied again
    // after every rebuild.
    if (m_iNameSort == 0) {
        m_pkList->SortByColumn(0, m_bDescending, false);
    }
    m_pkList->SetAlignAll(kQuestWinAlignLeft);
    m_pkList->SetColumnAlign(1, kQuestWinAlignCentre);
    if (m_pkListBar) {
        m_pkListBar->SetRange(m_pkList->GetScrollRange());
        m_pkList->SetFirstVisible(static_cast<std::uint32_t>(m_pkListBar->GetScrollPos()));
    }
    m_pkList->Refresh();
    // Must follow the scroll position and the list refresh, since the icons are placed from the
    // first visible row and the cell positions.
    PlaceRowIcons();
    if (m_pkTab1Text) {
        m_pkTab1Text->SetText(FormatChecked(QuestText2(kProgressTabText2), {kListing.m_iInProgress}).c_str());
    }
    if (m_pkTab2Text) {
        m_pkTab2Text->SetText(FormatChecked(QuestText2(kAvailableTabText2), {kListing.m_iAvailable}).c_str());
    }
    if (kListing.m_iAvailable == 0) {
        m_bNewQuests = false;
    }
}

// Adds one row and returns whether it is the selected quest. The row data holds the quest id,
// which is how SelectRow and PlaceRowIcons get from a row back to its quest, even after sorting.
bool CQuestWin2::AddQuestRow(const QuestListEntry& kEntry, std::int32_t iLevel) {
    const std::string kText = kEntry.m_kName + QuestKindSuffix(kEntry.m_iKind);
    const std::int32_t iRow = m_pkList->AddRow(kText.substr(0, 127).c_str());
    m_pkList->SetCellText(iRow, 1, kEntry.m_kStatusText.c_str());
    m_pkList->SetRowData(iRow, kEntry.m_iValue);
    m_pkList->SetRowColor(iRow, kEntry.m_iRed, kEntry.m_iGreen, kEntry.m_iBlue);
    m_pkList->SetCellText(iRow, 2, FormatChecked(QuestText2(kLevelCellText2), {kEntry.m_iMinLevel}).c_str());
    // A quest more than 5 levels below the character gets the low-level colours. At level 50 a
    // minimum level of 44 gives 49 < 50 and is low, while 45 gives 50 < 50 and keeps its kind
    // colour. The status cell is coloured after the row so that it can differ from it.
    if (kEntry.m_iMinLevel + 5 < iLevel) {
        const QuestColour kLow = kEntry.m_iKind == 10 ? QuestColour{68, 255, 142} : QuestColour{212, 111, 11};
        m_pkList->SetRowColor(iRow, kLow.r, kLow.g, kLow.b);
        m_pkList->SetCellColor(iRow, 1, kLow.r, kLow.g, kLow.b);
    } else {
        const QuestColour kRowColour = QuestKindColour(kEntry.m_iKind);
        m_pkList->SetRowColor(iRow, kRowColour.r, kRowColour.g, kRowColour.b);
        QuestColour kCell = kEntry.m_iStatus == 8 ? QuestColour{255, 0, 0} : QuestColour{255, 255, 0};
        if (kEntry.m_iKind == 10) {
            kCell = {68, 255, 142};
        }
        m_pkList->SetCellColor(iRow, 1, kCell.r, kCell.g, kCell.b);
    }
    return kEntry.m_iQuest == m_iSelected;
}

void CQuestWin2::PlaceRowIcons() {
    // Everything is hidden first because sprites are handed out afresh below; one left from the
    // previous position would otherwise stay beside the wrong row.
    for (auto& kIcons : m_aapkIcons) {
        for (RkWinSpr* pkIcon : kIcons) {
            if (pkIcon) {
                pkIcon->Show(false);
                pkIcon->Enable(false);
            }
        }
    }
    for (RkWinSpr* pkLabel : m_apkNewLabels) {
        if (pkLabel) {
            pkLabel->Show(false);
        }
    }
    std::array<std::size_t, kIconKinds> auiNext{};
    std::size_t uiNextLabel = 0;
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    const QuestInfoTable* pkTable = pkQuests ? pkQuests->GetQuestInfoTable() : nullptr;
    const std::int32_t iFirst = m_pkList ? static_cast<std::int32_t>(m_pkList->GetFirstVisible()) : 0;
    for (std::int32_t iControl = 0; m_pkList && pkTable && iControl < kVisibleRows; ++iControl) {
        std::int32_t iQuest = 0;
        // Data is read by list row but cells are located by screen row. With the first visible row
        // at 4, screen row 2 reads the data of row 6 and places its icon at cell row 2. A failed
        // read means the list has ended.
        if (!m_pkList->GetRowData(iFirst + iControl, iQuest)) {
            break;
        }
        const QuestInfoRow* pkRow = pkTable->Find(static_cast<std::uint16_t>(iQuest));
        if (!pkRow) {
            continue;
        }
        const QuestIcon kIcon = QuestKindIcon(pkRow->GetQuestKind(), true);
        if (kIcon.m_iSlot >= 0) {
            const auto uiSlot = static_cast<std::size_t>(kIcon.m_iSlot);
            if (auiNext[uiSlot] < kVisibleRows) {
                if (RkWinSpr* pkIcon = m_aapkIcons[uiSlot][auiNext[uiSlot]++]) {
                    pkIcon->SetPos(m_pkList->GetCellX(iControl, 3), m_pkList->GetCellY(iControl, 3));
                    pkIcon->SetTooltipText(QuestText2(kIcon.m_uiTip));
                    pkIcon->Show(true);
                    pkIcon->Enable(true);
                }
            }
        }
        // The selected quest loses its new label once the player has clicked it. If the window
        // selected it by itself, the player may not have noticed it, so the label stays.
        const bool bMarked = iQuest != m_iSelected || m_bAutoSelected;
        if (pkQuests->GetQuestStatus(*pkRow) == 5 && bMarked && uiNextLabel < m_apkNewLabels.size()) {
            if (RkWinSpr* pkLabel = m_apkNewLabels[uiNextLabel++]) {
                pkLabel->SetPos(m_pkList->GetCellX(iControl, 1), m_pkList->GetCellY(iControl, 1));
                pkLabel->Show(true);
            }
        }
    }
    if (m_pkNewReady) {
        m_pkNewReady->Show(m_bNewQuests);
    }
}

// Rebuilds the whole window from the current state. SelectRow calls back into this method, but the
// nesting ends: the row it selects is found again in the rebuilt list, so the inner call takes the
// description branch, and with an empty list SelectRow returns before calling back.
void CQuestWin2::Refresh() {
    for (std::size_t i = 0; i < m_apkAutoRun.size(); ++i) {
        if (m_apkAutoRun[i]) {
            m_apkAutoRun[i]->Show(false);
            m_apkAutoRun[i]->Enable(false);
        }
        m_abAutoRunEnabled[i] = false;
    }
    BuildQuestList(CharLevel());
    if (m_iSelected == -1) {
        SelectRow(0, true);
    } else {
        ShowQuestDescription(m_iSelected);
    }
    // Still no selection means that the list is empty, so there is no quest to show on the map.
    if (m_iSelected == -1) {
        if (m_pkMapBut) {
            m_pkMapBut->Show(false);
        }
        if (m_pkMapText) {
            m_pkMapText->Show(false);
        }
    }
    // With no row to select, SelectRow returned before it could set the button, so the button and
    // its cover are switched off here.
    if (m_iTab == kAvailableTab && m_pkList && m_pkList->GetRowCount() == 0) {
        if (m_pkAction) {
            m_pkAction->Enable(false);
        }
        if (m_pkCover) {
            m_pkCover->Enable(false);
            m_pkCover->Show(false);
        }
    }
}

void CQuestWin2::SetActionForStatus(std::int32_t iQuest) {
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    const QuestInfoRow* pkRow = pkQuests ? pkQuests->GetQuestInfoTable()->Find(static_cast<std::uint16_t>(iQuest)) : nullptr;
    const std::int32_t iStatus = pkQuests ? pkQuests->GetQuestStatus(static_cast<std::uint16_t>(iQuest)) : 0;
    if (m_pkActionText) {
        m_pkActionText->SetText(QuestText1(iStatus == 8 ? kFinishText : kGiveUpText));
    }
    // Only a finished quest can be blocked: at status 8 the row must allow finishing without the
    // NPC. For any other status the button gives the quest up, which is always allowed here. The
    // cover is the exact opposite of the button.
    const bool bAllowed = (pkRow && pkRow->U8(kFinishWithoutNpcAt) != 0) || iStatus != 8;
    if (m_pkAction) {
        m_pkAction->Enable(bAllowed);
    }
    if (m_pkCover) {
        m_pkCover->Enable(!bAllowed);
        m_pkCover->Show(!bAllowed);
    }
}

// bByWindow is true when Refresh picks the first row and false when the player clicks one. Only a
// click counts as having seen the new quests.
void CQuestWin2::SelectRow(std::int32_t iRow, bool bByWindow) {
    if (m_pkDesc) {
        m_pkDesc->RemoveAllRows();
    }
    std::int32_t iQuest = -1;
    // The description has been emptied by now, so a row without data leaves it blank and the
    // selection as it was.
    if (!m_pkList || !m_pkList->GetRowData(iRow, iQuest)) {
        return;
    }
    m_iSelected = iQuest;
    if (m_iTab == kProgressTab) {
        SetActionForStatus(iQuest);
    } else if (m_iTab == kAvailableTab) {
        if (!bByWindow) {
            m_bNewQuests = false;
        }
        m_bAutoSelected = bByWindow;
        CClientQuest* pkQuests = CClientQuest::GetInstance();
        const QuestInfoRow* pkRow =
            pkQuests ? pkQuests->GetQuestInfoTable()->Find(static_cast<std::uint16_t>(iQuest)) : nullptr;
        // In the available tab the button appears only for quests that can be accepted without
        // their NPC; for the others button and caption are hidden and no cover is used.
        const bool bAccept = pkRow && pkRow->U8(kAcceptWithoutNpcAt) != 0;
        if (m_pkAction) {
            m_pkAction->Enable(bAccept);
            m_pkAction->Show(bAccept);
        }
        if (m_pkActionText) {
            m_pkActionText->Show(bAccept);
        }
        if (m_pkCover) {
            m_pkCover->Enable(false);
            m_pkCover->Show(false);
        }
    }
    // An open give-up box still holds the id of the quest it was opened for, so it is closed
    // before another one is shown.
    DestroyConfirmBox();
    Refresh();
}

void CQuestWin2::SelectQuest(std::int32_t iQuest) {
    // Rebuilds nothing itself: the flag makes the next Update refresh the list and description.
    // Passing -1 clears the selection, and that refresh then takes the first row.
    CClientQuest::SetQuestWinChanged(true);
    m_iSelected = iQuest;
    if (iQuest != -1) {
        SetActionForStatus(iQuest);
    }
}

void CQuestWin2::ShowTab(std::int32_t iKind) {
    if (iKind == kProgressTab) {
        ShowProgressTab();
    } else if (iKind == kAvailableTab) {
        ShowAvailableTab();
    }
}

void CQuestWin2::ShowProgressTab() {
    if (m_pkTab1) {
        m_pkTab1->SetSelected(true);
    }
    if (m_pkTab2) {
        m_pkTab2->SetSelected(false);
    }
    m_iTab = kProgressTab;
    // Quests of the other tab are not listed here, so the selection is dropped and Refresh chooses
    // the first row.
    m_iSelected = -1;
    // Shown first and then corrected: selecting a row in Refresh hides the cover again if the
    // action is allowed. With no quest in progress nothing does so, and the cover stays over the
    // button.
    for (RkWin* pkWin : std::initializer_list<RkWin*>{m_pkAction, m_pkCover, m_pkActionText}) {
        if (pkWin) {
            pkWin->Show(true);
        }
    }
    if (m_pkActionText) {
        m_pkActionText->SetText(QuestText1(kGiveUpText));
    }
    Refresh();
}

void CQuestWin2::ShowAvailableTab() {
    if (m_pkTab1) {
        m_pkTab1->SetSelected(false);
    }
    if (m_pkTab2) {
        m_pkTab2->SetSelected(true);
    }
    m_iTab = kAvailableTab;
    m_iSelected = -1;
    // Hidden until SelectRow finds a quest that can be accepted without its NPC, so on an empty
    // tab they stay hidden.
    for (RkWin* pkWin : std::initializer_list<RkWin*>{m_pkAction, m_pkCover, m_pkActionText}) {
        if (pkWin) {
            pkWin->Show(false);
        }
    }
    if (m_pkActionText) {
        m_pkActionText->SetText(QuestText2(kAcceptText2));
    }
    m_bDescending = true;
    m_iNameSort = -1;
    m_iOrderMode = kLevelOrder;
    Refresh();
    Refresh();
}

// Clears the flag and raises it again only for quests not in the set before. The level passed in
// is used for the list too, not the one CharLevel reads. Only the list is rebuilt, so a lost
// selection stays at -1 until the next Refresh.
void CQuestWin2::UpdateNewQuests(std::int32_t iLevel) {
    m_bNewQuests = false;
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    const QuestInfoTable* pkTable = pkQuests ? pkQuests->GetQuestInfoTable() : nullptr;
    for (std::uint32_t i = 0; pkTable && i < pkTable->GetCount(); ++i) {
        const QuestInfoRow* pkRow = pkTable->GetByIndex(i);
        if (!pkRow) {
            continue;
        }
        const std::int32_t iStatus = pkQuests->GetQuestStatus(*pkRow);
        const bool bActive = iStatus == 6 || iStatus == 7 || iStatus == 8;
        if (!bActive && !pkQuests->CanStart(*pkRow)) {
            continue;
        }
        if (iStatus == 5 && IsQuestKeptFromOffers(*pkRow)) {
            continue;
        }
        if (iStatus == 5 && iLevel - pkRow->GetMinLevel() <= kOfferedLevels) {
            if (m_kNewQuests.insert(pkRow->GetQuestId()).second) {
                m_bNewQuests = true;
            }
        } else {
            m_kNewQuests.erase(pkRow->GetQuestId());
        }
    }
    BuildQuestList(iLevel);
}

void CQuestWin2::UpdateForLevel(std::uint8_t ucLevel) {
    m_ucLevel = ucLevel;
    UpdateNewQuests(ucLevel);
}

// ---- actions ----------------------------------------------------------------------------------

void CQuestWin2::DestroyConfirmBox() {
    if (m_spConfirm) {
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(m_spConfirm);
        }
        m_spConfirm = nullptr;
    }
}

// Giving up asks first and sends nothing itself: the game gets the message with tab and quest id
// from the box. Finishing (status 8) and accepting both go straight to the game with the same
// request, without a question.
void CQuestWin2::OnActionButton() {
    if (m_iSelected == -1 || !m_pkList || m_pkList->GetRowCount() == 0) {
        return;
    }
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    const auto usQuest = static_cast<std::uint16_t>(m_iSelected);
    const std::int32_t iStatus = pkQuests ? pkQuests->GetQuestStatus(usQuest) : 0;
    GameFrameWork* pkGame = Game();
    if (m_iTab == kProgressTab && iStatus != 8) {
        // One box at a time; further presses are ignored until it is answered or closed.
        if (m_spConfirm) {
            return;
        }
        m_spConfirm = MsgBox::New(2);
        if (m_spConfirm) {
            m_spConfirm->SetText(QuestText1(kGiveUpAskText));
            const MsgBoxMessage kGiveUp{kGiveUpMessage, m_iTab, m_iSelected};
            m_spConfirm->SetTargets(pkGame, &kGiveUp, nullptr);
            m_spConfirm->SetParentTarget(this);
            if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
                pkManager->Open(m_spConfirm);
            }
        }
        return;
    }
    if (m_iTab == kAvailableTab && m_kNewQuests.count(usQuest) != 0) {
        m_bNewQuests = false;
    }
    if (pkGame) {
        pkGame->SendEpicQuestReq(usQuest);
    }
}

void CQuestWin2::SortByName() {
    // The first click sorts with the descending flag off, and each further click flips it: false,
    // true, false. Coming from another order always starts at false.
    m_bDescending = m_iNameSort == 0 ? !m_bDescending : false;
    m_iNameSort = 0;
    if (m_pkList) {
        m_pkList->SortByColumn(0, m_bDescending, false);
    }
    Refresh();
}

void CQuestWin2::CycleStatusOrder() {
    // Runs 0, 1, 2 and back to 0. From the level order, 4 + 1 is at least 3, so the first click
    // starts at 0.
    m_iOrderMode = m_iOrderMode + 1 >= 3 ? 0 : m_iOrderMode + 1;
    // The name sort has to be switched off, or BuildQuestList would sort the rows by name again
    // and undo the new order.
    m_iNameSort = -1;
    Refresh();
}

void CQuestWin2::SortByLevel() {
    m_iNameSort = -1;
    // Flips whatever direction is current. The window opens descending, so the first click gives
    // ascending; after a first click on the name header, which clears the flag, it gives
    // descending.
    m_bDescending = !m_bDescending;
    m_iOrderMode = kLevelOrder;
    Refresh();
}

void CQuestWin2::OpenEpicQuestWin() {
    if (!m_pkEpic) {
        return;
    }
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // An epic window already on screen is closed first, so that it opens again with the mode of
    // the current tab.
    if (pkManager && m_pkEpic->IsShown()) {
        pkManager->Close(m_pkEpic);
    }
    m_pkEpic->SetGame(Game());
    m_pkEpic->SetMode(m_iTab == kProgressTab ? EpicQuestWin::kFinishedMode : EpicQuestWin::kAvailableMode);
    if (pkManager) {
        pkManager->Open(m_pkEpic);
    }
}

// The full map is reached through the game's minimap window; if any link in that chain is missing
// or no quest is selected, nothing happens.
void CQuestWin2::ShowQuestOnMap() {
    GameFrameWork* pkGame = Game();
    auto* pkMiniMap = pkGame ? dynamic_cast<MiniMapWin*>(pkGame->GetWin(GameWinSlot::MiniMapWin)) : nullptr;
    FullMapWin* pkFull = pkMiniMap ? pkMiniMap->GetFullMapWin() : nullptr;
    if (m_iSelected != -1 && pkFull) {
        pkFull->ShowQuestOnMap(static_cast<std::uint16_t>(m_iSelected));
    }
}

void CQuestWin2::UpdateMapButton(std::int32_t iQuest) {
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    const auto usQuest = static_cast<std::uint16_t>(iQuest);
    // The button needs map links for the quest, and the quest must be at status 6 or count as done
    // for the quest helper.
    const bool bShown = pkQuests && QuestHelperMgr::GetInstance()->HasLinksOf(usQuest) &&
                        (pkQuests->GetQuestStatus(usQuest) == 6 || QuestHelperMgr::IsQuestDone(usQuest));
    if (m_pkMapBut) {
        m_pkMapBut->Show(bShown);
    }
    if (m_pkMapText) {
        m_pkMapText->Show(bShown);
    }
}

void CQuestWin2::ScrollList() {
    if (m_pkList && m_pkListBar) {
        m_pkListBar->SetRange(m_pkList->GetScrollRange());
        m_pkList->SetFirstVisible(static_cast<std::uint32_t>(m_pkListBar->GetScrollPos()));
        m_pkList->Refresh();
    }
    // The icons and labels are separate sprites that do not scroll with the list, so they are
    // placed again after each move.
    PlaceRowIcons();
}

void CQuestWin2::ScrollDescription() {
    if (m_pkDesc && m_pkDescBar) {
        m_pkDescBar->SetRange(m_pkDesc->GetScrollRange());
        m_pkDesc->SetFirstVisible(static_cast<std::uint32_t>(m_pkDescBar->GetScrollPos()));
        m_pkDesc->Refresh();
        m_bRewardShown = m_pkDescBar->IsAtLastPosition();
        if (m_pkReward) {
            m_pkReward->Show(m_bRewardShown);
        }
    }
    // The auto-run buttons stand on description rows and need new places whenever those rows move.
    PlaceAutoRunButtons();
}

void CQuestWin2::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_CLOSE:
        DestroyConfirmBox();
        if (GameFrameWork* pkGame = Game()) {
            pkGame->CloseQuestWin();
        } else if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
        break;
    case CMD_PROGRESS_TAB:
        ShowProgressTab();
        break;
    case CMD_AVAILABLE_TAB:
        // Cleared before the tab is shown, because the refresh inside reads the flag to decide
        // whether the new-quest sprite appears.
        m_bNewQuests = false;
        ShowAvailableTab();
        break;
    case CMD_ACTION:
        OnActionButton();
        break;
    case CMD_EPIC:
        OpenEpicQuestWin();
        break;
    case CMD_ROW:
        SelectRow(static_cast<std::int32_t>(data), false);
        break;
    case CMD_LIST_BAR:
        ScrollList();
        break;
    case CMD_DESC_BAR:
        ScrollDescription();
        break;
    case CMD_SORT_NAME:
        SortByName();
        break;
    case CMD_SORT_STATUS:
        CycleStatusOrder();
        break;
    case CMD_SORT_LEVEL:
        SortByLevel();
        break;
    case CMD_MAP:
        ShowQuestOnMap();
        break;
    case CMD_AUTO_RUN:
        StartQuestAutoRun(static_cast<std::uint16_t>(data));
        break;
    case CMD_HELP:
        if (GameFrameWork* pkGame = Game()) {
            pkGame->ShowPlayGuide("QuestWin");
        }
        break;
    default:
        break;
    }
}

void CQuestWin2::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId == 27 && pvData) {
        // Drops the reference without closing the box. While it is set, OnActionButton ignores
        // further presses on an unfinished quest, so keeping it would stop the question from being
        // asked again.
        m_spConfirm = nullptr;
    }
    RkWinFrame::OnMessage(uiId, pvData, pkFrom);
}

void CQuestWin2::OnOpen() {
    m_bDescending = true;
    m_iNameSort = -1;
    m_iOrderMode = kLevelOrder;
    Refresh();
    Refresh();
    // Comes after the refreshes so that the map button ends up hidden when there are no links at
    // all.
    if (QuestHelperMgr::GetLinks().empty()) {
        if (m_pkMapBut) {
            m_pkMapBut->Show(false);
        }
        if (m_pkMapText) {
            m_pkMapText->Show(false);
        }
    }
    RkWinFrame::OnOpen();
}

void CQuestWin2::Update(float fTime) {
    // m_fLastTime starts at -1, so the first frame has length 0 instead of the whole time elapsed
    // so far.
    const float fFrame = m_fLastTime < 0.0f ? 0.0f : fTime - m_fLastTime;
    m_fLastTime = fTime;
    if (CClientQuest::IsQuestChanged() || CClientQuest::IsQuestWinChanged()) {
        // Cleared before the refresh, so that a change flagged while it runs is kept for the next
        // frame.
        CClientQuest::SetQuestWinChanged(false);
        Refresh();
    }
    // The blink value runs from 0 up to 2 and restarts, one round for each 1.0 of fTime. A step
    // from 10.0 to 10.25 adds 0.5. It restarts at 0 rather than at the remainder, so a long frame
    // cannot push it beyond the range.
    m_fBlink += 2.0f * fFrame;
    if (m_fBlink >= 2.0f) {
        m_fBlink = 0.0f;
    }
    RkWinFrame::Update(fTime);
}
