// The edit control: typing code page 949 bytes, caret keys, the byte limit, the styles and
// the clipboard.

#include "platform/TextEditModel.h"
#include "platform/Clipboard.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

// "한", "글" in code page 949.
constexpr const char* kEditHan = "\xC7\xD1";
constexpr const char* kEditGeul = "\xB1\xDB";

// One keyboard message for the control. There is no lParam, because RunEdit passes 0 for it.
struct EditStep {
    std::uint32_t m_uiMessage;
    std::uintptr_t m_uiWParam;
};

// One WM_CHAR per byte of the text.
std::vector<EditStep> EditChars(const std::string& text) {
    std::vector<EditStep> steps;
    for (char c : text) {
        // Where char is signed, 0xC7 would be sign-extended to a huge wParam; the cast keeps it at
        // 0xC7.
        steps.push_back({WM_CHAR, static_cast<std::uint8_t>(c)});
    }
    return steps;
}

// Gives the key-down alone, without the WM_CHAR that a typing key also brings. Backspace and Enter
// are therefore sent through EditChars as "\b" and "\r".
EditStep EditKeyDown(std::uint8_t virtualKey) {
    return {WM_KEYDOWN, virtualKey};
}

std::vector<EditStep> EditJoin(std::initializer_list<std::vector<EditStep>> parts) {
    std::vector<EditStep> steps;
    for (const auto& part : parts) {
        steps.insert(steps.end(), part.begin(), part.end());
    }
    return steps;
}

// The handler's result is ignored; the tests judge the model by its text, selection and clipboard.
void RunEdit(TextEditModel& model, const std::vector<EditStep>& steps) {
    for (const EditStep& step : steps) {
        model.OnKeyboardMessage(step.m_uiMessage, step.m_uiWParam, 0);
    }
}

// The text keeps every lead byte with its trail byte.
bool IsWholeText(const std::string& text) {
    // MakeWholeCp949 drops stray halves of characters, so text that comes back unchanged had none.
    return MakeWholeCp949(text) == text;
}

class TextEditModelTest : public ::testing::Test {
protected:
    // Focus state and clipboard live outside the model and outlast a test, so both are reset
    // before and after each one.
    void SetUp() override {
        ResetKeyboardFocusState();
        SetClipboardText("");
    }
    void TearDown() override {
        ResetKeyboardFocusState();
        SetClipboardText("");
    }
};

// Each case types into a new, empty control and then checks text and caret. In the one-line case
// with Up and Down, the caret goes from 2 to 0 with two Ups and to 1 with Down, so X lands between
// a and b and leaves the caret at 2.
TEST_F(TextEditModelTest, TypingAndCaretKeys) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiStyle;
        // In bytes, so a double-byte character uses two.
        std::size_t m_uiLimit;
        std::vector<EditStep> m_kSteps;
        std::string m_kText;
        // A byte offset, where a line break counts as two.
        std::size_t m_uiCaret;
    };
    const std::string han = kEditHan;
    const std::string geul = kEditGeul;
    // Under a limit of 4, "a" and "한" use 3 bytes, "글" would make 5 and is refused, and "b" still
    // fits. Under a limit of 3, the break after "ab" would make 4 and is refused, yet the "c"
    // after it goes in. In "Down stops", the text is "abc", CR LF, "d": Up goes from 6 to 1, End
    // to 3, and Down wants column 3 of a one-character line, so it stops at 6 and X leaves the
    // caret at 7.
    const Case cases[] = {
        {"ascii", 0, 100, EditChars("abc"), "abc", 3},
        {"a double-byte character arrives as two bytes", 0, 100, EditChars(han), han, 2},
        {"the limit counts bytes: a pair that would pass it is refused whole", 0, 4,
         EditChars("a" + han + geul + "b"), "a" + han + "b", 4},
        {"digits only", ES_NUMBER, 100, EditChars("1a2" + han + " 3"), "123", 3},
        {"a lead byte without its trail is dropped", 0, 100, EditChars("\xC7x"), "x", 1},
        {"a lead byte followed by a byte it cannot take", 0, 100, EditChars("\xC7\x41"), "A", 1},
        {"control characters and stray bytes type nothing", 0, 100, EditChars("a\r\x01\x7F\x80\xFF"),
         "a", 1},
        {"backspace takes a whole double-byte character", 0, 100,
         EditJoin({EditChars("a" + han), EditChars("\b")}), "a", 1},
        {"left steps over a double-byte character", 0, 100,
         EditJoin({EditChars("a" + han), {EditKeyDown(VK_LEFT)}, EditChars("b")}), "ab" + han, 2},
        {"a one-line control takes Up as Left and Down as Right", 0, 100,
         EditJoin({EditChars("ab"), {EditKeyDown(VK_UP), EditKeyDown(VK_UP), EditKeyDown(VK_DOWN)}, EditChars("X")}),
         "aXb", 2},
        {"delete takes the character at the caret", 0, 100,
         EditJoin({EditChars(han + "a"), {EditKeyDown(VK_HOME), EditKeyDown(VK_DELETE)}}), "a", 0},
        {"several lines: Enter breaks with CR LF, backspace removes both", ES_MULTILINE, 100,
         EditJoin({EditChars("ab\rc"), EditChars("\b\b")}), "ab", 2},
        {"Up keeps the column", ES_MULTILINE, 100,
         EditJoin({EditChars("abc\rd"), {EditKeyDown(VK_UP)}, EditChars("X")}), "aXbc\r\nd", 2},
        {"Down stops at the end of a shorter line", ES_MULTILINE, 100,
         EditJoin({EditChars("abc\rd"), {EditKeyDown(VK_UP), EditKeyDown(VK_END), EditKeyDown(VK_DOWN)}, EditChars("X")}),
         "abc\r\ndX", 7},
        {"Home and End stay in the line", ES_MULTILINE, 100,
         EditJoin({EditChars("ab\rcd"), {EditKeyDown(VK_HOME)}, EditChars("X"), {EditKeyDown(VK_END)}, EditChars("Y")}),
         "ab\r\nXcdY", 8},
        {"Right steps over a line break", ES_MULTILINE, 100,
         EditJoin({EditChars("a\rb"), {EditKeyDown(VK_HOME), EditKeyDown(VK_LEFT), EditKeyDown(VK_LEFT),
                               EditKeyDown(VK_RIGHT), EditKeyDown(VK_RIGHT)}}),
         "a\r\nb", 3},
        {"a line break counts against the limit", ES_MULTILINE, 3, EditChars("ab\rc"), "abc", 3},
    };
    for (const Case& c : cases) {
        TextEditModel model(WS_CHILD_VISIBLE | c.m_uiStyle);
        // Set before the steps run, since typing is checked against it byte by byte.
        model.SetLimit(c.m_uiLimit);
        RunEdit(model, c.m_kSteps);
        EXPECT_EQ(model.GetText(), c.m_kText) << c.m_pcName;
        // Start and end at the same offset mean a bare caret with nothing selected.
        EXPECT_EQ(model.GetSelectionStart(), c.m_uiCaret) << c.m_pcName;
        EXPECT_EQ(model.GetSelectionEnd(), c.m_uiCaret) << c.m_pcName;
    }
}

