#pragma once
// The Direct3D texture of a source texture. For now only pixel data whose format is one
// of the renderer's texture formats is uploaded as it is (what the renderer makes for
// itself at creation); the search for the best format, conversion, image files and
// error images come with the texture manager.

#include "engine/core/NiSourceTexture.h"
#include "platform/D3D9Interfaces.h"

class NiDX9Renderer;

class NiDX9SourceTextureData : public NiTexture::RendererData {
public:
    // Makes the data and hands it to the texture; null (the texture unchanged) when the
    // texture has no pixel data in a usable format or the device refuses the texture.
    static NiDX9SourceTextureData* Create(NiSourceTexture* texture, NiDX9Renderer* renderer);
    ~NiDX9SourceTextureData() override;

    std::uint32_t GetWidth() const override { return m_uiWidth; }
    std::uint32_t GetHeight() const override { return m_uiHeight; }
    IDirect3DTexture9* GetD3DTexture() const { return m_pkD3DTexture; }
    const NiPixelFormat& GetPixelFormat() const { return m_kPixelFormat; }

private:
    NiDX9SourceTextureData() = default;
    // Copies every level of the pixel data into the texture.
    bool CopyDataToTexture(const NiPixelData& pixels);

    IDirect3DTexture9* m_pkD3DTexture = nullptr;
    NiPixelFormat m_kPixelFormat;
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
};
