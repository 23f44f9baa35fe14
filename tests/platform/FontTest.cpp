/*
 * Follows text from a font request to pixels: a PlatformFont is created by face name, measures
 * strings, and is selected with a TextBitmap into a FontDC, whose output is read back pixel by
 * pixel. The FontRegistry is shared by the whole process, so the fixture clears it after each test
 * to keep added faces out of the next one. The expected families and sizes need the DejaVu and
 * WenQuanYi Micro Hei fonts; without them these tests fail and are not skipped. The code page 949
 * decoder is tested by itself, without a font.
 */
#include "platform/FontDC.h"
#include "platform/FontRegistry.h"
#include "platform/PlatformFont.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::FontRegistry;
using platform::FontRequest;
using platform::PlatformFont;

// "한글" (Hangul) in code page 949.
constexpr const char* kHangul = "\xC7\xD1\xB1\xDB";

// A positive height asks for the whole cell, a negative one for the em. The result can be null, so
// callers assert it before use.
std::unique_ptr<PlatformFont> MakeFont(const std::string& face, int height, int weight = 400) {
    FontRequest request;
    request.m_kFaceName = face;
    request.m_iHeight = height;
    request.m_iWeight = weight;
    return PlatformFont::Create(request);
}

// Bytes of an installed font file (the face fontconfig picks for the family).
std::vector<std::uint8_t> InstalledFontBytes(const std::string& family, bool bold = false) {
    auto face = FontRegistry::Instance().MatchSystem(family, bold, false);
    return face ? *face->GetBytes() : std::vector<std::uint8_t>();
}

// Counts over the full height in columns x0 up to but not including x1. Only the lowest colour
// byte is looked at, so the text must be drawn in a colour with blue in it on a background
// without. Faint edges up to 0x40 do not count.
int CountInked(const platform::TextBitmap& bitmap, int x0, int x1) {
    int inked = 0;
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        for (int x = x0; x < x1; ++x) {
            inked += (bitmap.GetPixel(x, y) & 0xFF) > 0x40;
        }
    }
    return inked;
}

class FontTest : public ::testing::Test {
protected:
    void TearDown() override { FontRegistry::Instance().Clear(); }
};

TEST_F(FontTest, SystemFaceNamesMapToInstalledSubstitutes) {
    struct Case {
        const char* m_pcName;
        int m_iWeight;
        const char* m_pcFamily;
        const char* m_pcStyle;
    };
    // The styles are the names stored in the fonts themselves: DejaVu Sans calls its regular face
    // "Book".
    const Case cases[] = {
        {"verdana", 400, "DejaVu Sans", "Book"},
        {"verdanab", 400, "DejaVu Sans", "Bold"}, // the file name of Verdana Bold
        {"Verdana", 700, "DejaVu Sans", "Bold"},
        {"tahoma", 400, "DejaVu Sans", "Book"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        auto font = MakeFont(c.m_pcName, 14, c.m_iWeight);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->GetFamily(), c.m_pcFamily);
        EXPECT_EQ(font->GetStyle(), c.m_pcStyle);
        EXPECT_FALSE(font->IsSyntheticBold()); // the bold file exists
    }
}

TEST_F(FontTest, HeightsFollowTheCellAndEmConventions) {
    // A positive height is the whole cell.
    for (int height : {12, 14, 15, 24}) {
        auto font = MakeFont("verdana", height);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->GetTextHeight(), height);
        // The two parts must fill the cell exactly, so rounding them separately must not gain or
        // lose a row.
        EXPECT_EQ(font->GetAscent() + font->GetDescent(), height);
    }
    // A negative one the em: DejaVu Sans at 16 px has ascent 15, descent 4.
    auto em16 = MakeFont("DejaVu Sans", -16);
    ASSERT_TRUE(em16);
    EXPECT_EQ(em16->GetAscent(), 15);
    EXPECT_EQ(em16->GetDescent(), 4);
    // A line measures the sum of its characters' advances, with the cell height.
    int width = 0;
    int height = 0;
    const std::string line = "Hello, World! gjpqy";
    em16->MeasureText(line, width, height);
    EXPECT_EQ(height, 19);
    int sum = 0;
    for (char c : line) {
        int charWidth = 0;
        em16->MeasureText(std::string(1, c), charWidth, height);
        sum += charWidth;
    }
    // Exact equality means that no kerning is applied between pairs and that no fractions build up
    // along the line.
    EXPECT_EQ(width, sum);
    EXPECT_NEAR(width, 158, 8);
    // Empty text has no width but keeps the line height, 15 + 4 = 19.
    em16->MeasureText("", width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 19);
}

