/*
 * Checks the PNG reader on small files built in memory. MakePng turns a PngSpec into file bytes
 * through libpng, and ReadWith hands them to the reader; the tests then compare pixel format,
 * palette and raw pixels with values worked out by hand. The last test damages a good file one
 * field at a time and expects each result to be refused.
 */
#include "engine/devices/NiDevPixelFormat.h"
#include "engine/devices/NiPNGReader.h"
#include "tests/engine/devices/ImageBytes.h"

#include <png.h>

#include <gtest/gtest.h>

using namespace imagetest;

namespace {

// Describes one image for MakePng. The defaults give a 2 x 1 RGB image of 8 bits, so its m_kRows
// needs 6 bytes. The height must not be zero, since MakePng divides by it.
struct PngSpec {
    std::uint32_t m_uiWidth = 2;
    std::uint32_t m_uiHeight = 1;
    int m_iDepth = 8;
    int m_iColorType = PNG_COLOR_TYPE_RGB;
    std::vector<png_color> m_kPalette;
    Bytes m_kAlphas;                               // tRNS of a palette image
    // Not owned: the colour must outlive the MakePng call.
    const png_color_16* m_pkTransparent = nullptr; // tRNS of a grey or RGB image
    Bytes m_kRows;                                 // packed rows, top first
};

// libpng's write callback; the io pointer is the Bytes object that MakePng registered.
void AppendToBytes(png_structp png, png_bytep data, std::size_t size) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Memory needs no flushing, but passing null instead would make libpng fall back to its own flush,
// which takes the io pointer for a FILE.
void NoFlush(png_structp) {}

// A PNG file written by libpng.
Bytes MakePng(const PngSpec& spec) {
    Bytes out;
    // No error handlers or jump buffer are set, so a spec that libpng rejects ends the test
    // program instead of returning.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, &AppendToBytes, &NoFlush);
    png_set_IHDR(png, info, spec.m_uiWidth, spec.m_uiHeight, spec.m_iDepth, spec.m_iColorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Palette and transparency have to be set before png_write_info, which writes their chunks
    // ahead of the image data.
    if (!spec.m_kPalette.empty()) {
        png_set_PLTE(png, info, spec.m_kPalette.data(), static_cast<int>(spec.m_kPalette.size()));
    }
    if (!spec.m_kAlphas.empty() || spec.m_pkTransparent) {
        png_set_tRNS(png, info, spec.m_kAlphas.empty() ? nullptr : spec.m_kAlphas.data(),
                     static_cast<int>(spec.m_kAlphas.size()), spec.m_pkTransparent);
    }
    png_write_info(png, info);
    // The row size comes from the bytes given, not from width and depth: two bytes for a 4 x 1
    // image of 4 bits.
    const std::size_t rowBytes = spec.m_kRows.size() / spec.m_uiHeight;
    for (std::uint32_t y = 0; y < spec.m_uiHeight; ++y) {
        png_write_row(png, spec.m_kRows.data() + y * rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

TEST(PNGReaderTest, PaletteTransparencyGivesAlphaToTheFirstEntries) {
    PngSpec spec;
    spec.m_uiWidth = 5;
    spec.m_iColorType = PNG_COLOR_TYPE_PALETTE;
    for (int i = 0; i < 5; ++i) {
        spec.m_kPalette.push_back(png_color{static_cast<png_byte>(10 * i), 1, 2});
    }
    // Three alphas for five entries: entries 3 and 4 have none and must come out as 255.
    spec.m_kAlphas = {0, 100, 200};
    spec.m_kRows = {0, 1, 2, 3, 4};
    NiPNGReader reader;
    NiPixelDataPtr image = ReadWith(reader, MakePng(spec));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelFormat(), NiPixelFormat::PALA8);
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 5), (Bytes{0, 1, 2, 3, 4}));
    const NiPalette* palette = image->GetPalette();
    ASSERT_TRUE(palette);
    EXPECT_TRUE(palette->GetAlpha());
    // The palette is full size for 8-bit indices although the file lists five colours.
    ASSERT_EQ(palette->GetNumEntries(), 256u);
    const Bytes alphas = {0, 100, 200, 255, 255};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(palette->GetEntries()[i],
                  (NiPalette::PaletteEntry{static_cast<std::uint8_t>(10 * i), 1, 2, alphas[i]}));
    }
}

TEST(PNGReaderTest, ImagesWithoutAlphaAreOpaqueWhateverTheirTransparentColour) {
    // The second pixel has the transparent colour of the tRNS chunk; it stays opaque.
    struct Case {
        const char* m_pcWhat;
        int m_iDepth;
        int m_iColorType;
        png_color_16 m_kTransparent;
        Bytes m_kRows;
        Bytes m_kExpected;
    };
    // The 16-bit samples repeat their byte, so 0x0404 becomes 4 whether the reader drops the low
    // byte or scales. Grey is keyed by the last field of png_color_16 and spreads to three equal
    // channels.
    const Case cases[] = {
        {"RGB 8", 8, PNG_COLOR_TYPE_RGB, {0, 4, 5, 6, 0}, {1, 2, 3, 4, 5, 6},
         {1, 2, 3, 255, 4, 5, 6, 255}},
        {"RGB 16", 16, PNG_COLOR_TYPE_RGB, {0, 0x0404, 0x0505, 0x0606, 0},
         {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}, {1, 2, 3, 255, 4, 5, 6, 255}},
        {"grey 8", 8, PNG_COLOR_TYPE_GRAY, {0, 0, 0, 0, 9}, {7, 9}, {7, 7, 7, 255, 9, 9, 9, 255}},
    };
    NiPNGReader reader;
    for (const Case& c : cases) {
        PngSpec spec;
        spec.m_iDepth = c.m_iDepth;
        spec.m_iColorType = c.m_iColorType;
        spec.m_kRows = c.m_kRows;
        // The same pixels are expected with and without the tRNS chunk.
        for (bool keyed : {false, true}) {
            spec.m_pkTransparent = keyed ? &c.m_kTransparent : nullptr;
            NiPixelDataPtr image = ReadWith(reader, MakePng(spec));
            ASSERT_TRUE(image) << c.m_pcWhat;
            EXPECT_EQ(image->GetPixelFormat(), NiPixelFormat::RGBA32) << c.m_pcWhat;
            EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 8), c.m_kExpected)
                << c.m_pcWhat << (keyed ? " with tRNS" : "");
        }
    }
}

