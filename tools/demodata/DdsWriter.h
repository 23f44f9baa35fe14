#pragma once
// Writes uncompressed 32-bit DDS files (one level, A8R8G8B8: bytes B, G, R, A per pixel,
// top row first), the form of the demo icon atlases. Pixels are given as RGBA bytes, top
// row first.

#include <cstdint>
#include <vector>

// Empty when a side is 0 or the pixel count does not match.
std::vector<std::uint8_t> WriteDds32(std::uint32_t width, std::uint32_t height,
                                     const std::vector<std::uint8_t>& rgba);

// An icon atlas of square cells: each cell a flat colour made from its index (so every
// cell can be told apart by its pixels), with a one-pixel darker border.
std::vector<std::uint8_t> MakeIconAtlasDds(std::uint32_t width, std::uint32_t height,
                                           std::uint32_t cell);
// The flat colour (RGBA) of an atlas cell.
void IconAtlasCellColor(std::uint32_t index, std::uint8_t rgba[4]);
