/*
 * Runs a text box as three cooperating parts: a hidden control that keeps the text and the caret
 * index, a text window that shows the text, and a small rectangle drawn as the caret. Create makes
 * all three, so the other methods test the pointer they need before using it. One static pointer
 * names the focused box; TakeFocus sets it, and DropFocus, ForgetFocus and the destructor clear it
 * only when it names this box. While the box has the focus, each Update turns the control's caret
 * index into a pixel position. EditWinEx adds a notice to the previous box's parent and a default
 * text around the same focus changes.
 */
#include "ui/EditWin.h"

#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/geometry/NiScreenElements.h"
#include "engine/geometry/NiScreenElementsData.h"
#include "platform/KeyboardFocus.h"
#include "platform/TextEditModel.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"
#include "ui/FontSlots.h"
#include "ui/RkEditWin.h"
#include "ui/RkFont.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinEditText.h"
#include "ui/RkWinFactory.h"

#include <cstring>
#include <string>

NiImplementRTTI(EditWin, RkWin);
NiImplementRTTI(EditWinEx, EditWin);

// In milliseconds; 0 means that no box has read it yet.
std::uint32_t EditWin::ms_uiBlinkInterval = 0;
// A plain pointer that holds no reference, which is why the destructor has to clear it.
EditWin* EditWin::ms_pkFocused = nullptr;

namespace {

template <class T>
T* NewEditBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, RkWin* pkParent,
              std::uint32_t uiStyle, std::int32_t iMaxLength, std::int32_t iSubmitKeys,
              bool bClearOnSubmit, std::int32_t iFontIndex, bool bClickToFocus) {
    return NewRegisteredWindow<T>([&](T& kBox) {
        return kBox.Create(x, y, w, h, pkParent, uiStyle, iMaxLength, iSubmitKeys, bClearOnSubmit,
                           iFontIndex, bClickToFocus);
    });
}

// A negative size becomes 0; cast directly, -5 would turn into 4294967291.
std::uint32_t EditBoxSize(std::int32_t iValue) {
    return iValue > 0 ? static_cast<std::uint32_t>(iValue) : 0u;
}

} // namespace

EditWin::EditWin() {
    // The system's blink interval, read once for every box.
    if (ms_uiBlinkInterval == 0) {
        ms_uiBlinkInterval = platform::GetCaretBlinkTime();
    }
}

EditWin::~EditWin() {
    // A box that goes away while focused leaves no dangling focused box, and the keyboard
    // goes back to the main window.
    if (ms_pkFocused == this) {
        ms_pkFocused = nullptr;
        if (m_spControl) {
            m_spControl->ClearOwnerWin();
            // The keyboard moves only when this control still has it, so a window that took it in
            // the meantime keeps it.
            if (m_spControl->HasSystemFocus()) {
                platform::SetKeyboardFocus(nullptr);
            }
        }
    }
}

EditWin* EditWin::New(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                      RkWin* pkParent, std::uint32_t uiStyle, std::int32_t iMaxLength,
                      std::int32_t iSubmitKeys, bool bClearOnSubmit, std::int32_t iFontIndex,
                      bool bClickToFocus) {
    return NewEditBox<EditWin>(x, y, w, h, pkParent, uiStyle, iMaxLength, iSubmitKeys,
                               bClearOnSubmit, iFontIndex, bClickToFocus);
}

EditWinEx* EditWinEx::New(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                          RkWin* pkParent, std::uint32_t uiStyle, std::int32_t iMaxLength,
                          std::int32_t iSubmitKeys, bool bClearOnSubmit, std::int32_t iFontIndex,
                          bool bClickToFocus) {
    return NewEditBox<EditWinEx>(x, y, w, h, pkParent, uiStyle, iMaxLength, iSubmitKeys,
                                 bClearOnSubmit, iFontIndex, bClickToFocus);
}

