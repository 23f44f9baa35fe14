/*
 * Offers the quests that a used item can start, showing each one's description and borrowed reward
 * window and sending the player's choice to the zone. Create builds the frame, description list,
 * scroll bar and buttons; ShowItemQuests then picks the table rows for the item and passes each to
 * SetQuest. SetQuest takes the reward window from its slot, and ReturnRewardWin hands it back to
 * the quest window on the way out. Scrolling goes through CMD_SCROLL in OnCommand, whether it
 * starts at the bar or the mouse wheel. An m_iQuest of -1 means that no quest is held.
 */
#include "windows/quest/QuestStartItemWin.h"

#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/QuestInfoRow.h"
#include "data/QuestInfoTable.h"
#include "game/GameFrameWork.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/quest/CClientQuest.h"
#include "windows/quest/CQuestWin2.h"
#include "windows/quest/QuestWinParts.h"
#include "windows/quest/RewardWin.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kStartItemThemeTexture = 19;
constexpr std::uint32_t kStartItemTexture = 4;
constexpr int kStartItemTitleFont = 0;
constexpr int kStartItemCaptionFont = 7;
constexpr int kStartItemAlignCentre = 5;
constexpr int kStartItemAlignLeft = 4;
// Quest row bytes of an item-started quest: the start item's id, and a flag that keeps
// the quest from being started by its item.
constexpr std::size_t kStartItemIdAt = 34;
constexpr std::size_t kStartItemBlockedAt = 29;
const NiColorA kStartItemYellow(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kStartItemWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Status filter for ShowItemQuests: a row whose status is anything else is skipped even when its
// item matches.
bool ItemMayStart(std::uint8_t ucStatus) {
    return ucStatus == 4 || ucStatus == 5 || ucStatus == 9;
}

} // namespace

QuestStartItemWin* QuestStartItemWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<QuestStartItemWin>(pkOwner);
}

bool QuestStartItemWin::Create(IDirectMessenger* pkOwner) {
    // Checked before anything is built, so a missing texture fails with no window parts made.
    if (!GetInterfaceTexture(kStartItemTexture)) {
        return false;
    }
    NiNodePtr spLayout;
    UIUtil kBuilder;
    NiSourceTexture* pkTheme = OpenPanelFrame(kLayoutFile, pkOwner, "QuestStartItemWin", spLayout, kBuilder);
    if (!pkTheme) {
        return false;
    }
    // The frame's corner in layout coordinates. MakeQuestList subtracts it to turn node positions
    // into positions inside this window.
    std::int32_t fx = 0, fy = 0;
    kBuilder.GetOrigin(fx, fy);
    if (RkWinSpr* pkThemeBar = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kStartItemThemeTexture))) {
        pkThemeBar->Enable(false);
    }
    if (RkWinSpr* pkTitle = kBuilder.CreateSpr("WinTitle", nullptr)) {
        RkWinText* pkText = kBuilder.CreateCaption(pkTitle, QuestText1(kTitleText), kStartItemYellow,
                                                   kStartItemAlignCentre);
        if (pkText) {
            pkText->SetFont(GetFontByIndex(kStartItemTitleFont));
        }
        pkTitle->Enable(false);
    }
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, pkTheme);
    // The help link is optional: a layout without the node still gives a working window.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                           GetInterfaceTexture(kStartItemTexture));
    }
    m_pkDesc = MakeQuestList(spLayout, this, fx, fy, "SubText02", {"ColumnBar01Nor"}, {"Column04"}, pkTheme);
    // The list is the one part below the frame whose absence fails the build. The bar and the
    // accept button may stay null, so later code tests the bar before each use.
    if (!m_pkDesc) {
        return false;
    }
    // Filler rows that last until the first SetQuest, which empties the list whether or not the
    // quest has a row.
    for (const char* pcRow : {".", "..", "..."}) {
        m_pkDesc->AddRow(pcRow);
    }
    m_pkDesc->SetShowSelection(false);
    m_pkDesc->SetAlignAll(kStartItemAlignLeft);
    // Must come before MakeQuestBar, which finds its nodes by name, including a slider node whose
    // name it fixes itself.
    RenameNumberedSlideBarNodes(spLayout, "01");
    m_pkBar = MakeQuestBar(spLayout, this, "SlideBar01", "SlideBar_UpBtn01", "SlideBar_DnBtn01", CMD_SCROLL);
    if (m_pkBar) {
        m_pkBar->SetPos(m_pkBar->GetX() - kBarShift, m_pkBar->GetY());
    }
    m_pkAccept = kBuilder.CreateBut(CMD_ACCEPT, "GiveupNor", "GiveupClick", "GiveupOver", nullptr, pkTheme);
    if (m_pkAccept) {
        if (RkWinText* pkText = kBuilder.CreateCaption(m_pkAccept, QuestText1(kAcceptText), kStartItemWhite,
                                                       kStartItemAlignCentre)) {
            pkText->SetFont(GetFontByIndex(kStartItemCaptionFont));
        }
    }
    if (RkWinBut* pkDismiss =
            kBuilder.CreateBut(CMD_CLOSE, "EpicQuestNor", "EpicQuestClick", "EpicQuestOver", nullptr, pkTheme)) {
        if (RkWinText* pkText = kBuilder.CreateCaption(pkDismiss, QuestText1(kDismissText), kStartItemWhite,
                                                       kStartItemAlignCentre)) {
            pkText->SetFont(GetFontByIndex(kStartItemCaptionFont));
        }
    }
    ResetScroll();
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

