#pragma once
// Writes uncompressed 32-bit DDS files (A8R8G8B8: bytes B, G, R, A per pixel, top row
// first): one 2D level, or one volume level of `depth` slices. Pixels are given as RGBA
// bytes, top row first, slice after slice.

#include <cstdint>
#include <vector>

// Empty when a side is 0 or the pixel count does not match.
std::vector<std::uint8_t> WriteDds32(std::uint32_t width, std::uint32_t height,
                                     const std::vector<std::uint8_t>& rgba);
std::vector<std::uint8_t> WriteDdsVolume32(std::uint32_t width, std::uint32_t height,
                                           std::uint32_t depth,
                                           const std::vector<std::uint8_t>& rgba);
