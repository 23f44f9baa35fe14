// Every Direct3D 9 number the renderer's creation and enumeration rely on, against the
// values of Direct3D 9's public documentation. Shader files and saved states carry these
// numbers, so a wrong one breaks data, not only code.
#include "platform/D3D9Interfaces.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Compares platform constants with literal numbers, and checks the sizes and field offsets of a
// few records. Each table row carries a constant's spelling, its actual number and the expected
// one, and one shared loop walks a table and reports each mismatch without stopping. The rows are
// built by a macro that is undefined again after the last table. Four tests pass their table to
// that loop; the one for result codes goes on to check the success and failure helpers and the
// name lookup, and a fifth checks record layouts without a table.
struct Value {
    const char* m_pcName;
    std::uint64_t m_uiActual;
    std::uint64_t m_uiExpected;
};

// The stringized operand is not macro-expanded, so a failure prints the constant as written here,
// D3DFVF_TEX(1) for example, while the cast takes its expanded value. The comma inside
// D3DPS_VERSION(2, 0) is shielded by its parentheses and stays one argument.
#define V(name, expected)                                                                          \
    Value {                                                                                        \
#name, static_cast < std::uint64_t>(name), expected                                        \
    }

// The four-character rows read byte by byte from the low end: 0x31545844 is 44 58 54 31, the
// letters D, X, T, 1. D3DFMT_MULTI2_ARGB8 is the one whose letters differ from its name: 4D 45 54
// 31 spells MET1.
const Value kFormats[] = {
    V(D3DFMT_UNKNOWN, 0),
    V(D3DFMT_R8G8B8, 20),
    V(D3DFMT_A8R8G8B8, 21),
    V(D3DFMT_X8R8G8B8, 22),
    V(D3DFMT_R5G6B5, 23),
    V(D3DFMT_X1R5G5B5, 24),
    V(D3DFMT_A1R5G5B5, 25),
    V(D3DFMT_A4R4G4B4, 26),
    V(D3DFMT_R3G3B2, 27),
    V(D3DFMT_A8, 28),
    V(D3DFMT_A8R3G3B2, 29),
    V(D3DFMT_X4R4G4B4, 30),
    V(D3DFMT_A2B10G10R10, 31),
    V(D3DFMT_A8B8G8R8, 32),
    V(D3DFMT_X8B8G8R8, 33),
    V(D3DFMT_G16R16, 34),
    V(D3DFMT_A2R10G10B10, 35),
    V(D3DFMT_A16B16G16R16, 36),
    V(D3DFMT_A8P8, 40),
    V(D3DFMT_P8, 41),
    V(D3DFMT_L8, 50),
    V(D3DFMT_A8L8, 51),
    V(D3DFMT_A4L4, 52),
    V(D3DFMT_V8U8, 60),
    V(D3DFMT_L6V5U5, 61),
    V(D3DFMT_X8L8V8U8, 62),
    V(D3DFMT_Q8W8V8U8, 63),
    V(D3DFMT_V16U16, 64),
    V(D3DFMT_A2W10V10U10, 67),
    V(D3DFMT_D16_LOCKABLE, 70),
    V(D3DFMT_D32, 71),
    V(D3DFMT_D15S1, 73),
    V(D3DFMT_D24S8, 75),
    V(D3DFMT_D24X8, 77),
    V(D3DFMT_D24X4S4, 79),
    V(D3DFMT_D16, 80),
    V(D3DFMT_L16, 81),
    V(D3DFMT_D32F_LOCKABLE, 82),
    V(D3DFMT_D24FS8, 83),
    V(D3DFMT_VERTEXDATA, 100),
    V(D3DFMT_INDEX16, 101),
    V(D3DFMT_INDEX32, 102),
    V(D3DFMT_Q16W16V16U16, 110),
    V(D3DFMT_R16F, 111),
    V(D3DFMT_G16R16F, 112),
    V(D3DFMT_A16B16G16R16F, 113),
    V(D3DFMT_R32F, 114),
    V(D3DFMT_G32R32F, 115),
    V(D3DFMT_A32B32G32R32F, 116),
    V(D3DFMT_CxV8U8, 117),
    // Four-character codes, first character in the low byte.
    V(D3DFMT_DXT1, 0x31545844),
    V(D3DFMT_DXT2, 0x32545844),
    V(D3DFMT_DXT3, 0x33545844),
    V(D3DFMT_DXT4, 0x34545844),
    V(D3DFMT_DXT5, 0x35545844),
    V(D3DFMT_UYVY, 0x59565955),
    V(D3DFMT_YUY2, 0x32595559),
    V(D3DFMT_R8G8_B8G8, 0x47424752),
    V(D3DFMT_G8R8_G8B8, 0x42475247),
    V(D3DFMT_MULTI2_ARGB8, 0x3154454D),
};

