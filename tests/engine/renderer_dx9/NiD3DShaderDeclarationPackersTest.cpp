// The conversion table: every (output type, source data type) family, the fill values
// of missing sources, and the output types packed as normalized, packed or half floats.

#include "engine/renderer_dx9/NiD3DShaderDeclaration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using PackD = NiD3DShaderDeclaration;

// Builds the conversion table before each test and drops it afterwards, so GetPacker lookups work
// on a live table. TableShape shuts the table down itself, and TearDown then does it again, so
// ShutdownPackers has to accept a table that is already gone.
class PackersTest : public ::testing::Test {
protected:
    void SetUp() override { PackD::InitializePackers(); }
    void TearDown() override { PackD::ShutdownPackers(); }

    // Runs one cell over `count` vertices of `source` (null: a missing array) into an
    // output of stride 20 prefilled with 0xCD; returns the output bytes and the result.
    template <class T>
    std::vector<std::uint8_t> Run(std::uint32_t output, std::uint32_t sourceType,
                                  const std::vector<T>& source, std::uint32_t components,
                                  std::uint32_t count, std::uint32_t& written,
                                  const std::uint16_t* map = nullptr, bool missing = false) {
        // The widest output, FLOAT4, takes 16 of the 20 bytes of stride, so at least four bytes
        // per vertex stay as prefill. A 0xCD byte found afterwards means the packer did not write
        // there.
        std::vector<std::uint8_t> out(20 * count, 0xCD);
        PackD::PackingParameters p;
        p.m_eOutputType = output;
        p.m_eSourceType = sourceType;
        p.m_usVertexCount = static_cast<std::uint16_t>(count);
        p.m_pusVertexMap = map;
        // The flag is separate from an empty vector because data() of an empty vector need not be
        // null.
        p.m_pvSource = missing ? nullptr : source.data();
        // Size and stride are equal, so source vertices lie back to back. Callers passing raw
        // bytes give the byte count as the component count, since sizeof(T) is then 1.
        p.m_uiSourceSize = p.m_uiSourceStride = static_cast<std::uint32_t>(sizeof(T)) * components;
        p.m_uiOutputSize = PackD::GetTypeSize(output);
        p.m_uiOutputStride = 20;
        p.m_pvDestination = out.data();
        // A pair without a function yields 0 here, the same as a function that writes nothing.
        // Tests that care about the difference call GetPacker themselves.
        const PackD::PackFunction function = PackD::GetPacker(output, sourceType);
        written = function ? function(p) : 0;
        return out;
    }

    // Copies the bytes out instead of casting the pointer, so the offset needs no alignment. The
    // caller keeps at + sizeof(T) within the buffer.
    template <class T> static T Get(const std::vector<std::uint8_t>& bytes, std::size_t at) {
        T value;
        std::memcpy(&value, bytes.data() + at, sizeof(T));
        return value;
    }
};

TEST_F(PackersTest, FloatOutputsCopyAndZeroTheRest) {
    std::uint32_t written = 0;
    auto out = Run<float>(PackD::SPTYPE_FLOAT4, PackD::SDT_FLOAT2, {0.25f, 0.75f}, 2, 1, written);
    // The written count includes the filled components: four floats of 4 bytes, though the source
    // has two.
    EXPECT_EQ(written, 16u);
    EXPECT_EQ(Get<float>(out, 0), 0.25f);
    EXPECT_EQ(Get<float>(out, 4), 0.75f);
    EXPECT_EQ(Get<float>(out, 8), 0.0f);
    EXPECT_EQ(Get<float>(out, 12), 0.0f);
    EXPECT_EQ(out[16], 0xCD); // the stride's rest is left alone

    // A narrower output drops the source's third float, and byte 8 still holds the prefill.
    out = Run<float>(PackD::SPTYPE_FLOAT2, PackD::SDT_FLOAT3, {1.0f, 2.0f, 3.0f}, 3, 1, written);
    EXPECT_EQ(written, 8u);
    EXPECT_EQ(Get<float>(out, 0), 1.0f);
    EXPECT_EQ(Get<float>(out, 4), 2.0f);
    EXPECT_EQ(out[8], 0xCD);

    // Through a vertex map.
    const std::uint16_t map[2] = {2, 0};
    // The map gives the source index for each output vertex: output 0 reads source 2 (12) and
    // output 1 reads source 0 (10), which lands one stride later at byte 20.
    out = Run<float>(PackD::SPTYPE_FLOAT1, PackD::SDT_FLOAT1, {10.0f, 11.0f, 12.0f}, 1, 2, written,
                     map);
    EXPECT_EQ(Get<float>(out, 0), 12.0f);
    EXPECT_EQ(Get<float>(out, 20), 10.0f);

    // Blend data carries as many floats as its type says.
    out = Run<float>(PackD::SPTYPE_FLOAT3, PackD::SDT_BLEND2, {0.25f, 0.75f}, 2, 1, written);
    EXPECT_EQ(Get<float>(out, 4), 0.75f);
    EXPECT_EQ(Get<float>(out, 8), 0.0f);

    // A missing array is zeros.
    out = Run<float>(PackD::SPTYPE_FLOAT2, PackD::SDT_FLOAT2, {}, 2, 2, written, nullptr, true);
    // Two vertices of 8 bytes each; the strides between them are not counted. The checks below
    // look at the second vertex, to show that the fill runs over the whole count.
    EXPECT_EQ(written, 16u);
    EXPECT_EQ(Get<float>(out, 20), 0.0f);
    EXPECT_EQ(Get<float>(out, 24), 0.0f);
}

