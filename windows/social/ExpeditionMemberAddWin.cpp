/*
 * Asks for a character name and hands it to the game as an expedition invitation. OK and a
 * notification from the edit box both end in Submit, which reads the box, sends a non-empty name,
 * empties the box and closes the prompt. Closing goes through the game when the owner is one, with
 * the window manager as the fallback. Escape is polled in Update and posts a close event instead.
 */
#include "windows/social/ExpeditionMemberAddWin.h"

#include "data/CharName.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/DialogLayout.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/RkFont.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cstring>

namespace {

// Child and visible.
constexpr std::uint32_t kMemberAddEditStyle = 0x50000000;
constexpr std::int32_t kMemberAddMargin = 8;

const char* MemberAddText(const char* pcText) { return pcText ? pcText : ""; }

} // namespace

ExpeditionMemberAddWin* ExpeditionMemberAddWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<ExpeditionMemberAddWin>(pkOwner);
}

// Null when the owner is not a GameFrameWork; the callers test for that before they use it.
GameFrameWork* ExpeditionMemberAddWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

// Only a missing layout or frame makes this fail. The prompt text and the name box may be null
// afterwards, which is why the other methods test the box before using it.
bool ExpeditionMemberAddWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "ExpeditionMemberAddWin")) {
        return false;
    }
    AddDialogTheme(spLayout, this);
    // The prompt stands one line down, across the frame.
    RkFont* pkFont = GetFontByIndex(0);
    // The line height is kept at 1 or more, also without a font. A height of 12 puts the prompt at
    // y 15, and a frame 300 wide leaves it 284 after the margin on both sides.
    const std::int32_t iLine = pkFont ? std::max(pkFont->GetLineHeight(), 1) : 1;
    m_pPrompt = RkWinText::New(kMemberAddMargin, iLine + 3,
                               static_cast<std::uint32_t>(std::max(GetWidth() - 2 * kMemberAddMargin, 1)),
                               static_cast<std::uint32_t>(iLine), pkFont, this, nullptr, 0);
    if (m_pPrompt) {
        m_pPrompt->Enable(false);
        m_pPrompt->SetText(MemberAddText(TextData2::GetText(kPromptText2)));
    }
    AddDialogButton(spLayout, this, "BtnNor02", "BtnClick02", "BtnOver02", CMD_OK,
                    MemberAddText(TextData::GetText(kOkCaption)));
    AddDialogButton(spLayout, this, "BtnNor03", "BtnClick03", "BtnOver03", CMD_CANCEL,
                    MemberAddText(TextData::GetText(kCancelCaption)));
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    m_spNameEdit = kBuilder.CreateEditBox("LotInput", kMaxNameLength, kMemberAddEditStyle, nullptr, false);
    if (m_spNameEdit) {
        m_spNameEdit->SetText("");
    }
    CenterOnScreen(this);
    return true;
}

void ExpeditionMemberAddWin::OnOpen() {
    RkWinFrame::OnOpen();
    if (m_spNameEdit) {
        m_spNameEdit->TakeFocus();
    }
}

// Focus is dropped only when this box holds it, so closing the prompt does not disturb focus held
// elsewhere.
void ExpeditionMemberAddWin::OnClose() {
    if (m_spNameEdit && m_spNameEdit->HasFocus()) {
        m_spNameEdit->DropFocus(true);
    }
    RkWinFrame::OnClose();
}

void ExpeditionMemberAddWin::CloseByGame() {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->CloseExpeditionMemberAddWin();
    } else if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->Close(this);
    }
}

// The name is built before the box is emptied. A missing box counts as an empty name: no request
// goes out, but the prompt still closes.
void ExpeditionMemberAddWin::Submit() {
    const char* pcText = m_spNameEdit ? m_spNameEdit->GetText() : nullptr;
    const CharName kName = MakeCharName(pcText ? pcText : "");
    if (kName[0] != 0) {
        if (GameFrameWork* pkGame = Game()) {
            pkGame->SendRaidInviteReq(kName);
        }
    }
    if (m_spNameEdit) {
        m_spNameEdit->SetText("");
    }
    CloseByGame();
}

// The arguments are ignored, so whatever the box notifies counts as a submit.
void ExpeditionMemberAddWin::OnEditNotify(std::int32_t, std::intptr_t) {
    Submit();
}

void ExpeditionMemberAddWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_OK:
        Submit();
        return;
    case CMD_CANCEL:
        if (m_spNameEdit) {
            m_spNameEdit->SetText("");
        }
        CloseByGame();
        // Closes the window directly when it is still open after the game's close.
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance(); pkMgr && pkMgr->IsOpen(this)) {
            pkMgr->Close(this);
        }
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

void ExpeditionMemberAddWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // Escape closes the prompt and goes no further.
    if (IsShown() && TakeEscapePress()) {
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance(); pkMgr && pkMgr->IsRegistered(this)) {
            PostEvent(this, EVENT_CLOSE, 0, 0);
        }
    }
}
