/*
 * Adapts two edit boxes to input method text by replacing the parts their base class builds: the
 * control, the text window and a candidate list. ImeEditBox holds the shared code and is
 * instantiated here for both bases. Update ties the parts together on each frame: it reads caret,
 * composition and candidates from the control, measures the shown text to place the caret, then
 * passes the composition's position to the system and to the list. The control and the list may be
 * null, so methods test for them first.
 */
#include "ui/ImeEditWin.h"

#include "engine/geometry/NiScreenElements.h"
#include "platform/KeyboardFocus.h"
#include "ui/ImeCandListWin.h"
#include "ui/RkEditWin.h"
#include "ui/RkFont.h"
#include "ui/RkWinEditText.h"
#include "ui/RkWinFactory.h"

// The template layer has no RTTI of its own, so the chain runs from each box straight to the base
// it is built on.
NiImplementRTTI(ImeEditWin, EditWin);
NiImplementRTTI(ImeEditWinEx, EditWinEx);

template <class Base>
bool ImeEditBox<Base>::CreateIme(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                 RkWin* pkParent, std::uint32_t uiStyle, std::int32_t iMaxLength,
                                 std::int32_t iSubmitKeys, bool bClearOnSubmit,
                                 std::int32_t iFontIndex, bool bClickToFocus) {
    // Adds nothing itself: the differences come from the MakeControl, MakeTextWin and
    // MakeBeforeCaret overrides that the base's creation uses.
    return Base::Create(x, y, w, h, pkParent, uiStyle, iMaxLength, iSubmitKeys, bClearOnSubmit,
                        iFontIndex, bClickToFocus);
}

template <class Base>
RkEditWin* ImeEditBox<Base>::MakeControl(std::uint32_t uiStyle, std::int32_t iSubmitKeys,
                                         std::int32_t iMaxLength, bool bClearOnSubmit,
                                         const RECT* pkRect, RkFont* pkFont) {
    return RkImeEditWin::New(uiStyle, iSubmitKeys, iMaxLength, bClearOnSubmit, pkRect, pkFont,
                             true);
}

template <class Base>
RkWinEditText* ImeEditBox<Base>::MakeTextWin(std::uint32_t, std::uint32_t uiWidth,
                                             std::uint32_t uiHeight, RkFont* pkFont) {
    // The style is ignored, so no style can end up with a text window that cannot draw a
    // composition.
    return RkWinImeEditText::New(0, 0, uiWidth, uiHeight, pkFont, this, nullptr, nullptr);
}

template <class Base> void ImeEditBox<Base>::MakeBeforeCaret() {
    // The list becomes a child of this box, so its positions are relative to the box. If it cannot
    // be made, the box still works without one.
    m_spCandList = ImeCandListWin::New(this);
    if (m_spCandList) {
        m_spCandList->SetAlpha(1.0f);
    }
}

template <class Base> ImeCandListWin* ImeEditBox<Base>::GetCandList() const {
    return m_spCandList;
}

// The cast is unchecked and holds only while MakeControl returns an RkImeEditWin; a null control
// stays null, which is why callers test the result.
template <class Base> RkImeEditWin* ImeEditBox<Base>::GetImeControl() const {
    // MakeControl made it.
    return static_cast<RkImeEditWin*>(this->m_spControl.Get());
}

template <class Base> void ImeEditBox<Base>::SetCandListBelow(bool bBelow) {
    if (m_spCandList) {
        m_spCandList->SetBelow(bBelow);
    }
}

template <class Base> void ImeEditBox<Base>::SetPasteFlag(bool bPaste) {
    if (RkImeEditWin* pkControl = GetImeControl()) {
        pkControl->SetPasteFlag(bPaste);
    }
}

template <class Base> bool ImeEditBox<Base>::HasComposition() const {
    const RkImeEditWin* pkControl = GetImeControl();
    return pkControl && pkControl->GetImeCtrl().IsComposing();
}

