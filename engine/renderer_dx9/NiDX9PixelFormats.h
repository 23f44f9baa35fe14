#pragma once
// Engine pixel formats for Direct3D formats: the layout each Direct3D format has, as
// the engine describes pixels, and the Direct3D format of each of the renderer's 22
// texture formats.

#include "engine/core/NiPixelFormat.h"
#include "platform/D3D9Formats.h"

#include <cstdint>

// Engine format codes, representations and component offsets this renderer uses beyond
// the predefined formats.
namespace NiDX9FormatCodes {
inline constexpr std::uint32_t FORMAT_ONE_CHANNEL = 11;
inline constexpr std::uint32_t FORMAT_TWO_CHANNELS = 12;
inline constexpr std::uint32_t FORMAT_THREE_CHANNELS = 13;
inline constexpr std::uint32_t FORMAT_FOUR_CHANNELS = 14;
inline constexpr std::uint32_t REP_HALF = 1;
inline constexpr std::uint32_t REP_FLOAT = 2;
inline constexpr std::uint32_t COMP_OFFSET_W = 7;
inline constexpr std::uint32_t COMP_OFFSET_Q = 8;
} // namespace NiDX9FormatCodes

// The renderer's texture formats, the indexes of its format tables.
enum NiDX9TextureFormat : std::uint32_t {
    TEX_RGB555 = 0,
    TEX_RGB565 = 1,
    TEX_RGB888 = 2, // 32 bits with a padding byte
    TEX_RGBA5551 = 3,
    TEX_RGBA4444 = 4,
    TEX_RGBA8888 = 5,
    TEX_PAL8 = 6,  // never filled
    TEX_PALA8 = 7, // never filled
    TEX_DXT1 = 8,
    TEX_DXT3 = 9,
    TEX_DXT5 = 10,
    TEX_BUMP88 = 11,
    TEX_BUMPLUMA556 = 12,
    TEX_BUMPLUMA888 = 13,
    TEX_L8 = 14,
    TEX_A8 = 15,
    TEX_R16F = 16,
    TEX_RG32F = 17,
    TEX_RGBA64F = 18,
    TEX_R32F = 19,
    TEX_RG64F = 20,
    TEX_RGBA128F = 21,
    TEX_NUM = 22, // also "no format"
};

// The Direct3D format of a texture format; D3DFMT_UNKNOWN for 6, 7 and 22 on.
D3DFORMAT GetD3DFormatOfTextureFormat(std::uint32_t textureFormat);

// The engine's layout of a Direct3D format with the renderer hint set to the format and
// the extra word 0; false (and the unknown layout, hint still set) for a format it does
// not describe.
bool D3DFormatToPixelFormat(D3DFORMAT format, NiPixelFormat& pixelFormat);
// The same as a new object the caller owns.
NiPixelFormat* NewPixelFormatFromD3DFormat(D3DFORMAT format);
// The Direct3D format of an engine pixel format: its renderer hint when set, else the
// format its code, bits per pixel and channel masks name; D3DFMT_UNKNOWN when none does.
D3DFORMAT PixelFormatToD3DFormat(const NiPixelFormat& pixelFormat);
