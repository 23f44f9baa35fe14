// The choice of a texture's device format from its image and preferences, the engine
// format -> device format mapping and the names of device results.

#include "engine/renderer_dx9/NiDX9FormatChoice.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/renderer_dx9/NiDX9ErrorName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>

namespace {

// A format table with the listed entries present (all of them when the list is empty).
class FormatTable {
public:
    // Builds every entry that has a device format, then removes those not listed. An empty list
    // therefore means a full table, so a table with no entries at all cannot be asked for this
    // way.
    explicit FormatTable(std::initializer_list<std::uint32_t> present = {}) {
        for (std::uint32_t index = 0; index < TEX_NUM; ++index) {
            const D3DFORMAT format = GetD3DFormatOfTextureFormat(index);
            // Some engine indexes, the palette ones for example, have no device format. Their
            // entries stay null, which a table's readers must take as not available.
            if (format == D3DFMT_UNKNOWN) {
                continue;
            }
            m_akFormats[index] = std::make_unique<NiPixelFormat>();
            D3DFormatToPixelFormat(format, *m_akFormats[index]);
            // Each entry carries its own table index, so a format picked from the table can be
            // traced back to its slot.
            m_akFormats[index]->SetExtraData(index);
        }
        if (present.size() != 0) {
            for (std::uint32_t index = 0; index < TEX_NUM; ++index) {
                if (std::find(present.begin(), present.end(), index) == present.end()) {
                    m_akFormats[index].reset();
                }
            }
        }
        // The raw pointers are taken last, once the owned entries are final. Taken before the
        // removal above, they would point at freed formats.
        for (std::uint32_t index = 0; index < TEX_NUM; ++index) {
            m_apkTable[index] = m_akFormats[index].get();
        }
    }
    // Gives out a pointer into this object, so the FormatTable must outlive every use of the
    // result.
    NiDX9FormatTable Get() const { return m_apkTable.data(); }
    // Both arrays have to change together: clearing just the owner would leave a dangling pointer
    // in the table.
    void Remove(std::uint32_t index) {
        m_akFormats[index].reset();
        m_apkTable[index] = nullptr;
    }

private:
    std::array<std::unique_ptr<NiPixelFormat>, TEX_NUM> m_akFormats;
    std::array<const NiPixelFormat*, TEX_NUM> m_apkTable{};
};

NiTexture::FormatPrefs Prefs(std::uint32_t layout, std::uint32_t alpha,
                             std::uint32_t mip = NiTexture::MIP_DEFAULT) {
    NiTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = layout;
    prefs.m_eAlphaFmt = alpha;
    prefs.m_eMipMapped = mip;
    return prefs;
}

// The renderer hint of a table entry is its Direct3D format number. A null choice becomes
// D3DFMT_UNKNOWN, so that no match can be compared like any other result.
D3DFORMAT D3DOf(const NiPixelFormat* format) {
    return format ? static_cast<D3DFORMAT>(format->GetRendererHint()) : D3DFMT_UNKNOWN;
}

// Choosing a source format depends on what the image converter can produce, so one is installed
// for each test and taken away afterwards. The render format tests do without it, as no image is
// converted there.
class FormatChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { NiImageConverter::SetImageConverter(new NiDevImageConverter); }
    void TearDown() override { NiImageConverter::SetImageConverter(nullptr); }
};

} // namespace

