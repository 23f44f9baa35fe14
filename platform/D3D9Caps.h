/*
 * Pairs capability bits with the structure that reports them. Code tests a bit by masking the
 * field of the same family, as in TextureCaps & D3DPTEXTURECAPS_POW2. The families reuse numbers,
 * so a constant means something only with its own field: 0x00020000 is
 * D3DPTEXTURECAPS_CUBEMAP_POW2 in TextureCaps, D3DCAPS2_FULLSCREENGAMMA in Caps2 and
 * D3DPMISCCAPS_SEPARATEALPHABLEND in PrimitiveMiscCaps. The Max fields are plain limits to
 * compare, not masks.
 */
#pragma once
// A device's capabilities, shaped like Direct3D 9's D3DCAPS9 (without the version-2
// shader detail records), and the capability bits the renderer reads.

#include "platform/D3D9Enums.h"

#include <cstdint>

// TextureCaps.
constexpr std::uint32_t D3DPTEXTURECAPS_PERSPECTIVE = 0x00000001;
// A restriction, not an ability: when set, texture sides must be powers of two, so 256x128 fits
// and 300x200 does not, unless D3DPTEXTURECAPS_NONPOW2CONDITIONAL relaxes it.
constexpr std::uint32_t D3DPTEXTURECAPS_POW2 = 0x00000002;
constexpr std::uint32_t D3DPTEXTURECAPS_ALPHA = 0x00000004;
// Also a restriction: when set, width and height must be equal.
constexpr std::uint32_t D3DPTEXTURECAPS_SQUAREONLY = 0x00000020;
constexpr std::uint32_t D3DPTEXTURECAPS_TEXREPEATNOTSCALEDBYSIZE = 0x00000040;
constexpr std::uint32_t D3DPTEXTURECAPS_ALPHAPALETTE = 0x00000080;
// Read together with D3DPTEXTURECAPS_POW2: both set means other sizes work under conditions such
// as clamped addressing and no mipmaps.
constexpr std::uint32_t D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x00000100;
constexpr std::uint32_t D3DPTEXTURECAPS_PROJECTED = 0x00000400;
constexpr std::uint32_t D3DPTEXTURECAPS_CUBEMAP = 0x00000800;
constexpr std::uint32_t D3DPTEXTURECAPS_VOLUMEMAP = 0x00002000;
constexpr std::uint32_t D3DPTEXTURECAPS_MIPMAP = 0x00004000;
constexpr std::uint32_t D3DPTEXTURECAPS_MIPVOLUMEMAP = 0x00008000;
constexpr std::uint32_t D3DPTEXTURECAPS_MIPCUBEMAP = 0x00010000;
// The power-of-two restriction for cube textures, reported apart from the one for flat textures.
constexpr std::uint32_t D3DPTEXTURECAPS_CUBEMAP_POW2 = 0x00020000;

// Caps2.
constexpr std::uint32_t D3DCAPS2_FULLSCREENGAMMA = 0x00020000;
constexpr std::uint32_t D3DCAPS2_CANCALIBRATEGAMMA = 0x00100000;
constexpr std::uint32_t D3DCAPS2_CANMANAGERESOURCE = 0x10000000;
constexpr std::uint32_t D3DCAPS2_DYNAMICTEXTURES = 0x20000000;
constexpr std::uint32_t D3DCAPS2_CANAUTOGENMIPMAP = 0x40000000;

// PrimitiveMiscCaps.
constexpr std::uint32_t D3DPMISCCAPS_MASKZ = 0x00000002;
constexpr std::uint32_t D3DPMISCCAPS_CULLNONE = 0x00000010;
constexpr std::uint32_t D3DPMISCCAPS_CULLCW = 0x00000020;
constexpr std::uint32_t D3DPMISCCAPS_CULLCCW = 0x00000040;
constexpr std::uint32_t D3DPMISCCAPS_COLORWRITEENABLE = 0x00000080;
constexpr std::uint32_t D3DPMISCCAPS_TSSARGTEMP = 0x00000400;
constexpr std::uint32_t D3DPMISCCAPS_BLENDOP = 0x00000800;
// Without this bit, one colour write mask has to serve all render targets bound together.
constexpr std::uint32_t D3DPMISCCAPS_INDEPENDENTWRITEMASKS = 0x00004000;
constexpr std::uint32_t D3DPMISCCAPS_PERSTAGECONSTANT = 0x00008000;
constexpr std::uint32_t D3DPMISCCAPS_SEPARATEALPHABLEND = 0x00020000;
// Without this bit, render targets bound together need the same bit depth.
constexpr std::uint32_t D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS = 0x00040000;
constexpr std::uint32_t D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING = 0x00080000;

