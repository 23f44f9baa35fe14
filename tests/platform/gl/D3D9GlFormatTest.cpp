// Golden 64 x 64 images of every texture format the renderer picks: a texture whose four
// quadrants hold four texels (or 4 x 4 blocks) is drawn over the whole back buffer with
// bilinear filtering and Direct3D 9's half-pixel alignment, so each pixel must be exactly
// its texel as Direct3D reads it (the expected images are worked out from the formats'
// definitions, not recorded).

#include "tests/platform/gl/GlDeviceFixture.h"

#include <array>
#include <ostream>
#include <string>

namespace {

// Turns a static table of FormatCase entries into one parameterised test each: the four byte units
// of an entry are tiled over the quadrants of a managed texture, the texture is drawn one texel to
// a pixel, and each quadrant of the back buffer is compared with its expected A8R8G8B8 value. The
// builder functions pack texels and DXT blocks in the byte order of locked texture memory, and the
// length of what they return also serves as the step between units. A second test, on the same
// device fixture, fills the six faces of a cube map, draws one strip per axis and checks which
// face answered. Both unbind and release their texture before reading the image back.
struct FormatCase {
    const char* m_pcName;
    D3DFORMAT m_eFormat;
    // The bytes of one texel (or one 4 x 4 block) of each quadrant: top left, top right,
    // bottom left, bottom right.
    std::array<std::vector<std::uint8_t>, 4> m_akTexels;
    // What Direct3D reads there, as A8R8G8B8.
    std::array<std::uint32_t, 4> m_auiExpected;
    // Slack handed to CountOff for all four quadrants. An entry that leaves it out gets 1; the
    // bump formats give 2, because signed steps rarely land on whole 8-bit ones: 64 in V8U8 reads
    // as 64 / 127 x 255 = 128.5, expected as 0x80.
    int m_iTolerance = 1;
};

// Low byte first, as a 16-bit texel lies in memory: 0xF800 becomes 00 F8.
std::vector<std::uint8_t> Word16(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

// Lowest byte first, so an A8R8G8B8 value lies in memory as blue, green, red, alpha: 0x8000FF00
// becomes 00 FF 00 80.
std::vector<std::uint8_t> Word32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// Takes ints so that signed texels can be written as they are meant; the cast wraps modulo 256,
// which makes -128 the byte 0x80.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int value : values) {
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

// A DXT colour block of one colour: endpoints c0 and c1 with every index `index`.
std::vector<std::uint8_t> ColourBlock(std::uint16_t c0, std::uint16_t c1, std::uint8_t index) {
    // The order of the endpoints chooses the DXT1 mode: c0 > c1 gives four opaque colours, c0 <=
    // c1 gives three colours and a transparent black at index 3. That is why (0x0000, 0xFFFF, 3)
    // is expected as 0x00000000.
    std::vector<std::uint8_t> block = Word16(c0);
    const std::vector<std::uint8_t> second = Word16(c1);
    block.insert(block.end(), second.begin(), second.end());
    // One byte holds the four 2-bit indices of a row, and multiplying by 0x55 repeats the index in
    // each: 3 x 0x55 = 0xFF. The index must be 0 to 3.
    const std::uint8_t row = static_cast<std::uint8_t>(index * 0x55);
    block.insert(block.end(), {row, row, row, row});
    return block;
}

// Builds 16 bytes: eight of explicit alpha, two texels to a byte, then the colour block.
// Multiplying by 0x11 puts the same four bits in both halves, so 0x8 fills the bytes with 0x88;
// alpha4 must be at most 0xF.
std::vector<std::uint8_t> Dxt3Block(std::uint8_t alpha4, std::uint16_t colour) {
    std::vector<std::uint8_t> block(8, static_cast<std::uint8_t>(alpha4 * 0x11));
    const std::vector<std::uint8_t> c = ColourBlock(colour, 0x0000, 0);
    block.insert(block.end(), c.begin(), c.end());
    return block;
}

// Builds 16 bytes: two alpha endpoints, six bytes of 3-bit indices, then the colour block. Index 0
// names the first endpoint in either endpoint order, so an alpha of 0, equal to the second
// endpoint, works too.
std::vector<std::uint8_t> Dxt5Block(std::uint8_t alpha, std::uint16_t colour) {
    // Alpha endpoints (alpha, 0) with every 3-bit index 0 picks `alpha`.
    std::vector<std::uint8_t> block = {alpha, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<std::uint8_t> c = ColourBlock(colour, 0x0000, 0);
    block.insert(block.end(), c.begin(), c.end());
    return block;
}

// GoogleTest finds this through the argument's namespace and names the case in its messages
// instead of dumping the bytes of the struct; it has to stay in the namespace of FormatCase.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.m_pcName;
}

const std::vector<FormatCase>& Cases() {
    // Narrow channels widen as n / max x 255: the alpha 8 of A4R4G4B4 becomes 8 / 15 x 255 = 0x88.
    // In L6V5U5 the word 0x8010 holds U = -16, clamped to 0, V = 0 and luminance 32, which is 32 /
    // 63 x 255 = 129.5, expected as 0x82.
    static const std::vector<FormatCase> cases = {
        {"A8R8G8B8",
         D3DFMT_A8R8G8B8,
         {Word32(0xFFFF0000), Word32(0x8000FF00), Word32(0x400000FF), Word32(0x00FFFFFF)},
         {0xFFFF0000, 0x8000FF00, 0x400000FF, 0x00FFFFFF}},
        {"X8R8G8B8 (padding ignored)",
         D3DFMT_X8R8G8B8,
         {Word32(0x12FF0000), Word32(0x0000FF00), Word32(0x340000FF), Word32(0x00808080)},
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080}},
        {"R5G6B5",
         D3DFMT_R5G6B5,
         {Word16(0xF800), Word16(0x07E0), Word16(0x001F), Word16(0xFFFF)},
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}},
        {"X1R5G5B5",
         D3DFMT_X1R5G5B5,
         {Word16(0x7C00), Word16(0x03E0), Word16(0x001F), Word16(0x7FFF)},
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}},
        {"A1R5G5B5",
         D3DFMT_A1R5G5B5,
         {Word16(0xFC00), Word16(0x03E0), Word16(0x801F), Word16(0xFFFF)},
         {0xFFFF0000, 0x0000FF00, 0xFF0000FF, 0xFFFFFFFF}},
        {"A4R4G4B4",
         D3DFMT_A4R4G4B4,
         {Word16(0xFF00), Word16(0x80F0), Word16(0x400F), Word16(0x0FFF)},
         {0xFFFF0000, 0x8800FF00, 0x440000FF, 0x00FFFFFF}},
        {"L8",
         D3DFMT_L8,
         {Bytes({0x00}), Bytes({0x40}), Bytes({0x80}), Bytes({0xFF})},
         {0xFF000000, 0xFF404040, 0xFF808080, 0xFFFFFFFF}},
        {"A8",
         D3DFMT_A8,
         {Bytes({0x00}), Bytes({0x40}), Bytes({0x80}), Bytes({0xFF})},
         {0x00000000, 0x40000000, 0x80000000, 0xFF000000}},
        {"A8L8",
         D3DFMT_A8L8,
         {Bytes({0x20, 0xFF}), Bytes({0x40, 0x80}), Bytes({0x80, 0x00}), Bytes({0xFF, 0x40})},
         {0xFF202020, 0x80404040, 0x00808080, 0x40FFFFFF}},
        {"DXT1",
         D3DFMT_DXT1,
         {ColourBlock(0xF800, 0x0000, 0), ColourBlock(0x07E0, 0x0000, 0),
          ColourBlock(0x001F, 0x0000, 0), ColourBlock(0x0000, 0xFFFF, 3)},
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000}},
        {"DXT3",
         D3DFMT_DXT3,
         {Dxt3Block(0xF, 0xF800), Dxt3Block(0x8, 0x07E0), Dxt3Block(0x0, 0x001F),
          Dxt3Block(0x4, 0xFFFF)},
         {0xFFFF0000, 0x8800FF00, 0x000000FF, 0x44FFFFFF}},
        {"DXT5",
         D3DFMT_DXT5,
         {Dxt5Block(0xFF, 0xF800), Dxt5Block(0x80, 0x07E0), Dxt5Block(0x00, 0x001F),
          Dxt5Block(0x40, 0xFFFF)},
         {0xFFFF0000, 0x8000FF00, 0x000000FF, 0x40FFFFFF}},
        // Bump formats: signed U and V (read as red and green, negative values clamp to 0
        // on the way out), luminance as blue, missing channels 1.
        {"V8U8",
         D3DFMT_V8U8,
         {Bytes({127, 0}), Bytes({0, 127}), Bytes({-128, 64}), Bytes({0, 0})},
         {0xFFFF00FF, 0xFF00FFFF, 0xFF0080FF, 0xFF0000FF},
         2},
        {"Q8W8V8U8",
         D3DFMT_Q8W8V8U8,
         {Bytes({127, 0, 0, 127}), Bytes({0, 127, 0, 64}), Bytes({0, 0, 127, 127}),
          Bytes({-128, -128, -128, 127})},
         {0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0xFF000000},
         2},
        {"X8L8V8U8",
         D3DFMT_X8L8V8U8,
         {Bytes({127, 0, 0, 0x55}), Bytes({0, 127, 0x80, 0}), Bytes({0, 0, 255, 0}),
          Bytes({-128, -128, 0, 0})},
         {0xFFFF0000, 0xFF00FF80, 0xFF0000FF, 0xFF000000},
         2},
        {"L6V5U5",
         D3DFMT_L6V5U5,
         {Word16(0x000F), Word16(0xFC00 | (15 << 5)), Word16(0x8000 | 0x0010), Word16(0x0000)},
         {0xFFFF0000, 0xFF00FFFF, 0xFF000082, 0xFF000000},
         2},
    };
    return cases;
}

