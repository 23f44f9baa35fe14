/*
 * Runs a modeless question for a number: Open stores who asks, the request kind and the upper
 * bound, and the answer goes back later as a posted command. OK, and the field's notification,
 * lead to Confirm; the cancel button leads to Cancel. Since the one dialog serves every requester,
 * a new Open replaces the stored request.
 */
#include "windows/items/DivideWin.h"

#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/CalculatorWin.h"
#include "ui/DialogLayout.h"
#include "ui/EditWin.h"
#include "ui/RkEditWin.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"

#include <string>

namespace {

const char* DivideText(std::uint32_t uiId) {
    // An unknown text id gives an empty string, so the result can be passed on to the formatter
    // without a null check.
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace

DivideWin::DivideWin() = default;
DivideWin::~DivideWin() = default;

DivideWin* DivideWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<DivideWin>(pkOwner);
}

EditWin* DivideWin::GetEdit() const {
    return m_spEdit;
}

RkWinText* DivideWin::GetLine(int iIndex) const {
    return iIndex >= 0 && iIndex < kLineCount ? m_aspLines[iIndex].Get() : nullptr;
}

bool DivideWin::Create(IDirectMessenger* pkOwner) {
    // Fills m_spEdit and m_aspLines. The field takes numbers only, and Enter and Tab are the keys
    // that reach OnEditNotify.
    return BuildEntryDialog(*this, pkOwner, EditWin::STYLE_NUMBER, kMaxDigits,
                            RkEditWin::KEY_ENTER | RkEditWin::KEY_TAB, m_spEdit, m_aspLines);
}

void DivideWin::Open(RkWin* pkRequester, std::int32_t iKind, std::uint32_t uiBound,
                     const char* pcCaption) {
    if (m_aspLines[0]) {
        m_aspLines[0]->SetText(pcCaption);
    }
    // The whole bound is proposed and selected, so Enter accepts everything and typing replaces it
    // at once.
    m_uiCount = uiBound;
    if (m_spEdit) {
        m_spEdit->SetText(std::to_string(uiBound).c_str());
        m_spEdit->TakeFocus();
        m_spEdit->SelectAll();
    }
    m_iKind = iKind;
    m_spRequester = pkRequester;
    m_uiBound = uiBound;
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->Open(this);
    }
    CenterOnMouse(this);
}

void DivideWin::SetValue(std::uint32_t uiCount) {
    m_uiCount = uiCount;
    if (m_spEdit) {
        m_spEdit->SetText(std::to_string(uiCount).c_str());
    }
}

void DivideWin::Confirm() {
    // The field takes at most ten digits: a number beyond 32 bits reads as the largest
    // 32-bit count, which no bound passes, rather than wrapping into a small one.
    const char* pcText = m_spEdit ? m_spEdit->GetText() : nullptr;
    m_uiCount = pcText && *pcText != '\0' ? ReadPadNumber(pcText) : 0;
    if (!m_spRequester) {
        return;
    }
    // With a bound of 20, "5" posts 5, while "0", an empty field and "21" are refused with the
    // message below and the dialog stays open for another try.
    if (m_uiCount != 0 && m_uiCount <= m_uiBound) {
        PostEvent(this, EVENT_CLOSE, 0, 0);
        PostCommand(m_spRequester, m_iKind, static_cast<std::intptr_t>(m_uiCount));
        return;
    }
    // The system message needs the game screen as the owner; under any other framework the refusal
    // is silent.
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
        pkGame->ShowSystemMessage(FormatChecked(DivideText(kOutOfBoundsText), {m_uiBound}).c_str());
    }
}

void DivideWin::Cancel() {
    m_uiCount = 0;
    PostEvent(this, EVENT_CLOSE, 0, 0);
    if (m_spRequester) {
        // Cancelling answers under the same kind as OK. Confirm never posts 0, so a requester can
        // take 0 to mean cancelled.
        PostCommand(m_spRequester, m_iKind, 0);
    }
}

void DivideWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == kOkCommand) {
        Confirm();
    } else if (iId == kCancelCommand) {
        Cancel();
    }
}

void DivideWin::OnEditNotify(std::int32_t, std::intptr_t) {
    // The notification's arguments are not looked at: any that arrives counts as OK. The focus is
    // then taken back so that a refused number can be corrected directly.
    Confirm();
    if (m_spEdit) {
        m_spEdit->TakeFocus();
    }
}

void DivideWin::OnClose() {
    if (m_spEdit) {
        m_spEdit->DropFocus(true);
    }
    RkWinFrame::OnClose();
}
