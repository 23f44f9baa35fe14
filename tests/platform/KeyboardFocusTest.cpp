// The keyboard focus: which window hears the keys, text input following the focused
// window, the program's activation, and the composition as of the message dispatched.

#include "platform/KeyboardFocus.h"
#include "platform/Clipboard.h"
#include "platform/Cp949.h"
#include "platform/VirtualKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace platform;

// A target that logs "<name>:<message>" and what the composition was while it handled one.
class FocusLogTarget : public KeyboardTarget {
public:
    FocusLogTarget(std::vector<std::string>& log, const char* name) : m_kLog(log), m_pcName(name) {}

    bool OnKeyboardMessage(std::uint32_t message, std::uintptr_t wparam, std::intptr_t) override {
        std::string entry = std::string(m_pcName) + ":" + std::to_string(message);
        if (message == WM_CHAR || message == WM_KEYDOWN) {
            entry += "/" + std::to_string(wparam);
        }
        if (message == WM_IME_COMPOSITION) {
            entry += "/" + GetComposition().m_kText + "@" + std::to_string(GetComposition().m_iCursor);
        }
        m_kLog.push_back(entry);
        return true;
    }

private:
    std::vector<std::string>& m_kLog;
    const char* m_pcName;
};

WindowMessage FocusMessage(std::uint32_t id, std::uintptr_t wparam = 0, std::intptr_t lparam = 0) {
    WindowMessage message;
    message.m_uiMessage = id;
    message.m_uiWParam = wparam;
    message.m_iLParam = lparam;
    return message;
}

std::string FocusEntry(const char* name, std::uint32_t message) {
    return std::string(name) + ":" + std::to_string(message);
}

class KeyboardFocusTest : public ::testing::Test {
protected:
    void SetUp() override { ResetKeyboardFocusState(); }
    void TearDown() override { ResetKeyboardFocusState(); }

    std::vector<std::string> m_kLog;
    FocusLogTarget m_kFirst{m_kLog, "first"};
    FocusLogTarget m_kSecond{m_kLog, "second"};
};

TEST_F(KeyboardFocusTest, FocusMovesTellBothWindowsAndTextInputFollows) {
    EXPECT_TRUE(HasKeyboardFocus()); // the main window's
    EXPECT_FALSE(IsTextInputEnabled());
    SetKeyboardFocus(&m_kFirst);
    EXPECT_EQ(GetKeyboardFocus(), &m_kFirst);
    EXPECT_TRUE(IsTextInputEnabled());
    m_kSecond.SetTextInputAssociated(false);
    SetKeyboardFocus(&m_kSecond);
    EXPECT_FALSE(IsTextInputEnabled());
    // A change of the focused window's association acts at once.
    m_kSecond.SetTextInputAssociated(true);
    EXPECT_TRUE(IsTextInputEnabled());
    SetKeyboardFocus(nullptr);
    EXPECT_FALSE(IsTextInputEnabled());
    EXPECT_TRUE(HasKeyboardFocus());
    SetKeyboardFocus(&m_kFirst);
    RemoveKeyboardFocus();
    EXPECT_FALSE(HasKeyboardFocus());
    EXPECT_EQ(GetKeyboardFocus(), nullptr);
    const std::vector<std::string> expected = {
        FocusEntry("first", WM_SETFOCUS),  FocusEntry("first", WM_KILLFOCUS), FocusEntry("second", WM_SETFOCUS),
        FocusEntry("second", WM_KILLFOCUS), FocusEntry("first", WM_SETFOCUS), FocusEntry("first", WM_KILLFOCUS),
    };
    EXPECT_EQ(m_kLog, expected);
}

TEST_F(KeyboardFocusTest, KeyboardMessagesGoToTheFocusedWindowOnly) {
    // Without a focused window the main window handles everything.
    EXPECT_FALSE(DispatchToKeyboardFocus(FocusMessage(WM_CHAR, 'a')));
    SetKeyboardFocus(&m_kFirst);
    m_kLog.clear();
    EXPECT_TRUE(DispatchToKeyboardFocus(FocusMessage(WM_KEYDOWN, 'A')));
    EXPECT_TRUE(DispatchToKeyboardFocus(FocusMessage(WM_CHAR, 'a')));
    EXPECT_TRUE(DispatchToKeyboardFocus(FocusMessage(WM_IME_NOTIFY, 4)));
    EXPECT_FALSE(DispatchToKeyboardFocus(FocusMessage(WM_MOUSEMOVE)));
    EXPECT_FALSE(DispatchToKeyboardFocus(FocusMessage(WM_SIZE)));
    const std::vector<std::string> expected = {
        FocusEntry("first", WM_KEYDOWN) + "/65", FocusEntry("first", WM_CHAR) + "/97",
        FocusEntry("first", WM_IME_NOTIFY)};
    EXPECT_EQ(m_kLog, expected);
}