// Runs one component of each integer kind into a single float. Signed types must reach exactly -1
// and 1 at their ends and keep 0 at 0. Dividing -32768 by 32767 would give about -1.00003, which
// misses the 1e-6 tolerance.
TEST_F(PackersTest, IntegerSourcesIntoFloats) {
    struct Case {
        std::uint32_t m_uiSource;
        std::vector<std::uint8_t> m_kBytes; // one component
        float m_fExpected;
    };
    // Stores a value in the machine's own byte order, so that cases of different widths fit in one
    // table.
    auto bytes = [](auto value) {
        std::vector<std::uint8_t> b(sizeof(value));
        std::memcpy(b.data(), &value, sizeof(value));
        return b;
    };
    // Unsigned types map their full range to 0..1: 51 / 255 is 0.2, and 0x80000000 over 0xFFFFFFFF
    // is 0.5 within the tolerance.
    const Case cases[] = {
        {PackD::SDT_INT16_1, bytes(std::int16_t{-32768}), -1.0f},
        {PackD::SDT_INT16_1, bytes(std::int16_t{32767}), 1.0f},
        {PackD::SDT_INT16_1, bytes(std::int16_t{0}), 0.0f},
        {PackD::SDT_UINT16_1, bytes(std::uint16_t{65535}), 1.0f},
        {PackD::SDT_UINT8_1, bytes(std::uint8_t{255}), 1.0f},
        {PackD::SDT_UINT8_1, bytes(std::uint8_t{51}), 0.2f},
        {PackD::SDT_INT8_1, bytes(std::int8_t{-128}), -1.0f},
        {PackD::SDT_INT8_1, bytes(std::int8_t{127}), 1.0f},
        {PackD::SDT_INT32_1, bytes(std::int32_t{-2147483647 - 1}), -1.0f},
        {PackD::SDT_UINT32_1, bytes(std::uint32_t{0x80000000u}), 0.5f},
    };
    for (const Case& c : cases) {
        std::uint32_t written = 0;
        auto out = Run<std::uint8_t>(PackD::SPTYPE_FLOAT1, c.m_uiSource, c.m_kBytes,
                                     static_cast<std::uint32_t>(c.m_kBytes.size()), 1, written);
        EXPECT_EQ(written, 4u);
        // The source type is printed on failure, because the loop would otherwise not tell which
        // row broke.
        EXPECT_NEAR(Get<float>(out, 0), c.m_fExpected, 1e-6f) << c.m_uiSource;
    }
}

