/*
 * Turns top-first RGBA pixels into 32-bit TGA bytes, either plain or run-length encoded. Both
 * writers check the buffer size, start from the same header and walk the rows from last to first,
 * sending pixels through one helper that reorders the channels.
 */
#include "tools/demodata/TgaWriter.h"

#include <cstddef>
#include <cstring>

namespace {

// The 18-byte header of a 32-bit picture of `type` (2 plain, 10 run-length encoded).
std::vector<std::uint8_t> TgaHeader(std::uint8_t type, std::uint16_t width, std::uint16_t height) {
    // Fields left at zero mean no image ID, no colour map and an origin of 0, 0, so pixel data
    // starts right at byte 18.
    std::vector<std::uint8_t> file(18, 0);
    file[2] = type;
    file[12] = static_cast<std::uint8_t>(width & 0xFF);
    file[13] = static_cast<std::uint8_t>(width >> 8);
    file[14] = static_cast<std::uint8_t>(height & 0xFF);
    file[15] = static_cast<std::uint8_t>(height >> 8);
    file[16] = 32;
    file[17] = 8; // eight alpha bits, origin bottom left
    return file;
}

// Swaps red and blue: RGBA 1, 2, 3, 4 is stored as 3, 2, 1, 4.
void TgaPixel(std::vector<std::uint8_t>& file, const std::uint8_t* p) {
    file.insert(file.end(), {p[2], p[1], p[0], p[3]});
}

} // namespace

std::vector<std::uint8_t> WriteTga32(std::uint16_t width, std::uint16_t height,
                                     const std::vector<std::uint8_t>& rgba) {
    // Widened first, since 65,535 x 65,535 would overflow the int both sides promote to.
    const std::size_t pixels = std::size_t{width} * height;
    if (pixels == 0 || rgba.size() != pixels * 4) {
        return {};
    }
    std::vector<std::uint8_t> file = TgaHeader(2, width, height);
    file.reserve(18 + pixels * 4);
    for (std::size_t row = height; row-- > 0;) {
        for (std::size_t x = 0; x < width; ++x) {
            TgaPixel(file, &rgba[(row * width + x) * 4]);
        }
    }
    return file;
}

std::vector<std::uint8_t> WriteTga32Rle(std::uint16_t width, std::uint16_t height,
                                        const std::vector<std::uint8_t>& rgba) {
    const std::size_t pixels = std::size_t{width} * height;
    if (pixels == 0 || rgba.size() != pixels * 4) {
        return {};
    }
    std::vector<std::uint8_t> file = TgaHeader(10, width, height);
    // A packet's low seven bits hold its count minus one, hence 128 at most.
    constexpr std::size_t kPacket = 128;
    for (std::size_t row = height; row-- > 0;) {
        const std::uint8_t* line = &rgba[row * width * 4];
        auto same = [&](std::size_t a, std::size_t b) {
            return std::memcmp(line + a * 4, line + b * 4, 4) == 0;
        };
        std::size_t x = 0;
        while (x < width) {
            std::size_t run = 1;
            while (x + run < width && run < kPacket && same(x, x + run)) {
                ++run;
            }
            // A run stores its pixel once: five equal pixels become the byte 0x84 and four colour
            // bytes.
            if (run > 1) {
                file.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
                TgaPixel(file, line + x * 4);
                x += run;
                continue;
            }
            // Raw pixels up to the next pair of equal ones.
            std::size_t raw = 1;
            // Stops before a pair so that it can start a run. For A B C C, raw ends at 2, giving
            // header 0x01 with A and B, then 0x81 with C. The row's last pixel has no successor to
            // compare and joins the raw packet.
            while (x + raw < width && raw < kPacket &&
                   !(x + raw + 1 < width && same(x + raw, x + raw + 1))) {
                ++raw;
            }
            file.push_back(static_cast<std::uint8_t>(raw - 1));
            for (std::size_t i = 0; i < raw; ++i) {
                TgaPixel(file, line + (x + i) * 4);
            }
            x += raw;
        }
    }
    return file;
}
