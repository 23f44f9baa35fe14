/*
 * Builds a DDS file in memory: a zeroed 128-byte block is filled in by offset, then the pixels are
 * appended with red and blue swapped. Both public functions go through DdsWriterWrite and differ
 * only in the depth and the volume flag they pass.
 */
#include "tools/dds/DdsWriter.h"

#include <cstddef>

namespace {

// Overwrites four existing bytes, lowest first (124 becomes 7C 00 00 00); the vector must already
// reach offset + 4.
void DdsWriterPut32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::vector<std::uint8_t> DdsWriterWrite(std::uint32_t width, std::uint32_t height,
                                         std::uint32_t depth, bool volume,
                                         const std::vector<std::uint8_t>& rgba) {
    if (width == 0 || height == 0 || depth == 0 ||
        rgba.size() != std::size_t{width} * height * depth * 4) {
        return {};
    }
    // The 4-byte magic and the 124-byte header; fields not set below stay 0.
    std::vector<std::uint8_t> bytes(128, 0);
    DdsWriterPut32(bytes, 0, 0x20534444); // "DDS "
    DdsWriterPut32(bytes, 4, 124);
    // caps, height, width, pitch, pixel format (and depth)
    DdsWriterPut32(bytes, 8, volume ? 0x80100F : 0x100F);
    DdsWriterPut32(bytes, 12, height);
    DdsWriterPut32(bytes, 16, width);
    DdsWriterPut32(bytes, 20, width * 4);
    DdsWriterPut32(bytes, 24, volume ? depth : 0);
    DdsWriterPut32(bytes, 28, 1);
    DdsWriterPut32(bytes, 76, 32);
    DdsWriterPut32(bytes, 80, 0x41); // RGB with alpha
    DdsWriterPut32(bytes, 88, 32);
    // The masks apply to a little-endian 32-bit pixel, so blue, the lowest, is the first byte in
    // the file. The order of the pushes below must agree with them.
    DdsWriterPut32(bytes, 92, 0x00FF0000);
    DdsWriterPut32(bytes, 96, 0x0000FF00);
    DdsWriterPut32(bytes, 100, 0x000000FF);
    DdsWriterPut32(bytes, 104, 0xFF000000);
    DdsWriterPut32(bytes, 108, volume ? 0x1008 : 0x1000); // texture (complex for volumes)
    DdsWriterPut32(bytes, 112, volume ? 0x200000 : 0);   // volume
    bytes.reserve(bytes.size() + rgba.size());
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        bytes.push_back(rgba[i + 2]);
        bytes.push_back(rgba[i + 1]);
        bytes.push_back(rgba[i]);
        bytes.push_back(rgba[i + 3]);
    }
    return bytes;
}

} // namespace

std::vector<std::uint8_t> WriteDds32(std::uint32_t width, std::uint32_t height,
                                     const std::vector<std::uint8_t>& rgba) {
    return DdsWriterWrite(width, height, 1, false, rgba);
}

std::vector<std::uint8_t> WriteDdsVolume32(std::uint32_t width, std::uint32_t height,
                                           std::uint32_t depth,
                                           const std::vector<std::uint8_t>& rgba) {
    // A volume of depth 1 still carries the volume flags, unlike the flat picture.
    return DdsWriterWrite(width, height, depth, true, rgba);
}
