/*
 * Runs a text box whose text, selection and limit live in a platform edit model, while this
 * control decides what each keyboard message means. The model hands a message to SubclassProc,
 * which asks WndProc first and lets the model's default handling run only if WndProc returns
 * false. A submit key copies the text into a separate submitted string, may clear the box and then
 * posts an event to the owner. RkImeEditWin follows the same path with its own message rules and
 * an input method controller bound to the model.
 */
#include "ui/RkEditWin.h"

#include "platform/Cp949.h"
#include "platform/KeyboardFocus.h"
#include "platform/TextEditModel.h"
#include "platform/VirtualKeys.h"
#include "ui/RkFont.h"
#include "ui/RkWin.h"
#include "ui/RkWinText.h"

#include <algorithm>
#include <cstring>

namespace {

// The edit model with the control's procedure in front of its own.
class RkEditWinModel final : public platform::TextEditModel {
public:
    // The reference to the control stays valid because the control owns this model and destroys it
    // in its own destructor.
    RkEditWinModel(std::uint32_t uiStyle, RkEditWin& kOwner)
        : platform::TextEditModel(uiStyle), m_kOwner(kOwner) {}

    bool OnKeyboardMessage(std::uint32_t uiMessage, std::uintptr_t wparam,
                           std::intptr_t lparam) override {
        return m_kOwner.SubclassProc(uiMessage, wparam, lparam);
    }

private:
    RkEditWin& m_kOwner;
};

// The text cut after `uiRoom` bytes, less a lead byte left at its end without its trail.
std::string CutWithoutLoneLead(const char* pcText, std::size_t uiRoom) {
    // With room for 5 bytes, two single-byte letters followed by two double-byte characters are
    // cut inside the last character. The walk steps 0, 1, 2, 4, finds a lead byte with nothing
    // after it and shortens the result to 4 bytes. The walk has to start at the front, since a
    // byte's role depends on those before it.
    std::string kResult(pcText, std::min(std::strlen(pcText), uiRoom));
    for (std::size_t at = 0; at < kResult.size();) {
        if (!platform::IsCp949Lead(kResult[at])) {
            ++at;
        } else if (at + 1 < kResult.size()) {
            at += 2;
        } else {
            kResult.resize(at);
        }
    }
    return kResult;
}

} // namespace

RkEditWin::RkEditWin() = default;

RkEditWin::~RkEditWin() {
    // PostToOwner does nothing without an owner, so nothing that happens while the model is
    // destroyed can reach the window.
    m_pkOwner = nullptr;
    m_pkControl.reset();
}

RkEditWin* RkEditWin::New(std::uint32_t uiStyle, int iKeyFlags, int iMaxLength,
                          bool bClearOnSubmit, const RECT* pkRect, RkFont* pkFont) {
    auto* pkControl = new RkEditWin;
    if (!pkControl->Create(uiStyle, pkRect, pkFont)) {
        delete pkControl;
        return nullptr;
    }
    pkControl->SetFlags(iKeyFlags);
    // The limit reaches the model only if the model exists, so this has to follow Create.
    pkControl->SetMaxLength(iMaxLength);
    pkControl->SetClearOnSubmit(bClearOnSubmit);
    pkControl->m_bDropFocusOnAlt = false;
    pkControl->m_bSwallowPaste = false;
    return pkControl;
}

bool RkEditWin::Create(std::uint32_t uiStyle, const RECT*, RkFont* pkFont) {
    m_pkControl = std::make_unique<RkEditWinModel>(uiStyle, *this);
    // The system control takes no input method in password style.
    if (uiStyle & platform::ES_PASSWORD) {
        m_pkControl->SetTextInputAssociated(false);
    }
    m_spFont = pkFont;
    return true;
}

void RkEditWin::SetMaxLength(int iLength) {
    const int iLimit = std::max(iLength, 0);
    // m_iMaxLength only grows, while the model takes each new limit as it is. After 20 and then 10
    // the model accepts 10 bytes, and m_iMaxLength stays 20.
    if (iLimit > m_iMaxLength) {
        m_iMaxLength = iLimit;
        m_kMeasure.reserve(static_cast<std::size_t>(iLimit) + 1);
    }
    if (m_pkControl) {
        m_pkControl->SetLimit(static_cast<std::size_t>(iLimit));
    }
}

void RkEditWin::SetFocus() {
    if (m_pkControl) {
        platform::SetKeyboardFocus(m_pkControl.get());
    }
}

