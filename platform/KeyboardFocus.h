#pragma once
// Who receives the keyboard, and the system's text input (the input method). On Windows
// keyboard and IME messages go to the window that holds the focus: the main window, or
// one of the program's hidden edit controls. Here an edit control is a KeyboardTarget;
// the message pump hands keyboard messages to the focused target first
// (DispatchToKeyboardFocus) and everything else to the main window.
//
// Text input (SDL's text and editing events, behind which the system input method runs)
// is on only while a target holds the focus and is associated with the input method;
// password and digits-only controls switch it off, and the main window takes no text.
// The composition the input method shows while the player composes travels inside the
// IME messages; dispatching one makes it the current composition, which the focused
// control reads as it handles the message.

#include "platform/WindowMessages.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Flags of WM_IME_COMPOSITION's lparam.
inline constexpr std::intptr_t GCS_COMPSTR = 0x0008;
inline constexpr std::intptr_t GCS_COMPATTR = 0x0010;
inline constexpr std::intptr_t GCS_CURSORPOS = 0x0080;
inline constexpr std::intptr_t GCS_RESULTSTR = 0x0800;
// WM_IME_NOTIFY's wparam: the candidate list changed, was closed, was opened.
inline constexpr std::uintptr_t IMN_CHANGECANDIDATE = 3;
inline constexpr std::uintptr_t IMN_CLOSECANDIDATE = 4;
inline constexpr std::uintptr_t IMN_OPENCANDIDATE = 5;

// The caret blink interval the system reports, in milliseconds.
inline constexpr std::uint32_t kCaretBlinkMs = 530;
std::uint32_t GetCaretBlinkTime();

// A window besides the main one that can hold the keyboard focus.
class KeyboardTarget {
public:
    KeyboardTarget() = default;
    KeyboardTarget(const KeyboardTarget&) = delete;
    KeyboardTarget& operator=(const KeyboardTarget&) = delete;
    // A target that goes away while it holds the focus leaves no window focused.
    virtual ~KeyboardTarget();

    // The target's window procedure: true when the message was handled.
    virtual bool OnKeyboardMessage(std::uint32_t message, std::uintptr_t wparam,
                                   std::intptr_t lparam) = 0;

    // Whether the input method serves this target (on from creation). A change on the
    // focused target switches text input at once.
    void SetTextInputAssociated(bool associated);
    bool IsTextInputAssociated() const { return m_bTextInput; }

private:
    bool m_bTextInput = true;
};

// --- focus ---------------------------------------------------------------------------------
// Gives the focus to a target: the old holder (a target) receives WM_KILLFOCUS, the new one
// WM_SETFOCUS, and text input follows the new target's association. Null gives the focus
// to the main window.
void SetKeyboardFocus(KeyboardTarget* target);
// No window holds the focus any more (keys then reach the main window, which takes no text).
void RemoveKeyboardFocus();
// The target that holds the focus; null when the main window or no window has it.
KeyboardTarget* GetKeyboardFocus();
// Whether some window of the program holds the focus: false while the program is not the
// active application or after RemoveKeyboardFocus.
bool HasKeyboardFocus();
// Whether the program is the active application (as the last WM_ACTIVATE dispatched said;
// true until told otherwise).
bool IsApplicationActive();

// The pump's first step for every message it takes from the queue. WM_ACTIVATE is noted
// (deactivation takes the focus from every window; activation gives it to the main window)
// and passed on. A key message updates the key state as of the message (IsKeyDownAtMessage).
// A keyboard or IME message goes to the focused target, if any, and is then consumed
// (true); otherwise false and the main window handles it.
bool DispatchToKeyboardFocus(const WindowMessage& message);

// --- hand-over -----------------------------------------------------------------------------
// A control that a submit key (Enter, Tab) makes give up the focus passes the keyboard to
// the box its owner focuses next, and that takes a few frames of window events. Keyboard
// messages that arrive meanwhile are kept (DispatchToKeyboardFocus consumes them) instead of
// reaching the old box or the main window: the next target that takes the focus gets them,
// in order, through the message queue. When no target takes it within kHandOverFrames
// frames, or the program is deactivated, they go back into the queue for whoever holds the
// focus then. A player typing on right after Tab loses no character.
inline constexpr int kHandOverFrames = 4;
void BeginKeyboardHandOver();
bool IsKeyboardHandOverPending();
// The message pump's call after each frame: counts the hand-over's frames down.
void EndKeyboardFrame();

// Whether the virtual key was held as of the last key message dispatched (GetKeyState's
// view, which moves with the messages, not with the hardware).
bool IsKeyDownAtMessage(std::uint8_t virtualKey);
// Sets one key of that state (scripted input in tests).
void SetKeyDownAtMessage(std::uint8_t virtualKey, bool down);

// The main window's procedure, for messages a control sends on to its parent window (the
// application installs it; empty removes it). SendToMainWindow answers false without one.
using MainWindowProcedure =
    std::function<bool(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)>;
void SetMainWindowProcedure(MainWindowProcedure procedure);
bool SendToMainWindow(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

// --- text input and composition ------------------------------------------------------------
// Whether text input runs (SDL's text input, when the video part is up, follows it).
bool IsTextInputEnabled();
// Brings SDL's text input in line with the focus (SDL starts it on its own when the video
// part starts; the main window calls this once it exists).
void SyncTextInput();
// Drops the composition: the input method is stopped and started again (it forgets what
// was composed) and the composition becomes empty.
void CancelComposition();

// Where the composition stands on the window, in window pixels: the system's input method
// shows its candidate window beside it. A rectangle equal to the last one is not passed
// on again.
struct TextInputRect {
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
    std::int32_t m_iWidth = 0;
    std::int32_t m_iHeight = 0;
    bool operator==(const TextInputRect&) const = default;
};
void SetTextInputRect(const TextInputRect& rect);
// The last rectangle set (all zero before any).
const TextInputRect& GetTextInputRect();

// The composition as of the last IME message dispatched: code page 949 text and the
// cursor as a byte index into it.
struct ImeComposition {
    std::string m_kText;
    std::int32_t m_iCursor = 0;
};
const ImeComposition& GetComposition();

// The input method's conversion mode as the program set it (native = Hangul input). The
// system's input method keeps its own mode; the program's choice is stored only.
void SetImeNativeMode(bool native);
bool IsImeNativeMode();

// Every piece of focus, key and text-input state back to the start (tests).
void ResetKeyboardFocusState();

} // namespace platform
