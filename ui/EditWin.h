#pragma once
// The text-entry box of the window framework. The keyboard, the text, the selection and
// the input method belong to a hidden edit control (RkEditWin); the box shows the
// control's text with a text window of the edit-text family, draws its own blinking
// caret (a 2-pixel rectangle as high as the font's "|" plus 2), and keeps the framework's
// single focused box: the keyboard focus follows it. The owner of a box hears of it
// through window events: an edit notification (kind 4) when a submit key is released, and
// the command 0 of an optional invisible button over the box that gives it the focus.
//
// EditWinEx adds a default text that comes back when the box is left empty, and an
// option to clear the box each time it takes the focus.

#include "engine/core/NiColor.h"
#include "ui/RkWin.h"

#include <cstdint>
#include <string>

class NiScreenElements;
class RkEditWin;
class RkFont;
class RkWinEditText;
class RkWinText;

class EditWin : public RkWin {
    NiDeclareRTTI;

public:
    // The styles the box treats specially (the whole style value is compared).
    static constexpr std::uint32_t STYLE_PLAIN = 0x50000000;
    static constexpr std::uint32_t STYLE_PASSWORD = 0x50000020;
    static constexpr std::uint32_t STYLE_MULTILINE = 0x50001004;
    static constexpr std::uint32_t STYLE_NUMBER = 0x50002000;
    // Alignment of the caret's measure: left and top.
    static constexpr int kCaretAlign = 17;

    EditWin();
    ~EditWin() override;

    // Registered, created, then OnCreate; null (and unregistered) when the creation fails.
    static EditWin* New(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                        RkWin* pkParent, std::uint32_t uiStyle, std::int32_t iMaxLength,
                        std::int32_t iSubmitKeys, bool bClearOnSubmit, std::int32_t iFontIndex,
                        bool bClickToFocus);

    // The control's current text; the text of the last submit.
    virtual const char* GetText();
    virtual const char* GetSubmittedText();
    // The control's text and the shown text (the caret goes to the start).
    virtual void SetText(const char* pcText);
    // SetText, then an End key to the control, so the caret stands after the text.
    virtual void SetTextAtEnd(const char* pcText);
    // The text and the submitted text.
    virtual void ClearAll();
    virtual void SetTextColor(const NiColorA& kColor);
    virtual void SetCaretColor(float fRed, float fGreen, float fBlue);
    // When focusable: the box becomes the focused box, its control takes the keyboard
    // focus, the caret shows on the next frame and the text window is shown.
    virtual void TakeFocus();
    // Only for the focused box: no box is focused, the text window is shown or hidden, and
    // the keyboard focus goes back to the main window.
    virtual void DropFocus(bool bShowText);
    // The focused box, and some window of the program holds the keyboard focus.
    virtual bool HasFocus() const;
    // False when the font slot has no font or the window cannot be made; see the source
    // for the steps.
    virtual bool Create(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                        RkWin* pkParent, std::uint32_t uiStyle, std::int32_t iMaxLength,
                        std::int32_t iSubmitKeys, bool bClearOnSubmit, std::int32_t iFontIndex,
                        bool bClickToFocus);
    using RkWin::Create;

    // The size goes to the box and to its text window.
    void SetWidth(std::uint32_t uiWidth) override;
    void SetHeight(std::uint32_t uiHeight) override;
    // The caret: hidden without the focus; blinking at the system's interval; placed over
    // the character at the control's caret.
    void Update(float fTime) override;
    void OnClose() override;
    // Posted on to the parent window as {kind 4, the code, this box}; the box drops the focus.
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;
    // Command 0 gives the focus when the box is focusable and clicking focuses it.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // False also drops the focus (showing the text).
    void SetFocusable(bool bFocusable);
    bool IsFocusable() const { return m_bFocusable; }
    // The focused box gives its control the keyboard focus again when it lost it (the
    // application calls it when its window becomes active again).
    void KeepFocus();
    // 0 when the control takes no input method; 1 in native (Hangul) mode, else 2.
    int GetImeMode() const;
    // Mode 1 asks for native input, anything else alphanumeric (stored for the system).
    void SetImeNative(int iMode);
    void SelectAll();
    // The shown text's keep-the-end-visible switch (false without an edit geometry).
    void SetScrollToEnd(bool bOn);
    bool GetScrollToEnd() const;
    // The shown text's alignment (text format bits); 0 without a text geometry.
    void SetTextAlign(int iFlags);
    int GetTextAlign() const;

    // The box that holds the framework's focus, or null.
    static EditWin* GetFocusedBox() { return ms_pkFocused; }
    static std::uint32_t GetCaretBlinkInterval() { return ms_uiBlinkInterval; }

    RkEditWin* GetEditControl() const;
    RkWinText* GetTextWin() const;
    NiScreenElements* GetCaret() const;
    RkFont* GetFont() const;
    std::uint32_t GetStyle() const { return m_uiStyle; }
    bool IsCaretShown() const;

protected:
    // Drops the framework focus when this box holds it (no event, no text change).
    void ForgetFocus();
    // Where the caret goes for the control's caret, in the box's pixels.
    virtual void PlaceCaret();
    // The parts Create makes, which the IME boxes make differently: the hidden control,
    // the text window for the style, and whatever comes between the click button and the
    // caret.
    virtual RkEditWin* MakeControl(std::uint32_t uiStyle, std::int32_t iSubmitKeys,
                                   std::int32_t iMaxLength, bool bClearOnSubmit,
                                   const RECT* pkRect, RkFont* pkFont);
    virtual RkWinEditText* MakeTextWin(std::uint32_t uiStyle, std::uint32_t uiWidth,
                                       std::uint32_t uiHeight, RkFont* pkFont);
    virtual void MakeBeforeCaret() {}
    // The caret's blink: the phase flips at the blink interval and the caret shows in
    // phase 1.
    void BlinkCaret(float fTime);

    bool m_bFocusable = true;
    std::uint32_t m_uiStyle = 0;
    NiPointer<RkFont> m_spFont;
    NiPointer<RkEditWin> m_spControl;
    NiPointer<RkWin> m_spTextWin;
    NiPointer<NiScreenElements> m_spCaret;
    bool m_bClickToFocus = false;
    std::int32_t m_iCaretPhase = 0;
    std::uint32_t m_uiLastToggle = 0;

    static std::uint32_t ms_uiBlinkInterval;
    static EditWin* ms_pkFocused;
};

NiSmartPointer(EditWin);

class EditWinEx : public EditWin {
    NiDeclareRTTI;

public:
    static EditWinEx* New(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                          RkWin* pkParent, std::uint32_t uiStyle, std::int32_t iMaxLength,
                          std::int32_t iSubmitKeys, bool bClearOnSubmit, std::int32_t iFontIndex,
                          bool bClickToFocus);

    // Before taking the focus, the parent of the box that held it hears at once of a text
    // change (kind 3 with that box); with clear on focus the box is cleared after.
    void TakeFocus() override;
    // As the base; a box left empty shows its default text again.
    void DropFocus(bool bShowText) override;
    // Posts {kind 4, 0, this box}: the owner learns that a submit key was released, not which.
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;

    void SetClearOnFocus(bool bClear) { m_bClearOnFocus = bClear; }
    void SetDefaultText(const char* pcText) { m_kDefaultText = pcText ? pcText : ""; }
    const std::string& GetDefaultText() const { return m_kDefaultText; }

private:
    std::string m_kDefaultText;
    bool m_bClearOnFocus = false;
};

NiSmartPointer(EditWinEx);
