/*
 * Lays out short texts in a small rectangle and checks the quads that result, so positions,
 * colours and page use are tested without drawing anything. The expected places are computed from
 * the font's own glyph widths and line height, not from fixed pixel numbers. A text lays itself
 * out on a call to Layout or Update, and the font it is given supplies the glyph cells and also
 * keeps markup state from one text to the next. The last two tests make fonts with very small
 * pages, to force a cache flush and a text spread over two pages.
 */
#include "engine/core/NiTexturingProperty.h"
#include "tests/ui/TextTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fonttest::MakeFont;
using fonttest::SumOfGlyphs;
using texttest::AttachedPages;
using texttest::Quad;
using texttest::Quads;
using texttest::SameColor;

const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kRed(1.0f, 0.0f, 0.0f, 1.0f);

class ScreenTextTest : public ::testing::Test {
protected:
    // A font that is not ready fails here with an ASSERT, and gtest then skips the test body, so
    // the tests can use the font without checking it.
    void SetUp() override {
        m_spFont = MakeFont();
        ASSERT_TRUE(m_spFont->IsReady());
        m_spText = new SpScreenText();
        m_spText->SetFont(m_spFont);
        m_spText->SetClipRect(kRect);
    }
    // Calls Layout directly, so the quads are current even though no Update runs.
    std::vector<Quad> LayOut(const char* text) {
        m_spText->SetText(text);
        m_spText->Layout();
        return Quads(*m_spText);
    }
    int Width(const std::string& text) { return SumOfGlyphs(*m_spFont, text); }
    // Distance from one line's top to the next. It reads the current line spacing, so call it
    // after any SetLineSpacing.
    int Step() const { return m_spFont->GetLineHeight() + m_spText->GetLineSpacing(); }

    // 300 x 200 and away from the origin, so a layout that forgot to add the left or top edge
    // would give wrong positions.
    static constexpr RECT kRect{10, 20, 310, 220};
    NiPointer<RkFont> m_spFont;
    SpScreenTextPtr m_spText;
};

TEST_F(ScreenTextTest, OneLineTakesEachAlignment) {
    struct Case {
        int m_iAlign;
        int m_iAcross; // 1 left, 2 centred, 3 right
        int m_iDown;   // 1 top, 2 middle, 3 bottom
    };
    // The low hex digit places the line across and the high one down: 0x23 is right (3) and middle
    // (2).
    const Case cases[] = {
        {0x11, 1, 1}, {0x12, 2, 1}, {0x13, 3, 1}, {0x21, 1, 2}, {0x22, 2, 2}, {0x23, 3, 2},
        {0x31, 1, 3}, {0x32, 2, 3}, {0x33, 3, 3}, {0x00, 1, 2}, // no bits: left across, middle down
    };
    const int width = Width("Hello");
    const int room = kRect.right - kRect.left;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_iAlign);
        m_spText->SetAlignFlags(c.m_iAlign);
        const std::vector<Quad> quads = LayOut("Hello");
        ASSERT_EQ(quads.size(), 5u);
        const int x = c.m_iAcross == 1   ? kRect.left
                      : c.m_iAcross == 2 ? kRect.left + (room - width) / 2
                                         : kRect.left + room - width;
        // The height of a line here is the whole step, line spacing included. With a step of 16,
        // the middle would be (200 - 16) / 2 + 20 = 112 and the bottom 220 - 16 = 204.
        const int y = c.m_iDown == 1   ? kRect.top
                      : c.m_iDown == 2 ? (kRect.bottom - kRect.top - Step()) / 2 + kRect.top
                                       : kRect.bottom - Step();
        EXPECT_EQ(quads[0].m_fLeft, x);
        EXPECT_EQ(quads[0].m_fTop, y);
        // The right edge of the last glyph closes the sum of widths, so no gap or overlap builds
        // up between the glyphs.
        EXPECT_EQ(quads[4].m_fLeft + quads[4].m_fWidth, x + width);
        EXPECT_EQ(quads[0].m_fHeight, m_spFont->GetPageCache().GetGlyphHeight());
    }
}