TEST_F(KeyboardFocusTest, DeactivationTakesTheFocusAndActivationGivesItToTheMainWindow) {
    SetKeyboardFocus(&m_kFirst);
    m_kLog.clear();
    EXPECT_FALSE(DispatchToKeyboardFocus(FocusMessage(WM_ACTIVATE, WA_INACTIVE)));
    EXPECT_EQ(m_kLog, std::vector<std::string>{FocusEntry("first", WM_KILLFOCUS)});
    EXPECT_FALSE(IsApplicationActive());
    EXPECT_FALSE(HasKeyboardFocus());
    EXPECT_FALSE(IsTextInputEnabled());
    EXPECT_FALSE(DispatchToKeyboardFocus(FocusMessage(WM_CHAR, 'a')));
    // While inactive no window hears the keys and no text comes, whoever holds the focus.
    SetKeyboardFocus(&m_kSecond);
    EXPECT_EQ(GetKeyboardFocus(), nullptr);
    EXPECT_FALSE(IsTextInputEnabled());
    EXPECT_FALSE(DispatchToKeyboardFocus(FocusMessage(WM_ACTIVATE, WA_CLICKACTIVE)));
    EXPECT_TRUE(IsApplicationActive());
    EXPECT_TRUE(HasKeyboardFocus());
    EXPECT_EQ(GetKeyboardFocus(), nullptr); // the main window has it
}

TEST_F(KeyboardFocusTest, KeyStateMovesWithTheDispatchedMessages) {
    DispatchToKeyboardFocus(FocusMessage(WM_KEYDOWN, VK_SHIFT));
    EXPECT_TRUE(IsKeyDownAtMessage(VK_SHIFT));
    DispatchToKeyboardFocus(FocusMessage(WM_SYSKEYDOWN, VK_MENU));
    EXPECT_TRUE(IsKeyDownAtMessage(VK_MENU));
    SetKeyboardFocus(&m_kFirst);
    DispatchToKeyboardFocus(FocusMessage(WM_KEYUP, VK_SHIFT));
    EXPECT_FALSE(IsKeyDownAtMessage(VK_SHIFT));
    // Deactivation forgets every key.
    DispatchToKeyboardFocus(FocusMessage(WM_ACTIVATE, WA_INACTIVE));
    EXPECT_FALSE(IsKeyDownAtMessage(VK_MENU));
}

TEST_F(KeyboardFocusTest, TheCompositionIsTheOneOfTheMessageBeingHandled) {
    SetKeyboardFocus(&m_kFirst);
    m_kLog.clear();
    WindowMessage composition = FocusMessage(WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_CURSORPOS);
    std::strcpy(composition.m_acImeText, "ab");
    composition.m_iImeCursor = 7; // past the end: held to the end
    DispatchToKeyboardFocus(composition);
    EXPECT_EQ(GetComposition().m_kText, "ab");
    EXPECT_EQ(GetComposition().m_iCursor, 2);
    // A result carries no composition and leaves the last one; the end empties it.
    DispatchToKeyboardFocus(FocusMessage(WM_IME_COMPOSITION, 0, GCS_RESULTSTR));
    EXPECT_EQ(GetComposition().m_kText, "ab");
    DispatchToKeyboardFocus(FocusMessage(WM_IME_ENDCOMPOSITION));
    EXPECT_EQ(GetComposition().m_kText, "");
    // A text that fills the whole room is read without running past it.
    std::memset(composition.m_acImeText, 'x', kImeTextSize);
    DispatchToKeyboardFocus(composition);
    EXPECT_EQ(GetComposition().m_kText, std::string(kImeTextSize - 1, 'x'));
    ASSERT_GE(m_kLog.size(), 1u);
    EXPECT_EQ(m_kLog[0], FocusEntry("first", WM_IME_COMPOSITION) + "/ab@2");
    CancelComposition();
    EXPECT_EQ(GetComposition().m_kText, "");
}

TEST_F(KeyboardFocusTest, AFocusedWindowThatGoesAwayLeavesNoWindowFocused) {
    auto target = std::make_unique<FocusLogTarget>(m_kLog, "gone");
    SetKeyboardFocus(target.get());
    EXPECT_TRUE(IsTextInputEnabled());
    target.reset();
    EXPECT_EQ(GetKeyboardFocus(), nullptr);
    EXPECT_FALSE(HasKeyboardFocus());
    EXPECT_FALSE(IsTextInputEnabled());
    // The next focus change does not reach the freed window.
    SetKeyboardFocus(&m_kFirst);
    EXPECT_EQ(m_kLog.back(), FocusEntry("first", WM_SETFOCUS));
}

