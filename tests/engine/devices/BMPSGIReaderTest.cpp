/*
 * Builds small BMP and SGI images byte by byte, reads them back through the two image readers and
 * compares the pixels, with particular care for damaged files. A test fills in a header structure,
 * turns it into bytes, appends pixel data and hands the result to the reader. The expected bytes
 * show the common output form: top row first and red before blue, whatever the order in the file.
 * For headers or rows that contradict the file, the reader must give no image.
 */
#include "engine/devices/NiBMPReader.h"
#include "engine/devices/NiSGIReader.h"
#include "tests/engine/devices/ImageBytes.h"

#include <gtest/gtest.h>

#include <climits>

using namespace imagetest;

// The file stores blue, green, red and a fourth byte. The first three are reversed, and the fourth
// is kept as alpha even when it is 0.
TEST(BMPReaderTest, ThirtyTwoBitsKeepsTheFourthByteAsAlpha) {
    BmpHeader h;
    h.m_iWidth = 1;
    h.m_iHeight = 1;
    h.m_iBits = 32;
    Bytes file = Bmp(h);
    Append(file, {10, 20, 30, 0});
    NiBMPReader reader;
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelFormat(), NiPixelFormat::RGBA32);
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 4), (Bytes{30, 20, 10, 0}));
    NiImageInfo info;
    ASSERT_TRUE(HeaderWith(reader, file, info));
    EXPECT_TRUE(info.m_bMipmapped);
}

TEST(BMPReaderTest, NegativeHeightIsTopDown) {
    BmpHeader h;
    h.m_iWidth = 1;
    h.m_iHeight = -2;
    Bytes file = Bmp(h);
    Append(file, {1, 2, 3, 0, 4, 5, 6, 0}); // rows padded to 4 bytes
    NiBMPReader reader;
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    // The first row in the file, 1, 2, 3, comes out first as 3, 2, 1: the rows keep their order,
    // only the colours turn, and the padding bytes are dropped.
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 6), (Bytes{3, 2, 1, 6, 5, 4}));
}

TEST(BMPReaderTest, PaletteAfterALongerInfoHeader) {
    // Version 5 headers are 124 bytes: the palette follows them, not the first 40.
    BmpHeader h;
    h.m_iWidth = 3;
    h.m_iHeight = 1;
    h.m_iBits = 4;
    // Only two palette entries are stored, so the pixel data starts right after them. The finished
    // palette still has 256 entries.
    h.m_uiColorsUsed = 2;
    h.m_uiInfoSize = 124;
    Bytes file = Bmp(h);
    Append(file, {1, 2, 3, 0, 4, 5, 6, 0}); // B, G, R, reserved
    // Each byte holds two indices, the high half first: 0x10 gives 1 and 0, and the next 0x10
    // gives 1 and an unused half. Two zero bytes pad the row to 4.
    Append(file, {0x10, 0x10, 0, 0});       // indices 1, 0, 1
    NiBMPReader reader;
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelFormat(), NiPixelFormat::PAL8);
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 3), (Bytes{1, 0, 1}));
    ASSERT_EQ(image->GetPalette()->GetNumEntries(), 256u);
    // Entry 1 is stored as 4, 5, 6, 0. Its colours are reversed, and the reserved 0 becomes an
    // alpha of 255.
    EXPECT_EQ(image->GetPalette()->GetEntries()[1], (NiPalette::PaletteEntry{6, 5, 4, 255}));
}

TEST(BMPReaderTest, LyingHeadersAreRefused) {
    // Every case starts from the default header and changes only what it names, so a refusal can
    // be traced to that change.
    auto with = [](auto change) {
        BmpHeader h;
        change(h);
        return h;
    };
    // The most negative int has no positive counterpart, so a height cannot simply be negated. For
    // the huge image, 60000 * 60000 is 3.6 billion pixels, more than a signed 32-bit count can
    // hold.
    const std::pair<const char*, BmpHeader> cases[] = {
        {"negative width", with([](BmpHeader& h) { h.m_iWidth = -2; })},
        {"zero height", with([](BmpHeader& h) { h.m_iHeight = 0; })},
        {"most negative height", with([](BmpHeader& h) { h.m_iHeight = INT_MIN; })},
        {"huge image", with([](BmpHeader& h) { h.m_iWidth = h.m_iHeight = 60000; })},
        {"RLE", with([](BmpHeader& h) {
             h.m_iBits = 8;
             h.m_uiCompression = 1;
         })},
        {"16 bits", with([](BmpHeader& h) { h.m_iBits = 16; })},
        {"300 colours", with([](BmpHeader& h) {
             h.m_iBits = 8;
             h.m_uiColorsUsed = 300;
         })},
        {"core header", with([](BmpHeader& h) { h.m_uiInfoSize = 12; })},
        {"pixel data past the end", with([](BmpHeader& h) { h.m_uiOffset = 100000; })},
    };
    NiBMPReader reader;
    for (const auto& [what, header] : cases) {
        Bytes file = Bmp(header);
        // The extra 64 bytes give the reader something to read after the header, so the small
        // cases are not refused just for an empty rest.
        file.resize(file.size() + 64, 0x22);
        EXPECT_FALSE(ReadWith(reader, file)) << what;
    }
}

// Channels are stored as separate planes, each with its bottom row first. The top pixel therefore
// takes the second byte of both planes, grey 20 and alpha 100, and the bottom pixel takes 10 and
// 200.
TEST(SGIReaderTest, TwoChannelsGiveGreyWithAlpha) {
    SgiHeader h;
    h.m_iWidth = 1;
    h.m_iHeight = 2;
    h.m_iChannels = 2;
    Bytes file = Sgi(h);
    Append(file, {10, 20, 200, 100}); // grey rows bottom first, then the alpha plane
    NiSGIReader reader;
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelFormat(), NiPixelFormat::RGBA32);
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 8),
              (Bytes{20, 20, 20, 100, 10, 10, 10, 200}));
}

