#pragma once
// Truevision TGA files: true colour (15, 16, 24 and 32 bits), grey (8 bits) and
// colour-mapped images with 4- or 8-bit indices, plain or run-length encoded, stored
// from the bottom row up or from the top down. True colour gives RGB24 or RGBA32 (32-bit
// pixels carry alpha); colour-mapped images give PAL4, PALA4, PAL8 or PALA8 (alpha when
// the colour map has 32-bit entries), one level, one face.

#include "engine/core/NiImageConverter.h"
#include "engine/core/RecursiveLock.h"

#include <cstdint>
#include <functional>
#include <vector>

class NiImageInput;

class NiTGAReader : public NiImageReader {
public:
    bool CanReadFile(const char* extension) const override;
    NiPixelDataPtr ReadFile(NiBinaryStream& file, NiPixelData* existing) override;
    bool ReadHeader(NiBinaryStream& file, NiImageInfo& info) override;

    // Reads a 32-bit true-colour file (plain or run-length) straight into the caller's
    // memory in the file's own byte order (blue, green, red, alpha: BGRA8888), top row
    // first, so no pixel passes through an intermediate image. Once the header is known,
    // `target` is asked for the top row's memory and the distance between rows (at least
    // width x 4); it may refuse with null. Declined: a file of another kind, or refused
    // (nothing written; the stream has been read past the header). Failed: the file is
    // damaged as ReadFile would refuse it, or its pixels end early.
    enum class DirectRead { READ, DECLINED, FAILED };
    using DirectTarget = std::function<std::uint8_t*(std::uint32_t width, std::uint32_t height,
                                                     std::uint32_t& pitch)>;
    DirectRead ReadFileInto(NiBinaryStream& file, const DirectTarget& target);

    // Row unpackers of colour-mapped images: indices made relative to the colour map's
    // first entry (modulo the index range). `UnpackColorMapped4` keeps two indices per
    // byte, high nibble first, over width / 2 bytes.
    static void UnpackColorMapped8(const std::uint8_t* source, std::uint8_t* destination,
                                   std::uint32_t width, std::uint16_t firstEntry);
    static void UnpackColorMapped4(const std::uint8_t* source, std::uint8_t* destination,
                                   std::uint32_t width, std::uint16_t firstEntry);

private:
    using RowConverter = void (NiTGAReader::*)(const std::uint8_t* source,
                                               std::uint8_t* destination) const;

    bool ParseHeader(NiImageInput& input);
    bool ReadColorMap(NiImageInput& input);
    // One file row, undecoded, into `out` (m_uiRowBytes of them).
    bool ReadRow(NiImageInput& input, std::uint8_t* out);
    bool DecodeRunLengthRow(NiImageInput& input, std::uint8_t* out);
    // False when the stream cannot hold the pixels the header promises.
    bool MayHoldPixels(const NiImageInput& input) const;

    void ConvertIndices4(const std::uint8_t* source, std::uint8_t* destination) const;
    void ConvertIndices8(const std::uint8_t* source, std::uint8_t* destination) const;
    void ConvertGrey(const std::uint8_t* source, std::uint8_t* destination) const;
    void Convert16(const std::uint8_t* source, std::uint8_t* destination) const;
    void Convert24(const std::uint8_t* source, std::uint8_t* destination) const;
    void Convert32(const std::uint8_t* source, std::uint8_t* destination) const;

    RecursiveLock m_kLock;

    // The header, in file order.
    std::uint8_t m_ucIdLength = 0;
    std::uint8_t m_ucColorMapType = 0;
    std::uint8_t m_ucImageType = 0;
    std::uint16_t m_usColorMapFirst = 0;
    std::uint16_t m_usColorMapLength = 0;
    std::uint8_t m_ucColorMapEntrySize = 0;
    std::uint16_t m_usOriginX = 0;
    std::uint16_t m_usOriginY = 0;
    std::uint16_t m_usWidth = 0;
    std::uint16_t m_usHeight = 0;
    std::uint8_t m_ucPixelDepth = 0;
    std::uint8_t m_ucDescriptor = 0;

    std::uint32_t m_uiBytesPerPixel = 0; // of the file; 0 for 4-bit indices
    std::uint32_t m_uiRowBytes = 0;      // of a file row
    bool m_bPaletteAlpha = false;
    bool m_bBottomUp = true;
    bool m_bRunLength = false;
    bool m_bColorMapped = false;
    NiPixelFormat m_kFormat;
    RowConverter m_pfnConvert = nullptr;

    std::vector<std::uint8_t> m_kRow;
    std::vector<NiPalette::PaletteEntry> m_kPalette;

    // The run-length packet being decoded; packets may run on into the next row.
    std::uint32_t m_uiPacketLeft = 0;
    bool m_bPacketIsRun = false;
    std::uint8_t m_aucRunValue[4] = {};
};
