/*
 * Checks the TGA reader on small files built in memory: Tga turns a header into bytes, the test
 * appends colour map and pixel data, and ReadWith runs the reader over the result. The expected
 * bytes show the conversions the reader makes: blue-green-red file order becomes red-green-blue,
 * bottom-up rows become top-down, and packed or run-length data is expanded. The default header
 * describes a 2 x 2 image of 24-bit pixels stored bottom-up, so a test sets just the fields it
 * cares about. Headers that promise more than the data holds, or combine fields in unsupported
 * ways, must give a null image.
 */
#include "engine/devices/NiDevPixelFormat.h"
#include "engine/devices/NiTGAReader.h"
#include "tests/engine/devices/ImageBytes.h"

#include <gtest/gtest.h>

using namespace imagetest;

// The extension is passed with its dot and must match as a whole: ".tg" is a mere prefix and is
// refused. A null pointer is answered with false.
TEST(TGAReaderTest, ExtensionsAnyCase) {
    NiTGAReader reader;
    EXPECT_TRUE(reader.CanReadFile(".tga"));
    EXPECT_TRUE(reader.CanReadFile(".TGA"));
    EXPECT_TRUE(reader.CanReadFile(".Targa"));
    EXPECT_FALSE(reader.CanReadFile(".tg"));
    EXPECT_FALSE(reader.CanReadFile(nullptr));
}

TEST(TGAReaderTest, BottomUpFileFirstRowIsOutputsLast) {
    Bytes file = Tga({});
    Append(file, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}); // B, G, R per pixel
    NiTGAReader reader;
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelFormat(), NiPixelFormat::RGB24);
    // The file's second row, 7 to 12, comes out first. Within each pixel blue and red change
    // places, so 7, 8, 9 becomes 9, 8, 7.
    const Bytes expected = {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4};
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 12), expected);
}

TEST(TGAReaderTest, RunCrossingRowEndContinuesInNextRow) {
    TgaHeader h;
    h.m_iType = 10;
    h.m_iDepth = 32;
    h.m_iWidth = 3;
    // This descriptor bit means the top row is stored first, so rows keep their file order here,
    // unlike with the default header.
    h.m_iDescriptor = 0x20;
    Bytes file = Tga(h);
    // The high bit of a packet byte marks a run and the low seven bits hold the count minus one:
    // 0x83 is a run of 3 + 1 = 4 pixels, 0x01 is 1 + 1 = 2 raw ones. Together they fill the 3 x 2
    // image, with the run going one pixel into the second row.
    Append(file, {0x83, 1, 2, 3, 4});                // run of 4: row 0 and the first of row 1
    Append(file, {0x01, 5, 6, 7, 8, 9, 10, 11, 12}); // 2 raw pixels
    NiTGAReader reader;
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelFormat(), NiPixelFormat::RGBA32);
    const Bytes expected = {3, 2, 1, 4, 3, 2, 1, 4, 3,  2,  1, 4,
                            3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12};
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 24), expected);
}

TEST(TGAReaderTest, SixteenBitWhiteIs248) {
    TgaHeader h;
    h.m_iDepth = 16;
    h.m_iWidth = 1;
    h.m_iHeight = 1;
    Bytes file = Tga(h);
    // Little-endian 0x7FFF, which sets all five bits of each channel. 31 is shifted up by three
    // bits to 31 * 8 = 248; the low bits are not filled in, so white does not reach 255.
    Append(file, {0xFF, 0x7F});
    NiTGAReader reader;
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 3), (Bytes{248, 248, 248}));
}

