#pragma once
// The device texture of a source texture: the image (the texture's pixel data, or its
// file) converted into the best format the device offers for it, with its mip chain,
// less the top levels the renderer's mipmap skip level leaves out. An image that cannot
// be used (missing file, no matching format, a size that is not a power of two on a
// device that needs one) is replaced by the engine's error image of that reason, and
// such a texture is never refreshed. Otherwise the texture is uploaded again whenever its
// pixel data or palette changes.
//
// Textures marked to load directly read DDS, TGA and BMP files straight into a device
// texture in the file's own format (the file's mip chain, or a full chain built for it).

#include "engine/core/NiPalette.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/renderer_dx9/NiDX9TextureData.h"

#include <cstddef>
#include <cstdint>

class NiBinaryStream;

class NiDX9SourceTextureData : public NiDX9TextureData {
public:
    // Error image kinds.
    static constexpr std::uint32_t ERROR_NO_MATCHING_FORMAT = 0x80000004;
    static constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 0x80000005;
    static constexpr std::uint32_t ERROR_NOT_POWER_OF_TWO = 0x80000006;

    // Makes the data (cube maps make cube-map data) and stores it in the texture; null
    // only when the device cannot make even the error image.
    static NiDX9SourceTextureData* Create(NiSourceTexture* texture, NiDX9Renderer* renderer);
    // The same from the bytes of an image file (`extension` with its dot: ".dds", ".tga",
    // ".bmp"): read straight into a device texture when the texture loads directly and
    // the bytes allow it, else decoded into the texture's pixel data and made as any
    // image (an undecodable file shows the file-not-found image).
    static NiDX9SourceTextureData* CreateFromFileBytes(NiSourceTexture* texture,
                                                       NiDX9Renderer* renderer,
                                                       const std::uint8_t* bytes, std::size_t size,
                                                       const char* extension);
    ~NiDX9SourceTextureData() override;

    NiDX9SourceTextureData* AsSourceTextureData() override { return this; }
    bool AdoptD3DTexture(IDirect3DBaseTexture9* texture) override;
    // Uploads the image again when its pixel data or palette changed since the last
    // upload; nothing for a replaced image or a texture without pixel data.
    virtual void Update();
    virtual NiPalette* GetPalette() const { return m_spPalette; }

    // The device texture when it is a plain 2D texture; null otherwise.
    IDirect3DTexture9* GetD3DTexture() const;
    const NiPixelFormat& GetPixelFormat() const { return m_kPixelFormat; }
    std::uint32_t GetSkippedLevels() const { return m_uiSkippedLevels; }

    // Notes the palette; true when it is another palette or the same one changed since
    // it was last noted. Null: false.
    bool SetPalette(NiPalette* palette);

    // A DDS, TGA or BMP file (by its name's ending, any case) read straight into a device
    // texture of the file's format. False without a device, for another ending, a file
    // that cannot be read or decoded, a bump-map preference for an image that is no bump
    // map, or a texture the device refuses.
    bool ReadFileIntoTexture(const char* fileName, const NiTexture::FormatPrefs& prefs);
    // The same over file bytes in memory; `extension` with its dot (".dds").
    bool ReadMemoryIntoTexture(const std::uint8_t* bytes, std::size_t size, const char* extension,
                               const NiTexture::FormatPrefs& prefs);
    // The same over a stream of the file's bytes.
    bool ReadStreamIntoTexture(NiBinaryStream& stream, const char* extension,
                               const NiTexture::FormatPrefs& prefs);
    // A 32-bit TGA file whose texture takes its bytes as they are (A8R8G8B8, no chain to
    // build), decoded straight into the locked device texture. `declined`: the file is of
    // another kind or the texture would need converting; the stream has been read past
    // the header and the file must be read again another way.
    bool ReadTgaIntoTexture(NiBinaryStream& stream, const NiTexture::FormatPrefs& prefs,
                            bool& declined);

protected:
    NiDX9SourceTextureData(NiTexture* texture, NiDX9Renderer* renderer)
        : NiDX9TextureData(texture, renderer) {}

    // The device texture for the pixel data in the chosen format: levels, skipped levels
    // and size. False (no texture) when the device refuses.
    bool CreateSurf(const NiPixelData& pixels);
    // Every level the texture has, from the pixel data's levels below the skipped ones.
    void CopyDataToSurface(const NiPixelData& pixels);
    // One level of one face of the pixel data into a locked surface.
    static bool CopyLevel(const NiPixelData& pixels, std::uint32_t level, std::uint32_t face,
                          IDirect3DSurface9* surface, const char* caller);
    // The pixel data in the data's format, mip chain built when mipmapped; null when the
    // converter cannot make it.
    NiPixelDataPtr Convert(const NiPixelData& pixels) const;
    // Whether uploading the image asks for a mipmap chain it does not carry yet (one
    // level of power-of-two sides, mipmaps wanted).
    static bool NeedsChain(const NiPixelData& pixels, bool mipmapped);
    // The engine's error image of that kind in the default texture format.
    NiPixelDataPtr ErrorImage(std::uint32_t kind);

    NiPalettePtr m_spPalette;
    std::uint32_t m_uiSkippedLevels = 0;
    std::uint32_t m_uiSourceRevID = 0;
    bool m_bPaletteChanged = false;

private:
    bool Build(NiSourceTexture* texture);
};
