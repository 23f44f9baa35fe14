// The quest window's description of the selected quest, with the auto-run buttons beside
// the rows that name a monster or an NPC.

#include "windows/quest/CQuestWin2.h"

#include "data/ChargedEffectTable.h"
#include "data/QuestInfoRow.h"
#include "game/GameFrameWork.h"
#include "ui/ColumnBut.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinSpr.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "windows/quest/AutoRunBut.h"
#include "windows/quest/CClientQuest.h"
#include "windows/quest/QuestWinParts.h"
#include "windows/quest/RewardWin.h"

namespace {

// Tooltip text for a button that can run; SetAutoRun uses the next id instead when the button is
// disabled.
constexpr std::uint32_t kDescRunTip2 = 0x3AB58885;
constexpr std::uint32_t kDescNoRunTip2 = 0x89AE82D9;
constexpr std::uint32_t kDescRunEffectKind = 35;
// Inclusive limit: level 60 still runs freely, level 61 needs the charged effect.
constexpr std::int32_t kDescFreeRunLevel = 60;
constexpr std::int32_t kDescTrailingRows = 6;

} // namespace

// Checks the character alone. ShowQuestDescription narrows the result further for each row by tab
// and target.
bool CQuestWin2::AutoRunAllowed() const {
    return CharLevel() <= kDescFreeRunLevel || HasChargedEffect(kDescRunEffectKind);
}

// Hands out the next button of a fixed pool and ties it to a list row. Once the pool is used up,
// later rows get no row data and so stay without a button. The button is neither placed nor
// enabled here; PlaceAutoRunButtons does that from the stored flag and the row data.
void CQuestWin2::SetAutoRun(std::int32_t iRow, std::uint16_t usTarget, bool bEnabled) {
    if (m_iNextAutoRun >= kAutoRunButtons) {
        return;
    }
    const std::int32_t iButton = m_iNextAutoRun++;
    AutoRunBut* pkRun = m_apkAutoRun[static_cast<std::size_t>(iButton)];
    m_abAutoRunEnabled[static_cast<std::size_t>(iButton)] = bEnabled;
    if (pkRun) {
        pkRun->SetCommandData(usTarget);
        pkRun->SetTooltipText(QuestText2(bEnabled ? kDescRunTip2 : kDescNoRunTip2));
    }
    // The row keeps the button index plus one, so button 0 is stored as 1 and values below 1 can
    // mean that the row has no button.
    m_pkDesc->SetRowData(iRow, iButton + 1);
}

// Rebuilds the description for one quest. An unknown quest id, or a missing list or quest client,
// leaves the previous text and buttons as they were. The row callbacks run while the list is
// filled, so the buttons are assigned in row order.
void CQuestWin2::ShowQuestDescription(std::int32_t iQuest) {
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    const auto usQuest = static_cast<std::uint16_t>(iQuest);
    const QuestInfoRow* pkRow = pkQuests ? pkQuests->GetQuestInfoTable()->Find(usQuest) : nullptr;
    if (!m_pkDesc || !pkRow) {
        return;
    }
    if (m_pkReward) {
        m_pkReward->ShowQuestReward(iQuest);
    }
    // Gives the whole button pool back before the rows are filled; without this, a few selections
    // would use it up.
    m_iNextAutoRun = 0;
    const bool bAllowed = AutoRunAllowed();
    const bool bProgress = m_iTab == kProgressTab;
    QuestDescOptions kOptions;
    kOptions.m_bStartNpc = m_iTab == kAvailableTab;
    kOptions.m_bCounters = bProgress;
    kOptions.m_iTrailingRows = kDescTrailingRows;
    // Both callbacks capture locals by reference, so the options must not be kept beyond this
    // call.
    kOptions.m_kBeforeStartNpc = [&] {
        // A quest the window selected by itself is not marked as read; the player has to have
        // picked it.
        if (pkQuests->GetQuestStatus(usQuest) == 5 && !m_bAutoSelected) {
            MarkQuestRead(usQuest);
        }
    };
    kOptions.m_kTargetRow = [&](std::int32_t iRow, std::uint16_t usTarget, QuestDescTarget eKind) {
        bool bEnabled = bAllowed;
        switch (eKind) {
        case QuestDescTarget::StartNpc:
            break;
        case QuestDescTarget::Goal:
        case QuestDescTarget::Item:
            // A goal or item row can run only on the progress tab and only when a place is found
            // for its target. A visit row skips the place lookup, and the start NPC row depends on
            // the character check alone.
            bEnabled = bEnabled && bProgress && FindQuestTargetPlace(usTarget);
            break;
        case QuestDescTarget::Visit:
            bEnabled = bEnabled && bProgress;
            break;
        }
        SetAutoRun(iRow, usTarget, bEnabled);
    };
    FillQuestDescription(*m_pkDesc, *pkRow, kOptions);
    UpdateMapButton(iQuest);
    if (m_pkDescBar) {
        m_pkDescBar->SetRange(0);
    }
    m_pkDesc->SetFirstVisible(0);
    m_pkDesc->Refresh();
    // Selecting a quest returns to the description, so the reward window filled above is hidden.
    // Flag and window must agree, because AttachRewardWin restores the visibility from the flag.
    m_bRewardShown = false;
    if (m_pkReward) {
        m_pkReward->Show(false);
    }
    // Comes last because the button positions depend on the filled rows and on the first visible
    // row reset above.
    PlaceAutoRunButtons();
}

