// The hidden edit controls: the events they post to their owner for keys, characters and
// compositions, submits, the byte limit and styles, and the IME controller.

#include "ui/RkEditWin.h"
#include "platform/Clipboard.h"
#include "platform/KeyboardFocus.h"
#include "platform/TextEditModel.h"
#include "platform/VirtualKeys.h"
#include "tests/ui/EditTestSupport.h"
#include "tests/ui/FontTestSupport.h"
#include "tests/ui/WinTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace platform;

// Drives the plain and the IME edit control through window messages and compares what the owner
// hears, the text and the submitted text. MakeControl gives a control the recording owner and the
// keyboard focus; Send dispatches messages to whatever holds the focus and then runs the manager's
// queue, so the log is read only after it. Focus state and clipboard are shared by the whole
// process, so the fixture resets both around each test. Several tests make more than one control,
// and the one made last receives the messages.
struct EditWinMessage {
    std::uint32_t m_uiMessage;
    std::uintptr_t m_uiWParam;
};

std::vector<EditWinMessage> EditWinChars(const std::string& text) {
    std::vector<EditWinMessage> messages;
    for (char c : text) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed. A
        // double-byte character is sent as two WM_CHAR messages, one for each byte.
        messages.push_back({WM_CHAR, static_cast<std::uint8_t>(c)});
    }
    return messages;
}

// A key pressed and released with the character it types, as the pump delivers them.
std::vector<EditWinMessage> EditWinStroke(std::uint8_t virtualKey, std::uint8_t character) {
    std::vector<EditWinMessage> messages{{WM_KEYDOWN, virtualKey}};
    // A zero character stands for a key that types nothing: only the key-down and the key-up are
    // sent.
    if (character) {
        messages.push_back({WM_CHAR, character});
    }
    messages.push_back({WM_KEYUP, virtualKey});
    return messages;
}

class RkEditWinTest : public WinMgrTest {
protected:
    void SetUp() override {
        WinMgrTest::SetUp();
        ResetKeyboardFocusState();
        SetClipboardText("");
        m_pkOwner = new EditEventLog;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an
        // unregistered owner.
        ASSERT_TRUE(m_kMgr.Register(m_pkOwner));
        m_pkOwner->Create(0, 0, 100, 20, nullptr, "owner", 0);
    }
    void TearDown() override {
        ResetKeyboardFocusState();
        SetClipboardText("");
        WinMgrTest::TearDown();
    }

    // A control owned by the recorder and holding the focus.
    RkEditWinPtr MakeControl(bool ime, std::uint32_t style, int flags, int maxLength,
                             bool clearOnSubmit) {
        // Neither control gets a font here, which is why the overflow test builds its own. The
        // extra true makes the IME control give up the focus on system keys, as the test of Alt
        // and system keys expects.
        RkEditWinPtr control =
            ime ? RkImeEditWin::New(WS_CHILD_VISIBLE | style, flags, maxLength, clearOnSubmit,
                                    nullptr, nullptr, true)
                : RkEditWin::New(WS_CHILD_VISIBLE | style, flags, maxLength, clearOnSubmit,
                                 nullptr, nullptr);
        control->SetOwnerWin(m_pkOwner);
        // Takes the focus from any control made earlier, so the next Send goes to this one.
        control->SetFocus();
        return control;
    }

    // Dispatches as the pump does, then delivers the queued events.
    void Send(const std::vector<EditWinMessage>& messages) {
        for (const EditWinMessage& m : messages) {
            WindowMessage message;
            message.m_uiMessage = m.m_uiMessage;
            message.m_uiWParam = m.m_uiWParam;
            DispatchToKeyboardFocus(message);
        }
        // Run once for the whole batch: the control has handled every message of it before the
        // owner hears of the first.
        m_kMgr.ProcessRequests();
    }

    // Set anew by each SetUp. It is a raw pointer and holds no reference of its own.
    EditEventLog* m_pkOwner = nullptr;
};

