#pragma once
// The hidden edit control behind every edit box. The control itself (text, caret,
// selection, limit, clipboard, input method) is the platform's edit model, which takes
// the keyboard while it holds the focus; RkEditWin puts its own procedure in front of the
// model's to catch the keys that matter to the game, copies the text out when the player
// submits it, and tells its owner window (a text window of the edit-text family) about
// every change through the window manager's event queue:
//
//   kind 3, value 0   the text may have changed (key-downs and characters; for the IME
//                     control key-downs, compositions and the loss of the focus)
//   kind 4, value 1   Enter submitted; 2 Tab submitted; 4 Escape submitted
//   kind 8, value 0   Alt released (plain control only)
//
// each as {owner, kind, value, the control}, and only while the owner is registered with
// the window manager. Submits happen on the key's release. RkImeEditWin adds the IME
// controller and the input method's messages.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "platform/D3D9Structs.h"
#include "ui/RkImeCtrl.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class RkFont;
class RkWin;
namespace platform {
class TextEditModel;
}

class RkEditWin : public NiRefObject {
public:
    // Which released keys submit; added together.
    enum KeyFlag : int {
        KEY_ENTER = 1,
        KEY_TAB = 2,
        KEY_ESCAPE = 4,
    };
    // The work buffer of a submit, terminator included.
    static constexpr std::size_t kSubmitBufferSize = 512;
    // Overflow tracking stops this many bytes before the maximum length.
    static constexpr int kOverflowReserve = 85;
    // The key code the controls swallow.
    static constexpr std::uint8_t kKeyCode127 = 127;

    // A control with the style, submit keys, maximum length and clear-on-submit switch;
    // the rectangle is the box's (multi-line boxes pass it) and the font the box's. Drop
    // focus on Alt and swallow paste start off. Null when the control cannot be made.
    static RkEditWin* New(std::uint32_t uiStyle, int iKeyFlags, int iMaxLength,
                          bool bClearOnSubmit, const RECT* pkRect, RkFont* pkFont);
    ~RkEditWin() override;

    // The control's own procedure, before the edit model's: true when handled (the model
    // then does not see the message).
    virtual bool WndProc(std::uint32_t uiMessage, std::uintptr_t wparam, std::intptr_t lparam);
    // A larger length grows the maximum; the model's limit becomes the length in any case.
    virtual void SetMaxLength(int iLength);
    // The keyboard focus goes to the control.
    virtual void SetFocus();
    // The text, at most the maximum length; null without a control.
    virtual const char* GetText();
    // The control's text and the owner window's shown text.
    virtual void SetText(const char* pcText);
    virtual void ClearText();
    virtual const char* GetSubmittedText() const { return m_kSubmitted.c_str(); }
    // A copy, cut to the maximum length on a character boundary.
    virtual void SetSubmittedText(const char* pcText);
    virtual void ClearSubmittedText();
    // The text becomes the submitted text: at most 511 bytes, without a lone lead byte at
    // its end; "" without a control or with a maximum length of 0.
    virtual void Submit();
    virtual void ClearAll();
    virtual int GetFlags() const { return m_iKeyFlags; }
    virtual void SetFlags(int iFlags) { m_iKeyFlags = iFlags; }
    virtual bool GetClearOnSubmit() const { return m_bClearOnSubmit; }
    virtual void SetClearOnSubmit(bool bClear) { m_bClearOnSubmit = bClear; }
    virtual bool HandlesEnter() const { return (m_iKeyFlags & KEY_ENTER) != 0; }
    virtual bool HandlesEscape() const { return (m_iKeyFlags & KEY_ESCAPE) != 0; }
    virtual bool HandlesTab() const { return (m_iKeyFlags & KEY_TAB) != 0; }
    // Submit keys: false when the key does not submit; otherwise the submit (Enter and Tab
    // clear the control when clear on submit is set, Escape never does) and event kind 4.
    virtual bool OnEnter();
    virtual bool OnEscape();
    virtual bool OnTab();
    virtual void SetOwnerWin(RkWin* pkOwner) { m_pkOwner = pkOwner; }
    virtual void ClearOwnerWin() { m_pkOwner = nullptr; }
    // Makes the edit model with the style (a password control takes no input method).
    virtual bool Create(std::uint32_t uiStyle, const RECT* pkRect, RkFont* pkFont);

