/*
 * Packs RGBA pixels into an uncompressed 32-bit DDS image held in memory, and can draw a test
 * atlas of coloured cells. The atlas function computes each pixel from its cell's number, then
 * hands the finished buffer to the DDS writer. Bad sizes come back as an empty vector, so callers
 * must check for that.
 */
#include "tools/demodata/DdsWriter.h"

#include <cstddef>

namespace {

// Stores the low byte first whatever the host's byte order; the four bytes at the offset must
// already exist.
void DdsWriterPut32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace

std::vector<std::uint8_t> WriteDds32(std::uint32_t width, std::uint32_t height,
                                     const std::vector<std::uint8_t>& rgba) {
    // Widening to size_t first keeps the product from wrapping at 32 bits.
    if (width == 0 || height == 0 || rgba.size() != std::size_t{width} * height * 4) {
        return {};
    }
    std::vector<std::uint8_t> bytes(128, 0);
    DdsWriterPut32(bytes, 0, 0x20534444); // "DDS "
    DdsWriterPut32(bytes, 4, 124);
    DdsWriterPut32(bytes, 8, 0x100F); // caps, height, width, pitch, pixel format
    DdsWriterPut32(bytes, 12, height);
    DdsWriterPut32(bytes, 16, width);
    DdsWriterPut32(bytes, 20, width * 4);
    DdsWriterPut32(bytes, 28, 1);
    DdsWriterPut32(bytes, 76, 32);
    DdsWriterPut32(bytes, 80, 0x41); // RGB with alpha
    DdsWriterPut32(bytes, 88, 32);
    DdsWriterPut32(bytes, 92, 0x00FF0000);
    DdsWriterPut32(bytes, 96, 0x0000FF00);
    DdsWriterPut32(bytes, 100, 0x000000FF);
    DdsWriterPut32(bytes, 104, 0xFF000000);
    DdsWriterPut32(bytes, 108, 0x1000);
    bytes.reserve(bytes.size() + rgba.size());
    // The masks above put blue in the lowest byte, so red and blue swap places here.
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        bytes.push_back(rgba[i + 2]);
        bytes.push_back(rgba[i + 1]);
        bytes.push_back(rgba[i]);
        bytes.push_back(rgba[i + 3]);
    }
    return bytes;
}

// Channels stay within 40 to 239; index 1 gives 93, 137, 71.
void IconAtlasCellColor(std::uint32_t index, std::uint8_t rgba[4]) {
    rgba[0] = static_cast<std::uint8_t>(40 + (index * 53) % 200);
    rgba[1] = static_cast<std::uint8_t>(40 + (index * 97) % 200);
    rgba[2] = static_cast<std::uint8_t>(40 + (index * 31) % 200);
    rgba[3] = 255;
}

std::vector<std::uint8_t> MakeIconAtlasDds(std::uint32_t width, std::uint32_t height,
                                           std::uint32_t cell) {
    if (cell == 0) {
        return {};
    }
    // A zero width or height leaves this empty, and WriteDds32 then returns no bytes.
    std::vector<std::uint8_t> rgba(std::size_t{width} * height * 4);
    const std::uint32_t perRow = width / cell == 0 ? 1 : width / cell;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t colour[4];
            // With width 128 and cell 32, pixel (40, 70) falls in cell 2 * 4 + 1 = 9.
            IconAtlasCellColor(y / cell * perRow + x / cell, colour);
            // Cells of one or two pixels are all border.
            const bool border = x % cell == 0 || y % cell == 0 || x % cell == cell - 1 ||
                                y % cell == cell - 1;
            std::uint8_t* p = &rgba[(std::size_t{y} * width + x) * 4];
            for (int i = 0; i < 3; ++i) {
                p[i] = border ? static_cast<std::uint8_t>(colour[i] / 2) : colour[i];
            }
            p[3] = 255;
        }
    }
    return WriteDds32(width, height, rgba);
}