// An RLE file of one row per channel whose tables and rows the test writes.
Bytes SgiRle(int bytesPerChannel, int width, const std::vector<Bytes>& rows,
             const std::vector<std::uint32_t>* starts = nullptr) {
    SgiHeader h;
    h.m_iStorage = 1;
    h.m_iBytesPerChannel = bytesPerChannel;
    h.m_iWidth = width;
    h.m_iHeight = 1;
    h.m_iChannels = static_cast<int>(rows.size());
    Bytes file = Sgi(h);
    // The rows follow the 512-byte header and two tables, row starts and row lengths, with 4 bytes
    // per row in each. With one row the data begins at 520, with three at 536.
    std::uint32_t at = 512 + 8 * static_cast<std::uint32_t>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A test can pass its own starts to make rows overlap or point outside the data; the
        // lengths written below stay true.
        AppendBE(file, starts ? (*starts)[i] : at, 4);
        at += static_cast<std::uint32_t>(rows[i].size());
    }
    for (const Bytes& row : rows) {
        AppendBE(file, static_cast<std::uint32_t>(row.size()), 4);
    }
    for (const Bytes& row : rows) {
        file.insert(file.end(), row.begin(), row.end());
    }
    return file;
}

TEST(SGIReaderTest, SixteenBitRunLengthKeepsHighBytes) {
    // Words: count 2 literal (0x82), two samples, then a run of 1, then the end.
    const Bytes row = {0x00, 0x82, 0xAB, 0xCD, 0x12, 0x34, 0x00, 0x01, 0x77, 0x00, 0x00, 0x00};
    const Bytes file = SgiRle(2, 3, {row});
    NiSGIReader reader;
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    // Only the high byte of each sample survives: 0xABCD gives 0xAB. The single channel is
    // repeated for red, green and blue.
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 9),
              (Bytes{0xAB, 0xAB, 0xAB, 0x12, 0x12, 0x12, 0x77, 0x77, 0x77}));
}

TEST(SGIReaderTest, RowsMayShareTheirBytes) {
    const Bytes row = {0x03, 9, 0x00};
    // 512 + 8 * 3 = 536 is where the first row lies, so all three channels read the same bytes: a
    // run of three nines and the end mark.
    const std::vector<std::uint32_t> starts = {536, 536, 536};
    const Bytes file = SgiRle(1, 3, {row, row, row}, &starts);
    NiSGIReader reader;
    NiPixelDataPtr image = ReadWith(reader, file);
    ASSERT_TRUE(image);
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 9), Bytes(9, 9));
}

TEST(SGIReaderTest, DamagedRunLengthRowsAreRefused) {
    const std::vector<std::uint32_t> beforeData = {100};
    // The one-row file is 512 + 8 + 3 = 523 bytes long, so 600 lies behind its end, while 100
    // above falls inside the header.
    const std::vector<std::uint32_t> pastEnd = {600};
    // The code 0x03 writes three pixels into a row of two. The code 0x84 announces four literal
    // bytes where two are left. The code 0x02 fills two of four pixels, and then the row's bytes
    // run out.
    const std::pair<const char*, Bytes> cases[] = {
        {"run longer than the row", SgiRle(1, 2, {{0x03, 9, 0x00}})},
        {"literal past the row's bytes", SgiRle(1, 4, {{0x84, 1, 2}})},
        {"row ends before its pixels", SgiRle(1, 4, {{0x02, 1}})},
        {"offset inside the header", SgiRle(1, 2, {{0x02, 1, 0}}, &beforeData)},
        {"offset past the end", SgiRle(1, 2, {{0x02, 1, 0}}, &pastEnd)},
    };
    NiSGIReader reader;
    for (const auto& [what, file] : cases) {
        EXPECT_FALSE(ReadWith(reader, file)) << what;
    }
}

TEST(SGIReaderTest, LyingHeadersAreRefused) {
    auto with = [](auto change) {
        SgiHeader h;
        change(h);
        return h;
    };
    // 8000 * 8000 is 64 million samples per channel, and the RLE variant needs at least 8 * 8000 =
    // 64000 bytes of tables. Only 64 bytes follow the header.
    const std::pair<const char*, SgiHeader> cases[] = {
        {"no channels", with([](SgiHeader& h) { h.m_iChannels = 0; })},
        {"five channels", with([](SgiHeader& h) { h.m_iChannels = 5; })},
        {"three bytes a sample", with([](SgiHeader& h) { h.m_iBytesPerChannel = 3; })},
        {"storage 2", with([](SgiHeader& h) { h.m_iStorage = 2; })},
        {"huge verbatim image", with([](SgiHeader& h) { h.m_iWidth = h.m_iHeight = 8000; })},
        {"huge RLE tables", with([](SgiHeader& h) {
             h.m_iStorage = 1;
             h.m_iWidth = h.m_iHeight = 8000;
         })},
    };
    NiSGIReader reader;
    for (const auto& [what, header] : cases) {
        Bytes file = Sgi(header);
        file.resize(file.size() + 64, 0x01);
        EXPECT_FALSE(ReadWith(reader, file)) << what;
    }
    // Here the size fields keep their defaults and only the second byte of the file is changed;
    // 600 bytes leave some data after the header.
    Bytes wrongMagic = Sgi({});
    wrongMagic[1] = 0;
    wrongMagic.resize(600);
    EXPECT_FALSE(ReadWith(reader, wrongMagic));
}
