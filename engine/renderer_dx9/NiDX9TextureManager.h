#pragma once
// How the texture stages get the device texture of an engine texture: source textures get
// their data on first use and are refreshed when their image changed (unless static);
// rendered and dynamic textures hand out the texture they hold.

#include "engine/core/NiRefObject.h"
#include "engine/core/NiTexture.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>

class NiDX9Renderer;

class NiDX9TextureManager : public NiRefObject {
public:
    // Holds a reference to the device.
    NiDX9TextureManager(NiDX9Renderer* renderer, IDirect3DDevice9* device);
    ~NiDX9TextureManager() override;

    // Kept for the slot it fills; always null.
    virtual IDirect3DBaseTexture9* PrepareTextureForRendering(NiTexture* texture, bool& changed,
                                                              bool& mipmapped, bool& nonPowerOfTwo);
    // Null for a null texture or a texture of no kind the renderer knows without data.
    // `changed`: the data was made or the image uploaded again; `mipmapped`: more than one
    // level; `nonPowerOfTwo`: a side is 0 or not a power of two.
    virtual IDirect3DBaseTexture9* GetDeviceTextureFor(NiTexture* texture, bool& changed,
                                                       bool& mipmapped, bool& nonPowerOfTwo);
    // Makes a source texture's data when it has none; true when the texture then has a
    // device texture (source textures: when they have data).
    virtual bool EnsureRendererData(NiTexture* texture);
    // The renderer's table index of the texture's device format; 22 when it has none.
    virtual std::uint32_t GetTextureFormatIndex(NiTexture* texture);

private:
    // Under the renderer's lock: the texture's data, made for a source texture that has
    // none (`created` set then).
    NiTexture::RendererData* FindOrCreate(NiTexture* texture, bool& created);

    IDirect3DDevice9* m_pkD3DDevice;
    NiDX9Renderer* m_pkRenderer;
};

NiSmartPointer(NiDX9TextureManager);
