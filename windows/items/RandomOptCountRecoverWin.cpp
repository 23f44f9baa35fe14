/*
 * Runs a dialogue that gives back used option re-rolls of one bag item in exchange for recovery
 * items. SetItem takes the item and sets the three numbers the rest works from: m_iMost (re-rolls
 * used), m_iAvailable (recovery items held) and m_iCount (the amount chosen). The plus and minus
 * commands change m_iCount and mark the texts for Update to rewrite. Confirm checks the count and
 * sends the request, and OnResult reports a success. Closing, cancelling and a result of either
 * kind all go through Reset, so no number outlives its item.
 */
#include "windows/items/RandomOptCountRecoverWin.h"

#include "data/CheckedFormat.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/SingleDataTable.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/SkillListParts.h"
#include "windows/items/ForgeSlotInvWin.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kRecoverTexture = 4;       // "Game\MainInterface"
constexpr std::uint32_t kRecoverPageTexture = 10;  // "Game\MainInterface_10"
// TextData3.
constexpr std::uint32_t kRecoverTitle3 = 0x4A7F7C86;
constexpr std::uint32_t kRecoverText01 = 0x2E80A77D;
constexpr std::uint32_t kRecoverText02 = 0x636E9D6D;
constexpr std::uint32_t kRecoverText03 = 0x646E9D6D;
constexpr std::uint32_t kRecoverTooMany3 = 0x97BEF7C3;
constexpr std::uint32_t kRecoverDone3 = 0x87819CBE;
// TextData.
constexpr std::uint32_t kRecoverOk = 0x4F5F499F;
constexpr std::uint32_t kRecoverCancel = 0x88A297E1;
const NiColorA kRecoverWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kRecoverYellow(1.0f, 1.0f, 0.0f, 1.0f);

// File 3 means TextData3, any other number TextData. A text that is not found becomes "", so
// callers can hand the result on without a null test.
const char* RecoverText(int iFile, std::uint32_t uiId) {
    const char* pcText = iFile == 3 ? TextData3::GetText(uiId) : TextData::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace

RandomOptCountRecoverWin* RandomOptCountRecoverWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<RandomOptCountRecoverWin>(
        [&](RandomOptCountRecoverWin& kWin) { return kWin.Create(pkOwner); });
}

bool RandomOptCountRecoverWin::Create(IDirectMessenger* pkOwner) {
    m_pkOwner = pkOwner;
    m_usLimit = static_cast<std::uint16_t>(SingleDataTable::GetValue("LimitRandomOption"));
    NiNodePtr spLayout;
    UIUtil kBuilder;
    if (!BeginSkillListFrame(*this, kLayoutFile, "Frame", "RandomOptCountRecoverWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    NiSourceTexture* pkTexture = GetInterfaceTexture(kRecoverTexture);
    NiSourceTexture* pkPages = GetInterfaceTexture(kRecoverPageTexture);
    std::int32_t fx = 0, fy = 0, x = 0, y = 0, w = 0, h = 0;
    kBuilder.GetOrigin(fx, fy);
    kBuilder.CreateSpr("Panel01", pkTexture);
    kBuilder.CreateTextAtNode("WinTitle", RecoverText(3, kRecoverTitle3), kRecoverYellow, 1);
    // The cross and the second button below share CMD_CANCEL, so both end in Cancel.
    kBuilder.CreateBut(CMD_CANCEL, "ClsNor", "ClsClick", "ClsOver", nullptr, pkTexture);
    kBuilder.CreateBut(CMD_MINUS, "FrontPageNor", "FrontPageClick", "FrontPageOver", nullptr, pkPages);
    kBuilder.CreateBut(CMD_PLUS, "NextPageNor", "NextPageClick", "NextPageOver", nullptr, pkPages);
    if (RkWinBut* pkOk = kBuilder.CreateBut(CMD_OK, "Btn01Nor", "Btn01Click", "Btn01Over", nullptr, pkTexture)) {
        kBuilder.CreateCaption(pkOk, RecoverText(1, kRecoverOk), kRecoverWhite, 5);
    }
    if (RkWinBut* pkCancel = kBuilder.CreateBut(CMD_CANCEL, "Btn02Nor", "Btn02Click", "Btn02Over", nullptr, pkTexture)) {
        kBuilder.CreateCaption(pkCancel, RecoverText(1, kRecoverCancel), kRecoverWhite, 5);
    }
    // Without this node m_pkSlot stays null and SetItem ignores every item. Subtracting the frame
    // origin makes the position relative to the window, one pixel further in: x 120 with fx 100
    // gives 21.
    if (GetLayoutNodeRect(spLayout, "ItemSlot", x, y, w, h)) {
        kBuilder.CreateSpr("ItemSlot", pkTexture);
        m_pkSlot = ForgeSlotInvWin::New(x - fx + 1, y - fy + 1, 0, this, pkOwner);
        if (m_pkSlot) {
            m_pkSlot->SetLocked(false);
        }
    }
    kBuilder.CreateTextAtNode("Text01", RecoverText(3, kRecoverText01), kRecoverWhite, 0);
    m_pkCount = kBuilder.CreateTextAtNode("MyGoldInput", "0", kRecoverWhite, 5);
    m_pkText02 = kBuilder.CreateTextAtNode("Text02", "", kRecoverWhite, 0);
    m_pkText03 = kBuilder.CreateTextAtNode("Text03", "", kRecoverWhite, 0);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    // Reset has to follow the creation of the texts, because it fills them: Text02 and Text03 are
    // created empty and get their sentences for a count of 0 here.
    Reset();
    return true;
}

// Null when the owner is not a GameFrameWork, so callers test the result before sending or showing
// anything.
GameFrameWork* RandomOptCountRecoverWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwner);
}

