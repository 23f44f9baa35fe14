/*
 * Checks how a text becomes measured, aligned and coloured quads. Setting a text measures it at
 * once, while the quads the tests read back are built by Layout, which therefore runs after the
 * text, format and clip rectangle are set. Expected widths are summed from the glyphs of the same
 * font the texts use, so they follow that font. The edit variants choose their alignment from the
 * measured width and the clip rectangle; the password and composition variants draw something
 * other than the plain text they were given.
 */
#include "ui/RkTextGeometry.h"
#include "tests/ui/TextTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fonttest::MakeFont;
using fonttest::SumOfGlyphs;
using texttest::Quad;
using texttest::Quads;
using texttest::SameColor;

class TextGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_spFont = MakeFont();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // font that isn't ready.
        ASSERT_TRUE(m_spFont->IsReady());
    }
    int Width(const std::string& text) { return SumOfGlyphs(*m_spFont, text); }
    NiPointer<RkFont> m_spFont;
};

TEST_F(TextGeometryTest, TextFormatsBecomeAlignmentFlags) {
    // The low hex digit of the flags is the horizontal place (1 left, 2 centre, 3 right), the high
    // one the vertical (1 top, 2 middle, 3 bottom). The format is a set of bits: 1 centre, 2
    // right, 4 middle, 8 bottom. Centre wins over right, so 3 gives 0x12, and middle wins over
    // bottom, so 12 gives 0x21. Bit 64 has no effect on the alignment.
    const struct {
        int m_iFormat;
        int m_iAlign;
    } cases[] = {{0, 0x11}, {64, 0x11}, {1, 0x12}, {2, 0x13},  {3, 0x12},
                 {4, 0x21}, {5, 0x22},  {8, 0x31}, {10, 0x33}, {12, 0x21}};
    NiPointer<RkTextGeometry> text = new RkTextGeometry(m_spFont);
    EXPECT_EQ(text->GetFormat(), 64);
    EXPECT_EQ(text->GetAlignFlags(), 0x11);
    for (const auto& c : cases) {
        text->Layout();
        text->SetFormat(c.m_iFormat);
        EXPECT_EQ(text->GetAlignFlags(), c.m_iAlign) << c.m_iFormat;
        EXPECT_EQ(text->GetFormat(), c.m_iFormat);
    }
    // The same flags again change nothing.
    text->Layout();
    // 12 was the last format of the table, so the flags are 0x21 already. Layout has just cleared
    // the dirty state, and it must stay cleared.
    text->SetFormat(12);
    EXPECT_FALSE(text->IsDirty());
}

TEST_F(TextGeometryTest, SettingATextMeasuresIt) {
    NiPointer<RkTextGeometry> text = new RkTextGeometry(m_spFont);
    EXPECT_EQ(text->GetText(), nullptr);
    // Markup is switched on first because SetText measures straight away; the characters of the
    // tag then don't count towards the width.
    text->SetMarkup(true);
    text->SetText("{color,red,ab}\ncd");
    EXPECT_EQ(text->GetTextWidth(), std::max(Width("ab"), Width("cd")));
    EXPECT_EQ(text->GetTextHeight(), 2 * m_spFont->GetLineHeight());
    text->SetText("");
    // An empty text is reported as a null pointer, not as "", so callers must test before they
    // compare.
    EXPECT_EQ(text->GetText(), nullptr);
    EXPECT_EQ(text->GetTextWidth(), 0);
    EXPECT_EQ(text->GetTextHeight(), 0);
    text->SetColor(0.5f, 0.25f, 1.0f, 0.75f);
    EXPECT_EQ(text->GetColorRGB().g, 0.25f);
    EXPECT_EQ(text->GetAlpha(), 0.75f);
}

TEST_F(TextGeometryTest, AnEditTextKeepsTheEndOfALongTextInView) {
    NiPointer<RkEditTextGeometry> text = new RkEditTextGeometry(m_spFont);
    text->SetFormat(4); // left, middle
    text->SetClipRectLTRB(0, 0, Width("abcd"), 20);
    text->SetText("abcdefgh");
    // Only the horizontal digit changes, from left to right. The end of the text then sits at the
    // box's right edge, and clipping cuts off the overhanging beginning.
    EXPECT_EQ(text->GetAlignFlags(), 0x23);
    EXPECT_TRUE(text->GetClipEnabled());
    text->SetText("ab");
    EXPECT_EQ(text->GetAlignFlags(), 0x21);
    EXPECT_FALSE(text->GetClipEnabled());
    // A narrower box re-applies the rule to the text measured in it, whatever the switch.
    text->SetKeepEndVisible(false);
    // The text is still "ab", now wider than its box. The flags change without a new SetText, so a
    // new layout has to be requested as well.
    text->SetClipRectLTRB(0, 0, Width("a"), 20);
    EXPECT_EQ(text->GetAlignFlags(), 0x23);
    EXPECT_TRUE(text->IsDirty());
}

// A centred edit text (the creation screen's name box) stays centred while its text fits
// and keeps its end in view once it does not.
TEST_F(TextGeometryTest, ACentredEditTextStaysCentredWhileItFits) {
    NiPointer<RkEditTextGeometry> text = new RkEditTextGeometry(m_spFont);
    text->SetFormat(5); // centred both ways
    text->SetClipRectLTRB(0, 0, Width("abcd"), 20);
    text->SetText("ab");
    EXPECT_EQ(text->GetAlignFlags(), 0x22);
    text->SetText("abcdefgh");
    EXPECT_EQ(text->GetAlignFlags(), 0x23);
    text->SetText("a");
    EXPECT_EQ(text->GetAlignFlags(), 0x22);
    NiPointer<RkImeEditTextGeometry> ime = new RkImeEditTextGeometry(m_spFont);
    ime->SetFormat(5);
    ime->SetClipRectLTRB(0, 0, Width("abcd"), 20);
    // The joined text is just "ab", since the composition is empty. It fits into four letters, so
    // the centring stays.
    ime->SetComposition("ab", "", 2, nullptr);
    EXPECT_EQ(ime->GetAlignFlags(), 0x22);
}

