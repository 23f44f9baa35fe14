/*
 * Builds and runs a small window that takes one typed character name and hands it to SendRequest,
 * which the derived window supplies. CreateNamed must run first, as it makes the prompt, the
 * buttons and the edit box. The confirm button and the edit box's own notification both end in
 * SubmitName, which sends a non-empty name, empties the box and closes the window. Cancel empties
 * the box and closes without sending, and Escape posts a close event.
 */
#include "windows/social/NameRequestWin.h"

#include "ui/DialogLayout.h"
#include "ui/EditWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/social/SocialWinParts.h"

namespace {

const NiColorA kNameRequestPromptColour(1.0f, 1.0f, 0.0f, 1.0f);
constexpr int kNameRequestPromptAlign = 1;

} // namespace

bool NameRequestWin::CreateNamed(IDirectMessenger* pkOwner, const char* pcName, const char* pcPrompt,
                                 std::int32_t iPromptDy, const char* pcConfirm) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!BeginSocialFrame(*this, kLayoutFile, "Panel01", pcName, pkOwner, kBuilder, spLayout)) {
        return false;
    }
    m_pPrompt = kBuilder.CreateTextAtNodeOffset("TextBox", pcPrompt, kNameRequestPromptColour,
                                                kNameRequestPromptAlign, 0, iPromptDy);
    // The prompt is required, but the edit box further down is not: creation succeeds without it,
    // so each later use of m_pInputBox tests it first.
    if (!m_pPrompt) {
        return false;
    }
    m_pPrompt->Enable(false);
    if (RkWinBut* pkConfirm = kBuilder.CreateBut(CMD_SUBMIT, "BtnNor02", "BtnClick02", "BtnOver02", nullptr, nullptr)) {
        kBuilder.CreateCaption(pkConfirm, pcConfirm, NiColorA(1.0f, 1.0f, 1.0f, 1.0f), 5);
    }
    if (RkWinBut* pkCancel = kBuilder.CreateBut(CMD_CANCEL, "BtnNor03", "BtnClick03", "BtnOver03", nullptr, nullptr)) {
        kBuilder.CreateCaption(pkCancel, SocialText(kCancelCaption), NiColorA(1.0f, 1.0f, 1.0f, 1.0f), 5);
    }
    m_pInputBox = kBuilder.CreateEditBox("InputBox", kMaxTyped, kEditStyle, nullptr, false);
    if (m_pInputBox) {
        m_pInputBox->ClearAll();
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void NameRequestWin::SetName(const char* pcText) {
    if (pcText && m_pInputBox) {
        m_pInputBox->SetTextAtEnd(pcText);
    }
}

void NameRequestWin::SubmitName() {
    const char* pcTyped = m_pInputBox ? m_pInputBox->GetText() : nullptr;
    // A missing box or null text counts as an empty name. That skips SendRequest, yet the window
    // still closes.
    const CharName kName = MakeCharName(pcTyped ? pcTyped : "");
    if (kName != CharName{}) {
        SendRequest(kName);
    }
    if (m_pInputBox) {
        m_pInputBox->ClearAll();
    }
    CloseSelf();
}

void NameRequestWin::CloseSelf() {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}

void NameRequestWin::OnOpen() {
    RkWinFrame::OnOpen();
    if (m_pInputBox) {
        m_pInputBox->TakeFocus();
    }
}

void NameRequestWin::OnClose() {
    if (m_pInputBox) {
        m_pInputBox->DropFocus(true);
    }
    RkWinFrame::OnClose();
}

void NameRequestWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_SUBMIT:
        SubmitName();
        break;
    case CMD_CANCEL:
        if (m_pInputBox) {
            m_pInputBox->ClearAll();
        }
        CloseSelf();
        break;
    default:
        break;
    }
}

void NameRequestWin::OnEditNotify(std::int32_t, std::intptr_t) {
    SubmitName();
}

void NameRequestWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // Escape closes the window even while the box has the focus.
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // IsOpen and IsShown stand before TakeEscapePress because the tests stop at the first false
    // one: a closed or hidden window does not take the key press.
    if (pkManager && pkManager->IsOpen(this) && IsShown() && TakeEscapePress()) {
        PostEvent(this, EVENT_CLOSE, 0, 0);
    }
}