TEST_F(TextEditModelTest, TextSetFromOutsideIsMadeWholeAndCutToTheLimit) {
    TextEditModel model(WS_CHILD_VISIBLE);
    // "a b" and "한" take 5 bytes. One byte stays free, because half of "글" must not fill it.
    model.SetLimit(6);
    model.SetText(std::string("a\xC7") + " b" + kEditHan + kEditGeul);
    // The lone lead byte goes; "글" would pass the limit and is cut whole.
    EXPECT_EQ(model.GetText(), std::string("a b") + kEditHan);
    // Setting the text puts the caret at the start, whereas typing leaves it behind the last
    // character.
    EXPECT_EQ(model.GetSelectionStart(), 0u);
    // The explicit length carries the zero byte into the call; the text must end in front of it.
    model.SetText(std::string_view("x\0y", 3));
    EXPECT_EQ(model.GetText(), "x");
    // A shorter limit cuts the text on a character boundary.
    model.SetText(std::string(kEditHan) + kEditGeul);
    // Byte 3 would be the first half of "글", so the cut falls back to 2 bytes.
    model.SetLimit(3);
    EXPECT_EQ(model.GetText(), kEditHan);
    // Zero means that no text fits, not that there is no limit; the character already there goes
    // too.
    model.SetLimit(0);
    RunEdit(model, EditChars("a"));
    EXPECT_EQ(model.GetText(), "");
}

TEST_F(TextEditModelTest, SelectionSnapsToCharactersAndTypingReplacesIt) {
    TextEditModel model(WS_CHILD_VISIBLE);
    // The bytes are a at 0, "한" at 1 and 2, b at 3 and c at 4. The selection from 1 to 4 thus
    // covers "한" and b, and X replaces both.
    model.SetText(std::string("a") + kEditHan + "bc");
    // Index 2 is the trail byte of "한": both ends move back to a character start.
    model.SetSelection(2, 4);
    EXPECT_EQ(model.GetSelectionStart(), 1u);
    EXPECT_EQ(model.GetSelectionEnd(), 4u);
    RunEdit(model, EditChars("X"));
    EXPECT_EQ(model.GetText(), "aXc");
    // An end of -1 stands for the end of the text.
    model.SetSelection(0, -1);
    EXPECT_EQ(model.GetSelectionEnd(), 3u);
    RunEdit(model, {EditKeyDown(VK_LEFT)});
    EXPECT_EQ(model.GetSelectionEnd(), 0u); // Left collapses to the start
    // The end is clamped to the text's length, 3. Backspace then removes just the selection and
    // leaves the character in front of it.
    model.SetSelection(1, 100);
    RunEdit(model, EditChars("\b"));
    EXPECT_EQ(model.GetText(), "a");
}