TEST_F(PackersTest, ColourOutputs) {
    std::uint32_t written = 0;
    auto out = Run<float>(PackD::SPTYPE_UBYTECOLOR, PackD::SDT_FLOAT4, {1.0f, 0.5f, 0.0f, 1.0f}, 4,
                          1, written);
    // The colour is laid out as 0xAARRGGBB while the floats come as red, green, blue, alpha. 0.5 *
    // 255 is 127.5 and rounds up to 0x80 in the green byte.
    EXPECT_EQ(Get<std::uint32_t>(out, 0), 0xFFFF8000u);
    EXPECT_EQ(written, 4u);
    out =
        Run<float>(PackD::SPTYPE_UBYTECOLOR, PackD::SDT_FLOAT3, {0.0f, 0.0f, 1.0f}, 3, 1, written);
    // With three floats the alpha byte is filled with 0xFF, so the blue of 1.0 gives 0xFF0000FF.
    EXPECT_EQ(Get<std::uint32_t>(out, 0), 0xFF0000FFu);
    // Components outside [0, 1] are clamped rather than spilling into their neighbours.
    out = Run<float>(PackD::SPTYPE_UBYTECOLOR, PackD::SDT_FLOAT4, {1.5f, -0.5f, 0.25f, 2.0f}, 4, 1,
                     written);
    // 1.5 and 2.0 clamp to 0xFF, -0.5 clamps to 0, and 0.25 * 255 = 63.75 rounds to 0x40 in the
    // blue byte.
    EXPECT_EQ(Get<std::uint32_t>(out, 0), 0xFFFF0040u);
    // No colours: opaque white; from 8-bit sources 0xFF bytes.
    out = Run<float>(PackD::SPTYPE_UBYTECOLOR, PackD::SDT_FLOAT4, {}, 4, 1, written, nullptr, true);
    EXPECT_EQ(Get<std::uint32_t>(out, 0), 0xFFFFFFFFu);
    out = Run<std::uint8_t>(PackD::SPTYPE_UBYTECOLOR, PackD::SDT_UINT8_2, {}, 2, 1, written,
                            nullptr, true);
    EXPECT_EQ(Get<std::uint32_t>(out, 0), 0xFFFFFFFFu);
    // One or two floats make no colour.
    out = Run<float>(PackD::SPTYPE_UBYTECOLOR, PackD::SDT_FLOAT2, {1.0f, 1.0f}, 2, 1, written);
    // Nothing is written for this pair, so the prefill must survive untouched.
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(Get<std::uint32_t>(out, 0), 0xCDCDCDCDu);

    out = Run<std::uint16_t>(PackD::SPTYPE_UBYTECOLOR, PackD::SDT_INT16_4,
                             {0x1234, 0x5678, 0x9ABC, 0xDEF0}, 4, 1, written);
    // Each short gives its high byte: 0x12, 0x56, 0x9A and 0xDE. They are placed like the floats,
    // with the fourth component on top as alpha.
    EXPECT_EQ(Get<std::uint32_t>(out, 0), 0xDE12569Au);
    out = Run<std::uint32_t>(PackD::SPTYPE_UBYTECOLOR, PackD::SDT_UINT32_1, {0x11223344u}, 1, 1,
                             written);
    // A single 32-bit integer is taken as a ready-made colour and copied whole. Two of them, tried
    // next, have no colour form.
    EXPECT_EQ(Get<std::uint32_t>(out, 0), 0x11223344u);
    out =
        Run<std::uint32_t>(PackD::SPTYPE_UBYTECOLOR, PackD::SDT_UINT32_2, {1u, 2u}, 2, 1, written);
    EXPECT_EQ(written, 0u);
    out = Run<std::uint8_t>(PackD::SPTYPE_UBYTECOLOR, PackD::SDT_UINT8_3, {1, 2, 3}, 3, 1, written);
    // Bytes are copied in source order without the float path's reordering. The absent fourth byte
    // becomes 0 here, whereas a wholly missing array gives 0xFF bytes.
    EXPECT_EQ((std::vector<std::uint8_t>(out.begin(), out.begin() + 5)),
              (std::vector<std::uint8_t>{1, 2, 3, 0, 0xCD}));
}

