// The input dialogs: the input box's answers (message 28) and close modes, the text-input
// window's confirmation to its target, and the number pad's keys, typed amounts and
// limits.

#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"
#include "tests/ui/DialogTestSupport.h"
#include "ui/CalculatorWin.h"
#include "ui/EditWin.h"
#include "ui/InputBox.h"
#include "ui/RkEditWin.h"
#include "ui/RkWinText.h"

namespace {

using platform::VK_ESCAPE;
using platform::VK_RETURN;
using platform::VK_TAB;

// A messenger that keeps the answers of message 28 as "<result>:<text>".
class InputAnswerLog : public IDirectMessenger {
public:
    // The text is copied into a string while the message is being handled, so the log does not
    // depend on how long the sender keeps its answer. Other messages are ignored, and a null text
    // is logged as "<null>" to tell it from an empty one.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) override {
        if (uiId == InputBox::MSG_INPUT_ANSWER) {
            const auto* pkAnswer = static_cast<const InputBoxAnswer*>(pvData);
            m_kAnswers.push_back(std::to_string(pkAnswer->m_iResult) + ":" +
                                 (pkAnswer->m_pcText ? pkAnswer->m_pcText : "<null>"));
        }
    }
    // Kept in order of arrival; comparing the whole list with a single entry also catches an
    // answer sent twice.
    std::vector<std::string> m_kAnswers;
};

// The dialog test's typing, key presses and button clicks.
class InputDialogsTest : public DialogTest {};

TEST_F(InputDialogsTest, TheInputBoxIsBuiltFromItsLayout) {
    InputBox* pkBox = InputBox::New();
    ASSERT_NE(pkBox, nullptr);
    EXPECT_STREQ(pkBox->GetName(), "InputBox");
    ASSERT_NE(pkBox->GetPrompt(), nullptr);
    EXPECT_EQ(pkBox->GetPrompt()->GetX(), 20);
    EXPECT_EQ(pkBox->GetPrompt()->GetWidth(), 240);
    const NiColor kYellow = pkBox->GetPrompt()->GetTextGeometry()->GetColorRGB();
    EXPECT_EQ(kYellow, NiColor(1.0f, 1.0f, 0.0f));
    EditWin* pkEdit = pkBox->GetEdit();
    ASSERT_NE(pkEdit, nullptr);
    EXPECT_EQ(pkEdit->GetX(), 42);
    EXPECT_EQ(pkEdit->GetY(), 48);
    EXPECT_EQ(pkEdit->GetWidth(), 200);
    // The comparison is exact: the field reports Enter and Escape and no other key, so Tab does
    // not answer the box.
    EXPECT_EQ(pkEdit->GetEditControl()->GetFlags(), RkEditWin::KEY_ENTER | RkEditWin::KEY_ESCAPE);
    // The text must outlast Enter, since it is part of the answer.
    EXPECT_FALSE(pkEdit->GetEditControl()->GetClearOnSubmit());
    EXPECT_EQ(ButtonCommands(pkBox), (std::vector<std::int32_t>{0, 1}));
}

TEST_F(InputDialogsTest, TheInputBoxAnswersWithItsTextAndClosesAsItsModeSays) {
    struct Case {
        const char* m_pcName;
        // Mode 1 closes the box but leaves it registered for another opening; mode 2 also destroys
        // it.
        std::int32_t m_iCloseMode;
        // The lambdas in the table capture nothing, so the running test is handed to them for its
        // key presses and clicks.
        std::function<void(InputDialogsTest&, InputBox*)> m_kAnswer;
        std::string m_kAnswerText;
        bool m_bOpen;
        // Whether the manager still knows the box after the answer, which is apart from whether it
        // is open.
        bool m_bRegistered;
    };
    const Case kCases[] = {
        {"Enter", 1, [](InputDialogsTest& t, InputBox*) { t.PressKey(VK_RETURN, '\r'); }, "0:bob",
         false, true},
        {"Escape", 1, [](InputDialogsTest& t, InputBox*) { t.PressKey(VK_ESCAPE, 0x1B); },
         "1:bob", false, true},
        {"OK, destroyed", 2, [](InputDialogsTest& t, InputBox* b) { t.Click(b, 0); }, "0:bob",
         false, false},
        // Close mode 0: the box stays open; its owner closes it.
        {"Cancel, kept", 0, [](InputDialogsTest& t, InputBox* b) { t.Click(b, 1); }, "1:bob",
         true, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcName);
        // A new log for each case, declared before the box is made, so every case starts with no
        // answers.
        InputAnswerLog kListener;
        InputBox* pkBox = InputBox::New();
        ASSERT_NE(pkBox, nullptr);
        pkBox->SetParentTarget(&kListener);
        pkBox->SetCloseMode(c.m_iCloseMode);
        pkBox->SetText("Name?");
        m_kMgr.Open(pkBox);
        ASSERT_EQ(EditWin::GetFocusedBox(), pkBox->GetEdit()) << "opening focuses the field";
        Type("bob");
        c.m_kAnswer(*this, pkBox);
        EXPECT_EQ(kListener.m_kAnswers, std::vector<std::string>{c.m_kAnswerText});
        EXPECT_EQ(m_kMgr.IsOpen(pkBox), c.m_bOpen);
        // In close mode 2 the box no longer exists here, so the test hands the pointer to the
        // manager for lookup and does not follow it.
        EXPECT_EQ(m_kMgr.IsRegistered(pkBox), c.m_bRegistered);
        // Only a box that survived its answer is destroyed here; the one of mode 2 is already
        // gone, and destroying it again would use a dead pointer.
        if (m_kMgr.IsRegistered(pkBox)) {
            m_kMgr.Destroy(pkBox);
        }
        // The focus must be released on every path, including mode 0, where the box is still open
        // when it is destroyed.
        EXPECT_EQ(EditWin::GetFocusedBox(), nullptr);
    }
}

