/*
 * Checks a text window that shortens what it shows when a text is too wide for the window or
 * longer than a byte limit, while GetText goes on returning the full string. SetText settles three
 * things together: the string handed to the text geometry, the tooltip and whether the window
 * takes input. The fixture makes the font and the tooltip window first, because the factory call
 * needs both. The click test feeds mouse state that windows share through static members, and the
 * final test measures the helper that counts how many bytes fit a width.
 */
#include "ui/RkWinAbbreviateText.h"
#include "tests/ui/TextTestSupport.h"
#include "tests/ui/WinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using fonttest::MakeFont;

class AbbreviateTest : public WinMgrTest {
protected:
    void SetUp() override {
        WinMgrTest::SetUp();
        m_spFont = MakeFont();
        ASSERT_TRUE(m_spFont->IsReady());
        m_pkTip = Make("tip", 0, 0, 100, 20);
    }
    // The width the font gives the text's characters one by one.
    int Width(const std::string& text) {
        int sum = 0;
        for (char c : text) {
            const char character[2] = {c, '\0'};
            SpSize size;
            m_spFont->GetTextExtent(character, 1, size);
            sum += size.cx;
        }
        return sum;
    }
    // A limit of 0 means no byte limit. Declaring this Make hides the base class's function of the
    // same name, so the using line below is needed to create the tip and log windows.
    RkWinAbbreviateText* Make(std::uint32_t width, std::uint32_t limit, bool tooltip,
                              RkWin* parent = nullptr) {
        return RkWinAbbreviateText::New(0, 0, width, 20, m_spFont, parent, "abbr", 1, limit,
                                        tooltip, m_pkTip, 30);
    }
    using WinMgrTest::Make;
    const char* Shown(RkWinAbbreviateText* win) { return win->GetTextGeometry()->GetText(); }

    NiPointer<RkFont> m_spFont;
    RkWin* m_pkTip = nullptr;
};

TEST_F(AbbreviateTest, AWideTextShowsItsBeginningAndTheFullTextAsTooltip) {
    const std::string text = "abcdefghijklmnopqrst";
    // The window is 30 pixels wider than the first 12 letters and shows exactly those 12, so the
    // 30 pixels go to the dots and not to further letters.
    RkWinAbbreviateText* win =
        Make(static_cast<std::uint32_t>(Width(text.substr(0, 12)) + 30), 0, true);
    ASSERT_NE(win, nullptr);
    win->SetText(text.c_str());
    EXPECT_STREQ(Shown(win), "abcdefghijkl...");
    EXPECT_STREQ(win->GetText(), text.c_str());
    EXPECT_EQ(win->GetTooltipWin(), m_pkTip);
    EXPECT_STREQ(win->GetTooltipText(), text.c_str());
    EXPECT_TRUE(win->IsEnabled());

    // A text that fits shows whole, without tooltip, and takes no input.
    win->SetText("abc");
    EXPECT_STREQ(Shown(win), "abc");
    EXPECT_EQ(win->GetTooltipWin(), nullptr);
    EXPECT_FALSE(win->IsEnabled());
}

TEST_F(AbbreviateTest, TextsAreCutByByteLimitsAndKeepCharactersAndTagsWhole) {
    // With limit 2 the two-byte character after "a" would end at byte 3, so it is dropped whole.
    // Tag characters don't count, and an opened tag is closed before the dots. Inside a tag one
    // byte beyond the limit is shown: "Sword " has six for limit 5, and "ab" with "cd" four for
    // limit 3. Blanks around tag words vanish and the keyword becomes lower case, while "RED"
    // keeps its case. Line breaks are removed and not counted.
    const struct {
        std::uint32_t m_uiLimit;
        std::string m_kText;
        std::string m_kShown;
    } cases[] = {
        {8, "abcdefghijklmnop", "abcdefgh..."},
        {2, std::string("a") + fonttest::kHan + fonttest::kGeul, "a..."},
        {5, "{color,red,Sword of the Dawn}", "{color,red,Sword }..."},
        {5, "{ Color , RED ,Sword of the Dawn}", "{color,RED,Sword }..."},
        {3, "ab{color,blue,cd}ef", "ab{color,blue,cd}..."},
        {4, "a\r\nbcdef", "abcd..."},
        {20, "short", "short"},
    };
    RkWinAbbreviateText* win = Make(400, 0, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_kText);
        RkWinAbbreviateText* limited = Make(400, c.m_uiLimit, false);
        limited->SetText(c.m_kText.c_str());
        EXPECT_EQ(std::string(Shown(limited)), c.m_kShown);
    }
    // Neither a limit nor the tooltip switch: the text is shown as it is.
    win->SetText("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(std::string(Shown(win)).substr(0, 5), "abcde");
    EXPECT_EQ(std::string(Shown(win)).find("..."), std::string::npos);
}

