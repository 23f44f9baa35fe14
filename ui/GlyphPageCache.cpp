/*
 * Finds a character's record by its key and, when there is none, has it rendered into the next
 * free cell of square texture pages. FindOrAdd looks in the map and calls RenderGlyph on a miss;
 * RenderGlyph takes its cell from AllocSlot, which moves one shared pen right, then down, then to
 * the next page. Init has to come first, because until then the page limit and page size are 0.
 * Cells are not freed one by one: Reset drops them together with the pages, the map and the
 * records.
 */
#include "ui/GlyphPageCache.h"

#include "platform/Cp949.h"

#include <algorithm>

namespace {

// Records store sizes in 8 bits.
constexpr int kMaxCellSide = 255;

} // namespace

std::uint16_t GlyphPageCache::MakeCharKey(std::string_view kChar) {
    // If B0 is a lead byte, the bytes B0 A1 give 0xA1B0. The casts to unsigned keep a negative
    // char from spreading ones into the other byte.
    if (CharLength(kChar) == 2) {
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(kChar[0]) |
                                          static_cast<std::uint8_t>(kChar[1]) << 8);
    }
    if (kChar.empty()) {
        return 0;
    }
    return static_cast<std::uint16_t>(
        static_cast<std::int16_t>(static_cast<signed char>(kChar[0])));
}

int GlyphPageCache::CharLength(std::string_view kChar) {
    if (kChar.empty()) {
        return 0;
    }
    return kChar.size() >= 2 && platform::IsCp949Lead(kChar[0]) && kChar[1] != '\0' ? 2 : 1;
}

GlyphPageCache::~GlyphPageCache() {
    Reset();
}

bool GlyphPageCache::Init(int iPageLimit, int iPageSize) {
    m_iPageLimit = std::clamp(iPageLimit, 0, kMaxPages);
    m_iPageSize = iPageSize;
    m_iPenX = 0;
    m_iPenY = 0;
    m_iCurrentPage = 0;
    m_iGlyphCount = 0;
    if (!m_aspPages[0] && m_iPageLimit > 0) {
        m_aspPages[0] = MakePage();
    }
    return m_aspPages[0] != nullptr;
}

void GlyphPageCache::Reset() {
    for (NiSourceTexturePtr& page : m_aspPages) {
        page = nullptr;
    }
    // The map points at records that belong to the pool, so it is emptied before they are
    // released.
    m_kMap.RemoveAll();
    m_kPool.Release();
    m_iPageLimit = 0;
    m_iPageSize = 0;
    m_iPenX = 0;
    m_iPenY = 0;
    m_iCurrentPage = 0;
    m_iGlyphCount = 0;
}

NiSourceTexturePtr GlyphPageCache::MakePage() const {
    if (m_iPageSize <= 0 || m_iPageSize > kMaxPageSize) {
        return nullptr;
    }
    const auto side = static_cast<std::uint32_t>(m_iPageSize);
    NiPixelDataPtr pixels = new NiPixelData(side, side, NiPixelFormat::BGRA4444, 1, 1);
    if (pixels->GetNumMipmapLevels() == 0) {
        return nullptr;
    }
    // One level: glyphs are written into level 0 only, so smaller levels would never
    // show them.
    NiTexture::FormatPrefs prefs;
    prefs.m_eMipMapped = NiTexture::MIP_NO;
    // The glyphs are written into the renderer's texture: no copy stays in memory.
    const bool release = NiSourceTexture::GetReleasePixelDataAfterUpload();
    // The setting is shared by source textures, so it is changed just for this creation and then
    // put back.
    NiSourceTexture::SetReleasePixelDataAfterUpload(true);
    NiSourceTexturePtr page = NiSourceTexture::CreateFromPixelData(pixels, prefs);
    NiSourceTexture::SetReleasePixelDataAfterUpload(release);
    return page;
}

NiSourceTexture* GlyphPageCache::GetPageTexture(int iPage) const {
    return iPage >= 0 && iPage < kMaxPages ? m_aspPages[static_cast<std::size_t>(iPage)].Get()
                                           : nullptr;
}

FontBucket* GlyphPageCache::AllocSlot(int w, int h) {
    if (w < 0 || h < 0 || w > kMaxCellSide || h > kMaxCellSide) {
        return nullptr;
    }
    if (m_iGlyphHeight == 0) {
        m_iGlyphHeight = h;
    }
    if (h != m_iGlyphHeight) {
        return nullptr;
    }
    // A cell that fits the page leaves its last column and row free. With a page of 256 and cells
    // of 16 x 16, a pen at x 240 wraps (240 + 16 = 256) and a pen at y 224 needs the next page
    // (224 + 32 = 256), which makes 15 x 15 cells.
    if (m_iPenX + w >= m_iPageSize) {
        if (m_iPenY + 2 * h < m_iPageSize) {
            m_iPenY += h;
            m_iPenX = 0;
        } else {
            if (m_iCurrentPage + 1 >= m_iPageLimit) {
                return nullptr;
            }
            NiSourceTexturePtr& next = m_aspPages[static_cast<std::size_t>(m_iCurrentPage + 1)];
            if (!next) {
                // The page index and the pen change only once the page exists, so a failed
                // MakePage leaves them as they were.
                next = MakePage();
                if (!next) {
                    return nullptr;
                }
            }
            ++m_iCurrentPage;
            m_iPenX = 0;
            m_iPenY = 0;
        }
    }
    FontBucket* bucket = m_kPool.Alloc();
    if (!bucket) {
        return nullptr;
    }
    bucket->m_ucWidth = static_cast<std::uint8_t>(w);
    bucket->m_ucHeight = static_cast<std::uint8_t>(h);
    bucket->m_usX = static_cast<std::uint16_t>(m_iPenX);
    bucket->m_usY = static_cast<std::uint16_t>(m_iPenY);
    bucket->m_ucPage = static_cast<std::uint8_t>(m_iCurrentPage);
    const float size = static_cast<float>(m_iPageSize);
    bucket->m_fLeft = static_cast<float>(m_iPenX) / size;
    bucket->m_fTop = static_cast<float>(m_iPenY) / size;
    bucket->m_fRight = static_cast<float>(m_iPenX + w) / size;
    bucket->m_fBottom = static_cast<float>(m_iPenY + h) / size;
    m_iPenX += w;
    ++m_iGlyphCount;
    return bucket;
}

FontBucket* GlyphPageCache::FindOrAdd(std::string_view kChar, platform::FontDC& kDC, int a) {
    if (kChar.empty()) {
        return nullptr;
    }
    const std::uint16_t key = MakeCharKey(kChar);
    FontBucket* bucket = nullptr;
    if (m_kMap.Lookup(key, bucket)) {
        return bucket;
    }
    bucket = RenderGlyph(kDC, kChar, a);
    // A failure is not stored, so the same character is tried again at the next call.
    if (bucket) {
        m_kMap.SetAt(key, bucket);
    }
    return bucket;
}
