/*
 * Checks how an RkFont sets itself up: the measures it derives from height and outline, the bounds
 * on its glyph pages, and text drawn through its own context into its own bitmap. One helper
 * builds the fonts and passes on whatever Init left behind, so tests that measure or draw ask
 * IsReady first. A font without its first page has no context.
 */
#include "platform/FontRegistry.h"
#include "tests/ui/FontTestSupport.h"
#include "ui/RkFont.h"

#include <gtest/gtest.h>

namespace {

// "한" in code page 949.
constexpr const char* kCSpFontHan = "\xC7\xD1";

// Init's result is dropped here, so a font with refused page settings is returned as well.
NiPointer<RkFont> MakeCSpFontFont(const char* face, int height, int outline, int pageSize = 512,
                                  int pageLimit = 5) {
    NiPointer<RkFont> font = new RkFont();
    font->Init(face, height, 0, 400, 0, 1, 0, 0, 0, outline, pageSize, pageLimit);
    return font;
}

TEST(CSpFont, InitMeasuresTheLineAndMakesTheFirstPage) {
    NiPointer<RkFont> font = MakeCSpFontFont("verdana", 14, 0);
    ASSERT_TRUE(font->IsReady());
    EXPECT_EQ(font->GetTextHeight(), 14);
    EXPECT_EQ(font->GetLineHeight(), 14);
    // The bitmap side is the line height plus 16, so the bitmap's width below is 30.
    EXPECT_EQ(font->GetBitmapSide(), 14 + 16);
    EXPECT_GT(font->GetSpaceWidth(), 0);
    EXPECT_LT(font->GetSpaceWidth(), 14);
    EXPECT_EQ(font->GetMaxPages(), 5);
    EXPECT_EQ(font->GetPageSize(), 512);
    EXPECT_EQ(font->GetOutlineWidth(), 0);
    EXPECT_STREQ(font->GetCarriedPrefix(), "");

    GlyphPageCache& cache = font->GetPageCache();
    ASSERT_TRUE(cache.GetPageTexture(0));
    EXPECT_EQ(cache.GetPageTexture(0)->GetWidth(), 512u);
    EXPECT_EQ(fonttest::ReadPageTexel(cache.GetPageTexture(0), 511, 511), 0);
    // Page 1 is within the limit of 5 but not made yet; 32 lies past the last slot.
    EXPECT_FALSE(cache.GetPageTexture(1));
    EXPECT_FALSE(cache.GetPageTexture(32));
    EXPECT_EQ(cache.GetGlyphHeight(), 0);

    // The bitmap is selected into the font's context.
    ASSERT_TRUE(font->GetDC());
    EXPECT_EQ(font->GetDC()->GetBitmap(), font->GetBitmap());
    EXPECT_EQ(font->GetBitmap()->GetWidth(), 30);

    // A font is initialised once.
    EXPECT_FALSE(font->Init("verdana", 20, 0, 400, 0, 1, 0, 0, 0, 0, 512, 5));
    EXPECT_EQ(font->GetTextHeight(), 14);
}

TEST(CSpFont, OutlineWidensTheLine) {
    NiPointer<RkFont> font = MakeCSpFontFont("verdana", 16, 2);
    ASSERT_TRUE(font->IsReady());
    // The outline counts twice: 16 + 2 * 2 = 20.
    EXPECT_EQ(font->GetLineHeight(), 16 + 4);
    EXPECT_EQ(font->GetBitmapSide(), 20 + 16);
}

TEST(CSpFont, PageLimitsAndSizes) {
    // At most 32 pages: the cache's slots.
    NiPointer<RkFont> many = MakeCSpFontFont("verdana", 12, 0, 256, 40);
    ASSERT_TRUE(many->IsReady());
    EXPECT_EQ(many->GetMaxPages(), 32);

    // Without a first page the font is not usable.
    for (int size : {0, -5, 100000}) {
        NiPointer<RkFont> font = MakeCSpFontFont("verdana", 12, 0, size, 5);
        EXPECT_FALSE(font->IsReady()) << size;
        EXPECT_FALSE(font->GetDC());
    }
    // The page size is valid here, but a limit of 0 leaves no room for the first page.
    NiPointer<RkFont> none = MakeCSpFontFont("verdana", 12, 0, 512, 0);
    EXPECT_FALSE(none->IsReady());

    GlyphPageCache& cache = many->GetPageCache();
    // Unlike the font, its cache can be initialised again: Reset drops the pages and the limit,
    // and Init then makes a page 0 of the new size.
    cache.Reset();
    EXPECT_EQ(cache.GetPageLimit(), 0);
    EXPECT_FALSE(cache.GetPageTexture(0));
    EXPECT_TRUE(cache.Init(3, 128));
    EXPECT_EQ(cache.GetPageTexture(0)->GetWidth(), 128u);
}

TEST(CSpFont, HangulDrawsIntoTheGlyphBitmap) {
    NiPointer<RkFont> font = MakeCSpFontFont("verdana", 24, 0);
    ASSERT_TRUE(font->IsReady());
    platform::FontDC* dc = font->GetDC();
    int width = 0;
    int height = 0;
    ASSERT_TRUE(dc->GetTextExtent(kCSpFontHan, width, height));
    EXPECT_EQ(height, 24);
    EXPECT_GT(width, 16);
    EXPECT_LE(width, font->GetBitmapSide());

    platform::TextBitmap* bitmap = font->GetBitmap();
    dc->SetBackgroundMode(platform::FontDC::kOpaque);
    ASSERT_TRUE(dc->TextOut(0, 0, kCSpFontHan));
    // White glyph on black: the blue byte carries the coverage.
    int inked = 0;
    int grey = 0;
    for (int y = 0; y < bitmap->GetHeight(); ++y) {
        for (int x = 0; x < bitmap->GetWidth(); ++x) {
            const std::uint32_t pixel = bitmap->GetPixel(x, y);
            // Each comparison adds 0 or 1: full coverage counts as inked, anything between black
            // and white as grey.
            inked += (pixel & 0xFF) == 0xFF;
            grey += (pixel & 0xFF) > 0 && (pixel & 0xFF) < 0xFF;
            EXPECT_EQ(pixel & 0xFF, (pixel >> 16) & 0xFF); // no colour, only grey levels
        }
    }
    EXPECT_GT(inked, 20);
    EXPECT_GT(grey, 0); // anti-aliased edges
}

TEST(RkFont, CarriesItsNominalHeight) {
    NiPointer<RkFont> font = MakeCSpFontFont("verdana", 13, 0);
    // The height given to Init does not set the nominal height, which stays 0 until it is set.
    EXPECT_EQ(font->GetNominalHeight(), 0);
    font->SetNominalHeight(13);
    EXPECT_EQ(font->GetNominalHeight(), 13);
}

} // namespace