// Runs against a full table, so each row shows the first choice for its image and preferences and
// not a fallback.
TEST_F(FormatChoiceTest, SourceFormatsFollowTheImageAndThePreferences) {
    struct Case {
        const char* m_pcName;
        NiPixelFormat m_kSource;
        NiTexture::FormatPrefs m_kPrefs;
        D3DFORMAT m_eExpected;
    };
    // Compression is kept but not created: a DXT5 image stays DXT5 under the compressed and
    // default layouts, while an RGB image asking for compression gets 32 bits. Asking for 32 or 16
    // bits unpacks a DXT image. With a bump preference the source decides, RGBA giving X8L8V8U8
    // and RGB giving V8U8.
    const Case cases[] = {
        {"rgb 16-bit", NiPixelFormat::RGB24, Prefs(LAYOUT_HIGH_COLOR_16, ALPHA_NONE),
         D3DFMT_R5G6B5},
        {"rgb 32-bit", NiPixelFormat::RGB24, Prefs(LAYOUT_TRUE_COLOR_32, ALPHA_NONE),
         D3DFMT_X8R8G8B8},
        {"rgb default", NiPixelFormat::RGB24, Prefs(LAYOUT_DEFAULT, NiTexture::ALPHA_DEFAULT),
         D3DFMT_X8R8G8B8},
        {"rgb compressed", NiPixelFormat::RGB24, Prefs(LAYOUT_COMPRESSED, ALPHA_NONE),
         D3DFMT_X8R8G8B8},
        {"rgba binary 16", NiPixelFormat::RGBA32, Prefs(LAYOUT_HIGH_COLOR_16, ALPHA_BINARY),
         D3DFMT_A1R5G5B5},
        {"rgba smooth 16", NiPixelFormat::RGBA32, Prefs(LAYOUT_HIGH_COLOR_16, ALPHA_SMOOTH),
         D3DFMT_A4R4G4B4},
        {"rgba 32", NiPixelFormat::RGBA32, Prefs(LAYOUT_TRUE_COLOR_32, ALPHA_SMOOTH),
         D3DFMT_A8R8G8B8},
        {"dxt5 compressed", NiPixelFormat::DXT5, Prefs(LAYOUT_COMPRESSED, ALPHA_SMOOTH),
         D3DFMT_DXT5},
        {"dxt5 default", NiPixelFormat::DXT5, Prefs(LAYOUT_DEFAULT, NiTexture::ALPHA_DEFAULT),
         D3DFMT_DXT5},
        {"dxt5 32-bit", NiPixelFormat::DXT5, Prefs(LAYOUT_TRUE_COLOR_32, ALPHA_SMOOTH),
         D3DFMT_A8R8G8B8},
        {"dxt1 16-bit", NiPixelFormat::DXT1, Prefs(LAYOUT_HIGH_COLOR_16, ALPHA_NONE),
         D3DFMT_A4R4G4B4},
        {"bump", NiPixelFormat::BUMP16, Prefs(LAYOUT_DEFAULT, ALPHA_NONE), D3DFMT_V8U8},
        {"bump preference on rgba", NiPixelFormat::RGBA32, Prefs(LAYOUT_BUMPMAP, ALPHA_NONE),
         D3DFMT_X8L8V8U8},
        {"bump preference on rgb", NiPixelFormat::RGB24, Prefs(LAYOUT_BUMPMAP, ALPHA_NONE),
         D3DFMT_V8U8},
    };
    const FormatTable table;
    for (const Case& c : cases) {
        EXPECT_EQ(D3DOf(ChooseSourceFormat(c.m_kSource, c.m_kPrefs, table.Get())), c.m_eExpected)
            << c.m_pcName;
    }
}

// Thins out the table step by step to show which format is tried next, down to the point where
// nothing fits.
TEST_F(FormatChoiceTest, SourceFormatsFallBackAlongTheirOrder) {
    // Without 5-6-5 the 16-bit preference takes 5-5-5; without any opaque format the
    // alpha formats stand in.
    FormatTable table;
    table.Remove(TEX_RGB565);
    const NiTexture::FormatPrefs prefs = Prefs(LAYOUT_HIGH_COLOR_16, ALPHA_NONE);
    EXPECT_EQ(D3DOf(ChooseSourceFormat(NiPixelFormat::RGB24, prefs, table.Get())), D3DFMT_X1R5G5B5);
    const FormatTable alphaOnly({TEX_RGBA4444});
    EXPECT_EQ(D3DOf(ChooseSourceFormat(NiPixelFormat::RGB24, prefs, alphaOnly.Get())),
              D3DFMT_A4R4G4B4);
    // DXT1 is present, but an RGB image cannot be converted to it. With no other entry left the
    // answer is null, which callers must be ready for.
    const FormatTable none({TEX_DXT1});
    EXPECT_EQ(ChooseSourceFormat(NiPixelFormat::RGB24, prefs, none.Get()), nullptr);
    // An entry the converter cannot reach is passed over: DXT images are never made.
    const FormatTable dxtOnly({TEX_DXT5, TEX_RGBA8888});
    // DXT5 suits the compressed preference and is in the table, yet the source is RGBA and would
    // have to be compressed. The choice moves on to the 32-bit alpha format.
    EXPECT_EQ(D3DOf(ChooseSourceFormat(NiPixelFormat::RGBA32,
                                       Prefs(LAYOUT_COMPRESSED, ALPHA_SMOOTH), dxtOnly.Get())),
              D3DFMT_A8R8G8B8);
}

