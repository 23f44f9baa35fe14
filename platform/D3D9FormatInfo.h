#pragma once
// What every user of the Direct3D-shaped formats asks of one: bits per pixel and the bytes
// of a compressed block. One table, so the renderer and the back ends always agree.

#include "platform/D3D9Formats.h"

#include <cstdint>

namespace platform {

// Bits per pixel of an uncompressed format; 0 for block-compressed, packed-pair, vertex
// data, unknown and every other format without a fixed pixel size.
std::uint32_t D3DFormatBits(D3DFORMAT format);
// Bytes of one 4 x 4 block of a block-compressed format; 0 for other formats.
std::uint32_t D3DFormatBlockBytes(D3DFORMAT format);

} // namespace platform