TEST_F(InputDialogsTest, TheTextInputConfirmsOnOkEnterAndTabForItsTarget) {
    struct Case {
        const char* m_pcName;
        std::function<void(InputDialogsTest&, InputTextWin*)> m_kConfirm;
        // Whether the target hears of it; Cancel closes the window silently.
        bool m_bCommand;
    };
    const Case kCases[] = {
        {"OK", [](InputDialogsTest& t, InputTextWin* w) { t.Click(w, 0); }, true},
        {"Enter", [](InputDialogsTest& t, InputTextWin*) { t.PressKey(VK_RETURN, '\r'); }, true},
        {"Tab", [](InputDialogsTest& t, InputTextWin*) { t.PressKey(VK_TAB, '\t'); }, true},
        {"Cancel", [](InputDialogsTest& t, InputTextWin* w) { t.Click(w, 1); }, false},
    };
    DialogTestFrameWork kOwner;
    InputTextWin* pkWin = InputTextWin::New(&kOwner);
    ASSERT_NE(pkWin, nullptr);
    // The text-input window carries the number pad's name, so a lookup by name cannot tell the two
    // classes apart.
    EXPECT_STREQ(pkWin->GetName(), "CalculatorWin");
    ASSERT_NE(pkWin->GetEdit(), nullptr);
    EXPECT_EQ(pkWin->GetEdit()->GetX(), 52);
    EXPECT_EQ(pkWin->GetEdit()->GetY(), 64);
    LogWin* pkTarget = Make("target", 0, 0, 10, 10);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcName);
        // Opening centres the window across the mouse's x, so the mouse is placed first. At x 500,
        // a window 200 wide would stand at 400.
        RkWin::ms_iMouseX = 500;
        RkWin::ms_iMouseY = 400;
        pkWin->Open(pkTarget, 31, "Rename");
        EXPECT_STREQ(pkWin->GetLine(0)->GetText(), "Rename");
        EXPECT_EQ(m_kMgr.GetModal(), pkWin);
        EXPECT_EQ(pkWin->GetX(), 500 - pkWin->GetWidth() / 2);
        // One window serves all the cases and its field still holds "Kim" after closing, so it is
        // emptied to keep the typed text from adding to the old.
        pkWin->GetEdit()->SetText("");
        Type("Kim");
        // Opening and typing may log events too; clearing here leaves only what the confirmation
        // causes.
        m_kLog.clear();
        c.m_kConfirm(*this, pkWin);
        EXPECT_FALSE(m_kMgr.IsOpen(pkWin));
        // The target gets the command first and the event second, both carrying the number 31 that
        // was given to Open.
        const std::vector<std::string> kHeard =
            c.m_bCommand ? std::vector<std::string>{"target:command31", "target:event5/31"}
                         : std::vector<std::string>{};
        EXPECT_EQ(m_kLog, kHeard);
        // The target reads the text from the window's field.
        EXPECT_STREQ(pkWin->GetEdit()->GetText(), "Kim");
        EXPECT_EQ(EditWin::GetFocusedBox(), nullptr);
    }
}

