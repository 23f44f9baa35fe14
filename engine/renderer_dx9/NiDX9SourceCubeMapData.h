#pragma once
// The device cube texture of a source cube map: six square faces of one power-of-two
// side, in the best cube format the device offers. Unusable images are replaced by the
// engine's cube error images (missing image, wrong shape, no matching format); a
// one-face error image is shown on every face.

#include "engine/core/NiSourceCubeMap.h"
#include "engine/renderer_dx9/NiDX9SourceTextureData.h"

class NiDX9SourceCubeMapData : public NiDX9SourceTextureData {
public:
    static constexpr std::uint32_t ERROR_CUBE_NO_MATCHING_FORMAT = 0x80000007;
    static constexpr std::uint32_t ERROR_CUBE_FILE_NOT_FOUND = 0x80000008;
    static constexpr std::uint32_t ERROR_CUBE_NOT_SQUARE = 0x80000009;

    // Null when the device has no cube format at all or cannot make the texture.
    static NiDX9SourceCubeMapData* Create(NiSourceCubeMap* texture, NiDX9Renderer* renderer);

    void Update() override;

private:
    NiDX9SourceCubeMapData(NiTexture* texture, NiDX9Renderer* renderer)
        : NiDX9SourceTextureData(texture, renderer) {}
    bool Build(NiSourceCubeMap* texture);
    // The device cube texture for the image in the data's format; null when refused.
    IDirect3DCubeTexture9* MakeCubeTexture(const NiPixelData& pixels);
    void CopyFaces(const NiPixelData& pixels);
};
