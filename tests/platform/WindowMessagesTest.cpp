// SDL events turned into Windows-numbered messages through the one table, the queue,
// and the program's own key state.

#include "platform/WindowMessages.h"
#include "platform/KeyCodes.h"
#include "platform/KeyboardFocus.h"
#include "platform/VirtualKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

using namespace platform;

// Feeds hand-made SDL events to the translation and compares the messages that come out with what
// Windows would send. The helpers build the events, and Translate writes the resulting messages to
// an array and returns their count; one event may give none, one or several. Translation has a
// memory: the keys held down, whether Alt was used with another key, and an open composition all
// change what the next event gives, so the order of events within a test matters. The queue and
// the keyboard focus are shared state as well, which is why the fixture clears them around each
// test.
class WindowMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Paired with SDL_QuitSubSystem in TearDown, as SDL counts the users of a subsystem.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        ClearWindowMessages();
        // Keys left down by an earlier test would turn a first key-down into a repeat.
        ClearVirtualKeyState();
        ResetKeyboardFocusState();
    }
    void TearDown() override {
        ClearWindowMessages();
        ResetKeyboardFocusState();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    static std::size_t Translate(const SDL_Event& event, WindowMessage* out, std::size_t n = 8) {
        return TranslateSdlEvent(&event, out, n);
    }

    // The key a US keyboard reports for the scan code.
    static SDL_Keycode UsKey(SDL_Scancode scancode) {
        // Letters run in the same order in scan codes and key codes, so the distance from A
        // carries over.
        if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
            return SDLK_a + (scancode - SDL_SCANCODE_A);
        }
        // Stops at 9 because SDL's scan code for 0 comes after 9, while its key code comes before
        // 1. Zero therefore has its own case below.
        if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
            return SDLK_1 + (scancode - SDL_SCANCODE_1);
        }
        switch (scancode) {
        case SDL_SCANCODE_0:
            return SDLK_0;
        case SDL_SCANCODE_APOSTROPHE:
            return SDLK_QUOTE;
        case SDL_SCANCODE_SPACE:
            return SDLK_SPACE;
        case SDL_SCANCODE_RETURN:
            return SDLK_RETURN;
        case SDL_SCANCODE_TAB:
            return SDLK_TAB;
        case SDL_SCANCODE_ESCAPE:
            return SDLK_ESCAPE;
        case SDL_SCANCODE_BACKSPACE:
            return SDLK_BACKSPACE;
        default:
            return SDL_SCANCODE_TO_KEYCODE(scancode);
        }
    }
    // The modifiers are those the event claims. They are separate from the virtual keys that
    // translation records as down, so a test sets both when it holds Alt.
    static SDL_Event Key(std::uint32_t type, SDL_Scancode scancode, std::uint16_t mod = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = UsKey(scancode);
        event.key.keysym.mod = mod;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        return event;
    }
    // For a size event the two numbers are width and height; the other events here leave them at
    // 0.
    static SDL_Event Window(std::uint8_t windowEvent, int a = 0, int b = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = windowEvent;
        event.window.data1 = a;
        event.window.data2 = b;
        return event;
    }
};

TEST_F(WindowMessagesTest, TableRowsAreUniqueAndUseWindowsNumbers) {
    // Window events share one SDL type, so a row is identified by the type together with the
    // window event number.
    std::set<std::pair<std::uint32_t, std::int32_t>> keys;
    for (const EventTranslation& row : GetEventTranslationTable()) {
        EXPECT_TRUE(keys.insert({row.m_uiSdlType, row.m_iWindowEvent}).second) << row.m_pcName;
    }
    // Written as literals so that a changed constant fails here; the other tests compare constants
    // with themselves and would not notice.
    EXPECT_EQ(WM_DESTROY, 0x0002u);
    EXPECT_EQ(WM_SIZE, 0x0005u);
    EXPECT_EQ(WM_ACTIVATE, 0x0006u);
    EXPECT_EQ(WM_CLOSE, 0x0010u);
    EXPECT_EQ(WM_QUIT, 0x0012u);
    EXPECT_EQ(WM_KEYUP, 0x0101u);
    EXPECT_EQ(WM_SYSKEYDOWN, 0x0104u);
    EXPECT_EQ(WM_MOUSEMOVE, 0x0200u);
    EXPECT_EQ(WM_IME_NOTIFY, 0x0282u);
    EXPECT_EQ(WM_APP, 0x8000u);
}