TEST_F(RkEditWinTest, EventsOfKeysCharactersAndSubmits) {
    struct Case {
        const char* m_pcName;
        bool m_bIme;
        std::uint32_t m_uiStyle;
        // Bits for the keys that may submit: 1 for Enter, 2 for Tab, 4 for Escape. 7 allows all
        // three and 0 none.
        int m_iFlags;
        // Counted in bytes, so a double-byte character uses up two.
        int m_iMaxLength;
        bool m_bClear;
        std::vector<EditWinMessage> m_kMessages;
        std::vector<std::string> m_kEvents;
        std::string m_kText;
        std::string m_kSubmitted;
    };
    // Two bytes long. With a limit of 3, "a" and one of these fill the control and the second is
    // dropped whole, yet all five bytes sent still post their "3/0".
    const std::string han = fonttest::kHan;
    const std::vector<EditWinMessage> typedA = {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}};
    // Takes its first list by value and appends to that copy, so typedA and nested results can be
    // passed without being changed.
    auto then = [](std::vector<EditWinMessage> a, const std::vector<EditWinMessage>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // In a "4/n" event n is the bit of the key that submitted. Traced for Enter on the plain
    // control: "h" and "i" post "3/0" each, the Enter stroke posts a third "3/0" and then "4/1". A
    // Tab stroke adds no "3/0", so its case has only two before "4/2". The IME control posts
    // nothing for bare characters, so "hi" and Enter give "4/1" alone.
    const Case cases[] = {
        {"a typed character: key-down and character", false, 0, 7, 32, false, typedA,
         {"3/0", "3/0"}, "a", ""},
        {"the IME control posts for the key-down only", true, 0, 7, 32, false, typedA, {"3/0"},
         "a", ""},
        {"Enter submits and clears", false, 0, 1, 32, true,
         then(EditWinChars("hi"), EditWinStroke(VK_RETURN, '\r')),
         {"3/0", "3/0", "3/0", "4/1"}, "", "hi"},
        {"Tab submits and clears", false, 0, 2, 32, true,
         then(EditWinChars("hi"), EditWinStroke(VK_TAB, '\t')), {"3/0", "3/0", "4/2"}, "", "hi"},
        {"Escape submits and never clears", false, 0, 4, 32, true,
         then(EditWinChars("hi"), EditWinStroke(VK_ESCAPE, 0x1B)),
         {"3/0", "3/0", "3/0", "4/4"}, "hi", "hi"},
        {"a key without its flag does not submit", false, 0, 4, 32, true,
         then(EditWinChars("hi"), then(EditWinStroke(VK_RETURN, '\r'), EditWinStroke(VK_TAB, '\t'))),
         {"3/0", "3/0", "3/0"}, "hi", ""},
        {"the IME control submits on Enter", true, 0, 1, 32, false,
         then(EditWinChars("hi"), EditWinStroke(VK_RETURN, '\r')), {"4/1"}, "hi", "hi"},
        {"the IME control ignores an Enter it did not see go down", true, 0, 1, 32, false,
         then(EditWinChars("hi"), {{WM_KEYUP, VK_RETURN}}), {}, "hi", ""},
        {"Alt released", false, 0, 7, 32, false, {{WM_KEYUP, VK_MENU}}, {"8/0"}, "", ""},
        {"the IME control has no Alt event", true, 0, 7, 32, false, {{WM_KEYUP, VK_MENU}}, {}, "",
         ""},
        {"the byte limit holds with double-byte characters", false, 0, 7, 3, false,
         EditWinChars("a" + han + han), {"3/0", "3/0", "3/0", "3/0", "3/0"}, "a" + han, ""},
        {"digits only", false, ES_NUMBER, 7, 32, false, EditWinChars("1a2"),
         {"3/0", "3/0", "3/0"}, "12", ""},
        {"Enter types a line break where it does not submit", false, ES_MULTILINE, 0, 32, false,
         then(EditWinChars("a"), EditWinStroke(VK_RETURN, '\r')), {"3/0", "3/0"}, "a\r\n", ""},
        {"Tab and key code 127 are swallowed", false, 0, 0, 32, false,
         then(EditWinChars("\t\x7F"), {{WM_KEYDOWN, 127}}), {}, "", ""},
    };
    for (const Case& c : cases) {
        // Cleared before the control is made, so an event posted by creating or focusing it would
        // stay in the log and fail the comparison.
        m_pkOwner->m_kEvents.clear();
        RkEditWinPtr control = MakeControl(c.m_bIme, c.m_uiStyle, c.m_iFlags, c.m_iMaxLength,
                                           c.m_bClear);
        Send(c.m_kMessages);
        EXPECT_EQ(m_pkOwner->m_kEvents, c.m_kEvents) << c.m_pcName;
        EXPECT_STREQ(control->GetText(), c.m_kText.c_str()) << c.m_pcName;
        EXPECT_STREQ(control->GetSubmittedText(), c.m_kSubmitted.c_str()) << c.m_pcName;
        // Clearing the event list leaves the recorded sender alone, so it says something about
        // this control only when an event arrived.
        if (!c.m_kEvents.empty()) {
            EXPECT_EQ(m_pkOwner->m_iSender, reinterpret_cast<std::intptr_t>(control.Get()))
                << c.m_pcName;
        }
    }
}

