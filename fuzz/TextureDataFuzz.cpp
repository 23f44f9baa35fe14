// Texture creation from the bytes of image files (DDS, TGA, BMP) on the null device: the
// texture always gets renderer data with a device texture (an error image when the file
// cannot be used), and every byte of every level of that texture can be read.
// Input: one byte of choices, then the file.
//   bits 0-1: the file's kind (0 and 3 DDS, 1 TGA, 2 BMP)
//   bit 2:    load directly into a device texture
//   bits 3-5: the pixel-layout preference (default, 32-bit, 16-bit, compressed, bump map,
//             one channel, palettized, 4-bit palettized)
//   bit 6:    mipmapped (else none)
//   bit 7:    skip the top mip level

#include "engine/core/NiSourceTexture.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9SourceTextureData.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NullRenderer.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace texture_data_target {

namespace {

using fuzzing::Check;

// A device with conditional non-power-of-two textures and no dynamic textures.
NiDX9Renderer* Renderer() {
    static NiDX9Renderer* renderer = [] {
        NiDX9Renderer* made = fuzzing::NullRenderer("old");
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        return made;
    }();
    return renderer;
}

unsigned int TouchLevels(IDirect3DBaseTexture9* texture) {
    unsigned int sum = 0;
    if (texture->GetType() != D3DRTYPE_TEXTURE) {
        return sum;
    }
    auto* plain = static_cast<IDirect3DTexture9*>(texture);
    for (std::uint32_t level = 0; level < plain->GetLevelCount(); ++level) {
        D3DSURFACE_DESC desc{};
        D3DLOCKED_RECT locked{};
        Check(plain->GetLevelDesc(level, &desc) == D3D_OK);
        Check(plain->LockRect(level, &locked, nullptr, D3DLOCK_READONLY) == D3D_OK);
        const bool blocks =
            desc.Format == D3DFMT_DXT1 || desc.Format == D3DFMT_DXT3 || desc.Format == D3DFMT_DXT5;
        const std::uint32_t rows = blocks ? (desc.Height + 3) / 4 : desc.Height;
        const auto* bytes = static_cast<const std::uint8_t*>(locked.pBits);
        for (std::size_t i = 0; i < static_cast<std::size_t>(locked.Pitch) * rows; i += 61) {
            sum += bytes[i];
        }
        plain->UnlockRect(level);
    }
    return sum;
}

} // namespace

// Longest input: an image file of a few hundred pixels.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    NiDX9Renderer* renderer = Renderer();
    if (!renderer || size < 1) {
        return 0;
    }
    static const char* const kExtensions[] = {".dds", ".tga", ".bmp", ".DDS"};
    static const std::uint32_t kLayouts[] = {6, 2, 1, 3, 4, 7, 0, 5};
    const std::uint8_t choices = data[0];
    NiTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = kLayouts[(choices >> 3) & 7];
    prefs.m_eMipMapped = (choices & 0x40) ? NiTexture::MIP_YES : NiTexture::MIP_NO;
    renderer->SetMipmapSkipLevel((choices & 0x80) ? 1 : 0);

    NiSourceTexturePtr texture = new NiSourceTexture;
    texture->SetFormatPrefs(prefs);
    texture->SetLoadDirectToRendererHint((choices & 0x04) != 0);
    NiDX9SourceTextureData* textureData = NiDX9SourceTextureData::CreateFromFileBytes(
        texture, renderer, data + 1, size - 1, kExtensions[choices & 3]);
    Check(textureData != nullptr);
    Check(texture->GetRendererData() == textureData);
    Check(textureData->GetDeviceTexture() != nullptr);
    Check(textureData->GetWidth() > 0 && textureData->GetHeight() > 0);
    volatile unsigned int sum = TouchLevels(textureData->GetDeviceTexture());
    (void)sum;
    // A refresh of a changed image stays within the texture.
    if (NiPixelData* pixels = texture->GetSourcePixelData()) {
        pixels->MarkAsChanged();
        textureData->Update();
    }
    return 0;
}

} // namespace texture_data_target
