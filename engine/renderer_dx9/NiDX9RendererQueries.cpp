// The renderer's texture queries, the mipmap skip level and the purges of texture data.

#include "engine/renderer_dx9/NiDX9DeviceDesc.h"
#include "engine/renderer_dx9/NiDX9DynamicTextureData.h"
#include "engine/renderer_dx9/NiDX9RenderedTextureData.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiRenderedCubeMap.h"

#include <atomic>

namespace {
// Shared by every renderer of the process.
std::atomic<std::uint32_t> g_uiMipmapSkipLevel{0};
} // namespace

// An index outside the tables gives null instead of reading past the array.
NiDX9FormatTable NiDX9Renderer::GetTextureFormatTable(std::uint32_t table) const {
    return table < TABLE_COUNT ? m_aapkTextureFormats[table] : nullptr;
}

const NiPixelFormat*
NiDX9Renderer::FindClosestPixelFormat(const NiTexture::FormatPrefs& prefs) const {
    return ChooseRenderFormat(prefs, GetTextureFormatTable(TEXTURE_TABLE));
}

// Returns null when the colour format, device description or default group is missing, or when no
// depth format matches. Otherwise the caller owns the returned format.
std::unique_ptr<NiPixelFormat>
NiDX9Renderer::FindClosestDepthStencilFormat(const NiPixelFormat* colourFormat,
                                             std::uint32_t depthBits, std::uint32_t stencilBits) {
    if (!colourFormat || !m_pkDeviceDesc || !m_spDefaultRenderTargetGroup) {
        return nullptr;
    }
    // The presentation parameters live in the implicit buffer's data, so a default group with
    // another kind of buffer cannot answer the query.
    auto* onscreen = dynamic_cast<NiDX9ImplicitBufferData*>(
        m_spDefaultRenderTargetGroup->GetBufferRendererData(0));
    if (!onscreen) {
        return nullptr;
    }
    const D3DFORMAT depth = m_pkDeviceDesc->GetNearestDepthStencilFormat(
        onscreen->GetPresentParams().BackBufferFormat, PixelFormatToD3DFormat(*colourFormat),
        depthBits, stencilBits);
    if (depth == D3DFMT_UNKNOWN) {
        return nullptr;
    }
    return std::unique_ptr<NiPixelFormat>(NewPixelFormatFromD3DFormat(depth));
}

// Returns false if there is no device yet, because then there is no texture manager either.
bool NiDX9Renderer::PrecacheTexture(NiTexture* texture) {
    NiDX9TextureManager* manager = GetTextureManager();
    return manager && manager->EnsureRendererData(texture);
}

// Only stores the level; textures that already have renderer data are not touched by this call.
bool NiDX9Renderer::SetMipmapSkipLevel(std::uint32_t level) {
    g_uiMipmapSkipLevel.store(level);
    return true;
}

std::uint32_t NiDX9Renderer::GetMipmapSkipLevel() const {
    return g_uiMipmapSkipLevel.load();
}

NiDX9TextureManager* NiDX9Renderer::GetTextureManager() {
    // Created on first use, and only once a device exists, so callers have to handle null.
    if (!m_spTextureManager && m_pkD3DDevice9) {
        m_spTextureManager = new NiDX9TextureManager(this, m_pkD3DDevice9);
    }
    return m_spTextureManager;
}

// Does nothing for a null texture or for data that is not NiDX9TextureData. A purge during a reset
// also takes the texture off its list, which is why ResetDevice enters it again afterwards.
void NiDX9Renderer::PurgeTexture(NiTexture* texture) {
    auto* data = texture ? dynamic_cast<NiDX9TextureData*>(texture->GetRendererData()) : nullptr;
    if (!data) {
        return;
    }
    // This has to be asked before the texture's data is dropped below, since data may not outlive
    // that call.
    if (data->AsRenderedTextureData()) {
        // The buffers let go of their buffer data (and its hold on the device texture).
        if (auto* cube = NiDynamicCast<NiRenderedCubeMap>(texture)) {
            for (std::uint32_t face = 0; face < NiRenderedCubeMap::FACE_NUM; ++face) {
                if (Ni2DBuffer* buffer = cube->GetFaceBuffer(face)) {
                    buffer->SetRendererData(nullptr);
                }
            }
        } else if (auto* rendered = NiDynamicCast<NiRenderedTexture>(texture)) {
            if (Ni2DBuffer* buffer = rendered->GetBuffer()) {
                buffer->SetRendererData(nullptr);
            }
        }
    }
    texture->SetRendererData(nullptr);
}

// The flag is ignored; either value purges the whole texture list.
void NiDX9Renderer::PurgeAllTextures(bool) {
    PurgeAllTextureRendererData();
}

void NiDX9Renderer::PurgeAllTextureRendererData() {
    // Works on the current global renderer. If that is not a NiDX9Renderer, the loop drops each
    // texture's data directly, whatever its type.
    auto* renderer = NiDynamicCast<NiDX9Renderer>(NiRenderer::GetRenderer());
    // Held for the whole walk so that the list links stay valid between one texture and the next.
    RecursiveLockGuard guard(NiTexture::GetListLock());
    for (NiTexture* texture = NiTexture::GetListHead(); texture; texture = texture->GetListNext()) {
        if (renderer) {
            renderer->PurgeTexture(texture);
        } else {
            texture->SetRendererData(nullptr);
        }
    }
}

// Removes the map entries only and leaves the texture's renderer data alone. All three maps are
// tried, so the caller need not know the texture's kind.
void NiDX9Renderer::UnlistTextureData(NiTexture* texture) {
    if (texture) {
        m_kRenderedTextures.RemoveAt(texture);
        m_kRenderedCubeMaps.RemoveAt(texture);
        m_kDynamicTextures.RemoveAt(texture);
    }
}

bool NiDX9Renderer::IsTextureListed(NiTexture* texture) const {
    // Lookup needs somewhere to write the data, but only its return value counts here.
    NiTexture::RendererData* data = nullptr;
    return m_kRenderedTextures.Lookup(texture, data) || m_kRenderedCubeMaps.Lookup(texture, data) ||
           m_kDynamicTextures.Lookup(texture, data);
}