TEST_F(WindowMessagesTest, WindowEventsBecomeTheirMessages) {
    struct Case {
        std::uint8_t m_ucEvent;
        int m_iA, m_iB;
        std::uint32_t m_uiMessage;
        std::uintptr_t m_uiWParam;
        std::intptr_t m_iLParam;
    };
    // For the size event the width goes in the low word and the height in the high word: 600 *
    // 65536 + 800 = 39322400.
    const Case cases[] = {
        {SDL_WINDOWEVENT_CLOSE, 0, 0, WM_CLOSE, 0, 0},
        {SDL_WINDOWEVENT_FOCUS_GAINED, 0, 0, WM_ACTIVATE, WA_ACTIVE, 0},
        {SDL_WINDOWEVENT_FOCUS_LOST, 0, 0, WM_ACTIVATE, WA_INACTIVE, 0},
        {SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600, WM_SIZE, SIZE_RESTORED, MakeLParam(800, 600)},
        {SDL_WINDOWEVENT_ENTER, 0, 0, WM_SETCURSOR, 0, 0},
        {SDL_WINDOWEVENT_EXPOSED, 0, 0, WM_PAINT, 0, 0},
    };
    for (const Case& c : cases) {
        WindowMessage out[2];
        // The cast prints the event as a number; as a byte it would be printed as a character.
        ASSERT_EQ(Translate(Window(c.m_ucEvent, c.m_iA, c.m_iB), out), 1u) << int(c.m_ucEvent);
        EXPECT_EQ(out[0].m_uiMessage, c.m_uiMessage);
        EXPECT_EQ(out[0].m_uiWParam, c.m_uiWParam);
        EXPECT_EQ(out[0].m_iLParam, c.m_iLParam);
    }
    WindowMessage out[2];
    // An event without a row is dropped and gives no message.
    EXPECT_EQ(Translate(Window(SDL_WINDOWEVENT_HIT_TEST), out), 0u);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL's quit gives the same request to close as the window's close button, not WM_QUIT.
    ASSERT_EQ(Translate(quit, out), 1u);
    EXPECT_EQ(out[0].m_uiMessage, WM_CLOSE);
    EXPECT_EQ(out[0].m_hWnd, nullptr);
}

TEST_F(WindowMessagesTest, KeysCarryVirtualKeysAndAltMakesSystemMessages) {
    WindowMessage out[2];
    // Enter also types its character ('\r', checked with the other typing keys).
    ASSERT_EQ(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), out), 2u);
    EXPECT_EQ(out[0].m_uiMessage, WM_KEYDOWN);
    EXPECT_EQ(out[0].m_uiWParam, VK_RETURN);
    EXPECT_TRUE(IsVirtualKeyDown(VK_RETURN));
    // Held down again: a repeat (bit 30 set).
    ASSERT_EQ(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), out), 2u);
    // The event does not set SDL's own repeat flag, so the repeat is known only because Enter was
    // already recorded as down.
    EXPECT_NE(out[0].m_iLParam & (1 << 30), 0);
    // A key-up gives its message even though no key-down for Print Screen came before it.
    ASSERT_EQ(Translate(Key(SDL_KEYUP, SDL_SCANCODE_PRINTSCREEN), out), 1u);
    EXPECT_EQ(out[0].m_uiMessage, WM_KEYUP);
    EXPECT_EQ(out[0].m_uiWParam, VK_SNAPSHOT);
    // As on Windows, F10 is a system key even without Alt.
    ASSERT_EQ(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_F10), out), 1u);
    EXPECT_EQ(out[0].m_uiMessage, WM_SYSKEYDOWN);
    ASSERT_EQ(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT), out), 1u);
    EXPECT_EQ(out[0].m_uiMessage, WM_SYSKEYDOWN);
    EXPECT_EQ(out[0].m_uiWParam, VK_MENU);
    // One message only: a letter pressed with Alt types no character here.
    ASSERT_EQ(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LALT), out), 1u);
    EXPECT_EQ(out[0].m_uiMessage, WM_SYSKEYDOWN);
    EXPECT_TRUE(IsVirtualKeyDown(VK_MENU) && IsVirtualKeyDown(VK_RETURN));
    ASSERT_EQ(Translate(Key(SDL_KEYUP, SDL_SCANCODE_RETURN), out), 1u);
    EXPECT_FALSE(IsVirtualKeyDown(VK_RETURN));
    // Losing the focus forgets every key.
    Translate(Window(SDL_WINDOWEVENT_FOCUS_LOST), out);
    EXPECT_FALSE(IsVirtualKeyDown(VK_MENU));
}