// Walks the whole table without stopping at a match, so a later match overwrites an earlier one:
// if rows 3 and 10 both fit, SetQuest runs twice and the quest of row 10 stays. Without a quest
// manager or table the loop never runs and the result is false.
bool QuestStartItemWin::ShowItemQuests(std::uint16_t usItem) {
    QuestStartItemWin* pkWin = this;
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    const QuestInfoTable* pkTable = pkQuests ? pkQuests->GetQuestInfoTable() : nullptr;
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    bool bShown = false;
    for (std::uint32_t i = 0; pkTable && i < pkTable->GetCount(); ++i) {
        const QuestInfoRow* pkRow = pkTable->GetByIndex(i);
        if (!pkRow || pkRow->U8(kStartItemFlagAt) == 0 || pkRow->U8(kStartItemBlockedAt) != 0 ||
            pkRow->U16(kStartItemIdAt) != usItem || !ItemMayStart(pkQuests->GetQuestStatus(*pkRow))) {
            continue;
        }
        // Reset first, so that a position left from the previous quest does not carry over;
        // SetQuest then sets the range for the new rows.
        pkWin->ResetScroll();
        pkWin->SetQuest(pkRow->GetQuestId());
        if (pkMgr) {
            pkMgr->Open(pkWin);
        }
        if (pkGame) {
            pkGame->CloseInventoryWin();
        }
        // Raised again once the bag has been told to close, so this is the last change to the
        // window order for the quest.
        if (pkMgr) {
            pkMgr->BringToFront(pkWin);
        }
        bShown = true;
    }
    return bShown;
}

void QuestStartItemWin::ResetScroll() {
    if (m_pkBar) {
        m_pkBar->SetRange(0);
    }
    if (m_pkDesc) {
        m_pkDesc->SetFirstVisible(0);
        m_pkDesc->Refresh();
    }
}

