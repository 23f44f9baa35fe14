/*
 * Makes the device cube texture for a source cube map and refreshes it when the source changes.
 * Create makes sure there is a cube format to choose from, and Build then picks one, converts the
 * image, creates the texture and copies the faces level by level. If the source or the device
 * rules the image out, Build uses an error image instead, and the m_bReplaced flag set along with
 * it makes Update leave the texture alone. Otherwise Update converts and copies again once the
 * revision or the palette differs.
 */
#include "engine/renderer_dx9/NiDX9SourceCubeMapData.h"

#include "engine/renderer_dx9/NiDX9ErrorName.h"
#include "engine/renderer_dx9/NiDX9FormatChoice.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9Trace.h"

#include <algorithm>
#include <bit>

NiDX9SourceCubeMapData* NiDX9SourceCubeMapData::Create(NiSourceCubeMap* texture,
                                                       NiDX9Renderer* renderer) {
    if (!texture || !renderer || !renderer->GetD3DDevice()) {
        return nullptr;
    }
    NiDX9FormatTable table = renderer->GetTextureFormatTable(NiDX9Renderer::CUBE_TABLE);
    // When all TEX_NUM slots are null there is nothing to choose from, so no object is made, not
    // even one showing an error image.
    if (std::none_of(table, table + TEX_NUM, [](const NiPixelFormat* entry) { return entry; })) {
        NiDX9Trace("NiDX9SourceCubeMapData::Create> No Cube Map texture formats supported\n");
        return nullptr;
    }
    auto* data = new NiDX9SourceCubeMapData(texture, renderer);
    if (!data->Build(texture)) {
        delete data;
        return nullptr;
    }
    // The texture learns of the data only after a successful build, so it is not left pointing at
    // an object deleted above.
    texture->SetRendererData(data);
    return data;
}

bool NiDX9SourceCubeMapData::Build(NiSourceCubeMap* texture) {
    const NiTexture::FormatPrefs& prefs = texture->GetFormatPrefs();
    if (!texture->GetSourcePixelData()) {
        texture->LoadPixelDataFromFile();
    }
    NiPixelDataPtr source = texture->GetSourcePixelData();
    std::uint32_t failure = 0;
    // Emptiness is tested first because the shape test reads level 0. Six faces of 256 x 256 pass;
    // 256 x 128, 100 x 100 or a single face do not.
    if (!source || source->GetNumMipmapLevels() == 0) {
        failure = ERROR_CUBE_FILE_NOT_FOUND;
    } else if (source->GetWidth(0) != source->GetHeight(0) ||
               !std::has_single_bit(source->GetWidth(0)) || source->GetNumFaces() != 6) {
        failure = ERROR_CUBE_NOT_SQUARE;
    } else {
        const NiPixelFormat* chosen =
            ChooseSourceFormat(source->GetPixelFormat(), prefs,
                               m_pkRenderer->GetTextureFormatTable(NiDX9Renderer::CUBE_TABLE));
        // A palettized source is turned down even if a format was found for it.
        if (!chosen || source->GetPixelFormat().IsPalettized()) {
            failure = ERROR_CUBE_NO_MATCHING_FORMAT;
        } else {
            m_kPixelFormat = *chosen;
        }
    }
    const bool cubeMipmaps = m_pkRenderer->GetMipmapCubeMaps();
    NiPixelDataPtr upload;
    if (!failure) {
        // MIP_DEFAULT also depends on the renderer allowing cube mipmaps. MIP_YES sets the flag
        // regardless, but MakeCubeTexture still creates a single level if the renderer does not
        // allow them.
        m_bMipmapped = prefs.m_eMipMapped == NiTexture::MIP_YES ||
                       (prefs.m_eMipMapped == NiTexture::MIP_DEFAULT && NiDX9GetMipmapByDefault() &&
                        cubeMipmaps);
        upload = Convert(*source);
        if (!upload || upload->GetNumFaces() != 6) {
            failure = ERROR_CUBE_NO_MATCHING_FORMAT;
        }
    }
    if (failure) {
        m_bMipmapped = false;
        upload = ErrorImage(failure);
        if (!upload) {
            return false;
        }
    }
    IDirect3DCubeTexture9* cube = MakeCubeTexture(*upload);
    // If m_bReplaced is already set, the image just refused was an error image, and no second one
    // is tried. ErrorImage also changes m_kPixelFormat, which MakeCubeTexture reads.
    if (!cube && !m_bReplaced) {
        // A cube the device refuses (too large, say) is not shown either.
        m_bMipmapped = false;
        upload = ErrorImage(ERROR_CUBE_NO_MATCHING_FORMAT);
        cube = upload ? MakeCubeTexture(*upload) : nullptr;
    }
    if (!cube) {
        return false;
    }
    m_uiWidth = upload->GetWidth(0);
    // A cube texture has one edge length, the width passed to CreateCubeTexture, so it serves as
    // the height too.
    m_uiHeight = upload->GetWidth(0);
    m_uiSize = upload->GetFaceSizeInBytes() * 6;
    // CopyFaces reads both the texture and the level count from the members, so they must be set
    // before it runs.
    m_pkD3DTexture = cube;
    m_uiLevels = cube->GetLevelCount();
    CopyFaces(*upload);
    SetPalette(source ? source->GetPalette() : nullptr);
    m_bPaletteChanged = false;
    // Recording the revision keeps the next Update from copying the same pixels again.
    m_uiSourceRevID = source ? source->GetRevisionID() : 0;
    return true;
}

