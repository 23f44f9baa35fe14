// Format facts of the renderer: frame-buffer numbers, display formats, depth/stencil
// search order, names and bit depths, and the engine layouts of Direct3D formats.
#include "engine/renderer_dx9/NiDX9Formats.h"
#include "engine/renderer_dx9/NiDX9PixelFormats.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"

#include <gtest/gtest.h>

namespace {

// Numbers 1 to 11 follow the Direct3D values from R8G8B8 to X4R4G4B4 without a gap, and 12 to 17
// follow those from R16F to A32B32G32R32F. The mapping is checked in both directions.
TEST(NiDX9Formats, FrameBufferFormatsStandForTwoRunsOfDirect3DFormats) {
    const D3DFORMAT expected[18] = {
        D3DFMT_UNKNOWN,  D3DFMT_R8G8B8,   D3DFMT_A8R8G8B8,
        D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5,
        D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_R3G3B2,
        D3DFMT_A8,       D3DFMT_A8R3G3B2, D3DFMT_X4R4G4B4,
        D3DFMT_R16F,     D3DFMT_G16R16F,  D3DFMT_A16B16G16R16F,
        D3DFMT_R32F,     D3DFMT_G32R32F,  D3DFMT_A32B32G32R32F,
    };
    for (std::uint32_t number = 0; number < 18; ++number) {
        EXPECT_EQ(GetD3DFormatFromFrameBufferFormat(number), expected[number]) << number;
        if (number != 0) {
            EXPECT_EQ(GetFrameBufferFormatFromD3DFormat(expected[number]), number) << number;
        }
    }
    // The first number past the second run gives D3DFMT_UNKNOWN. In the other direction
    // A2B10G10R10, whose value comes right after the first run, must already give 0, which guards
    // the upper edge of that run.
    EXPECT_EQ(GetD3DFormatFromFrameBufferFormat(18), D3DFMT_UNKNOWN);
    EXPECT_EQ(GetFrameBufferFormatFromD3DFormat(D3DFMT_A2B10G10R10), 0u);
    EXPECT_EQ(GetFrameBufferFormatFromD3DFormat(D3DFMT_DXT1), 0u);
}

// A display mode has no alpha, so alpha formats map to the matching X format: number 2, A8R8G8B8,
// becomes X8R8G8B8, and number 7, A4R4G4B4, becomes X4R4G4B4. Alpha-only, A8R3G3B2 and
// floating-point formats have no display format and give D3DFMT_UNKNOWN.
TEST(NiDX9Formats, DisplayFormatOfEachFrameBufferFormat) {
    const D3DFORMAT expected[18] = {
        D3DFMT_UNKNOWN,  D3DFMT_R8G8B8,   D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
        D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_X4R4G4B4, D3DFMT_R3G3B2,   D3DFMT_UNKNOWN,
        D3DFMT_UNKNOWN,  D3DFMT_X4R4G4B4, D3DFMT_UNKNOWN,  D3DFMT_UNKNOWN,  D3DFMT_UNKNOWN,
        D3DFMT_UNKNOWN,  D3DFMT_UNKNOWN,  D3DFMT_UNKNOWN,
    };
    for (std::uint32_t number = 0; number < 18; ++number) {
        EXPECT_EQ(NiDX9Renderer::GetAdapterFormatFor(number), expected[number]) << number;
    }
}

TEST(NiDX9Formats, DepthStencilBitsAndSearchIndex) {
    struct Case {
        D3DFORMAT m_eFormat;
        std::uint32_t m_uiIndex;
        std::uint32_t m_uiDepth;
        std::uint32_t m_uiStencil;
    };
    // Indexes 0 to 8 are the known formats and 9 means not found. The two floating-point depth
    // formats have an index but report zero bits of depth and stencil, so zero depth bits alone do
    // not mean that the format is unknown.
    const Case cases[] = {
        {D3DFMT_D16_LOCKABLE, 0, 16, 0}, {D3DFMT_D32, 1, 32, 0},    {D3DFMT_D15S1, 2, 15, 1},
        {D3DFMT_D24S8, 3, 24, 8},        {D3DFMT_D24X8, 4, 24, 0},  {D3DFMT_D24X4S4, 5, 24, 4},
        {D3DFMT_D32F_LOCKABLE, 6, 0, 0}, {D3DFMT_D24FS8, 7, 0, 0},  {D3DFMT_D16, 8, 16, 0},
        {D3DFMT_X8R8G8B8, 9, 0, 0},      {D3DFMT_UNKNOWN, 9, 0, 0},
    };
    for (const Case& c : cases) {
        // Both start at a value no format has, so an expected 0 shows that the function wrote the
        // output and did not leave it as it was.
        std::uint32_t depth = 99;
        std::uint32_t stencil = 99;
        GetDepthStencilBits(c.m_eFormat, depth, stencil);
        EXPECT_EQ(GetDepthStencilIndex(c.m_eFormat), c.m_uiIndex) << c.m_eFormat;
        EXPECT_EQ(depth, c.m_uiDepth) << c.m_eFormat;
        EXPECT_EQ(stencil, c.m_uiStencil) << c.m_eFormat;
    }
}

// A size of 0 and a size of -1 mean different things: 0 is a known format without a per-pixel
// size, such as the block-compressed DXT ones, and -1 goes with the name "UNKNOWN" for a number
// the functions do not recognise.
TEST(NiDX9Formats, NamesAndBitDepths) {
    struct Case {
        std::uint32_t m_uiFormat;
        const char* m_pcName;
        std::int32_t m_iBits;
    };
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, "D3DFMT_A8R8G8B8", 32},
        {D3DFMT_R8G8B8, "D3DFMT_R8G8B8", 24},
        {D3DFMT_R5G6B5, "D3DFMT_R5G6B5", 16},
        {D3DFMT_A8, "D3DFMT_A8", 8},
        {D3DFMT_DXT5, "D3DFMT_DXT5", 0},
        {D3DFMT_DXT1, "D3DFMT_DXT1", 0},
        {D3DFMT_MULTI2_ARGB8, "D3DFMT_MULTI2_ARGB8", 0},
        {D3DFMT_UNKNOWN, "D3DFMT_UNKNOWN", 0},
        {D3DFMT_VERTEXDATA, "D3DFMT_VERTEXDATA", 0},
        {D3DFMT_A8B8G8R8, "D3DFMT_A8B8G8R8", 32},
        {D3DFMT_G16R16, "D3DFMT_G16R16", 32},
        {D3DFMT_D24S8, "D3DFMT_D24S8", 32},
        {D3DFMT_D15S1, "D3DFMT_D15S1", 16},
        {D3DFMT_INDEX16, "D3DFMT_INDEX16", 16},
        {D3DFMT_A16B16G16R16F, "D3DFMT_A16B16G16R16F", 64},
        {D3DFMT_A32B32G32R32F, "D3DFMT_A32B32G32R32F", 128},
        {D3DFMT_CxV8U8, "D3DFMT_CxV8U8", 16},
        {1, "UNKNOWN", -1},
        {84, "UNKNOWN", -1},
        {0x12345678, "UNKNOWN", -1},
    };
    for (const Case& c : cases) {
        const auto format = static_cast<D3DFORMAT>(c.m_uiFormat);
        EXPECT_STREQ(NiDX9Renderer::GetFormatName(format), c.m_pcName) << c.m_uiFormat;
        EXPECT_EQ(NiDX9Renderer::GetFormatBitDepth(format), c.m_iBits) << c.m_uiFormat;
    }
}

