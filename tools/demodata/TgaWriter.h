#pragma once
// Writes uncompressed true-colour TGA files (32-bit BGRA, rows bottom to top), the form
// the loading pictures of the data take. Pixels are given as RGBA bytes, top row first.

#include <cstdint>
#include <vector>

// Empty when a side is 0 or larger than 65,535, or the pixel count does not match.
std::vector<std::uint8_t> WriteTga32(std::uint16_t width, std::uint16_t height,
                                     const std::vector<std::uint8_t>& rgba);
// The same picture run-length encoded (packets of at most 128 pixels within a row), for
// the large interface pictures whose flat areas would otherwise fill the demo tree.
std::vector<std::uint8_t> WriteTga32Rle(std::uint16_t width, std::uint16_t height,
                                        const std::vector<std::uint8_t>& rgba);