// DevCaps.
// Texture operation capabilities (TextureOpCaps), the ones the fixed-function shaders test.
constexpr std::uint32_t D3DTEXOPCAPS_DISABLE = 0x00000001;
// Each operation's bit is 1 << (n - 1) for Direct3D's operation number n: modulate is 4 and gives
// 0x8, add is 7 and gives 0x40. Bits have to keep this relation to the operation numbers.
constexpr std::uint32_t D3DTEXOPCAPS_SELECTARG1 = 0x00000002;
constexpr std::uint32_t D3DTEXOPCAPS_SELECTARG2 = 0x00000004;
constexpr std::uint32_t D3DTEXOPCAPS_MODULATE = 0x00000008;
constexpr std::uint32_t D3DTEXOPCAPS_MODULATE2X = 0x00000010;
constexpr std::uint32_t D3DTEXOPCAPS_ADD = 0x00000040;
constexpr std::uint32_t D3DTEXOPCAPS_BLENDTEXTUREALPHA = 0x00001000;
constexpr std::uint32_t D3DTEXOPCAPS_BUMPENVMAP = 0x00200000;
constexpr std::uint32_t D3DTEXOPCAPS_BUMPENVMAPLUMINANCE = 0x00400000;
// Combines to 0x5F. To require the whole set, compare (caps & D3DTEXOPCAPS_BASIC) with
// D3DTEXOPCAPS_BASIC; a merely nonzero result proves just one of the operations.
constexpr std::uint32_t D3DTEXOPCAPS_BASIC = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 |
                                             D3DTEXOPCAPS_SELECTARG2 | D3DTEXOPCAPS_MODULATE |
                                             D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_ADD;

// This bit and the next belong to the DevCaps field, not to TextureOpCaps like the group just
// above.
constexpr std::uint32_t D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000;
constexpr std::uint32_t D3DDEVCAPS_PUREDEVICE = 0x00100000;

// RasterCaps, TextureAddressCaps.
constexpr std::uint32_t D3DPRASTERCAPS_FOGVERTEX = 0x00000080;
constexpr std::uint32_t D3DPRASTERCAPS_FOGTABLE = 0x00000100;
constexpr std::uint32_t D3DPRASTERCAPS_FOGRANGE = 0x00010000;
constexpr std::uint32_t D3DPRASTERCAPS_WFOG = 0x00100000;
constexpr std::uint32_t D3DPRASTERCAPS_ZFOG = 0x00200000;
// The address bits follow the same pattern, 1 << (mode - 1): clamp is mode 3 and gives 4. They
// apply to VolumeTextureAddressCaps as well.
constexpr std::uint32_t D3DPTADDRESSCAPS_WRAP = 0x00000001;
constexpr std::uint32_t D3DPTADDRESSCAPS_MIRROR = 0x00000002;
constexpr std::uint32_t D3DPTADDRESSCAPS_CLAMP = 0x00000004;
constexpr std::uint32_t D3DPTADDRESSCAPS_BORDER = 0x00000008;

// One field shorter than the pixel shader record, which adds NumInstructionSlots, so the two
// cannot stand in for each other.
struct D3DVSHADERCAPS2_0 {
    std::uint32_t Caps;
    std::int32_t DynamicFlowControlDepth;
    std::int32_t NumTemps;
    std::int32_t StaticFlowControlDepth;
};

struct D3DPSHADERCAPS2_0 {
    std::uint32_t Caps;
    std::int32_t DynamicFlowControlDepth;
    std::int32_t NumTemps;
    std::int32_t StaticFlowControlDepth;
    std::int32_t NumInstructionSlots;
};