// Opens one number pad for a target that remembers the amount it is sent. Keys presses pad buttons
// and shows the field after each; Confirm presses OK and gives the amount that reached the target.
// Tests must open the pad with command 7, the only one Confirm looks for.
class CalculatorWinTest : public InputDialogsTest {
protected:
    void SetUp() override {
        InputDialogsTest::SetUp();
        // This is the Make declared below, which hides the base fixture's and returns a window
        // that keeps the command data.
        m_pkTarget = Make("target", 0, 0, 10, 10);
        m_pkPad = CalculatorWin::New(nullptr);
        ASSERT_NE(m_pkPad, nullptr);
    }
    // The pad's keys by their labels, each followed by the field's text.
    std::vector<std::string> Keys(std::initializer_list<const char*> kKeys) {
        std::vector<std::string> kShown;
        for (const char* pcKey : kKeys) {
            const std::string kKey(pcKey);
            std::int32_t iCommand = 0;
            if (kKey == "00") {
                iCommand = CalculatorWin::CMD_ZEROS;
            } else if (kKey == "M") {
                iCommand = CalculatorWin::CMD_MAX;
            } else if (kKey == "C") {
                iCommand = CalculatorWin::CMD_CLEAR;
            } else if (kKey == "+") {
                iCommand = CalculatorWin::CMD_PLUS;
            } else if (kKey == "-") {
                iCommand = CalculatorWin::CMD_MINUS;
            } else {
                // Every other label is taken as a digit by its first character, which relies on
                // the digit commands being consecutive: "7" gives CMD_DIGIT_0 + 7.
                iCommand = CalculatorWin::CMD_DIGIT_0 + (kKey[0] - '0');
            }
            Click(m_pkPad, iCommand);
            kShown.emplace_back(m_pkPad->GetEdit()->GetText());
        }
        return kShown;
    }
    // OK; the amount the target heard, or -1.
    std::int64_t Confirm() {
        m_kLog.clear();
        // Zero is a valid amount, so -1 stands for "nothing heard" and keeps an earlier amount
        // from passing as a new one.
        m_kAmount = -1;
        Click(m_pkPad, CalculatorWin::CMD_OK);
        for (const std::string& kEntry : m_kLog) {
            if (kEntry == "target:command7") {
                // The log entry holds only the command's number, so the amount is read from the
                // target itself.
                m_kAmount = m_pkTarget->m_iLastCommandData;
            }
        }
        return m_kAmount;
    }

    // The target keeps the data of its last command.
    class AmountWin : public LogWin {
    public:
        using LogWin::LogWin;
        void OnCommand(std::int32_t iId, std::intptr_t data) override {
            // Stored before the base class logs the command, so the data is already there once the
            // log entry exists.
            m_iLastCommandData = data;
            LogWin::OnCommand(iId, data);
        }
        std::intptr_t m_iLastCommandData = 0;
    };
    AmountWin* Make(const char* pcName, std::int32_t x, std::int32_t y, std::uint32_t w,
                    std::uint32_t h) {
        auto* pkWin = new AmountWin(&m_kLog, pcName);
        EXPECT_TRUE(m_kMgr.Register(pkWin));
        pkWin->Create(x, y, w, h, nullptr, pcName, 0);
        return pkWin;
    }

    AmountWin* m_pkTarget = nullptr;
    CalculatorWin* m_pkPad = nullptr;
    std::int64_t m_kAmount = -1;
};

TEST_F(CalculatorWinTest, TheKeysBuildTheAmountWithinTheMaximum) {
    struct Case {
        std::uint32_t m_uiMaximum;
        std::vector<const char*> m_kKeys;
        std::vector<std::string> m_kShown;
    };
    // A digit makes value * 10 + digit and "00" makes value * 100, both held at the maximum: 456
    // then 7 would be 4567 and becomes 500, and 6 then "00" would be 600 and becomes 500. Plus
    // stops at the maximum and minus at 0. A digit after a lone 0 replaces it, so no leading zeros
    // build up. In the last row 400000000 then 9 would be 4000000009, just over its limit.
    const Case kCases[] = {
        {500, {"4", "5", "6", "7"}, {"4", "45", "456", "500"}},
        {500, {"3", "00"}, {"3", "300"}},
        {500, {"6", "00"}, {"6", "500"}},
        {500, {"M", "+", "C", "-"}, {"500", "500", "0", "0"}},
        {500, {"0", "0", "7"}, {"0", "0", "7"}},
        // 32-bit unsigned all the way: the products never wrap.
        {4294967295u, {"M", "+", "0"}, {"4294967295", "4294967295", "4294967295"}},
        {4000000000u, {"4", "00", "00", "00", "00", "9"}, {"4", "400", "40000", "4000000",
                                                           "400000000", "4000000000"}},
    };
    for (const Case& c : kCases) {
        // Opening empties the field, so the amount left by the previous case does not run into the
        // next one.
        m_pkPad->Open(m_pkTarget, 7, c.m_uiMaximum, "How many?");
        std::vector<std::string> kShown;
        for (const char* pcKey : c.m_kKeys) {
            // Keys takes a brace list, which cannot be made from a vector, so the keys go in one
            // at a time and the single result is taken.
            kShown.push_back(Keys({pcKey})[0]);
        }
        EXPECT_EQ(kShown, c.m_kShown) << c.m_uiMaximum;
        m_kMgr.Close(m_pkPad);
    }
}