// Stops with false at the first part that cannot be made and leaves the earlier ones in place. The
// caret comes last, so after a failure m_spCaret is still null and Update does nothing.
bool EditWin::Create(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                     RkWin* pkParent, std::uint32_t uiStyle, std::int32_t iMaxLength,
                     std::int32_t iSubmitKeys, bool bClearOnSubmit, std::int32_t iFontIndex,
                     bool bClickToFocus) {
    RkFont* pkFont = GetFontByIndex(iFontIndex);
    if (!pkFont) {
        return false;
    }
    // 1. The window, holding the font.
    m_spFont = pkFont;
    if (!RkWin::Create(x, y, EditBoxSize(w), EditBoxSize(h), pkParent, nullptr, kNoId)) {
        return false;
    }
    // 2. The hidden control; a multi-line control knows the box's rectangle.
    const bool bMultiLine = uiStyle == STYLE_MULTILINE;
    // Edges, not sizes: a box of 100 by 40 at (10, 20) gives 10, 20, 110, 60. The rectangle lives
    // only until Create returns, so an override of MakeControl must not keep the pointer.
    const RECT kRect{x, y, x + w, y + h};
    m_spControl = MakeControl(uiStyle, iSubmitKeys, iMaxLength, bClearOnSubmit,
                              bMultiLine ? &kRect : nullptr, pkFont);
    if (!m_spControl) {
        return false;
    }
    // 3. The text window over the whole box.
    m_uiStyle = uiStyle;
    RkWinEditText* pkText = MakeTextWin(uiStyle, EditBoxSize(w), EditBoxSize(h), pkFont);
    if (!pkText) {
        return false;
    }
    m_spTextWin = pkText;
    if (bMultiLine) {
        if (RkTextGeometry* pkGeometry = pkText->GetTextGeometry()) {
            pkGeometry->SetWrap(true);
        }
        // Only the starting state; SetScrollToEnd can turn the switch on later.
        pkText->SetKeepEndVisible(false);
    }
    // 4. The control's events go to the text window.
    m_spControl->SetOwnerWin(pkText);
    // 5. An invisible button over the box gives it the focus.
    m_bClickToFocus = bClickToFocus;
    if (bClickToFocus) {
        // The button's command 0 is the one that OnCommand answers with TakeFocus.
        RkWinBut::NewSized(0, 0, EditBoxSize(w), EditBoxSize(h), this, 0, nullptr, kNoId);
    }
    MakeBeforeCaret();
    // 6. The caret: 2 pixels wide, as high as the font's "|" plus 2, white, lit only by its
    // emissive colour.
    SpSize kBar;
    pkFont->GetTextExtent("|", 1, kBar);
    NiScreenElementsDataPtr spData = new NiScreenElementsData(false, false, 0, 1, 1, 4, 1, 2, 1);
    const int iHandle = spData->InsertPolygon(4);
    spData->SetRectangle(iHandle, 0.0f, 0.0f, 2.0f, static_cast<float>(kBar.cy + 2));
    spData->UpdateBound();
    m_spCaret = new NiScreenElements(spData);
    auto* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    m_spCaret->AddProperty(pkMaterial);
    auto* pkVertexColor = new NiVertexColorProperty;
    // With the vertex colours ignored and only emissive light used, the material's emittance alone
    // decides the caret's colour, so SetCaretColor has nothing else to change.
    pkVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    pkVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    m_spCaret->AddProperty(pkVertexColor);
    // The bar starts 2 pixels above the text position: for a "|" 12 high it is 14 high and spans
    // -2 to 12. PlaceCaret applies the same offset.
    m_spCaret->SetTranslate(NiPoint3(0.0f, -2.0f, 0.0f));
    AttachChild(m_spCaret);
    UpdateProperties();
    // The qualified name is needed, because this class's own Update(float) hides the version with
    // two arguments.
    NiAVObject::Update(0.0f, false);
    return true;
}

RkEditWin* EditWin::MakeControl(std::uint32_t uiStyle, std::int32_t iSubmitKeys,
                                std::int32_t iMaxLength, bool bClearOnSubmit, const RECT* pkRect,
                                RkFont* pkFont) {
    return RkEditWin::New(uiStyle, iSubmitKeys, iMaxLength, bClearOnSubmit, pkRect, pkFont);
}

