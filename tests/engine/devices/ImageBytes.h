/*
 * Each builder takes a small struct whose defaults describe a 2 x 2 picture and writes the header
 * fields in file order through the Append helpers. Values go out as given, without checks, so a
 * test can make a header that lies. Palette and pixels are left to the caller, in the order the
 * format wants them.
 */
#pragma once
// Hand-made image files for the reader tests: headers of TGA, BMP and SGI files, to
// which a test appends the pixels it wants.

#include "tests/engine/devices/ImageTestSupport.h"

#include <cstdint>
#include <initializer_list>

namespace imagetest {

// Takes ints so that characters and values above 127 can be mixed in one list; only the low 8 bits
// are kept.
inline void Append(Bytes& bytes, std::initializer_list<int> values) {
    for (int v : values) {
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
}

// Low byte first: 0x1234 in 2 bytes gives 34 12. The size may be at most 4, since a shift by 32
// bits is undefined.
inline void AppendLE(Bytes& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// High byte first, so 474, or 0x01DA, becomes 01 DA.
inline void AppendBE(Bytes& bytes, std::uint32_t value, int size) {
    for (int i = size - 1; i >= 0; --i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

struct TgaHeader {
    int m_iType = 2;
    int m_iDepth = 24;
    int m_iWidth = 2;
    int m_iHeight = 2;
    int m_iDescriptor = 0; // 0x20: top-down
    int m_iMapType = 0;
    int m_iMapFirst = 0;
    int m_iMapLength = 0;
    int m_iMapEntrySize = 0;
    int m_iIdLength = 0;
};

inline Bytes Tga(const TgaHeader& h) {
    Bytes bytes;
    Append(bytes, {h.m_iIdLength, h.m_iMapType, h.m_iType});
    AppendLE(bytes, h.m_iMapFirst, 2);
    AppendLE(bytes, h.m_iMapLength, 2);
    Append(bytes, {h.m_iMapEntrySize});
    AppendLE(bytes, 0, 2);
    AppendLE(bytes, 0, 2);
    AppendLE(bytes, h.m_iWidth, 2);
    AppendLE(bytes, h.m_iHeight, 2);
    Append(bytes, {h.m_iDepth, h.m_iDescriptor});
    // The id text follows the 18 header bytes directly, so a colour map or pixels appended later
    // land after it.
    bytes.resize(bytes.size() + h.m_iIdLength, 'i');
    return bytes;
}

struct BmpHeader {
    std::int32_t m_iWidth = 2;
    std::int32_t m_iHeight = 2;
    int m_iBits = 24;
    std::uint32_t m_uiCompression = 0;
    std::uint32_t m_uiColorsUsed = 0;
    std::uint32_t m_uiInfoSize = 40;
    std::uint32_t m_uiOffset = 0; // 0: right after the header and palette
};

// The file and info headers, then the info header's extra bytes.
inline Bytes Bmp(const BmpHeader& h) {
    // At 8 bits or fewer, a count of 0 means the full palette, 256 entries for 8 bits.
    const std::uint32_t colors =
        h.m_iBits <= 8 ? (h.m_uiColorsUsed ? h.m_uiColorsUsed : 1u << h.m_iBits) : 0;
    // Leaves room for a palette of 4 bytes an entry, which the caller must append: 14 + 40 + 1024
    // = 1078 at 8 bits, and 54 at 24 bits.
    const std::uint32_t offset = h.m_uiOffset ? h.m_uiOffset : 14 + h.m_uiInfoSize + colors * 4;
    Bytes bytes;
    Append(bytes, {'B', 'M'});
    AppendLE(bytes, 0, 4);
    AppendLE(bytes, 0, 4);
    AppendLE(bytes, offset, 4);
    AppendLE(bytes, h.m_uiInfoSize, 4);
    AppendLE(bytes, static_cast<std::uint32_t>(h.m_iWidth), 4);
    // A negative height is written as two's complement, -2 as FE FF FF FF.
    AppendLE(bytes, static_cast<std::uint32_t>(h.m_iHeight), 4);
    AppendLE(bytes, 1, 2);
    AppendLE(bytes, h.m_iBits, 2);
    AppendLE(bytes, h.m_uiCompression, 4);
    AppendLE(bytes, 0, 4);
    AppendLE(bytes, 2835, 4);
    AppendLE(bytes, 2835, 4);
    AppendLE(bytes, h.m_uiColorsUsed, 4);
    AppendLE(bytes, 0, 4);
    if (h.m_uiInfoSize > 40) {
        bytes.resize(bytes.size() + (h.m_uiInfoSize - 40), 0);
    }
    return bytes;
}

struct SgiHeader {
    int m_iStorage = 0; // 1: RLE
    int m_iBytesPerChannel = 1;
    int m_iWidth = 2;
    int m_iHeight = 2;
    int m_iChannels = 3;
};

inline Bytes Sgi(const SgiHeader& h) {
    Bytes bytes;
    AppendBE(bytes, 474, 2);
    Append(bytes, {h.m_iStorage, h.m_iBytesPerChannel});
    AppendBE(bytes, 3, 2);
    AppendBE(bytes, h.m_iWidth, 2);
    AppendBE(bytes, h.m_iHeight, 2);
    AppendBE(bytes, h.m_iChannels, 2);
    AppendBE(bytes, 0, 4);
    AppendBE(bytes, 255, 4);
    // The fields take 20 bytes; zeros fill the header to its fixed 512, where the data or the RLE
    // tables begin.
    bytes.resize(512, 0);
    return bytes;
}

} // namespace imagetest
