// The mini house's panel windows (info, guest book, edit room, portal list, settings) that
// share one place and one current panel, their minimise window, the menu, join and
// password windows, leaving the house and joining the dice table.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "data/ByteFields.h"
#include "data/TextData.h"
#include "game/GameServices.h"
#include "game/MiniHouseWinViews.h"
#include "ui/MsgBox.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <cstring>

namespace {

// The mini house panels take turns in one window slot, MHCurrentWin. SelectMHPanel places the
// chosen panel where the outgoing one stood, closes that one and records the new one, while
// RestoreMHInfoPanel resets the slot to the info panel or, on leaving, to null. MinimizeMH and
// RestoreMH hide and show whichever window holds the slot, and m_bMHRestoreFlag carries the kind
// of the minimise over to the later restore. The shared ms_iMiniHouseState gates the edit panel,
// the menu title and the join window.
constexpr std::uint32_t kMenuTitleOutside = 0xFAF63B39;   // TextData
constexpr std::uint32_t kMenuTitleInside = 0xFA4A423F;    // TextData2
constexpr std::uint32_t kJoinMetamorphosedText = 0xDCEC2C18; // TextData2
constexpr std::uint32_t kLeaveDuringDiceText = 0xCCF40DFD; // TextData2
constexpr std::uint32_t kLeaveText = 0xDEF8F1EA;           // TextData2
constexpr std::int32_t kMenuPlayGuide = 48;
constexpr std::int32_t kLeaveQuestionBoxStyle = 2;

bool NameIs(const RkWin* pkWin, const char* pcName) {
    return pkWin && pkWin->GetName() && std::strcmp(pkWin->GetName(), pcName) == 0;
}

} // namespace

// Values below 1 count as being outside a house: the menu then takes its outside title and
// ShowMHJoinWin may open the join window.
std::int32_t GameFrameWork::ms_iMiniHouseState = 0;

void GameFrameWork::SetMHCurrentWin(RkWin* pkWin) {
    m_apWins[static_cast<std::size_t>(GameWinSlot::MHCurrentWin)] = pkWin;
}

void GameFrameWork::MarkMHTab() {
    // Count stands for no tab recorded yet; without this test it would be used as a window slot.
    if (m_eMHTabPanel != GameWinSlot::Count) {
        if (IMiniHouseTabView* pkTab = GetView<IMiniHouseTabView>(m_eMHTabPanel)) {
            pkTab->SelectTab();
        }
    }
}

// ---- the panels ---------------------------------------------------------------------------------

void GameFrameWork::RestoreMHInfoPanel(bool bLeaving) {
    // The window is closed while the slot still points at it; clearing the slot first would lose
    // track of the panel on screen.
    CloseOnScreen(GetWin(GameWinSlot::MHCurrentWin));
    SetMHCurrentWin(nullptr);
    if (!bLeaving) {
        RkWin* pkInfo = GetWin(GameWinSlot::MHInfoWin);
        SetMHCurrentWin(pkInfo);
        ShowOnScreen(pkInfo);
    }
}