RkWinEditText* EditWin::MakeTextWin(std::uint32_t uiStyle, std::uint32_t uiWidth,
                                    std::uint32_t uiHeight, RkFont* pkFont) {
    // PlaceCaret makes the same style test to measure asterisks instead of the text; the two must
    // stay in step, or the caret drifts from the shown characters.
    if (uiStyle == STYLE_PASSWORD) {
        return RkWinPasswdText::New(0, 0, uiWidth, uiHeight, pkFont, this, nullptr, nullptr);
    }
    return RkWinEditText::New(0, 0, uiWidth, uiHeight, pkFont, this, nullptr, nullptr);
}

RkEditWin* EditWin::GetEditControl() const {
    return m_spControl;
}

// The unchecked cast relies on Create filling m_spTextWin from MakeTextWin. A derived class that
// stored another kind of window there would break it.
RkWinText* EditWin::GetTextWin() const {
    return static_cast<RkWinText*>(m_spTextWin.Get());
}

NiScreenElements* EditWin::GetCaret() const {
    return m_spCaret;
}

RkFont* EditWin::GetFont() const {
    return m_spFont;
}

// Follows the blink, so a focused box also answers false during the dark phase.
bool EditWin::IsCaretShown() const {
    return m_spCaret && !m_spCaret->GetAppCulled();
}

const char* EditWin::GetText() {
    return m_spControl ? m_spControl->GetText() : nullptr;
}

const char* EditWin::GetSubmittedText() {
    return m_spControl ? m_spControl->GetSubmittedText() : nullptr;
}

void EditWin::SetText(const char* pcText) {
    if (m_spControl) {
        m_spControl->SetText(pcText);
    }
}

void EditWin::SetTextAtEnd(const char* pcText) {
    SetText(pcText);
    if (m_spControl) {
        // The key goes straight to the control's message handler, so it reaches this control
        // whichever window has the keyboard.
        m_spControl->SubclassProc(platform::WM_KEYDOWN, platform::VK_END, 0);
    }
}

void EditWin::ClearAll() {
    if (m_spControl) {
        m_spControl->ClearAll();
    }
}

void EditWin::SetTextColor(const NiColorA& kColor) {
    if (RkWinText* pkText = GetTextWin()) {
        pkText->SetColor(kColor);
    }
}

void EditWin::SetCaretColor(float fRed, float fGreen, float fBlue) {
    if (!m_spCaret) {
        return;
    }
    auto* pkMaterial =
        static_cast<NiMaterialProperty*>(m_spCaret->GetProperty(NiProperty::MATERIAL));
    if (pkMaterial) {
        pkMaterial->SetEmittance(NiColor(fRed, fGreen, fBlue));
    }
}

void EditWin::TakeFocus() {
    if (!m_bFocusable) {
        return;
    }
    // The box that held the focus before is not told; its next Update finds HasFocus false and
    // hides its caret.
    ms_pkFocused = this;
    if (m_spControl) {
        m_spControl->SetFocus();
    }
    // Phase 0 with a last toggle of 0 makes the next BlinkCaret flip to phase 1 at once, as long
    // as the clock is past one interval, so the caret appears without a wait.
    m_iCaretPhase = 0;
    m_uiLastToggle = 0;
    if (m_spTextWin) {
        m_spTextWin->Show(true);
    }
}

void EditWin::DropFocus(bool bShowText) {
    // Without this test, closing an unfocused box would take the keyboard from the box that is in
    // use. The text window is left alone too, whatever bShowText says.
    if (ms_pkFocused != this) {
        return;
    }
    ms_pkFocused = nullptr;
    if (m_spTextWin) {
        m_spTextWin->Show(bShowText);
    }
    platform::SetKeyboardFocus(nullptr);
}

bool EditWin::HasFocus() const {
    // Both halves matter: when the program loses the keyboard, ms_pkFocused stays set for
    // KeepFocus to use, yet the caret is hidden.
    return ms_pkFocused == this && platform::HasKeyboardFocus();
}

// Unlike DropFocus, this leaves the keyboard focus and the text window as they are.
void EditWin::ForgetFocus() {
    if (ms_pkFocused == this) {
        ms_pkFocused = nullptr;
    }
}

void EditWin::SetWidth(std::uint32_t uiWidth) {
    RkWin::SetWidth(uiWidth);
    if (m_spTextWin) {
        m_spTextWin->SetWidth(uiWidth);
    }
}