TEST_F(PackersTest, ByteAndShortOutputs) {
    std::uint32_t written = 0;
    // Floats truncate toward zero and keep their low bits; a float beyond the 32-bit
    // range saturates first (0x7FFFFF80, the largest such float).
    auto out = Run<float>(PackD::SPTYPE_UBYTE4, PackD::SDT_FLOAT4, {2.9f, -1.0f, 300.0f, 1e20f}, 4,
                          1, written);
    // 2.9 drops to 2, -1 is 0xFF in its low byte, and 300 is 0x12C, whose low byte is 0x2C or 44.
    // 1e20 saturates to 0x7FFFFF80 and leaves 0x80.
    EXPECT_EQ((std::vector<std::uint8_t>(out.begin(), out.begin() + 4)),
              (std::vector<std::uint8_t>{2, 0xFF, 44, 0x80}));
    out = Run<float>(PackD::SPTYPE_SHORT2, PackD::SDT_FLOAT2, {-3.7f, 70000.0f}, 2, 1, written);
    EXPECT_EQ(Get<std::int16_t>(out, 0), -3);
    // Out of range values wrap instead of clamping: 70000 & 0xFFFF is 4464.
    EXPECT_EQ(Get<std::uint16_t>(out, 2), 70000 & 0xFFFF);
    out = Run<std::int32_t>(PackD::SPTYPE_UBYTE4, PackD::SDT_INT32_2, {0x1FF, -1}, 2, 1, written);
    // 0x1FF and -1 both keep 0xFF as their low byte, and the two components the source lacks are
    // 0.
    EXPECT_EQ(Get<std::uint32_t>(out, 0), 0x0000FFFFu);
    out = Run<std::int16_t>(PackD::SPTYPE_SHORT4, PackD::SDT_INT16_2, {-5, 7}, 2, 1, written);
    EXPECT_EQ(Get<std::int16_t>(out, 0), -5);
    EXPECT_EQ(Get<std::int16_t>(out, 2), 7);
    EXPECT_EQ(Get<std::int16_t>(out, 4), 0);
    // Bytes widen as 0-255, signed ones too.
    out = Run<std::int8_t>(PackD::SPTYPE_SHORT2, PackD::SDT_INT8_2, {-1, 5}, 2, 1, written);
    // The source byte of -1 is 0xFF and is read as unsigned, so the short holds 255 and not -1.
    EXPECT_EQ(Get<std::uint16_t>(out, 0), 255u);
    EXPECT_EQ(Get<std::uint16_t>(out, 2), 5u);
    // Blend data has no byte or short form.
    out = Run<float>(PackD::SPTYPE_UBYTE4, PackD::SDT_BLEND4, {1, 2, 3, 4}, 4, 1, written);
    EXPECT_EQ(written, 0u);
    // A missing array is zeros (not white) for UBYTE4.
    out = Run<std::uint8_t>(PackD::SPTYPE_UBYTE4, PackD::SDT_UINT8_4, {}, 4, 1, written, nullptr,
                            true);
    EXPECT_EQ(Get<std::uint32_t>(out, 0), 0u);
}

