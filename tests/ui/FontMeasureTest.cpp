#include "tests/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using fonttest::kGeul;
using fonttest::kHan;

class FontMeasure : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ms_spFont = fonttest::MakeFont(14); }
    static void TearDownTestSuite() { ms_spFont = nullptr; }
    void SetUp() override { ASSERT_TRUE(ms_spFont && ms_spFont->IsReady()); }

    static RkFont& Font() { return *ms_spFont; }
    // The glyph widths of the characters of a text (spaces count the space width).
    static int W(const std::string& text) { return fonttest::SumOfGlyphs(Font(), text); }
    static int Line() { return Font().GetLineHeight(); }
    static RECT Box(int width) { return RECT{10, 5, 10 + width, 500}; }

    static inline NiPointer<RkFont> ms_spFont;
};

// A font whose pages cannot take a single glyph: every glyph is refused.
NiPointer<RkFont> FontWithoutGlyphs(int outline = 0) {
    return fonttest::MakeFont(14, outline, 8, 1);
}

TEST_F(FontMeasure, TextSizes) {
    const std::string longText = std::string("abcdef");
    const struct {
        std::string text;
        int n; // -1: the whole text
        bool markup;
        int wrapWidth; // 0: no wrap; -1: the width of "abc"
        std::string widest;
        int lines;
    } cases[] = {
        {"", -1, false, 0, "", 0},
        {"a", -1, false, 0, "a", 1},
        {"ab\ncd\r\ne", -1, false, 0, "ab", 3},
        {"ab\ncde", -1, false, 0, "cde", 2},
        {"{color,red,abc}", -1, true, 0, "abc", 1},
        {"{color,red,abc}", -1, false, 0, "{color,red,abc}", 1},
        {"abc{color,red,", -1, true, 0, "abc", 1},
        {"{color,red,", -1, true, 0, "", 1},
        {std::string(kHan) + kGeul + "a", -1, false, 0, std::string(kHan) + kGeul + "a", 1},
        {"ab\xC7", -1, false, 0, "ab\xC7", 1}, // a lead byte at the end
        {"abcdef", 3, false, 0, "abc", 1},
        {"abcdef", 0, false, 0, "", 0},
        {"abcdef", -4, false, 0, "", 0},
        // A counted lead byte takes its whole character.
        {std::string(kHan) + kGeul + "x", 3, false, 0, std::string(kHan) + kGeul, 1},
        // Wrapped: a glyph that overflows opens a line of its own width.
        {"abcd", -1, false, -1, "abc", 2},
        {"abcdefg", -1, false, -1, "abc", 3},
        // A space that overflows opens an empty line.
        {"abc d", -1, false, -1, "abc", 2},
        {"abc ", -1, false, -1, "abc", 2},
    };
    const int abc = W("abc");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" n " << c.n);
        const int n = c.n == -1 ? static_cast<int>(c.text.size()) : c.n;
        const RECT box = Box(c.wrapWidth == -1 ? abc : c.wrapWidth);
        SpSize size{-1, -1};
        ASSERT_TRUE(Font().MeasureText(c.text.c_str(), n, size, 0, c.wrapWidth != 0, c.markup,
                                       c.wrapWidth != 0 ? &box : nullptr));
        EXPECT_EQ(size.cx, W(c.widest));
        EXPECT_EQ(size.cy, c.lines * Line());
    }
}

TEST_F(FontMeasure, WrapBreaksBeforeAWordThatDoesNotFitAndSpacingCountsPerLine) {
    const std::string text = "ab cd";
    const RECT box = Box(W("ab ") + W("c"));
    SpSize size;
    ASSERT_TRUE(Font().MeasureText(text.c_str(), 5, size, 3, true, false, &box));
    // The space that ends a line adds nothing to its width.
    EXPECT_EQ(size.cx, std::max(W("ab"), W("cd")));
    EXPECT_EQ(size.cy, 2 * (Line() + 3));
    // Without wrap nothing breaks but line feeds.
    ASSERT_TRUE(Font().MeasureText(text.c_str(), 5, size, 3, false, false, &box));
    EXPECT_EQ(size.cx, W(text));
    EXPECT_EQ(size.cy, Line() + 3);
    ASSERT_TRUE(Font().MeasureText(nullptr, 5, size, 3, false, false, nullptr));
    EXPECT_EQ(size, (SpSize{0, 0}));
}

