/*
 * Gives the renderer Direct3D's vocabulary as numbers, which are the contract and must not be
 * renumbered. Options that combine are plain 32-bit constants, so they can be joined with |
 * without casts; enums hold choices of which one applies at a time. Small constexpr functions
 * compute the members of numbered families, such as blend matrices, texture coordinate counts and
 * shader versions. All enums have a fixed underlying type, so a value without an enumerator can
 * still be carried by a cast.
 */
#pragma once
// Direct3D 9 enumerations and flag words of device creation, presentation, resources and
// drawing, with Direct3D's numbers. The render, texture-stage and sampler state types
// are declared for the device interface; their values join with the render-state code.

#include <cstdint>

enum D3DDEVTYPE : std::uint32_t {
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
    D3DDEVTYPE_SW = 3,
    D3DDEVTYPE_NULLREF = 4,
};

// Behaviour flags of CreateDevice.
constexpr std::uint32_t D3DCREATE_FPU_PRESERVE = 0x00000002;
constexpr std::uint32_t D3DCREATE_MULTITHREADED = 0x00000004;
// Goes with hardware vertex processing; a pure device does not combine with the software or mixed
// mode.
constexpr std::uint32_t D3DCREATE_PUREDEVICE = 0x00000010;
// Software, hardware and mixed vertex processing exclude each other: device creation takes exactly
// one of these three bits.
constexpr std::uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020;
constexpr std::uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x00000040;
constexpr std::uint32_t D3DCREATE_MIXED_VERTEXPROCESSING = 0x00000080;
constexpr std::uint32_t D3DCREATE_DISABLE_DRIVER_MANAGEMENT = 0x00000100;
constexpr std::uint32_t D3DCREATE_ADAPTERGROUP_DEVICE = 0x00000200;

constexpr std::uint32_t D3DADAPTER_DEFAULT = 0;

// Presentation intervals (also the bits of D3DCAPS9::PresentationIntervals).
constexpr std::uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0x00000000;
constexpr std::uint32_t D3DPRESENT_INTERVAL_ONE = 0x00000001;
constexpr std::uint32_t D3DPRESENT_INTERVAL_TWO = 0x00000002;
// The values are bits, not counts: three is 4 and four is 8, which lets a capability mask list
// several intervals.
constexpr std::uint32_t D3DPRESENT_INTERVAL_THREE = 0x00000004;
constexpr std::uint32_t D3DPRESENT_INTERVAL_FOUR = 0x00000008;
// Uses the top bit, so the value must stay unsigned; as a signed 32-bit number it would be
// negative.
constexpr std::uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000;

// D3DPRESENT_PARAMETERS::Flags.
constexpr std::uint32_t D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x00000001;
constexpr std::uint32_t D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL = 0x00000002;
constexpr std::uint32_t D3DPRESENTFLAG_DEVICECLIP = 0x00000004;
constexpr std::uint32_t D3DPRESENTFLAG_VIDEO = 0x00000010;

// Numbering starts at 1, so a zero-filled field names no swap effect.
enum D3DSWAPEFFECT : std::uint32_t {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
};

// From 2 on, the value equals the sample count, so a count from 2 to 16 can be cast directly. 1 is
// not a one-sample mode: there the quality level selects the sampling.
enum D3DMULTISAMPLE_TYPE : std::uint32_t {
    D3DMULTISAMPLE_NONE = 0,
    D3DMULTISAMPLE_NONMASKABLE = 1,
    D3DMULTISAMPLE_2_SAMPLES = 2,
    D3DMULTISAMPLE_3_SAMPLES = 3,
    D3DMULTISAMPLE_4_SAMPLES = 4,
    D3DMULTISAMPLE_5_SAMPLES = 5,
    D3DMULTISAMPLE_6_SAMPLES = 6,
    D3DMULTISAMPLE_7_SAMPLES = 7,
    D3DMULTISAMPLE_8_SAMPLES = 8,
    D3DMULTISAMPLE_9_SAMPLES = 9,
    D3DMULTISAMPLE_10_SAMPLES = 10,
    D3DMULTISAMPLE_11_SAMPLES = 11,
    D3DMULTISAMPLE_12_SAMPLES = 12,
    D3DMULTISAMPLE_13_SAMPLES = 13,
    D3DMULTISAMPLE_14_SAMPLES = 14,
    D3DMULTISAMPLE_15_SAMPLES = 15,
    D3DMULTISAMPLE_16_SAMPLES = 16,
};

// Resource usage bits.
constexpr std::uint32_t D3DUSAGE_RENDERTARGET = 0x00000001;
constexpr std::uint32_t D3DUSAGE_DEPTHSTENCIL = 0x00000002;
constexpr std::uint32_t D3DUSAGE_WRITEONLY = 0x00000008;
constexpr std::uint32_t D3DUSAGE_SOFTWAREPROCESSING = 0x00000010;
constexpr std::uint32_t D3DUSAGE_DONOTCLIP = 0x00000020;
constexpr std::uint32_t D3DUSAGE_POINTS = 0x00000040;
// Dynamic resources are the ones D3DLOCK_DISCARD and D3DLOCK_NOOVERWRITE are meant for.
constexpr std::uint32_t D3DUSAGE_DYNAMIC = 0x00000200;
constexpr std::uint32_t D3DUSAGE_AUTOGENMIPMAP = 0x00000400;

