#pragma once
// The window framework's font: it renders each character once into a memory bitmap and
// keeps the result in square glyph pages. This holds its set-up: the font at the slot's
// size, the memory context and bitmap the glyphs are drawn into, the measured line
// metrics and the page cache with its first page. Filling the pages glyph by glyph and
// laying texts out on them belong to the screen-text code built on top of it.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "platform/FontDC.h"
#include "platform/PlatformFont.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// One glyph page: page size x page size texels of 16 bits, 4 bits each of alpha, red,
// green and blue with alpha on top. Until the engine's textures exist the texels live
// here.
class GlyphPage : public NiRefObject {
public:
    explicit GlyphPage(int iSide);

    int GetSide() const { return m_iSide; }
    std::uint16_t* GetTexels() { return m_kTexels.data(); }
    std::uint16_t GetTexel(int x, int y) const;

private:
    int m_iSide;
    std::vector<std::uint16_t> m_kTexels;
};

using GlyphPagePtr = NiPointer<GlyphPage>;

class GlyphPageCache {
public:
    static constexpr int kMaxPages = 32;

    // Stores the limit (at most 32) and the page size, clears the pen, page index and
    // glyph count, and makes page 0 when there is none; true when page 0 exists.
    bool Init(int iPageLimit, int iPageSize);
    // Releases every page; limit, size, pen, page index and count go to 0. The glyph
    // height stays: it is fixed for the life of the font.
    void Reset();

    GlyphPage* GetPageTexture(int iPage) const;
    int GetPageLimit() const { return m_iPageLimit; }
    int GetPageSize() const { return m_iPageSize; }
    int GetGlyphHeight() const { return m_iGlyphHeight; }
    int GetCurrentPage() const { return m_iCurrentPage; }
    int GetGlyphCount() const { return m_iGlyphCount; }

private:
    int m_iGlyphHeight = 0;
    int m_iPageLimit = 0;
    int m_iPageSize = 0;
    int m_iPenX = 0;
    int m_iPenY = 0;
    int m_iCurrentPage = 0;
    int m_iGlyphCount = 0;
    std::array<GlyphPagePtr, kMaxPages> m_aspPages;
};

class CSpFont : public NiRefObject {
public:
    static constexpr std::size_t kCarriedPrefixSize = 128;

    CSpFont();
    ~CSpFont() override;

    // Makes the font's memory context and font (face name in code page 949, height,
    // width, weight and italic as the system takes them; character set, precision,
    // quality and pitch are accepted for the record), measures a blank for the line
    // metrics, makes the glyph bitmap (line height + 16 pixels square) and the first page.
    // False at the first step that fails; the font is then not usable. A font is
    // initialised once: a second call fails.
    bool Init(std::string_view kFaceName, int iHeight, int iWidth, int iWeight, int iItalic,
              int iCharSet, int iOutPrecision, int iQuality, int iPitchAndFamily, int iOutlineWidth,
              int iPageSize, int iPageLimit);

    bool IsReady() const { return m_pkFont != nullptr; }
    int GetMaxPages() const { return m_kPageCache.GetPageLimit(); }
    int GetSpaceWidth() const { return m_iSpaceWidth; }
    int GetTextHeight() const { return m_iTextHeight; }
    int GetLineHeight() const { return m_iLineHeight; }
    int GetBitmapSide() const { return m_iBitmapSide; }
    int GetPageSize() const { return m_iPageSize; }
    int GetOutlineWidth() const { return m_iOutlineWidth; }

    // The memory context glyphs are drawn with (font and bitmap selected), and the bitmap.
    platform::FontDC* GetDC() { return IsReady() ? &m_kDC : nullptr; }
    platform::TextBitmap* GetBitmap() { return m_pkBitmap.get(); }
    const platform::PlatformFont* GetPlatformFont() const { return m_pkFont.get(); }
    GlyphPageCache& GetPageCache() { return m_kPageCache; }

    // The colour tag still open at the end of the last laid-out text; empty when none.
    const char* GetCarriedPrefix() const { return m_acCarriedPrefix; }

private:
    // Selects back what the context held and drops the font and bitmap.
    void Release();

    GlyphPageCache m_kPageCache;
    std::unique_ptr<platform::PlatformFont> m_pkFont;
    const platform::PlatformFont* m_pkPrevFont = nullptr;
    platform::FontDC m_kDC;
    std::unique_ptr<platform::TextBitmap> m_pkBitmap;
    platform::TextBitmap* m_pkPrevBitmap = nullptr;
    std::uint32_t* m_puiBitmapPixels = nullptr;
    int m_iBitmapSide = 0;
    int m_iSpaceWidth = 0;
    int m_iTextHeight = 0;
    int m_iLineHeight = 0;
    int m_iPageSize = 0;
    int m_iPageLimit = 0;
    int m_iOutlineWidth = 0;
    char m_acCarriedPrefix[kCarriedPrefixSize] = {};
};
