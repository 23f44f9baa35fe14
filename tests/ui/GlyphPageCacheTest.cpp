/*
 * Checks how font glyphs get their place on texture pages and what is drawn there. Cells fill a
 * page from left to right and row by row, then the next page, and each character is found again by
 * a key made from its one or two bytes. The first tests drive the cache and its record pool
 * without a font; the later ones render glyphs through a font and read the page's texels back.
 * Init has to come before AllocSlot, and again after Reset. Only the last test creates a renderer,
 * so elsewhere the pixels stay in memory.
 */
#include "ui/GlyphPageCache.h"
#include "tests/engine/renderer_dx9/TextureFixture.h"
#include "tests/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using fonttest::kHan;
using fonttest::MakeFont;
using fonttest::ReadPageTexel;

TEST(GlyphPageCache, CellsFillRowsThenPagesThenRunOut) {
    GlyphPageCache cache;
    ASSERT_TRUE(cache.Init(2, 64));
    // The steps share one cache, so each result depends on those before it and their order
    // matters. A cell must end before the right edge: after the 1 wide cell at y = 30, 1 + 63 = 64
    // does not fit, so the next one starts a row at 40. Position and page mean nothing where
    // placed is false.
    struct Step {
        int w, h;
        bool placed;
        int x, y, page;
    };
    // Cells are 10 high (the first cell's height); pages 64 square; two pages.
    const Step steps[] = {
        {20, 10, true, 0, 0, 0},
        {20, 11, false, 0, 0, 0}, // another height
        {20, 10, true, 20, 0, 0},
        {24, 10, true, 0, 10, 0}, // 40 + 24 would touch the right edge: new row
        {63, 10, true, 0, 20, 0},
        {1, 10, true, 0, 30, 0},
        {63, 10, true, 0, 40, 0},
        {63, 10, true, 0, 50, 0},  // 40 + 2 x 10 < 64: room for a row at 50
        {10, 10, true, 0, 0, 1},   // 50 + 2 x 10 >= 64: the next page
        {256, 10, false, 0, 0, 0}, // wider than a record can store
        {60, 10, true, 0, 10, 1},
        {60, 10, true, 0, 20, 1},
        {60, 10, true, 0, 30, 1},
        {60, 10, true, 0, 40, 1},
        {60, 10, true, 0, 50, 1},
        {60, 10, false, 0, 0, 0}, // no page left
    };
    int placed = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message()
                     << "cell " << step.w << "x" << step.h << " after " << placed);
        FontBucket* cell = cache.AllocSlot(step.w, step.h);
        ASSERT_EQ(cell != nullptr, step.placed);
        if (!cell) {
            continue;
        }
        ++placed;
        EXPECT_EQ(cell->m_usX, step.x);
        EXPECT_EQ(cell->m_usY, step.y);
        EXPECT_EQ(cell->m_ucPage, step.page);
        EXPECT_EQ(cell->m_ucWidth, step.w);
        EXPECT_EQ(cell->m_ucHeight, step.h);
        // The record also keeps the cell as fractions of the page: x = 20 with width 20 gives
        // 20/64 = 0.3125 to 40/64 = 0.625.
        EXPECT_FLOAT_EQ(cell->m_fLeft, step.x / 64.0f);
        EXPECT_FLOAT_EQ(cell->m_fTop, step.y / 64.0f);
        EXPECT_FLOAT_EQ(cell->m_fRight, (step.x + step.w) / 64.0f);
        EXPECT_FLOAT_EQ(cell->m_fBottom, (step.y + step.h) / 64.0f);
    }
    // Refused cells use up neither a record nor room, so the count is 13 of the 16 steps.
    EXPECT_EQ(cache.GetGlyphCount(), placed);
    EXPECT_EQ(cache.GetCurrentPage(), 1);
    ASSERT_TRUE(cache.GetPageTexture(1));
    EXPECT_EQ(cache.GetPageTexture(1)->GetWidth(), 64u);
    EXPECT_FALSE(cache.GetPageTexture(2));

    // A reset empties everything but the cell height, which is fixed for good.
    cache.Reset();
    EXPECT_FALSE(cache.GetPageTexture(0));
    EXPECT_FALSE(cache.GetPageTexture(1));
    EXPECT_EQ(cache.GetGlyphCount(), 0);
    EXPECT_EQ(cache.GetGlyphHeight(), 10);
    EXPECT_FALSE(cache.AllocSlot(5, 10)); // no page until Init
    ASSERT_TRUE(cache.Init(1, 64));
    // Even as the first request after a new Init, a height of 12 is refused, because the 10 from
    // before the reset still holds.
    EXPECT_FALSE(cache.AllocSlot(5, 12));
    FontBucket* cell = cache.AllocSlot(5, 10);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->m_usX, 0);
    EXPECT_EQ(cell->m_usY, 0);
}

