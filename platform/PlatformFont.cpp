/*
 * Builds a sized FreeType font from a logical request, then measures and draws code page 949 text
 * with it. Create picks the primary face, derives the em size and cell metrics, and stores what
 * the fallback face needs later. MeasureText and DrawText both decode one character at a time and
 * pass it through LoadGlyph and Advance, which keeps their widths in step. A loaded glyph lives in
 * its face's single slot and the fallback opens lazily, so both hold the font library lock for the
 * whole line.
 */
#include "platform/PlatformFont.h"

#include "platform/Cp949.h"
#include "platform/FontDC.h"
#include "platform/FontFace.h"
#include "platform/FontRegistry.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int kDefaultEmPixels = 12;
// Requests from this weight up count as bold; a weight of 500 does not.
constexpr int kBoldWeight = 600;
// A monochrome font covers a pixel when its smooth coverage reaches half.
constexpr unsigned kMonochromeThreshold = 128;

// The face's vertical extent in font units, as the system measures cells: the Windows
// metrics of the OS/2 table when the face has them, else the horizontal header's.
void DesignExtent(FT_Face face, double& ascent, double& descent) {
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
        return;
    }
    // The header's descender is negative below the baseline, so it is negated to match the
    // positive OS/2 value.
    ascent = face->ascender;
    descent = -face->descender;
    // Create divides by ascent + descent, so a face with no usable extent gets a split of its em
    // that adds up to more than zero.
    if (ascent + descent <= 0) {
        ascent = face->units_per_EM * 0.8;
        descent = face->units_per_EM * 0.2;
    }
}

// Sizes the face to `emPixels` (and a horizontal em for a requested average width).
bool SizeFace(FT_Face face, double emPixels, double emWidthPixels) {
    // FreeType takes these sizes in 64ths, so 12 pixels become 768. The zeroed resolution fields
    // make it read them as pixels rather than points, and a zero width means the same scale as the
    // height.
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
    request.height = static_cast<FT_Long>(std::lround(emPixels * 64.0));
    request.width = emWidthPixels > 0 ? static_cast<FT_Long>(std::lround(emWidthPixels * 64.0)) : 0;
    // A size that rounds to 0 is refused here, because FreeType would take a zero height as "same
    // as the width".
    return request.height > 0 && FT_Request_Size(face, &request) == 0;
}

// Mixes each of the three colour channels by coverage, 0 to 255; the 127 rounds to nearest.
// Coverage 255 gives exactly the text colour and 0 the pixel below; white over black at 128 gives
// 128. The top byte of the result is zero.
std::uint32_t Blend(std::uint32_t below, std::uint32_t colour, unsigned coverage) {
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned b = (below >> shift) & 0xFF;
        const unsigned c = (colour >> shift) & 0xFF;
        const unsigned v = (c * coverage + b * (255 - coverage) + 127) / 255;
        result |= static_cast<std::uint32_t>(v) << shift;
    }
    return result;
}

} // namespace

// Holds the open FreeType faces and the metrics fixed by Create. The const methods still change
// glyph slots and the lazy fallback, so callers of LoadGlyph, Advance and Fallback must hold the
// font library lock.
struct PlatformFont::Impl {
    struct Face {
        // Keeps the font source alive for as long as the FreeType face opened from it.
        std::shared_ptr<const FontFace> m_spSource;
        FT_Face m_pkFace = nullptr;
        bool m_bEmbolden = false;
        bool m_bOblique = false;
    };

    ~Impl() {
        // The destructor body runs before the members go, so both faces are closed while their
        // sources still exist. The fallback's pointer is null here if it was not needed or not
        // usable.
        FontFace::CloseFace(m_kPrimary.m_pkFace);
        FontFace::CloseFace(m_kFallback.m_pkFace);
    }

