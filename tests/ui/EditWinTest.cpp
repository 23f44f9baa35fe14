// Edit boxes: text typed through SDL's events, the framework's one focused box and the
// keyboard following it, submits, the caret's place and blink, and the Ex variant's
// focus rules.

#include "ui/EditWin.h"
#include "engine/geometry/NiScreenElements.h"
#include "platform/KeyCodes.h"
#include "platform/KeyboardFocus.h"
#include "platform/SdlInputInjection.h"
#include "platform/TextEditModel.h"
#include "platform/VirtualKeys.h"
#include "tests/ui/EditTestSupport.h"
#include "tests/ui/FontTestSupport.h"
#include "tests/ui/WinTestSupport.h"
#include "ui/FontSlots.h"
#include "ui/RkEditWin.h"
#include "ui/RkWinText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

// Fixture for boxes that sit under an event-logging parent. Messages go to whatever control holds
// the keyboard focus; the control's text changes at once, while the text window and the parent
// hear of it through requests that the manager delivers in ProcessRequests. A test that skips the
// passes therefore sees the control ahead of what is shown.
class EditWinTest : public WinMgrTest {
protected:
    void SetUp() override {
        WinMgrTest::SetUp();
        ResetKeyboardFocusState();
        SetGameFace("verdana");
        m_pkParent = MakeParent("parent");
    }
    void TearDown() override {
        // The focus state and the font slots are shared beyond a single fixture, so both are put
        // back here and the next test does not inherit a focused control or the game face.
        ResetKeyboardFocusState();
        WinMgrTest::TearDown();
        ResetFontSlots();
    }

    // Registers the window with the manager before creating it, as a top-level window without a
    // parent. A second parent lets a test tell whose box an event came from.
    EditEventLog* MakeParent(const char* name) {
        auto* parent = new EditEventLog;
        EXPECT_TRUE(m_kMgr.Register(parent));
        parent->Create(0, 0, 400, 300, nullptr, name, 0);
        return parent;
    }

    // The template argument picks whose static New runs, EditWin's or EditWinEx's. A null parent
    // stands for m_pkParent. The keys are a bit mask of what submits: 1 Enter, 2 Tab, 4 Escape,
    // and 0 for none.
    template <class Box = EditWin>
    Box* MakeBox(std::uint32_t style = EditWin::STYLE_PLAIN, int maxLength = 32, int keys = 1,
                 RkWin* parent = nullptr, bool clickToFocus = true) {
        Box* box = Box::New(10, 10, 200, 24, parent ? parent : m_pkParent, style, maxLength,
                            keys, true, 0, clickToFocus);
        EXPECT_NE(box, nullptr);
        return box;
    }

    // Dispatches as the pump does, then runs the three request passes a submit takes
    // (control to text window, text window to box, box to its parent).
    void Send(std::initializer_list<std::pair<std::uint32_t, std::uintptr_t>> messages) {
        for (const auto& [id, wparam] : messages) {
            WindowMessage message;
            message.m_uiMessage = id;
            message.m_uiWParam = wparam;
            DispatchToKeyboardFocus(message);
        }
        for (int pass = 0; pass < 3; ++pass) {
            m_kMgr.ProcessRequests();
        }
    }
    // Sends one WM_CHAR a byte, so a two-byte character arrives as two messages with request
    // passes in between. The cast matters for bytes above 0x7F: where char is signed, 0xC7 would
    // otherwise widen to a huge wparam.
    void Type(const std::string& bytes) {
        for (char c : bytes) {
            Send({{WM_CHAR, static_cast<std::uint8_t>(c)}});
        }
    }

    // The caret's geometry is placed during Update, so the box is updated before the position is
    // read. The result counts from the box's left edge, not from the parent's.
    float CaretX(EditWin* box, float time = 100.0f) {
        box->Update(time);
        return box->GetCaret()->GetTranslate().x;
    }
    // Measures with the box's own font, so the expected caret places follow the face in use
    // instead of fixed pixel numbers.
    int Width(EditWin* box, const std::string& text) {
        SpSize size;
        box->GetFont()->GetTextExtent(text.c_str(), static_cast<int>(text.size()), size);
        return size.cx;
    }

    EditEventLog* m_pkParent = nullptr;
};

