/*
 * Checks text windows and the functions that break text to a width, with a font made afresh for
 * each test. Widths that depend on glyphs are not written as numbers but measured through the same
 * font the windows use, so the cases hold for whatever sizes the system gives. The window tests
 * set text, alignment, colour and size, then read them back from the window or its text geometry.
 * The last tests call the breaking functions directly, first on a plain buffer and then on a row
 * of windows.
 */
#include "ui/RkWinText.h"
#include "tests/ui/TextTestSupport.h"
#include "tests/ui/WinTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fonttest::MakeFont;

class WinTextTest : public WinMgrTest {
protected:
    void SetUp() override {
        WinMgrTest::SetUp();
        m_spFont = MakeFont();
        // A fatal failure in SetUp makes gtest skip the test body, so no test measures with a font
        // that is not ready.
        ASSERT_TRUE(m_spFont->IsReady());
    }
    // The width the system gives each character of the text, summed.
    std::uint32_t CharWidths(const std::string& text) {
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < text.size();) {
            // The byte count both selects the character to measure and moves the index on, so a
            // double-byte character is measured once, as a whole.
            const int bytes = GlyphPageCache::CharLength(std::string_view(text).substr(i));
            int w = 0;
            int h = 0;
            m_spFont->GetDC()->GetTextExtent(
                std::string_view(text).substr(i, static_cast<std::size_t>(bytes)), w, h);
            sum += static_cast<std::uint32_t>(w);
            i += static_cast<std::size_t>(bytes);
        }
        return sum;
    }
    NiPointer<RkFont> m_spFont;
};

TEST_F(WinTextTest, AWindowWithoutAFontHasNoTextAndIgnoresTextCalls) {
    RkWinText* win = RkWinText::New(0, 0, 100, 20, nullptr, nullptr, "t", 1);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->GetTextGeometry(), nullptr);
    win->SetText("abc");
    win->SetAlign(5);
    EXPECT_EQ(win->GetText(), nullptr);
    EXPECT_EQ(win->GetFont(), nullptr);
    // Starts at 7, 7 to show that the size is set to zero even though the call returns false.
    SpSize size{7, 7};
    EXPECT_FALSE(win->GetTextSize(size));
    EXPECT_EQ(size, (SpSize{0, 0}));
    EXPECT_EQ(win->GetAlpha(), 0.0f);
}

TEST_F(WinTextTest, ATextWindowShowsItsTextInItsClientRectangle) {
    RkWinText* win = RkWinText::New(10, 10, 200, 30, m_spFont, nullptr, "t", 1);
    ASSERT_NE(win, nullptr);
    RkTextGeometry* text = win->GetTextGeometry();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetParent(), win);
    // The clip rectangle names its last pixel: a width of 200 ends at 199, a height of 30 at 29.
    EXPECT_EQ(text->GetClipRect().right, 199);
    EXPECT_EQ(text->GetClipRect().bottom, 29);
    EXPECT_EQ(win->GetFont(), m_spFont);

    win->SetAlign(5);
    EXPECT_EQ(text->GetAlignFlags(), 0x22);
    win->SetColorRGBA(255, 0, 0, 51);
    EXPECT_EQ(text->GetColorRGB().r, 1.0f);
    // 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(win->GetAlpha(), 0.2f);
    win->SetTextFormat("%s-%d", "ab", 7);
    EXPECT_STREQ(win->GetText(), "ab-7");
    SpSize size;
    ASSERT_TRUE(win->GetTextSize(size));
    SpSize expected;
    m_spFont->GetTextExtent("ab-7", 4, expected);
    EXPECT_EQ(size, expected);

    win->SetWidth(120);
    win->SetHeight(40);
    EXPECT_EQ(text->GetClipRect().right, 119);
    EXPECT_EQ(text->GetClipRect().bottom, 39);

    // Text windows read markup.
    win->SetText("{color,red,x}");
    text->Layout();
    // Only the x becomes a quad; shown as plain text, the braces and words would give more than
    // one.
    ASSERT_EQ(texttest::Quads(*text).size(), 1u);
    win->SetText("");
    // An empty text is a success of size zero, unlike the window without a font, which returns
    // false.
    EXPECT_TRUE(win->GetTextSize(size));
    EXPECT_EQ(size, (SpSize{0, 0}));
}

TEST_F(WinTextTest, FormattedTextsAreCutToTheBuffer) {
    RkWinText* win = RkWinText::New(0, 0, 100, 20, m_spFont, nullptr, "t", 1);
    const std::string longText(300, 'x');
    win->SetTextFormat("%s", longText.c_str());
    EXPECT_EQ(std::string(win->GetText()), longText.substr(0, 255));
    // A double-byte character cut in half is dropped whole.
    const std::string han = std::string(254, 'x') + fonttest::kHan;
    // 254 single bytes and the two of the last character make 256. A cut at 255 would leave half a
    // character, so the text ends at 254.
    win->SetTextFormat("%s", han.c_str());
    EXPECT_EQ(std::string(win->GetText()), std::string(254, 'x'));
}

