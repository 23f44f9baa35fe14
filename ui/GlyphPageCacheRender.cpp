// Drawing one character into the font's bitmap and writing its texels into a page.

#include "engine/renderer_dx9/NiDX9SourceTextureData.h"
#include "platform/FontDC.h"
#include "ui/GlyphPageCache.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kWhite = platform::MakeColourRef(255, 255, 255);
constexpr std::uint32_t kBlack = platform::MakeColourRef(0, 0, 0);
// Red text is read back from bits 16 to 23 of a bitmap pixel and the blue background from the
// lowest byte, which lets OutlinedTexel tell the body from the background.
constexpr std::uint32_t kRed = platform::MakeColourRef(255, 0, 0);
// Blue 255 in a bitmap pixel: the background of an outlined glyph.
constexpr std::uint32_t kBluePixel = 0x000000FF;

// White with the pixel's coverage as alpha.
std::uint16_t PlainTexel(std::uint32_t pixel) {
    // The pixel 0x00808080 gives v = 8 and the texel 0x8FFF. A coverage below 16 gives v = 0, and
    // then the whole texel is 0.
    const std::uint32_t v = (pixel & 0xFF) >> 4;
    return v ? static_cast<std::uint16_t>(v << 12 | 0x0FFF) : 0;
}

// Body white (red channel), outline black, alpha the coverage of both (blue cleared).
std::uint16_t OutlinedTexel(std::uint32_t pixel) {
    // Blue fades as text covers the background: an untouched 0x0000FF gives c = 0 and the texel 0,
    // the black outline 0x000000 gives 0xF000, the red body 0xFF0000 gives 0xFFFF, and a pixel
    // 0x800000 between body and outline gives 0xF888.
    const std::uint32_t c = 15 - ((pixel & 0xFF) >> 4);
    const std::uint32_t r = (pixel >> 16 & 0xFF) >> 4;
    return c ? static_cast<std::uint16_t>(c << 12 | r | r << 4 | r << 8) : 0;
}

// Multiplying by 17 spreads a nibble over a whole byte (0xF to 0xFF, 8 to 0x88), and the doubled
// shift puts it in the matching channel: 0x8FFF becomes 0x88FFFFFF.
std::uint32_t WidenTexel(std::uint16_t texel) {
    std::uint32_t wide = 0;
    for (int shift = 0; shift < 16; shift += 4) {
        wide |= ((texel >> shift) & 0xFu) * 17u << (shift * 2);
    }
    return wide;
}

// Copies the cell into locked rows of 16-bit 4-4-4-4 or 32-bit 8-8-8-8 texels.
void CopyRows(const std::uint16_t* cell, int w, int h, std::uint8_t* rows, std::int64_t pitch,
              bool wide) {
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = rows + pitch * y;
        const std::uint16_t* source =
            cell + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        if (wide) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t texel = WidenTexel(source[x]);
                std::memcpy(row + 4 * static_cast<std::size_t>(x), &texel, 4);
            }
        } else {
            std::memcpy(row, source, 2 * static_cast<std::size_t>(w));
        }
    }
}

// Writes the cell into level 0 of the renderer's texture through a lock of its rectangle.
bool WriteDeviceTexture(NiTexture& texture, const std::uint16_t* cell, int x, int y, int w, int h) {
    auto* data = dynamic_cast<NiDX9TextureData*>(texture.GetRendererData());
    NiDX9SourceTextureData* source = data ? data->AsSourceTextureData() : nullptr;
    IDirect3DTexture9* device = source ? source->GetD3DTexture() : nullptr;
    if (!device) {
        return false;
    }
    // The renderer's texture is asked for its own size and format, since they may differ from
    // those the page was made with.
    D3DSURFACE_DESC desc{};
    if (Failed(device->GetLevelDesc(0, &desc)) || static_cast<std::uint32_t>(x + w) > desc.Width ||
        static_cast<std::uint32_t>(y + h) > desc.Height) {
        return false;
    }
    bool wide = false;
    if (desc.Format == D3DFMT_A8R8G8B8) {
        wide = true;
    } else if (desc.Format != D3DFMT_A4R4G4B4) {
        return false; // a stand-in image of another format: nothing is shown
    }
    // Right and bottom are exclusive. The lock returns the address of the rectangle's top-left
    // texel, so CopyRows starts there without adding x and y.
    const RECT rect{x, y, x + w, y + h};
    D3DLOCKED_RECT locked{};
    if (Failed(device->LockRect(0, &locked, &rect, 0))) {
        return false;
    }
    if (locked.pBits && locked.Pitch >= (wide ? 4 : 2) * w) {
        CopyRows(cell, w, h, static_cast<std::uint8_t*>(locked.pBits), locked.Pitch, wide);
    }
    device->UnlockRect(0);
    return true;
}