template <class Base> bool ImeEditBox<Base>::HasOpenCandidates() const {
    const RkImeEditWin* pkControl = GetImeControl();
    if (!pkControl || !m_spCandList) {
        return false;
    }
    const RkImeCandidates& kRecord = pkControl->GetImeCtrl().GetCandidates();
    // The unsigned cast rejects a negative selection as well: -1 becomes 4294967295 and fails the
    // test, while 0 to 9 pass.
    return kRecord.m_ucOpen == 1 && static_cast<std::uint32_t>(kRecord.m_iSelection) < 10u;
}

template <class Base>
void ImeEditBox<Base>::PlaceSystemCandidates(std::int32_t x, std::int32_t y) {
    std::int32_t iScreenX = 0;
    std::int32_t iScreenY = 0;
    this->GetScreenPos(iScreenX, iScreenY);
    // The composition's position is relative to the box, so the box's screen position is added.
    // The area is one pixel wide and as high as the box.
    platform::SetTextInputRect({iScreenX + x, iScreenY + y, 1, this->GetHeight()});
}

template <class Base> void ImeEditBox<Base>::Update(float fTime) {
    RkImeEditWin* pkControl = GetImeControl();
    NiScreenElements* pkCaret = this->m_spCaret;
    // Leaving here also skips the candidate list, which then keeps its last state.
    if (!pkControl || !pkCaret) {
        return;
    }
    // The caret blinks only while the box holds the focus and, when a system key drops the
    // control's focus, while the control still holds the keyboard.
    const bool bFocusChecked =
        pkControl->GetDropFocusOnSystemKeys() && EditWin::GetFocusedBox() == this;
    if (this->HasFocus() && (!bFocusChecked || pkControl->HasSystemFocus())) {
        this->BlinkCaret(fTime);
    } else {
        pkCaret->SetAppCulled(true);
    }

    const bool bCentred = CentresCaret();
    const std::int32_t iBaseX =
        bCentred ? static_cast<std::int32_t>(static_cast<std::uint32_t>(this->GetWidth()) / 2u) : 0;
    std::int32_t x = iBaseX;
    std::int32_t y = 0;
    const bool bComposing = pkControl->GetImeCtrl().IsComposing();
    RkWinText* pkText = this->GetTextWin();
    const char* pcShown = pkText ? pkText->GetText() : nullptr;
    RkTextGeometry* pkShownGeometry = pkText ? pkText->GetTextGeometry() : nullptr;
    if (!bCentred && pkShownGeometry && !pkShownGeometry->GetWrap() &&
        (pkShownGeometry->GetAlignFlags() & CSpFont::kAlignAcrossMask) == CSpFont::kAlignCentre) {
        // An empty centred box waits for the text in its middle.
        const RECT& kClip = pkShownGeometry->GetClipRect();
        // This is the position for an empty text; when there is text, the measured position below
        // replaces it. A clip area 200 wide puts the caret at 100.
        x = std::max((kClip.right - kClip.left) / 2, 0);
    }
    if (pcShown && *pcShown) {
        RkTextGeometry* pkGeometry = pkText->GetTextGeometry();
        if (!pkGeometry || !this->m_spFont) {
            return; // the caret keeps its place and the list stays as it was
        }
        // While composing, the shown text contains the composition at the caret, so the cursor
        // inside it is added: caret 4 and cursor 2 measure up to character 6.
        const int iCaret =
            pkControl->GetCaretPos() + (bComposing ? pkControl->GetCompositionCursor() : 0);
        SpPoint kPoint;
        this->m_spFont->GetCaretPos(pcShown, iCaret, kPoint, pkGeometry->GetLineSpacing(),
                                    pkGeometry->GetWrap(), pkGeometry->GetMarkup(),
                                    &pkGeometry->GetClipRect(), pkGeometry->GetAlignFlags());
        // A centred text grows to both sides, so the caret moves by half the measured distance: in
        // a box 200 wide, 60 pixels of text put it at 100 + 30 = 130.
        x = bCentred ? iBaseX + kPoint.x / 2 : kPoint.x;
        // A one-line text drawn centred (its end kept in view only when it overflows)
        // starts half its free room in: the caret stands where the character is drawn.
        const RECT& kClip = pkGeometry->GetClipRect();
        if (!bCentred && !pkGeometry->GetWrap() &&
            (pkGeometry->GetAlignFlags() & CSpFont::kAlignAcrossMask) == CSpFont::kAlignCentre) {
            SpSize kLine;
            if (this->m_spFont->GetTextExtent(pcShown, static_cast<int>(std::strlen(pcShown)),
                                              kLine)) {
                // A clip area of 200 and a line of 80 add 60. A line wider than the area would
                // give a negative share, so it is held at 0.
                x += std::max((kClip.right - kClip.left - kLine.cx) / 2, 0);
            }
        }
        y = kPoint.y;
        // Keeps the caret from running off with a long text. The translation below adds one more
        // pixel, so in a box 200 wide the caret stops at 200.
        if (x >= this->GetWidth()) {
            x = this->GetWidth() - 1;
        }
    }
    const NiPoint3& kOld = pkCaret->GetTranslate();
    // Only x and y change; z is carried over so the caret keeps its depth.
    pkCaret->SetTranslate(NiPoint3(static_cast<float>(x + 1), static_cast<float>(y), kOld.z));

    auto* pkImeText = NiDynamicCast<RkWinImeEditText>(pkText);
    // The system takes one input rectangle, so only the focused box may set it; the box's own list
    // below follows the composition without that condition.
    if (bComposing && pkImeText && EditWin::GetFocusedBox() == this) {
        PlaceSystemCandidates(pkImeText->GetCompositionX(), pkImeText->GetCompositionY());
    }
    if (!m_spCandList) {
        return;
    }
    // Fill before fitting: FitAndPlace sizes the box from the lines' current text.
    m_spCandList->ShowCandidates(pkControl->GetImeCtrl().GetCandidates());
    if (bComposing && pkImeText) {
        // Above, the list ends at the composition's top; below, it starts at the bottom edge of
        // the edit box.
        m_spCandList->FitAndPlace(pkImeText->GetCompositionX(), pkImeText->GetCompositionY(),
                                  this->GetHeight());
    } else {
        m_spCandList->FitAndPlace(0, 0, 0);
    }
}

