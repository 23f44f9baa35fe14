#pragma once
// SGI image files (big-endian): one to four channels of 8 or 16 bits, verbatim or
// run-length encoded, rows stored from the bottom up. Three or one channels give RGB24
// (a single channel is grey), two or four give RGBA32; 16-bit samples keep their high
// byte. One level, one face.

#include "engine/core/NiImageConverter.h"
#include "engine/core/RecursiveLock.h"

#include <cstdint>
#include <vector>

class NiImageInput;

class NiSGIReader : public NiImageReader {
public:
    static constexpr std::uint16_t MAGIC = 474;
    static constexpr std::uint32_t HEADER_SIZE = 512;

    bool CanReadFile(const char* extension) const override;
    NiPixelDataPtr ReadFile(NiBinaryStream& file, NiPixelData* existing) override;
    bool ReadHeader(NiBinaryStream& file, NiImageInfo& info) override;

private:
    bool ParseHeader(NiImageInput& input);
    bool ReadVerbatim(NiImageInput& input, NiPixelData& image);
    bool ReadRunLength(NiImageInput& input, NiPixelData& image);
    // Decodes one run-length row of one channel from `data` into every output pixel's
    // byte `channel`; false when a packet leaves the row's bytes or the row's width.
    bool DecodeRow(const std::uint8_t* data, std::uint32_t length, std::uint8_t* out,
                   std::uint32_t pixelBytes, std::uint32_t channel) const;
    void FinishChannels(NiPixelData& image) const;

    RecursiveLock m_kLock;
    std::uint16_t m_usWidth = 0;
    std::uint16_t m_usHeight = 0;
    std::uint16_t m_usChannels = 0;
    std::uint8_t m_ucBytesPerChannel = 0;
    bool m_bRunLength = false;
    NiPixelFormat m_kFormat;
    std::vector<std::uint8_t> m_kBuffer;
};
