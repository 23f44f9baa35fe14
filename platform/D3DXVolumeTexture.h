#pragma once
// Volume textures from DDS files in memory, as the effect library's file textures ask for
// them: the file's own size and format, the first `levels` levels it holds (0: all).
// Uncompressed layouts described by channel masks (32-, 16- and 8-bit colour, luminance,
// alpha) and the float formats by their format numbers are read; block-compressed and
// other layouts are refused. Every count and size is checked against the bytes given.

#include "platform/D3D9Interfaces.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// What a DDS volume file holds, from its header; an empty error when it can be read.
struct DdsVolumeInfo {
    D3DFORMAT m_eFormat = D3DFMT_UNKNOWN;
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::uint32_t m_uiDepth = 0;
    std::uint32_t m_uiLevels = 0;
    std::string m_kError;
};
DdsVolumeInfo ReadDdsVolumeInfo(const void* data, std::size_t size);

// D3D_OK with a new texture (one reference) in the pool given; D3DERR_INVALIDCALL for a
// file that is not a readable volume (the reason goes to `error` when given), or the
// device's own error.
HRESULT D3DXCreateVolumeTextureFromFileInMemory(IDirect3DDevice9* device, const void* data,
                                                std::size_t size, std::uint32_t levels,
                                                D3DPOOL pool, IDirect3DVolumeTexture9** texture,
                                                std::string* error = nullptr);

} // namespace platform