class GlFormatTest : public GlDeviceTest, public ::testing::WithParamInterface<FormatCase> {};

} // namespace

TEST_P(GlFormatTest, GoldenImage) {
    const FormatCase& c = GetParam();
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(m_pkDevice->CreateTexture(kSize, kSize, 1, 0, c.m_eFormat, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // DXT data is addressed in 4 x 4 blocks and its Pitch spans one row of blocks, so the loops
    // below then run over a quarter as many units per side.
    const bool blocks =
        c.m_eFormat == D3DFMT_DXT1 || c.m_eFormat == D3DFMT_DXT3 || c.m_eFormat == D3DFMT_DXT5;
    const std::uint32_t units = blocks ? kSize / 4 : kSize; // texels or blocks per side
    for (std::uint32_t y = 0; y < units; ++y) {
        // Rows are stepped by Pitch, not by the units' own size, since a locked row may be padded.
        auto* row = static_cast<std::uint8_t*>(locked.pBits) +
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(locked.Pitch);
        for (std::uint32_t x = 0; x < units; ++x) {
            // The lower half adds 2 and the right half adds 1, matching the order of m_akTexels:
            // with 16 blocks a side, x = 3, y = 8 gives 2, bottom left.
            const std::vector<std::uint8_t>& unit =
                c.m_akTexels[(y >= units / 2 ? 2 : 0) + (x >= units / 2 ? 1 : 0)];
            // The unit's length is the step in x, so an entry must supply exactly the bytes of one
            // texel or block of its format: 1 for L8, 16 for DXT5.
            std::memcpy(row + x * unit.size(), unit.data(), unit.size());
        }
    }
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);

    // No entry expects this colour, so pixels the quad fails to cover stand out.
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456, 1.0f, 0);
    m_pkDevice->SetTexture(0, texture);
    // Both operations pass the texture through unchanged. Alpha needs its own one, because the
    // expected values check alpha as well as colour.
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    // Linear filtering makes the alignment part of the test: a sample off the texel centre would
    // mix the colours of two quadrants along their border.
    m_pkDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    m_pkDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    DrawScreenQuad(0, 0, kSize, kSize, 0xFFFFFFFF);
    m_pkDevice->SetTexture(0, nullptr);
    texture->Release();

    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    // The rectangles below are half open, from the first corner up to but not including the
    // second, so the four of them meet at h without overlapping. Each failure message prints the
    // first pixel of its quadrant.
    const std::uint32_t h = kSize / 2;
    EXPECT_EQ(CountOff(pixels, kSize, 0, 0, h, h, c.m_auiExpected[0], c.m_iTolerance), 0u)
        << std::hex << pixels[0];
    EXPECT_EQ(CountOff(pixels, kSize, h, 0, kSize, h, c.m_auiExpected[1], c.m_iTolerance), 0u)
        << std::hex << pixels[h];
    EXPECT_EQ(CountOff(pixels, kSize, 0, h, h, kSize, c.m_auiExpected[2], c.m_iTolerance), 0u)
        << std::hex << pixels[h * kSize];
    EXPECT_EQ(CountOff(pixels, kSize, h, h, kSize, kSize, c.m_auiExpected[3], c.m_iTolerance), 0u)
        << std::hex << pixels[h * kSize + h];
}