TEST_F(FontMeasure, RefusalsGiveZeroSizes) {
    SpSize size{5, 5};
    // A wrapped measure needs its rectangle.
    EXPECT_FALSE(Font().MeasureText("abc", 3, size, 0, true, false, nullptr));
    EXPECT_EQ(size, (SpSize{0, 0}));
    SpPoint point{5, 5};
    EXPECT_FALSE(Font().GetCaretPos("abc", 3, point, 0, true, false, nullptr, 1));
    EXPECT_EQ(point, (SpPoint{0, 0}));

    // A glyph that cannot be had.
    NiPointer<RkFont> font = FontWithoutGlyphs();
    ASSERT_TRUE(font->IsReady());
    size = SpSize{5, 5};
    EXPECT_FALSE(font->MeasureText("abc", 3, size, 0, false, false, nullptr));
    EXPECT_EQ(size, (SpSize{0, 0}));
    EXPECT_TRUE(font->MeasureText(" \r\n", 3, size, 0, false, false, nullptr)); // no glyphs
    point = SpPoint{5, 5};
    EXPECT_FALSE(font->GetCaretPos("abc", 2, point, 0, false, false, nullptr, 1));
    EXPECT_EQ(point, (SpPoint{0, 0}));
    EXPECT_EQ(font->FindLineEnd("abc", 100, false), nullptr);
}

TEST_F(FontMeasure, CaretPositions) {
    const int step = Line() + 2;
    const int abc = W("abc");
    const struct {
        std::string text;
        int n;
        bool wrap;
        bool markup;
        SpPoint caret;
    } cases[] = {
        {"abc", 0, false, false, {0, 0}},
        {"abc", 2, false, false, {W("ab"), 0}},
        {"ab\ncd", 3, false, false, {0, step}},
        {"ab\ncd", 4, false, false, {W("c"), step}},
        {"abcd", 4, true, false, {W("d"), step}},
        {"{color,red,ab}c", 13, false, true, {W("ab"), 0}},
        {"{color,red,ab}c", 15, false, true, {W("abc"), 0}},
        {"{color,red,ab}c", 3, false, true, {0, 0}}, // inside the hidden header
        {"{color,red,ab}c", 3, false, false, {W("{co"), 0}},
        {std::string(kHan) + kGeul, 2, false, false, {W(kHan), 0}},
        {"", 4, false, false, {0, 0}},
    };
    const RECT box = Box(abc);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" n " << c.n);
        SpPoint point{-1, -1};
        ASSERT_TRUE(
            Font().GetCaretPos(c.text.c_str(), c.n, point, 2, c.wrap, c.markup, &box, 0x11));
        EXPECT_EQ(point, c.caret);
    }
}

TEST_F(FontMeasure, RightAlignedCaretsCountFromTheRightEdge) {
    const RECT box = Box(100);
    const struct {
        const char* text;
        int n;
        int x;
    } cases[] = {
        {"abc", 3, 100},
        {"abc", 1, 100 - W("bc")},
        {"abc", 0, 100 - W("abc")},
        {"abc", -5, 100 - W("abc")},
        {"abc", 99, 100}, // past the end: the end
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" n " << c.n);
        SpPoint point{-1, -1};
        ASSERT_TRUE(Font().GetCaretPos(c.text, c.n, point, 0, false, false, &box, 0x23));
        EXPECT_EQ(point, (SpPoint{c.x, 0}));
        ASSERT_TRUE(Font().GetCaretPos(c.text, c.n, point, 0, false, false, &box, 3));
        EXPECT_EQ(point.x, c.x);
    }
    SpPoint point;
    EXPECT_TRUE(Font().GetCaretPosRightAligned("", 0, point, 0, nullptr));
    EXPECT_FALSE(Font().GetCaretPosRightAligned("abc", 1, point, 0, nullptr));
}

TEST_F(FontMeasure, WordFits) {
    const int brace = W("}");
    const struct {
        std::string text;
        int room;
        bool fits;
    } cases[] = {
        {std::string(500, 'w'), -1, true},
        {"abc", W("abc"), true},
        {"abc", W("abc") - 1, false},
        {" abc", W("abc"), true},
        {"  abc", 0, true}, // one space is skipped, the second ends the word
        {"ab cd", W("ab"), true},
        {"ab\tcd", W("ab"), true},
        {"ab\ncd", W("ab"), true},
        {"a\rb", W("ab"), true},
        {"", 0, true},
        // In a tag only what follows the second comma counts, and the closing brace.
        {"{color,red,ab}", W("ab") + brace, true},
        {"{color,red,ab}", W("ab") + brace - 1, false},
        {"{color,red,ab,cd}", W("ab") + brace, true},
        {"x{y}", W("x") + brace, true},
        {"x{y}", W("x") + brace - 1, false},
        {"{a,b,c", W("c"), true},
        {"{a,b,c", W("c") - 1, false},
        {std::string(kHan) + kGeul, W(kHan) + W(kGeul), true},
        {std::string(kHan) + kGeul, W(kHan) + W(kGeul) - 1, false},
        {"ab\xC7", W("ab\xC7"), true},
        {"ab\xC7", W("ab\xC7") - 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" room " << c.room);
        EXPECT_EQ(Font().WordFits(c.text.c_str(), c.room), c.fits);
    }
}