TEST_F(ScreenTextTest, LinesAreAlignedOneByOneAndSpacedByTheLineSpacing) {
    m_spText->SetAlignFlags(0x12); // centred, top
    m_spText->SetLineSpacing(3);
    // The line break makes no quad: quads 0 and 1 are "ab", and quad 2 is the "c" that opens the
    // second line.
    const std::vector<Quad> quads = LayOut("ab\ncdef");
    ASSERT_EQ(quads.size(), 6u);
    const int room = kRect.right - kRect.left;
    EXPECT_EQ(quads[0].m_fLeft, kRect.left + (room - Width("ab")) / 2);
    EXPECT_EQ(quads[0].m_fTop, kRect.top);
    EXPECT_EQ(quads[2].m_fLeft, kRect.left + (room - Width("cdef")) / 2);
    EXPECT_EQ(quads[2].m_fTop, kRect.top + m_spFont->GetLineHeight() + 3);
}

// Code that changes only the spacing of a text already laid out must mark it dirty or call Layout
// itself, or the old line positions stay. Setting a shadow does mark it.
TEST_F(ScreenTextTest, LineSpacingAloneDoesNotMarkTheTextForLayout) {
    LayOut("ab");
    m_spText->SetLineSpacing(5);
    EXPECT_FALSE(m_spText->IsDirty());
    m_spText->SetShadow(1);
    EXPECT_TRUE(m_spText->IsDirty());
}

TEST_F(ScreenTextTest, WrapBreaksBetweenWordsOnlyWhenOn) {
    const std::string text = "aaa bbb ccc";
    m_spText->SetAlignFlags(0x11);
    // One pixel too narrow for two words, so each word gets its own line.
    m_spText->SetClipRectLTRB(0, 0, Width("aaa bbb") - 1, 400);
    m_spText->SetWrap(true);
    std::vector<Quad> quads = LayOut(text.c_str());
    // Nine letters and no quads for the spaces, so the words start at quads 0, 3 and 6.
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(quads[0].m_fTop, 0);
    EXPECT_EQ(quads[3].m_fLeft, 0);
    EXPECT_EQ(quads[3].m_fTop, Step());
    EXPECT_EQ(quads[6].m_fTop, 2 * Step());

    m_spText->SetWrap(false);
    m_spText->Layout();
    quads = Quads(*m_spText);
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(quads[8].m_fTop, 0);
    // Without wrapping, the line runs on past the right edge of the rectangle; layout itself drops
    // no glyphs there.
    EXPECT_GT(quads[8].m_fLeft, Width("aaa bbb"));
}

TEST_F(ScreenTextTest, ARectangleNarrowerThanASpaceLaysOutNothing) {
    // A good layout comes first, so that the later count of 0 shows the page being detached and
    // not merely never attached.
    LayOut("abc");
    EXPECT_EQ(AttachedPages(*m_spText), 1);
    m_spText->SetClipRectLTRB(0, 0, m_spFont->GetSpaceWidth() - 1, 100);
    EXPECT_TRUE(LayOut("abc").empty());
    EXPECT_EQ(AttachedPages(*m_spText), 0);
    // An upside-down rectangle is refused as well.
    m_spText->SetClipRectLTRB(100, 0, 0, 100);
    EXPECT_TRUE(LayOut("abc").empty());
}