std::string RandomOptCountRecoverWin::GetCountText() const {
    return m_pkCount && m_pkCount->GetText() ? m_pkCount->GetText() : "";
}

// Puts the one m_iCount into all three texts. It also clears m_bRedraw, so a direct call settles a
// redraw that was still waiting for Update.
void RandomOptCountRecoverWin::WriteTexts() {
    if (m_pkCount) {
        m_pkCount->SetText(FormatChecked("%d", {m_iCount}).c_str());
    }
    if (m_pkText02) {
        m_pkText02->SetText(FormatChecked(RecoverText(3, kRecoverText02), {m_iCount}).c_str());
    }
    if (m_pkText03) {
        m_pkText03->SetText(FormatChecked(RecoverText(3, kRecoverText03), {m_iCount}).c_str());
    }
    m_bRedraw = false;
}

// The slot is asked last, after both null tests. If it does not take the bag slot, the previous
// numbers and texts stay as they were.
void RandomOptCountRecoverWin::SetItem(std::int32_t iBagSlot, Item* pkItem) {
    if (!m_pkSlot || !pkItem || !m_pkSlot->TakeBagSlot(iBagSlot)) {
        return;
    }
    m_iMost = pkItem->GetRandomOptionChangeCount();
    m_iAvailable = ItemContainer::Instance().CountRandomOptionRecoverItems(nullptr);
    // With 5 re-rolls used and 2 recovery items the count starts at 2. With no recovery item it
    // starts at 0, which plus and minus leave alone and Confirm refuses.
    m_iCount = std::min(m_iAvailable, m_iMost);
    WriteTexts();
}

void RandomOptCountRecoverWin::Reset() {
    if (m_pkSlot) {
        m_pkSlot->Clear();
    }
    m_iMost = 0;
    m_iAvailable = 0;
    m_iCount = 0;
    WriteTexts();
}

// The name is read from the item in the slot, so the message has to come before Reset, which
// clears that slot. A failure shows no message here but empties the dialogue just the same.
void RandomOptCountRecoverWin::OnResult(bool bSucceeded) {
    if (bSucceeded && m_pkSlot && m_pkSlot->GetItem()) {
        if (GameFrameWork* pkGame = Game()) {
            const std::string kName(m_pkSlot->GetItem()->GetInfo().GetName());
            pkGame->ShowSystemMessage(FormatChecked(RecoverText(3, kRecoverDone3), {kName}).c_str());
        }
    }
    Reset();
}

void RandomOptCountRecoverWin::Confirm() {
    GameFrameWork* pkGame = Game();
    // Plus stops at m_iMost, not at m_iAvailable, so this is where the stock is enforced: with 5
    // used and 2 held the player can reach 3, but Ok then only shows the message and sends
    // nothing.
    if (m_iCount == 0 || m_iCount > m_iAvailable) {
        if (pkGame) {
            pkGame->ShowSystemMessage(RecoverText(3, kRecoverTooMany3));
        }
        return;
    }
    // Slot and count travel as one byte each. Nothing is reset after sending; the item and the
    // numbers stay until OnResult.
    if (pkGame && pkGame->GetInventoryView() && m_pkSlot && m_pkSlot->GetSourceKind() == ForgeSlotInvWin::kFromBag) {
        pkGame->SendItem107Req(static_cast<std::uint8_t>(m_pkSlot->GetSourceSlot()), static_cast<std::uint8_t>(m_iCount));
    }
}

// Empties the dialogue first, then ends the NPC menu and the inventory's item selection, and
// closes the window last, if the manager has it open.
void RandomOptCountRecoverWin::Cancel() {
    Reset();
    if (GameFrameWork* pkGame = Game()) {
        pkGame->SendNpcMenuClose();
        if (IInventoryView* pkInventory = pkGame->GetInventoryView()) {
            pkInventory->CancelItemSelect();
        }
    }
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkManager->IsOpen(this)) {
        pkManager->Close(this);
    }
}

void RandomOptCountRecoverWin::OnClose() {
    Reset();
    RkWinFrame::OnClose();
}

void RandomOptCountRecoverWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_PLUS:
        // A count of 0 means no item or no recovery item, so plus does not lift it.
        if (m_iCount != 0 && m_iCount < m_iMost) {
            ++m_iCount;
        }
        m_bRedraw = true;
        return;
    case CMD_MINUS:
        // Stops at 1: a count of 2 becomes 1, and 1 stays.
        if (m_iCount >= 2 && m_iCount <= m_iMost) {
            --m_iCount;
        }
        m_bRedraw = true;
        return;
    case CMD_OK:
        Confirm();
        return;
    case CMD_CANCEL:
        Cancel();
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
    }
}

void RandomOptCountRecoverWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // Several clicks between two frames cost one rewrite of the texts.
    if (m_bRedraw) {
        WriteTexts();
    }
}
