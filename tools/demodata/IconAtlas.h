#pragma once
// The demo icon atlases: uncompressed 32-bit DDS files of flat-coloured cells.

#include <cstdint>
#include <vector>

// An icon atlas of square cells: each cell a flat colour made from its index (so every
// cell can be told apart by its pixels), with a one-pixel darker border.
std::vector<std::uint8_t> MakeIconAtlasDds(std::uint32_t width, std::uint32_t height,
                                           std::uint32_t cell);
// The flat colour (RGBA) of an atlas cell.
void IconAtlasCellColor(std::uint32_t index, std::uint8_t rgba[4]);