TEST_F(TextGeometryTest, APasswordShowsOneStarPerByte) {
    NiPointer<RkPasswdTextGeometry> text = new RkPasswdTextGeometry(m_spFont);
    // The second character takes two bytes, so the secret has 1 + 2 = 3 bytes and shows three
    // stars for two characters.
    const std::string secret = std::string("a") + fonttest::kHan;
    text->SetText(secret.c_str());
    EXPECT_STREQ(text->GetText(), secret.c_str());
    text->SetClipRectLTRB(0, 0, 300, 40);
    text->Layout();
    const std::vector<Quad> quads = Quads(*text);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[1].m_fLeft - quads[0].m_fLeft, fonttest::GlyphWidthOf(*m_spFont, "*"));
    EXPECT_EQ(text->GetTextWidth(), 3 * fonttest::GlyphWidthOf(*m_spFont, "*"));
    // Another password text does not disturb this one.
    NiPointer<RkPasswdTextGeometry> other = new RkPasswdTextGeometry(m_spFont);
    // A different, longer text would show up in the first object if the two shared their storage.
    other->SetText("xyzxyz");
    EXPECT_STREQ(text->GetText(), secret.c_str());
}

TEST_F(TextGeometryTest, AnImeTextDrawsTheCompositionAtTheCaretInItsColours) {
    NiPointer<RkImeEditTextGeometry> text = new RkImeEditTextGeometry(m_spFont);
    text->SetClipRectLTRB(0, 0, 300, 40);
    text->SetFormat(0);
    // One attribute for each byte of the composition: "x" is plain, "y" and "z" belong to the
    // converted clause.
    const std::uint8_t attributes[] = {0, 1, 1};
    ASSERT_TRUE(text->SetComposition("ab", "xyz", 0, attributes));
    // The same input a second time returns false: nothing changed.
    EXPECT_FALSE(text->SetComposition("ab", "xyz", 0, attributes));
    // The joined text is the text followed by the whole composition.
    EXPECT_STREQ(text->GetText(), "abxyz");
    EXPECT_STREQ(text->GetComposition(), "xyz");
    // The converted clause starts at "y".
    EXPECT_EQ(text->GetTargetX(), Width("x"));
    EXPECT_EQ(text->GetTargetY(), 0);

    text->Layout();
    // The drawn order differs from the joined text. With the caret at 0 the composition comes
    // first, so quads 0 to 2 are "xyz" and quads 3 and 4 are "ab", which starts at the width of
    // "xyz".
    const std::vector<Quad> quads = Quads(*text);
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_TRUE(SameColor(quads[0].m_kColor, NiColorA(0.7f, 1.0f, 0.7f, 1.0f)));
    EXPECT_TRUE(SameColor(quads[1].m_kColor, NiColorA(1.0f, 1.0f, 0.6f, 1.0f)));
    EXPECT_TRUE(SameColor(quads[2].m_kColor, NiColorA(1.0f, 1.0f, 0.6f, 1.0f)));
    EXPECT_TRUE(SameColor(quads[3].m_kColor, NiColorA(1.0f, 1.0f, 1.0f, 1.0f)));
    EXPECT_EQ(quads[3].m_fLeft, Width("xyz"));

    // A caret past the text's end is cut to it; without a clause the target is (0, 0).
    ASSERT_TRUE(text->SetComposition("ab", "x", 99, nullptr));
    EXPECT_STREQ(text->GetText(), "abx");
    // The caret is cut only where it is used; the getter still returns the value passed in.
    EXPECT_EQ(text->GetCaret(), 99);
    EXPECT_EQ(text->GetTargetX(), 0);
    // A composition alone is drawn.
    ASSERT_TRUE(text->SetComposition("", "q", 0, nullptr));
    text->Layout();
    EXPECT_EQ(Quads(*text).size(), 1u);
    ASSERT_TRUE(text->SetComposition("", "", 0, nullptr));
    text->Layout();
    EXPECT_TRUE(Quads(*text).empty());
}

TEST_F(TextGeometryTest, TheCompositionTargetFollowsWrappedLines) {
    // Wide enough for "bbbc" but not for "aaa bbb", so the text breaks at the space and the second
    // line still has room for the composition.
    const RECT rect{0, 0, Width("bbbc") + 1, 100};
    const std::uint8_t attributes[] = {1};
    int x = -1;
    int y = -1;
    ASSERT_TRUE(m_spFont->FindCompositionTarget(x, y, m_spFont->GetMaxPages(), rect, "aaa bbb", "c",
                                                7, attributes, true, 5, 7, 0x11, 2));
    // The caret 7 is the end of the text, so the target follows "bbb" on the second line. The
    // origin (5, 7) is added, and the line step is the font's height plus 2 pixels of spacing.
    EXPECT_EQ(x, 5 + Width("bbb"));
    EXPECT_EQ(y, 7 + m_spFont->GetLineHeight() + 2);
    EXPECT_FALSE(
        m_spFont->FindCompositionTarget(x, y, 5, rect, "aaa", "", 0, nullptr, true, 0, 0, 0x11, 0));
    // Without a composition the call fails but still writes the outputs: x held the result of the
    // first call and is set back to 0.
    EXPECT_EQ(x, 0);
}

} // namespace