// A render target is filled by the device and not from an image, so the preferences and the table
// alone decide. Compressed layouts can therefore yield DXT formats here, where a plain RGB source
// image could not.
TEST(RenderFormatTest, RenderFormatsFollowTheTable) {
    struct Case {
        NiTexture::FormatPrefs m_kPrefs;
        std::initializer_list<std::uint32_t> m_kPresent;
        D3DFORMAT m_eExpected;
    };
    // An empty list stands for a full table; the other lists force a fallback. The second row has
    // no X8R8G8B8, and the 32-bit alpha format is taken ahead of opaque 5-6-5. A fallback can also
    // go up in size, as where smooth 16-bit colour ends at A8R8G8B8. An alpha value of 7 or a
    // layout of 99 matches no rule and gives D3DFMT_UNKNOWN even with every format present.
    const Case cases[] = {
        {Prefs(LAYOUT_TRUE_COLOR_32, ALPHA_NONE), {}, D3DFMT_X8R8G8B8},
        {Prefs(LAYOUT_TRUE_COLOR_32, ALPHA_NONE), {TEX_RGBA8888, TEX_RGB565}, D3DFMT_A8R8G8B8},
        {Prefs(LAYOUT_DEFAULT, NiTexture::ALPHA_DEFAULT), {}, D3DFMT_X8R8G8B8},
        {Prefs(LAYOUT_TRUE_COLOR_32, ALPHA_BINARY), {TEX_RGBA5551, TEX_RGBA4444}, D3DFMT_A1R5G5B5},
        {Prefs(LAYOUT_TRUE_COLOR_32, ALPHA_SMOOTH), {TEX_RGBA4444}, D3DFMT_A4R4G4B4},
        {Prefs(LAYOUT_HIGH_COLOR_16, ALPHA_NONE), {}, D3DFMT_R5G6B5},
        {Prefs(LAYOUT_HIGH_COLOR_16, ALPHA_BINARY), {}, D3DFMT_A1R5G5B5},
        {Prefs(LAYOUT_HIGH_COLOR_16, ALPHA_SMOOTH), {TEX_RGBA8888}, D3DFMT_A8R8G8B8},
        {Prefs(LAYOUT_COMPRESSED, ALPHA_SMOOTH), {}, D3DFMT_DXT3},
        {Prefs(LAYOUT_COMPRESSED, ALPHA_NONE), {}, D3DFMT_DXT1},
        {Prefs(LAYOUT_BUMPMAP, ALPHA_NONE), {TEX_BUMP88, TEX_BUMPLUMA556}, D3DFMT_V8U8},
        {Prefs(LAYOUT_SINGLE_COLOR_8, ALPHA_SMOOTH), {}, D3DFMT_A8},
        {Prefs(LAYOUT_SINGLE_COLOR_8, ALPHA_NONE), {}, D3DFMT_L8},
        {Prefs(LAYOUT_SINGLE_COLOR_16, ALPHA_NONE), {TEX_RG32F}, D3DFMT_G16R16F},
        {Prefs(LAYOUT_FLOAT_COLOR_128, ALPHA_NONE), {TEX_RGBA64F}, D3DFMT_A16B16G16R16F},
        {Prefs(LAYOUT_TRUE_COLOR_32, 7), {}, D3DFMT_UNKNOWN},
        {Prefs(99, ALPHA_NONE), {}, D3DFMT_UNKNOWN},
    };
    // The rows have no names, so this counts them from zero to identify a failing one in the
    // message.
    int line = 0;
    for (const Case& c : cases) {
        const FormatTable table(c.m_kPresent);
        EXPECT_EQ(D3DOf(ChooseRenderFormat(c.m_kPrefs, table.Get())), c.m_eExpected)
            << "case " << line;
        ++line;
    }
}

