#pragma once
// Fonts for the font tests: a font of the system's Latin face ("verdana" resolves to
// DejaVu Sans, Hangul comes from the installed Hangul face), and a page texel read back
// from wherever the page keeps it (its pixel data, or the renderer's texture).

#include "engine/renderer_dx9/NiDX9SourceTextureData.h"
#include "ui/RkFont.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace fonttest {

// "한", "글" and "국" in code page 949.
inline constexpr const char* kHan = "\xC7\xD1";
inline constexpr const char* kGeul = "\xB1\xDB";
inline constexpr const char* kGuk = "\xB1\xB9";

inline NiPointer<RkFont> MakeFont(int height = 14, int outline = 0, int pageSize = 512,
                                  int pageLimit = 5, const char* face = "verdana") {
    NiPointer<RkFont> font = new RkFont();
    font->Init(face, height, 0, 400, 0, 1, 0, 0, 0, outline, pageSize, pageLimit);
    return font;
}

// The 16-bit texel at (x, y) of level 0 of a glyph page; 0 when it cannot be read.
inline std::uint16_t ReadPageTexel(NiSourceTexture* page, int x, int y) {
    if (!page || x < 0 || y < 0) {
        return 0;
    }
    auto* data = dynamic_cast<NiDX9TextureData*>(page->GetRendererData());
    NiDX9SourceTextureData* source = data ? data->AsSourceTextureData() : nullptr;
    if (IDirect3DTexture9* device = source ? source->GetD3DTexture() : nullptr) {
        D3DSURFACE_DESC desc{};
        D3DLOCKED_RECT locked{};
        std::uint16_t texel = 0;
        if (Succeeded(device->GetLevelDesc(0, &desc)) &&
            static_cast<std::uint32_t>(x) < desc.Width &&
            static_cast<std::uint32_t>(y) < desc.Height &&
            Succeeded(device->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
            const auto* row = static_cast<const std::uint8_t*>(locked.pBits) +
                              static_cast<std::size_t>(locked.Pitch) * static_cast<std::size_t>(y);
            std::memcpy(&texel, row + 2 * static_cast<std::size_t>(x), 2);
            device->UnlockRect(0);
        }
        return texel;
    }
    NiPixelData* pixels = page->GetSourcePixelData();
    if (!pixels || static_cast<std::uint32_t>(x) >= pixels->GetWidth(0) ||
        static_cast<std::uint32_t>(y) >= pixels->GetHeight(0)) {
        return 0;
    }
    std::uint16_t texel = 0;
    std::memcpy(&texel,
                pixels->GetPixels(0, 0) + 2 * (static_cast<std::size_t>(y) * pixels->GetWidth(0) +
                                               static_cast<std::size_t>(x)),
                2);
    return texel;
}

// The width of one character's glyph in the font; -1 when it cannot be had.
inline int GlyphWidthOf(CSpFont& font, const char* character) {
    const FontBucket* glyph = font.GetGlyph(character);
    return glyph ? glyph->m_ucWidth : -1;
}

// The sum of the glyph widths of a text's characters (spaces count the space width).
inline int SumOfGlyphs(CSpFont& font, const std::string& text) {
    int sum = 0;
    for (std::size_t i = 0; i < text.size();) {
        const int bytes = GlyphPageCache::CharLength(std::string_view(text).substr(i));
        if (text[i] == ' ') {
            sum += font.GetSpaceWidth();
        } else {
            sum += GlyphWidthOf(font, text.substr(i, static_cast<std::size_t>(bytes)).c_str());
        }
        i += static_cast<std::size_t>(bytes);
    }
    return sum;
}

} // namespace fonttest
