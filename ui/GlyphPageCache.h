#pragma once
// The cached characters of one font and the square texture pages they are drawn on.
// Each character is rendered once into the font's memory bitmap, turned into alpha
// texels and written into the next free cell of the current page; a 16-bit character
// key finds its record afterwards. Every cell has the height of the first cached glyph.
//
// Pages are source textures of 16-bit texels (4 bits each of alpha, red, green and blue,
// alpha on top) with one level. With a renderer their pixels live only in the
// renderer's texture, and a glyph is written by locking its rectangle of level 0; without
// one (tools, tests) the texture keeps its pixel data and the glyph is written there.

#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTMap.h"
#include "ui/FontBucket.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {
class FontDC;
}

class GlyphPageCache {
public:
    static constexpr int kMaxPages = 32;
    static constexpr unsigned int kMapBuckets = 37;
    // Largest page side: a page is made whole in memory first.
    static constexpr int kMaxPageSize = 4096;

    // The key of the character at the start of `kChar`: lead byte | trail byte << 8 for a
    // double-byte character, else the byte sign-extended to 16 bits.
    static std::uint16_t MakeCharKey(std::string_view kChar);
    // Bytes of the character at the start of `kChar`: 2 for a lead byte followed by a
    // byte other than the terminator, 1 otherwise, 0 for an empty view.
    static int CharLength(std::string_view kChar);

    GlyphPageCache() = default;
    GlyphPageCache(const GlyphPageCache&) = delete;
    GlyphPageCache& operator=(const GlyphPageCache&) = delete;
    ~GlyphPageCache();

    // Stores the limit (at most 32) and the page size, clears the pen, page index and
    // glyph count, and makes page 0 when there is none; true when page 0 exists.
    bool Init(int iPageLimit, int iPageSize);
    // Releases every page and record and empties the map; limit, size, pen, page index
    // and count go to 0. The glyph height stays: it is fixed for the life of the font.
    void Reset();

    // A free cell of w x h on the current page (a new row or page when needed); null when
    // the height differs from the cells', a size does not fit a record, or no page is left.
    FontBucket* AllocSlot(int w, int h);
    // Measures, places and draws the character (outline width a >= 0).
    FontBucket* RenderGlyph(platform::FontDC& kDC, std::string_view kChar, int a);
    // The cached record of the character, rendering it when new; null when it cannot be
    // cached.
    FontBucket* FindOrAdd(std::string_view kChar, platform::FontDC& kDC, int a);

    // The page's texture; null for a page not made or an index outside 0-31.
    NiSourceTexture* GetPageTexture(int iPage) const;

    int GetPageLimit() const { return m_iPageLimit; }
    int GetPageSize() const { return m_iPageSize; }
    int GetGlyphHeight() const { return m_iGlyphHeight; }
    int GetCurrentPage() const { return m_iCurrentPage; }
    int GetGlyphCount() const { return m_iGlyphCount; }
    int GetPenX() const { return m_iPenX; }
    int GetPenY() const { return m_iPenY; }

private:
    // A new page texture of the page size; null when it cannot be made.
    NiSourceTexturePtr MakePage() const;
    // The cell's texels (w x h, rows packed) into the page at (x, y).
    bool WriteCell(int iPage, int x, int y, int w, int h);

    int m_iGlyphHeight = 0;
    int m_iPageLimit = 0;
    int m_iPageSize = 0;
    int m_iPenX = 0;
    int m_iPenY = 0;
    int m_iCurrentPage = 0;
    int m_iGlyphCount = 0;
    std::array<NiSourceTexturePtr, kMaxPages> m_aspPages;
    NiTMap<std::uint16_t, FontBucket*> m_kMap{kMapBuckets};
    FontBucketPool m_kPool;
    // The texels of the glyph being written, reused from glyph to glyph.
    std::vector<std::uint16_t> m_kCell;
};