TEST_F(FontTest, HangulIsMeasuredAndDrawnWithAHangulCapableFace) {
    auto font = MakeFont("verdana", 16);
    ASSERT_TRUE(font);
    // The Latin face has no Hangul: the characters come from the Hangul face.
    EXPECT_EQ(font->GetFamilyFor("A"), "DejaVu Sans");
    EXPECT_EQ(font->GetFamilyFor(kHangul), "WenQuanYi Micro Hei");

    int width = 0;
    int height = 0;
    font->MeasureText(kHangul, width, height);
    EXPECT_EQ(height, 16);
    // Hangul syllables are full-width: about an em each.
    EXPECT_GE(width, 2 * 12);
    EXPECT_LE(width, 2 * 20);

    platform::TextBitmap bitmap(64, 32);
    platform::FontDC dc;
    dc.SelectFont(font.get());
    dc.SelectBitmap(&bitmap);
    dc.SetTextColour(platform::MakeColourRef(255, 255, 255));
    dc.SetBackgroundColour(0);
    ASSERT_TRUE(dc.TextOut(0, 0, kHangul));
    // Both syllables leave ink in their own half, none past the measured width.
    EXPECT_GT(CountInked(bitmap, 0, width / 2), 10);
    EXPECT_GT(CountInked(bitmap, width / 2, width), 10);
    // Starts one column past the measured width, which leaves room for a single column of
    // overhang.
    EXPECT_EQ(CountInked(bitmap, width + 1, 64), 0);
}

TEST_F(FontTest, OpaqueAndTransparentDrawing) {
    auto font = MakeFont("verdana", 16);
    ASSERT_TRUE(font);
    platform::TextBitmap bitmap(40, 20);
    // Bitmap pixels keep red in the high byte, so 0x0000FF is blue. A COLORREF keeps red in the
    // low byte, where the same number would be red; hence MakeColourRef for the colours given to
    // the FontDC.
    bitmap.Fill(0x0000FF); // blue everywhere
    platform::FontDC dc;
    EXPECT_FALSE(dc.TextOut(0, 0, "x")); // nothing selected
    dc.SelectFont(font.get());
    dc.SelectBitmap(&bitmap);
    dc.SetTextColour(platform::MakeColourRef(255, 0, 0));
    dc.SetBackgroundMode(platform::FontDC::kTransparent);
    ASSERT_TRUE(dc.TextOut(0, 0, " "));
    EXPECT_EQ(bitmap.GetPixel(1, 8), 0x0000FFu); // a transparent blank changes nothing
    dc.SetBackgroundMode(platform::FontDC::kOpaque);
    dc.SetBackgroundColour(platform::MakeColourRef(0, 255, 0));
    ASSERT_TRUE(dc.TextOut(0, 0, " "));
    EXPECT_EQ(bitmap.GetPixel(1, 8), 0x00FF00u); // an opaque blank fills its cell
    // The last column is still blue: the opaque background covers the blank's own cell, not the
    // rest of the row.
    EXPECT_EQ(bitmap.GetPixel(39, 8), 0x0000FFu);
    // Drawing past the edges is clipped.
    EXPECT_TRUE(dc.TextOut(-5, -5, "WWWWWWWWWW"));
    // Starts five pixels from the right and bottom edges. Text that is partly outside still counts
    // as drawn.
    EXPECT_TRUE(dc.TextOut(35, 15, kHangul));
}

