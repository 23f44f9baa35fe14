/*
 * Builds DDS files in memory, reads them back through NiDDSReader and checks the format, level and
 * face counts and pixel bytes that come out. A DdsLayout is filled in, turned into header bytes,
 * and followed by a payload whose size is part of the test. Damage is made by patching a header
 * word after the header is built, since the layout describes well-formed files. Refusal shows as a
 * null image from ReadWith, so one check covers a bad header and missing data alike.
 */
#include "engine/devices/NiDDSReader.h"
#include "engine/devices/NiDevPixelFormat.h"
#include "tests/engine/devices/ImageBytes.h"

#include <gtest/gtest.h>

using namespace imagetest;

namespace {

// The payload size is left to the caller, so a test can supply exactly the bytes a layout needs,
// or one too few, and see where the reader draws the line.
Bytes WithPayload(const DdsLayout& layout, std::size_t bytes, std::uint8_t fill = 0x5A) {
    Bytes file = DdsHeader(layout);
    file.resize(file.size() + bytes, fill);
    return file;
}

DdsLayout Dxt(const char* fourCC, std::uint32_t w, std::uint32_t h, std::uint32_t mipmaps = 1) {
    DdsLayout layout;
    layout.m_uiFourCC = FourCCOf(fourCC);
    layout.m_uiWidth = w;
    layout.m_uiHeight = h;
    layout.m_uiMipmaps = mipmaps;
    return layout;
}

} // namespace

TEST(DDSReaderTest, Dxt5CubeMapWithFullChain) {
    DdsLayout layout = Dxt("DXT5", 256, 256, 0);
    layout.m_bCube = true;
    std::size_t face = 0;
    // Each level is stored in whole 4 x 4 blocks of 16 bytes, so the sizes are rounded up: 256
    // gives 64 x 64 blocks, or 65536 bytes, while sizes 4, 2 and 1 still cost one block each. The
    // nine levels add up to 87408 bytes a face. The loop ends because 1 / 2 is 0 in integer
    // division.
    for (std::uint32_t size = 256; size >= 1; size /= 2) {
        face += std::size_t{(size + 3) / 4} * ((size + 3) / 4) * 16;
    }
    NiDDSReader reader;
    NiImageInfo info;
    // Six times the full chain, with nothing left over; the last check in this test depends on
    // this size being exact.
    const Bytes file = WithPayload(layout, 6 * face);
    ASSERT_TRUE(HeaderWith(reader, file, info));
    EXPECT_TRUE(info.m_bMipmapped);
    EXPECT_EQ(info.m_uiFaces, 6u);
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetNumFaces(), 6u);
    EXPECT_EQ(image->GetNumMipmapLevels(), 9u);
    EXPECT_EQ(image->GetPixelFormat(), NiPixelFormat::DXT5);
    // One byte short of the sixth face's last level.
    EXPECT_FALSE(ReadWith(reader, WithPayload(layout, 6 * face - 1)));
}

TEST(DDSReaderTest, MipmapCountOfOneReadsOneLevel) {
    DdsLayout layout = Dxt("DXT1", 8, 8);
    Bytes file = DdsHeader(layout);
    Put32(file, 108, 0x401008); // mipmap capabilities, but a count of 1
    // An 8 x 8 DXT1 level is four blocks of 8 bytes, so these 32 bytes hold the top level alone. A
    // reader that took the capability bits as proof of a chain would run out of file at the 4 x 4
    // level.
    file.resize(file.size() + 32, 0);
    NiDDSReader reader;
    NiImageInfo info;
    ASSERT_TRUE(HeaderWith(reader, file, info));
    EXPECT_FALSE(info.m_bMipmapped);
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetNumMipmapLevels(), 1u);
}