TEST_F(FontMeasure, LineEnds) {
    std::string hangul;
    for (int i = 0; i < 20; ++i) {
        hangul += kHan;
    }
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN"; // 40 bytes
    const struct {
        std::string text;
        int width;
        bool markup;
        long end; // bytes from the start
    } cases[] = {
        {"abc", 1000, false, 3},
        {"ab\ncd", 1000, false, 3},
        {"ab\r\ncd", 1000, false, 4},
        {"ab cd", W("ab c"), false, 3}, // "cd" does not fit after the space
        {"ab cd", W("ab cd"), false, 5},
        // A word too long for the line is cut 25 bytes back from the end of the
        // character that did not fit ...
        {letters, W(letters.substr(0, 30)), false, 31 - 25},
        {hangul, W(hangul.substr(0, 30)), false, 8},
        // ... or before that character when the line starts within those 25 bytes.
        {"abcdef", W("abc"), false, 3},
        {"abcdef ghi", W("abcde"), false, 5},
        // A line holds at least one character.
        {"abc", 1, false, 1},
        {hangul, 1, false, 2},
        // With markup a brace hides everything up to its second comma.
        {"{color,red,abcdef}", W("abc"), true, 14},
        {"{color,red,abcdef}", W("{co"), false, 3},
        // A space found looking back starts the next line ("{" needs no room in the
        // word check, but the line measures it).
        {"ab {" + letters, W("ab {abcd"), false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" width " << c.width);
        const char* end = Font().FindLineEnd(c.text.c_str(), c.width, c.markup);
        ASSERT_TRUE(end);
        EXPECT_EQ(end - c.text.c_str(), c.end);
    }
    EXPECT_EQ(Font().FindLineEnd(nullptr, 100, false), nullptr);
    EXPECT_EQ(Font().FindLineEnd("", 100, false), nullptr);
}

TEST_F(FontMeasure, LinesCoverTheTextAndFitTheirWidth) {
    const std::string text = std::string("Hello ") + kHan + kGeul + " {color,red," + kHan +
                             "abc} wonderful\tworld\n" + kGeul + kGeul + kGeul + "xyz " +
                             std::string(60, 'm') + " end\xC7";
    for (bool markup : {false, true}) {
        for (int width : {1, 10, 37, 80, 150, 400}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " markup " << markup);
            const char* p = text.c_str();
            int lines = 0;
            while (*p && lines < 1000) {
                const char* end = Font().FindLineEnd(p, width, markup);
                ASSERT_TRUE(end);
                ASSERT_GT(end, p);
                ASSERT_LE(end, text.c_str() + text.size());
                // Lines end on character boundaries.
                std::size_t at = 0;
                while (text.c_str() + at < end) {
                    at += static_cast<std::size_t>(GlyphPageCache::CharLength(text.substr(at)));
                }
                EXPECT_EQ(text.c_str() + at, end);
                p = end;
                ++lines;
            }
            EXPECT_LT(lines, 1000);
        }
    }
}

TEST_F(FontMeasure, TextExtentFallsBackToTheSystemWithoutGlyphs) {
    SpSize size;
    ASSERT_TRUE(Font().GetTextExtent("{color,red,a}", 13, size));
    EXPECT_EQ(size, (SpSize{W("{color,red,a}"), Line()}));

    for (int outline : {0, 2}) {
        SCOPED_TRACE(outline);
        NiPointer<RkFont> font = FontWithoutGlyphs(outline);
        ASSERT_TRUE(font->IsReady());
        const std::string text = std::string("a b") + kHan + "zz";
        int width = 0;
        int height = 0;
        ASSERT_TRUE(font->GetDC()->GetTextExtent(std::string(text, 0, 5), width, height));
        ASSERT_TRUE(font->GetTextExtent(text.c_str(), 5, size));
        // An outline widens every character but the space, a double-byte one once.
        EXPECT_EQ(size, (SpSize{width + 3 * 2 * outline, height + 2 * outline}));
    }
}

} // namespace