void EditWin::SetHeight(std::uint32_t uiHeight) {
    RkWin::SetHeight(uiHeight);
    if (m_spTextWin) {
        m_spTextWin->SetHeight(uiHeight);
    }
}

void EditWin::Update(float fTime) {
    if (!m_spCaret) {
        return;
    }
    if (!HasFocus()) {
        m_spCaret->SetAppCulled(true);
        return;
    }
    BlinkCaret(fTime);
    PlaceCaret();
}

// The time comes in seconds and is compared in milliseconds. With an interval of 500 and a last
// toggle of 0, a call at 20 seconds sees 20000 >= 500, flips the phase from 0 to 1 and shows the
// caret; the next flip comes at 20500.
void EditWin::BlinkCaret(float fTime) {
    const auto uiMs = static_cast<std::uint32_t>(static_cast<std::int64_t>(fTime * 1000.0));
    if (uiMs >= m_uiLastToggle + ms_uiBlinkInterval) {
        m_iCaretPhase ^= 1;
        m_uiLastToggle = uiMs;
    }
    if (m_spCaret) {
        m_spCaret->SetAppCulled(m_iCaretPhase == 0);
    }
}

// An empty or missing text puts the caret at the box's left edge, since x and y then stay 0.
void EditWin::PlaceCaret() {
    RkWinText* pkText = GetTextWin();
    const char* pcShown = pkText ? pkText->GetText() : nullptr;
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (pcShown && *pcShown) {
        RkTextGeometry* pkGeometry = pkText->GetTextGeometry();
        if (!pkGeometry || !m_spFont || !m_spControl) {
            return; // the caret keeps its last position
        }
        // A password box shows a "*" for every byte.
        const std::string kText = m_uiStyle == STYLE_PASSWORD
                                      ? std::string(std::strlen(pcShown), '*')
                                      : std::string(pcShown);
        SpPoint kPoint;
        // The measure takes spacing, wrap, markup and clip rectangle from the geometry that draws
        // the text, so that the caret lands on the drawn character.
        m_spFont->GetCaretPos(kText.c_str(), m_spControl->GetCaretPos(), kPoint,
                              pkGeometry->GetLineSpacing(), pkGeometry->GetWrap(),
                              pkGeometry->GetMarkup(), &pkGeometry->GetClipRect(), kCaretAlign);
        x = kPoint.x;
        y = kPoint.y;
        // Text longer than the box would carry the caret outside: in a box 100 wide, an x of 100
        // or more becomes 99, which keeps the caret's first column inside.
        if (x >= GetWidth()) {
            x = GetWidth() - 1;
        }
    }
    const NiPoint3& kOld = m_spCaret->GetTranslate();
    m_spCaret->SetTranslate(NiPoint3(static_cast<float>(x), static_cast<float>(y - 2), kOld.z));
}

void EditWin::OnClose() {
    // Done before the base closes the window. The call is virtual, so an EditWinEx that closes
    // while focused and empty also puts its default text back.
    DropFocus(true);
    RkWin::OnClose();
}

void EditWin::OnEditNotify(std::int32_t a, std::intptr_t) {
    if (RkWin* pkParent = GetParentWin()) {
        // The event carries the box as a plain integer, which holds no reference to it.
        PostEvent(pkParent, EVENT_EDIT_NOTIFY, a, reinterpret_cast<std::intptr_t>(this));
    }
    DropFocus(true);
}

void EditWin::OnCommand(std::int32_t iId, std::intptr_t) {
    // The click flag is tested again here so that a command 0 from another source does not focus a
    // box made without the button.
    if (iId == 0 && m_bFocusable && m_bClickToFocus) {
        TakeFocus();
    }
}

// Allowing the focus again does not give it back; that takes a new TakeFocus.
void EditWin::SetFocusable(bool bFocusable) {
    m_bFocusable = bFocusable;
    if (!bFocusable) {
        DropFocus(true);
    }
}

// Goes to the control directly and not through TakeFocus, so the blink phase is kept and an
// EditWinEx with clear on focus does not lose its text when the program becomes active again.
void EditWin::KeepFocus() {
    if (m_bFocusable && ms_pkFocused == this && m_spControl && !m_spControl->HasSystemFocus()) {
        m_spControl->SetFocus();
    }
}