TEST_F(KeyboardFocusTest, MessagesSentOnToTheMainWindow) {
    EXPECT_FALSE(SendToMainWindow(WM_KEYUP, VK_SNAPSHOT, 0));
    std::vector<std::uint32_t> seen;
    SetMainWindowProcedure([&](std::uint32_t message, std::uintptr_t wparam, std::intptr_t) {
        seen.push_back(message);
        return wparam == VK_SNAPSHOT;
    });
    EXPECT_TRUE(SendToMainWindow(WM_KEYUP, VK_SNAPSHOT, 0));
    EXPECT_FALSE(SendToMainWindow(WM_KEYUP, 'A', 0));
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{WM_KEYUP, WM_KEYUP}));
    SetMainWindowProcedure(nullptr);
    EXPECT_FALSE(SendToMainWindow(WM_KEYUP, VK_SNAPSHOT, 0));
}

// With SDL's video part up, SDL's own text input follows, and the clipboard is SDL's.
TEST_F(KeyboardFocusTest, SdlTextInputAndClipboardFollowUnderTheVideoPart) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SyncTextInput();
    EXPECT_FALSE(SDL_IsTextInputActive());
    SetKeyboardFocus(&m_kFirst);
    EXPECT_TRUE(SDL_IsTextInputActive());
    CancelComposition(); // stopped and started again
    EXPECT_TRUE(SDL_IsTextInputActive());
    m_kFirst.SetTextInputAssociated(false);
    EXPECT_FALSE(SDL_IsTextInputActive());

    // "한" and an emoji code page 949 lacks, which comes back as '?'.
    ASSERT_TRUE(SetClipboardText("\xC7\xD1"));
    char* utf8 = SDL_GetClipboardText();
    ASSERT_NE(utf8, nullptr);
    EXPECT_STREQ(utf8, "\xED\x95\x9C");
    SDL_free(utf8);
    ASSERT_EQ(SDL_SetClipboardText("a\xF0\x9F\x98\x80" "b"), 0);
    std::string text;
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_EQ(text, "a?b");
    SDL_SetClipboardText("");
    EXPECT_FALSE(GetClipboardText(text));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace

// After a submit key the keyboard is being handed to another box: what is typed
// meanwhile is kept and reaches the box that takes the focus, in order, through the
// message queue; without a taker it goes back to the queue after a few frames, for the
// main window.
TEST_F(KeyboardFocusTest, KeysTypedDuringAHandOverReachTheNextFocusedWindow) {
    const auto pump = [] {
        std::vector<std::uint32_t> mainWindow;
        WindowMessage message;
        while (PeekWindowMessage(message)) {
            if (!DispatchToKeyboardFocus(message)) {
                mainWindow.push_back(static_cast<std::uint32_t>(message.m_uiWParam));
            }
        }
        return mainWindow;
    };
    ClearWindowMessages();
    SetKeyboardFocus(&m_kFirst);
    BeginKeyboardHandOver();
    EXPECT_TRUE(DispatchToKeyboardFocus(FocusMessage(WM_CHAR, 'a')));
    SetKeyboardFocus(nullptr); // the old box lets go
    EXPECT_TRUE(DispatchToKeyboardFocus(FocusMessage(WM_CHAR, 'b')));
    EndKeyboardFrame();
    m_kLog.clear();
    SetKeyboardFocus(&m_kSecond);
    EXPECT_FALSE(IsKeyboardHandOverPending());
    EXPECT_TRUE(pump().empty());
    const std::vector<std::string> expected = {FocusEntry("second", WM_SETFOCUS),
                                               FocusEntry("second", WM_CHAR) + "/97",
                                               FocusEntry("second", WM_CHAR) + "/98"};
    EXPECT_EQ(m_kLog, expected);

    // Nobody takes the keyboard: the kept keys go to the main window after the frames.
    SetKeyboardFocus(nullptr);
    BeginKeyboardHandOver();
    EXPECT_TRUE(DispatchToKeyboardFocus(FocusMessage(WM_CHAR, 'c')));
    for (int frame = 1; frame < kHandOverFrames; ++frame) {
        EndKeyboardFrame();
        EXPECT_TRUE(pump().empty()) << "frame " << frame;
    }
    EndKeyboardFrame();
    EXPECT_EQ(pump(), std::vector<std::uint32_t>{'c'});

    // Deactivation ends it at once.
    BeginKeyboardHandOver();
    EXPECT_TRUE(DispatchToKeyboardFocus(FocusMessage(WM_CHAR, 'd')));
    DispatchToKeyboardFocus(FocusMessage(WM_ACTIVATE, WA_INACTIVE));
    EXPECT_FALSE(IsKeyboardHandOverPending());
    EXPECT_EQ(pump(), std::vector<std::uint32_t>{'d'});
}
