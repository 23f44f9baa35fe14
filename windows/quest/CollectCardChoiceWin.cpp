/*
 * Lets the player pick one of the cards handed in and sends it for an album position. The opener
 * must fill the entries and set the position first, because OnOpen goes straight to grade 0.
 * SelectGrade works out the page range and ShowPage fills the slots from the entries of that
 * grade. A click goes through ChooseSlot, which remembers a slot on the current page, and Ok reads
 * the card id back from that slot. Changing grade or page therefore drops the choice.
 */
#include "windows/quest/CollectCardChoiceWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/DialogLayout.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "windows/quest/CardSlotWin.h"
#include "windows/quest/CollectLayout.h"
#include "windows/quest/CollectPageWin.h"
#include "windows/quest/CollectTables.h"

#include <cstdio>

namespace {

constexpr const char* kCardChoiceLayout = "Game\\Collect_CardChoice.nif";
constexpr std::uint32_t kCardChoiceOkText = 0xBAEAE224;
constexpr std::uint32_t kCardChoiceCancelText = 0xA6E6DFD7;
constexpr std::uint32_t kCardChoiceNoneText = 0x58826C81;
constexpr int kCardChoiceButtonFont = 7;

} // namespace

CollectCardChoiceWin* CollectCardChoiceWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<CollectCardChoiceWin>(pkOwner);
}

// Null when the owner is not a GameFrameWork; Ok then does nothing.
GameFrameWork* CollectCardChoiceWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

// A missing slot or pager makes creation fail, so the methods below can use m_apkSlots without
// checks. The grade, OK and cancel buttons are not tested here.
bool CollectCardChoiceWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0;
    if (!LoadLayout(kCardChoiceLayout, spLayout) || !CollectNodePos(spLayout, "Frame", fx, fy) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "CollectCardChoiceWin")) {
        return false;
    }
    const CollectOrigin kAt{spLayout, fx, fy};
    CollectSprite(kAt, "Panel01", this);
    for (std::uint32_t g = 0; g < kCollectGradeCount; ++g) {
        char acNor[16], acClick[16], acOver[16];
        std::snprintf(acNor, sizeof(acNor), "%sRankNor", kCollectGradeLetters[g]);
        std::snprintf(acClick, sizeof(acClick), "%sRankClick", kCollectGradeLetters[g]);
        std::snprintf(acOver, sizeof(acOver), "%sRankOver", kCollectGradeLetters[g]);
        CollectButton(kAt, acNor, acClick, acOver, nullptr, this, CMD_GRADE, static_cast<std::intptr_t>(g));
    }
    for (std::uint32_t i = 0; i < kSlots; ++i) {
        char acNode[20];
        // Layout nodes count from 1: slot 0 takes its place from SelectCard01.
        std::snprintf(acNode, sizeof(acNode), "SelectCard%02u", i + 1);
        RkWinSpr* pkBack = CollectSprite(kAt, acNode, this);
        if (!pkBack) {
            return false;
        }
        m_apkSlots[i] = CardSlotWin::New(pkBack->GetX(), pkBack->GetY(), this, i, CMD_SLOT, CMD_SLOT);
        if (!m_apkSlots[i]) {
            return false;
        }
        CardSlotWin* pkSlot = m_apkSlots[i];
        // The slot's size is known only after it is created, so it is centred in a second step: a
        // slot 60 wide on a back 100 wide moves 20 to the right.
        pkSlot->SetPos(pkBack->GetX() + (pkBack->GetWidth() - pkSlot->GetWidth()) / 2,
                       pkBack->GetY() + (pkBack->GetHeight() - pkSlot->GetHeight()) / 2);
        // Both clicks send CMD_SLOT with the slot index, so a right click chooses a card just as a
        // left click does.
        pkSlot->SetCommandData(static_cast<std::intptr_t>(i));
        pkSlot->SetRightCommandData(static_cast<std::intptr_t>(i));
        pkSlot->Show(false);
    }
    m_pkPages = CollectPageWin::NewFromLayout(spLayout, fx, fy, this);
    if (!m_pkPages) {
        return false;
    }
    m_pkPages->SetPages(0, 0, CMD_PAGE, 0);
    RkWinBut* pkOk = CollectButton(kAt, "OkBtnNor", "OkBtnClick", "OkBtnOver", nullptr, this, CMD_OK);
    CollectTextOn(pkOk, kCardChoiceButtonFont, 5, TextData2::GetText(kCardChoiceOkText));
    RkWinBut* pkCancel =
        CollectButton(kAt, "CancelBtnNor", "CancelBtnClick", "CancelBtnOver", nullptr, this, CMD_CANCEL);
    CollectTextOn(pkCancel, kCardChoiceButtonFont, 5, TextData2::GetText(kCardChoiceCancelText));
    CenterOnScreen(this);
    return true;
}

