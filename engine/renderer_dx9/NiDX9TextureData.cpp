/*
 * Reads size, level count and engine format off a device texture, and gives the held texture up
 * when the data is destroyed. Release first unbinds the texture through the render state, then
 * drops the reference and clears the pointer, so a second call does nothing. The default for
 * making mipmaps is one atomic flag shared by the whole program.
 */
#include "engine/renderer_dx9/NiDX9TextureData.h"

#include "engine/renderer_dx9/NiDX9PixelFormats.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"

#include <atomic>

namespace {
std::atomic<bool> g_bMipmapByDefault{true};
} // namespace

bool NiDX9GetMipmapByDefault() {
    return g_bMipmapByDefault.load();
}

void NiDX9SetMipmapByDefault(bool mipmap) {
    g_bMipmapByDefault.store(mipmap);
}

NiDX9TextureData::~NiDX9TextureData() {
    ReleaseDeviceTexture();
}

void NiDX9TextureData::ReleaseDeviceTexture() {
    if (m_pkD3DTexture) {
        // No sampler may keep a texture bound that is about to go.
        if (m_pkRenderer && m_pkRenderer->GetRenderState()) {
            m_pkRenderer->GetRenderState()->UnbindTexture(m_pkD3DTexture);
        }
        m_pkD3DTexture->Release();
        m_pkD3DTexture = nullptr;
    }
}

bool NiDX9TextureData::AdoptD3DTexture(IDirect3DBaseTexture9* texture) {
    if (!texture) {
        return false;
    }
    const D3DRESOURCETYPE type = texture->GetType();
    if (type != D3DRTYPE_TEXTURE && type != D3DRTYPE_CUBETEXTURE) {
        return true;
    }
    D3DSURFACE_DESC desc{};
    const HRESULT result =
        type == D3DRTYPE_TEXTURE
            ? static_cast<IDirect3DTexture9*>(texture)->GetLevelDesc(0, &desc)
            : static_cast<IDirect3DCubeTexture9*>(texture)->GetLevelDesc(0, &desc);
    // Refusal comes before the first member is written, so a refused texture leaves size, levels
    // and format as they were.
    if (Failed(result) || desc.Format == D3DFMT_P8 || desc.Format == D3DFMT_A8P8) {
        return false;
    }
    m_uiLevels = texture->GetLevelCount();
    m_uiWidth = desc.Width;
    m_uiHeight = desc.Height;
    D3DFormatToPixelFormat(desc.Format, m_kPixelFormat);
    return true;
}