bool RkEditWin::HasSystemFocus() const {
    // The platform gives the focus to the model, not to this control, so the model's address is
    // what is compared.
    return m_pkControl && platform::GetKeyboardFocus() == m_pkControl.get();
}

const char* RkEditWin::GetText() {
    if (!m_pkControl) {
        return nullptr;
    }
    const std::string& kText = m_pkControl->GetText();
    // The result points into a member buffer that the next GetText or an overflow step rewrites,
    // so callers that need it longer must copy it.
    m_kTextBuffer.assign(kText, 0, platform::FitCp949(kText, static_cast<std::size_t>(m_iMaxLength)));
    return m_kTextBuffer.c_str();
}

void RkEditWin::SetText(const char* pcText) {
    if (!m_pkControl) {
        return;
    }
    // Null counts as empty text.
    m_pkControl->SetText(pcText ? pcText : "");
    // The owner shows what the control kept (a text past the limit is cut).
    if (m_pkOwner && IsKindOf(&RkWinText::ms_RTTI, m_pkOwner)) {
        static_cast<RkWinText*>(m_pkOwner)->SetText(m_pkControl->GetText().c_str());
    }
}

void RkEditWin::ClearText() {
    SetText("");
}

void RkEditWin::SetSubmittedText(const char* pcText) {
    const std::string_view kText = pcText ? pcText : "";
    m_kSubmitted.assign(kText.substr(0, platform::FitCp949(kText, static_cast<std::size_t>(m_iMaxLength))));
}

void RkEditWin::ClearSubmittedText() {
    m_kSubmitted.clear();
}

void RkEditWin::Submit() {
    const char* pcText = GetText();
    if (!pcText || m_iMaxLength == 0) {
        m_kSubmitted.clear();
        return;
    }
    // The temporary string lives until the call has returned, and SetSubmittedText makes its own
    // copy. The size less one leaves a byte for the closing zero.
    SetSubmittedText(CutWithoutLoneLead(pcText, kSubmitBufferSize - 1).c_str());
}

void RkEditWin::ClearAll() {
    ClearText();
    ClearSubmittedText();
}

bool RkEditWin::SubmitByKey(bool bHandles, int iKey, bool bMayClear) {
    // False tells WndProc that the key was not used, so the message can go on to the model.
    if (!bHandles) {
        return false;
    }
    // The copy is taken before the box may be cleared, because Submit reads the text from the
    // model. The owner can still fetch the submitted string after the box is empty.
    Submit();
    if (iKey == KEY_ENTER) {
        m_uiScrollCount = 0;
    }
    if (bMayClear && m_bClearOnSubmit) {
        ClearText();
    }
    // The box gives up the focus when its owner hears of the submit, and the owner may
    // focus another box: what is typed meanwhile waits for that box.
    platform::BeginKeyboardHandOver();
    // The event's value is the key, so the owner can tell Enter, Tab and Escape apart.
    PostToOwner(RkWin::EVENT_EDIT_NOTIFY, iKey);
    return true;
}

bool RkEditWin::OnEnter() {
    return SubmitByKey(HandlesEnter(), KEY_ENTER, true);
}

bool RkEditWin::OnTab() {
    return SubmitByKey(HandlesTab(), KEY_TAB, true);
}

bool RkEditWin::OnEscape() {
    // Escape submits as well but leaves the text in the box, even with clear-on-submit set.
    return SubmitByKey(HandlesEscape(), KEY_ESCAPE, false);
}

int RkEditWin::GetCaretPos() const {
    return m_pkControl ? static_cast<int>(m_pkControl->GetSelectionStart()) : 0;
}

void RkEditWin::SetCaretPos(int iIndex) {
    if (m_pkControl) {
        // Equal start and end make an empty selection, which is just a caret.
        m_pkControl->SetSelection(iIndex, iIndex);
    }
}

void RkEditWin::SetOverflowTracking(bool bOn, int iVisibleWidth) {
    m_bOverflowTracking = bOn;
    m_iVisibleWidth = iVisibleWidth;
}

void RkEditWin::PostToOwner(std::int32_t iKind, std::int32_t iValue) {
    if (m_pkOwner) {
        // The control's address tells the owner which box is speaking. It holds no reference, so a
        // handler that uses it needs the control to be alive still.
        RkWin::PostEvent(m_pkOwner, iKind, iValue, reinterpret_cast<std::intptr_t>(this));
    }
}