TEST_F(EditWinTest, TextTypedThroughSdlReachesTheBoxAsCodePage949AndShowsAFrameLater) {
    SdlInputSession session(false);
    ASSERT_TRUE(session.IsReady()) << session.GetError();
    // The text typed below comes to 43 bytes in code page 949, one for "a" and two for each of 21
    // syllables, which the default limit of 32 would cut.
    EditWin* box = MakeBox(EditWin::STYLE_PLAIN, 64);
    box->TakeFocus();
    ASSERT_TRUE(IsTextInputEnabled());
    const int keyA = FindKeyByVirtualKey('A')->sdlScancode;
    // The key events surround the text event as in real typing. A single "a" in the result shows
    // that the key press does not add a second one.
    session.PushKey(keyA, true);
    session.PushText("a");
    session.PushKey(keyA, false);
    session.PushText("\xED\x95\x9C"); // "한"
    // A long commit comes in several events; 20 of "한" take 60 bytes of UTF-8.
    std::string commit;
    for (int i = 0; i < 20; ++i) {
        commit += "\xED\x95\x9C";
    }
    session.PushText(commit.c_str());
    WindowMessage message;
    // Drains the queue without running the request passes, which is why the control already has
    // the text while the text window still answers null.
    while (PeekWindowMessage(message)) {
        DispatchToKeyboardFocus(message);
    }
    std::string expected = std::string("a") + fonttest::kHan;
    for (int i = 0; i < 20; ++i) {
        expected += fonttest::kHan;
    }
    EXPECT_EQ(std::string(box->GetText()), expected);
    // The text window shows it once the control's events are delivered.
    EXPECT_EQ(box->GetTextWin()->GetText(), nullptr);
    m_kMgr.ProcessRequests();
    ASSERT_NE(box->GetTextWin()->GetText(), nullptr);
    EXPECT_EQ(std::string(box->GetTextWin()->GetText()), expected);
}

TEST_F(EditWinTest, OneBoxHoldsTheFocusAndTheKeyboardFollowsIt) {
    EditWin* first = MakeBox();
    EditWin* second = MakeBox();
    first->TakeFocus();
    EXPECT_EQ(EditWin::GetFocusedBox(), first);
    EXPECT_TRUE(first->HasFocus());
    EXPECT_TRUE(first->GetEditControl()->HasSystemFocus());
    second->TakeFocus();
    EXPECT_FALSE(first->HasFocus());
    EXPECT_TRUE(second->HasFocus());
    // Typing names no box: the messages follow the keyboard focus, so this shows which control
    // really holds it.
    Type("x");
    EXPECT_STREQ(first->GetText(), "");
    EXPECT_STREQ(second->GetText(), "x");
    // Dropping the focus of a box that does not hold it changes nothing.
    first->DropFocus(false);
    EXPECT_TRUE(first->GetTextWin()->IsShown());
    EXPECT_TRUE(second->HasFocus());
    // Passing false hides the text window along with dropping the focus.
    second->DropFocus(false);
    EXPECT_EQ(EditWin::GetFocusedBox(), nullptr);
    EXPECT_FALSE(second->GetTextWin()->IsShown());
    EXPECT_EQ(GetKeyboardFocus(), nullptr);
    EXPECT_TRUE(HasKeyboardFocus()); // the main window's
    // Taking the focus shows the text again.
    second->TakeFocus();
    EXPECT_TRUE(second->GetTextWin()->IsShown());
}

TEST_F(EditWinTest, TheExBoxTellsTheParentOfTheBoxThatHeldTheFocusAtOnce) {
    // The box that loses the focus needs a parent of its own; with a shared one the log could not
    // show which box's parent was told.
    EditEventLog* otherParent = MakeParent("other");
    auto* held = MakeBox<EditWinEx>(EditWin::STYLE_PLAIN, 32, 1, otherParent);
    auto* plain = MakeBox<EditWin>();
    auto* taker = MakeBox<EditWinEx>();
    held->TakeFocus();
    // A plain box taking the focus tells nobody.
    plain->TakeFocus();
    EXPECT_TRUE(otherParent->m_kEvents.empty());
    // The Ex box taking it from the plain one tells the plain box's parent.
    held->TakeFocus();
    // No request pass has run since the focus moved, so the parent was called directly and not
    // through a posted request.
    EXPECT_EQ(m_pkParent->m_kEvents, std::vector<std::string>{"3/0"});
    EXPECT_EQ(m_pkParent->m_iSender, reinterpret_cast<std::intptr_t>(plain));
    taker->TakeFocus();
    EXPECT_EQ(otherParent->m_kEvents, std::vector<std::string>{"3/0"});
    EXPECT_EQ(otherParent->m_iSender, reinterpret_cast<std::intptr_t>(held));
    EXPECT_EQ(EditWin::GetFocusedBox(), taker);
}