// Keeps the id even when no row is found; the list is then left empty. Without a reward window the
// description is still filled.
void QuestStartItemWin::SetQuest(std::int32_t iQuest) {
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    if (auto* pkReward = pkGame ? dynamic_cast<RewardWin*>(pkGame->GetWin(GameWinSlot::RewardWin)) : nullptr) {
        m_pkReward = pkReward;
        AttachChildWin(pkReward);
        if (m_pkDesc) {
            pkReward->PlaceUnder(*m_pkDesc);
        }
        pkReward->ShowQuestReward(iQuest);
        // Hidden after its content is set; the CMD_SCROLL branch decides from then on whether it
        // shows.
        pkReward->Show(false);
    }
    m_iQuest = iQuest;
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    const QuestInfoTable* pkTable = pkQuests ? pkQuests->GetQuestInfoTable() : nullptr;
    const QuestInfoRow* pkRow = pkTable ? pkTable->Find(static_cast<std::uint16_t>(iQuest)) : nullptr;
    if (!m_pkDesc) {
        return;
    }
    if (!pkRow) {
        m_pkDesc->RemoveAllRows();
        m_pkDesc->Refresh();
        return;
    }
    // With counters off, monster goals read 0 of the required number. No target callback is set,
    // so the rows are plain text here.
    QuestDescOptions kOptions;
    kOptions.m_bStartNpc = false;
    kOptions.m_bCounters = false;
    FillQuestDescription(*m_pkDesc, *pkRow, kOptions);
    // The range depends on the rows just added, so it can only be set after the fill.
    if (m_pkBar) {
        m_pkBar->SetRange(m_pkDesc->GetScrollRange());
    }
    m_pkDesc->Refresh();
}

void QuestStartItemWin::OnOpen() {
    RkWinFrame::OnOpen();
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->BringToFront(this);
    }
}

void QuestStartItemWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (m_pkBar && m_pkDesc && ms_iWheel != 0 && IsInside(ms_iMouseX, ms_iMouseY)) {
        // One step per update whatever the size of the wheel value: from position 3, a positive
        // value asks for 2 and a negative one for 4. The command call below then moves the list to
        // match the bar.
        m_pkBar->SetPos(m_pkBar->GetScrollPos() - (ms_iWheel > 0 ? 1 : -1));
        OnCommand(CMD_SCROLL, 0);
    }
}

void QuestStartItemWin::OnClose() {
    RkWinFrame::OnClose();
    ReturnRewardWin();
}

// Clears m_pkReward before anything else, so a repeated call does nothing. That matters because
// the close and accept commands call it themselves and OnClose calls it too.
void QuestStartItemWin::ReturnRewardWin() {
    RewardWin* pkReward = m_pkReward;
    m_pkReward = nullptr;
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    auto* pkQuests = pkGame ? dynamic_cast<CQuestWin2*>(pkGame->GetWin(GameWinSlot::CQuestWin2)) : nullptr;
    if (pkReward && pkQuests) {
        pkQuests->AttachRewardWin(pkReward);
        pkReward->Show(true);
    }
}

void QuestStartItemWin::CloseWindow() {
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->Close(this);
    }
}

void QuestStartItemWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_CLOSE:
        m_iQuest = -1;
        ReturnRewardWin();
        CloseWindow();
        return;
    case CMD_SCROLL:
        if (m_pkBar && m_pkDesc) {
            // The range is refreshed before the position is read, so the first visible row comes
            // from a bar that matches the current rows.
            m_pkBar->SetRange(m_pkDesc->GetScrollRange());
            m_pkDesc->SetFirstVisible(static_cast<std::uint32_t>(m_pkBar->GetScrollPos()));
            m_pkDesc->Refresh();
            // The rewards show under the end of the description.
            if (m_pkReward) {
                m_pkReward->Show(m_pkBar->IsAtLastPosition());
            }
        }
        return;
    case CMD_ACCEPT:
        // With no quest held nothing is sent, but the window still closes. The body is just the
        // quest id in two bytes.
        if (m_iQuest >= 0) {
            std::uint8_t aucBody[2];
            PutU16(aucBody, static_cast<std::uint16_t>(m_iQuest));
            NetMgr::Instance().SendToZone(17, 20, aucBody, sizeof(aucBody));
        }
        ReturnRewardWin();
        CloseWindow();
        return;
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("QuestWin_QuickStart");
        }
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
    }
}