// Widening copies a channel's top bits into the free low bits, so that the largest value reaches
// 255 and zero stays zero. A plain shift would turn 31 into 248 and white into light grey.
TEST(DDSReaderTest, SixteenBitWidensByReplication) {
    DdsLayout layout;
    layout.m_uiWidth = 2;
    layout.m_uiHeight = 1;
    layout.m_uiBits = 16;
    layout.m_auiMasks[0] = 0xF800;
    layout.m_auiMasks[1] = 0x7E0;
    layout.m_auiMasks[2] = 0x1F;
    // With no alpha mask the image comes out as RGB24, three bytes a pixel; the second half of the
    // test sets this mask and gets RGBA32.
    layout.m_auiMasks[3] = 0;
    Bytes file = DdsHeader(layout);
    Append(file, {0xFF, 0xFF, 0x1F, 0x00}); // white, pure blue
    NiDDSReader reader;
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelFormat(), NiPixelFormat::RGB24);
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 6), (Bytes{255, 255, 255, 0, 0, 255}));

    // 1-5-5-5 with alpha: a one-bit alpha of 1 gives 255.
    layout.m_auiMasks[0] = 0x7C00;
    // The blue mask stays at 0x1F from the first layout, because the low five bits are blue in
    // both.
    layout.m_auiMasks[1] = 0x3E0;
    layout.m_auiMasks[3] = 0x8000;
    file = DdsHeader(layout);
    // Pixels are little-endian words, 0x8000 and 0x4210. In the second each colour is 16, binary
    // 10000, which widens to 10000100, or 132, and its top bit is clear, so its alpha is 0.
    Append(file, {0x00, 0x80, 0x10, 0x42}); // alpha only; r 16, g 16, b 16
    image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelFormat(), NiPixelFormat::RGBA32);
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 8),
              (Bytes{0, 0, 0, 255, 132, 132, 132, 0}));
}

// A fourth byte that no mask claims must not leak into alpha. Stored bytes 1, 2, 3, 4 come out as
// 3, 2, 1, 255: red is taken from the third byte, blue from the first, and the 4 is dropped.
TEST(DDSReaderTest, ThirtyTwoBitWithoutAlphaFlagIsOpaque) {
    DdsLayout layout;
    layout.m_uiWidth = 1;
    layout.m_uiHeight = 1;
    layout.m_auiMasks[3] = 0;
    Bytes file = DdsHeader(layout);
    Append(file, {1, 2, 3, 4});
    NiDDSReader reader;
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelFormat(), NiPixelFormat::RGBA32);
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 4), (Bytes{3, 2, 1, 255}));
}

// The whole header is swapped, including the magic and the four-character code, so the reader has
// to notice the order and undo it before any field makes sense.
TEST(DDSReaderTest, ReversedByteOrderFile) {
    DdsLayout layout = Dxt("DXT1", 4, 4);
    Bytes file = DdsHeader(layout);
    // Every 4-byte field of the header reversed, as a big-endian writer stores it.
    for (std::size_t at = 0; at < 128; at += 4) {
        std::swap(file[at], file[at + 3]);
        std::swap(file[at + 1], file[at + 2]);
    }
    // Added after the swap and expected back unchanged: only the header is turned round, not the
    // compressed blocks.
    Append(file, {1, 2, 3, 4, 5, 6, 7, 8});
    NiDDSReader reader;
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelFormat(), NiPixelFormat::DXT1);
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 8), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(DDSReaderTest, FloatFormatsReadStraight) {
    DdsLayout layout;
    // The code field holds a plain number here instead of four letters. The reader is expected to
    // map it to RGBA32F, which takes 16 bytes for the single pixel.
    layout.m_uiFourCC = 116;
    layout.m_uiWidth = 1;
    layout.m_uiHeight = 1;
    const Bytes file = WithPayload(layout, 16, 7);
    NiDDSReader reader;
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelFormat(), NiDevPixelFormat::RGBA32F);
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 16), Bytes(16, 7));
}

