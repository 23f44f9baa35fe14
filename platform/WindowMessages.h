#pragma once
// Window messages with their Windows numbers, a per-process message queue and the
// translation of SDL's events into those messages. The application's message pump reads
// one message at a time (PeekWindowMessage); when the queue is empty it drains SDL's
// event queue through one translation table, and only then reports that nothing waits.
// Posted messages (PostWindowMessage, PostQuitMessage) join the same queue.
//
// The window handle (HWND) is the SDL window the message belongs to.

#include "platform/D3D9Types.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

inline constexpr std::uint32_t WM_NULL = 0x0000;
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_MOVE = 0x0003;
inline constexpr std::uint32_t WM_SIZE = 0x0005;
inline constexpr std::uint32_t WM_ACTIVATE = 0x0006;
inline constexpr std::uint32_t WM_SETFOCUS = 0x0007;
inline constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012;
inline constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;
inline constexpr std::uint32_t WM_SETCURSOR = 0x0020;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr std::uint32_t WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr std::uint32_t WM_IME_ENDCOMPOSITION = 0x010E;
inline constexpr std::uint32_t WM_IME_COMPOSITION = 0x010F;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr std::uint32_t WM_IME_SETCONTEXT = 0x0281;
inline constexpr std::uint32_t WM_IME_NOTIFY = 0x0282;
inline constexpr std::uint32_t WM_IME_CONTROL = 0x0283;
inline constexpr std::uint32_t WM_IME_COMPOSITIONFULL = 0x0284;
inline constexpr std::uint32_t WM_IME_SELECT = 0x0285;
inline constexpr std::uint32_t WM_IME_CHAR = 0x0286;
inline constexpr std::uint32_t WM_IME_REQUEST = 0x0288;
inline constexpr std::uint32_t WM_IME_KEYDOWN = 0x0290;
inline constexpr std::uint32_t WM_IME_KEYUP = 0x0291;
inline constexpr std::uint32_t WM_CUT = 0x0300;
inline constexpr std::uint32_t WM_COPY = 0x0301;
inline constexpr std::uint32_t WM_PASTE = 0x0302;
inline constexpr std::uint32_t WM_USER = 0x0400;
inline constexpr std::uint32_t WM_APP = 0x8000;

// WM_ACTIVATE's low word.
inline constexpr std::uint32_t WA_INACTIVE = 0;
inline constexpr std::uint32_t WA_ACTIVE = 1;
inline constexpr std::uint32_t WA_CLICKACTIVE = 2;
// WM_SIZE's wparam.
inline constexpr std::uint32_t SIZE_RESTORED = 0;
inline constexpr std::uint32_t SIZE_MINIMIZED = 1;
inline constexpr std::uint32_t SIZE_MAXIMIZED = 2;
// Mouse-button bits of the mouse messages' wparam.
inline constexpr std::uint32_t MK_LBUTTON = 0x0001;
inline constexpr std::uint32_t MK_RBUTTON = 0x0002;
inline constexpr std::uint32_t MK_MBUTTON = 0x0010;

// Packs two 16-bit values the way lparam carries them.
inline constexpr std::intptr_t MakeLParam(std::int32_t low, std::int32_t high) {
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(low) & 0xFFFFu) |
                                      ((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16));
}
inline constexpr std::int32_t LowWord(std::uintptr_t value) {
    return static_cast<std::int32_t>(value & 0xFFFFu);
}
inline constexpr std::int32_t HighWord(std::uintptr_t value) {
    return static_cast<std::int32_t>((value >> 16) & 0xFFFFu);
}
// The signed coordinate halves of a mouse message's lparam.
inline constexpr std::int32_t LParamX(std::intptr_t value) {
    return static_cast<std::int16_t>(value & 0xFFFF);
}
inline constexpr std::int32_t LParamY(std::intptr_t value) {
    return static_cast<std::int16_t>((value >> 16) & 0xFFFF);
}