TEST(GlyphPageCache, PagesAreOneLevelOf4444Texels) {
    GlyphPageCache cache;
    ASSERT_TRUE(cache.Init(3, 128));
    NiSourceTexture* page = cache.GetPageTexture(0);
    ASSERT_TRUE(page);
    // Without a renderer the pixels stay with the texture.
    NiPixelData* pixels = page->GetSourcePixelData();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->GetPixelFormat(), NiPixelFormat::BGRA4444);
    EXPECT_EQ(pixels->GetNumMipmapLevels(), 1u);
    EXPECT_EQ(pixels->GetWidth(0), 128u);
    EXPECT_EQ(page->GetFormatPrefs().m_eMipMapped, NiTexture::MIP_NO);
    // This switch is static and so shared by all source textures. Making a page must not leave it
    // on, or textures created later would lose their pixels after upload.
    EXPECT_FALSE(NiSourceTexture::GetReleasePixelDataAfterUpload());
}

TEST(FontBucketPool, RecordsComeFromBlocksOf64) {
    FontBucketPool pool;
    std::set<FontBucket*> records;
    for (int i = 0; i < 64; ++i) {
        records.insert(pool.Alloc());
    }
    // A block counts as full when the pool has to move past it, not when its last record is handed
    // out: 64 records still give 0, and the 65th gives 1.
    EXPECT_EQ(pool.GetFullBlockCount(), 0u);
    records.insert(pool.Alloc());
    EXPECT_EQ(pool.GetFullBlockCount(), 1u);
    EXPECT_EQ(records.size(), 65u);
    EXPECT_EQ(records.count(nullptr), 0u);
    pool.Release();
    EXPECT_EQ(pool.GetFullBlockCount(), 0u);
    EXPECT_TRUE(pool.Alloc());

    // A single block does not grow. Once its two records are out, Alloc returns null and the used
    // count stays at 2.
    CBucketBlock block;
    ASSERT_TRUE(block.Init(2));
    EXPECT_TRUE(block.Alloc());
    EXPECT_TRUE(block.Alloc());
    EXPECT_FALSE(block.Alloc());
    EXPECT_EQ(block.GetUsed(), 2u);
}

// A single byte of 0x80 or more is widened as a signed value, so its high byte becomes 0xFF. That
// keeps a cut character (0xFFC7) apart from the whole one (0xD1C7). An empty text has length 0, so
// code that steps through a text by CharLength must check for the end itself.
TEST(GlyphPageCache, CharacterKeys) {
    const struct {
        std::string bytes;
        std::uint16_t key;
        int length;
    } cases[] = {
        {"A", 0x0041, 1},
        {"AB", 0x0041, 1},
        {"\x80", 0xFF80, 1}, // not a lead byte: sign-extended
        {"\xFF", 0xFFFF, 1},
        {kHan, 0xD1C7, 2},
        {std::string(kHan) + "x", 0xD1C7, 2},
        {"\xC7", 0xFFC7, 1},                   // a lead byte at the end of a text
        {std::string("\xC7\0", 2), 0xFFC7, 1}, // ... or before the terminator
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(GlyphPageCache::MakeCharKey(c.bytes), c.key);
        EXPECT_EQ(GlyphPageCache::CharLength(c.bytes), c.length);
    }
}

TEST(CSpFontGlyphs, EachCharacterIsRenderedOnceAndFoundByItsKey) {
    NiPointer<RkFont> font = MakeFont(14);
    ASSERT_TRUE(font->IsReady());
    GlyphPageCache& cache = font->GetPageCache();

    // W has to be the first glyph asked for: the checks at the end expect it at x = 0 and the
    // double-byte character directly after it.
    FontBucket* w = font->GetGlyph("W");
    ASSERT_TRUE(w);
    EXPECT_EQ(cache.GetGlyphHeight(), font->GetLineHeight());
    FontBucket* han = font->GetGlyph(kHan);
    ASSERT_TRUE(han);
    FontBucket* lone = font->GetGlyph("\xC7"); // a cut double-byte character
    ASSERT_TRUE(lone);
    EXPECT_NE(lone, han);
    EXPECT_EQ(cache.GetGlyphCount(), 3);

    EXPECT_EQ(font->GetGlyph("W"), w);
    EXPECT_EQ(font->GetGlyph("Wxyz"), w); // the first character of the bytes
    EXPECT_EQ(font->GetGlyph(std::string(kHan) + "abc"), han);
    EXPECT_EQ(cache.GetGlyphCount(), 3);

    // Glyph widths are the system's advances.
    int width = 0;
    int height = 0;
    ASSERT_TRUE(font->GetDC()->GetTextExtent(kHan, width, height));
    EXPECT_EQ(han->m_ucWidth, width);
    ASSERT_TRUE(font->GetDC()->GetTextExtent("W", width, height));
    EXPECT_EQ(w->m_ucWidth, width);
    EXPECT_EQ(w->m_usX, 0);
    EXPECT_EQ(han->m_usX, w->m_ucWidth);
}

// Counts the texels of a glyph's cell by kind.
struct CellTexels {
    int clear = 0;
    int white = 0; // colour bits all set
    int black = 0; // alpha without colour
    int other = 0;
    int full = 0; // alpha 15
};