void GameFrameWork::SelectMHPanel(std::int32_t iKind) {
    GameWinSlot eSlot = GameWinSlot::MHInfoWin;
    bool bOwnTab = true;
    switch (iKind) {
    case kMHInfoPanel:
        break;
    case kMHGuestBookPanel:
        // The guest book is a web page: its key is asked for first.
        SendWorldMessage(2, 27, nullptr, 0);
        eSlot = GameWinSlot::MHGuestBookWin;
        bOwnTab = false;
        break;
    case kMHEditPanel:
        // The edit panel is refused before anything has changed, so the current panel, its place
        // and the marked tab all stay as they were.
        if (ms_iMiniHouseState != kMiniHouseEditing) {
            return;
        }
        eSlot = GameWinSlot::MHEditRoomWin;
        break;
    case kMHPortalPanel:
        eSlot = GameWinSlot::MHPortalListWin;
        break;
    case kMHSettingsPanel:
        eSlot = GameWinSlot::MHSettingWin;
        FillMHSettingsFromInfo();
        break;
    case kMHLeavePanel: {
        const std::uint32_t uiText = IsInDiceGame() ? kLeaveDuringDiceText : kLeaveText;
        // Leaving is first put as a question, and a yes comes back to this object as
        // kMHLeaveAnswerMessage. The open panel is not replaced, so MarkMHTab moves the highlight
        // back to its recorded tab.
        if (MsgBox* pkBox = ShowMsgBox(kLeaveQuestionBoxStyle, "%s", {TextData2::GetText(uiText)})) {
            MsgBoxMessage kYes;
            kYes.m_iKind = kMHLeaveAnswerMessage;
            pkBox->SetTargets(this, &kYes, nullptr);
        }
        MarkMHTab();
        return;
    }
    // An unknown kind still opens the info window but leaves the recorded tab alone.
    default:
        bOwnTab = false;
        break;
    }
    RkWin* pkPanel = GetWin(eSlot);
    if (!pkPanel) {
        return;
    }
    // Every panel is shown at the place of the one it replaces.
    RkWin* pkCurrent = GetWin(GameWinSlot::MHCurrentWin);
    const RkWin* pkPlace = pkCurrent ? pkCurrent : GetWin(GameWinSlot::MHInfoWin);
    if (pkPlace && pkPlace != pkPanel) {
        pkPanel->SetPos(pkPlace->GetX(), pkPlace->GetY());
    }
    // The guest book keeps the previous tab: after settings and then the guest book, MHSettingWin
    // is still the one that MarkMHTab selects.
    if (bOwnTab) {
        m_eMHTabPanel = eSlot;
    }
    MarkMHTab();
    // Choosing the panel that is already open must not close it, so it is just shown again.
    if (pkCurrent != pkPanel) {
        CloseOnScreen(pkCurrent);
    }
    SetMHCurrentWin(pkPanel);
    ShowOnScreen(pkPanel);
}

void GameFrameWork::SelectMHEditPanel() {
    SelectMHPanel(kMHEditPanel);
}

void GameFrameWork::SelectMHInfoPanel() {
    SelectMHPanel(kMHInfoPanel);
}

// Kind 1 needs a visible panel and sets the restore flag; kind 0 works without that test and
// clears the flag. Other kinds change nothing.
void GameFrameWork::MinimizeMH(std::int32_t iKind) {
    RkWin* pkCurrent = GetWin(GameWinSlot::MHCurrentWin);
    RkWin* pkMinimize = GetWin(GameWinSlot::MHMinimizeWin);
    if (iKind == 1) {
        if (!IsOnScreen(pkCurrent) || !pkCurrent->IsShownWithParents()) {
            return;
        }
    } else if (iKind != 0) {
        return;
    }
    // Hidden, not closed: the panel keeps its place in the window list.
    if (pkCurrent) {
        pkCurrent->Show(false);
    }
    m_bMHRestoreFlag = iKind == 1;
    if (IMiniHouseMinimizeView* pkView = ViewOf<IMiniHouseMinimizeView>(pkMinimize)) {
        pkView->SetRestoreFlag(m_bMHRestoreFlag);
    }
    ShowOnScreen(pkMinimize);
}

// Kind 1 undoes a minimise made with kind 1 and does nothing when the flag is clear. Kind 0
// restores whatever the flag says.
void GameFrameWork::RestoreMH(std::int32_t iKind) {
    if ((iKind == 1 && !m_bMHRestoreFlag) || (iKind != 0 && iKind != 1)) {
        return;
    }
    if (RkWin* pkCurrent = GetWin(GameWinSlot::MHCurrentWin)) {
        // Both the view type and the window name must match before the panel is refreshed, which
        // happens while it is still hidden.
        if (IGuestBookView* pkBook = ViewOf<IGuestBookView>(pkCurrent);
            pkBook && NameIs(pkCurrent, "mhGuestBookWin")) {
            pkBook->ResetGuestBook();
        } else if (IEditRoomView* pkEdit = ViewOf<IEditRoomView>(pkCurrent);
                   pkEdit && NameIs(pkCurrent, "mhEditRoomWin")) {
            pkEdit->RestoreEditRoom();
        }
        pkCurrent->Show(true);
    }
    RkWin* pkMinimize = GetWin(GameWinSlot::MHMinimizeWin);
    CloseOnScreen(pkMinimize);
    if (iKind == 1) {
        m_bMHRestoreFlag = false;
        if (IMiniHouseMinimizeView* pkView = ViewOf<IMiniHouseMinimizeView>(pkMinimize)) {
            pkView->SetRestoreFlag(false);
        }
    }
}