TEST(PNGReaderTest, FourBitPaletteOfEvenWidthStaysPacked) {
    PngSpec spec;
    spec.m_uiWidth = 4;
    spec.m_iDepth = 4;
    spec.m_iColorType = PNG_COLOR_TYPE_PALETTE;
    spec.m_kPalette.assign(16, png_color{9, 9, 9});
    // Two indices to a byte, the left pixel in the high half: 1, 2, 15, 0. Index 15 is why the
    // palette has 16 entries.
    spec.m_kRows = {0x12, 0xF0};
    NiPNGReader reader;
    NiPixelDataPtr image = ReadWith(reader, MakePng(spec));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelFormat(), NiDevPixelFormat::PALA4);
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 2), (Bytes{0x12, 0xF0}));
    EXPECT_EQ(image->GetPalette()->GetNumEntries(), 16u);
}

// Three foreign bytes precede the signature, so a reader that went back to the start of the stream
// would fail.
TEST(PNGReaderTest, ReadsFromWhereTheStreamStands) {
    PngSpec spec;
    spec.m_kRows = {1, 2, 3, 4, 5, 6};
    Bytes file = {'x', 'y', 'z'};
    const Bytes png = MakePng(spec);
    file.insert(file.end(), png.begin(), png.end());
    NiMemStream stream(file.data(), static_cast<unsigned int>(file.size()));
    stream.SetReadPosition(3);
    NiPNGReader reader;
    EXPECT_TRUE(reader.ReadFile(stream, nullptr));
}

TEST(PNGReaderTest, DamagedFilesAreRefused) {
    PngSpec spec;
    spec.m_kRows = {1, 2, 3, 4, 5, 6};
    const Bytes good = MakePng(spec);
    // Changes one byte in a copy, leaving the good file intact for the other cases.
    auto patched = [&](std::size_t at, std::uint8_t value) {
        Bytes file = good;
        file[at] = value;
        return file;
    };
    // Width and height are big-endian at offsets 16 and 20: 20000 is 0x4E20, stored as 0, 0, 0x4E,
    // 0x20.
    auto withSize = [&](std::uint32_t width, std::uint32_t height) {
        Bytes file = good;
        for (int i = 0; i < 4; ++i) {
            file[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
            file[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
        }
        return file;
    };
    // Offsets follow the PNG layout: an 8-byte signature, then IHDR's length at 8, type at 12,
    // fields from 16 and CRC at 29. At the end, IEND takes 12 bytes and the IDAT CRC 4, so size -
    // 20 hits the checksum closing the compressed data. The 16384 x 16384 case would need 768 MB
    // of RGB from a file of a few dozen bytes.
    const std::pair<const char*, Bytes> cases[] = {
        {"signature", patched(1, 'Q')},
        {"first chunk not IHDR", patched(12, 'X')},
        {"IHDR length", patched(11, 14)},
        {"RGB of 4 bits", patched(24, 4)},
        {"colour type 5", patched(25, 5)},
        {"interlace method 2", patched(28, 2)},
        {"zero width", withSize(0, 1)},
        {"past the size limit", withSize(20000, 1)},
        {"huge for its bytes", withSize(16384, 16384)},
        {"IHDR CRC", patched(29, good[29] ^ 0xFF)},
        {"image data", patched(good.size() - 20, good[good.size() - 20] ^ 0x55)},
        {"chunk longer than the file",
         [&] {
             // A text chunk after IHDR that claims 1.5 GB: refused before anything is
             // reserved for it.
             Bytes file(good.begin(), good.begin() + 33);
             // Offset 33 is the end of IHDR. The length field is followed by the type and just
             // three bytes of data.
             Append(file, {0x60, 0x00, 0x00, 0x00, 't', 'E', 'X', 't', 'a', 0, 'b'});
             file.insert(file.end(), good.begin() + 33, good.end());
             return file;
         }()},
    };
    NiPNGReader reader;
    for (const auto& [what, file] : cases) {
        EXPECT_FALSE(ReadWith(reader, file)) << what;
    }
    // The good file comes last, through the same reader: the refusals are due to the damage, and
    // they leave the reader usable.
    EXPECT_TRUE(ReadWith(reader, good));
}