TEST_F(AbbreviateTest, LongTextsFitTheShorteningBuffer) {
    RkWinAbbreviateText* win = Make(400, 200, true);
    std::string text;
    for (int i = 0; i < 40; ++i) {
        // Each round adds 14 bytes of which two are visible: 560 bytes with 80 visible ones.
        // Bounding the visible text alone would not keep the output within the buffer.
        text += "{color,red,ab}";
    }
    char out[RkWinAbbreviateText::kBufferSize];
    win->Abbreviate(text.c_str(), out);
    EXPECT_LT(std::strlen(out), sizeof(out));
    const std::string plain(300, 'x');
    ASSERT_TRUE(win->Abbreviate(plain.c_str(), out));
    EXPECT_EQ(std::strlen(out), sizeof(out) - 2); // 124 bytes and "..." within the room
}

TEST_F(AbbreviateTest, APressAnywhereAndAReleaseOverTheWindowSendsOneClick) {
    LogWin* parent = Make("list", 0, 0, 300, 100);
    RkWinAbbreviateText* win = Make(100, 0, true, parent);
    ASSERT_NE(win, nullptr);
    parent->Show(true);
    win->Show(true);
    win->Enable(true);
    ResetWinInput(500, 500);
    PressLeft();
    // Starts as true so that the false below must have been written by ProcessInput.
    bool took = true;
    win->ProcessInput(took);
    EXPECT_FALSE(took);
    ResetWinInput(10, 10);
    // Only a release is set here. The press seen in the earlier call, far outside the window,
    // still counts.
    RkWin::ms_kLButtonReleased.Reset(true);
    win->ProcessInput(took);
    EXPECT_TRUE(took);
    // The release is still set for this second call, yet only one message is logged: the first
    // release has used up the remembered press.
    win->ProcessInput(took);
    EXPECT_EQ(std::count(m_kLog.begin(), m_kLog.end(), "list:msg3"), 1);
    // Nothing was consumed, and the window became the mouse-over window.
    EXPECT_TRUE(RkWin::ms_kLButtonReleased.IsSet());
    EXPECT_EQ(m_kMgr.GetMouseOverWin(), win);
}

TEST(CountBytesThatFit, CountsWholeCharactersUpToTheWidth) {
    NiPointer<RkFont> font = MakeFont();
    ASSERT_TRUE(font->IsReady());
    SpSize a;
    font->GetTextExtent("a", 1, a);
    EXPECT_EQ(CountBytesThatFit(font, "aaaa", 2 * a.cx), 2);
    // One pixel short of two letters leaves one, as a partly fitting character doesn't count.
    EXPECT_EQ(CountBytesThatFit(font, "aaaa", 2 * a.cx - 1), 1);
    SpSize han;
    font->GetTextExtent(fonttest::kHan, 2, han);
    const std::string text = std::string("a") + fonttest::kHan;
    // The result is in bytes but moves by whole characters: it goes from 1 straight to 3, never to
    // 2, which would cut the two-byte character.
    EXPECT_EQ(CountBytesThatFit(font, text.c_str(), a.cx + han.cx - 1), 1);
    EXPECT_EQ(CountBytesThatFit(font, text.c_str(), a.cx + han.cx), 3);
    EXPECT_EQ(CountBytesThatFit(font, nullptr, 100), 0);
    EXPECT_EQ(CountBytesThatFit(nullptr, "a", 100), 0);
}

} // namespace