TEST_F(ScreenTextTest, LayoutResultsReportWhatStoppedIt) {
    m_spText->SetText("ab");
    SpTextPage pages[5];
    EXPECT_EQ(m_spFont->LayoutText(pages, 5, kRect, "ab", kWhite, false, false, 0, 0, 0x11, 0),
              CSpFont::LAYOUT_DONE);
    // The glyphs lie on page 0: a table without pages cannot take them.
    EXPECT_EQ(m_spFont->LayoutText(pages, 0, kRect, "ab", kWhite, false, false, 0, 0, 0x11, 0),
              CSpFont::LAYOUT_PAGE_BEYOND);
    // The down digit 4 is none of the three known places and is refused, whereas 0 falls back to
    // the middle, as the alignment test shows.
    EXPECT_EQ(m_spFont->LayoutText(pages, 5, kRect, "ab", kWhite, false, false, 0, 0, 0x41, 0),
              CSpFont::LAYOUT_NOTHING);
    // 1,100 line breaks without a single glyph also count as nothing laid out, while a null text
    // counts as done.
    std::string many(1100, '\n');
    EXPECT_EQ(
        m_spFont->LayoutText(pages, 5, kRect, many.c_str(), kWhite, false, false, 0, 0, 0x11, 0),
        CSpFont::LAYOUT_NOTHING);
    EXPECT_EQ(m_spFont->LayoutText(pages, 5, kRect, nullptr, kWhite, false, false, 0, 0, 0x11, 0),
              CSpFont::LAYOUT_DONE);
}

// The open colour is stored in the font, not in the text. The order in which texts sharing a font
// are laid out therefore matters: an unclosed tag colours whichever text comes next.
TEST_F(ScreenTextTest, MarkupColoursGlyphsAndCarriesAnOpenColourToTheNextText) {
    m_spText->SetMarkup(true);
    std::vector<Quad> quads = LayOut("{color,red,ab}cd");
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_TRUE(SameColor(quads[0].m_kColor, kRed));
    EXPECT_TRUE(SameColor(quads[1].m_kColor, kRed));
    EXPECT_TRUE(SameColor(quads[2].m_kColor, kWhite));
    EXPECT_EQ(quads[2].m_fLeft, quads[1].m_fLeft + quads[1].m_fWidth); // tags take no room

    // A text ending inside a colour leaves it to the next text of the font.
    LayOut("{color,red,ab");
    EXPECT_STREQ(m_spFont->GetCarriedPrefix(), "{color,red,");
    SpScreenTextPtr next = new SpScreenText("cd}ef");
    next->SetFont(m_spFont);
    next->SetMarkup(true);
    next->SetClipRect(kRect);
    // The carried tag goes in front of "cd}ef", so "cd" is red until the brace closes it and "ef"
    // is white again. With the tag closed, the carried prefix becomes empty.
    next->Layout();
    quads = Quads(*next);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_TRUE(SameColor(quads[0].m_kColor, kRed));
    EXPECT_TRUE(SameColor(quads[1].m_kColor, kRed));
    EXPECT_TRUE(SameColor(quads[2].m_kColor, kWhite));
    EXPECT_STREQ(m_spFont->GetCarriedPrefix(), "");
}

// Two glyphs give four quads: 0 and 1 are the shadows, 2 and 3 the glyphs they belong to. The
// shadow of the tagged "b" still uses the text's alpha of 0.5, although the red glyph itself has
// alpha 1.
TEST_F(ScreenTextTest, AShadowDrawsEveryGlyphTwiceBlackAndOffsetFirst) {
    m_spText->SetAlignFlags(0x11);
    m_spText->SetAlpha(0.5f);
    m_spText->SetShadow(2);
    m_spText->SetMarkup(true);
    const std::vector<Quad> quads = LayOut("a{color,red,b}");
    ASSERT_EQ(quads.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(SameColor(quads[i].m_kColor, NiColorA(0, 0, 0, 0.5f))) << i;
        EXPECT_EQ(quads[i].m_fLeft, quads[i + 2].m_fLeft + 2);
        EXPECT_EQ(quads[i].m_fTop, quads[i + 2].m_fTop + 2);
    }
    EXPECT_TRUE(SameColor(quads[2].m_kColor, NiColorA(1, 1, 1, 0.5f)));
    EXPECT_TRUE(SameColor(quads[3].m_kColor, kRed)); // tags give alpha 1
}

