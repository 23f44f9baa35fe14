#pragma once
// The renderer's object behind an engine texture: the device texture made from it, the
// engine pixel format of that texture, its size, level count and byte size. Each kind of
// engine texture has its own kind of data (source images, rendered targets, dynamic
// textures the game writes into); the texture owns the data in its renderer-data slot.

#include "engine/core/NiPixelFormat.h"
#include "engine/core/NiTexture.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>

class NiDX9Renderer;
class NiDX9RenderedTextureData;
class NiDX9SourceTextureData;
class NiDX9DynamicTextureData;

class NiDX9TextureData : public NiTexture::RendererData {
public:
    // Releases the device texture.
    ~NiDX9TextureData() override;

    std::uint32_t GetWidth() const override { return m_uiWidth; }
    std::uint32_t GetHeight() const override { return m_uiHeight; }
    // The engine description of the device texture's format (its renderer hint is the
    // device format, its extra word the renderer's table index or 0).
    const NiPixelFormat& GetDeviceFormat() const { return m_kPixelFormat; }
    std::uint32_t GetMipLevelCount() const { return m_uiLevels; }
    IDirect3DBaseTexture9* GetDeviceTexture() const { return m_pkD3DTexture; }

    virtual NiDX9RenderedTextureData* AsRenderedTextureData() { return nullptr; }
    virtual NiDX9SourceTextureData* AsSourceTextureData() { return nullptr; }
    virtual NiDX9DynamicTextureData* AsDynamicTextureData() { return nullptr; }
    // Takes over a device texture made elsewhere (its reference): size, levels and format
    // from the texture. False for palettized formats or a level that cannot be described.
    virtual bool AdoptD3DTexture(IDirect3DBaseTexture9* texture);

    NiTexture* GetTexture() const { return m_pkTexture; }
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    // An error image stands in for an image that could not be used.
    bool IsReplaced() const { return m_bReplaced; }
    bool IsMipmapped() const { return m_bMipmapped; }
    std::uint32_t GetSizeInBytes() const { return m_uiSize; }

protected:
    NiDX9TextureData(NiTexture* texture, NiDX9Renderer* renderer)
        : m_pkTexture(texture), m_pkRenderer(renderer) {}
    // Releases the device texture now (the data stays).
    void ReleaseDeviceTexture();

    NiTexture* m_pkTexture;      // the texture holds this object
    NiDX9Renderer* m_pkRenderer; // the renderer outlives its texture data
    NiPixelFormat m_kPixelFormat;
    IDirect3DBaseTexture9* m_pkD3DTexture = nullptr;
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::uint32_t m_uiLevels = 0;
    bool m_bReplaced = false;
    bool m_bMipmapped = false;
    std::uint32_t m_uiSize = 0;
};

// Whether the engine creates mipmaps for textures that leave it to the default (format
// preference "default"); true at start.
bool NiDX9GetMipmapByDefault();
void NiDX9SetMipmapByDefault(bool mipmap);
