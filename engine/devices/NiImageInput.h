#pragma once
// How the image readers take bytes from a stream: exact reads (a short read is a
// failure, never a partial value), skips, counted values in the stream's byte order,
// and an upper bound on the bytes still to come, so a header that promises more data
// than the file holds is refused before anything is allocated for it.
//
// The stream's byte-order mode is restored when the input is destroyed.

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiPixelData.h"

#include <cstdint>

class NiImageInput {
public:
    // Images larger than this on either side, or with more pixels in total, are refused
    // by every reader: no texture of the game comes near, and a lying header must not
    // make the reader allocate gigabytes.
    static constexpr std::uint32_t MAX_SIDE = 16384;
    static constexpr std::uint64_t MAX_PIXELS = std::uint64_t{1} << 26;
    static bool SizeAllowed(std::uint32_t width, std::uint32_t height);

    // `existing` when it has exactly that size, format, level count and face count;
    // otherwise new pixel data (null when it could not be laid out).
    static NiPixelDataPtr ReuseOrCreate(NiPixelData* existing, std::uint32_t width,
                                        std::uint32_t height, const NiPixelFormat& format,
                                        std::uint32_t levels, std::uint32_t faces);
    // Case-insensitive comparison of a file extension with one of a reader's.
    static bool ExtensionIs(const char* extension, const char* wanted);

    // "Unknown": the stream cannot tell how much it holds.
    static constexpr std::uint64_t UNKNOWN_SIZE = ~std::uint64_t{0};

    explicit NiImageInput(NiBinaryStream& stream);
    ~NiImageInput();
    NiImageInput(const NiImageInput&) = delete;
    NiImageInput& operator=(const NiImageInput&) = delete;

    NiBinaryStream& GetStream() { return m_kStream; }
    void SetSwap(bool swap) { m_kStream.SetEndianSwap(swap); }

    // Exactly `bytes` bytes, byte for byte; false on a short read.
    bool Read(void* destination, std::uint64_t bytes);
    bool Skip(std::uint64_t bytes);
    // Values through the stream's byte order.
    bool ReadU8(std::uint8_t& value);
    bool ReadU16(std::uint16_t& value);
    bool ReadU32(std::uint32_t& value);

    std::uint64_t GetConsumed() const { return m_uiConsumed; }
    // At least as many bytes as are still to come (exact for memory streams, the file's
    // size less what was read for files); UNKNOWN_SIZE for other streams.
    std::uint64_t GetRemainingBound() const;
    // False when the stream is known to hold fewer than `bytes` more bytes.
    bool MayHold(std::uint64_t bytes) const { return bytes <= GetRemainingBound(); }

private:
    NiBinaryStream& m_kStream;
    bool m_bSavedSwap;
    std::uint64_t m_uiConsumed = 0;
    std::uint64_t m_uiStartBound;
};