enum D3DRESOURCETYPE : std::uint32_t {
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_VOLUME = 2,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VOLUMETEXTURE = 4,
    D3DRTYPE_CUBETEXTURE = 5,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7,
};

// Decides what survives a device reset: default-pool resources must be released before it and made
// again, while managed ones are restored from a system memory copy. A zero-filled field means
// D3DPOOL_DEFAULT.
enum D3DPOOL : std::uint32_t {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3,
};

// Lock flags.
constexpr std::uint32_t D3DLOCK_READONLY = 0x00000010;
constexpr std::uint32_t D3DLOCK_NOSYSLOCK = 0x00000800;
// Promises not to touch data that pending draws use, so the lock need not wait. D3DLOCK_DISCARD
// instead gives up the old contents; a streaming buffer typically appends with the first and wraps
// around with the second.
constexpr std::uint32_t D3DLOCK_NOOVERWRITE = 0x00001000;
constexpr std::uint32_t D3DLOCK_DISCARD = 0x00002000;
constexpr std::uint32_t D3DLOCK_DONOTWAIT = 0x00004000;
constexpr std::uint32_t D3DLOCK_NO_DIRTY_UPDATE = 0x00008000;

// Clear flags.
constexpr std::uint32_t D3DCLEAR_TARGET = 0x00000001;
constexpr std::uint32_t D3DCLEAR_ZBUFFER = 0x00000002;
constexpr std::uint32_t D3DCLEAR_STENCIL = 0x00000004;

// The numbers have gaps: texture stage n is 16 + n up to 23, and world matrices start at 256, so
// the values do not serve as a dense array index.
enum D3DTRANSFORMSTATETYPE : std::uint32_t {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_TEXTURE0 = 16,
    D3DTS_TEXTURE1 = 17,
    D3DTS_TEXTURE2 = 18,
    D3DTS_TEXTURE3 = 19,
    D3DTS_TEXTURE4 = 20,
    D3DTS_TEXTURE5 = 21,
    D3DTS_TEXTURE6 = 22,
    D3DTS_TEXTURE7 = 23,
    D3DTS_WORLD = 256, // D3DTS_WORLDMATRIX(0); blend matrix n is 256 + n
};

// Index 0 gives D3DTS_WORLD and index 3 gives 259. The index is not range-checked, and results
// above 256 have no enumerator.
constexpr D3DTRANSFORMSTATETYPE D3DTS_WORLDMATRIX(std::uint32_t index) {
    return static_cast<D3DTRANSFORMSTATETYPE>(256 + index);
}

