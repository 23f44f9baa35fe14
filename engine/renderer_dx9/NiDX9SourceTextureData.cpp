#include "engine/renderer_dx9/NiDX9SourceTextureData.h"

#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9Trace.h"

#include <algorithm>
#include <cstring>

NiDX9SourceTextureData* NiDX9SourceTextureData::Create(NiSourceTexture* texture,
                                                       NiDX9Renderer* renderer) {
    NiPixelData* pixels = texture ? texture->GetSourcePixelData() : nullptr;
    IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
    if (!pixels || !device || pixels->GetNumFaces() != 1) {
        return nullptr;
    }
    const NiPixelFormat* format = renderer->FindTextureFormat(pixels->GetPixelFormat());
    if (!format) {
        return nullptr;
    }
    auto* data = new NiDX9SourceTextureData;
    data->m_kPixelFormat = *format;
    data->m_uiWidth = pixels->GetWidth(0);
    data->m_uiHeight = pixels->GetHeight(0);
    const auto d3dFormat = static_cast<D3DFORMAT>(format->GetRendererHint());
    const HRESULT result =
        device->CreateTexture(data->m_uiWidth, data->m_uiHeight, pixels->GetNumMipmapLevels(), 0,
                              d3dFormat, D3DPOOL_MANAGED, &data->m_pkD3DTexture);
    if (Failed(result) || !data->CopyDataToTexture(*pixels)) {
        NiDX9Trace("NiDX9SourceTextureData::CreateSurf> Failed CreateImageSurface - %s\n",
                   D3DResultName(result) ? D3DResultName(result) : "UNKNOWN!");
        delete data;
        return nullptr;
    }
    texture->SetRendererData(data);
    return data;
}

NiDX9SourceTextureData::~NiDX9SourceTextureData() {
    if (m_pkD3DTexture) {
        m_pkD3DTexture->Release();
    }
}

bool NiDX9SourceTextureData::CopyDataToTexture(const NiPixelData& pixels) {
    const std::uint32_t bytesPerPixel = pixels.GetPixelStride();
    for (std::uint32_t level = 0; level < pixels.GetNumMipmapLevels(); ++level) {
        D3DSURFACE_DESC desc{};
        D3DLOCKED_RECT locked{};
        if (Failed(m_pkD3DTexture->GetLevelDesc(level, &desc)) ||
            Failed(m_pkD3DTexture->LockRect(level, &locked, nullptr, 0))) {
            return false;
        }
        const std::uint8_t* source = pixels.GetPixels(level, 0);
        const std::uint32_t rowSize = pixels.GetWidth(level) * bytesPerPixel;
        const std::uint32_t rows = std::min(pixels.GetHeight(level), desc.Height);
        auto* target = static_cast<std::uint8_t*>(locked.pBits);
        const auto pitch = static_cast<std::uint32_t>(std::max(locked.Pitch, 0));
        for (std::uint32_t row = 0; source && target && row < rows; ++row) {
            std::memcpy(target + static_cast<std::size_t>(row) * pitch,
                        source + static_cast<std::size_t>(row) * rowSize, std::min(pitch, rowSize));
        }
        m_pkD3DTexture->UnlockRect(level);
    }
    return true;
}
