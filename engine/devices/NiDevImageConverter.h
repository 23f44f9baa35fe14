#pragma once
// The engine's image service: reads image files through a list of format readers,
// converts pixel data between formats (decompressing DXT images, building mipmap
// chains and bump maps on the way), assembles a mipmapped image from one file per
// level and picks the stored format of a texture for a target. One instance is made at
// start-up and installed as the global image converter; the application adds the PNG
// reader, which is then tried first.
//
// Readers serialise their own use; the converter holds no lock.

#include "engine/core/NiImageConverter.h"
#include "engine/core/NiTPointerList.h"
#include "engine/core/NiTexture.h"
#include "engine/devices/NiDXTDecoder.h"

#include <cstdint>

class NiDevImageConverter : public NiImageConverter {
public:
    // Texture targets GetTargetFormat and ConvertForTarget know.
    static constexpr std::uint32_t TARGET_TEXTURE = 0;
    static constexpr std::uint32_t TARGET_COMPRESSED = 4;

    // Readers, tried in this order: NIF, TGA, SGI, DDS, BMP.
    NiDevImageConverter();
    // Deletes every reader.
    ~NiDevImageConverter() override;

    // The first reader that accepts the extension and reads the header; false when none
    // does or when the file cannot be opened.
    bool ReadImageFileInfo(const char* fileName, NiImageInfo& info) override;
    // The first image a reader that accepts the extension makes of the file.
    NiPixelDataPtr ReadImageFile(const char* fileName, NiPixelData* existing) override;
    bool CanConvertPixelData(const NiPixelFormat& source, const NiPixelFormat& target) override;
    // `target` in `optionalTarget` when that serves, else in new pixel data; null when
    // the formats cannot be converted. With `mipmap` a single power-of-two level grows
    // its full chain on the way.
    NiPixelDataPtr ConvertPixelData(const NiPixelData& source, const NiPixelFormat& target,
                                    NiPixelData* optionalTarget, bool mipmap) override;

    // A reader accepts the extension and the file opens.
    virtual bool CanReadImageFile(const char* fileName);
    virtual bool CanGenerateMipmaps(const NiPixelFormat& format);
    // PALA4, PALA8, RGBA32.
    virtual bool IsAlphaMipmapFormat(const NiPixelFormat& format);
    // PAL4, PAL8, RGB24.
    virtual bool IsOpaqueMipmapFormat(const NiPixelFormat& format);
    // A full chain in RGB24 or RGBA32 (by whether the source has alpha) from the source's
    // level 0, in `destination` when it has that format, two levels or more and the
    // source's faces. Null for other source formats.
    virtual NiPixelDataPtr GenerateMipmaps(const NiPixelData& source, NiPixelData* destination);
    // One image per level from a null-terminated list of names; level 0 from `first`
    // when given. Null when an image is missing, differs from its level, or the names run
    // out before `levels` levels are filled. 0 levels: the full chain, left unfilled.
    virtual NiPixelDataPtr CreateFromFileList(const char* const* fileNames, std::uint32_t levels,
                                              NiPixelData* first);
    // Moves pixels from `source` into `destination` (same size and faces) for one level,
    // or every level of the destination when `level` is -1; false for a pair of formats
    // without a converter, a missing level, or a palette source without a palette.
    virtual bool ConvertLevels(NiPixelData& destination, const NiPixelData& source,
                               std::int32_t level);
    // Height differences of the first byte of each pixel: BUMPLUMA32 from RGBA32 (and
    // from RGB24 when that is asked for), BUMP16 from RGB24; null for other sources.
    virtual NiPixelDataPtr CreateBumpMap(const NiPixelData& heightMap, const NiPixelFormat& format);
    // Adds at the head: readers added later are tried first. The converter owns it.
    virtual void AddReader(NiImageReader* reader);
    virtual NiPixelFormat GetTargetFormat(std::uint32_t target, const NiTexture::FormatPrefs& prefs,
                                          const NiPixelFormat& source,
                                          const NiPixelFormat& proposed);
    virtual NiPixelDataPtr ConvertForTarget(std::uint32_t target,
                                            const NiTexture::FormatPrefs& prefs,
                                            NiPixelData* source, const NiPixelFormat& proposed);
    virtual NiTPointerList<NiImageReader*>& GetReaders() { return m_kReaders; }
    virtual NiPixelFormat ChooseCompressedTargetFormat(const NiTexture::FormatPrefs& prefs,
                                                       const NiPixelFormat& source,
                                                       const NiPixelFormat& proposed);

    const NiDXTDecoder& GetDXTDecoder() const { return m_kDecoder; }

private:
    NiDXTDecoder m_kDecoder;
    NiTPointerList<NiImageReader*> m_kReaders;
};

NiSmartPointer(NiDevImageConverter);
