/*
 * Makes the device texture for a source texture and copies its pixels in, handing cube maps over
 * to their own class. Build chooses the format, Convert brings the image into it, CreateSurf
 * creates the texture and CopyDataToSurface fills it, with an error image taking over if a step
 * fails. The order matters: m_kPixelFormat must be set before converting or creating, and
 * CreateSurf sets the number of skipped levels that the copy relies on. Update repeats only the
 * conversion and the copy, into the existing texture. AdoptD3DTexture instead takes in a ready
 * device texture and measures it.
 */
#include "engine/renderer_dx9/NiDX9SourceTextureData.h"

#include "engine/core/NiImageConverter.h"
#include "engine/core/NiSourceCubeMap.h"
#include "engine/renderer_dx9/NiDX9ErrorName.h"
#include "engine/renderer_dx9/NiDX9FormatChoice.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9SourceCubeMapData.h"
#include "engine/renderer_dx9/NiDX9Trace.h"

#include <algorithm>
#include <bit>
#include <cstring>

NiDX9SourceTextureData* NiDX9SourceTextureData::Create(NiSourceTexture* texture,
                                                       NiDX9Renderer* renderer) {
    if (!texture || !renderer || !renderer->GetD3DDevice()) {
        return nullptr;
    }
    // A cube map is also a source texture, so it has to be picked out before the ordinary path
    // would build a flat texture from it.
    if (auto* cube = NiDynamicCast<NiSourceCubeMap>(texture)) {
        return NiDX9SourceCubeMapData::Create(cube, renderer);
    }
    auto* data = new NiDX9SourceTextureData(texture, renderer);
    if (!data->Build(texture)) {
        delete data;
        return nullptr;
    }
    texture->SetRendererData(data);
    return data;
}

NiDX9SourceTextureData::~NiDX9SourceTextureData() = default;

IDirect3DTexture9* NiDX9SourceTextureData::GetD3DTexture() const {
    // The member is a base pointer that can also hold a cube texture, so the type is checked
    // before the cast.
    if (!m_pkD3DTexture || m_pkD3DTexture->GetType() != D3DRTYPE_TEXTURE) {
        return nullptr;
    }
    return static_cast<IDirect3DTexture9*>(m_pkD3DTexture);
}

// Sets m_bReplaced even if no image comes out of it, and replaces m_kPixelFormat with the
// renderer's default texture format. CreateSurf must therefore run after this call to match the
// image returned.
NiPixelDataPtr NiDX9SourceTextureData::ErrorImage(std::uint32_t kind) {
    m_bReplaced = true;
    const NiPixelFormat* format = m_pkRenderer->GetTextureFormat(
        NiDX9Renderer::TEXTURE_TABLE, m_pkRenderer->GetDefaultTextureFormatIndex());
    NiPixelDataPtr image = NiPixelData::GetProceduralImage(m_pkTexture, kind);
    if (!format || !image) {
        return nullptr;
    }
    m_kPixelFormat = *format;
    if (image->GetPixelFormat() != *format) {
        // A replaced generator may draw in another format.
        NiImageConverter* converter = NiImageConverter::GetImageConverter();
        image = converter ? converter->ConvertPixelData(*image, *format, nullptr, false) : nullptr;
    }
    return image;
}