// Finds the n-th entry of a grade, counting from 0. The countdown runs only on entries of that
// grade, since the grade test comes first: with n = 1 the first match lowers n to 0 and the second
// is returned. Null means that there are not that many.
const CollectCardEntry* CollectCardChoiceWin::FindEntry(std::uint32_t uiGrade, std::uint32_t n) const {
    for (const CollectCardEntry& kEntry : m_kEntries) {
        if (kEntry.m_uiGrade == uiGrade && n-- == 0) {
            return &kEntry;
        }
    }
    return nullptr;
}

std::uint32_t CollectCardChoiceWin::CountEntries(std::uint32_t uiGrade) const {
    std::uint32_t uiCount = 0;
    for (const CollectCardEntry& kEntry : m_kEntries) {
        uiCount += kEntry.m_uiGrade == uiGrade ? 1 : 0;
    }
    return uiCount;
}

void CollectCardChoiceWin::SelectGrade(std::uint32_t uiGrade) {
    const std::uint32_t n = CountEntries(uiGrade);
    if (m_pkPages) {
        // The last page index counts from 0: 4 cards give (4 - 1) / 4 = 0 and 9 give 2. Zero cards
        // are handled apart because the unsigned n - 1 would wrap. The grade travels as command
        // data, so a page click brings it back to ShowPage.
        m_pkPages->SetPages(0, n == 0 ? 0 : (n - 1) / kSlots, CMD_PAGE, static_cast<std::intptr_t>(uiGrade));
    }
    ShowPage(uiGrade);
}

// Dims all the slots, which is how they look while nothing is chosen.
void CollectCardChoiceWin::ClearChoice() {
    m_bChosen = false;
    m_uiChosen = 0;
    for (CardSlotWin* pkSlot : m_apkSlots) {
        pkSlot->SetSelected(false);
    }
}

// Fills the slots for the pager's current page. The choice is dropped first because it names a
// slot, and that slot is about to hold another card.
void CollectCardChoiceWin::ShowPage(std::uint32_t uiGrade) {
    ClearChoice();
    const std::uint32_t uiPage = m_pkPages ? m_pkPages->GetCurrentPage() : 0;
    for (std::uint32_t i = 0; i < kSlots; ++i) {
        // On page 2, slot 1 shows entry 2 * 4 + 1 = 9 of the grade.
        const CollectCardEntry* pkEntry = FindEntry(uiGrade, uiPage * kSlots + i);
        CardSlotWin* pkSlot = m_apkSlots[i];
        if (!pkEntry) {
            pkSlot->Show(false);
            continue;
        }
        pkSlot->Show(true);
        pkSlot->SetCard(pkEntry->m_uiCardId, pkEntry->m_uiStars, pkEntry->m_uiSerial, pkEntry->m_iTime);
        pkSlot->SetSelected(false);
    }
}

void CollectCardChoiceWin::ChooseSlot(std::uint32_t uiSlot) {
    // Also catches negative command data, which becomes a huge value when cast to unsigned.
    if (uiSlot >= kSlots) {
        return;
    }
    ClearChoice();
    m_apkSlots[uiSlot]->SetSelected(true);
    m_bChosen = true;
    m_uiChosen = uiSlot;
}

// Sends the album position and the card id, each cut to 16 bits, and then asks the window to close
// without waiting for an answer. With nothing chosen, the window stays open so that the player can
// still pick.
void CollectCardChoiceWin::Ok() {
    GameFrameWork* pkGame = Game();
    if (!pkGame) {
        return;
    }
    if (!m_bChosen) {
        pkGame->ShowSystemMessage(TextData2::GetText(kCardChoiceNoneText));
        return;
    }
    pkGame->SendCollectSlotReq(static_cast<std::uint16_t>(m_uiAlbumPosition),
                               static_cast<std::uint16_t>(m_apkSlots[m_uiChosen]->GetCardId()));
    PostEvent(this, EVENT_CLOSE, 0, 0);
}

void CollectCardChoiceWin::OnOpen() {
    // The base class handles the opening first; then the slots are filled from the entries present
    // at this moment.
    RkWinFrame::OnOpen();
    SelectGrade(0);
}

void CollectCardChoiceWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_OK:
        Ok();
        return;
    case CMD_CANCEL:
        // Drops the choice and closes without sending anything.
        m_bChosen = false;
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Close(this);
        }
        return;
    case CMD_GRADE:
        if (data >= 0 && data < static_cast<std::intptr_t>(kCollectGradeCount)) {
            SelectGrade(static_cast<std::uint32_t>(data));
        }
        return;
    case CMD_SLOT:
        ChooseSlot(static_cast<std::uint32_t>(data));
        return;
    case CMD_PAGE:
        // The data is the grade given to SetPages, not a page number; ShowPage asks the pager for
        // the page.
        ShowPage(static_cast<std::uint32_t>(data));
        return;
    default:
        return;
    }
}