// Each case spoils a file in one respect and must give no image. The name in a case is printed on
// failure, which is the only way to tell which one was accepted.
TEST(DDSReaderTest, LyingHeadersAreRefused) {
    struct Case {
        const char* m_pcWhat;
        Bytes m_kFile;
    };
    // Overwrites one 32-bit header field by its byte offset. The 4096 bytes of payload are far
    // more than the 8 that a 4 x 4 DXT1 image needs, so a refusal comes from the patched field and
    // not from missing pixels. The exception is width 16384, which needs 4096 blocks, or 32768
    // bytes.
    auto patched = [](const DdsLayout& layout, std::size_t at, std::uint32_t value,
                      std::size_t payload = 4096) {
        Bytes file = WithPayload(layout, payload);
        Put32(file, at, value);
        return file;
    };
    DdsLayout cube = Dxt("DXT1", 8, 8);
    cube.m_bCube = true;
    DdsLayout overlapping;
    // Green now covers bits 8 to 23 and so claims the bits of red as well.
    overlapping.m_auiMasks[1] = 0xFFFF00;
    DdsLayout split;
    // The set bits form two runs with a gap between them, so no single shift and width describes
    // the channel.
    split.m_auiMasks[0] = 0xF0F0;
    DdsLayout wide;
    wide.m_uiBits = 16;
    // Bits 16 to 20 lie above a 16-bit pixel, while the green and blue masks fit inside it.
    wide.m_auiMasks[0] = 0x1F0000;
    wide.m_auiMasks[1] = 0x7E0;
    wide.m_auiMasks[2] = 0x1F;
    wide.m_auiMasks[3] = 0;
    // Some values sit just past a limit. A 4 x 4 image halves to 4, 2 and 1, so a count of 4
    // levels is one too many; 0xBE00 is the full cube word 0xFE00 with one face bit, 0x4000, taken
    // out.
    const Case cases[] = {
        {"wrong magic", patched(Dxt("DXT1", 4, 4), 0, 0x20534445)},
        {"header size", patched(Dxt("DXT1", 4, 4), 4, 128)},
        {"flags missing the pixel format", patched(Dxt("DXT1", 4, 4), 8, 0x7)},
        {"volume by depth",
         [&] {
             Bytes f = patched(Dxt("DXT1", 4, 4), 8, 0x801007);
             // A volume is declared by two fields together, the flag word and the depth at byte
             // 24, so a second patch follows the first.
             Put32(f, 24, 4);
             return f;
         }()},
        {"volume by caps", patched(Dxt("DXT1", 4, 4), 112, 0x200000)},
        {"DXT2", patched(Dxt("DXT1", 4, 4), 84, FourCCOf("DXT2"))},
        {"no pixel layout", patched(Dxt("DXT1", 4, 4), 80, 0x20000)},
        {"bit count 8", patched(DdsLayout{}, 88, 8)},
        {"no texture caps", patched(Dxt("DXT1", 4, 4), 108, 0)},
        {"five cube faces", patched(cube, 112, 0xBE00)},
        {"zero width", patched(Dxt("DXT1", 4, 4), 16, 0)},
        {"huge, few bytes", patched(Dxt("DXT1", 4, 4), 16, 16384)},
        {"past the size limit", patched(Dxt("DXT1", 4, 4), 16, 100000)},
        {"more levels than halvings", patched(Dxt("DXT1", 4, 4, 0), 28, 4)},
        {"overlapping masks", WithPayload(overlapping, 64)},
        {"split mask", WithPayload(split, 64)},
        {"mask outside the pixel", WithPayload(wide, 64)},
        {"truncated header",
         [] {
             Bytes f = DdsHeader(Dxt("DXT1", 4, 4));
             // The full header is 128 bytes, magic included, so this cut falls inside it.
             f.resize(100);
             return f;
         }()},
    };
    NiDDSReader reader;
    for (const Case& c : cases) {
        EXPECT_FALSE(ReadWith(reader, c.m_kFile)) << c.m_pcWhat;
    }
}
