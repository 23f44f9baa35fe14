#pragma once
// Windows bitmap files with uncompressed rows: 4- and 8-bit palette images give PAL8
// with a 256-entry palette (4-bit indices are unpacked one per byte), 24 bits give RGB24
// and 32 bits RGBA32 (the fourth byte kept as alpha). Rows are bottom-up unless the
// height is negative. Run-length encoded files are refused.

#include "engine/core/NiImageConverter.h"
#include "engine/core/RecursiveLock.h"

#include <cstdint>
#include <vector>

class NiImageInput;

class NiBMPReader : public NiImageReader {
public:
    static constexpr std::uint16_t SIGNATURE = 19778; // "BM"
    static constexpr std::uint32_t FILE_HEADER_SIZE = 14;
    static constexpr std::uint32_t INFO_HEADER_SIZE = 40;

    bool CanReadFile(const char* extension) const override;
    NiPixelDataPtr ReadFile(NiBinaryStream& file, NiPixelData* existing) override;
    bool ReadHeader(NiBinaryStream& file, NiImageInfo& info) override;

private:
    bool ParseHeader(NiImageInput& input);
    // Bytes of a row in the file, padding included.
    std::uint64_t StoredRowBytes() const;
    bool ReadRows(NiImageInput& input, NiPixelData& image);

    RecursiveLock m_kLock;
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    NiPixelFormat m_kFormat;
    std::uint16_t m_usBitsPerPixel = 0;
    std::uint32_t m_uiColorsUsed = 0;
    std::uint32_t m_uiDataOffset = 0;
    std::uint32_t m_uiInfoSize = 0;
    bool m_bBottomUp = true;
    std::vector<std::uint8_t> m_kRow;
};