TEST(TGAReaderTest, ColorMapIndicesCountFromFirstEntry) {
    // 32-bit colour map entries starting at index 10: alpha, and indices 10 and 11 become
    // 0 and 1.
    TgaHeader h;
    h.m_iType = 1;
    h.m_iDepth = 8;
    h.m_iWidth = 2;
    h.m_iHeight = 1;
    h.m_iMapType = 1;
    h.m_iMapFirst = 10;
    h.m_iMapLength = 2;
    h.m_iMapEntrySize = 32;
    Bytes file = Tga(h);
    Append(file, {1, 2, 3, 4, 5, 6, 7, 8}); // B, G, R, A
    // With the first entry at 10, stored index 11 becomes 11 - 10 = 1 and 10 becomes 0.
    Append(file, {11, 10});
    NiTGAReader reader;
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelFormat(), NiPixelFormat::PALA8);
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 2), (Bytes{1, 0}));
    ASSERT_TRUE(image->GetPalette());
    // The 32-bit entries bring alpha values, which also selects the PALA8 format instead of a
    // palette without alpha.
    EXPECT_TRUE(image->GetPalette()->GetAlpha());
    // Every index has a colour: the map's two, then opaque black.
    ASSERT_EQ(image->GetPalette()->GetNumEntries(), 256u);
    const auto* entries = image->GetPalette()->GetEntries();
    EXPECT_EQ(entries[0], (NiPalette::PaletteEntry{3, 2, 1, 4}));
    EXPECT_EQ(entries[1], (NiPalette::PaletteEntry{7, 6, 5, 8}));
    EXPECT_EQ(entries[2], (NiPalette::PaletteEntry{0, 0, 0, 255}));
}

TEST(TGAReaderTest, FourBitIndicesStayPacked) {
    TgaHeader h;
    h.m_iType = 1;
    h.m_iDepth = 4;
    h.m_iWidth = 4;
    h.m_iHeight = 1;
    h.m_iMapType = 1;
    h.m_iMapFirst = 1;
    h.m_iMapLength = 16;
    h.m_iMapEntrySize = 24;
    Bytes file = Tga(h);
    // Sixteen entries of three bytes each, all alike because this test looks at the indices and
    // not at the colours.
    file.resize(file.size() + 16 * 3, 0x40);
    Append(file, {0x12, 0x30});
    NiTGAReader reader;
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelFormat(), NiDevPixelFormat::PAL4);
    // The stored nibbles 1, 2, 3, 0 each lose the first index 1 and give 0, 1, 2 and -1. The last
    // wraps within four bits to 15, hence 0x01, 0x2F. The borrow must not spill into the
    // neighbouring pixel.
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 2), (Bytes{0x01, 0x2F}));
}

TEST(TGAReaderTest, GreyBecomesEqualChannels) {
    TgaHeader h;
    h.m_iType = 3;
    h.m_iDepth = 8;
    h.m_iWidth = 2;
    h.m_iHeight = 1;
    Bytes file = Tga(h);
    Append(file, {7, 200});
    NiTGAReader reader;
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 6), (Bytes{7, 7, 7, 200, 200, 200}));
}

// A caller may pass in pixel data to be filled. It is reused when size and format fit the file,
// here 2 x 2 RGB24; with RGBA32 the reader must return a different object.
TEST(TGAReaderTest, ReusesMatchingPixelData) {
    Bytes file = Tga({});
    file.resize(file.size() + 12, 9);
    NiPixelDataPtr existing = new NiPixelData(2, 2, NiPixelFormat::RGB24);
    NiTGAReader reader;
    EXPECT_EQ(ReadWith(reader, file, existing), existing);
    NiPixelDataPtr other = new NiPixelData(2, 2, NiPixelFormat::RGBA32);
    EXPECT_NE(ReadWith(reader, file, other), other);
}