int EditWin::GetImeMode() const {
    platform::TextEditModel* pkModel = m_spControl ? m_spControl->GetControl() : nullptr;
    if (!pkModel || !pkModel->IsTextInputAssociated()) {
        return 0;
    }
    return platform::IsImeNativeMode() ? 1 : 2;
}

// A value from GetImeMode can be handed back: 1 asks for native input, 2 for alphanumeric. The
// platform call takes no box, so the mode is not kept per box.
void EditWin::SetImeNative(int iMode) {
    platform::TextEditModel* pkModel = m_spControl ? m_spControl->GetControl() : nullptr;
    if (pkModel && pkModel->IsTextInputAssociated()) {
        platform::SetImeNativeMode(iMode == 1);
    }
}

void EditWin::SelectAll() {
    if (platform::TextEditModel* pkModel = m_spControl ? m_spControl->GetControl() : nullptr) {
        // From 0 to -1 is the edit control convention for the whole text.
        pkModel->SetSelection(0, -1);
    }
}

void EditWin::SetScrollToEnd(bool bOn) {
    if (auto* pkText = NiDynamicCast<RkWinEditText>(m_spTextWin.Get())) {
        pkText->SetKeepEndVisible(bOn);
    }
}

bool EditWin::GetScrollToEnd() const {
    const auto* pkText = NiDynamicCast<RkWinEditText>(m_spTextWin.Get());
    return pkText && pkText->GetKeepEndVisible();
}

void EditWin::SetTextAlign(int iFlags) {
    if (RkWinText* pkText = GetTextWin()) {
        pkText->SetAlign(iFlags);
    }
}

int EditWin::GetTextAlign() const {
    RkWinText* pkText = GetTextWin();
    RkTextGeometry* pkGeometry = pkText ? pkText->GetTextGeometry() : nullptr;
    return pkGeometry ? pkGeometry->GetFormat() : 0;
}

// --- EditWinEx ---

void EditWinEx::TakeFocus() {
    // The base makes the same test, but it has to come first here: a box that refuses the focus
    // must neither send the event nor clear its text.
    if (!m_bFocusable) {
        return;
    }
    // The parent of the box that held the focus hears of it at once; that box is not told.
    EditWin* pkOther = GetFocusedBox();
    if (pkOther && pkOther != this) {
        RkWin* pkParent = pkOther->GetParentWin();
        RkWinMgr* pkMgr = RkWinMgr::GetInstance();
        if (pkParent && pkMgr && pkMgr->IsRegistered(pkParent)) {
            // Sent and not posted, and before the base call, so the parent handles it while
            // pkOther is still the focused box and its text is unchanged by this switch.
            SendEvent(pkParent, EVENT_EDIT_CHANGED, 0, reinterpret_cast<std::intptr_t>(pkOther));
        }
    }
    EditWin::TakeFocus();
    // This also runs when the box already held the focus, so a second click empties it again,
    // along with its submitted text.
    if (m_bClearOnFocus) {
        ClearAll();
    }
}

void EditWinEx::DropFocus(bool bShowText) {
    // Has to be read before the base call, which clears the focused box. Without it, a box that
    // was never focused would get its default text here.
    const bool bHeld = GetFocusedBox() == this;
    EditWin::DropFocus(bShowText);
    if (!bHeld) {
        return;
    }
    const char* pcText = GetText();
    if ((!pcText || *pcText == '\0') && !m_kDefaultText.empty()) {
        // The default goes into the control as real text, so GetText returns it like typed text
        // and the owner has to compare with GetDefaultText to tell them apart.
        SetText(m_kDefaultText.c_str());
    }
}

void EditWinEx::OnEditNotify(std::int32_t, std::intptr_t) {
    if (RkWin* pkParent = GetParentWin()) {
        PostEvent(pkParent, EVENT_EDIT_NOTIFY, 0, reinterpret_cast<std::intptr_t>(this));
    }
    // On an empty box this restores the default text right after the post, so a parent that reads
    // GetText later finds the default and not an empty text.
    DropFocus(true);
}