// The same format object is filled again and again, so each conversion has to overwrite all that
// the one before it left behind.
TEST(NiDX9Formats, PixelLayoutsCarryTheirDirect3DFormat) {
    NiPixelFormat format;
    ASSERT_TRUE(D3DFormatToPixelFormat(D3DFMT_X8R8G8B8, format));
    EXPECT_EQ(format.GetRendererHint(), D3DFMT_X8R8G8B8);
    EXPECT_EQ(format.GetBitsPerPixel(), 32);
    EXPECT_EQ(format.GetMask(NiPixelFormat::COMP_RED), 0x00FF0000u);
    // The top eight bits of X8R8G8B8 are filler and must not show up as alpha, or an opaque format
    // would pass for one with transparency.
    EXPECT_EQ(format.GetMask(NiPixelFormat::COMP_ALPHA), 0u);

    ASSERT_TRUE(D3DFormatToPixelFormat(D3DFMT_R5G6B5, format));
    EXPECT_EQ(format.GetMask(NiPixelFormat::COMP_RED), 0xF800u);

    ASSERT_TRUE(D3DFormatToPixelFormat(D3DFMT_D24S8, format));
    EXPECT_EQ(format.GetFormat(), NiPixelFormat::FORMAT_DEPTH_STENCIL);
    // Stencil takes the low byte and depth the 24 bits above it, together covering all 32 bits
    // without overlap.
    EXPECT_EQ(format.GetMask(NiPixelFormat::COMP_DEPTH), 0xFFFFFF00u);
    EXPECT_EQ(format.GetMask(NiPixelFormat::COMP_STENCIL), 0xFFu);

    // Shared descriptions differ only in their hint.
    NiPixelFormat lockable;
    ASSERT_TRUE(D3DFormatToPixelFormat(D3DFMT_D16_LOCKABLE, lockable));
    ASSERT_TRUE(D3DFormatToPixelFormat(D3DFMT_D16, format));
    // The hint takes part in the comparison, so two formats with the same bit layout are unequal
    // until the hint is cleared.
    EXPECT_NE(lockable, format);
    lockable.SetRendererHint(-1);
    EXPECT_EQ(lockable, format);

    // A refused conversion still writes its output: the layout becomes unknown, while the hint
    // keeps the Direct3D number. Callers have to test the return value, since the previous
    // contents are lost.
    EXPECT_FALSE(D3DFormatToPixelFormat(D3DFMT_YUY2, format));
    EXPECT_EQ(format.GetFormat(), NiPixelFormat::FORMAT_UNKNOWN);
    EXPECT_EQ(format.GetRendererHint(), static_cast<std::int32_t>(D3DFMT_YUY2));
}

// RGB888 is stored with a filler byte as X8R8G8B8, not in the 24-bit format. Palette indexes have
// no device format, and TEX_NUM, one past the last index, is accepted and gives D3DFMT_UNKNOWN.
TEST(NiDX9Formats, TextureFormatIndexesMapToDirect3DFormats) {
    EXPECT_EQ(GetD3DFormatOfTextureFormat(TEX_RGB555), D3DFMT_X1R5G5B5);
    EXPECT_EQ(GetD3DFormatOfTextureFormat(TEX_RGB888), D3DFMT_X8R8G8B8);
    EXPECT_EQ(GetD3DFormatOfTextureFormat(TEX_PAL8), D3DFMT_UNKNOWN);
    EXPECT_EQ(GetD3DFormatOfTextureFormat(TEX_PALA8), D3DFMT_UNKNOWN);
    EXPECT_EQ(GetD3DFormatOfTextureFormat(TEX_BUMPLUMA556), D3DFMT_L6V5U5);
    EXPECT_EQ(GetD3DFormatOfTextureFormat(TEX_RGBA128F), D3DFMT_A32B32G32R32F);
    EXPECT_EQ(GetD3DFormatOfTextureFormat(TEX_NUM), D3DFMT_UNKNOWN);
}

} // namespace
