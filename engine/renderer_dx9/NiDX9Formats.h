#pragma once
// Format facts the renderer's creation and enumeration share: the engine's frame-buffer
// format numbers and their Direct3D formats, and the nine depth/stencil formats in the
// order every automatic choice searches them.

#include "platform/D3D9Formats.h"

#include <cstdint>

// The depth/stencil formats in search order; a format's position is its entry index.
constexpr std::uint32_t NI_DX9_DEPTH_FORMAT_COUNT = 9;
extern const D3DFORMAT g_aeNiDX9DepthStencilFormats[NI_DX9_DEPTH_FORMAT_COUNT];

// Frame-buffer formats 1 to 17 stand for Direct3D formats 20 to 30 and 111 to 116; any
// other number gives D3DFMT_UNKNOWN (0).
D3DFORMAT GetD3DFormatFromFrameBufferFormat(std::uint32_t frameBufferFormat);
// The inverse; 0 for a format that is not listed.
std::uint32_t GetFrameBufferFormatFromD3DFormat(D3DFORMAT format);

// Depth and stencil bits of the nine depth formats (0 and 0 for the floating-point ones
// and for anything that is not a depth format).
void GetDepthStencilBits(D3DFORMAT format, std::uint32_t& depthBits, std::uint32_t& stencilBits);
// The position in the search order; 9 (no entry) for any other format.
std::uint32_t GetDepthStencilIndex(D3DFORMAT format);
