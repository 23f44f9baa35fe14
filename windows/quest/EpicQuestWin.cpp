/*
 * Shows quests in one of two modes, the finished ones of kinds 6 and 7 or those the player can
 * start, with a description of the selected one. The mode must be set before OnOpen, which
 * prepares button and title by it and calls Refresh. Refresh rebuilds the list, then either
 * selects the first row or describes the quest in m_iSelected. SelectRow stores the clicked row's
 * quest there and returns through Refresh, while BuildList resets it to -1 once that quest is no
 * longer listed. Rows carry quest ids as their data, and both the selection and the icons work
 * from these.
 */
#include "windows/quest/EpicQuestWin.h"

#include "data/AccountCharData.h"
#include "data/CheckedFormat.h"
#include "data/QuestInfoRow.h"
#include "game/GameFrameWork.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/quest/CClientQuest.h"
#include "windows/quest/QuestWinParts.h"

#include <map>

namespace {

constexpr std::uint32_t kEpicThemeTexture = 19;
constexpr std::uint32_t kEpicHelpTexture = 4;
constexpr std::uint32_t kEpicHeaderText2 = 0xF2F3DC4D;
constexpr std::uint32_t kEpicCoverTip2 = 0x2889769A;
constexpr std::uint32_t kEpicAcceptText2 = 0xD4E6E5E7;
constexpr std::uint32_t kEpicLevelText2 = 0x499B738E;
constexpr int kEpicAlignTop = 1;
constexpr int kEpicAlignLeft = 4;
constexpr int kEpicAlignCentre = 5;
constexpr std::int32_t kEpicTrailingRows = 3;
const NiColorA kEpicYellow(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kEpicWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The title's counts and the finished list share this test, so the finished count matches the
// number of rows listed.
bool IsEpicKind(std::int32_t iKind) {
    return iKind == 6 || iKind == 7;
}

// Holds what one list row needs, copied during the table scan so that the rows can be written in
// level order afterwards without looking the quests up again.
struct EpicQuestListEntry {
    std::int32_t m_iQuest = 0;
    std::int32_t m_iKind = 0;
    std::string m_kName;
    std::int32_t m_iMinLevel = 0;
    std::int32_t m_iStatus = 0;
};

} // namespace

EpicQuestWin* EpicQuestWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<EpicQuestWin>(pkOwner);
}

