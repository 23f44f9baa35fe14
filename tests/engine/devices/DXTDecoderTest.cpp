/*
 * Feeds hand-made DXT1, DXT3 and DXT5 blocks to NiDXTDecoder and compares the RGBA bytes with
 * values worked out by hand. Most tests go through Decode, which unpacks one level into a buffer
 * of exactly that level's size. The last test uses Decompress instead, which turns a whole
 * NiPixelData with its levels and faces into a new one. The expected colours rest on two rounding
 * rules: endpoints are widened by shifting, so full red is 248, and blends are rounded down.
 */
#include "engine/devices/NiDXTDecoder.h"
#include "tests/engine/devices/ImageBytes.h"

#include <gtest/gtest.h>

using namespace imagetest;

namespace {

// A colour block with the same 2-bit index in every pixel.
Bytes ColorBlock(std::uint16_t c0, std::uint16_t c1, std::uint8_t index) {
    // Multiplying by 0x55 repeats a 2-bit index in the four pairs of a byte, one byte for each row
    // of four pixels: 2 gives 0xAA and 3 gives 0xFF. The index must be 0 to 3.
    const std::uint8_t row = static_cast<std::uint8_t>(index * 0x55);
    return {static_cast<std::uint8_t>(c0),
            static_cast<std::uint8_t>(c0 >> 8),
            static_cast<std::uint8_t>(c1),
            static_cast<std::uint8_t>(c1 >> 8),
            row,
            row,
            row,
            row};
}

Bytes Decode(std::uint32_t format, const Bytes& blocks, std::uint32_t w, std::uint32_t h) {
    NiDXTDecoder decoder;
    // The 0xEE filler makes a pixel the decoder failed to write stand out from the expected
    // colours.
    Bytes rgba(std::size_t{w} * h * 4, 0xEE);
    decoder.DecompressLevel(format, blocks.data(), w, h, rgba.data());
    return rgba;
}

} // namespace

// The first endpoint is numerically larger, which selects four colours. Index 2 is two thirds of
// the first and one third of the second: red 2 * 248 / 3 = 165 and blue 248 / 3 = 82, both rounded
// down.
TEST(DXTDecoderTest, Dxt1FourColourThirdsRoundDown) {
    const Bytes rgba = Decode(NiPixelFormat::FORMAT_DXT1, ColorBlock(0xF800, 0x001F, 2), 4, 4);
    for (std::size_t i = 0; i < 16; ++i) {
        ASSERT_EQ(Bytes(rgba.begin() + 4 * i, rgba.begin() + 4 * i + 4), (Bytes{165, 0, 82, 255}));
    }
}

// Four colours need the first endpoint to be strictly larger, so equal ones fall into the
// three-colour mode. Index 3 then has alpha 0 but keeps the green, 252, instead of turning black.
TEST(DXTDecoderTest, Dxt1EqualEndpointsMakeIndexThreeTransparent) {
    const Bytes rgba = Decode(NiPixelFormat::FORMAT_DXT1, ColorBlock(0x07E0, 0x07E0, 3), 4, 4);
    EXPECT_EQ(Bytes(rgba.begin(), rgba.begin() + 4), (Bytes{0, 252, 0, 0}));
    // Three-colour blocks: index 2 is the average.
    const Bytes average = Decode(NiPixelFormat::FORMAT_DXT1, ColorBlock(0x001F, 0xF800, 2), 4, 4);
    // 0x001F is below 0xF800, so index 2 is the midpoint: 248 / 2 = 124 in red and in blue.
    EXPECT_EQ(Bytes(average.begin(), average.begin() + 4), (Bytes{124, 0, 124, 255}));
}

TEST(DXTDecoderTest, Dxt3ExplicitAlphaSteps17) {
    // Alpha comes first, four bits a pixel with the low half of a byte first, and the colour block
    // follows. Multiplying by 17 spreads 0 to 15 over 0 to 255, so 1 becomes 17.
    Bytes block = {0x1F, 0, 0, 0, 0, 0, 0, 0xF0}; // pixel 0: 15, pixel 1: 1, pixel 15: 15
    const Bytes color = ColorBlock(0xFFFF, 0, 0);
    block.insert(block.end(), color.begin(), color.end());
    const Bytes rgba = Decode(NiPixelFormat::FORMAT_DXT3, block, 4, 4);
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(rgba[7], 17);
    EXPECT_EQ(rgba[11], 0);
    EXPECT_EQ(rgba[63], 255);
    EXPECT_EQ(Bytes(rgba.begin(), rgba.begin() + 3), (Bytes{248, 252, 248}));
}

