#pragma once
// Decompression of DXT1, DXT3 and DXT5 block-compressed pixel data into 32-bit RGBA
// (bytes R, G, B, A), every level of every face. Endpoint colours widen from 5:6:5 by
// shifting alone (31 gives 248), and the in-between colours and alphas divide rounding
// down, so a decoded texture matches what the game has always shown.

#include "engine/core/NiPixelData.h"

#include <cstdint>

class NiDXTDecoder {
public:
    // A 4 x 4 tile of RGBA pixels, row by row.
    using Tile = std::uint8_t[64];
    // Decodes one 8-byte block into a tile.
    using BlockDecoder = void (*)(const std::uint8_t* block, Tile& tile,
                                  const std::uint8_t (&expand)[256][2]);

    NiDXTDecoder() { Initialize(); }

    // Fills the table that widens each byte of explicit alpha into two alphas.
    void Initialize();

    // New RGBA32 pixel data of the same size, levels and faces; null for a source that
    // is not block-compressed, or whose levels hold fewer blocks than their sizes need.
    NiPixelDataPtr Decompress(const NiPixelData& source) const;

    // Decodes one level of `width` x `height` pixels from `blocks` (which holds every
    // block the level needs) into `rgba` (width x 4 bytes per row).
    void DecompressLevel(std::uint32_t format, const std::uint8_t* blocks, std::uint32_t width,
                         std::uint32_t height, std::uint8_t* rgba) const;

    // Block decoders: alpha blocks write only the alpha bytes; DecodeColorBlock writes
    // only red, green and blue (four-colour form), DecodeColorBlockDXT1 all four bytes.
    static void DecodeExplicitAlpha(const std::uint8_t* block, Tile& tile,
                                    const std::uint8_t (&expand)[256][2]);
    static void DecodeInterpolatedAlpha(const std::uint8_t* block, Tile& tile,
                                        const std::uint8_t (&expand)[256][2]);
    static void DecodeColorBlock(const std::uint8_t* block, Tile& tile,
                                 const std::uint8_t (&expand)[256][2]);
    static void DecodeColorBlockDXT1(const std::uint8_t* block, Tile& tile,
                                     const std::uint8_t (&expand)[256][2]);

    const std::uint8_t (&GetExpansionTable() const)[256][2] { return m_aaucExpand; }

private:
    // Pair n: (low nibble of n) x 17, (high nibble of n) x 17.
    std::uint8_t m_aaucExpand[256][2] = {};
};