TEST_F(WindowMessagesTest, MouseAndTextEvents) {
    WindowMessage out[8];
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // A negative position, as when dragging past the left edge, is stored in a 16-bit half as
    // 0xFFFD and must be read back with its sign.
    motion.motion.x = -3;
    motion.motion.y = 700;
    motion.motion.state = SDL_BUTTON_LMASK;
    ASSERT_EQ(Translate(motion, out), 1u);
    EXPECT_EQ(out[0].m_uiMessage, WM_MOUSEMOVE);
    EXPECT_EQ(LParamX(out[0].m_iLParam), -3);
    EXPECT_EQ(LParamY(out[0].m_iLParam), 700);
    EXPECT_EQ(out[0].m_uiWParam, MK_LBUTTON);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    ASSERT_EQ(Translate(button, out), 1u);
    EXPECT_EQ(out[0].m_uiMessage, WM_RBUTTONDOWN);
    button.button.button = 7; // no row for extra buttons
    EXPECT_EQ(Translate(button, out), 0u);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The literal is split because a hex escape takes in every hex digit that follows, and "a" is
    // one.
    std::strcpy(text.text.text, "\xED\x95\x9C"
                                "a"); // "한a" in UTF-8
    // The seven bits of "a" stay one byte and "한" becomes two in code page 949, each sent as its
    // own message: 2 + 1 = 3.
    ASSERT_EQ(Translate(text, out), 3u);
    EXPECT_EQ(out[0].m_uiWParam, 0xC7u);
    EXPECT_EQ(out[1].m_uiWParam, 0xD1u);
    EXPECT_EQ(out[2].m_uiWParam, static_cast<std::uintptr_t>('a'));
    // A small buffer is never overrun.
    EXPECT_EQ(Translate(text, out, 1), 1u);
    EXPECT_EQ(TranslateSdlEvent(nullptr, out, 8), 0u);
}

TEST_F(WindowMessagesTest, QueueKeepsOrderAndPostedMessagesComeBeforeNewEvents) {
    PostWindowMessage(nullptr, WM_USER, 1, 2);
    // The 3 is the exit code, which arrives as the wParam of WM_QUIT. Posted second, it must also
    // come out second.
    PostQuitMessage(3);
    WindowMessage message;
    ASSERT_TRUE(PeekWindowMessage(message));
    EXPECT_EQ(message.m_uiMessage, WM_USER);
    EXPECT_EQ(message.m_iLParam, 2);
    ASSERT_TRUE(PeekWindowMessage(message));
    EXPECT_EQ(message.m_uiMessage, WM_QUIT);
    EXPECT_EQ(message.m_uiWParam, 3u);
    // Both messages were taken out by the peeks, and WM_QUIT is not delivered again.
    EXPECT_FALSE(PeekWindowMessage(message));
    // A waiting message makes the wait return at once.
    PostWindowMessage(nullptr, WM_USER, 0, 0);
    WaitForWindowMessage(5.0);
    // Waiting does not take the message; it is still there for the next peek.
    EXPECT_EQ(GetQueuedMessageCount(), 1u);
}

// A focused window that takes text, so that text input is on.
class WindowMessagesTextTarget : public KeyboardTarget {
public:
    bool OnKeyboardMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override { return true; }
};