// Writes the cell into level 0 of the texture's pixel data, kept when there is no renderer.
bool WritePixelData(NiPixelData& pixels, const std::uint16_t* cell, int x, int y, int w, int h) {
    if (pixels.GetPixelStride() != 2 || pixels.GetNumMipmapLevels() == 0 ||
        static_cast<std::uint32_t>(x + w) > pixels.GetWidth(0) ||
        static_cast<std::uint32_t>(y + h) > pixels.GetHeight(0)) {
        return false;
    }
    // The rows are packed at 2 bytes a texel: in a page 256 wide the pitch is 512, and a cell at
    // (32, 16) starts at byte 512 * 16 + 64 = 8256.
    const std::int64_t pitch = 2 * static_cast<std::int64_t>(pixels.GetWidth(0));
    std::uint8_t* origin = pixels.GetPixels(0, 0) + pitch * y + 2 * static_cast<std::int64_t>(x);
    CopyRows(cell, w, h, origin, pitch, false);
    return true;
}

} // namespace

bool GlyphPageCache::WriteCell(int iPage, int x, int y, int w, int h) {
    NiSourceTexture* page = GetPageTexture(iPage);
    if (!page) {
        return false;
    }
    const bool device = WriteDeviceTexture(*page, m_kCell.data(), x, y, w, h);
    NiPixelData* pixels = page->GetSourcePixelData();
    // WritePixelData stands before the test of device, so a kept copy gets the glyph even when the
    // renderer's texture already has it; in that case no new upload is asked for.
    if (pixels && WritePixelData(*pixels, m_kCell.data(), x, y, w, h) && !device) {
        // Only the in-memory copy holds the glyph: the renderer uploads it when it comes.
        pixels->MarkAsChanged();
        return true;
    }
    return device;
}

FontBucket* GlyphPageCache::RenderGlyph(platform::FontDC& kDC, std::string_view kChar, int a) {
    const int bytes = CharLength(kChar);
    if (bytes == 0) {
        return nullptr;
    }
    const std::string_view character = kChar.substr(0, static_cast<std::size_t>(bytes));
    int w = 0;
    int h = 0;
    if (!kDC.GetTextExtent(character, w, h)) {
        return nullptr;
    }
    a = std::max(a, 0);
    // The outline needs room on both sides: a character of 12 x 16 with a = 1 takes a cell of 14 x
    // 18.
    w += 2 * a;
    h += 2 * a;
    FontBucket* bucket = AllocSlot(w, h);
    if (!bucket) {
        return nullptr;
    }

    platform::TextBitmap* bitmap = kDC.GetBitmap();
    // Without a bitmap the side is 0, so the test below returns before the bitmap is used. A cell
    // that is empty or too large for the bitmap or the page keeps its record but is not drawn.
    const int side = bitmap ? std::min(bitmap->GetWidth(), bitmap->GetHeight()) : 0;
    const int x = bucket->m_usX;
    const int y = bucket->m_usY;
    if (w <= 0 || h <= 0 || w > side || h > side || x + w >= m_iPageSize || y + h >= m_iPageSize) {
        return bucket;
    }

    if (a == 0) {
        // This branch does not clear the bitmap: the opaque background is what covers the pixels
        // of the character drawn before.
        kDC.SetBackgroundMode(platform::FontDC::kOpaque);
        kDC.SetTextColour(kWhite);
        kDC.TextOut(0, 0, character);
    } else {
        // Transparent text leaves the pixels around it alone, so the old ones are overwritten with
        // blue first.
        bitmap->Fill(kBluePixel);
        kDC.SetBackgroundMode(platform::FontDC::kTransparent);
        kDC.SetTextColour(kBlack);
        // The eight places around (a, a). For a = 1 they are a 3 x 3 grid without its centre,
        // where the red body is drawn last, on top of the black.
        const int offsets[8][2] = {{a, 0}, {2 * a, 0}, {0, a},     {2 * a, a},
                                   {0, 0}, {0, 2 * a}, {a, 2 * a}, {2 * a, 2 * a}};
        for (const auto& offset : offsets) {
            kDC.TextOut(offset[0], offset[1], character);
        }
        kDC.SetTextColour(kRed);
        kDC.TextOut(a, a, character);
    }

    m_kCell.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int row = 0; row < h; ++row) {
        const std::uint32_t* pixels = bitmap->PixelAt(0, row);
        std::uint16_t* texels =
            m_kCell.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w);
        for (int column = 0; column < w; ++column) {
            texels[column] = a == 0 ? PlainTexel(pixels[column]) : OutlinedTexel(pixels[column]);
        }
    }
    WriteCell(bucket->m_ucPage, x, y, w, h);
    return bucket;
}