    // The start of the selection, where the caret is drawn.
    int GetCaretPos() const;
    // Selects the empty range at the byte index.
    void SetCaretPos(int iIndex);
    // Whether the control holds the keyboard focus.
    bool HasSystemFocus() const;
    // The edit model ("the system window"); null before Create.
    platform::TextEditModel* GetControl() const { return m_pkControl.get(); }
    RkWin* GetOwnerWin() const { return m_pkOwner; }
    int GetMaxLength() const { return m_iMaxLength; }
    void SetDropFocusOnAlt(bool bDrop) { m_bDropFocusOnAlt = bDrop; }
    void SetSwallowPaste(bool bSwallow) { m_bSwallowPaste = bSwallow; }
    // Overflow tracking for a box `iVisibleWidth` pixels wide (measured with the font).
    void SetOverflowTracking(bool bOn, int iVisibleWidth);
    std::uint32_t GetScrollCount() const { return m_uiScrollCount; }

    // The procedure the model runs for every message: WndProc, then the model's own.
    bool SubclassProc(std::uint32_t uiMessage, std::uintptr_t wparam, std::intptr_t lparam);

protected:
    RkEditWin();
    // {owner, kind, value, this} into the window manager's queue, while the owner is
    // registered.
    void PostToOwner(std::int32_t iKind, std::int32_t iValue);
    // The submit of a released key that submits (`bHandles`): the submitted text, the
    // control cleared when it may be and clear on submit is set, and event kind 4 with the
    // key's flag. False when the key does not submit.
    bool SubmitByKey(bool bHandles, int iKey, bool bMayClear);
    // The overflow step of a key-down; false when the scroll count has reached its bound
    // (the key then posts no event).
    bool TrackOverflow();
    // The Print Screen key-up goes on to the main window.
    void ForwardPrintScreen();

    bool m_bDropFocusOnAlt = false;
    bool m_bSwallowPaste = false;
    std::unique_ptr<platform::TextEditModel> m_pkControl;
    int m_iMaxLength = 0;
    std::string m_kTextBuffer;
    std::string m_kSubmitted;
    std::string m_kMeasure;
    bool m_bOverflowTracking = false;
    NiPointer<RkFont> m_spFont;
    int m_iVisibleWidth = 0;
    std::uint32_t m_uiScrollCount = 0;
    int m_iKeyFlags = 0;
    bool m_bClearOnSubmit = false;
    RkWin* m_pkOwner = nullptr;
};

using RkEditWinPtr = NiPointer<RkEditWin>;

// The control of IME edit boxes: the input method's messages go to its IME controller,
// the composition is drawn by its owner, and the input method is off in password and
// digits-only controls.
class RkImeEditWin : public RkEditWin {
public:
    // As RkEditWin::New, and whether a system key (a key with Alt held) takes the keyboard
    // focus from the control.
    static RkImeEditWin* New(std::uint32_t uiStyle, int iKeyFlags, int iMaxLength,
                             bool bClearOnSubmit, const RECT* pkRect, RkFont* pkFont,
                             bool bDropFocusOnSystemKeys);
    ~RkImeEditWin() override;

    bool WndProc(std::uint32_t uiMessage, std::uintptr_t wparam, std::intptr_t lparam) override;
    // Acts only on an Enter whose key-down the control saw.
    bool OnEnter() override;
    virtual bool CreateIme(std::uint32_t uiStyle, const RECT* pkRect, RkFont* pkFont,
                           bool bDropFocusOnSystemKeys);

    // The input method's cursor inside the composition.
    int GetCompositionCursor() const { return m_kImeCtrl.GetCursorPos(); }
    // Whether a system key takes the keyboard focus from the control.
    bool GetDropFocusOnSystemKeys() const { return m_bDropFocusOnSystemKeys; }
    // Stored; paste goes through either way.
    void SetPasteFlag(bool bPaste) { m_bPasteFlag = bPaste; }
    bool GetPasteFlag() const { return m_bPasteFlag; }
    RkImeCtrl& GetImeCtrl() { return m_kImeCtrl; }
    const RkImeCtrl& GetImeCtrl() const { return m_kImeCtrl; }

private:
    RkImeEditWin() = default;

    RkImeCtrl m_kImeCtrl;
    bool m_bEnterPending = false;
    bool m_bPasteFlag = false;
    bool m_bDropFocusOnSystemKeys = false;
};

using RkImeEditWinPtr = NiPointer<RkImeEditWin>;