// Tells the server and updates the local record at once, without waiting for an answer. Then it
// looks for another quest in status 5 and hides the new mark when none is left.
void CQuestWin2::MarkQuestRead(std::uint16_t usQuest) {
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    if (GameFrameWork* pkGame = Game()) {
        pkGame->SendQuestReadReq(usQuest);
    }
    QuestRecord kRead;
    kRead.SetQuestId(usQuest);
    kRead.SetStatus(QUEST_KNOWN_BY_ID);
    // Must come before the scan, which reads the quest states back from the same client.
    pkQuests->AddQuestRecord(kRead);
    const QuestInfoTable* pkTable = pkQuests->GetQuestInfoTable();
    bool bAnyNew = false;
    for (std::uint32_t i = 0; i < pkTable->GetCount() && !bAnyNew; ++i) {
        const QuestInfoRow* pkOther = pkTable->GetByIndex(i);
        // On the available tab a quest counts only while the character is at most kOfferedLevels
        // above its minimum level; on the other tabs the level does not matter.
        bAnyNew = pkOther && pkQuests->GetQuestStatus(*pkOther) == 5 &&
                  (m_iTab != kAvailableTab || CharLevel() - pkOther->GetMinLevel() <= kOfferedLevels);
    }
    if (!bAnyNew && m_pkNewReady) {
        m_pkNewReady->Show(false);
    }
}

void CQuestWin2::AppendDialogText(std::uint32_t uiDialog, const char* pcPrefix) {
    if (m_pkDesc) {
        AppendQuestDialogText(*m_pkDesc, uiDialog, pcPrefix);
    }
}

// Matches the pool to the rows now in view. All buttons are hidden first, so one whose row has
// scrolled out stays hidden.
void CQuestWin2::PlaceAutoRunButtons() {
    for (AutoRunBut* pkRun : m_apkAutoRun) {
        if (pkRun) {
            pkRun->Show(false);
        }
    }
    if (!m_pkDesc) {
        return;
    }
    const auto iFirst = static_cast<std::int32_t>(m_pkDesc->GetFirstVisible());
    for (std::uint32_t uiControl = 0; uiControl < m_pkDesc->GetRowControlCount(); ++uiControl) {
        ColumnBut* pkControl = m_pkDesc->GetRowControl(static_cast<std::int32_t>(uiControl));
        RkWinAbbreviateText* pkCell = pkControl ? pkControl->GetColumnText(0) : nullptr;
        if (!pkCell) {
            continue;
        }
        // Cells belong to the visible lines and not to the rows, so an indent left by an earlier
        // row must be undone before this one is judged.
        pkCell->SetPos(0, pkCell->GetY());
        std::int32_t iValue = 0;
        // With first visible row 3, control 2 shows row 5; row data 1 there selects button 0.
        if (!m_pkDesc->GetRowData(iFirst + static_cast<std::int32_t>(uiControl), iValue) || iValue < 1 ||
            iValue > kAutoRunButtons) {
            continue;
        }
        AutoRunBut* pkRun = m_apkAutoRun[static_cast<std::size_t>(iValue - 1)];
        if (!pkRun) {
            continue;
        }
        pkRun->SetPos(m_pkDesc->GetCellX(static_cast<std::int32_t>(uiControl), 0),
                      m_pkDesc->GetCellY(static_cast<std::int32_t>(uiControl), 0));
        pkRun->Enable(m_abAutoRunEnabled[static_cast<std::size_t>(iValue - 1)]);
        pkRun->Show(true);
        // Moves the text right by the button's width so that the button does not cover it.
        pkCell->SetPos(static_cast<std::int32_t>(pkRun->GetWidth()), pkCell->GetY());
    }
}

// Gives one string per row, with an empty string for a row without text, so the indexes match the
// list. Without a list the result is empty.
std::vector<std::string> CQuestWin2::GetDescriptionRows() const {
    std::vector<std::string> kRows;
    for (std::int32_t i = 0; m_pkDesc && i < m_pkDesc->GetRowCount(); ++i) {
        const char* pcText = m_pkDesc->GetCellText(i, 0);
        kRows.emplace_back(pcText ? pcText : "");
    }
    return kRows;
}

// Null detaches: the pointer is cleared and nothing else happens.
void CQuestWin2::AttachRewardWin(RewardWin* pkReward) {
    m_pkReward = pkReward;
    if (!pkReward) {
        return;
    }
    AttachChildWin(pkReward);
    if (m_pkDesc) {
        pkReward->PlaceUnder(*m_pkDesc);
    }
    // Back from a borrower, it shows this window's quest again, not the borrower's, where
    // this window's description left it.
    pkReward->ShowQuestReward(m_iSelected);
    pkReward->Show(m_bRewardShown);
}

// A null or a window of another type becomes null in the cast and therefore detaches the reward
// window.
void CQuestWin2::SetRewardChild(RkWin* pkReward) {
    AttachRewardWin(dynamic_cast<RewardWin*>(pkReward));
}