TEST_F(EditWinTest, TheExBoxPutsItsDefaultTextBackAndMayClearOnFocus) {
    auto* box = MakeBox<EditWinEx>();
    box->SetDefaultText("Name");
    box->TakeFocus();
    // The box is empty at this point, and dropping the focus it holds fills in the default text.
    box->DropFocus(true);
    EXPECT_STREQ(box->GetText(), "Name");
    // A box that did not hold the focus keeps its text.
    box->SetText("");
    box->DropFocus(true);
    EXPECT_STREQ(box->GetText(), "");
    box->SetText("abc");
    box->SetClearOnFocus(true);
    // The focus was dropped earlier, so this is a real gain of focus and the clearing applies to
    // "abc".
    box->TakeFocus();
    EXPECT_STREQ(box->GetText(), "");
}

TEST_F(EditWinTest, ASubmitKeyNotifiesTheParentAndDropsTheFocus) {
    // The plain box reports the bit of the key that submitted, as in "4/2" for Tab, while the Ex
    // box reports 0 for Enter. Enter and Tab empty the box; Escape submits too but leaves the text
    // in place.
    struct Case {
        bool m_bEx;
        int m_iKeys;
        std::uint8_t m_ucKey;
        std::uint8_t m_ucChar;
        const char* m_pcEvent;
        const char* m_pcTextAfter;
    };
    const Case cases[] = {
        {false, 1, VK_RETURN, '\r', "4/1", ""},
        {false, 2, VK_TAB, '\t', "4/2", ""},
        {false, 4, VK_ESCAPE, 0x1B, "4/4", "hi"},
        {true, 1, VK_RETURN, '\r', "4/0", ""},
    };
    for (const Case& c : cases) {
        // The parent is shared by the boxes of all cases, so the log is emptied to keep an earlier
        // event out of the comparison.
        m_pkParent->m_kEvents.clear();
        EditWin* box = c.m_bEx ? MakeBox<EditWinEx>(EditWin::STYLE_PLAIN, 32, c.m_iKeys)
                               : MakeBox<EditWin>(EditWin::STYLE_PLAIN, 32, c.m_iKeys);
        box->TakeFocus();
        Type("hi");
        // Sends the whole keystroke, because a key yields both a key message and a character. The
        // log must still hold exactly one event.
        Send({{WM_KEYDOWN, c.m_ucKey}, {WM_CHAR, c.m_ucChar}, {WM_KEYUP, c.m_ucKey}});
        EXPECT_EQ(m_pkParent->m_kEvents, std::vector<std::string>{c.m_pcEvent}) << c.m_pcEvent;
        EXPECT_EQ(m_pkParent->m_iSender, reinterpret_cast<std::intptr_t>(box));
        // The submitted text is kept apart from the text being edited, so it can still be read
        // after the submit has emptied the box.
        EXPECT_STREQ(box->GetSubmittedText(), "hi");
        EXPECT_STREQ(box->GetText(), c.m_pcTextAfter);
        EXPECT_EQ(EditWin::GetFocusedBox(), nullptr);
        EXPECT_EQ(GetKeyboardFocus(), nullptr);
    }
}

TEST_F(EditWinTest, ReleasingAltEmptiesTheBox) {
    EditWin* box = MakeBox();
    box->TakeFocus();
    Type("abc");
    ASSERT_STREQ(box->GetTextWin()->GetText(), "abc");
    // The release alone is enough, with no key press before it. Send's request passes then carry
    // the change to the text window, which answers null for an empty text, not "".
    Send({{WM_KEYUP, VK_MENU}});
    EXPECT_STREQ(box->GetText(), "");
    EXPECT_EQ(box->GetTextWin()->GetText(), nullptr);
}