TEST_F(RkEditWinTest, ASubmitDropsALoneLeadByteAndKeepsItsBuffers) {
    // The maximum of 600 lies above the 512 bytes of the text, so it is the work buffer that cuts
    // here and not the limit.
    RkEditWinPtr control = MakeControl(false, 0, 1, 600, false);
    // 510 bytes and "한": the 511-byte work buffer ends in the middle of "한".
    const std::string text = std::string(510, 'a') + fonttest::kHan;
    control->SetText(text.c_str());
    control->Submit();
    EXPECT_EQ(std::string(control->GetSubmittedText()), std::string(510, 'a'));
    // A submitted text longer than the maximum is cut on a character boundary.
    RkEditWinPtr small = MakeControl(false, 0, 1, 3, false);
    small->SetSubmittedText((std::string("a") + fonttest::kHan + "b").c_str());
    EXPECT_EQ(std::string(small->GetSubmittedText()), std::string("a") + fonttest::kHan);
    // Four bytes against a maximum of three again, but now the third byte is the first half of
    // "한". Keeping it would leave half a character, so only two bytes remain.
    small->SetSubmittedText((std::string("ab") + fonttest::kHan).c_str());
    EXPECT_STREQ(small->GetSubmittedText(), "ab");
    // No maximum, no submitted text.
    RkEditWinPtr none = MakeControl(false, 0, 1, 0, false);
    none->SetText("x");
    none->Submit();
    EXPECT_STREQ(none->GetSubmittedText(), "");
    // The maximum only grows; the limit follows the last length set.
    small->SetMaxLength(1);
    EXPECT_EQ(small->GetMaxLength(), 3);
    EXPECT_EQ(small->GetControl()->GetLimit(), 1u);
}

TEST_F(RkEditWinTest, ShiftWithACaretKeyIsSwallowedSoNothingIsSelected) {
    RkEditWinPtr control = MakeControl(false, 0, 0, 32, false);
    Send(EditWinChars("abc"));
    // The key state stays set until it is changed again, so it covers all three key-downs of the
    // loop.
    SetKeyDownAtMessage(VK_SHIFT, true);
    for (std::uint8_t key : {VK_LEFT, VK_HOME, VK_UP}) {
        Send({{WM_KEYDOWN, key}});
    }
    // Typing "abc" left the caret at 3. Left would have moved it to 2 and Home to 0, so 3 shows
    // that the keys had no effect.
    EXPECT_EQ(control->GetCaretPos(), 3);
    EXPECT_EQ(control->GetControl()->GetSelectionEnd(), 3u);
    SetKeyDownAtMessage(VK_SHIFT, false);
    // The same key without Shift moves the caret, which shows that it was Shift that made the
    // control swallow it.
    Send({{WM_KEYDOWN, VK_LEFT}});
    EXPECT_EQ(control->GetCaretPos(), 2);
    control->SetCaretPos(0);
    EXPECT_EQ(control->GetCaretPos(), 0);
}

TEST_F(RkEditWinTest, PrintScreenReachesTheMainWindowFromEitherControl) {
    std::vector<std::uintptr_t> mainKeys;
    SetMainWindowProcedure([&](std::uint32_t message, std::uintptr_t wparam, std::intptr_t) {
        // Only key-ups are recorded, so the expected list has one entry for each control.
        if (message == WM_KEYUP) {
            mainKeys.push_back(wparam);
        }
        return true;
    });
    for (bool ime : {false, true}) {
        RkEditWinPtr control = MakeControl(ime, 0, 7, 32, false);
        // The key-up of 'A' is the counter-example: it must stay with the control and not turn up
        // in mainKeys.
        Send({{WM_KEYDOWN, VK_SNAPSHOT}, {WM_KEYUP, VK_SNAPSHOT}, {WM_KEYUP, 'A'}});
    }
    EXPECT_EQ(mainKeys, (std::vector<std::uintptr_t>{VK_SNAPSHOT, VK_SNAPSHOT}));
}