// Returns false only when the text is too wide and the scroll count has reached its bound; WndProc
// then posts no change event. It runs before the model handles the key, so it measures the text as
// it was before that key.
bool RkEditWin::TrackOverflow() {
    if (!m_bOverflowTracking || !m_pkControl) {
        return true;
    }
    m_kMeasure = m_pkControl->GetText();
    SpSize kSize;
    // The checks run from left to right, so the font is used only if it exists and has a device
    // context. Text that cannot be measured counts as fitting.
    if (!m_spFont || !m_spFont->GetDC() ||
        !m_spFont->GetTextExtent(m_kMeasure.c_str(), static_cast<int>(m_kMeasure.size()), kSize) ||
        kSize.cx <= m_iVisibleWidth) {
        return true;
    }
    const auto uiBound = static_cast<std::uint32_t>(m_iMaxLength - kOverflowReserve);
    if (m_uiScrollCount >= uiBound) {
        return false;
    }
    ++m_uiScrollCount;
    // The first step raises the count to 1 and copies from byte 2, so "ABCDEF" leaves "CDEF". The
    // minimum keeps the start within the string, as assign throws for a position past the end.
    m_kTextBuffer.assign(m_kMeasure, std::min<std::size_t>(m_uiScrollCount + 1, m_kMeasure.size()));
    return true;
}

void RkEditWin::ForwardPrintScreen() {
    // WndProc swallows this key-up, so the main window would not hear of it without the
    // forwarding.
    platform::SendToMainWindow(platform::WM_KEYUP, platform::VK_SNAPSHOT, 0);
}

bool RkEditWin::SubclassProc(std::uint32_t uiMessage, std::uintptr_t wparam,
                             std::intptr_t lparam) {
    // The procedure may post the control's last events; keep it alive through both steps.
    RkEditWinPtr spKeep = this;
    if (WndProc(uiMessage, wparam, lparam)) {
        return true;
    }
    return m_pkControl && m_pkControl->DefaultProc(uiMessage, wparam, lparam);
}

// True ends the message here, false passes it to the model. Tab, Enter and Escape act on key-up,
// and their key-down is left to the model.
bool RkEditWin::WndProc(std::uint32_t uiMessage, std::uintptr_t wparam, std::intptr_t) {
    using namespace platform;
    const auto uiKey = static_cast<std::uint8_t>(wparam);
    switch (uiMessage) {
    case WM_SETCURSOR:
        return true;
    case WM_KEYDOWN:
        switch (uiKey) {
        case VK_TAB:
        case VK_ESCAPE:
            return false;
        // No selection by keyboard: Shift with a caret key is swallowed.
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            return IsKeyDownAtMessage(VK_SHIFT);
        case kKeyCode127:
            return true;
        default:
            // The owner check comes first, so a box without an owner does not advance its scroll
            // count.
            if (m_pkOwner && TrackOverflow()) {
                PostToOwner(RkWin::EVENT_EDIT_CHANGED, 0);
            }
            return false;
        }
    case WM_KEYUP:
        switch (uiKey) {
        case VK_TAB:
            return OnTab();
        case VK_RETURN:
            // The result is dropped on purpose of the flow here: the model sees this key-up even
            // after a submit, unlike that of Tab or Escape.
            OnEnter();
            return false;
        case VK_MENU:
            PostToOwner(RkWin::EVENT_EDIT_ALT_UP, 0);
            return false;
        case VK_ESCAPE:
            return OnEscape();
        case VK_SNAPSHOT:
            ForwardPrintScreen();
            return true;
        default:
            return false;
        }
    case WM_CHAR:
        switch (uiKey) {
        // The tab character is stopped here, or it would go into the text although the key is used
        // on key-up.
        case VK_TAB:
        case kKeyCode127:
            return true;
        case VK_RETURN:
            // The character is kept from the model only if the box submits on Enter.
            return HandlesEnter();
        default:
            PostToOwner(RkWin::EVENT_EDIT_CHANGED, 0);
            return false;
        }
    case WM_SYSKEYDOWN:
        if (uiKey == VK_MENU) {
            if (m_bDropFocusOnAlt && HasSystemFocus()) {
                RemoveKeyboardFocus();
            }
            // Alt is swallowed whether or not the focus was dropped.
            return true;
        }
        // F10 also arrives as a system key and is swallowed; other system keys go on to the model.
        return uiKey == VK_F10;
    case WM_PASTE:
        return m_bSwallowPaste;
    default:
        return false;
    }
}

// --- RkImeEditWin ---

RkImeEditWin::~RkImeEditWin() {
    // This body runs before the base destructor frees the model, so the controller never keeps a
    // pointer to a destroyed one.
    m_kImeCtrl.Bind(nullptr);
}