    // Loads the glyph of the code point from the face that has it; the face used, or null.
    const Face* LoadGlyph(char32_t codePoint, bool render) const {
        const Face* face = &m_kPrimary;
        // Index 0 means the face has no glyph for the character. If the fallback has none either,
        // index 0 stays and the primary face's missing-glyph shape is used.
        FT_UInt index = FT_Get_Char_Index(m_kPrimary.m_pkFace, codePoint);
        const Face* fallback = index == 0 ? Fallback() : nullptr;
        if (fallback) {
            const FT_UInt fallbackIndex = FT_Get_Char_Index(fallback->m_pkFace, codePoint);
            if (fallbackIndex != 0) {
                face = fallback;
                index = fallbackIndex;
            }
        }
        // Embedded bitmaps are skipped so that the slot holds an outline, which the slanting and
        // emboldening below can work on.
        if (FT_Load_Glyph(face->m_pkFace, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
            return nullptr;
        }
        FT_GlyphSlot slot = face->m_pkFace->glyph;
        if (face->m_bOblique) {
            FT_GlyphSlot_Oblique(slot);
        }
        // Both effects must come before rendering, which turns the outline into pixels. They are
        // applied when only measuring too, since emboldening also widens the advance.
        if (face->m_bEmbolden) {
            FT_GlyphSlot_Embolden(slot);
        }
        if (render && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
            return nullptr;
        }
        // The caller reads the result from this face's glyph slot, which the next load on the same
        // face overwrites.
        return face;
    }

    // Rounds the advance of the glyph last loaded into the face from 64ths to whole pixels: 480
    // (7.5 pixels) gives 8, 479 gives 7. A null face counts as no width.
    int Advance(const Face* face) const {
        return face ? static_cast<int>((face->m_pkFace->glyph->advance.x + 32) >> 6) : 0;
    }

    // The fallback face, opened and sized on first use (with the font library locked);
    // null when the system has none besides the primary.
    const Face* Fallback() const {
        if (!m_bFallbackLooked) {
            // Set before the attempt, so a failed search is not repeated for each missing
            // character.
            m_bFallbackLooked = true;
            std::shared_ptr<const FontFace> fallback = FontRegistry::Instance().HangulFace();
            // The primary's own source is not opened again: it has already been found to lack the
            // character.
            FT_Face fallbackFace = fallback && fallback != m_kPrimary.m_spSource
                                       ? fallback->OpenFace()
                                       : nullptr;
            if (fallbackFace && FT_IS_SCALABLE(fallbackFace) &&
                SizeFace(fallbackFace, m_dEm, m_dEmWidth)) {
                m_kFallback.m_spSource = fallback;
                m_kFallback.m_pkFace = fallbackFace;
                // Synthetic styles are decided per face: a primary with real bold can be paired
                // with a fallback that has to be emboldened.
                m_kFallback.m_bEmbolden = m_bBold && !fallback->IsBold();
                m_kFallback.m_bOblique = m_bItalic && !fallback->IsItalic();
            } else {
                FontFace::CloseFace(fallbackFace);
            }
        }
        return m_kFallback.m_pkFace ? &m_kFallback : nullptr;
    }

    Face m_kPrimary;
    mutable Face m_kFallback;
    mutable bool m_bFallbackLooked = false;
    double m_dEm = 0.0;
    double m_dEmWidth = 0.0;
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bMonochrome = false;
    int m_iAscent = 0;
    int m_iDescent = 0;
};

// Returns 0 without moving at the end of the text. Otherwise `pos` moves on even when the bytes
// cannot be converted, which the loops in MeasureText and DrawText need in order to end.
char32_t DecodeCp949Char(std::string_view text, std::size_t& pos) {
    if (pos >= text.size()) {
        return 0;
    }
    const auto first = static_cast<unsigned char>(text[pos]);
    if (first < 0x80) {
        ++pos;
        return first;
    }
    const std::size_t length = Cp949CharLength(text, pos);
    std::string utf8;
    const bool converted = Cp949ToUtf8(text.substr(pos, length), utf8);
    pos += length;
    if (!converted || utf8.empty()) {
        return U'\uFFFD';
    }
    // One code point of two or three UTF-8 bytes (every code page 949 character is in the
    // basic multilingual plane).
    const auto b0 = static_cast<unsigned char>(utf8[0]);
    if ((b0 & 0xE0) == 0xC0 && utf8.size() >= 2) {
        return static_cast<char32_t>((b0 & 0x1F) << 6 | (utf8[1] & 0x3F));
    }
    if ((b0 & 0xF0) == 0xE0 && utf8.size() >= 3) {
        // The bytes EA B0 80 give A000 + C00 + 0 = U+AC00.
        return static_cast<char32_t>((b0 & 0x0F) << 12 | (utf8[1] & 0x3F) << 6 | (utf8[2] & 0x3F));
    }
    return U'\uFFFD';
}

PlatformFont::PlatformFont(std::unique_ptr<Impl> impl) : m_pkImpl(std::move(impl)) {}
// Defaulted here, where Impl is a complete type, as unique_ptr needs in order to delete it.
PlatformFont::~PlatformFont() = default;

std::unique_ptr<PlatformFont> PlatformFont::Create(const FontRequest& request) {
    const bool bold = request.m_iWeight >= kBoldWeight;
    FontRegistry& registry = FontRegistry::Instance();
    std::shared_ptr<const FontFace> primary =
        registry.Resolve(request.m_kFaceName, bold, request.m_bItalic);
    if (!primary) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->m_bMonochrome = request.m_bMonochrome;
    impl->m_kPrimary.m_spSource = primary;
    impl->m_kPrimary.m_pkFace = primary->OpenFace();
    FT_Face face = impl->m_kPrimary.m_pkFace;
    // The em size is a divisor below. Returning early destroys impl, which closes the face.
    if (!face || !FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        return nullptr;
    }
    impl->m_kPrimary.m_bEmbolden = bold && !primary->IsBold();
    impl->m_kPrimary.m_bOblique = request.m_bItalic && !primary->IsItalic();

    double ascent = 0;
    double descent = 0;
    DesignExtent(face, ascent, descent);
    const double upem = face->units_per_EM;
    double em = kDefaultEmPixels;
    if (request.m_iHeight > 0) {
        // The cell height is scaled back to an em: with 1000 units per em, ascent 900 and descent
        // 300, a height of 24 gives an em of 20, ascent 18 and descent 6.
        em = request.m_iHeight * upem / (ascent + descent);
        impl->m_iAscent =
            static_cast<int>(std::lround(request.m_iHeight * ascent / (ascent + descent)));
        // The remainder rather than a second rounding, so that ascent and descent add up to
        // exactly the requested height.
        impl->m_iDescent = request.m_iHeight - impl->m_iAscent;
    } else {
        if (request.m_iHeight < 0) {
            // Converted before negating, because the lowest int has no positive counterpart.
            em = -static_cast<double>(request.m_iHeight);
        }
        impl->m_iAscent = static_cast<int>(std::lround(em * ascent / upem));
        impl->m_iDescent = static_cast<int>(std::lround(em * descent / upem));
    }
    double emWidth = 0;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (request.m_iWidth > 0 && os2 && os2->xAvgCharWidth > 0) {
        // Scales the horizontal em so that the average character gets the requested width: 10
        // pixels with an average of 500 in 1000 units gives 20.
        emWidth = request.m_iWidth * upem / os2->xAvgCharWidth;
    }
    {
        std::lock_guard lock(GetFontLibraryLock());
        if (!SizeFace(face, em, emWidth)) {
            return nullptr;
        }
    }

    // Characters the face lacks come from a Hangul-capable face at the same em size,
    // found when the first such character is asked for.
    impl->m_dEm = em;
    // Fallback reads these values when it opens its face, so they must be set before the font is
    // handed out.
    impl->m_dEmWidth = emWidth;
    impl->m_bBold = bold;
    impl->m_bItalic = request.m_bItalic;
    // The constructor is private, out of reach of make_unique.
    return std::unique_ptr<PlatformFont>(new PlatformFont(std::move(impl)));
}

int PlatformFont::GetAscent() const {
    return m_pkImpl->m_iAscent;
}

int PlatformFont::GetDescent() const {
    return m_pkImpl->m_iDescent;
}

int PlatformFont::GetTextHeight() const {
    return m_pkImpl->m_iAscent + m_pkImpl->m_iDescent;
}

const std::string& PlatformFont::GetFamily() const {
    return m_pkImpl->m_kPrimary.m_spSource->GetFamily();
}

const std::string& PlatformFont::GetStyle() const {
    return m_pkImpl->m_kPrimary.m_spSource->GetStyle();
}

bool PlatformFont::IsSyntheticBold() const {
    return m_pkImpl->m_kPrimary.m_bEmbolden;
}

// Makes the same choice of face as LoadGlyph without loading a glyph. The lock is needed because
// this may open the fallback.
std::string PlatformFont::GetFamilyFor(std::string_view text) const {
    std::size_t pos = 0;
    const char32_t codePoint = DecodeCp949Char(text, pos);
    std::lock_guard lock(GetFontLibraryLock());
    if (FT_Get_Char_Index(m_pkImpl->m_kPrimary.m_pkFace, codePoint) == 0) {
        const Impl::Face* fallback = m_pkImpl->Fallback();
        if (fallback && FT_Get_Char_Index(fallback->m_pkFace, codePoint) != 0) {
            return fallback->m_spSource->GetFamily();
        }
    }
    return m_pkImpl->m_kPrimary.m_spSource->GetFamily();
}

void PlatformFont::MeasureText(std::string_view text, int& width, int& height) const {
    std::lock_guard lock(GetFontLibraryLock());
    width = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t codePoint = DecodeCp949Char(text, pos);
        width += m_pkImpl->Advance(m_pkImpl->LoadGlyph(codePoint, false));
    }
    height = GetTextHeight();
}

