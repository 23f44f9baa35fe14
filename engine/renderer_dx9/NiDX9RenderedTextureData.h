#pragma once
// The device textures of textures the renderer draws into: one render-target level for a
// rendered texture, six render-target faces for a rendered cube map. Their buffers get
// buffer data over the level or faces, so render-target groups can bind them. The
// textures live in the device's default pool: the renderer lists them and rebuilds them
// after a device reset.

#include "engine/core/NiRenderedTexture.h"
#include "engine/renderer_dx9/NiDX9TextureData.h"

class NiRenderedCubeMap;

class NiDX9RenderedTextureData : public NiDX9TextureData {
public:
    // Stores the data in the texture; null (texture unchanged) when the device refuses.
    static NiDX9RenderedTextureData* Create(NiRenderedTexture* texture, NiDX9Renderer* renderer);
    // Takes the texture off the renderer's list.
    ~NiDX9RenderedTextureData() override;

    NiDX9RenderedTextureData* AsRenderedTextureData() override { return this; }

protected:
    NiDX9RenderedTextureData(NiTexture* texture, NiDX9Renderer* renderer)
        : NiDX9TextureData(texture, renderer) {}
};

class NiDX9RenderedCubeMapData : public NiDX9RenderedTextureData {
public:
    static NiDX9RenderedCubeMapData* Create(NiRenderedCubeMap* texture, NiDX9Renderer* renderer);
    ~NiDX9RenderedCubeMapData() override;

private:
    NiDX9RenderedCubeMapData(NiTexture* texture, NiDX9Renderer* renderer)
        : NiDX9RenderedTextureData(texture, renderer) {}
};