// Every field is four bytes wide or made of such fields, so there is no padding. The fields after
// StretchRectFilterCaps sit at other offsets than in Direct3D's structure, so exchange the two
// field by field, not by a byte copy. No member has an initialiser; a local needs {} to start at
// zero.
struct D3DCAPS9 {
    D3DDEVTYPE DeviceType;
    std::uint32_t AdapterOrdinal;
    std::uint32_t Caps;
    std::uint32_t Caps2;
    std::uint32_t Caps3;
    // A mask of D3DPRESENT_INTERVAL bits: one and immediate together read 0x80000001.
    // D3DPRESENT_INTERVAL_DEFAULT is 0 and cannot be found by masking.
    std::uint32_t PresentationIntervals;
    std::uint32_t CursorCaps;
    std::uint32_t DevCaps;
    std::uint32_t PrimitiveMiscCaps;
    std::uint32_t RasterCaps;
    std::uint32_t ZCmpCaps;
    std::uint32_t SrcBlendCaps;
    std::uint32_t DestBlendCaps;
    std::uint32_t AlphaCmpCaps;
    std::uint32_t ShadeCaps;
    std::uint32_t TextureCaps;
    std::uint32_t TextureFilterCaps;
    std::uint32_t CubeTextureFilterCaps;
    std::uint32_t VolumeTextureFilterCaps;
    std::uint32_t TextureAddressCaps;
    std::uint32_t VolumeTextureAddressCaps;
    std::uint32_t LineCaps;
    std::uint32_t MaxTextureWidth;
    std::uint32_t MaxTextureHeight;
    std::uint32_t MaxVolumeExtent;
    std::uint32_t MaxTextureRepeat;
    std::uint32_t MaxTextureAspectRatio;
    std::uint32_t MaxAnisotropy;
    float MaxVertexW;
    float GuardBandLeft;
    float GuardBandTop;
    float GuardBandRight;
    float GuardBandBottom;
    float ExtentsAdjust;
    std::uint32_t StencilCaps;
    std::uint32_t FVFCaps;
    std::uint32_t TextureOpCaps;
    std::uint32_t MaxTextureBlendStages;
    // Counts textures bound at once, which can be fewer than the blend stages, since a stage may
    // work without a texture.
    std::uint32_t MaxSimultaneousTextures;
    std::uint32_t VertexProcessingCaps;
    std::uint32_t MaxActiveLights;
    std::uint32_t MaxUserClipPlanes;
    std::uint32_t MaxVertexBlendMatrices;
    std::uint32_t MaxVertexBlendMatrixIndex;
    float MaxPointSize;
    std::uint32_t MaxPrimitiveCount;
    // A value above 0xFFFF means that 32-bit indices are usable.
    std::uint32_t MaxVertexIndex;
    std::uint32_t MaxStreams;
    std::uint32_t MaxStreamStride;
    // Compare with D3DVS_VERSION words. The major number lies above the minor one, so ordinary
    // comparison orders versions: 0xFFFE0300 for 3.0 exceeds 0xFFFE0200 for 2.0.
    std::uint32_t VertexShaderVersion;
    std::uint32_t MaxVertexShaderConst;
    // Compare with D3DPS_VERSION only; its upper half is 0xFFFF, so any pixel version exceeds
    // every vertex version.
    std::uint32_t PixelShaderVersion;
    float PixelShader1xMaxValue;
    std::uint32_t DevCaps2;
    float MaxNpatchTessellationLevel;
    std::uint32_t Reserved5;
    std::uint32_t MasterAdapterOrdinal;
    std::uint32_t AdapterOrdinalInGroup;
    std::uint32_t NumberOfAdaptersInGroup;
    std::uint32_t DeclTypes;
    std::uint32_t NumSimultaneousRTs;
    std::uint32_t StretchRectFilterCaps;
    std::uint32_t VertexTextureFilterCaps;
    std::uint32_t MaxVShaderInstructionsExecuted;
    std::uint32_t MaxPShaderInstructionsExecuted;
    std::uint32_t MaxVertexShader30InstructionSlots;
    std::uint32_t MaxPixelShader30InstructionSlots;
    // The version-2 shader detail records (last here, unlike Direct3D's own layout).
    D3DVSHADERCAPS2_0 VS20Caps;
    D3DPSHADERCAPS2_0 PS20Caps;
};