TEST_F(EditWinTest, TheCaretStandsOverTheControlsCaret) {
    EditWin* plain = MakeBox();
    plain->TakeFocus();
    EXPECT_EQ(CaretX(plain), 0.0f);
    Type("ab");
    EXPECT_EQ(CaretX(plain), static_cast<float>(Width(plain, "ab")));
    EXPECT_EQ(plain->GetCaret()->GetTranslate().y, -2.0f);
    // Moves the caret from behind "b" to behind "a", so the expected offset shrinks to the width
    // of "a".
    Send({{WM_KEYDOWN, VK_LEFT}});
    EXPECT_EQ(CaretX(plain), static_cast<float>(Width(plain, "a")));
    // A text wider than the box keeps the caret inside it.
    plain->SetTextAtEnd(std::string(60, 'W').c_str());
    m_kMgr.ProcessRequests();
    EXPECT_EQ(plain->GetEditControl()->GetCaretPos(), 32);
    EXPECT_EQ(CaretX(plain), 199.0f);

    // In a password box the caret stands after the last "*", not after the real glyphs.
    EditWin* password = MakeBox(EditWin::STYLE_PASSWORD);
    password->TakeFocus();
    // The syllable takes two bytes and the "W" one, so three stars are shown for two characters.
    Type(std::string(fonttest::kHan) + "W");
    // Guards the check that follows: if both widths were equal, it could not tell a caret placed
    // by the stars from one placed by the real glyphs.
    ASSERT_NE(Width(password, "***"), Width(password, std::string(fonttest::kHan) + "W"));
    EXPECT_EQ(CaretX(password), static_cast<float>(Width(password, "***")));
}

TEST_F(EditWinTest, TheCaretBlinksAtTheSystemIntervalOnTheFirstFrameAfterEachMark) {
    EXPECT_EQ(EditWin::GetCaretBlinkInterval(), 530u);
    EditWin* box = MakeBox();
    box->TakeFocus();
    std::vector<int> toggles;
    bool shown = false;
    // Frames are 16 ms apart. Frame 110 falls at 1760 ms, after the third toggle at 1632 and
    // before the next one could come at 2162. Each wait counts from the frame that toggled, so the
    // lateness of a frame carries over.
    for (int frame = 0; frame <= 110; ++frame) {
        box->Update(static_cast<float>(frame * 0.016));
        if (box->IsCaretShown() != shown) {
            shown = box->IsCaretShown();
            toggles.push_back(frame);
        }
    }
    // 544 ms is the first frame at or after 530; then 1088 >= 544 + 530; then 1632.
    EXPECT_EQ(toggles, (std::vector<int>{34, 68, 102}));
    // The third toggle left the caret shown, so the update after the drop has to hide it.
    box->DropFocus(true);
    box->Update(5.0f);
    EXPECT_FALSE(box->IsCaretShown());
}

TEST_F(EditWinTest, TheFocusSurvivesTheProgramBeingDeactivated) {
    EditWin* box = MakeBox();
    box->TakeFocus();
    // One second is past the 530 ms blink interval, so this update turns the caret on.
    box->Update(1.0f);
    ASSERT_TRUE(box->IsCaretShown());
    WindowMessage activate;
    activate.m_uiMessage = WM_ACTIVATE;
    activate.m_uiWParam = WA_INACTIVE;
    // Two notions of focus part here: HasFocus turns false with the system focus, while
    // GetFocusedBox still remembers the box.
    DispatchToKeyboardFocus(activate);
    EXPECT_FALSE(box->HasFocus());
    box->Update(2.0f);
    EXPECT_FALSE(box->IsCaretShown());
    EXPECT_EQ(EditWin::GetFocusedBox(), box);
    activate.m_uiWParam = WA_ACTIVE;
    // Activation by itself does not hand the keyboard back to the control; the box regains it when
    // KeepFocus is called.
    DispatchToKeyboardFocus(activate);
    EXPECT_FALSE(box->GetEditControl()->HasSystemFocus());
    box->KeepFocus();
    EXPECT_TRUE(box->GetEditControl()->HasSystemFocus());
    EXPECT_TRUE(box->HasFocus());
}

TEST_F(EditWinTest, ClosingTheWindowOfTheFocusedBoxGivesTheKeyboardBack) {
    ASSERT_TRUE(m_kMgr.Open(m_pkParent));
    EditWin* box = MakeBox();
    box->TakeFocus();
    // The box is not told to drop its focus here; closing the parent it belongs to must release
    // it.
    ASSERT_TRUE(m_kMgr.Close(m_pkParent));
    EXPECT_EQ(EditWin::GetFocusedBox(), nullptr);
    EXPECT_EQ(GetKeyboardFocus(), nullptr);
    EXPECT_TRUE(HasKeyboardFocus());
}

TEST_F(EditWinTest, AFocusedBoxThatIsDestroyedLeavesNoFocusBehind) {
    EditWin* box = MakeBox();
    box->TakeFocus();
    // The pointer must not be used after this call, so the checks below ask the static focus state
    // instead.
    m_kMgr.Destroy(box);
    EXPECT_EQ(EditWin::GetFocusedBox(), nullptr);
    EXPECT_EQ(GetKeyboardFocus(), nullptr);
    // The next Ex box asks for the parent of the box that held the focus.
    auto* next = MakeBox<EditWinEx>();
    next->TakeFocus();
    Type("x");
    EXPECT_STREQ(next->GetText(), "x");
}