TEST_F(WindowMessagesTest, KeyDownsTypeTheirCharactersAsTranslateMessageDoes) {
    struct Case {
        const char* m_pcName;
        SDL_Scancode m_eScancode;
        std::uint16_t m_usMod;
        bool m_bTextInput;
        int m_iCharacter; // -1: no WM_CHAR
    };
    // Ctrl with a letter types the letter's place in the alphabet, so V, the 22nd, gives 0x16.
    // With text input on, a plain letter gives no WM_CHAR here because SDL sends the text in an
    // event of its own, and the letter would be typed twice. With it off, the character is worked
    // out from key and modifiers, where Shift and Caps Lock together cancel out.
    const Case cases[] = {
        {"Enter", SDL_SCANCODE_RETURN, 0, true, '\r'},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, 0, true, '\r'},
        {"Tab", SDL_SCANCODE_TAB, KMOD_LSHIFT, true, '\t'},
        {"Escape", SDL_SCANCODE_ESCAPE, 0, true, 0x1B},
        {"Backspace", SDL_SCANCODE_BACKSPACE, 0, true, 0x08},
        {"Ctrl+Backspace", SDL_SCANCODE_BACKSPACE, KMOD_LCTRL, true, 0x7F},
        {"Ctrl+V", SDL_SCANCODE_V, KMOD_RCTRL, true, 0x16},
        {"Ctrl+C with text input off", SDL_SCANCODE_C, KMOD_LCTRL, false, 0x03},
        {"a letter while SDL sends the text", SDL_SCANCODE_A, 0, true, -1},
        {"a letter with text input off", SDL_SCANCODE_A, 0, false, 'a'},
        {"Shift", SDL_SCANCODE_A, KMOD_LSHIFT, false, 'A'},
        {"Caps Lock", SDL_SCANCODE_A, KMOD_CAPS, false, 'A'},
        {"Shift with Caps Lock", SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_CAPS, false, 'a'},
        {"a shifted digit", SDL_SCANCODE_1, KMOD_RSHIFT, false, '!'},
        {"a shifted quote", SDL_SCANCODE_APOSTROPHE, KMOD_LSHIFT, false, '"'},
        {"space", SDL_SCANCODE_SPACE, 0, false, ' '},
        {"keypad digit with Num Lock", SDL_SCANCODE_KP_7, KMOD_NUM, false, '7'},
        {"keypad digit without Num Lock", SDL_SCANCODE_KP_7, 0, false, -1},
        {"a function key", SDL_SCANCODE_F5, 0, false, -1},
        {"Delete", SDL_SCANCODE_DELETE, 0, false, -1},
    };
    WindowMessagesTextTarget target;
    for (const Case& c : cases) {
        // Text input follows the focus: on with a target that takes text, off with none.
        SetKeyboardFocus(c.m_bTextInput ? &target : nullptr);
        // Checks the starting point of the case, since the expected character depends on it.
        ASSERT_EQ(IsTextInputEnabled(), c.m_bTextInput) << c.m_pcName;
        WindowMessage out[4];
        const std::size_t n = Translate(Key(SDL_KEYDOWN, c.m_eScancode, c.m_usMod), out, 4);
        // Several cases press the same key. Clearing makes each press a first one; the messages
        // are already in out.
        ClearVirtualKeyState();
        ASSERT_GE(n, 1u) << c.m_pcName;
        EXPECT_EQ(out[0].m_uiMessage, WM_KEYDOWN) << c.m_pcName;
        if (c.m_iCharacter < 0) {
            EXPECT_EQ(n, 1u) << c.m_pcName;
            // Nothing was typed, so there is no second message to look at.
            continue;
        }
        ASSERT_EQ(n, 2u) << c.m_pcName;
        EXPECT_EQ(out[1].m_uiMessage, WM_CHAR) << c.m_pcName;
        EXPECT_EQ(out[1].m_uiWParam, static_cast<std::uintptr_t>(c.m_iCharacter)) << c.m_pcName;
        // A key-up never types.
        EXPECT_EQ(Translate(Key(SDL_KEYUP, c.m_eScancode, c.m_usMod), out, 4), 1u) << c.m_pcName;
    }
    // The target is a local object, so the focus must let go of it before it is destroyed.
    SetKeyboardFocus(nullptr);
}

