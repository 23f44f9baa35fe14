/*
 * Holds one texture as a page and copies rectangles of 32-bit texels into it. The constructor
 * builds a zeroed single-level image and hands it to a source texture; WriteRect then writes to
 * the renderer's texture, to the pixel data in memory, or to both, whichever it can reach.
 * ReadTexel looks at the memory copy alone, so it gives 0 once that copy is gone.
 */
#include "windows/social/boards/BoardPage.h"

#include "engine/renderer_dx9/NiDX9SourceTextureData.h"

#include <cstring>

namespace {

constexpr int kMaxSide = 4096;

// Source rows are packed while the destination advances by its own pitch, so bytes between the end
// of a row's w texels and the next row stay untouched.
void CopyRows(const std::uint32_t* texels, int w, int h, std::uint8_t* rows, std::int64_t pitch) {
    for (int y = 0; y < h; ++y) {
        std::memcpy(rows + pitch * y, texels + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                    4 * static_cast<std::size_t>(w));
    }
}

bool WriteDeviceTexture(NiTexture& texture, const std::uint32_t* texels, int x, int y, int w,
                        int h) {
    // Each step of this chain may give null; the result is then false and WriteRect depends on the
    // memory copy alone.
    auto* data = dynamic_cast<NiDX9TextureData*>(texture.GetRendererData());
    NiDX9SourceTextureData* source = data ? data->AsSourceTextureData() : nullptr;
    IDirect3DTexture9* device = source ? source->GetD3DTexture() : nullptr;
    if (!device) {
        return false;
    }
    D3DSURFACE_DESC desc{};
    // Texels are copied as raw bytes, so only a level with the same 32-bit ARGB layout is
    // accepted, and the rectangle is checked against the device level's own size.
    if (Failed(device->GetLevelDesc(0, &desc)) || desc.Format != D3DFMT_A8R8G8B8 ||
        static_cast<std::uint32_t>(x + w) > desc.Width ||
        static_cast<std::uint32_t>(y + h) > desc.Height) {
        return false;
    }
    const RECT rect{x, y, x + w, y + h};
    D3DLOCKED_RECT locked{};
    if (Failed(device->LockRect(0, &locked, &rect, 0))) {
        return false;
    }
    if (locked.pBits && locked.Pitch >= 4 * w) {
        // The locked pointer already stands at the rectangle's first texel, so no x, y offset is
        // added here, unlike for the memory copy in WriteRect.
        CopyRows(texels, w, h, static_cast<std::uint8_t*>(locked.pBits), locked.Pitch);
    }
    device->UnlockRect(0);
    return true;
}

} // namespace

BoardPage::BoardPage(int iWidth, int iHeight) {
    if (iWidth <= 0 || iHeight <= 0 || iWidth > kMaxSide || iHeight > kMaxSide) {
        return;
    }
    NiPixelDataPtr pixels = new NiPixelData(static_cast<std::uint32_t>(iWidth),
                                            static_cast<std::uint32_t>(iHeight),
                                            NiPixelFormat::BGRA8888, 1, 1);
    if (pixels->GetNumMipmapLevels() == 0) {
        return;
    }
    std::memset(pixels->GetPixels(0, 0), 0,
                4 * static_cast<std::size_t>(iWidth) * static_cast<std::size_t>(iHeight));
    NiTexture::FormatPrefs prefs;
    prefs.m_eMipMapped = NiTexture::MIP_NO;
    // Texts are written into the renderer's texture: no copy stays in memory once it is
    // made.
    const bool release = NiSourceTexture::GetReleasePixelDataAfterUpload();
    // The switch is static and so shared by all source textures: it is set for this one creation
    // and put back right after, or textures made later elsewhere would be created under it too.
    NiSourceTexture::SetReleasePixelDataAfterUpload(true);
    m_spTexture = NiSourceTexture::CreateFromPixelData(pixels, prefs);
    NiSourceTexture::SetReleasePixelDataAfterUpload(release);
    if (m_spTexture) {
        m_iWidth = iWidth;
        m_iHeight = iHeight;
    }
}

bool BoardPage::WriteRect(int x, int y, int w, int h, const std::uint32_t* puiTexels) {
    // The far edges are exclusive: on a page 256 wide, x = 200 with w = 56 fits and w = 57 does
    // not.
    if (!m_spTexture || !puiTexels || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > m_iWidth ||
        y + h > m_iHeight) {
        return false;
    }
    const bool device = WriteDeviceTexture(*m_spTexture, puiTexels, x, y, w, h);
    NiPixelData* pixels = m_spTexture->GetSourcePixelData();
    if (pixels && pixels->GetPixelStride() == 4) {
        const std::int64_t pitch = 4 * static_cast<std::int64_t>(m_iWidth);
        // On a page 256 wide the pitch is 1024 bytes, so a rectangle at (10, 2) starts at byte 2 *
        // 1024 + 4 * 10 = 2088.
        CopyRows(puiTexels, w, h,
                 pixels->GetPixels(0, 0) + pitch * y + 4 * static_cast<std::int64_t>(x), pitch);
        if (!device) {
            // Only the in-memory copy holds the text: the renderer uploads it when it comes.
            pixels->MarkAsChanged();
        }
        return true;
    }
    return device;
}

std::uint32_t BoardPage::ReadTexel(int x, int y) const {
    const NiPixelData* pixels = m_spTexture ? m_spTexture->GetSourcePixelData() : nullptr;
    if (!pixels || pixels->GetPixelStride() != 4 || x < 0 || y < 0 || x >= m_iWidth ||
        y >= m_iHeight) {
        return 0;
    }
    std::uint32_t texel = 0;
    std::memcpy(&texel,
                pixels->GetPixels(0, 0) +
                    4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_iWidth) +
                         static_cast<std::size_t>(x)),
                4);
    return texel;
}