TEST_F(TextEditModelTest, ClipboardKeysCopyCutAndPaste) {
    TextEditModel model(WS_CHILD_VISIBLE);
    model.SetText(std::string("ab") + kEditHan);
    model.SetSelection(1, -1);
    // Ctrl with a letter arrives as a control character, C being the third letter and so 0x03.
    RunEdit(model, EditChars("\x03")); // Ctrl+C
    std::string clip;
    ASSERT_TRUE(GetClipboardText(clip));
    EXPECT_EQ(clip, std::string("b") + kEditHan);
    // Works on the same selection, which copying must have left in place.
    RunEdit(model, EditChars("\x18")); // Ctrl+X
    EXPECT_EQ(model.GetText(), "a");
    // Each paste leaves the caret behind what it put in, so the second copy follows the first.
    RunEdit(model, EditChars("\x16\x16")); // Ctrl+V twice
    EXPECT_EQ(model.GetText(), std::string("ab") + kEditHan + "b" + kEditHan);
    // Shift+Insert pastes, Ctrl+Insert copies, Shift+Delete cuts.
    model.SetText("xy");
    model.SetSelection(0, 1);
    // The step itself says nothing about modifiers, so the key has to be marked as down before the
    // message is run and as up again before the next combination.
    SetKeyDownAtMessage(VK_CONTROL, true);
    RunEdit(model, {EditKeyDown(VK_INSERT)});
    SetKeyDownAtMessage(VK_CONTROL, false);
    ASSERT_TRUE(GetClipboardText(clip));
    EXPECT_EQ(clip, "x");
    SetKeyDownAtMessage(VK_SHIFT, true);
    // Selects the "y". Cutting it leaves the caret at 1, where the Insert below puts it back.
    model.SetSelection(1, 2);
    RunEdit(model, {EditKeyDown(VK_DELETE)});
    EXPECT_EQ(model.GetText(), "x");
    RunEdit(model, {EditKeyDown(VK_INSERT)});
    EXPECT_EQ(model.GetText(), "xy");
}

TEST_F(TextEditModelTest, PasteRulesOfEachStyle) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiStyle;
        std::size_t m_uiLimit;
        std::string m_kBefore;
        std::string m_kClipboard;
        std::string m_kAfter;
    };
    const std::string han = kEditHan;
    // Pasting stops at the first thing that does not fit. With a limit of 4, "ab" and "c" use 3
    // bytes, the break would make 5, and the "d" behind it is not taken either, unlike typing,
    // which goes on after a refused break. A digits-only control refuses "2a" as a whole and does
    // not keep the 2.
    const Case cases[] = {
        {"a one-line control stops at the first line break", 0, 100, "", "ab\ncd", "ab"},
        {"several lines keep their breaks as CR LF", ES_MULTILINE, 100, "", "a\nb\r\nc",
         "a\r\nb\r\nc"},
        {"the limit cuts on a character boundary", 0, 4, "ab", han + han, "ab" + han},
        {"a line break is never split", ES_MULTILINE, 4, "ab", "c\nd", "abc"},
        {"digits only refuses anything else", ES_NUMBER, 100, "1", "2a", "1"},
        {"digits only takes digits", ES_NUMBER, 100, "1", "23", "123"},
        {"a lone lead byte is dropped", 0, 100, "", "a\xC7", "a"},
    };
    for (const Case& c : cases) {
        TextEditModel model(WS_CHILD_VISIBLE | c.m_uiStyle);
        model.SetLimit(c.m_uiLimit);
        model.SetText(c.m_kBefore);
        // SetText leaves the caret at the start; this empty selection moves it to the end, where
        // the paste should go.
        model.SetSelection(static_cast<std::int64_t>(c.m_kBefore.size()), -1);
        SetClipboardText(c.m_kClipboard);
        model.Paste();
        EXPECT_EQ(model.GetText(), c.m_kAfter) << c.m_pcName;
        EXPECT_TRUE(IsWholeText(model.GetText())) << c.m_pcName;
    }
}

TEST_F(TextEditModelTest, APasswordControlKeepsItsTextOffTheClipboard) {
    TextEditModel model(WS_CHILD_VISIBLE | ES_PASSWORD);
    model.SetText("secret");
    model.SetSelection(0, -1);
    // A known text, so that a copy or cut that wrongly went through would show as a change.
    SetClipboardText("before");
    model.Copy();
    model.Cut();
    std::string clip;
    ASSERT_TRUE(GetClipboardText(clip));
    EXPECT_EQ(clip, "before");
    EXPECT_EQ(model.GetText(), "secret");
    // Pasting into it works.
    model.Paste();
    // The refused cut left everything selected, so the paste replaces the old text instead of
    // adding to it.
    EXPECT_EQ(model.GetText(), "before");
}

} // namespace