TEST_F(ScreenTextTest, DoubleByteCharactersAreOneGlyphEach) {
    m_spText->SetAlignFlags(0x11);
    const std::string text = std::string(fonttest::kHan) + fonttest::kGeul + "a";
    const std::vector<Quad> quads = LayOut(text.c_str());
    ASSERT_EQ(quads.size(), 3u);
    // The second glyph starts one full Han glyph width after the left edge, so the two bytes
    // advance the line once, not twice.
    EXPECT_EQ(quads[1].m_fLeft, kRect.left + fonttest::GlyphWidthOf(*m_spFont, fonttest::kHan));
    // A lead byte cut by the terminator is a one-byte character.
    EXPECT_EQ(LayOut("a\xC7").size(), 2u);
}

TEST_F(ScreenTextTest, UpdateLaysOutOnlyShownTexts) {
    m_spText->SetText("abc");
    m_spText->SetAppCulled(true);
    m_spText->Update(0.0f);
    // The hidden text stays dirty, which is what makes the first Update after it is shown lay it
    // out.
    EXPECT_TRUE(m_spText->IsDirty());
    EXPECT_EQ(AttachedPages(*m_spText), 0);
    m_spText->SetAppCulled(false);
    m_spText->Update(0.0f);
    EXPECT_FALSE(m_spText->IsDirty());
    EXPECT_EQ(AttachedPages(*m_spText), 1);
    // A layout reuses the page geometry and its polygons are cleared first.
    const SpScreenGeometryClip* geometry = m_spText->GetPage(0).m_spGeometry;
    m_spText->SetText("de");
    m_spText->Update(0.0f);
    EXPECT_EQ(m_spText->GetPage(0).m_spGeometry, geometry);
    EXPECT_EQ(Quads(*m_spText).size(), 2u);
}

TEST_F(ScreenTextTest, PageGeometriesCarryTheSharedPropertiesAndTheClip) {
    LayOut("ab");
    SpScreenGeometryClip* geometry = m_spText->GetPage(0).m_spGeometry;
    ASSERT_NE(geometry, nullptr);
    // Compared by address: each page geometry points at the same two property objects, so a change
    // to one of them shows in every geometry that carries it.
    EXPECT_EQ(geometry->GetProperty(NiProperty::ALPHA),
              SpScreenGeometryClip::GetSharedAlphaProperty());
    EXPECT_EQ(geometry->GetProperty(NiProperty::VERTEX_COLOR),
              SpScreenGeometryClip::GetSharedVertexColorProperty());
    auto* texturing =
        static_cast<NiTexturingProperty*>(geometry->GetProperty(NiProperty::TEXTURING));
    ASSERT_NE(texturing, nullptr);
    EXPECT_EQ(texturing->GetBaseTexture(), m_spFont->GetPageCache().GetPageTexture(0));
    EXPECT_FALSE(geometry->GetClipEnabled());
    // The clip switch reaches an existing geometry at once, unlike the rectangle, which waits for
    // a layout.
    m_spText->SetClipEnabled(true);
    EXPECT_TRUE(geometry->GetClipEnabled());
    // A new rectangle reaches the geometry's clip at the next layout.
    m_spText->SetClipRectLTRB(0, 0, 50, 60);
    m_spText->Layout();
    ASSERT_NE(geometry->GetClipRect(), nullptr);
    EXPECT_EQ(geometry->GetClipRect()->right, 50);
}

TEST(ScreenGeometryClipTest, TheClipViewNarrowsTheCameraToTheRectangleColumns) {
    NiPointer<NiCamera> camera = new NiCamera();
    camera->SetViewFrustum(NiFrustum(0.0f, 1024.0f, 0.0f, 768.0f, 1.0f, 1000.0f, true));
    NiFrustum frustum;
    NiViewport port;
    // The x position 100.7 loses its fraction and half a pixel is added: 10 + 100 + 0.5 = 110.5
    // and 110 + 100 + 0.5 = 210.5. The viewport uses the same columns without the half, divided by
    // the width of 1024. The rectangle's top and bottom play no part, so the camera's full height
    // remains.
    SpScreenGeometryClip::MakeClipView(*camera, RECT{10, 0, 110, 50}, 100.7f, 1024, frustum, port);
    EXPECT_EQ(frustum.m_fLeft, 110.5f);
    EXPECT_EQ(frustum.m_fRight, 210.5f);
    EXPECT_EQ(frustum.m_fTop, 0.0f);
    EXPECT_EQ(frustum.m_fBottom, 768.0f);
    EXPECT_TRUE(frustum.m_bOrtho);
    EXPECT_FLOAT_EQ(port.m_fLeft, 110.0f / 1024.0f);
    EXPECT_FLOAT_EQ(port.m_fRight, 210.0f / 1024.0f);
    EXPECT_EQ(port.m_fTop, camera->GetViewPort().m_fTop);
}

} // namespace

