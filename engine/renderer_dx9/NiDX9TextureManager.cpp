/*
 * Turns an engine texture into the Direct3D texture to bind and answers questions about its
 * format. Lookups go through FindOrCreate, which makes missing renderer data for source textures
 * only; its callers then narrow the result to the DX9 kind and treat a failed cast like missing
 * data. Of those callers, just GetDeviceTextureFor asks a source texture to update its image.
 */
#include "engine/renderer_dx9/NiDX9TextureManager.h"

#include "engine/core/NiSourceTexture.h"
#include "engine/renderer_dx9/NiDX9PixelFormats.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9SourceTextureData.h"

#include <bit>

NiDX9TextureManager::NiDX9TextureManager(NiDX9Renderer* renderer, IDirect3DDevice9* device)
    : m_pkD3DDevice(device), m_pkRenderer(renderer) {
    if (m_pkD3DDevice) {
        m_pkD3DDevice->AddRef();
    }
}

NiDX9TextureManager::~NiDX9TextureManager() {
    if (m_pkD3DDevice) {
        m_pkD3DDevice->Release();
    }
}

IDirect3DBaseTexture9* NiDX9TextureManager::PrepareTextureForRendering(NiTexture*, bool&, bool&,
                                                                       bool&) {
    return nullptr;
}

NiTexture::RendererData* NiDX9TextureManager::FindOrCreate(NiTexture* texture, bool& created) {
    // The check and the creation share one lock, so two threads asking for the same texture cannot
    // both find it without data and make it twice.
    RecursiveLockGuard guard(m_pkRenderer->GetSourceDataLock());
    NiTexture::RendererData* data = texture->GetRendererData();
    if (!data) {
        auto* source = NiDynamicCast<NiSourceTexture>(texture);
        if (!source) {
            return nullptr;
        }
        data = NiDX9SourceTextureData::Create(source, m_pkRenderer);
        // Written on this path only: for data that already exists the flag keeps the value the
        // caller gave it.
        created = data != nullptr;
    }
    return data;
}

IDirect3DBaseTexture9* NiDX9TextureManager::GetDeviceTextureFor(NiTexture* texture, bool& changed,
                                                                bool& mipmapped,
                                                                bool& nonPowerOfTwo) {
    changed = false;
    mipmapped = false;
    nonPowerOfTwo = false;
    if (!texture) {
        return nullptr;
    }
    auto* data = dynamic_cast<NiDX9TextureData*>(FindOrCreate(texture, changed));
    if (!data) {
        return nullptr;
    }
    const std::uint32_t width = data->GetWidth();
    const std::uint32_t height = data->GetHeight();
    // 256x256 gives false and 256x100 gives true. Zero has no bit set, so a side of 0 counts as
    // not a power of two.
    nonPowerOfTwo = !std::has_single_bit(width) || !std::has_single_bit(height);
    if (NiDX9SourceTextureData* source = data->AsSourceTextureData()) {
        if (!source->GetDeviceTexture()) {
            source->Update();
            changed = true;
        } else if (auto* engine = NiDynamicCast<NiSourceTexture>(texture);
                   engine && !engine->GetStatic()) {
            source->Update();
        }
    }
    mipmapped = data->GetMipLevelCount() > 1;
    return data->GetDeviceTexture();
}

bool NiDX9TextureManager::EnsureRendererData(NiTexture* texture) {
    if (!texture) {
        return false;
    }
    bool created = false;
    auto* data = dynamic_cast<NiDX9TextureData*>(FindOrCreate(texture, created));
    if (!data) {
        return false;
    }
    // Data is enough for a source texture because GetDeviceTextureFor updates its image on first
    // use; other kinds must already hold a device texture.
    return data->AsSourceTextureData() || data->GetDeviceTexture();
}

std::uint32_t NiDX9TextureManager::GetTextureFormatIndex(NiTexture* texture) {
    if (!texture) {
        return TEX_NUM;
    }
    bool created = false;
    auto* data = dynamic_cast<NiDX9TextureData*>(FindOrCreate(texture, created));
    return data ? data->GetDeviceFormat().GetExtraData() : TEX_NUM;
}