// Several families share this table, so a failure is told apart by the constant's name. The
// present intervals are bits, not counts: THREE is 4 and FOUR is 8. IMMEDIATE uses bit 31 and must
// be unsigned, since a negative 32-bit value would widen to 0xFFFFFFFF80000000 and miss the
// expected number.
const Value kCreation[] = {
    V(D3D_SDK_VERSION, 32),
    V(D3DDEVTYPE_HAL, 1),
    V(D3DDEVTYPE_REF, 2),
    V(D3DDEVTYPE_SW, 3),
    V(D3DCREATE_FPU_PRESERVE, 0x02),
    V(D3DCREATE_MULTITHREADED, 0x04),
    V(D3DCREATE_PUREDEVICE, 0x10),
    V(D3DCREATE_SOFTWARE_VERTEXPROCESSING, 0x20),
    V(D3DCREATE_HARDWARE_VERTEXPROCESSING, 0x40),
    V(D3DCREATE_MIXED_VERTEXPROCESSING, 0x80),
    V(D3DPRESENT_INTERVAL_DEFAULT, 0),
    V(D3DPRESENT_INTERVAL_ONE, 1),
    V(D3DPRESENT_INTERVAL_TWO, 2),
    V(D3DPRESENT_INTERVAL_THREE, 4),
    V(D3DPRESENT_INTERVAL_FOUR, 8),
    V(D3DPRESENT_INTERVAL_IMMEDIATE, 0x80000000),
    V(D3DPRESENTFLAG_LOCKABLE_BACKBUFFER, 1),
    V(D3DSWAPEFFECT_DISCARD, 1),
    V(D3DSWAPEFFECT_FLIP, 2),
    V(D3DSWAPEFFECT_COPY, 3),
    V(D3DMULTISAMPLE_NONE, 0),
    V(D3DMULTISAMPLE_NONMASKABLE, 1),
    V(D3DMULTISAMPLE_2_SAMPLES, 2),
    V(D3DMULTISAMPLE_4_SAMPLES, 4),
    V(D3DMULTISAMPLE_16_SAMPLES, 16),
    V(D3DUSAGE_RENDERTARGET, 0x1),
    V(D3DUSAGE_DEPTHSTENCIL, 0x2),
    V(D3DUSAGE_WRITEONLY, 0x8),
    V(D3DUSAGE_DYNAMIC, 0x200),
    V(D3DRTYPE_SURFACE, 1),
    V(D3DRTYPE_TEXTURE, 3),
    V(D3DRTYPE_CUBETEXTURE, 5),
    V(D3DRTYPE_VERTEXBUFFER, 6),
    V(D3DRTYPE_INDEXBUFFER, 7),
    V(D3DPOOL_DEFAULT, 0),
    V(D3DPOOL_MANAGED, 1),
    V(D3DPOOL_SYSTEMMEM, 2),
    V(D3DLOCK_READONLY, 0x10),
    V(D3DLOCK_NOOVERWRITE, 0x1000),
    V(D3DLOCK_DISCARD, 0x2000),
    V(D3DCLEAR_TARGET, 1),
    V(D3DCLEAR_ZBUFFER, 2),
    V(D3DCLEAR_STENCIL, 4),
    V(D3DTS_VIEW, 2),
    V(D3DTS_PROJECTION, 3),
    V(D3DTS_TEXTURE0, 16),
    V(D3DTS_WORLD, 256),
    V(D3DPT_TRIANGLELIST, 4),
    V(D3DPT_TRIANGLESTRIP, 5),
    V(D3DDECLTYPE_FLOAT3, 2),
    V(D3DDECLTYPE_D3DCOLOR, 4),
    V(D3DDECLTYPE_UNUSED, 17),
    V(D3DDECLUSAGE_TEXCOORD, 5),
    V(D3DDECLUSAGE_COLOR, 10),
    V(D3DFVF_XYZ, 0x2),
    V(D3DFVF_NORMAL, 0x10),
    V(D3DFVF_DIFFUSE, 0x40),
    V(D3DFVF_TEX(1), 0x100),
};