TEST_F(CalculatorWinTest, OkSendsTheTypedAmountCappedAtTheMaximum) {
    struct Case {
        const char* m_pcTyped;
        std::vector<const char*> m_kKeys;
        std::int64_t m_iSent;
    };
    // Typing does not cap the field; the limit is applied when OK is pressed. So 900 followed by
    // minus is 899 in the field and 500 when sent. An empty field sends 0, which is still a
    // command to the target.
    const Case kCases[] = {
        {"42", {}, 42},
        // A typed amount above the maximum is sent as the maximum.
        {"900", {}, 500},
        // Minus builds on the typed amount.
        {"900", {"-"}, 500},
        {"", {"4", "5"}, 45},
        {"", {}, 0},
        // Ten typed digits beyond 32 bits.
        {"9999999999", {}, 500},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcTyped);
        m_pkPad->Open(m_pkTarget, 7, 500, "How many?");
        // Typed characters go to whichever field has the focus, so the pad's field takes it first.
        m_pkPad->GetEdit()->TakeFocus();
        Type(c.m_pcTyped);
        for (const char* pcKey : c.m_kKeys) {
            Keys({pcKey});
        }
        EXPECT_EQ(Confirm(), c.m_iSent);
        EXPECT_FALSE(m_kMgr.IsOpen(m_pkPad)) << "the pad closes before the target hears";
    }
    // Minus on a typed 900 shows 899: only the digits, "00", plus and "M" cap.
    m_pkPad->Open(m_pkTarget, 7, 500, "How many?");
    m_pkPad->GetEdit()->TakeFocus();
    Type("900");
    EXPECT_EQ(Keys({"-"}), std::vector<std::string>{"899"});
    // Cancel closes without a word to the target.
    m_kLog.clear();
    Click(m_pkPad, CalculatorWin::CMD_CANCEL);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkPad));
    EXPECT_TRUE(m_kLog.empty());
}

TEST_F(CalculatorWinTest, ThePadSpreadsItsMessageAndOpensModal) {
    m_pkPad->Open(m_pkTarget, 7, 10, "Short");
    EXPECT_EQ(m_kMgr.GetModal(), m_pkPad);
    EXPECT_STREQ(m_pkPad->GetLine(0)->GetText(), "Short");
    // An unused second line has a null text, not an empty string.
    EXPECT_EQ(m_pkPad->GetLine(1)->GetText(), nullptr);
    // Ten digits, "00", "M", "C", plus, minus, OK and Cancel make 17.
    EXPECT_EQ(ButtonCommands(m_pkPad).size(), 17u);
    std::string kLong;
    for (int i = 0; i < 10; ++i) {
        kLong += "many words ";
    }
    // The pad is opened again while still open, and the new message replaces the old. Its 110
    // characters do not fit on one line; joining the two lines must give back the whole text, so
    // the split may not drop a blank.
    m_pkPad->Open(m_pkTarget, 7, 10, kLong.c_str());
    ASSERT_NE(m_pkPad->GetLine(1)->GetText(), nullptr);
    EXPECT_EQ(std::string(m_pkPad->GetLine(0)->GetText()) + m_pkPad->GetLine(1)->GetText(),
              kLong);
    EXPECT_STREQ(m_pkPad->GetEdit()->GetText(), "");
}

// Reading works on plain text and needs no window, so this test runs without the fixture.
TEST(CalculatorReadTest, TheFieldReadsAsTheDecimalNumberAtItsStart) {
    struct Case {
        const char* m_pcText;
        std::uint32_t m_uiValue;
    };
    // Leading blanks and a plus sign are skipped, and reading stops at the first character that is
    // not a digit, so "12ab" is 12. Negative numbers and text without a number give 0. Values too
    // large stay at 4294967295; wrapping would turn 4294967296 into 0.
    const Case kCases[] = {
        {nullptr, 0},       {"", 0},           {"12ab", 12},      {"  7", 7},
        {"+9", 9},          {"-5", 0},         {"abc", 0},        {"4294967295", 4294967295u},
        {"4294967296", 4294967295u},           {"99999999999999999999", 4294967295u},
    };
    for (const Case& c : kCases) {
        // A null character pointer must not be streamed into the failure message, so the word
        // "null" stands in for it.
        EXPECT_EQ(ReadPadNumber(c.m_pcText), c.m_uiValue) << (c.m_pcText ? c.m_pcText : "null");
    }
}

} // namespace
