/*
 * Makes a picture of a grid in which a cell's colour follows from its number alone, and hands the
 * finished RGBA rows to the DDS writer. A cell size of zero gives an empty result.
 */
#include "tools/demodata/IconAtlas.h"

#include "tools/dds/DdsWriter.h"

#include <cstddef>

// Channels run from 40 to 239. The three factors share no divisor with 200, so each channel passes
// through 200 values before it repeats; index 1 gives 93, 137, 71.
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
    std::vector<std::uint8_t> rgba(std::size_t{width} * height * 4);
    const std::uint32_t perRow = width / cell == 0 ? 1 : width / cell;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t colour[4];
            IconAtlasCellColor(y / cell * perRow + x / cell, colour);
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