TEST_F(EditWinTest, FocusableAndClickToFocus) {
    EditWin* box = MakeBox();
    // Command 0 is the one that takes the focus; 1 is ignored. Posted commands wait in the queue,
    // so a request pass has to run before the result can be checked.
    RkWin::PostCommand(box, 1, 0);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(EditWin::GetFocusedBox(), nullptr);
    RkWin::PostCommand(box, 0, 0);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(EditWin::GetFocusedBox(), box);
    // Takes the focus away at once and then blocks both ways of getting it back, the direct
    // TakeFocus and the posted command.
    box->SetFocusable(false);
    EXPECT_EQ(EditWin::GetFocusedBox(), nullptr);
    box->TakeFocus();
    RkWin::PostCommand(box, 0, 0);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(EditWin::GetFocusedBox(), nullptr);
    EditWin* noClick = MakeBox(EditWin::STYLE_PLAIN, 32, 1, nullptr, false);
    RkWin::PostCommand(noClick, 0, 0);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(EditWin::GetFocusedBox(), nullptr);
}

TEST_F(EditWinTest, StylesShapeTheControlAndTheShownText) {
    EditWin* plain = MakeBox();
    EditWin* password = MakeBox(EditWin::STYLE_PASSWORD);
    // Without submit keys, Enter is left free to break the line.
    EditWin* multi = MakeBox(EditWin::STYLE_MULTILINE, 64, 0);
    EditWin* digits = MakeBox(EditWin::STYLE_NUMBER);
    // The input method: none for passwords; its mode is stored.
    EXPECT_EQ(plain->GetImeMode(), 2);
    plain->SetImeNative(1);
    EXPECT_EQ(plain->GetImeMode(), 1);
    EXPECT_EQ(password->GetImeMode(), 0);
    // The mode belongs to a box, so a call on the password box must leave the plain one at 1.
    password->SetImeNative(2);
    EXPECT_EQ(plain->GetImeMode(), 1);
    plain->SetImeNative(2);
    EXPECT_EQ(plain->GetImeMode(), 2);
    // The shown text: the end kept in view, except where lines wrap.
    EXPECT_TRUE(plain->GetScrollToEnd());
    EXPECT_FALSE(multi->GetScrollToEnd());
    EXPECT_TRUE(multi->GetTextWin()->GetTextGeometry()->GetWrap());
    plain->SetScrollToEnd(false);
    EXPECT_FALSE(plain->GetScrollToEnd());
    plain->SetTextAlign(1);
    EXPECT_EQ(plain->GetTextAlign(), 1);
    // Enter breaks the line of a several-line box; digits only.
    multi->TakeFocus();
    // The typed "\r" is stored as "\r\n", so three typed characters become four bytes.
    Type("a\rb");
    EXPECT_STREQ(multi->GetText(), "a\r\nb");
    digits->TakeFocus();
    Type("1x2");
    EXPECT_STREQ(digits->GetText(), "12");
    // The password text is shown as one "*" a byte; its geometry still answers the text.
    password->TakeFocus();
    Type(fonttest::kHan);
    EXPECT_STREQ(password->GetTextWin()->GetText(), fonttest::kHan);
}

TEST_F(EditWinTest, TextCaretAndSelectionOperations) {
    EditWin* box = MakeBox();
    // SetText leaves the caret at the start, whereas SetTextAtEnd puts it behind the last
    // character, at 5 for "hello".
    box->SetText("hello");
    EXPECT_EQ(box->GetEditControl()->GetCaretPos(), 0);
    box->SetTextAtEnd("hello");
    EXPECT_EQ(box->GetEditControl()->GetCaretPos(), 5);
    box->SelectAll();
    EXPECT_EQ(box->GetEditControl()->GetControl()->GetSelectionEnd(), 5u);
    box->TakeFocus();
    // The whole text is still selected when the box takes the focus, so the typed letter replaces
    // "hello" and is not added to it.
    Type("x");
    EXPECT_STREQ(box->GetText(), "x");
    box->ClearAll();
    EXPECT_STREQ(box->GetText(), "");
    EXPECT_STREQ(box->GetSubmittedText(), "");
    // The new width has to reach the text window as well, since that is the part that draws the
    // text.
    box->SetWidth(120);
    EXPECT_EQ(box->GetTextWin()->GetWidth(), 120);
    box->SetCaretColor(1.0f, 0.0f, 0.0f);
}

} // namespace