INSTANTIATE_TEST_SUITE_P(Formats, GlFormatTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                             // The name stops at the first space, so "X8R8G8B8 (padding ignored)"
                             // becomes X8R8G8B8. GoogleTest takes only letters, digits and
                             // underscores and wants each name once, so a new entry needs a first
                             // word of its own.
                             std::string name;
                             for (const char* p = info.param.m_pcName; *p && *p != ' '; ++p) {
                                 name += *p;
                             }
                             return name;
                         });

// A cube map's six faces, each of one colour, looked up along the six axes.
TEST_F(GlDeviceTest, CubeMapFacesFollowTheAxes) {
    // Indexed by D3DCUBEMAP_FACES, which runs +X, -X, +Y, -Y, +Z, -Z; kAxes keeps the same order,
    // so one index ties a face, its colour and its direction together.
    static constexpr std::uint32_t kFaceColours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                                      0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(m_pkDevice->CreateCubeTexture(4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube),
              D3D_OK);
    for (std::uint32_t face = 0; face < 6; ++face) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), 0, &locked, nullptr, 0),
                  D3D_OK);
        for (std::uint32_t y = 0; y < 4; ++y) {
            // Pitch counts bytes, so it is added to a byte pointer before the cast to 32-bit
            // texels.
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                                 y * static_cast<std::uint32_t>(locked.Pitch));
            for (std::uint32_t x = 0; x < 4; ++x) {
                row[x] = kFaceColours[face];
            }
        }
        cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), 0);
    }
    // The members follow the order the FVF below demands: position with rhw, then three texture
    // coordinates. Its size is passed as the stride.
    struct CubeVertex {
        float x, y, z, rhw;
        float s, t, r;
    };
    static constexpr float kAxes[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                          {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    m_pkDevice->SetTexture(0, cube);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // A coordinate set has two floats unless told otherwise; a cube lookup needs a direction of
    // three.
    m_pkDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX(1) | D3DFVF_TEXCOORDSIZE3(0));
    for (int face = 0; face < 6; ++face) {
        // Each face gets ten columns, moved by half a pixel because Direct3D 9 puts pixel centres
        // on whole numbers: face 2 spans 19.5 to 29.5 and covers columns 20 to 29.
        const float x1 = static_cast<float>(face * 10) - 0.5f;
        const float x2 = x1 + 10.0f;
        const float* a = kAxes[face];
        // All four corners carry the same direction, so interpolation leaves it unchanged and the
        // whole strip reads the centre of one face.
        const CubeVertex quad[4] = {{x1, -0.5f, 0, 1, a[0], a[1], a[2]},
                                    {x2, -0.5f, 0, 1, a[0], a[1], a[2]},
                                    {x1, 63.5f, 0, 1, a[0], a[1], a[2]},
                                    {x2, 63.5f, 0, 1, a[0], a[1], a[2]}};
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(CubeVertex)),
                  D3D_OK);
    }
    m_pkDevice->SetTexture(0, nullptr);
    cube->Release();
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    for (std::uint32_t face = 0; face < 6; ++face) {
        EXPECT_EQ(CountOff(pixels, kSize, face * 10, 0, face * 10 + 10, kSize, kFaceColours[face]),
                  0u)
            << "face " << face << std::hex << " " << pixels[32 * kSize + face * 10 + 5];
    }
}
