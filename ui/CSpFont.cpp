#include "ui/CSpFont.h"

#include <algorithm>

namespace {

// The glyph bitmap has this much room around a line.
constexpr int kBitmapMargin = 16;
// Largest page side: a page is made whole in memory.
constexpr int kMaxPageSize = 4096;

} // namespace

// --- GlyphPage ---

GlyphPage::GlyphPage(int iSide)
    : m_iSide(iSide),
      m_kTexels(static_cast<std::size_t>(iSide) * static_cast<std::size_t>(iSide), 0) {}

std::uint16_t GlyphPage::GetTexel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_iSide || y >= m_iSide) {
        return 0;
    }
    return m_kTexels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_iSide) +
                     static_cast<std::size_t>(x)];
}

// --- GlyphPageCache ---

bool GlyphPageCache::Init(int iPageLimit, int iPageSize) {
    m_iPageLimit = std::clamp(iPageLimit, 0, kMaxPages);
    m_iPageSize = iPageSize;
    m_iPenX = 0;
    m_iPenY = 0;
    m_iCurrentPage = 0;
    m_iGlyphCount = 0;
    if (!m_aspPages[0] && m_iPageLimit > 0 && iPageSize > 0 && iPageSize <= kMaxPageSize) {
        m_aspPages[0] = new GlyphPage(iPageSize);
    }
    return m_aspPages[0] != nullptr;
}

void GlyphPageCache::Reset() {
    for (GlyphPagePtr& page : m_aspPages) {
        page = nullptr;
    }
    m_iPageLimit = 0;
    m_iPageSize = 0;
    m_iPenX = 0;
    m_iPenY = 0;
    m_iCurrentPage = 0;
    m_iGlyphCount = 0;
}

GlyphPage* GlyphPageCache::GetPageTexture(int iPage) const {
    return iPage >= 0 && iPage < kMaxPages ? m_aspPages[static_cast<std::size_t>(iPage)].Get()
                                           : nullptr;
}

// --- CSpFont ---

CSpFont::CSpFont() = default;

CSpFont::~CSpFont() {
    Release();
    m_kPageCache.Reset();
}

void CSpFont::Release() {
    if (m_pkFont) {
        m_kDC.SelectFont(m_pkPrevFont);
        m_kDC.SelectBitmap(m_pkPrevBitmap);
    }
    m_pkFont.reset();
    m_pkBitmap.reset();
    m_puiBitmapPixels = nullptr;
}

bool CSpFont::Init(std::string_view kFaceName, int iHeight, int iWidth, int iWeight, int iItalic,
                   int /*iCharSet*/, int /*iOutPrecision*/, int /*iQuality*/,
                   int /*iPitchAndFamily*/, int iOutlineWidth, int iPageSize, int iPageLimit) {
    if (m_pkFont) {
        return false;
    }
    // The font.
    platform::FontRequest request;
    request.m_kFaceName.assign(kFaceName);
    request.m_iHeight = iHeight;
    request.m_iWidth = iWidth;
    request.m_iWeight = iWeight;
    request.m_bItalic = iItalic != 0;
    std::unique_ptr<platform::PlatformFont> font = platform::PlatformFont::Create(request);
    if (!font) {
        return false;
    }

    // The line metrics, from one blank.
    int spaceWidth = 0;
    int textHeight = 0;
    font->MeasureText(" ", spaceWidth, textHeight);
    if (textHeight <= 0) {
        return false;
    }
    const int outline = std::max(iOutlineWidth, 0);
    const int lineHeight = textHeight + 2 * outline;
    const int side = lineHeight + kBitmapMargin;

    // The glyph bitmap, then the first page.
    auto bitmap = std::make_unique<platform::TextBitmap>(side, side);
    if (!m_kPageCache.Init(iPageLimit, iPageSize)) {
        return false;
    }

    m_pkFont = std::move(font);
    m_pkBitmap = std::move(bitmap);
    m_puiBitmapPixels = m_pkBitmap->GetPixels();
    m_pkPrevFont = m_kDC.SelectFont(m_pkFont.get());
    m_pkPrevBitmap = m_kDC.SelectBitmap(m_pkBitmap.get());
    m_kDC.SetTextColour(platform::MakeColourRef(255, 255, 255));
    m_kDC.SetBackgroundColour(platform::MakeColourRef(0, 0, 0));

    m_iSpaceWidth = spaceWidth;
    m_iTextHeight = textHeight;
    m_iLineHeight = lineHeight;
    m_iBitmapSide = side;
    m_iPageLimit = m_kPageCache.GetPageLimit();
    m_iPageSize = iPageSize;
    m_iOutlineWidth = outline;
    return true;
}