void PlatformFont::DrawText(TextBitmap& bitmap, int x, int y, std::string_view text,
                            std::uint32_t textColour, bool opaque, std::uint32_t backColour) const {
    std::lock_guard lock(GetFontLibraryLock());
    // `y` is the top of the cell, while FreeType places glyphs from the baseline.
    const int baseline = y + m_pkImpl->m_iAscent;
    const int cellHeight = GetTextHeight();
    int penX = x;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t codePoint = DecodeCp949Char(text, pos);
        const Impl::Face* face = m_pkImpl->LoadGlyph(codePoint, true);
        if (!face) {
            continue;
        }
        const int advance = m_pkImpl->Advance(face);
        if (opaque) {
            // Each cell is filled just before its own glyph, so a glyph reaching right past its
            // advance is partly covered by the next cell's background.
            bitmap.FillRect(penX, y, advance, cellHeight, backColour);
        }
        const FT_GlyphSlot slot = face->m_pkFace->glyph;
        const FT_Bitmap& glyph = slot->bitmap;
        // Characters without pixels, such as a space, still move the pen.
        if (glyph.pixel_mode != FT_PIXEL_MODE_GRAY || !glyph.buffer) {
            penX += advance;
            continue;
        }
        const int left = penX + slot->bitmap_left;
        // bitmap_top counts upwards from the baseline: with the baseline at 28 and bitmap_top 14,
        // the first row is at 14.
        const int top = baseline - slot->bitmap_top;
        for (unsigned row = 0; row < glyph.rows; ++row) {
            // A negative pitch stores the rows bottom-up.
            const unsigned stored = glyph.pitch >= 0 ? row : glyph.rows - 1 - row;
            const unsigned char* source =
                glyph.buffer + static_cast<std::ptrdiff_t>(stored) * std::abs(glyph.pitch);
            for (unsigned column = 0; column < glyph.width; ++column) {
                unsigned coverage = source[column];
                if (m_pkImpl->m_bMonochrome) {
                    // No partly covered pixels: the edge of a character is either in or out.
                    coverage = coverage >= kMonochromeThreshold ? 255 : 0;
                }
                if (coverage == 0) {
                    continue;
                }
                std::uint32_t* pixel =
                    bitmap.PixelAt(left + static_cast<int>(column), top + static_cast<int>(row));
                // PixelAt's null result is what clips the text at the bitmap's edges.
                if (pixel) {
                    *pixel = Blend(*pixel, textColour, coverage);
                }
            }
        }
        penX += advance;
    }
}

} // namespace platform