TEST(DXTDecoderTest, Dxt5InterpolatedAlphas) {
    // Pixels 0..7 take indices 0..7 (3 bits each, first pixel lowest).
    auto block = [](std::uint8_t a0, std::uint8_t a1) {
        // Read as a little-endian number the three bytes are 0xFAC688, whose 3-bit groups from the
        // bottom up are 0, 1, 2 and so on to 7.
        Bytes b = {a0, a1, 0x88, 0xC6, 0xFA, 0, 0, 0};
        const Bytes color = ColorBlock(0, 0, 0);
        b.insert(b.end(), color.begin(), color.end());
        return b;
    };
    const Bytes sevenths = Decode(NiPixelFormat::FORMAT_DXT5, block(255, 0), 4, 4);
    // A larger first alpha gives six steps between the ends: index 2 is 6 * 255 / 7 = 218 and
    // index 7 is 255 / 7 = 36, rounded down.
    const Bytes expected7 = {255, 0, 218, 182, 145, 109, 72, 36};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(sevenths[4 * i + 3], expected7[i]) << "index " << i;
    }
    const Bytes fifths = Decode(NiPixelFormat::FORMAT_DXT5, block(0, 255), 4, 4);
    // With the first alpha not larger there are only four steps, index 2 being 255 / 5 = 51, and
    // indices 6 and 7 stand for fixed 0 and 255.
    const Bytes expected5 = {0, 255, 51, 102, 153, 204, 0, 255};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(fifths[4 * i + 3], expected5[i]) << "index " << i;
    }
}

TEST(DXTDecoderTest, PartialBlocksWriteOnlyInsideTheLevel) {
    // 6 x 6: four blocks (full, 2 columns, 2 rows, 2 x 2), each its own colour.
    Bytes blocks;
    const std::uint16_t colors[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    for (std::uint16_t c : colors) {
        const Bytes b = ColorBlock(c, c, 0);
        blocks.insert(blocks.end(), b.begin(), b.end());
    }
    blocks.resize(blocks.size() + 8, 0xAB); // a fifth block that must not be read
    const Bytes rgba = Decode(NiPixelFormat::FORMAT_DXT1, blocks, 6, 6);
    // Output rows are packed at the level's own width, 6 pixels, and not at the 8 that the blocks
    // cover. A decoder that used the block width would put later rows in the wrong place.
    auto pixel = [&](int x, int y) {
        return Bytes(rgba.begin() + (y * 6 + x) * 4, rgba.begin() + (y * 6 + x) * 4 + 4);
    };
    EXPECT_EQ(pixel(3, 3), (Bytes{248, 0, 0, 255}));
    EXPECT_EQ(pixel(4, 0), (Bytes{0, 252, 0, 255}));
    EXPECT_EQ(pixel(5, 3), (Bytes{0, 252, 0, 255}));
    EXPECT_EQ(pixel(0, 4), (Bytes{0, 0, 248, 255}));
    EXPECT_EQ(pixel(5, 5), (Bytes{248, 252, 248, 255}));

    // A level smaller than one block still reads a whole block, but only four pixels may be
    // written; the last starts at byte 12.
    const Bytes small = Decode(NiPixelFormat::FORMAT_DXT1, ColorBlock(0xF800, 0xF800, 0), 2, 2);
    EXPECT_EQ(small.size(), 16u);
    EXPECT_EQ(Bytes(small.begin() + 12, small.end()), (Bytes{248, 0, 0, 255}));
}

// Checks shape only, no pixel is compared. The level count of 0 gives the full chain, 8 x 4, 4 x
// 2, 2 x 1 and 1 x 1, and the result must keep those four levels and six faces.
TEST(DXTDecoderTest, DecompressEveryLevelAndFace) {
    NiPixelDataPtr source = new NiPixelData(8, 4, NiPixelFormat::DXT5, 0, 6);
    ASSERT_EQ(source->GetNumMipmapLevels(), 4u);
    NiDXTDecoder decoder;
    NiPixelDataPtr rgba = decoder.Decompress(*source);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->GetPixelFormat(), NiPixelFormat::RGBA32);
    EXPECT_EQ(rgba->GetNumMipmapLevels(), 4u);
    EXPECT_EQ(rgba->GetNumFaces(), 6u);
    EXPECT_EQ(rgba->GetWidth(3), 1u);

    NiPixelDataPtr plain = new NiPixelData(4, 4, NiPixelFormat::RGBA32);
    // A source that is not compressed gives null, not a copy.
    EXPECT_FALSE(decoder.Decompress(*plain));
}