// A shader version keeps the major number in bits 8 to 15 and the minor in bits 0 to 7, under a
// high word of 0xFFFF for pixel and 0xFFFE for vertex programs. Version (3, 0) of a vertex program
// is therefore 0xFFFE0300, and (0, 0) leaves the high word alone.
const Value kCaps[] = {
    V(D3DPTEXTURECAPS_POW2, 0x2),
    V(D3DPTEXTURECAPS_NONPOW2CONDITIONAL, 0x100),
    V(D3DPTEXTURECAPS_PROJECTED, 0x400),
    V(D3DPTEXTURECAPS_CUBEMAP, 0x800),
    V(D3DPTEXTURECAPS_MIPCUBEMAP, 0x10000),
    V(D3DCAPS2_DYNAMICTEXTURES, 0x20000000),
    V(D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS, 0x40000),
    V(D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING, 0x80000),
    V(D3DPS_VERSION(2, 0), 0xFFFF0200),
    V(D3DPS_VERSION(0, 0), 0xFFFF0000),
    V(D3DVS_VERSION(0, 0), 0xFFFE0000),
    V(D3DVS_VERSION(3, 0), 0xFFFE0300),
};

// Failure codes are negative as HRESULT, so each row narrows to 32 unsigned bits before the macro
// widens it. Without that step E_FAIL would become 0xFFFFFFFF80004005 and not match.
const Value kResults[] = {
    V(static_cast<std::uint32_t>(D3D_OK), 0),
    V(static_cast<std::uint32_t>(E_FAIL), 0x80004005),
    V(static_cast<std::uint32_t>(E_OUTOFMEMORY), 0x8007000E),
    V(static_cast<std::uint32_t>(E_INVALIDARG), 0x80070057),
    V(static_cast<std::uint32_t>(D3DERR_WRONGTEXTUREFORMAT), 0x88760818),
    V(static_cast<std::uint32_t>(D3DERR_UNSUPPORTEDCOLOROPERATION), 0x88760819),
    V(static_cast<std::uint32_t>(D3DERR_UNSUPPORTEDCOLORARG), 0x8876081A),
    V(static_cast<std::uint32_t>(D3DERR_UNSUPPORTEDALPHAOPERATION), 0x8876081B),
    V(static_cast<std::uint32_t>(D3DERR_UNSUPPORTEDALPHAARG), 0x8876081C),
    V(static_cast<std::uint32_t>(D3DERR_TOOMANYOPERATIONS), 0x8876081D),
    V(static_cast<std::uint32_t>(D3DERR_CONFLICTINGTEXTUREFILTER), 0x8876081E),
    V(static_cast<std::uint32_t>(D3DERR_UNSUPPORTEDFACTORVALUE), 0x8876081F),
    V(static_cast<std::uint32_t>(D3DERR_CONFLICTINGRENDERSTATE), 0x88760821),
    V(static_cast<std::uint32_t>(D3DERR_UNSUPPORTEDTEXTUREFILTER), 0x88760822),
    V(static_cast<std::uint32_t>(D3DERR_CONFLICTINGTEXTUREPALETTE), 0x88760826),
    V(static_cast<std::uint32_t>(D3DERR_DRIVERINTERNALERROR), 0x88760827),
    V(static_cast<std::uint32_t>(D3DERR_NOTFOUND), 0x88760866),
    V(static_cast<std::uint32_t>(D3DERR_MOREDATA), 0x88760867),
    V(static_cast<std::uint32_t>(D3DERR_DEVICELOST), 0x88760868),
    V(static_cast<std::uint32_t>(D3DERR_DEVICENOTRESET), 0x88760869),
    V(static_cast<std::uint32_t>(D3DERR_NOTAVAILABLE), 0x8876086A),
    V(static_cast<std::uint32_t>(D3DERR_OUTOFVIDEOMEMORY), 0x8876017C),
    V(static_cast<std::uint32_t>(D3DERR_INVALIDDEVICE), 0x8876086B),
    V(static_cast<std::uint32_t>(D3DERR_INVALIDCALL), 0x8876086C),
    V(static_cast<std::uint32_t>(D3DERR_DRIVERINVALIDCALL), 0x8876086D),
    V(static_cast<std::uint32_t>(D3DERR_WASSTILLDRAWING), 0x8876021C),
};