bool NiDX9SourceTextureData::Build(NiSourceTexture* texture) {
    const NiTexture::FormatPrefs& prefs = texture->GetFormatPrefs();
    NiPixelDataPtr source = texture->GetSourcePixelData();
    if (!source) {
        const char* fileName = texture->GetPlatformFilename();
        // The direct path is tried only while no pixels are in memory. If it succeeds, the rest of
        // Build is skipped; if not, the pixels are loaded in the usual way.
        if (texture->GetLoadDirectToRendererHint() && fileName &&
            ReadFileIntoTexture(fileName, prefs)) {
            return true;
        }
        texture->LoadPixelDataFromFile();
        source = texture->GetSourcePixelData();
    }

    // Zero means no failure so far; any other value is also the kind of error image to ask for.
    std::uint32_t failure = 0;
    if (source && source->GetNumMipmapLevels() > 0) {
        const std::uint32_t flags = m_pkRenderer->GetFlags();
        const bool powersOfTwo =
            std::has_single_bit(source->GetWidth(0)) && std::has_single_bit(source->GetHeight(0));
        NiDX9FormatTable table = m_pkRenderer->GetTextureFormatTable(NiDX9Renderer::TEXTURE_TABLE);
        const NiPixelFormat* chosen = nullptr;
        // A size of 256 x 64 passes on any device. One of 300 x 200 needs full support for such
        // sizes or, failing that, the conditional kind; with neither it ends as
        // ERROR_NOT_POWER_OF_TWO.
        if (powersOfTwo || (flags & NiRenderer::CAPS_NONPOW2_TEXT)) {
            chosen = ChooseSourceFormat(source->GetPixelFormat(), prefs, table);
        } else if (flags & NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT) {
            // Such devices cannot keep these sizes compressed.
            NiTexture::FormatPrefs uncompressed = prefs;
            // The change is made to a copy, so the texture's own preferences stay as they are.
            if (uncompressed.m_ePixelLayout == LAYOUT_COMPRESSED) {
                uncompressed.m_ePixelLayout = LAYOUT_TRUE_COLOR_32;
            }
            chosen = ChooseSourceFormat(source->GetPixelFormat(), uncompressed, table);
        } else {
            failure = ERROR_NOT_POWER_OF_TWO;
        }
        if (!failure && !chosen) {
            failure = ERROR_NO_MATCHING_FORMAT;
        }
        if (chosen) {
            m_kPixelFormat = *chosen;
        }
    } else {
        NiDX9Trace("Failed to find texture %s\n",
                   texture->GetFilename() ? texture->GetFilename() : "");
        failure = ERROR_FILE_NOT_FOUND;
    }

    NiPixelDataPtr upload;
    if (!failure) {
        m_bMipmapped = prefs.m_eMipMapped == NiTexture::MIP_YES ||
                       (prefs.m_eMipMapped == NiTexture::MIP_DEFAULT && NiDX9GetMipmapByDefault());
        upload = Convert(*source);
        if (!upload) {
            // The converter promised what it could not do: the image cannot be used.
            failure = ERROR_NO_MATCHING_FORMAT;
        }
    }
    if (failure) {
        m_bMipmapped = false;
        upload = ErrorImage(failure);
        if (!upload) {
            return false;
        }
    }
    if (!CreateSurf(*upload)) {
        // An image the device refuses (too large, say) is not shown either.
        if (m_bReplaced) {
            return false;
        }
        m_bMipmapped = false;
        upload = ErrorImage(ERROR_NO_MATCHING_FORMAT);
        if (!upload || !CreateSurf(*upload)) {
            return false;
        }
    }
    // Size and dimensions describe the uploaded image, not the device texture. With one skipped
    // level, a 1024 wide image gives a device texture 512 wide while m_uiWidth stays 1024.
    m_uiWidth = upload->GetWidth(0);
    m_uiHeight = upload->GetHeight(0);
    CopyDataToSurface(*upload);
    SetPalette(source ? source->GetPalette() : nullptr);
    m_bPaletteChanged = false;
    m_uiSize = upload->GetFaceSizeInBytes() * upload->GetNumFaces();
    // Update compares against this revision, so an unchanged source is not uploaded a second time.
    m_uiSourceRevID = source ? source->GetRevisionID() : 0;
    return true;
}

NiPixelDataPtr NiDX9SourceTextureData::Convert(const NiPixelData& pixels) const {
    NiImageConverter* converter = NiImageConverter::GetImageConverter();
    // An image already in the format with nothing to add is uploaded as it is (the
    // converter would only copy it).
    const bool sameFormat = pixels.GetPixelFormat() == m_kPixelFormat;
    if (!converter || (sameFormat && !NeedsChain(pixels, m_bMipmapped))) {
        // Without a converter only an image already in the format can be used.
        return sameFormat ? const_cast<NiPixelData*>(&pixels) : nullptr;
    }
    return converter->ConvertPixelData(pixels, m_kPixelFormat, nullptr, m_bMipmapped);
}

// A 256 x 256 image with one level needs a chain when mipmaps are wanted. One that already has 9
// levels, or measures 300 x 200, does not.
bool NiDX9SourceTextureData::NeedsChain(const NiPixelData& pixels, bool mipmapped) {
    return mipmapped && pixels.GetNumMipmapLevels() == 1 &&
           std::has_single_bit(pixels.GetWidth(0)) && std::has_single_bit(pixels.GetHeight(0));
}