TEST_F(PackersTest, NormalizedPackedAndHalfOutputs) {
    std::uint32_t written = 0;
    auto out = Run<float>(PackD::SPTYPE_NORMUBYTE4, PackD::SDT_FLOAT4, {1.0f, 0.5f, -1.0f, 2.0f}, 4,
                          1, written);
    EXPECT_EQ(written, 4u);
    // These outputs clamp and round, unlike UBYTE4: 0.5 * 255 = 127.5 becomes 128, -1.0 becomes 0
    // and 2.0 becomes 255.
    EXPECT_EQ((std::vector<std::uint8_t>(out.begin(), out.begin() + 4)),
              (std::vector<std::uint8_t>{255, 128, 0, 255}));
    out = Run<float>(PackD::SPTYPE_NORMSHORT2, PackD::SDT_FLOAT2, {-1.0f, 0.5f}, 2, 1, written);
    // The signed scale is 32767 on both sides, so -1.0 gives -32767 and -32768 is not used. 0.5 *
    // 32767 = 16383.5 rounds to 16384.
    EXPECT_EQ(Get<std::int16_t>(out, 0), -32767);
    EXPECT_EQ(Get<std::int16_t>(out, 2), 16384);
    out = Run<std::uint8_t>(PackD::SPTYPE_NORMUSHORT2, PackD::SDT_UINT8_2, {255, 0}, 2, 1, written);
    // The byte is normalised first and then scaled, so 255 fills the full 16-bit range instead of
    // staying 255.
    EXPECT_EQ(Get<std::uint16_t>(out, 0), 65535u);
    EXPECT_EQ(Get<std::uint16_t>(out, 2), 0u);
    out = Run<float>(PackD::SPTYPE_UDEC3, PackD::SDT_FLOAT3, {1.0f, 0.0f, 0.5f}, 3, 1, written);
    // Three unsigned 10-bit fields start at bits 0, 10 and 20. 0.5 * 1023 = 511.5 rounds to 512 in
    // the third.
    EXPECT_EQ(Get<std::uint32_t>(out, 0), 1023u | (512u << 20));
    out = Run<float>(PackD::SPTYPE_NORMDEC3, PackD::SDT_FLOAT3, {-1.0f, 1.0f, 0.0f}, 3, 1, written);
    // The fields are signed here: -1.0 becomes -511, which is 1024 - 511 = 513 or 0x201 in ten
    // bits, and 1.0 becomes 511.
    EXPECT_EQ(Get<std::uint32_t>(out, 0), 0x201u | (511u << 10));
    out = Run<float>(PackD::SPTYPE_FLOAT16_2, PackD::SDT_FLOAT2, {1.0f, -2.5f}, 2, 1, written);
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(Get<std::uint16_t>(out, 0), 0x3C00u);
    // -2.5 is -1.25 * 2^1: sign bit set, biased exponent 16 and fraction 0x100, which together
    // make 0xC100.
    EXPECT_EQ(Get<std::uint16_t>(out, 2), 0xC100u);
    out = Run<float>(PackD::SPTYPE_FLOAT16_4, PackD::SDT_FLOAT1, {65504.0f}, 1, 1, written);
    // 65504 is the largest finite half float. The components the source lacks are zero halves.
    EXPECT_EQ(Get<std::uint16_t>(out, 0), 0x7BFFu);
    EXPECT_EQ(Get<std::uint16_t>(out, 2), 0u);
    out = Run<float>(PackD::SPTYPE_FLOAT16_2, PackD::SDT_FLOAT2, {1e9f, 1e-9f}, 2, 1, written);
    EXPECT_EQ(Get<std::uint16_t>(out, 0), 0x7C00u); // beyond the range: infinity
    // 1e-9 lies far below the smallest half float, about 6e-8, so it becomes zero.
    EXPECT_EQ(Get<std::uint16_t>(out, 2), 0u);
}

TEST_F(PackersTest, TableShape) {
    EXPECT_EQ(PackD::GetTypeSize(PackD::SPTYPE_FLOAT3), 12u);
    EXPECT_EQ(PackD::GetTypeSize(PackD::SPTYPE_FLOAT16_4), 8u);
    EXPECT_EQ(PackD::GetTypeSize(PackD::SPTYPE_NONE), 0u);
    EXPECT_EQ(PackD::GetTypeSize(99), 0u);
    // No source: a function that writes nothing; no output type: no function.
    PackD::PackingParameters p;
    // Relies on the output types being numbered without gaps from 0 up to SPTYPE_NONE.
    for (std::uint32_t output = 0; output < PackD::SPTYPE_NONE; ++output) {
        // Stops the test on null, because the next line calls the result.
        ASSERT_NE(PackD::GetPacker(output, PackD::SDT_NONE), nullptr);
        EXPECT_EQ(PackD::GetPacker(output, PackD::SDT_NONE)(p), 0u);
    }
    EXPECT_EQ(PackD::GetPacker(PackD::SPTYPE_NONE, PackD::SDT_FLOAT3), nullptr);
    // Type numbers without a table entry must give null, so callers can test the result instead of
    // checking both numbers first.
    EXPECT_EQ(PackD::GetPacker(PackD::SPTYPE_FLOAT1, 33), nullptr);
    EXPECT_EQ(PackD::GetPacker(18, PackD::SDT_FLOAT1), nullptr);
    // A second start-up keeps the table; after shut-down nothing is left.
    PackD::PackFunction before = PackD::GetPacker(PackD::SPTYPE_FLOAT2, PackD::SDT_FLOAT2);
    PackD::InitializePackers();
    // The same pointer as before shows that repeated initialisation is harmless to functions
    // already looked up.
    EXPECT_EQ(PackD::GetPacker(PackD::SPTYPE_FLOAT2, PackD::SDT_FLOAT2), before);
    PackD::ShutdownPackers();
    EXPECT_EQ(PackD::GetPacker(PackD::SPTYPE_FLOAT2, PackD::SDT_FLOAT2), nullptr);
}

} // namespace