// Room of the composition an IME message carries, terminator included. SDL's editing
// events hold at most 31 bytes of UTF-8, which never take more bytes in code page 949.
inline constexpr std::size_t kImeTextSize = 32;

struct WindowMessage {
    HWND m_hWnd = nullptr;
    std::uint32_t m_uiMessage = WM_NULL;
    std::uintptr_t m_uiWParam = 0;
    std::intptr_t m_iLParam = 0;
    // WM_IME_COMPOSITION only: the composition (code page 949, zero-terminated) and the
    // input method's cursor in it as a byte index.
    char m_acImeText[kImeTextSize] = {};
    std::int32_t m_iImeCursor = 0;
};

// The most messages one SDL event becomes (a text event of 31 bytes ending a composition).
inline constexpr std::size_t kMaxMessagesPerEvent = 34;

// Appends a message to the queue (it is read after the messages already waiting).
void PostWindowMessage(HWND window, std::uint32_t message, std::uintptr_t wparam,
                       std::intptr_t lparam);
// Appends a whole message (an IME message with its composition) to the queue.
void PostWindowMessage(const WindowMessage& message);
// Puts messages back in front of the queue, in their order: they are read before every
// message already waiting.
void ReturnWindowMessages(std::span<const WindowMessage> messages);
// Posts WM_QUIT with the exit code as wparam.
void PostQuitMessage(std::int32_t exitCode);
// Takes the oldest waiting message; when none waits, first moves every pending SDL event
// through the translation table into the queue. False when still nothing waits.
bool PeekWindowMessage(WindowMessage& message);
// Whether the last focus event the queue took for the window (through PeekWindowMessage)
// said it gained the keyboard focus. Video drivers without a window system (the headless
// one of the tests) keep no focus of their own: for them the events are all there is.
bool LastFocusEventGained(HWND window);
// Messages waiting in the queue (SDL's own queue not counted).
std::size_t GetQueuedMessageCount();
// Drops every waiting message (SDL's own queue untouched).
void ClearWindowMessages();

// Sleeps until an SDL event arrives, a message is posted or the time runs out (seconds;
// at most one second; nothing when not positive). Never spins.
void WaitForWindowMessage(double seconds);

// One row of the translation table: an SDL event type (and, for window events, the
// window event id; -1 for any) to the Windows message it becomes.
struct EventTranslation {
    std::uint32_t m_uiSdlType;
    std::int32_t m_iWindowEvent;
    std::uint32_t m_uiMessage;
    const char* m_pcName;
};
std::span<const EventTranslation> GetEventTranslationTable();

// Translates one SDL event (an SDL_Event) into up to `capacity` messages; returns how
// many were written (0 for events the program does not take as messages).
//
// As Windows' TranslateMessage does, a key-down that types a character is followed by its
// WM_CHAR: Enter ('\r'), Tab, Escape, Backspace (Ctrl+Backspace gives 127) and Ctrl with a
// letter (1-26) always, since SDL sends no text for them; printable keys only while text
// input is off, since SDL then sends no text at all. SDL's text events give one WM_CHAR per
// code page 949 byte; its editing events give the input method's start, composition and
// end messages. Alt released after another key went down with it is WM_KEYUP, released
// alone WM_SYSKEYUP.
std::size_t TranslateSdlEvent(const void* sdlEvent, WindowMessage* out, std::size_t capacity);

// The program's own key state, kept from the key events that passed through the
// translation (pushed events included, which SDL's keyboard state does not see): whether
// the virtual key is down now, as GetAsyncKeyState's high bit tells.
bool IsVirtualKeyDown(std::uint8_t virtualKey);
// Forgets every key (focus lost).
void ClearVirtualKeyState();
// Sets one key's state directly (scripted input in tests and tools).
void SetVirtualKeyState(std::uint8_t virtualKey, bool down);

// The translation follows the input method's compositions (a text event that ends one is
// preceded by the composition's result and end messages). Forgets a composition in
// progress (the input method was told to drop it).
void ForgetComposition();

} // namespace platform