TEST_F(RkEditWinTest, AltAndSystemKeysTakeTheFocusOnlyWhenAskedTo) {
    RkEditWinPtr plain = MakeControl(false, 0, 0, 32, false);
    Send({{WM_SYSKEYDOWN, VK_MENU}});
    EXPECT_TRUE(plain->HasSystemFocus());
    plain->SetDropFocusOnAlt(true);
    // F10 arrives as a system key too, but the plain control reacts to Alt alone even when told to
    // drop the focus.
    Send({{WM_SYSKEYDOWN, VK_F10}});
    EXPECT_TRUE(plain->HasSystemFocus());
    Send({{WM_SYSKEYDOWN, VK_MENU}});
    EXPECT_FALSE(plain->HasSystemFocus());
    // The focus is not handed to another window: nothing holds it until the next control is made.
    EXPECT_FALSE(HasKeyboardFocus());
    // The IME control made to drop it does so on any system key.
    RkEditWinPtr ime = MakeControl(true, 0, 0, 32, false);
    Send({{WM_SYSKEYDOWN, '1'}});
    EXPECT_FALSE(ime->HasSystemFocus());
}

TEST_F(RkEditWinTest, PasteCanBeRefusedAndKeepsTheByteLimit) {
    RkEditWinPtr control = MakeControl(false, 0, 0, 4, false);
    // Five bytes against a limit of four: "ab" and the two bytes of "한" fit, and "c" is dropped.
    SetClipboardText(std::string("ab") + fonttest::kHan + "c");
    control->SetSwallowPaste(true);
    // 0x16 is the character that Ctrl+V types, so the paste is requested by a WM_CHAR and not by a
    // key-down.
    Send(EditWinChars("\x16"));
    EXPECT_STREQ(control->GetText(), "");
    control->SetSwallowPaste(false);
    Send(EditWinChars("\x16"));
    EXPECT_EQ(std::string(control->GetText()), std::string("ab") + fonttest::kHan);
    // Copy goes out through the platform's clipboard.
    control->GetControl()->SetSelection(0, 2);
    // 0x03 is the character that Ctrl+C types.
    Send(EditWinChars("\x03"));
    std::string clip;
    ASSERT_TRUE(GetClipboardText(clip));
    EXPECT_EQ(clip, "ab");
}

TEST_F(RkEditWinTest, OverflowTrackingStopsPostingAtItsBound) {
    NiPointer<RkFont> font = fonttest::MakeFont();
    // A maximum of 90 bytes leaves a bound of 5 scroll steps.
    RkEditWinPtr control = RkEditWin::New(WS_CHILD_VISIBLE, 1, 90, false, nullptr, font);
    control->SetOwnerWin(m_pkOwner);
    control->SetFocus();
    control->SetOverflowTracking(true, 20);
    control->SetText("wide text");
    std::size_t events = 0;
    // Eight key-downs against a bound of five: the first five count a step and post an event each,
    // the last three do neither.
    for (int i = 0; i < 8; ++i) {
        Send({{WM_KEYDOWN, 'A'}});
        events = m_pkOwner->m_kEvents.size();
    }
    EXPECT_EQ(control->GetScrollCount(), 5u);
    EXPECT_EQ(events, 5u);
    // Enter starts the count again.
    Send({{WM_KEYUP, VK_RETURN}});
    // The key-up alone resets the count; no key-down of Enter was sent.
    EXPECT_EQ(control->GetScrollCount(), 0u);
}