TEST_F(FontTest, RegisteredFacesComeFirstAndCanBeRemoved) {
    FontRegistry& registry = FontRegistry::Instance();
    const std::vector<std::uint8_t> serif = InstalledFontBytes("DejaVu Serif", true);
    ASSERT_FALSE(serif.empty());
    // The result is the number of faces added. Bytes that hold no font give 0 and must leave no
    // entry under their name.
    EXPECT_EQ(registry.AddFontMemory("ResSystem\\junk.ttf", {1, 2, 3}), 0);
    EXPECT_FALSE(registry.IsRegistered("ResSystem\\junk.ttf"));
    EXPECT_TRUE(registry.GetRegisteredFaces("ResSystem\\junk.ttf").empty());
    ASSERT_EQ(registry.AddFontMemory("Skin\\Serif.ttf", serif), 1);
    EXPECT_TRUE(registry.IsRegistered("Skin\\Serif.ttf"));
    const auto registered = registry.GetRegisteredFaces("Skin\\Serif.ttf");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered.front()->GetFamily(), "DejaVu Serif");

    const std::vector<std::string> families = registry.EnumerateFamilies();
    ASSERT_FALSE(families.empty());
    EXPECT_EQ(families.front(), "DejaVu Serif");
    // The family is both installed and registered, yet it must be listed once.
    EXPECT_EQ(std::count(families.begin(), families.end(), "DejaVu Serif"), 1);

    // Any letter case finds the registered face; a regular request takes the bold face
    // synthesised no further.
    auto face = registry.FindRegistered("dejavu serif", false, false);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->GetSource(), "Skin\\Serif.ttf");
    // The family decides before the style: a regular request gets the bold face, as it is the only
    // one registered.
    EXPECT_TRUE(face->IsBold());

    EXPECT_TRUE(registry.RemoveFont("Skin\\Serif.ttf"));
    EXPECT_FALSE(registry.RemoveFont("Skin\\Serif.ttf"));
    // The family is still installed on the system, so a null here shows that FindRegistered does
    // not fall back to system faces.
    EXPECT_FALSE(registry.FindRegistered("DejaVu Serif", false, false));
}

TEST_F(FontTest, MissingBoldIsSynthesised) {
    FontRegistry& registry = FontRegistry::Instance();
    // Registers the regular face alone. It takes precedence over the installed family, so weight
    // 700 has no bold file to use and must be synthesised.
    ASSERT_EQ(registry.AddFontMemory("ResSystem\\game.ttf", InstalledFontBytes("DejaVu Serif")), 1);
    auto regular = MakeFont("DejaVu Serif", 16, 400);
    auto bold = MakeFont("DejaVu Serif", 16, 700);
    ASSERT_TRUE(regular && bold);
    EXPECT_FALSE(regular->IsSyntheticBold());
    EXPECT_TRUE(bold->IsSyntheticBold());
    int regularWidth = 0;
    int boldWidth = 0;
    int height = 0;
    regular->MeasureText("Bold", regularWidth, height);
    bold->MeasureText("Bold", boldWidth, height);
    // Synthetic bold has to widen the advances too, not just thicken the strokes.
    EXPECT_GT(boldWidth, regularWidth);
}

TEST(Cp949Decode, CharactersAndBrokenBytes) {
    // One single byte, one two-byte character and one stray byte: pos goes from 0 to 1, 3 and 4.
    // The broken byte still moves pos on by one, so a loop over the text reaches its end.
    std::string_view text = "A\xC7\xD1\xFF";
    std::size_t pos = 0;
    EXPECT_EQ(platform::DecodeCp949Char(text, pos), U'A');
    EXPECT_EQ(platform::DecodeCp949Char(text, pos), U'\uD55C');
    EXPECT_EQ(pos, 3u);
    EXPECT_EQ(platform::DecodeCp949Char(text, pos), U'\uFFFD'); // a lone lead byte
    EXPECT_EQ(pos, 4u);
}

} // namespace