// The member definitions live in this file and the header declares both instantiations extern, so
// a box on another base needs its own pair of lines.
template class ImeEditBox<EditWin>;
template class ImeEditBox<EditWinEx>;

namespace {

// Shared by both New functions. Box must be the final class, since its virtual overrides, such as
// CentresCaret, take part.
template <class Box>
Box* NewImeEditBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                   RkWin* pkParent, std::uint32_t uiStyle, std::int32_t iMaxLength,
                   std::int32_t iSubmitKeys, bool bClearOnSubmit, std::int32_t iFontIndex,
                   bool bClickToFocus) {
    return NewRegisteredWindow<Box>([&](Box& kBox) {
        return kBox.CreateIme(x, y, w, h, pkParent, uiStyle, iMaxLength, iSubmitKeys,
                              bClearOnSubmit, iFontIndex, bClickToFocus);
    });
}

} // namespace

ImeEditWin* ImeEditWin::New(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                            RkWin* pkParent, std::uint32_t uiStyle, std::int32_t iMaxLength,
                            std::int32_t iSubmitKeys, bool bClearOnSubmit, std::int32_t iFontIndex,
                            bool bClickToFocus, std::int32_t) {
    return NewImeEditBox<ImeEditWin>(x, y, w, h, pkParent, uiStyle, iMaxLength, iSubmitKeys,
                                     bClearOnSubmit, iFontIndex, bClickToFocus);
}

ImeEditWinEx* ImeEditWinEx::New(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                RkWin* pkParent, std::uint32_t uiStyle, std::int32_t iMaxLength,
                                std::int32_t iSubmitKeys, bool bClearOnSubmit,
                                std::int32_t iFontIndex, bool bClickToFocus, std::int32_t) {
    return NewImeEditBox<ImeEditWinEx>(x, y, w, h, pkParent, uiStyle, iMaxLength, iSubmitKeys,
                                       bClearOnSubmit, iFontIndex, bClickToFocus);
}

bool ImeEditWinEx::CentresCaret() const {
    // An exact comparison: an alignment with further flags set does not count as centred here, and
    // Update then falls back to its own test of the across bits.
    return GetTextAlign() == RkTextGeometry::FORMAT_CENTRE && !GetScrollToEnd();
}