// Each case starts from the valid default header and breaks it in one respect. Several payloads
// are long enough for the described image, so that the refusal has to come from the header check
// and not from a shortage of data.
TEST(TGAReaderTest, LyingHeadersAreRefused) {
    // m_uiPayload is the number of filler bytes that follow the header.
    struct Case {
        const char* m_pcWhat;
        TgaHeader m_kHeader;
        std::size_t m_uiPayload;
    };
    // Applies a change to a fresh default header, so a case lists just the fields that differ.
    auto with = [](auto change) {
        TgaHeader h;
        change(h);
        return h;
    };
    const Case cases[] = {
        {"unknown type", with([](TgaHeader& h) { h.m_iType = 4; }), 12},
        {"zero width", with([](TgaHeader& h) { h.m_iWidth = 0; }), 12},
        {"huge image, few bytes", with([](TgaHeader& h) { h.m_iWidth = h.m_iHeight = 65535; }), 64},
        {"huge RLE image, few bytes", with([](TgaHeader& h) {
             // A run packet yields at most 128 pixels from four bytes, so 64 bytes can describe no
             // more than 16 * 128 = 2048 pixels, far below 16000 * 16000. The size can thus be
             // rejected before any decoding.
             h.m_iType = 10;
             h.m_iWidth = h.m_iHeight = 16000;
         }),
         64},
        {"indices without colour map", with([](TgaHeader& h) {
             h.m_iType = 1;
             h.m_iDepth = 8;
         }),
         4},
        {"colour map past the limit", with([](TgaHeader& h) {
             h.m_iType = 1;
             h.m_iDepth = 8;
             h.m_iMapType = 1;
             // 16000 + 383 = 16383 is past the limit on map positions, although the 383 * 3 = 1149
             // map bytes fit easily into the payload of 4000.
             h.m_iMapFirst = 16000;
             h.m_iMapLength = 383;
             h.m_iMapEntrySize = 24;
         }),
         4000},
        {"colour map entry of 12 bits", with([](TgaHeader& h) {
             h.m_iType = 1;
             h.m_iDepth = 8;
             h.m_iMapType = 1;
             h.m_iMapLength = 2;
             h.m_iMapEntrySize = 12;
         }),
         16},
        {"16-bit indices", with([](TgaHeader& h) {
             h.m_iType = 1;
             h.m_iDepth = 16;
             h.m_iMapType = 1;
             h.m_iMapLength = 2;
             h.m_iMapEntrySize = 24;
         }),
         32},
        {"true colour of 4 bits", with([](TgaHeader& h) { h.m_iDepth = 4; }), 12},
        {"grey of 16 bits", with([](TgaHeader& h) {
             h.m_iType = 3;
             h.m_iDepth = 16;
         }),
         12},
        {"4-bit indices of odd width", with([](TgaHeader& h) {
             h.m_iType = 1;
             h.m_iDepth = 4;
             // Three 4-bit indices take one and a half bytes, so a row would not end on a byte
             // boundary.
             h.m_iWidth = 3;
             h.m_iMapType = 1;
             h.m_iMapLength = 16;
             h.m_iMapEntrySize = 24;
         }),
         60},
        {"image id past the end", with([](TgaHeader& h) { h.m_iIdLength = 200; }), 0},
    };
    NiTGAReader reader;
    for (const Case& c : cases) {
        Bytes file = Tga(c.m_kHeader);
        if (c.m_kHeader.m_iIdLength > 0) {
            // Sets the whole file to 30 bytes, so an image id of 200 bytes would run past its end.
            file.resize(30);
        }
        file.resize(file.size() + c.m_uiPayload, 0x11);
        EXPECT_FALSE(ReadWith(reader, file)) << c.m_pcWhat;
    }
}

TEST(TGAReaderTest, PacketHeaderMissingIsRefused) {
    TgaHeader h;
    h.m_iType = 10;
    h.m_iWidth = 4;
    h.m_iHeight = 1;
    Bytes file = Tga(h);
    // 0x81 covers two of the four pixels. The reader then needs another packet byte, finds the end
    // of the data, and must return null instead of a half-filled image.
    Append(file, {0x81, 1, 2, 3}); // a run of 2, then the data ends
    NiTGAReader reader;
    EXPECT_FALSE(ReadWith(reader, file));
}