bool NiDX9SourceTextureData::CreateSurf(const NiPixelData& pixels) {
    IDirect3DDevice9* device = m_pkRenderer->GetD3DDevice();
    const D3DFORMAT format = PixelFormatToD3DFormat(m_kPixelFormat);
    std::uint32_t width = pixels.GetWidth(0);
    std::uint32_t height = pixels.GetHeight(0);
    const bool powersOfTwo = std::has_single_bit(width) && std::has_single_bit(height);
    // Without full support for other sizes, an image whose sides are not powers of two gets a
    // single level, whatever it carries.
    const std::uint32_t levels =
        (powersOfTwo || (m_pkRenderer->GetFlags() & NiRenderer::CAPS_NONPOW2_TEXT))
            ? pixels.GetNumMipmapLevels()
            : 1;
    // At least one level is left over: with 9 levels, a skip of 2 leaves 7, and a skip of 20 is
    // cut to 8 and leaves 1. The subtraction relies on the image having at least one level.
    m_uiSkippedLevels = std::min(m_pkRenderer->GetMipmapSkipLevel(), levels - 1);
    for (std::uint32_t i = 0; i < m_uiSkippedLevels; ++i) {
        // Halves and rounds up, so 256 becomes 128, 5 becomes 3, and a side of 1 stays 1 and
        // cannot reach zero.
        width = (width + width % 2) / 2;
        height = (height + height % 2) / 2;
    }
    IDirect3DTexture9* texture = nullptr;
    // In the managed pool the runtime keeps a system memory copy, so the texture can be locked for
    // later updates and survives a device reset.
    const HRESULT result = device->CreateTexture(width, height, levels - m_uiSkippedLevels, 0,
                                                 format, D3DPOOL_MANAGED, &texture);
    if (Failed(result) || !texture) {
        NiDX9Trace("NiDX9SourceTextureData::CreateSurf> Failed CreateImageSurface - %s\n",
                   GetD3DErrorName(result));
        return false;
    }
    // The earlier texture is let go only once the new one exists, so a refused creation leaves it
    // in place.
    ReleaseDeviceTexture();
    m_pkD3DTexture = texture;
    m_uiLevels = texture->GetLevelCount();
    return true;
}

// Copies one level of one face into a surface that the caller has obtained and still has to
// release. False means the surface could not be described or locked; true does not promise that
// rows were copied, as a level without pixels also ends that way.
bool NiDX9SourceTextureData::CopyLevel(const NiPixelData& pixels, std::uint32_t level,
                                       std::uint32_t face, IDirect3DSurface9* surface,
                                       const char* caller) {
    D3DSURFACE_DESC desc{};
    HRESULT result = surface->GetDesc(&desc);
    if (Failed(result)) {
        NiDX9Trace("%s> Failed GetDesc - %s", caller, GetD3DErrorName(result));
        return false;
    }
    D3DLOCKED_RECT locked{};
    result = surface->LockRect(&locked, nullptr, 0);
    if (Failed(result) || !locked.pBits || locked.Pitch <= 0) {
        NiDX9Trace("%s> Failed GetSurfaceLevel - %s", caller, GetD3DErrorName(result));
        // A lock can succeed and still give no usable memory, and it must then be undone before
        // leaving.
        if (Succeeded(result)) {
            surface->UnlockRect();
        }
        return false;
    }
    const std::uint8_t* source = pixels.GetPixels(level, face);
    std::uint32_t rows = std::min(pixels.GetHeight(level), desc.Height);
    std::uint32_t rowSize = pixels.GetWidth(level) * pixels.GetPixelStride();
    std::uint32_t surfaceRows = desc.Height;
    if (const std::uint32_t block = pixels.GetPixelFormat().GetBlockSize()) {
        // Compressed levels are rows of 4 x 4 blocks.
        rows = std::min((pixels.GetHeight(level) + 3) / 4, (desc.Height + 3) / 4);
        rowSize = (pixels.GetWidth(level) + 3) / 4 * block;
        surfaceRows = (desc.Height + 3) / 4;
    }
    const auto pitch = static_cast<std::uint32_t>(locked.Pitch);
    auto* target = static_cast<std::uint8_t*>(locked.pBits);
    // Never read past the level nor write past the surface.
    rows = std::min({rows, surfaceRows, rowSize ? pixels.GetSizeInBytes(level) / rowSize : 0u});
    if (source && rows > 0) {
        // Equal pitch and row size mean there is no padding, so one copy does it. With a row of
        // 300 bytes and a pitch of 320, rows start 320 bytes apart in the surface but 300 in the
        // image, and only 300 are copied.
        if (pitch == rowSize) {
            std::memcpy(target, source, static_cast<std::size_t>(rows) * rowSize);
        } else {
            const std::uint32_t copy = std::min(pitch, rowSize);
            for (std::uint32_t row = 0; row < rows; ++row) {
                std::memcpy(target + static_cast<std::size_t>(row) * pitch,
                            source + static_cast<std::size_t>(row) * rowSize, copy);
            }
        }
    }
    surface->UnlockRect();
    return true;
}

