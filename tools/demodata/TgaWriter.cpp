#include "tools/demodata/TgaWriter.h"

#include <cstddef>

std::vector<std::uint8_t> WriteTga32(std::uint16_t width, std::uint16_t height,
                                     const std::vector<std::uint8_t>& rgba) {
    const std::size_t pixels = std::size_t{width} * height;
    if (pixels == 0 || rgba.size() != pixels * 4) {
        return {};
    }
    std::vector<std::uint8_t> file(18, 0);
    file[2] = 2; // uncompressed true colour
    file[12] = static_cast<std::uint8_t>(width & 0xFF);
    file[13] = static_cast<std::uint8_t>(width >> 8);
    file[14] = static_cast<std::uint8_t>(height & 0xFF);
    file[15] = static_cast<std::uint8_t>(height >> 8);
    file[16] = 32;
    file[17] = 8; // eight alpha bits, origin bottom left
    file.reserve(18 + pixels * 4);
    for (std::size_t row = height; row-- > 0;) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgba[(row * width + x) * 4];
            file.insert(file.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    return file;
}