TEST(PixelFormatMappingTest, EngineFormatsNameTheirDeviceFormats) {
    struct Case {
        NiPixelFormat m_kFormat;
        D3DFORMAT m_eExpected;
    };
    using namespace NiPixelFormatChannels;
    // The two naming schemes run in opposite directions: the engine lists channels from the lowest
    // bits, Direct3D from the highest. BGRA8888 is therefore A8R8G8B8, and RGBA32 is A8B8G8R8. A
    // 32-bit RGB layout with filler in its last eight bits maps to the X8 format, and a bit count
    // that fits no layout, such as 13, to D3DFMT_UNKNOWN.
    const Case cases[] = {
        {NiPixelFormat::BGRA8888, D3DFMT_A8R8G8B8},
        {NiPixelFormat::RGBA32, D3DFMT_A8B8G8R8},
        {NiPixelFormat::BGR565, D3DFMT_R5G6B5},
        {NiPixelFormat::BGRA16, D3DFMT_A1R5G5B5},
        {NiPixelFormat::BGRA4444, D3DFMT_A4R4G4B4},
        {NiPixelFormat::BGR888, D3DFMT_R8G8B8},
        {NiPixelFormat::DXT1, D3DFMT_DXT1},
        {NiPixelFormat::DXT5, D3DFMT_DXT5},
        {NiPixelFormat::PAL8, D3DFMT_P8},
        {NiPixelFormat::BUMP16, D3DFMT_V8U8},
        {NiPixelFormat::BUMPLUMA32, D3DFMT_X8L8V8U8},
        {NiPixelFormat(NiPixelFormat::FORMAT_RGB, 32, B(8), G(8), R(8), kFiller), D3DFMT_X8R8G8B8},
        {NiPixelFormat(NiPixelFormat::FORMAT_RGB, 13), D3DFMT_UNKNOWN},
        {NiPixelFormat(NiPixelFormat::FORMAT_UNKNOWN, 32), D3DFMT_UNKNOWN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PixelFormatToD3DFormat(c.m_kFormat), c.m_eExpected);
    }
    // The renderer hint answers first; every depth layout maps back to itself.
    for (const D3DFORMAT depth :
         {D3DFMT_D16, D3DFMT_D15S1, D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D24X4S4, D3DFMT_D32}) {
        NiPixelFormat format;
        D3DFormatToPixelFormat(depth, format);
        EXPECT_EQ(PixelFormatToD3DFormat(format), depth);
        // Clearing the hint forces the lookup to compare the layout itself. The lockable 16-bit
        // depth format is not in this list because its layout equals that of D3DFMT_D16, so
        // without a hint the two cannot be told apart.
        format.SetRendererHint(-1);
        EXPECT_EQ(PixelFormatToD3DFormat(format), depth);
    }
}

// The lookup names failures. A code it does not know and the success code D3D_OK both give
// "UNKNOWN!", so the text cannot be used to tell success from failure.
TEST(ErrorNameTest, ResultsHaveTheirNames) {
    EXPECT_STREQ(GetD3DErrorName(D3DERR_INVALIDCALL), "D3DERR_INVALIDCALL");
    EXPECT_STREQ(GetD3DErrorName(E_OUTOFMEMORY), "E_OUTOFMEMORY");
    EXPECT_STREQ(GetD3DErrorName(D3DERR_OUTOFVIDEOMEMORY), "D3DERR_OUTOFVIDEOMEMORY");
    EXPECT_STREQ(GetD3DErrorName(static_cast<HRESULT>(0x80001234u)), "UNKNOWN!");
    EXPECT_STREQ(GetD3DErrorName(D3D_OK), "UNKNOWN!");
}