void NiDX9SourceTextureData::CopyDataToSurface(const NiPixelData& pixels) {
    IDirect3DTexture9* texture = GetD3DTexture();
    if (!texture) {
        return;
    }
    for (std::uint32_t level = 0; level < m_uiLevels; ++level) {
        // Device level 0 holds the first level that was not skipped: with 2 skipped, it takes
        // image level 2. The loop stops when the image runs out of levels before the texture does.
        if (level + m_uiSkippedLevels >= pixels.GetNumMipmapLevels()) {
            break;
        }
        IDirect3DSurface9* surface = nullptr;
        const HRESULT result = texture->GetSurfaceLevel(level, &surface);
        if (Failed(result) || !surface) {
            NiDX9Trace("NiDX9SourceTextureData::CopyDataToSurface> Failed GetSurfaceLevel (%u)- %s",
                       level, GetD3DErrorName(result));
            return;
        }
        CopyLevel(pixels, level + m_uiSkippedLevels, 0, surface,
                  "NiDX9SourceTextureData::CopyDataToSurface");
        surface->Release();
    }
}

// Takes note of the palette and returns whether it is new or has changed since the last call.
// Reading the palette's change flag also clears it, so the change lives on only in
// m_bPaletteChanged. A null palette leaves the remembered one untouched.
bool NiDX9SourceTextureData::SetPalette(NiPalette* palette) {
    if (!palette) {
        return false;
    }
    if (palette == m_spPalette) {
        const bool changed = palette->GetChanged();
        palette->SetChanged(false);
        // The old value is kept in the sum: a change whose conversion failed must stay pending
        // even if the palette has not changed since.
        m_bPaletteChanged = m_bPaletteChanged || changed;
        return changed;
    }
    m_spPalette = palette;
    palette->SetChanged(false);
    m_bPaletteChanged = true;
    return true;
}

void NiDX9SourceTextureData::Update() {
    auto* texture = static_cast<NiSourceTexture*>(m_pkTexture);
    NiPixelData* pixels = texture ? texture->GetSourcePixelData() : nullptr;
    // The replaced texture has the error image's size and format, so later source pixels are not
    // copied into it.
    if (m_bReplaced || !pixels) {
        return;
    }
    // Must run before the comparison, since it can raise m_bPaletteChanged; a new palette forces a
    // fresh conversion even at the same revision.
    SetPalette(pixels->GetPalette());
    if (pixels->GetRevisionID() == m_uiSourceRevID && !m_bPaletteChanged) {
        return;
    }
    NiPixelDataPtr converted = Convert(*pixels);
    // The revision and the palette flag are updated only after a successful conversion, so a
    // failed one is tried again on the next call.
    if (!converted) {
        return;
    }
    m_uiSourceRevID = pixels->GetRevisionID();
    m_bPaletteChanged = false;
    CopyDataToSurface(*converted);
}

bool NiDX9SourceTextureData::AdoptD3DTexture(IDirect3DBaseTexture9* texture) {
    if (!NiDX9TextureData::AdoptD3DTexture(texture)) {
        return false;
    }
    const D3DRESOURCETYPE type = texture->GetType();
    m_bMipmapped = texture->GetLevelCount() != 1;
    // The size is added up level by level for flat and cube textures; for other types it stays
    // zero.
    m_uiSize = 0;
    if (type == D3DRTYPE_TEXTURE || type == D3DRTYPE_CUBETEXTURE) {
        for (std::uint32_t level = 0; level < texture->GetLevelCount(); ++level) {
            D3DSURFACE_DESC desc{};
            const HRESULT result =
                type == D3DRTYPE_TEXTURE
                    ? static_cast<IDirect3DTexture9*>(texture)->GetLevelDesc(level, &desc)
                    : static_cast<IDirect3DCubeTexture9*>(texture)->GetLevelDesc(level, &desc);
            if (Failed(result)) {
                return false;
            }
            std::int32_t bits = NiDX9Renderer::GetFormatBitDepth(desc.Format);
            // Block-compressed formats are counted by their average per pixel: 8 bytes per 4 x 4
            // block make 4 bits, and 16 bytes make 8.
            if (desc.Format == D3DFMT_DXT1) {
                bits = 4;
            } else if (desc.Format == D3DFMT_DXT3 || desc.Format == D3DFMT_DXT5) {
                bits = 8;
            }
            // The product is formed in 64 bits because 16384 x 16384 pixels at 32 bits would not
            // fit in 32. A 256 x 256 DXT1 level comes to 32768 bytes, and to 196608 for a cube's
            // six faces.
            const std::uint64_t bytes =
                static_cast<std::uint64_t>(bits > 0 ? bits : 0) * desc.Width * desc.Height / 8;
            m_uiSize +=
                static_cast<std::uint32_t>(type == D3DRTYPE_CUBETEXTURE ? bytes * 6 : bytes);
        }
    }
    // If the member already holds this very texture, releasing it first could destroy the object
    // about to be stored.
    if (texture != m_pkD3DTexture) {
        ReleaseDeviceTexture();
        m_pkD3DTexture = texture;
    }
    return true;
}
