/*
 * Sets up a system font that draws into a small memory bitmap, hands out cached glyphs, and keeps
 * the list of screen texts to lay out again when the glyph pages fill up. Init must succeed before
 * GetGlyph gives anything. A glyph that finds no room leads from GetGlyph through Flush to the
 * Layout of each registered text, which asks for glyphs again; the static flag keeps that inner
 * round from flushing once more.
 */
#include "ui/CSpFont.h"

#include "ui/SpScreenGeometryClip.h"
#include "ui/SpScreenText.h"

#include <algorithm>
#include <cstdio>

namespace {

// The glyph bitmap has this much room around a line.
constexpr int kBitmapMargin = 16;
// Cached cells store their sizes in 8 bits.
constexpr int kMaxLineHeight = 255;

} // namespace

bool CSpFont::ms_bFlushing = false;

CSpFont::CSpFont() = default;

CSpFont::~CSpFont() {
    Release();
    m_kTexts.RemoveAll();
    m_kTextIndex.clear();
    m_kPageCache.Reset();
    // Geometries still drawn keep their own references.
    SpScreenGeometryClip::ReleaseSharedProperties();
}

// The context was given plain pointers to the font and bitmap, so the previous ones are selected
// back before the owners are reset.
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
    const int outline = std::clamp(iOutlineWidth, 0, kMaxLineHeight);
    if (textHeight <= 0 || textHeight + 2 * outline > kMaxLineHeight) {
        return false;
    }
    // The outline counts twice, above and below: a text height of 16 with outline 1 gives a line
    // height of 18 and a bitmap 34 pixels square.
    const int lineHeight = textHeight + 2 * outline;
    const int side = lineHeight + kBitmapMargin;

    // The glyph bitmap, then the first page.
    auto bitmap = std::make_unique<platform::TextBitmap>(side, side);
    // Members are filled in only after the cache has been set up, so a failure here leaves
    // m_pkFont null and the font not ready.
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

FontBucket* CSpFont::GetGlyph(std::string_view kChar) {
    if (!IsReady() || kChar.empty()) {
        return nullptr;
    }
    if (FontBucket* bucket = m_kPageCache.FindOrAdd(kChar, m_kDC, m_iOutlineWidth)) {
        return bucket;
    }
    if (ms_bFlushing) {
        if (m_iPageLimit < GlyphPageCache::kMaxPages) {
            ++m_iPageLimit;
        }
        return nullptr;
    }
    // The caller gets null even when the flush made room: its own text, if registered, has already
    // been laid out again inside this call, and glyph pointers fetched earlier belong to the
    // emptied cache.
    Flush();
    return nullptr;
}

void CSpFont::Flush() {
    m_kPageCache.Reset();
    m_kPageCache.Init(m_iPageLimit, m_iPageSize);
    ms_bFlushing = true;
    RelayoutAllTexts();
    ms_bFlushing = false;
}

void CSpFont::RegisterText(SpScreenText* pkText) {
    if (pkText && m_kTextIndex.find(pkText) == m_kTextIndex.end()) {
        m_kTextIndex.emplace(pkText, m_kTexts.AddTail(pkText));
    }
}

void CSpFont::UnregisterText(SpScreenText* pkText) {
    if (auto it = m_kTextIndex.find(pkText); it != m_kTextIndex.end()) {
        auto pos = it->second;
        // The position is copied out first, since erasing the entry invalidates the iterator.
        m_kTextIndex.erase(it);
        m_kTexts.RemovePos(pos);
    }
}

void CSpFont::RelayoutAllTexts() {
    for (auto pos = m_kTexts.GetHeadPos(); pos;) {
        SpScreenText* text = m_kTexts.GetNext(pos);
        text->ResetPages();
        text->Layout();
    }
}

void CSpFont::RestoreCarriedPrefix(const char* pcPrefix) {
    std::snprintf(m_acCarriedPrefix, sizeof(m_acCarriedPrefix), "%s", pcPrefix ? pcPrefix : "");
}

void CSpFont::SetCarriedPrefix(const char* pcColorWord) {
    std::snprintf(m_acCarriedPrefix, sizeof(m_acCarriedPrefix), "{color,%s,",
                  pcColorWord ? pcColorWord : "");
}
