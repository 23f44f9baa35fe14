/*
 * Builds the windows that show an edit control's text and keeps them in step with it. The New
 * functions share one registration helper and one Create; the classes differ in the geometry
 * MakeEditGeometry returns, and the IME window also in how it takes a change. Each change event
 * brings the control's pointer, from which the handler copies the text into m_spText.
 */
#include "ui/RkWinEditText.h"

#include "platform/TextEditModel.h"
#include "ui/RkEditWin.h"
#include "ui/RkWinFactory.h"

NiImplementRTTI(RkWinEditText, RkWinText);
NiImplementRTTI(RkWinPasswdText, RkWinEditText);
NiImplementRTTI(RkWinImeEditText, RkWinEditText);

namespace {

template <class T>
T* NewEditTextWindow(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                     RkFont* pkFont, NiNode* pkParent, const char* pcText, const char* pcName) {
    // The lambda captures the parameters by reference, which holds because the helper runs it
    // before returning.
    return NewRegisteredWindow<T>(
        [&](T& kWin) { return kWin.Create(x, y, w, h, pkFont, pkParent, pcText, pcName); });
}

} // namespace

RkWinEditText* RkWinEditText::New(std::int32_t x, std::int32_t y, std::uint32_t w,
                                  std::uint32_t h, RkFont* pkFont, NiNode* pkParent,
                                  const char* pcText, const char* pcName) {
    return NewEditTextWindow<RkWinEditText>(x, y, w, h, pkFont, pkParent, pcText, pcName);
}

RkWinPasswdText* RkWinPasswdText::New(std::int32_t x, std::int32_t y, std::uint32_t w,
                                      std::uint32_t h, RkFont* pkFont, NiNode* pkParent,
                                      const char* pcText, const char* pcName) {
    return NewEditTextWindow<RkWinPasswdText>(x, y, w, h, pkFont, pkParent, pcText, pcName);
}

RkWinImeEditText* RkWinImeEditText::New(std::int32_t x, std::int32_t y, std::uint32_t w,
                                        std::uint32_t h, RkFont* pkFont, NiNode* pkParent,
                                        const char* pcText, const char* pcName) {
    return NewEditTextWindow<RkWinImeEditText>(x, y, w, h, pkFont, pkParent, pcText, pcName);
}

bool RkWinEditText::Create(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                           RkFont* pkFont, NiNode* pkParent, const char* pcText,
                           const char* pcName) {
    // The base creation gets a null font because the geometry is made below, by the class's own
    // factory method.
    if (!RkWinText::Create(x, y, w, h, nullptr, pkParent, pcName, kNoId)) {
        return false;
    }
    // Without a font the creation still succeeds but makes no edit geometry; the casts further
    // down then yield null, and the getters answer false or 0.
    if (!pkFont) {
        return true;
    }
    // A virtual call, so one Create serves the password and IME windows too. It works here because
    // the object is fully constructed; from a base constructor it would make the plain geometry.
    m_spText = MakeEditGeometry(pkFont);
    ClipToClientRect();
    AttachChild(m_spText);
    UpdateProperties();
    if (pcText && *pcText) {
        SetText(pcText);
    }
    return true;
}

RkTextGeometry* RkWinEditText::MakeEditGeometry(RkFont* pkFont) {
    return new RkEditTextGeometry(pkFont);
}

RkTextGeometry* RkWinPasswdText::MakeEditGeometry(RkFont* pkFont) {
    return new RkPasswdTextGeometry(pkFont);
}

RkTextGeometry* RkWinImeEditText::MakeEditGeometry(RkFont* pkFont) {
    return new RkImeEditTextGeometry(pkFont);
}

void RkWinEditText::OnEditChanged(std::int32_t, std::intptr_t b) {
    if (RkEditWin* pkControl = ControlOf(b)) {
        SetText(pkControl->GetText());
    }
}

void RkWinEditText::OnEditNotify(std::int32_t a, std::intptr_t) {
    if (RkWin* pkParent = GetParentWin()) {
        // The parent gets this window in place of the control, so it can tell which box submitted.
        PostEvent(pkParent, EVENT_EDIT_NOTIFY, a, reinterpret_cast<std::intptr_t>(this));
    }
}

void RkWinEditText::OnEditAltUp(std::int32_t a, std::intptr_t b) {
    RkEditWin* pkControl = ControlOf(b);
    // The control is emptied before the display is refreshed, since the refresh reads the text
    // back from it. OnEditChanged is virtual, so an IME window refreshes through its own override.
    if (pkControl && pkControl->GetControl()) {
        pkControl->GetControl()->SetText("");
    }
    OnEditChanged(a, b);
}

void RkWinEditText::SetKeepEndVisible(bool bKeep) {
    if (auto* pkEdit = NiDynamicCast<RkEditTextGeometry>(m_spText.Get())) {
        pkEdit->SetKeepEndVisible(bKeep);
    }
}

bool RkWinEditText::GetKeepEndVisible() const {
    const auto* pkEdit = NiDynamicCast<RkEditTextGeometry>(m_spText.Get());
    return pkEdit && pkEdit->GetKeepEndVisible();
}

void RkWinImeEditText::OnEditChanged(std::int32_t, std::intptr_t b) {
    RkEditWin* pkControl = ControlOf(b);
    auto* pkGeometry = NiDynamicCast<RkImeEditTextGeometry>(m_spText.Get());
    if (!pkControl || !pkGeometry) {
        return;
    }
    // A control that is not an RkImeEditWin is accepted as well: its text and caret are shown with
    // an empty composition and null attributes.
    const auto* pkIme = dynamic_cast<const RkImeEditWin*>(pkControl);
    const RkImeCtrl* pkImeCtrl = pkIme ? &pkIme->GetImeCtrl() : nullptr;
    pkGeometry->SetComposition(pkControl->GetText(), pkImeCtrl ? pkImeCtrl->GetComposition() : "",
                               pkControl->GetCaretPos(),
                               pkImeCtrl ? pkImeCtrl->GetAttributes() : nullptr);
}

int RkWinImeEditText::GetCompositionX() const {
    const auto* pkGeometry = NiDynamicCast<RkImeEditTextGeometry>(m_spText.Get());
    return pkGeometry ? pkGeometry->GetTargetX() : 0;
}

int RkWinImeEditText::GetCompositionY() const {
    const auto* pkGeometry = NiDynamicCast<RkImeEditTextGeometry>(m_spText.Get());
    return pkGeometry ? pkGeometry->GetTargetY() : 0;
}
