#pragma once
// DirectDraw Surface files: 2D textures and complete cube maps, with or without mipmap
// chains, in DXT1, DXT3 and DXT5, in the half- and full-float formats (FourCC 111 to
// 116), and as 16-, 24- or 32-bit RGB(A) data described by channel masks, which is
// widened to RGB24 or RGBA32. A file written in reversed byte order is recognised by
// its magic and read with every 4-byte value swapped. Volume textures and luminance or
// palette layouts are refused.

#include "engine/core/NiImageConverter.h"
#include "engine/core/RecursiveLock.h"

#include <cstdint>
#include <vector>

class NiImageInput;

class NiDDSReader : public NiImageReader {
public:
    static constexpr std::uint32_t MAGIC = 0x20534444; // "DDS "
    static constexpr std::uint32_t HEADER_SIZE = 124;

    bool CanReadFile(const char* extension) const override;
    NiPixelDataPtr ReadFile(NiBinaryStream& file, NiPixelData* existing) override;
    bool ReadHeader(NiBinaryStream& file, NiImageInfo& info) override;

private:
    // A channel of the file's pixels: where its bits sit and how many there are.
    struct Channel {
        std::uint32_t m_uiShift = 0;
        std::uint32_t m_uiBits = 0;
        std::uint8_t Widen(std::uint32_t pixel) const;
    };

    bool ParseHeader(NiImageInput& input);
    bool ParseMasks(NiImageInput& input, std::uint32_t pixelFlags);
    bool ReadLevel(NiImageInput& input, std::uint8_t* out, std::uint32_t width,
                   std::uint32_t height, std::uint32_t size);

    RecursiveLock m_kLock;
    std::uint32_t m_uiHeight = 0;
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiLevels = 1; // 0: the full chain
    std::uint32_t m_uiFaces = 1;
    bool m_bMipmapped = false;
    NiPixelFormat m_kFileFormat = NiPixelFormat::DXT1;
    NiPixelFormat m_kOutputFormat = NiPixelFormat::DXT1;
    std::uint32_t m_uiBitCount = 0;
    std::uint32_t m_auiMasks[4] = {}; // red, green, blue, alpha
    Channel m_akChannels[4];
    std::vector<std::uint8_t> m_kBuffer;
};