// Draw calls count primitives, not vertices: four triangles take 12 vertices as a list but 6 as a
// strip or fan.
enum D3DPRIMITIVETYPE : std::uint32_t {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// Dense from 0 to 5, so a loop counter can be cast to a face. Value / 2 is the axis and odd values
// are negative: 5 / 2 = 2 is Z, and 5 is odd, so negative Z.
enum D3DCUBEMAP_FACES : std::uint32_t {
    D3DCUBEMAP_FACE_POSITIVE_X = 0,
    D3DCUBEMAP_FACE_NEGATIVE_X = 1,
    D3DCUBEMAP_FACE_POSITIVE_Y = 2,
    D3DCUBEMAP_FACE_NEGATIVE_Y = 3,
    D3DCUBEMAP_FACE_POSITIVE_Z = 4,
    D3DCUBEMAP_FACE_NEGATIVE_Z = 5,
};

enum D3DBACKBUFFER_TYPE : std::uint32_t {
    D3DBACKBUFFER_TYPE_MONO = 0,
};

enum D3DTEXTUREFILTERTYPE : std::uint32_t {
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3,
};

enum D3DLIGHTTYPE : std::uint32_t {
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
};

// Vertex declarations.
enum D3DDECLTYPE : std::uint8_t {
    D3DDECLTYPE_FLOAT1 = 0,
    D3DDECLTYPE_FLOAT2 = 1,
    D3DDECLTYPE_FLOAT3 = 2,
    D3DDECLTYPE_FLOAT4 = 3,
    D3DDECLTYPE_D3DCOLOR = 4,
    D3DDECLTYPE_UBYTE4 = 5,
    D3DDECLTYPE_SHORT2 = 6,
    D3DDECLTYPE_SHORT4 = 7,
    // The N suffix marks normalised types: a byte of 255 reaches the shader as 1.0, whereas
    // D3DDECLTYPE_UBYTE4 delivers 255.
    D3DDECLTYPE_UBYTE4N = 8,
    D3DDECLTYPE_SHORT2N = 9,
    D3DDECLTYPE_SHORT4N = 10,
    D3DDECLTYPE_USHORT2N = 11,
    D3DDECLTYPE_USHORT4N = 12,
    D3DDECLTYPE_UDEC3 = 13,
    D3DDECLTYPE_DEC3N = 14,
    D3DDECLTYPE_FLOAT16_2 = 15,
    D3DDECLTYPE_FLOAT16_4 = 16,
    // Marks the terminating element of a vertex declaration, not a data format.
    D3DDECLTYPE_UNUSED = 17,
};

// One byte wide, like D3DDECLTYPE and D3DDECLUSAGE, matching the byte fields of Direct3D's vertex
// element.
enum D3DDECLMETHOD : std::uint8_t {
    D3DDECLMETHOD_DEFAULT = 0,
    D3DDECLMETHOD_PARTIALU = 1,
    D3DDECLMETHOD_PARTIALV = 2,
    D3DDECLMETHOD_CROSSUV = 3,
    D3DDECLMETHOD_UV = 4,
    D3DDECLMETHOD_LOOKUP = 5,
    D3DDECLMETHOD_LOOKUPPRESAMPLED = 6,
};

enum D3DDECLUSAGE : std::uint8_t {
    D3DDECLUSAGE_POSITION = 0,
    D3DDECLUSAGE_BLENDWEIGHT = 1,
    D3DDECLUSAGE_BLENDINDICES = 2,
    D3DDECLUSAGE_NORMAL = 3,
    D3DDECLUSAGE_PSIZE = 4,
    D3DDECLUSAGE_TEXCOORD = 5,
    D3DDECLUSAGE_TANGENT = 6,
    D3DDECLUSAGE_BINORMAL = 7,
    D3DDECLUSAGE_TESSFACTOR = 8,
    // A position already transformed to screen space, the declaration counterpart of
    // D3DFVF_XYZRHW.
    D3DDECLUSAGE_POSITIONT = 9,
    D3DDECLUSAGE_COLOR = 10,
    D3DDECLUSAGE_FOG = 11,
    D3DDECLUSAGE_DEPTH = 12,
    D3DDECLUSAGE_SAMPLE = 13,
};

// Flexible vertex format bits.
constexpr std::uint32_t D3DFVF_XYZ = 0x002;
constexpr std::uint32_t D3DFVF_XYZRHW = 0x004;
// The position codes are values of one field, not separate flags: 0x006 equals D3DFVF_XYZ |
// D3DFVF_XYZRHW. Mask with D3DFVF_POSITION_MASK and compare for equality.
constexpr std::uint32_t D3DFVF_XYZB1 = 0x006;
constexpr std::uint32_t D3DFVF_XYZB2 = 0x008;
constexpr std::uint32_t D3DFVF_XYZB3 = 0x00A;
constexpr std::uint32_t D3DFVF_XYZB4 = 0x00C;
constexpr std::uint32_t D3DFVF_XYZB5 = 0x00E;
// Shares bit 0x002 with D3DFVF_XYZ and differs only in 0x4000, which is why the position mask
// includes that bit.
constexpr std::uint32_t D3DFVF_XYZW = 0x4002;
constexpr std::uint32_t D3DFVF_POSITION_MASK = 0x400E;
constexpr std::uint32_t D3DFVF_NORMAL = 0x010;
constexpr std::uint32_t D3DFVF_PSIZE = 0x020;
constexpr std::uint32_t D3DFVF_DIFFUSE = 0x040;
constexpr std::uint32_t D3DFVF_SPECULAR = 0x080;
constexpr std::uint32_t D3DFVF_TEXCOUNT_MASK = 0xF00;
constexpr std::uint32_t D3DFVF_TEXCOUNT_SHIFT = 8;
constexpr std::uint32_t D3DFVF_LASTBETA_UBYTE4 = 0x1000;
constexpr std::uint32_t D3DFVF_LASTBETA_D3DCOLOR = 0x8000;
// Two coordinate sets give 0x200. The count is not limited here and must stay below 16: 16 would
// give 0x1000, which is D3DFVF_LASTBETA_UBYTE4.
constexpr std::uint32_t D3DFVF_TEX(std::uint32_t count) {
    return count << D3DFVF_TEXCOUNT_SHIFT;
}

// State families the device sets by number; their values are Direct3D's numbers.
enum D3DRENDERSTATETYPE : std::uint32_t {};
// Without enumerators the enum still holds any 32-bit number, and being a type of its own it keeps
// stage states from being passed as render or sampler states.
enum D3DTEXTURESTAGESTATETYPE : std::uint32_t {};
enum D3DSAMPLERSTATETYPE : std::uint32_t {};

// Shader version words as a device reports them (D3DCAPS9).
constexpr std::uint32_t D3DPS_VERSION(std::uint32_t major, std::uint32_t minor) {
    // Version 2.0 becomes 0xFFFF0200. The minor number must stay below 256, or it runs into the
    // major one.
    return 0xFFFF0000u | (major << 8) | minor;
}
constexpr std::uint32_t D3DVS_VERSION(std::uint32_t major, std::uint32_t minor) {
    // Version 3.0 becomes 0xFFFE0300; only the upper half tells it from a pixel shader word.
    return 0xFFFE0000u | (major << 8) | minor;
}