namespace {

TEST(ScreenTextFlush, AFullCacheLaysEveryRegisteredTextOutAgain) {
    // One 64-pixel page: a few rows of small glyphs.
    NiPointer<RkFont> font = MakeFont(12, 0, 64, 1);
    ASSERT_TRUE(font->IsReady());
    SpScreenTextPtr first = new SpScreenText("ab");
    SpScreenTextPtr second = new SpScreenText("cd");
    SpScreenText* const texts[] = {first, second};
    for (SpScreenText* text : texts) {
        text->SetFont(font);
        text->SetClipRectLTRB(0, 0, 300, 100);
        text->Layout();
        ASSERT_EQ(Quads(*text).size(), 2u);
    }
    // Asking for new characters until one is refused empties the cache.
    std::string other;
    // Each new character takes another cell until GetGlyph refuses one; that refusal is the moment
    // the cache is emptied.
    for (char c = '0'; c <= '~'; ++c) {
        other = std::string(1, c);
        if (!font->GetGlyph(other)) {
            break;
        }
    }
    // The four glyphs are a, b, c and d, put back when the flush laid both texts out again. The
    // refused character is not among them.
    ASSERT_EQ(font->GetPageCache().GetGlyphCount(), 4);
    for (SpScreenText* text : texts) {
        EXPECT_EQ(Quads(*text).size(), 2u);
        EXPECT_EQ(AttachedPages(*text), 1);
        // The new layout has already happened inside the flush; it is not left for a later Update.
        EXPECT_FALSE(text->IsDirty());
    }
    // The quads point at the glyphs' new cells.
    const FontBucket* c = font->GetGlyph("c");
    // "c" is the first character of the second text, so its cell must match texture entry 0.
    const NiScreenElementsData* data = second->GetPage(0).m_spGeometry->GetScreenData();
    EXPECT_EQ(data->GetTextures()[0].x, c->m_fLeft);
    EXPECT_EQ(data->GetTextures()[0].y, c->m_fTop);
}

} // namespace

namespace {

TEST(ScreenTextPages, TextsOnSeveralPagesReuseTheirChildSlots) {
    // 64-pixel pages, two of them: 70 characters spill onto the second.
    NiPointer<RkFont> font = MakeFont(12, 0, 64, 2);
    ASSERT_TRUE(font->IsReady());
    std::string text;
    // The characters are all different, so each needs its own cell, and none is a space, so each
    // gives a quad. Seventy of them run from '!' to 'f'.
    for (char c = '!'; text.size() < 70; ++c) {
        if (c != '{' && c != '}') {
            text.push_back(c);
        }
    }
    SpScreenTextPtr screen = new SpScreenText(text.c_str());
    screen->SetFont(font);
    screen->SetClipRectLTRB(0, 0, 2000, 100);
    screen->Layout();
    ASSERT_EQ(AttachedPages(*screen), 2);
    for (int i = 0; i < 5; ++i) {
        screen->MarkDirty();
        screen->Layout();
    }
    EXPECT_EQ(AttachedPages(*screen), 2);
    // Pages are attached again into the slots they had. If each layout appended them instead, the
    // child array would grow with every pass.
    EXPECT_EQ(screen->GetArrayCount(), 2u);
    EXPECT_EQ(Quads(*screen).size(), 70u);
}

} // namespace
