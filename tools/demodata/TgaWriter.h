#pragma once
// Writes uncompressed true-colour TGA files (32-bit BGRA, rows bottom to top), the form
// the loading pictures of the data take. Pixels are given as RGBA bytes, top row first.

#include <cstdint>
#include <vector>

// Empty when a side is 0 or larger than 65,535, or the pixel count does not match.
std::vector<std::uint8_t> WriteTga32(std::uint16_t width, std::uint16_t height,
                                     const std::vector<std::uint8_t>& rgba);
