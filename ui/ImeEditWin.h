#pragma once
// The edit boxes for text typed through an input method: their hidden control is an
// RkImeEditWin (which keeps the composition and the candidate record), their text window
// an RkWinImeEditText (which draws the composition inside the text), and each owns a
// candidate list (ImeCandListWin) that follows the composition every frame, with or
// without the focus. ImeEditWin builds on EditWin, ImeEditWinEx on EditWinEx; the Ex box
// keeps a centred text's caret in the right place.

#include "ui/EditWin.h"

#include <cstdint>

class ImeCandListWin;
class RkImeEditWin;

template <class Base> class ImeEditBox : public Base {
public:
    // EditWin::Create with the IME control (a system key takes its focus), the IME text
    // window for every style, and the candidate list after the click button.
    virtual bool CreateIme(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                           RkWin* pkParent, std::uint32_t uiStyle, std::int32_t iMaxLength,
                           std::int32_t iSubmitKeys, bool bClearOnSubmit, std::int32_t iFontIndex,
                           bool bClickToFocus);

    // The caret (blinking only while the box and its control hold the focus), then the
    // candidate list placed at the composition.
    void Update(float fTime) override;

    void SetCandListBelow(bool bBelow);
    void SetPasteFlag(bool bPaste);
    // The control is composing.
    bool HasComposition() const;
    // The record's candidate list is open with a selection on its page.
    bool HasOpenCandidates() const;

    ImeCandListWin* GetCandList() const;
    RkImeEditWin* GetImeControl() const;

protected:
    RkEditWin* MakeControl(std::uint32_t uiStyle, std::int32_t iSubmitKeys,
                           std::int32_t iMaxLength, bool bClearOnSubmit, const RECT* pkRect,
                           RkFont* pkFont) override;
    RkWinEditText* MakeTextWin(std::uint32_t uiStyle, std::uint32_t uiWidth,
                               std::uint32_t uiHeight, RkFont* pkFont) override;
    void MakeBeforeCaret() override;
    // Whether the caret stands in a centred text (half the box plus half the text).
    virtual bool CentresCaret() const { return false; }
    // The system's candidate window goes beside the composition while the box composes.
    void PlaceSystemCandidates(std::int32_t x, std::int32_t y);

    NiPointer<ImeCandListWin> m_spCandList;
};

class ImeEditWin : public ImeEditBox<EditWin> {
    NiDeclareRTTI;

public:
    // As EditWin::New; the trailing value is not used.
    static ImeEditWin* New(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                           RkWin* pkParent, std::uint32_t uiStyle, std::int32_t iMaxLength,
                           std::int32_t iSubmitKeys, bool bClearOnSubmit, std::int32_t iFontIndex,
                           bool bClickToFocus, std::int32_t iUnused = 0);
};

NiSmartPointer(ImeEditWin);

class ImeEditWinEx : public ImeEditBox<EditWinEx> {
    NiDeclareRTTI;

public:
    static ImeEditWinEx* New(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                             RkWin* pkParent, std::uint32_t uiStyle, std::int32_t iMaxLength,
                             std::int32_t iSubmitKeys, bool bClearOnSubmit,
                             std::int32_t iFontIndex, bool bClickToFocus,
                             std::int32_t iUnused = 0);

protected:
    // Alignment exactly "centred across" and the end not kept in view.
    bool CentresCaret() const override;
};

NiSmartPointer(ImeEditWinEx);

extern template class ImeEditBox<EditWin>;
extern template class ImeEditBox<EditWinEx>;