RkImeEditWin* RkImeEditWin::New(std::uint32_t uiStyle, int iKeyFlags, int iMaxLength,
                                bool bClearOnSubmit, const RECT* pkRect, RkFont* pkFont,
                                bool bDropFocusOnSystemKeys) {
    auto* pkControl = new RkImeEditWin;
    if (!pkControl->CreateIme(uiStyle, pkRect, pkFont, bDropFocusOnSystemKeys)) {
        delete pkControl;
        return nullptr;
    }
    pkControl->SetFlags(iKeyFlags);
    pkControl->SetMaxLength(iMaxLength);
    pkControl->SetClearOnSubmit(bClearOnSubmit);
    return pkControl;
}

bool RkImeEditWin::CreateIme(std::uint32_t uiStyle, const RECT* pkRect, RkFont* pkFont,
                             bool bDropFocusOnSystemKeys) {
    m_bDropFocusOnSystemKeys = bDropFocusOnSystemKeys;
    if (!Create(uiStyle, pkRect, pkFont)) {
        return false;
    }
    // Create makes the model, so binding has to wait for it. Password and number boxes then have
    // the input method switched off.
    m_kImeCtrl.Bind(m_pkControl.get());
    if (uiStyle & (platform::ES_PASSWORD | platform::ES_NUMBER)) {
        m_kImeCtrl.SetImeOff(true);
    }
    return true;
}

bool RkImeEditWin::OnEnter() {
    // Enter submits only if its key-down arrived here too. An Enter pressed in another box and
    // released after the focus moved here is ignored, and a held key that repeats its key-down
    // still submits once.
    if (!m_bEnterPending) {
        return false;
    }
    m_bEnterPending = false;
    return HandlesEnter() && RkEditWin::OnEnter();
}

bool RkImeEditWin::WndProc(std::uint32_t uiMessage, std::uintptr_t wparam,
                           std::intptr_t lparam) {
    using namespace platform;
    const auto uiKey = static_cast<std::uint8_t>(wparam);
    switch (uiMessage) {
    case WM_SETFOCUS:
        // The box's own on or off state is applied again whenever it gains the focus.
        m_kImeCtrl.SetAssociation(m_kImeCtrl.IsImeOff(), m_kImeCtrl.IsImeOff());
        return false;
    case WM_KILLFOCUS:
        m_kImeCtrl.Cancel();
        PostToOwner(RkWin::EVENT_EDIT_CHANGED, 0);
        return false;
    case WM_KEYDOWN:
        switch (uiKey) {
        case VK_TAB:
        case VK_ESCAPE:
            return false;
        case VK_RETURN:
            m_bEnterPending = true;
            return false;
        case kKeyCode127:
            return true;
        default:
            // This is where typing is reported, as the WM_CHAR case below posts nothing.
            PostToOwner(RkWin::EVENT_EDIT_CHANGED, 0);
            return false;
        }
    case WM_KEYUP:
        switch (uiKey) {
        case VK_TAB:
            return OnTab();
        case VK_RETURN:
            return OnEnter();
        case VK_ESCAPE:
            return OnEscape();
        case VK_SNAPSHOT:
            ForwardPrintScreen();
            return true;
        default:
            return false;
        }
    case WM_CHAR:
        // Unlike in RkEditWin, the Enter character is swallowed even if the box does not handle
        // Enter.
        return uiKey == VK_TAB || uiKey == VK_RETURN || uiKey == kKeyCode127;
    case WM_SYSKEYDOWN:
        // With the option on, every system key drops the focus and is swallowed, not just Alt and
        // F10; with it off they all go to the model.
        if (!m_bDropFocusOnSystemKeys) {
            return false;
        }
        if (HasSystemFocus()) {
            RemoveKeyboardFocus();
        }
        return true;
    case WM_SETCURSOR:
        return true;
    case WM_IME_COMPOSITION:
        // Composition text can change without passing through the key-down branch that reports
        // typing, so the owner is told here as well.
        PostToOwner(RkWin::EVENT_EDIT_CHANGED, 0);
        return m_kImeCtrl.OnImeMessage(uiMessage, wparam, lparam);
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_SETCONTEXT:
    case WM_IME_NOTIFY:
    case WM_IME_CONTROL:
    case WM_IME_COMPOSITIONFULL:
    case WM_IME_SELECT:
    case WM_IME_CHAR:
    case WM_IME_REQUEST:
    case WM_IME_KEYDOWN:
    case WM_IME_KEYUP:
        return m_kImeCtrl.OnImeMessage(uiMessage, wparam, lparam);
    default:
        return false;
    }
}