#undef V

// The array arrives as a pointer without its length, so count must be the size of that same table.
// EXPECT rather than ASSERT lets one run list all the wrong constants of a family.
void ExpectValues(const char* family, const Value* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(values[i].m_uiActual, values[i].m_uiExpected)
            << family << ": " << values[i].m_pcName;
    }
}

TEST(D3D9Values, FormatsHaveDirect3DNumbers) {
    ExpectValues("format", kFormats, std::size(kFormats));
}

TEST(D3D9Values, CreationResourceAndDrawingValues) {
    ExpectValues("value", kCreation, std::size(kCreation));
}

TEST(D3D9Values, CapabilityBitsAndShaderVersions) {
    ExpectValues("caps", kCaps, std::size(kCaps));
}

TEST(D3D9Values, ResultCodesAndTheirNames) {
    ExpectValues("result", kResults, std::size(kResults));
    EXPECT_TRUE(Failed(D3DERR_INVALIDCALL));
    EXPECT_TRUE(Succeeded(D3D_OK));
    // This success code is not zero, so success has to be judged by the sign and not by equality
    // with D3D_OK.
    EXPECT_TRUE(Succeeded(D3DOK_NOAUTOGEN));
    EXPECT_STREQ(D3DResultName(D3D_OK), "D3D_OK");
    EXPECT_STREQ(D3DResultName(D3DERR_NOTAVAILABLE), "D3DERR_NOTAVAILABLE");
    EXPECT_STREQ(D3DResultName(D3DERR_OUTOFVIDEOMEMORY), "D3DERR_OUTOFVIDEOMEMORY");
    // A code without a known name gives null, not a placeholder text, so whoever prints the name
    // has to test for it first.
    EXPECT_EQ(D3DResultName(static_cast<HRESULT>(0x88760001u)), nullptr);
}

// Records the device reads and writes element by element; their layout is Direct3D's.
TEST(D3D9Values, RecordsHaveDirect3DLayouts) {
    // Two 16-bit fields, Stream and Offset, come before four single bytes: Type starts at 4,
    // UsageIndex is the last byte at 7, and no padding follows.
    EXPECT_EQ(sizeof(D3DVERTEXELEMENT9), 8u);
    EXPECT_EQ(offsetof(D3DVERTEXELEMENT9, Type), 4u);
    EXPECT_EQ(offsetof(D3DVERTEXELEMENT9, UsageIndex), 7u);
    EXPECT_EQ(sizeof(D3DMATRIX), 64u);
    // Row 4, column 3 is element 3 * 4 + 2 = 14 of a row-major array of floats, hence byte 56.
    EXPECT_EQ(offsetof(D3DMATRIX, _43), 56u);
    EXPECT_EQ(sizeof(D3DVIEWPORT9), 24u);
    EXPECT_EQ(sizeof(D3DMATERIAL9), 68u);
    // The type takes 4 bytes, three colours 48, position and direction 24, and seven floats 28,
    // which makes 104.
    EXPECT_EQ(sizeof(D3DLIGHT9), 104u);
    EXPECT_EQ(sizeof(D3DCOLORVALUE), 16u);
    // Three channels of 256 entries at two bytes each.
    EXPECT_EQ(sizeof(D3DGAMMARAMP), 1536u);
    const D3DVERTEXELEMENT9 end = D3DDECL_END();
    // The terminator is recognised by its stream number, and its type marks the element as
    // carrying no data.
    EXPECT_EQ(end.Stream, 0xFF);
    EXPECT_EQ(end.Type, D3DDECLTYPE_UNUSED);
}

} // namespace
