#pragma once
// PNG files, decoded by libpng. Palette images give PALA8, or PALA4 for 4-bit indices
// of an even width (two to a byte, high nibble first), with the palette's transparency
// as alpha; every other image (grey, grey with alpha, RGB, RGBA, any bit depth, with or
// without a transparent colour, interlaced or not) gives RGBA32, 16-bit samples scaled
// to 8 bits. One level, one face.
//
// The reader keeps per-file state between reading the header and the end of the image
// and takes no lock: one reader object must not read two files at once.

#include "engine/core/NiImageConverter.h"

#include <cstdint>

class NiImageInput;

class NiPNGReader : public NiImageReader {
public:
    // Signature, the first chunk's length and type, its 13 bytes and its CRC.
    static constexpr std::uint32_t HEADER_BYTES = 33;

    bool CanReadFile(const char* extension) const override;
    NiPixelDataPtr ReadFile(NiBinaryStream& file, NiPixelData* existing) override;
    bool ReadHeader(NiBinaryStream& file, NiImageInfo& info) override;

private:
    bool ParseHeader(NiImageInput& input);

    std::uint8_t m_aucHeader[HEADER_BYTES] = {};
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::uint8_t m_ucBitDepth = 0;
    std::uint8_t m_ucColorType = 0;
    std::uint8_t m_ucInterlace = 0;
    bool m_bPalette = false;
    // Palette images whose indices libpng unpacks to one per byte.
    bool m_bUnpackIndices = false;
    NiPixelFormat m_kFormat = NiPixelFormat::RGB24;
};
