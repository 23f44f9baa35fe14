/*
 * Builds images with known bytes, so that a test can turn them into textures and compare what
 * reaches the device. SetUp adds an image converter and a recording image generator to the
 * null-device set-up, and TearDown takes both out before the base class drops the renderer and
 * counts leftover device objects. The generator writes to a static list that each SetUp empties,
 * so one test's error kinds do not show up in the next.
 */
#pragma once
// Texture tests over the null device: the renderer with the device image converter
// installed, a record of the error images asked for, and helpers to read back what a
// device texture or surface holds.

#include "engine/core/NiSourceTexture.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/renderer_dx9/NiDX9SourceTextureData.h"
#include "engine/renderer_dx9/NiDX9TextureManager.h"
#include "tests/engine/renderer_dx9/NullRendererFixture.h"

#include <cstring>
#include <vector>

class TextureTest : public NullRendererTest {
protected:
    void SetUp() override {
        NullRendererTest::SetUp();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        ms_kErrorKinds.clear();
        NiPixelData::SetProceduralImageGenerator(&RecordErrorImage);
    }

    void TearDown() override {
        NiPixelData::SetProceduralImageGenerator(nullptr);
        NiPixelData::ReleaseProceduralImages();
        NiImageConverter::SetImageConverter(nullptr);
        // A test may have created no renderer. The skip level is reset here because the base
        // TearDown clears the pointer.
        if (m_spRenderer) {
            m_spRenderer->SetMipmapSkipLevel(0);
        }
        NullRendererTest::TearDown();
    }

    // Static so that it can be installed as a plain function pointer; it notes the kind, then
    // passes on the built-in image.
    static NiPixelData* RecordErrorImage(NiTexture* texture, std::uint32_t kind) {
        ms_kErrorKinds.push_back(kind);
        return NiPixelData::BuiltInProceduralImage(texture, kind);
    }

    static NiTexture::FormatPrefs Prefs(std::uint32_t layout, std::uint32_t alpha,
                                        std::uint32_t mip) {
        NiTexture::FormatPrefs prefs;
        prefs.m_ePixelLayout = layout;
        prefs.m_eAlphaFmt = alpha;
        prefs.m_eMipMapped = mip;
        return prefs;
    }

    // An image with every byte of level i set to `first` + i * `step`.
    static NiPixelDataPtr Image(std::uint32_t width, std::uint32_t height,
                                const NiPixelFormat& format, std::uint32_t levels = 1,
                                std::uint8_t first = 0x40, std::uint8_t step = 0) {
        NiPixelDataPtr image = new NiPixelData(width, height, format, levels, 1);
        for (std::uint32_t level = 0; level < image->GetNumMipmapLevels(); ++level) {
            // memset keeps the low eight bits, so values wrap past 255. With first 0x40 and step
            // 0x10, level 2 is filled with 0x60.
            std::memset(image->GetPixels(level, 0), first + level * step,
                        image->GetSizeInBytes(level));
        }
        return image;
    }

    static NiDX9SourceTextureData* SourceData(NiTexture* texture) {
        // Gives null both when the texture has no renderer data yet and when that data is of
        // another type.
        auto* data = dynamic_cast<NiDX9TextureData*>(texture->GetRendererData());
        return data ? data->AsSourceTextureData() : nullptr;
    }

    // The first byte of a level of a 2D device texture.
    static std::vector<std::uint8_t> LevelBytes(IDirect3DBaseTexture9* texture,
                                                std::uint32_t level) {
        // The cast is unchecked, so the caller must pass a 2D texture, not a cube or volume one.
        auto* plain = static_cast<IDirect3DTexture9*>(texture);
        D3DSURFACE_DESC desc{};
        D3DLOCKED_RECT locked{};
        std::vector<std::uint8_t> bytes;
        // If either call fails the result stays empty, and nothing is left locked.
        if (Succeeded(plain->GetLevelDesc(level, &desc)) &&
            Succeeded(plain->LockRect(level, &locked, nullptr, D3DLOCK_READONLY))) {
            const bool blocks = desc.Format == D3DFMT_DXT1 || desc.Format == D3DFMT_DXT3 ||
                                desc.Format == D3DFMT_DXT5;
            // DXT formats store rows of 4 x 4 blocks, rounded up: a height of 10 gives 3 rows, and
            // a height of 1 still gives 1.
            const std::uint32_t rows = blocks ? (desc.Height + 3) / 4 : desc.Height;
            const auto* bits = static_cast<const std::uint8_t*>(locked.pBits);
            // Copies whole rows by pitch, so any row padding is included.
            bytes.assign(bits, bits + static_cast<std::size_t>(locked.Pitch) * rows);
            plain->UnlockRect(level);
        }
        return bytes;
    }

    std::vector<std::string> Log(const std::string& prefix) const {
        return m_spLog->Matching(prefix);
    }

    static inline std::vector<std::uint32_t> ms_kErrorKinds;
};