bool EpicQuestWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    UIUtil kBuilder;
    // This call also fills spLayout and sets up the builder, so nothing below may run before it. A
    // null texture means the creation failed.
    NiSourceTexture* pkTheme = OpenPanelFrame(kLayoutFile, pkOwner, "EpicQuestWin", spLayout, kBuilder);
    if (!pkTheme) {
        return false;
    }
    std::int32_t fx = 0, fy = 0;
    kBuilder.GetOrigin(fx, fy);
    if (RkWinSpr* pkThemeBar = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kEpicThemeTexture))) {
        pkThemeBar->Enable(false);
    }
    // The pointer is kept because OnOpen replaces this first text according to the mode.
    m_pkTitle = kBuilder.CreateTextAtNode("WinTitle", QuestText2(kTitleText2), kEpicYellow, kEpicAlignTop);
    if (!m_pkTitle) {
        return false;
    }
    kBuilder.CreateSpr("Panel01", pkTheme);
    kBuilder.CreateSpr("Panel02", pkTheme);
    if (RkWinSpr* pkSlot = kBuilder.CreateSpr("IconSlot", pkTheme)) {
        pkSlot->Enable(false);
    }
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, pkTheme);
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                           GetInterfaceTexture(kEpicHelpTexture));
    }
    if (RkWinSpr* pkHeader = kBuilder.CreateSpr("Title01Nor", pkTheme)) {
        kBuilder.CreateCaption(pkHeader, QuestText2(kEpicHeaderText2), kEpicWhite, kEpicAlignCentre);
        pkHeader->Enable(false);
    }
    // Column numbers used later follow this order and not the node names: index 1, where the icons
    // go, is Column01, and index 2, the level text, is Column02.
    m_pkList = MakeQuestList(spLayout, this, fx, fy, "SubText01", {"ColumnBarNor", "ColumnBarOver", "ColumnBarClick"},
                             {"Column03", "Column01", "Column02"}, pkTheme);
    m_pkDesc = MakeQuestList(spLayout, this, fx, fy, "SubText02", {"ColumnBar02Nor"}, {"Column04"}, pkTheme);
    if (!m_pkList || !m_pkDesc) {
        return false;
    }
    m_pkList->SetSelectCommand(CMD_ROW);
    m_pkList->SetShowSelection(false);
    m_pkDesc->SetShowSelection(false);
    m_pkDesc->SetAlignAll(kEpicAlignLeft);
    m_pkList->Refresh();
    m_pkDesc->Refresh();
    RenameNumberedSlideBarNodes(spLayout, "01");
    m_pkListBar = MakeQuestBar(spLayout, this, "SlideBar01", "SlideBar_UpBtn01", "SlideBar_DnBtn01", CMD_LIST_BAR);
    RenameNumberedSlideBarNodes(spLayout, "02");
    m_pkDescBar = MakeQuestBar(spLayout, this, "SlideBar02", "SlideBar_UpBtn02", "SlideBar_DnBtn02", CMD_DESC_BAR);
    const char* const apcIconNodes[kIconKinds] = {"IconQstNor", "IconQstEpic", "IconQstJob", "IconQstEvent",
                                                  "IconQstInDun"};
    // All visible rows may be of the same kind, so each icon kind gets a full set of sprites up
    // front. They start hidden, and PlaceIcons hands them out.
    for (std::size_t k = 0; k < kIconKinds; ++k) {
        for (RkWinSpr*& pkIcon : m_aapkIcons[k]) {
            pkIcon = MakeHiddenQuestSprite(kBuilder, apcIconNodes[k], pkTheme);
        }
    }
    m_pkAccept = kBuilder.CreateButByPrefix(CMD_ACCEPT, "Btn", pkTheme, 0);
    if (m_pkAccept) {
        // The button is moved down by one before the cover copies its position, so that the two
        // lie exactly on each other.
        m_pkAccept->SetPos(m_pkAccept->GetX(), m_pkAccept->GetY() + 1);
        // The cover lies over the button, with its own tooltip, while SelectRow finds that the
        // chosen quest cannot be accepted from this window.
        m_pkCover = kBuilder.CreateSpr("BtnDisable", pkTheme);
        if (m_pkCover) {
            m_pkCover->SetPos(m_pkAccept->GetX(), m_pkAccept->GetY());
            m_pkCover->SetTooltipText(QuestText2(kEpicCoverTip2));
            m_pkCover->Enable(false);
            m_pkCover->Show(false);
        }
        m_pkAcceptText = kBuilder.CreateCaption(m_pkAccept, QuestText2(kEpicAcceptText2), kEpicWhite, kEpicAlignCentre);
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

GameFrameWork* EpicQuestWin::Game() const {
    // A framework set on the window takes precedence over the global one. The result may still be
    // null, so callers test it.
    return m_pkGame ? m_pkGame : GameFrameWork::Find();
}

void EpicQuestWin::SetTitle(const std::string& kTitle) {
    m_kTitle = kTitle;
    if (m_pkTitle) {
        m_pkTitle->SetText(kTitle.c_str());
    }
}

void EpicQuestWin::CountEpicQuests() {
    // The counts are rebuilt from zero at each call; without a quest manager or its table the loop
    // does not run and both stay 0.
    m_iTotalEpic = 0;
    m_iFinishedEpic = 0;
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    const QuestInfoTable* pkTable = pkQuests ? pkQuests->GetQuestInfoTable() : nullptr;
    for (std::uint32_t i = 0; pkTable && i < pkTable->GetCount(); ++i) {
        const QuestInfoRow* pkRow = pkTable->GetByIndex(i);
        if (pkRow && IsEpicKind(pkRow->GetQuestKind())) {
            ++m_iTotalEpic;
            // Status 2 is the finished state here, as it is in BuildList.
            m_iFinishedEpic += pkQuests->GetQuestStatus(*pkRow) == 2 ? 1 : 0;
        }
    }
}

void EpicQuestWin::OnOpen() {
    const bool bAvailable = m_iMode == kAvailableMode;
    if (m_pkAccept) {
        m_pkAccept->Enable(bAvailable);
        m_pkAccept->Show(bAvailable);
    }
    // The cover starts hidden in both modes; only SelectRow can show it.
    if (m_pkCover) {
        m_pkCover->Enable(false);
        m_pkCover->Show(false);
    }
    if (m_pkAcceptText) {
        m_pkAcceptText->Show(bAvailable);
    }
    if (bAvailable) {
        SetTitle(QuestText2(kAvailableTitle2));
    } else {
        CountEpicQuests();
        // The order of the values matters to the format text: finished first, then the total.
        SetTitle(FormatChecked(QuestText2(kCountTitle2), {m_iFinishedEpic, m_iTotalEpic}));
    }
    Refresh();
    RkWinFrame::OnOpen();
}

void EpicQuestWin::Refresh() {
    BuildList();
    // Tested after BuildList, which may just have cleared the selection. SelectRow(0) calls
    // Refresh a second time, but by then the quest of row 0 is selected and found in the list, so
    // that pass ends in the description. With an empty list SelectRow returns early, and the two
    // do not call each other endlessly.
    if (m_iSelected == -1) {
        SelectRow(0);
    } else {
        ShowQuestDescription(m_iSelected);
    }
    // With nothing on offer there is nothing to accept, so the button is disabled, and the cover
    // goes too because its tooltip would refer to no quest.
    if (m_iMode == kAvailableMode && m_pkList && m_pkList->GetRowCount() == 0) {
        if (m_pkAccept) {
            m_pkAccept->Enable(false);
        }
        if (m_pkCover) {
            m_pkCover->Enable(false);
            m_pkCover->Show(false);
        }
    }
}

void EpicQuestWin::SelectRow(std::int32_t iRow) {
    // Cleared before the row is looked up, so an empty list or an invalid row leaves an empty
    // description instead of the previous quest's text.
    if (m_pkDesc) {
        m_pkDesc->RemoveAllRows();
    }
    std::int32_t iQuest = -1;
    if (!m_pkList || !m_pkList->GetRowData(iRow, iQuest)) {
        return;
    }
    m_iSelected = iQuest;
    if (m_iMode == kAvailableMode && iQuest != -1) {
        CClientQuest* pkQuests = CClientQuest::GetInstance();
        const QuestInfoRow* pkRow =
            pkQuests ? pkQuests->GetQuestInfoTable()->Find(static_cast<std::uint16_t>(iQuest)) : nullptr;
        // One byte of the quest's row decides this, and a quest missing from the table counts as
        // not acceptable. Button and cover then get opposite states.
        const bool bAccept = pkRow && pkRow->U8(kAcceptWithoutNpcAt) != 0;
        if (m_pkAccept) {
            m_pkAccept->Enable(bAccept);
        }
        if (m_pkCover) {
            m_pkCover->Enable(!bAccept);
            m_pkCover->Show(!bAccept);
        }
    }
    Refresh();
}

void EpicQuestWin::BuildList() {
    if (!m_pkList) {
        return;
    }
    m_pkList->RemoveAllRows();
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    const QuestInfoTable* pkTable = pkQuests ? pkQuests->GetQuestInfoTable() : nullptr;
    const std::int32_t iLevel = AccountCharData::Instance().GetLevel();
    // The key is the minimum level, and the map is read backwards so that the highest level comes
    // first. A multimap keeps quests of equal level in table order, which the backward walk also
    // reverses: A at 10, B at 20 and C at 20 are listed as C, B, A.
    std::multimap<std::int32_t, EpicQuestListEntry> kEntries;
    for (std::uint32_t i = 0; pkTable && i < pkTable->GetCount(); ++i) {
        const QuestInfoRow* pkRow = pkTable->GetByIndex(i);
        if (!pkRow) {
            continue;
        }
        const std::int32_t iStatus = pkQuests->GetQuestStatus(*pkRow);
        bool bListed = false;
        if (m_iMode == kFinishedMode) {
            bListed = iStatus == 2 && IsEpicKind(pkRow->GetQuestKind());
        } else {
            // The level difference limits how far a quest may lie below the player: at player
            // level 40, a quest of level 30 gives 10, while one of level 45 gives -5, which a
            // limit of zero or more lets through.
            const bool bOffered = pkQuests->CanStart(*pkRow) && !IsQuestKeptFromOffers(*pkRow) &&
                                  iLevel - pkRow->GetMinLevel() <= kQuestOfferedLevels;
            // Being startable is not enough; a quest whose status is outside this set, such as 2,
            // stays out of the list.
            bListed = bOffered && (iStatus == 3 || iStatus == 4 || iStatus == 5 || iStatus == 9 || iStatus == 20);
        }
        if (bListed) {
            const std::uint16_t usQuest = pkRow->GetQuestId();
            kEntries.emplace(pkRow->GetMinLevel(),
                             EpicQuestListEntry{usQuest, pkRow->GetQuestKind(), std::string(pkTable->GetQuestName(usQuest)),
                                                pkRow->GetMinLevel(), iStatus});
        }
    }
    bool bSelectedListed = false;
    for (auto it = kEntries.rbegin(); it != kEntries.rend(); ++it) {
        const EpicQuestListEntry& kEntry = it->second;
        const std::string kText = kEntry.m_kName + QuestKindSuffix(kEntry.m_iKind);
        const std::int32_t iRow = m_pkList->AddRow(kText.c_str());
        m_pkList->SetRowData(iRow, kEntry.m_iQuest);
        m_pkList->SetRowColor(iRow, 255, 255, 255);
        m_pkList->SetCellText(iRow, 2, FormatChecked(QuestText2(kEpicLevelText2), {kEntry.m_iMinLevel}).c_str());
        // Marks quests more than five levels below the player: at level 40 a quest of 34 is low,
        // since 39 < 40, but one of 35 is not.
        const bool bLow = kEntry.m_iMinLevel + 5 < iLevel;
        if (bLow) {
            m_pkList->SetRowColor(iRow, 212, 111, 11);
        }
        if (m_iMode == kFinishedMode) {
            // The colour for low quests wins over the kind's colour and is given to the icon
            // column as well.
            if (bLow) {
                m_pkList->SetCellColor(iRow, 1, 212, 111, 11);
            } else {
                const QuestColour kColour = QuestKindColour(kEntry.m_iKind == 10 ? 0 : kEntry.m_iKind);
                m_pkList->SetRowColor(iRow, kColour.r, kColour.g, kColour.b);
                const QuestColour kCell = kEntry.m_iStatus == 8 ? QuestColour{255, 0, 0} : QuestColour{255, 255, 0};
                m_pkList->SetCellColor(iRow, 1, kCell.r, kCell.g, kCell.b);
            }
        }
        bSelectedListed = bSelectedListed || kEntry.m_iQuest == m_iSelected;
    }
    // Refresh reads -1 as the sign to select the first row again.
    if (!bSelectedListed) {
        m_iSelected = -1;
    }
    m_pkList->SetAlignAll(kEpicAlignLeft);
    m_pkList->SetColumnAlign(1, kEpicAlignCentre);
    if (m_pkListBar) {
        // Each click on a row rebuilds the list, so the range and the first visible row are taken
        // from the bar again.
        m_pkListBar->SetRange(m_pkList->GetScrollRange());
        m_pkList->SetFirstVisible(static_cast<std::uint32_t>(m_pkListBar->GetScrollPos()));
    }
    m_pkList->Refresh();
    // Comes last, because it reads the first visible row and the cell positions settled above.
    PlaceIcons();
}

void EpicQuestWin::PlaceIcons() {
    // All sprites are hidden first; otherwise icons of rows that were scrolled away or removed
    // would stay on screen.
    for (auto& kIcons : m_aapkIcons) {
        for (RkWinSpr* pkIcon : kIcons) {
            if (pkIcon) {
                pkIcon->Show(false);
                pkIcon->Enable(false);
            }
        }
    }
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    const QuestInfoTable* pkTable = pkQuests ? pkQuests->GetQuestInfoTable() : nullptr;
    // Counts the sprites already used per icon slot. If three visible rows need slots 0, 1 and 0,
    // they take sprite 0 of slot 0, sprite 0 of slot 1 and sprite 1 of slot 0.
    std::array<std::size_t, kIconKinds> auiNext{};
    const auto iFirst = m_pkList ? static_cast<std::int32_t>(m_pkList->GetFirstVisible()) : 0;
    for (std::int32_t iControl = 0; pkTable && m_pkList && iControl < kVisibleRows; ++iControl) {
        std::int32_t iQuest = 0;
        if (!m_pkList->GetRowData(iFirst + iControl, iQuest)) {
            break;
        }
        const QuestInfoRow* pkRow = pkTable->Find(static_cast<std::uint16_t>(iQuest));
        const QuestIcon kIcon = pkRow ? QuestKindIcon(pkRow->GetQuestKind(), false) : QuestIcon{};
        // A kind whose slot lies outside the table leaves its row without an icon, and the loop
        // goes on with the next row.
        if (kIcon.m_iSlot < 0 || static_cast<std::size_t>(kIcon.m_iSlot) >= kIconKinds) {
            continue;
        }
        const auto uiSlot = static_cast<std::size_t>(kIcon.m_iSlot);
        if (auiNext[uiSlot] < kVisibleRows) {
            if (RkWinSpr* pkIcon = m_aapkIcons[uiSlot][auiNext[uiSlot]++]) {
                pkIcon->SetPos(m_pkList->GetCellX(iControl, 1), m_pkList->GetCellY(iControl, 1));
                pkIcon->SetTooltipText(QuestText2(kIcon.m_uiTip));
                pkIcon->Show(true);
                pkIcon->Enable(true);
            }
        }
    }
}

void EpicQuestWin::ShowQuestDescription(std::int32_t iQuest) {
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    const QuestInfoRow* pkRow =
        pkQuests ? pkQuests->GetQuestInfoTable()->Find(static_cast<std::uint16_t>(iQuest)) : nullptr;
    // A quest missing from the table leaves the description as it is; after a new selection
    // SelectRow has already emptied it.
    if (!m_pkDesc || !pkRow) {
        return;
    }
    QuestDescOptions kOptions;
    // An offered quest is described with its start NPC, a finished one with its counters.
    kOptions.m_bStartNpc = m_iMode == kAvailableMode;
    kOptions.m_bCounters = m_iMode == kFinishedMode;
    kOptions.m_iTrailingRows = kEpicTrailingRows;
    FillQuestDescription(*m_pkDesc, *pkRow, kOptions);
    if (m_pkDescBar) {
        // Only the range is renewed here; the first visible row changes when the bar sends
        // CMD_DESC_BAR.
        m_pkDescBar->SetRange(m_pkDesc->GetScrollRange());
    }
    m_pkDesc->Refresh();
}

void EpicQuestWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_ROW:
        SelectRow(static_cast<std::int32_t>(data));
        break;
    case CMD_LIST_BAR:
        if (m_pkList && m_pkListBar) {
            m_pkListBar->SetRange(m_pkList->GetScrollRange());
            m_pkList->SetFirstVisible(static_cast<std::uint32_t>(m_pkListBar->GetScrollPos()));
            m_pkList->Refresh();
        }
        // The icons are separate sprites and do not scroll with the rows, so they are placed anew
        // after each move.
        PlaceIcons();
        break;
    case CMD_DESC_BAR:
        if (m_pkDesc && m_pkDescBar) {
            m_pkDescBar->SetRange(m_pkDesc->GetScrollRange());
            m_pkDesc->SetFirstVisible(static_cast<std::uint32_t>(m_pkDescBar->GetScrollPos()));
            m_pkDesc->Refresh();
        }
        break;
    case CMD_CLOSE:
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
        break;
    case CMD_ACCEPT:
        // The id is cut to 16 bits for the request, which would make 65535 of -1, so a missing
        // selection is ruled out first.
        if (m_iSelected != -1 && m_pkList && m_pkList->GetRowCount() != 0) {
            if (GameFrameWork* pkGame = Game()) {
                pkGame->SendEpicQuestReq(static_cast<std::uint16_t>(m_iSelected));
            }
        }
        // Then as the help link.
        [[fallthrough]];
    case CMD_HELP:
        if (GameFrameWork* pkGame = Game()) {
            pkGame->ShowPlayGuide("EpicQuestWin");
        }
        break;
    default:
        break;
    }
}

// Adds nothing to the frame's update: unlike the NPC's quest list, this window does not read the
// wheel here.
void EpicQuestWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
}