// ---- leaving, dice and the requests -----------------------------------------------------------------

void GameFrameWork::LeaveMiniHouse() {
    if (IsInDiceGame()) {
        // At the dice table the player only leaves the game.
        if (const auto& leave = GetGameServices().m_kLeaveDiceGame) {
            leave();
        }
        return;
    }
    CloseOnScreen(GetWin(GameWinSlot::MHCurrentWin));
    SetMHCurrentWin(nullptr);
    SendZoneMessage(35, 24, nullptr, 0);
    // The flag falls as soon as the request is sent, without waiting for an answer.
    m_bMiniHouseFlag = false;
}

void GameFrameWork::JoinDiceGame() {
    if (const auto& join = GetGameServices().m_kJoinDiceGame) {
        join();
    }
}

void GameFrameWork::SendMHInfoSelect(std::uint16_t usValue) {
    std::uint8_t aucBody[2];
    PutU16(aucBody, usValue);
    SendZoneMessage(35, 18, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendMHMsg86() {
    const std::uint8_t ucZero = 0;
    SendZoneMessage(35, 86, &ucZero, 1);
}

// ---- the menu, inventory, join and password windows ------------------------------------------------

void GameFrameWork::ToggleMiniHouseMenuWin() {
    RkWin* pkMenu = GetWin(GameWinSlot::MiniHouseMenuWin);
    if (!pkMenu) {
        return;
    }
    if (IsOnScreen(pkMenu)) {
        CloseOnScreen(pkMenu);
        return;
    }
    if (IMiniHouseMenuView* pkView = ViewOf<IMiniHouseMenuView>(pkMenu)) {
        // The two titles live in different text tables, so each id must stay with its own table.
        // The title is chosen again at every opening because the state may have changed.
        pkView->SetTitle(ms_iMiniHouseState < 1 ? TextData::GetText(kMenuTitleOutside)
                                                : TextData2::GetText(kMenuTitleInside));
    }
    ShowOnScreen(pkMenu);
    ShowPlayGuideStep(kMenuPlayGuide);
}

void GameFrameWork::ShowMiniHouseInventoryWin() {
    ShowOnScreen(GetWin(GameWinSlot::MiniHouseInventoryWin));
}

void GameFrameWork::ToggleMiniHouseInventoryWin() {
    ToggleOnScreen(GetWin(GameWinSlot::MiniHouseInventoryWin));
}

// A metamorphosed character is told why the window stays shut; one who is already inside a house
// gets no message.
void GameFrameWork::ShowMHJoinWin() {
    if (g_pkMainChar && g_pkMainChar->IsMetamorphosed()) {
        ShowSystemMessage(TextData2::GetText(kJoinMetamorphosedText));
        return;
    }
    if (ms_iMiniHouseState < 1) {
        ShowOnScreen(GetWin(GameWinSlot::MHJoinWin));
    }
}

void GameFrameWork::CloseMHJoinWin() {
    CloseOnScreen(GetWin(GameWinSlot::MHJoinWin));
}

void GameFrameWork::ToggleMHInputPassWordWin() {
    RkWin* pkWin = GetWin(GameWinSlot::MHInputPassWordWin);
    // A password typed before is never shown again.
    if (IPasswordInputView* pkView = ViewOf<IPasswordInputView>(pkWin)) {
        pkView->ClearPassword();
    }
    // The toggle comes after the clearing, so the typed text is gone whether this call opens or
    // closes the window.
    ToggleOnScreen(pkWin);
}

void GameFrameWork::CloseMHInputPassWordWin() {
    CloseOnScreen(GetWin(GameWinSlot::MHInputPassWordWin));
}