TEST_F(RkEditWinTest, FocusSwitchesTheInputMethodOfEachStyle) {
    // The digits-only IME control switches it off at its first focus already.
    struct Case {
        bool m_bIme;
        std::uint32_t m_uiStyle;
        bool m_bTextInput;
    };
    // The order matters, because each row starts from the state the row before it left. The second
    // {true, 0, true} must switch the input method back on after the password row. The plain
    // digits-only control must do so as well, unlike the IME one.
    const Case cases[] = {
        {true, 0, true},           {true, ES_NUMBER, false}, {true, ES_PASSWORD, false},
        {true, 0, true},           {false, ES_PASSWORD, false}, {false, ES_NUMBER, true},
        {false, 0, true},
    };
    // Keeps all the controls alive, so the focus moves between live controls and no row depends on
    // one being destroyed.
    std::vector<RkEditWinPtr> keep;
    for (const Case& c : cases) {
        keep.push_back(MakeControl(c.m_bIme, c.m_uiStyle, 0, 32, false));
        EXPECT_EQ(IsTextInputEnabled(), c.m_bTextInput) << c.m_bIme << " " << c.m_uiStyle;
    }
}

TEST_F(RkEditWinTest, TheImeControlKeepsTheCompositionOfItsMessages) {
    // The cast holds because MakeControl was asked for the IME control. The temporary pointer
    // lives until the end of this statement, when control already has its own reference.
    RkImeEditWinPtr control = static_cast<RkImeEditWin*>(
        MakeControl(true, 0, 1, 32, false).Get());
    Send(EditWinChars("a"));
    // Sent by hand, since Send fills in only the message and its wparam.
    WindowMessage start;
    start.m_uiMessage = WM_IME_STARTCOMPOSITION;
    DispatchToKeyboardFocus(start);
    WindowMessage composition;
    composition.m_uiMessage = WM_IME_COMPOSITION;
    composition.m_iLParam = GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS;
    std::strcpy(composition.m_acImeText, "\xC7\xCF"); // "하"
    // Counted in bytes: 2 is the position after the one double-byte character.
    composition.m_iImeCursor = 2;
    m_pkOwner->m_kEvents.clear();
    DispatchToKeyboardFocus(composition);
    m_kMgr.ProcessRequests();
    // A reference, so the checks after the focus is lost see the current state and not a copy.
    const RkImeCtrl& ime = control->GetImeCtrl();
    EXPECT_TRUE(ime.IsComposing());
    EXPECT_STREQ(ime.GetComposition(), "\xC7\xCF");
    // One clause: every byte of the composition is the converted target.
    EXPECT_EQ(ime.GetAttributes()[0], RkImeCtrl::kAttrTargetConverted);
    EXPECT_EQ(ime.GetAttributes()[1], RkImeCtrl::kAttrTargetConverted);
    EXPECT_EQ(ime.GetAttributes()[2], 0);
    EXPECT_EQ(control->GetCompositionCursor(), 2);
    // An event queued by the start message would have been delivered in the same pass, so the
    // single entry also shows that the start posts nothing.
    EXPECT_EQ(m_pkOwner->m_kEvents, std::vector<std::string>{"3/0"});
    // The candidate record stays as a reset leaves it.
    EXPECT_EQ(ime.GetCandidates().m_iSelection, 10);
    EXPECT_EQ(ime.GetCandidates().m_ucOpen, 0);
    // Losing the focus drops the composition and tells the owner.
    SetKeyboardFocus(nullptr);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(ime.IsComposing());
    // The log was not cleared in between: the second entry comes from losing the focus.
    EXPECT_EQ(m_pkOwner->m_kEvents, (std::vector<std::string>{"3/0", "3/0"}));
    EXPECT_EQ(GetComposition().m_kText, "");
    // The text itself never held the composition.
    EXPECT_STREQ(control->GetText(), "a");
}

TEST_F(RkEditWinTest, WithoutAnOwnerOrAControlNothingIsPostedOrRead) {
    RkEditWinPtr control = MakeControl(false, 0, 7, 32, false);
    control->ClearOwnerWin();
    Send(EditWinChars("ab"));
    Send(EditWinStroke(VK_RETURN, '\r'));
    EXPECT_TRUE(m_pkOwner->m_kEvents.empty());
    // The submit itself needs no owner: the text is taken over although nobody is told.
    EXPECT_STREQ(control->GetSubmittedText(), "ab");
    // An owner taken out of the manager hears nothing either.
    control->SetOwnerWin(m_pkOwner);
    RkWinPtr held;
    // The log is read again below, so the recorder has to live on after it leaves the manager.
    m_kMgr.Unregister(held, m_pkOwner);
    Send(EditWinChars("c"));
    EXPECT_TRUE(m_pkOwner->m_kEvents.empty());
}

} // namespace