TEST_F(WindowMessagesTest, AltReleasedAfterAnotherKeyIsAPlainKeyUp) {
    WindowMessage out[4];
    // Alt alone: system key-down and key-up.
    Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT), out);
    // The modifiers are 0 here, as Alt is no longer held in the event that reports its release.
    ASSERT_EQ(Translate(Key(SDL_KEYUP, SDL_SCANCODE_LALT), out), 1u);
    EXPECT_EQ(out[0].m_uiMessage, WM_SYSKEYUP);
    // Alt+1: the digit is a system key, and the Alt released after it a plain key-up.
    Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT), out);
    ASSERT_EQ(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_1, KMOD_LALT), out), 1u);
    EXPECT_EQ(out[0].m_uiMessage, WM_SYSKEYDOWN);
    // Released while Alt is still held, so the Alt key-up below is the last event of the
    // combination.
    Translate(Key(SDL_KEYUP, SDL_SCANCODE_1, KMOD_LALT), out);
    ASSERT_EQ(Translate(Key(SDL_KEYUP, SDL_SCANCODE_LALT), out), 1u);
    EXPECT_EQ(out[0].m_uiMessage, WM_KEYUP);
    EXPECT_EQ(out[0].m_uiWParam, VK_MENU);
    // The next Alt starts afresh.
    Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RALT, KMOD_RALT), out);
    Translate(Key(SDL_KEYUP, SDL_SCANCODE_RALT), out);
    EXPECT_EQ(out[0].m_uiMessage, WM_SYSKEYUP);
}

TEST_F(WindowMessagesTest, EditingEventsBecomeTheCompositionMessages) {
    // The start is the cursor as SDL counts it, in characters and not in bytes.
    auto editing = [](const char* utf8, int start) {
        SDL_Event event{};
        event.type = SDL_TEXTEDITING;
        std::strcpy(event.edit.text, utf8);
        event.edit.start = start;
        return event;
    };
    WindowMessage out[8];
    // "ㅎ": the composition starts.
    ASSERT_EQ(Translate(editing("\xE3\x85\x8E", 1), out), 2u);
    EXPECT_EQ(out[0].m_uiMessage, WM_IME_STARTCOMPOSITION);
    EXPECT_EQ(out[1].m_uiMessage, WM_IME_COMPOSITION);
    EXPECT_NE(out[1].m_iLParam & GCS_COMPSTR, 0);
    EXPECT_STREQ(out[1].m_acImeText, "\xA4\xBE");
    // One character before the cursor is two bytes in code page 949.
    EXPECT_EQ(out[1].m_iImeCursor, 2);
    // "가a" with the cursor after "가": a byte index in code page 949.
    ASSERT_EQ(Translate(editing("\xEA\xB0\x80" "a", 1), out), 1u);
    EXPECT_STREQ(out[0].m_acImeText, "\xB0\xA1" "a");
    // Stands after "가" and before "a"; the end of the text would be 3.
    EXPECT_EQ(out[0].m_iImeCursor, 2);
    // The commit "한": the result, the end, then its two bytes.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xED\x95\x9C");
    // Without an open composition, the same text gives only its two character messages.
    ASSERT_EQ(Translate(text, out), 4u);
    EXPECT_EQ(out[0].m_uiMessage, WM_IME_COMPOSITION);
    // An exact match: the result flag must come alone, without the flag of a running composition.
    EXPECT_EQ(out[0].m_iLParam, GCS_RESULTSTR);
    EXPECT_EQ(out[1].m_uiMessage, WM_IME_ENDCOMPOSITION);
    EXPECT_EQ(out[2].m_uiWParam, 0xC7u);
    EXPECT_EQ(out[3].m_uiWParam, 0xD1u);
    // The empty editing event that follows a commit says nothing more.
    EXPECT_EQ(Translate(editing("", 0), out), 0u);
    // A composition emptied without a commit ends; text that code page 949 lacks ends it too.
    Translate(editing("x", 1), out);
    // The same empty event as above now gives a message, because "x" had opened a composition.
    ASSERT_EQ(Translate(editing("", 0), out), 1u);
    EXPECT_EQ(out[0].m_uiMessage, WM_IME_ENDCOMPOSITION);
    Translate(editing("x", 1), out);
    // An emoji has no form in code page 949, so nothing is left to show and the composition
    // closes.
    ASSERT_EQ(Translate(editing("\xF0\x9F\x98\x80", 1), out), 1u);
    EXPECT_EQ(out[0].m_uiMessage, WM_IME_ENDCOMPOSITION);
    // A composition the input method was told to drop is forgotten: the next one starts.
    Translate(editing("x", 1), out);
    CancelComposition();
    // Two messages mean a new start; had "x" still been open, there would be one. This also leaves
    // "y" open, so the commit below has four messages to offer and room for one.
    EXPECT_EQ(Translate(editing("y", 1), out), 2u);
    // A small buffer is never overrun.
    EXPECT_EQ(Translate(text, out, 1), 1u);
}

} // namespace
