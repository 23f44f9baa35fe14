/*
 * Creates the device textures that the renderer draws into and ties them to their engine textures.
 * Both Create functions take the same path: choose a format from the renderer's render-target
 * table, make a one-level texture in the default pool, give each 2D buffer its data over that
 * texture, and only then attach the result to the engine texture. A failure on the way is traced
 * and returns null with the texture's own renderer data untouched.
 */
#include "engine/renderer_dx9/NiDX9RenderedTextureData.h"

#include "engine/renderer_dx9/NiDX92DBufferData.h"
#include "engine/renderer_dx9/NiDX9ErrorName.h"
#include "engine/renderer_dx9/NiDX9FormatChoice.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9Trace.h"
#include "engine/renderer_dx9/NiRenderedCubeMap.h"

#include <memory>

NiDX9RenderedTextureData* NiDX9RenderedTextureData::Create(NiRenderedTexture* texture,
                                                           NiDX9Renderer* renderer) {
    IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
    Ni2DBufferPtr buffer = texture ? texture->GetBuffer() : nullptr;
    if (!device || !buffer) {
        return nullptr;
    }
    // The unique_ptr deletes the half-built object on each early return, until release() near the
    // end hands it on.
    std::unique_ptr<NiDX9RenderedTextureData> data(new NiDX9RenderedTextureData(texture, renderer));
    const NiPixelFormat* format =
        ChooseRenderFormat(texture->GetFormatPrefs(),
                           renderer->GetTextureFormatTable(NiDX9Renderer::RENDER_TARGET_TABLE));
    IDirect3DTexture9* made = nullptr;
    // With no suitable format the device is not called, and the invalid-call code sends this case
    // through the same failure branch. Direct3D 9 requires the default pool for render targets.
    const HRESULT result =
        format ? device->CreateTexture(buffer->GetWidth(), buffer->GetHeight(), 1,
                                       D3DUSAGE_RENDERTARGET, PixelFormatToD3DFormat(*format),
                                       D3DPOOL_DEFAULT, &made)
               : D3DERR_INVALIDCALL;
    if (Failed(result) || !made) {
        NiDX9Trace("NiDX9RenderedTextureData::CreateSurf> Failed CreateImageSurface - %s",
                   GetD3DErrorName(result));
        return nullptr;
    }
    data->m_pkD3DTexture = made;
    data->m_kPixelFormat = *format;
    data->m_uiWidth = buffer->GetWidth();
    data->m_uiHeight = buffer->GetHeight();
    data->m_uiLevels = 1;
    if (!NiDX9TextureBufferData::Create(made, buffer)) {
        NiDX9Trace("NiDX9RenderedTextureData::Create> Failed NiDX92DBufferData::Create - %s",
                   GetD3DErrorName(E_FAIL));
        return nullptr;
    }
    NiDX9RenderedTextureData* result2 = data.release();
    texture->SetRendererData(result2);
    return result2;
}

NiDX9RenderedTextureData::~NiDX9RenderedTextureData() {
    // Taking the texture off the list keeps the renderer from trying to rebuild device data that
    // no longer exists.
    if (m_pkRenderer) {
        m_pkRenderer->UnlistTextureData(m_pkTexture);
    }
}

NiDX9RenderedCubeMapData* NiDX9RenderedCubeMapData::Create(NiRenderedCubeMap* texture,
                                                           NiDX9Renderer* renderer) {
    IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
    if (!device || !texture || texture->GetWidth() == 0) {
        return nullptr;
    }
    // Cube faces are square, so the width serves as the size in both directions.
    const std::uint32_t side = texture->GetWidth();
    std::unique_ptr<NiDX9RenderedCubeMapData> data(new NiDX9RenderedCubeMapData(texture, renderer));
    // Cube maps have their own format table, as a device may render to a format in a plain texture
    // but not in a cube.
    const NiPixelFormat* format = ChooseRenderFormat(
        texture->GetFormatPrefs(),
        renderer->GetTextureFormatTable(NiDX9Renderer::RENDER_TARGET_CUBE_TABLE));
    IDirect3DCubeTexture9* made = nullptr;
    const HRESULT result =
        format ? device->CreateCubeTexture(side, 1, D3DUSAGE_RENDERTARGET,
                                           PixelFormatToD3DFormat(*format), D3DPOOL_DEFAULT, &made)
               : D3DERR_INVALIDCALL;
    if (Failed(result) || !made) {
        NiDX9Trace("NiDX9RenderedCubeMapData::CreateSurf> Failed CreateImageSurface - %s",
                   GetD3DErrorName(result));
        return nullptr;
    }
    data->m_pkD3DTexture = made;
    data->m_kPixelFormat = *format;
    data->m_uiWidth = side;
    data->m_uiHeight = side;
    data->m_uiLevels = 1;
    for (std::uint32_t face = 0; face < NiRenderedCubeMap::FACE_NUM; ++face) {
        Ni2DBufferPtr buffer = texture->GetFaceBuffer(face);
        // The face number is cast directly, so the engine must number its faces as Direct3D does,
        // from positive X as 0 to negative Z as 5.
        if (!buffer || !NiDX9TextureBufferData::CreateCubeFace(
                           made, static_cast<D3DCUBEMAP_FACES>(face), buffer)) {
            NiDX9Trace("NiDX9RenderedCubeMapData::Create> NiDX9TextureBufferData::CreateCubeFace "
                       "- %s",
                       GetD3DErrorName(E_FAIL));
            // Faces already given data let go of the texture with it.
            for (std::uint32_t done = 0; done < face; ++done) {
                texture->GetFaceBuffer(done)->SetRendererData(nullptr);
            }
            return nullptr;
        }
    }
    NiDX9RenderedCubeMapData* result2 = data.release();
    texture->SetRendererData(result2);
    return result2;
}

// The base destructor takes the cube map off the renderer's list.
NiDX9RenderedCubeMapData::~NiDX9RenderedCubeMapData() = default;