// Sorts each texel by its 4-bit fields, alpha being the top one. Clear, white, black and other
// exclude one another, while full is counted besides them: 0xFFFF is white and full, 0x8FFF is
// white only, 0xF000 is black and full.
CellTexels ReadCell(CSpFont& font, const FontBucket& glyph) {
    CellTexels cell;
    NiSourceTexture* page = font.GetPageCache().GetPageTexture(glyph.m_ucPage);
    for (int y = glyph.m_usY; y < glyph.m_usY + glyph.m_ucHeight; ++y) {
        for (int x = glyph.m_usX; x < glyph.m_usX + glyph.m_ucWidth; ++x) {
            const std::uint16_t texel = ReadPageTexel(page, x, y);
            if (texel == 0) {
                ++cell.clear;
                continue;
            }
            cell.full += (texel >> 12) == 0xF;
            if ((texel & 0x0FFF) == 0x0FFF) {
                ++cell.white;
            } else if ((texel & 0x0FFF) == 0) {
                ++cell.black;
            } else {
                ++cell.other;
            }
        }
    }
    return cell;
}

TEST(CSpFontGlyphs, PlainGlyphsAreWhiteWithCoverageAsAlpha) {
    NiPointer<RkFont> font = MakeFont(24);
    ASSERT_TRUE(font->IsReady());
    for (const char* character : {"W", kHan}) {
        SCOPED_TRACE(character);
        const FontBucket* glyph = font->GetGlyph(character);
        ASSERT_TRUE(glyph);
        const CellTexels cell = ReadCell(*font, *glyph);
        EXPECT_GT(cell.full, 20);
        EXPECT_GT(cell.white, cell.full); // anti-aliased edges have lower alpha
        EXPECT_EQ(cell.black + cell.other, 0);
        EXPECT_GT(cell.clear, 0);
    }
    // Nothing was written outside the cells.
    NiSourceTexture* page = font->GetPageCache().GetPageTexture(0);
    EXPECT_EQ(ReadPageTexel(page, 200, 100), 0);
    // The first texel row below the first row of cells, where a glyph drawn too tall would show.
    EXPECT_EQ(ReadPageTexel(page, 0, font->GetLineHeight()), 0);
}

TEST(CSpFontGlyphs, OutlinedGlyphsHaveAWhiteBodyAndABlackRim) {
    NiPointer<RkFont> font = MakeFont(24, 2);
    ASSERT_TRUE(font->IsReady());
    int width = 0;
    int height = 0;
    ASSERT_TRUE(font->GetDC()->GetTextExtent("H", width, height));
    const FontBucket* glyph = font->GetGlyph("H");
    ASSERT_TRUE(glyph);
    // The outline of 2 is added on both sides in each direction, so the cell is 4 larger than the
    // system's measure.
    EXPECT_EQ(glyph->m_ucWidth, width + 4);
    EXPECT_EQ(glyph->m_ucHeight, height + 4);
    const CellTexels cell = ReadCell(*font, *glyph);
    EXPECT_GT(cell.white, 10);
    EXPECT_GT(cell.black, 10);
    EXPECT_GT(cell.clear, 0);
}

class CSpFontRendererTest : public TextureTest {};

TEST_F(CSpFontRendererTest, PagesLiveInTheRenderersTextureAndGlyphsAreLockedIn) {
    // The renderer has to exist before the font creates its first page, or the page would keep its
    // pixels in memory as in the tests above.
    ASSERT_TRUE(CreateWindowed());
    NiPointer<RkFont> font = MakeFont(24);
    ASSERT_TRUE(font->IsReady());
    NiSourceTexture* page = font->GetPageCache().GetPageTexture(0);
    ASSERT_TRUE(page);
    // The in-memory pixels went once the renderer had its texture; the switch is back.
    EXPECT_FALSE(page->GetSourcePixelData());
    EXPECT_FALSE(NiSourceTexture::GetReleasePixelDataAfterUpload());
    NiDX9SourceTextureData* data = SourceData(page);
    ASSERT_TRUE(data && data->GetD3DTexture());
    EXPECT_EQ(data->GetMipLevelCount(), 1u);
    D3DSURFACE_DESC desc{};
    ASSERT_TRUE(Succeeded(data->GetD3DTexture()->GetLevelDesc(0, &desc)));
    EXPECT_EQ(desc.Format, D3DFMT_A4R4G4B4);

    const FontBucket* glyph = font->GetGlyph(kHan);
    ASSERT_TRUE(glyph);
    // With the in-memory pixels gone, these texels can come only from the renderer's texture,
    // which shows that the glyph was written there.
    const CellTexels cell = ReadCell(*font, *glyph);
    EXPECT_GT(cell.full, 20);
    EXPECT_EQ(cell.black + cell.other, 0);
    // The page, data and glyph pointers above are raw and do not keep anything alive, so they must
    // not be used after the font is let go.
    font = nullptr;
}

} // namespace
