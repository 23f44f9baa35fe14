/*
 * Makes the Direct3D texture behind a dynamic texture, with a single level. Where the renderer
 * reports dynamic texture support, one dynamic texture is enough; otherwise a default-pool texture
 * is paired with one in system memory. The new data is attached to the engine texture after every
 * creation step has succeeded.
 */
#include "engine/renderer_dx9/NiDX9DynamicTextureData.h"

#include "engine/renderer_dx9/NiDX9ErrorName.h"
#include "engine/renderer_dx9/NiDX9FormatChoice.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9Trace.h"

#include <memory>

NiDX9DynamicTextureData* NiDX9DynamicTextureData::Create(NiDynamicTexture* texture) {
    auto* renderer = NiDynamicCast<NiDX9Renderer>(NiRenderer::GetRenderer());
    IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
    if (!device || !texture || texture->GetWidth() == 0 || texture->GetHeight() == 0) {
        return nullptr;
    }
    // Owned by the smart pointer until the end, so a failed return also destroys the data and any
    // system-memory texture it holds.
    std::unique_ptr<NiDX9DynamicTextureData> data(new NiDX9DynamicTextureData(texture, renderer));
    const NiPixelFormat* format = ChooseRenderFormat(
        texture->GetFormatPrefs(), renderer->GetTextureFormatTable(NiDX9Renderer::TEXTURE_TABLE));
    const std::uint32_t width = texture->GetWidth();
    const std::uint32_t height = texture->GetHeight();
    // Starts as an error so that finding no usable format ends in the failure branch below.
    HRESULT result = D3DERR_INVALIDCALL;
    IDirect3DTexture9* made = nullptr;
    if (format) {
        const D3DFORMAT d3dFormat = PixelFormatToD3DFormat(*format);
        if (renderer->GetDynamicTexturesCapable()) {
            result = device->CreateTexture(width, height, 1, D3DUSAGE_DYNAMIC, d3dFormat,
                                           D3DPOOL_DEFAULT, &made);
        } else {
            // Direct3D 9 does not let a default-pool texture without dynamic usage be locked, so a
            // lockable system-memory twin of the same size and format is made too.
            result = device->CreateTexture(width, height, 1, 0, d3dFormat, D3DPOOL_DEFAULT, &made);
            if (Succeeded(result) && made) {
                result = device->CreateTexture(width, height, 1, 0, d3dFormat, D3DPOOL_SYSTEMMEM,
                                               &data->m_pkSysMemTexture);
                if (Succeeded(result) && !data->m_pkSysMemTexture) {
                    result = E_FAIL;
                }
            }
        }
    }
    if (Failed(result) || !made) {
        NiDX9Trace("NiDX9DynamicTextureData::CreateSurf> Failed CreateImageSurface - %s",
                   GetD3DErrorName(result));
        // Reached when the system-memory twin failed; the data does not hold this texture yet, so
        // it is released here.
        if (made) {
            made->Release();
        }
        return nullptr;
    }
    data->m_pkD3DTexture = made;
    data->m_kPixelFormat = *format;
    data->m_uiWidth = width;
    data->m_uiHeight = height;
    data->m_uiLevels = 1;
    // The smart pointer gives up the data before the texture receives it, so it is not deleted on
    // return.
    NiDX9DynamicTextureData* result2 = data.release();
    texture->SetRendererData(result2);
    return result2;
}

NiDX9DynamicTextureData::~NiDX9DynamicTextureData() {
    if (m_pkRenderer) {
        m_pkRenderer->UnlistTextureData(m_pkTexture);
    }
    if (m_pkSysMemTexture) {
        m_pkSysMemTexture->Release();
        m_pkSysMemTexture = nullptr;
    }
}