IDirect3DCubeTexture9* NiDX9SourceCubeMapData::MakeCubeTexture(const NiPixelData& pixels) {
    const std::uint32_t levels =
        m_pkRenderer->GetMipmapCubeMaps() ? pixels.GetNumMipmapLevels() : 1;
    IDirect3DCubeTexture9* cube = nullptr;
    const HRESULT result = m_pkRenderer->GetD3DDevice()->CreateCubeTexture(
        pixels.GetWidth(0), levels, 0, PixelFormatToD3DFormat(m_kPixelFormat), D3DPOOL_MANAGED,
        &cube);
    if (Failed(result) || !cube) {
        NiDX9Trace("NiDX9SourceCubeMapData::CreateCubeMap> Failed CreateCubeTexture - %s\n",
                   GetD3DErrorName(result));
        return nullptr;
    }
    return cube;
}

void NiDX9SourceCubeMapData::CopyFaces(const NiPixelData& pixels) {
    auto* cube = static_cast<IDirect3DCubeTexture9*>(m_pkD3DTexture);
    // The texture and the image may differ in level count, so only levels present in both are
    // copied: 1 and 9 give 1.
    const std::uint32_t levels = std::min(m_uiLevels, pixels.GetNumMipmapLevels());
    for (std::uint32_t face = 0; face < 6; ++face) {
        // A one-face image (an error image) shows on every face.
        const std::uint32_t sourceFace = std::min(face, pixels.GetNumFaces() - 1);
        for (std::uint32_t level = 0; level < levels; ++level) {
            IDirect3DSurface9* surface = nullptr;
            const HRESULT result =
                cube->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face), level, &surface);
            if (Failed(result) || !surface) {
                NiDX9Trace("NiDX9SourceCubeMapData::CopyDataToSurface> Failed GetSurfaceLevel "
                           "(%u)- %s",
                           level, GetD3DErrorName(result));
                return;
            }
            CopyLevel(pixels, level, sourceFace, surface,
                      "NiDX9SourceCubeMapData::CopyDataToSurface");
            // GetCubeMapSurface adds a reference to the surface it returns, so it is given back
            // once per level and face.
            surface->Release();
        }
    }
}

void NiDX9SourceCubeMapData::Update() {
    auto* texture = static_cast<NiSourceTexture*>(m_pkTexture);
    NiPixelData* pixels = texture ? texture->GetSourcePixelData() : nullptr;
    if (m_bReplaced || !pixels) {
        return;
    }
    // This may raise m_bPaletteChanged, so it has to come before the test that decides whether
    // there is anything to do.
    SetPalette(pixels->GetPalette());
    if (pixels->GetRevisionID() == m_uiSourceRevID && !m_bPaletteChanged) {
        return;
    }
    NiPixelDataPtr converted = Convert(*pixels);
    // Leaving here keeps the old revision and the palette flag, so the next call tries the
    // conversion again.
    if (!converted || converted->GetNumFaces() != 6) {
        return;
    }
    m_uiSourceRevID = pixels->GetRevisionID();
    m_bPaletteChanged = false;
    CopyFaces(*converted);
}