TEST_F(WinTextTest, FitTextBreaksAtTheWindowWidth) {
    RkWinText* wide = RkWinText::New(0, 0, 400, 60, m_spFont, nullptr, "w", 1);
    wide->FitText("ab\ncd", 2);
    EXPECT_STREQ(wide->GetText(), "ab\ncd");
    // The second argument of FitText arrives as the line spacing.
    EXPECT_EQ(wide->GetTextGeometry()->GetLineSpacing(), 2);

    const std::string first = "aaaa bbbb";
    const auto width = static_cast<std::uint32_t>(fonttest::SumOfGlyphs(*m_spFont, first));
    // Just wide enough for the first two words, so the break falls before the third and the space
    // there does not start the new line.
    RkWinText* narrow = RkWinText::New(0, 0, width + 2, 60, m_spFont, nullptr, "n", 2);
    narrow->FitText("aaaa bbbb cccc", 0);
    const std::string shown = narrow->GetText();
    ASSERT_NE(shown.find('\n'), std::string::npos);
    EXPECT_EQ(shown.substr(shown.find('\n') + 1), "cccc");
    // A window narrower than any character still ends.
    RkWinText* tiny = RkWinText::New(0, 0, 1, 60, m_spFont, nullptr, "t", 3);
    tiny->FitText("abc", 0);
    EXPECT_NE(tiny->GetText(), nullptr);
}

TEST_F(WinTextTest, FitTextToWidthPrefersToBreakAfterASpace) {
    const platform::FontDC& dc = *m_spFont->GetDC();
    char out[256];
    const struct {
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiExpected;
        const char* m_pcShown;
    } cases[] = {
        {CharWidths("hello wo") + 1, 5, "hello"}, // breaks back at the space
        {CharWidths("hello") + 1, 5, "hello"},    // the space itself does not fit
        {CharWidths("hello world"), 11, "hello world"},
        {0, 0, ""}, // not even the first character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_uiWidth);
        EXPECT_EQ(FitTextToWidth(out, sizeof(out), "hello world", dc, c.m_uiWidth), c.m_uiExpected);
        // The terminator goes in at the expected count, so the comparison looks only at the
        // characters kept.
        out[c.m_uiExpected] = '\0';
        EXPECT_STREQ(out, c.m_pcShown);
    }
    // Without a space the walk back gives up and keeps what fits, characters whole.
    const std::string han = std::string(fonttest::kHan) + fonttest::kHan + fonttest::kHan +
                            fonttest::kHan + fonttest::kHan;
    const std::uint32_t n =
        FitTextToWidth(out, sizeof(out), han.c_str(), dc,
                       CharWidths(std::string(fonttest::kHan) + fonttest::kHan) + 1);
    EXPECT_GT(n, 0u);
    // Each character has two bytes, so an odd count would mean one was split.
    EXPECT_EQ(n % 2, 0u);
    // A small buffer is never overrun.
    char small[4];
    // Three bytes at most, which leaves the fourth for a terminator.
    EXPECT_LE(FitTextToWidth(small, sizeof(small), "hello world", dc, 1000), 3u);
    EXPECT_EQ(FitTextToWidth(out, sizeof(out), nullptr, dc, 100), 0u);
}

TEST_F(WinTextTest, FitTextIntoWindowsSpreadsLinesAndGivesTheLastWindowTheRest) {
    const std::uint32_t width = CharWidths("word1 ") + 1;
    RkWinText* wins[3];
    for (int i = 0; i < 3; ++i) {
        wins[i] = RkWinText::New(0, 20 * i, width, 20, m_spFont, nullptr, "line", i);
    }
    EXPECT_EQ(FitTextIntoWindows(wins, 3, "word1 word2"), 2);
    EXPECT_STREQ(wins[0]->GetText(), "word1");
    // The break falls before the space, so the space opens the next window's text.
    EXPECT_STREQ(wins[1]->GetText(), " word2");

    EXPECT_EQ(FitTextIntoWindows(wins, 3, "word1 word2 word3 word4 word5"), 3);
    // The last window takes all that is left, even though it is wider than the window.
    EXPECT_STREQ(wins[2]->GetText(), " word3 word4 word5");
    EXPECT_EQ(FitTextIntoWindows(wins, 3, nullptr), 0);
    EXPECT_EQ(FitTextIntoWindows(wins, 0, "x"), 0);

    const char* cursor = " \t x";
    SkipBlanks(cursor);
    EXPECT_STREQ(cursor, "x");
}

} // namespace
