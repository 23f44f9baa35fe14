/*
 * Exercises pixel conversion on images of a few pixels whose bytes are written out by hand, so
 * each expected result can be worked out on paper. The converter fills a target the caller
 * supplies or returns a new image, and reports refusal as false or a null pointer. The first tests
 * need no files. The later ones write small TGA files into a temporary folder and go through the
 * readers registered with the converter, whose order is checked too.
 */
#include "engine/devices/ChannelShiftTable.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/devices/NiDevPixelFormat.h"
#include "engine/devices/NiPNGReader.h"
#include "tests/engine/devices/ImageBytes.h"

#include <gtest/gtest.h>

using namespace imagetest;

namespace {

// Copies the bytes to level 0 of face 0; further levels stay as the constructor left them. The
// copy runs for the length of the list, which must not exceed that level. An empty list writes
// nothing.
NiPixelDataPtr Image(std::uint32_t w, std::uint32_t h, const NiPixelFormat& format,
                     const Bytes& pixels, std::uint32_t levels = 1) {
    NiPixelDataPtr image = new NiPixelData(w, h, format, levels);
    std::copy(pixels.begin(), pixels.end(), image->GetPixels(0, 0));
    return image;
}

Bytes Level(const NiPixelData& image, std::uint32_t level = 0, std::uint32_t face = 0) {
    return Bytes(image.GetPixels(level, face),
                 image.GetPixels(level, face) + image.GetSizeInBytes(level));
}

// The alphas 40 and 80 differ from 255, which lets a test tell an alpha taken from the palette
// from one filled in as opaque.
NiPalettePtr Palette(bool alpha) {
    NiPalette::PaletteEntry entries[256] = {};
    entries[0] = {10, 20, 30, 40};
    entries[1] = {50, 60, 70, 80};
    return new NiPalette(alpha, 256, entries);
}

class ImageConverterTest : public ::testing::Test {
protected:
    NiDevImageConverterPtr m_spConverter = new NiDevImageConverter;
};

} // namespace

// A 5-bit channel widens by a shift of 3 and a 6-bit one by 2, without repeating the high bits: 31
// << 3 = 248, 63 << 2 = 252. Narrowing keeps the top bits: 255 >> 3 = 31, placed at bit 11, gives
// 0xF800.
TEST(ChannelShiftTableTest, WidensByShiftAndNarrowsToTopBits) {
    const ChannelShiftTable table(NiPixelFormat::BGR565);
    EXPECT_EQ(table.Get(0xFFFF, ChannelShiftTable::RED), 248);
    EXPECT_EQ(table.Get(0xFFFF, ChannelShiftTable::GREEN), 252);
    EXPECT_EQ(table.Get(0xFFFF, ChannelShiftTable::ALPHA), 0);
    EXPECT_EQ(table.Put(255, ChannelShiftTable::RED), 0xF800u);
    EXPECT_EQ(table.Put(255, ChannelShiftTable::ALPHA), 0u);
}

TEST_F(ImageConverterTest, ConvertLevelsTableCases) {
    struct Case {
        const char* m_pcWhat;
        NiPixelFormat m_kSource;
        Bytes m_kPixel;
        NiPixelFormat m_kTarget;
        Bytes m_kExpected;
    };
    // Packed pixels are stored low byte first. RGB24 {255, 128, 0} narrows to alpha 15, red 15,
    // green 8, blue 0, the word 0xFF80, hence {0x80, 0xFF}. RGBA5551 {0x1F, 0x80} is 0x801F, red
    // 31 with the alpha bit set; BGRA5551 has red at bit 10, so the word becomes 0xFC00. A colour
    // source without alpha gives 255.
    const Case cases[] = {
        {"RGB24 to BGRA4444",
         NiPixelFormat::RGB24,
         {255, 128, 0},
         NiPixelFormat::BGRA4444,
         {0x80, 0xFF}},
        {"RGBA32 to BGR888", NiPixelFormat::RGBA32, {1, 2, 3, 4}, NiPixelFormat::BGR888, {3, 2, 1}},
        {"RGBA32 to RGB24", NiPixelFormat::RGBA32, {1, 2, 3, 4}, NiPixelFormat::RGB24, {1, 2, 3}},
        {"BGR565 to RGBA32",
         NiPixelFormat::BGR565,
         {0xFF, 0xFF},
         NiPixelFormat::RGBA32,
         {248, 252, 248, 255}},
        {"BGRA8888 to RGB24",
         NiPixelFormat::BGRA8888,
         {1, 2, 3, 4},
         NiPixelFormat::RGB24,
         {3, 2, 1}},
        {"BGR888 to RGBA32",
         NiPixelFormat::BGR888,
         {1, 2, 3},
         NiPixelFormat::RGBA32,
         {3, 2, 1, 255}},
        {"RGB24 to BGRA8888",
         NiPixelFormat::RGB24,
         {1, 2, 3},
         NiPixelFormat::BGRA8888,
         {3, 2, 1, 255}},
        {"RGBA5551 to BGRA5551",
         NiDevPixelFormat::RGBA5551,
         {0x1F, 0x80},
         NiDevPixelFormat::BGRA5551,
         {0x00, 0xFC}},
        {"BUMP16 to BUMPLUMA32",
         NiPixelFormat::BUMP16,
         {5, 250},
         NiPixelFormat::BUMPLUMA32,
         {5, 250, 255, 0}},
        {"BUMPLUMA32 to BUMP16",
         NiPixelFormat::BUMPLUMA32,
         {5, 250, 9, 9},
         NiPixelFormat::BUMP16,
         {5, 250}},
    };
    for (const Case& c : cases) {
        NiPixelDataPtr source = Image(1, 1, c.m_kSource, c.m_kPixel);
        NiPixelDataPtr target = new NiPixelData(1, 1, c.m_kTarget);
        ASSERT_TRUE(m_spConverter->ConvertLevels(*target, *source, -1)) << c.m_pcWhat;
        EXPECT_EQ(Level(*target), c.m_kExpected) << c.m_pcWhat;
        EXPECT_TRUE(m_spConverter->CanConvertPixelData(c.m_kSource, c.m_kTarget)) << c.m_pcWhat;
    }
}

// The indices {1, 0} are in reverse order, so the second palette entry must come out first. A
// conversion that ignored the indices would show.
TEST_F(ImageConverterTest, PaletteSources) {
    NiPixelDataPtr pal8 = Image(2, 1, NiPixelFormat::PAL8, {1, 0});
    pal8->SetPalette(Palette(false));
    NiPixelDataPtr rgb = new NiPixelData(2, 1, NiPixelFormat::RGB24);
    ASSERT_TRUE(m_spConverter->ConvertLevels(*rgb, *pal8, -1));
    EXPECT_EQ(Level(*rgb), (Bytes{50, 60, 70, 10, 20, 30}));
    NiPixelDataPtr rgba = new NiPixelData(2, 1, NiPixelFormat::RGBA32);
    ASSERT_TRUE(m_spConverter->ConvertLevels(*rgba, *pal8, -1));
    EXPECT_EQ(Level(*rgba), (Bytes{50, 60, 70, 255, 10, 20, 30, 255}));

    // PAL8 to PALA8 keeps the indices and copies the palette, opaque.
    NiPixelDataPtr pala8 = new NiPixelData(2, 1, NiPixelFormat::PALA8);
    ASSERT_TRUE(m_spConverter->ConvertLevels(*pala8, *pal8, -1));
    EXPECT_EQ(Level(*pala8), (Bytes{1, 0}));
    ASSERT_TRUE(pala8->GetPalette());
    EXPECT_TRUE(pala8->GetPalette()->GetAlpha());
    EXPECT_EQ(pala8->GetPalette()->GetEntries()[1], (NiPalette::PaletteEntry{50, 60, 70, 255}));

    // PALA4 to RGBA32 takes alpha from the palette, high nibble first.
    NiPixelDataPtr pala4 = Image(2, 1, NiDevPixelFormat::PALA4, {0x10});
    pala4->SetPalette(Palette(true));
    // rgba still holds the opaque PAL8 result, so the alphas 80 and 40 prove that it was
    // overwritten.
    ASSERT_TRUE(m_spConverter->ConvertLevels(*rgba, *pala4, -1));
    EXPECT_EQ(Level(*rgba), (Bytes{50, 60, 70, 80, 10, 20, 30, 40}));

    // Same format: bytes and palette copied.
    NiPixelDataPtr copy =
        m_spConverter->ConvertPixelData(*pal8, NiPixelFormat::PAL8, nullptr, false);
    ASSERT_TRUE(copy);
    EXPECT_EQ(Level(*copy), (Bytes{1, 0}));
    ASSERT_TRUE(copy->GetPalette());
    EXPECT_NE(copy->GetPalette(), pal8->GetPalette());

    // A palette source without its palette converts to nothing.
    NiPixelDataPtr bare = Image(2, 1, NiPixelFormat::PAL8, {1, 0});
    EXPECT_FALSE(m_spConverter->ConvertLevels(*rgb, *bare, -1));
}

TEST_F(ImageConverterTest, RefusedPairsAndLevels) {
    NiPixelDataPtr source = new NiPixelData(4, 4, NiPixelFormat::RGBA32, 2);
    // A level count of 0 asks for the full chain: 4x4, 2x2 and 1x1, three levels against the
    // source's two.
    NiPixelDataPtr target = new NiPixelData(4, 4, NiPixelFormat::RGB24, 0);
    EXPECT_FALSE(m_spConverter->ConvertLevels(*target, *source, 3)) << "level 3 of 2";
    // The level -1 means the target's whole chain, and the source has nothing for its third level.
    EXPECT_FALSE(m_spConverter->ConvertLevels(*target, *source, -1)) << "3 levels from 2";
    EXPECT_TRUE(m_spConverter->ConvertLevels(*target, *source, 1));
    NiPixelDataPtr other = new NiPixelData(4, 2, NiPixelFormat::RGB24);
    EXPECT_FALSE(m_spConverter->ConvertLevels(*other, *source, 0)) << "sizes differ";
    NiPixelDataPtr dxt = new NiPixelData(4, 4, NiPixelFormat::DXT1);
    EXPECT_FALSE(m_spConverter->ConvertLevels(*dxt, *source, 0)) << "to a compressed format";
    // Compressed formats are accepted as a source and refused as a target. Colour can become a
    // bump format, even from DXT1, but BUMP16 cannot become RGBA32.
    EXPECT_FALSE(m_spConverter->CanConvertPixelData(NiPixelFormat::RGBA32, NiPixelFormat::DXT5));
    EXPECT_FALSE(m_spConverter->CanConvertPixelData(NiDevPixelFormat::PAL4, NiPixelFormat::BGR565));
    EXPECT_FALSE(m_spConverter->CanConvertPixelData(NiPixelFormat::BUMP16, NiPixelFormat::RGBA32));
    EXPECT_TRUE(m_spConverter->CanConvertPixelData(NiPixelFormat::DXT1, NiPixelFormat::BUMPLUMA32));
}

// Averages are cut off, not rounded: the second pair gives (100 + 201) / 2 = 150 and (100 + 3) / 2
// = 51. The last level averages those two pixels: (5 + 150) / 2 = 77, (10 + 50) / 2 = 30, (15 +
// 51) / 2 = 33.
TEST_F(ImageConverterTest, MipmapsOfALineArePairAverages) {
    NiPixelDataPtr line =
        Image(4, 1, NiPixelFormat::RGB24, {0, 0, 0, 10, 20, 30, 100, 100, 100, 201, 0, 3});
    NiPixelDataPtr chain = m_spConverter->GenerateMipmaps(*line, nullptr);
    ASSERT_TRUE(chain);
    ASSERT_EQ(chain->GetNumMipmapLevels(), 3u);
    EXPECT_EQ(Level(*chain, 1), (Bytes{5, 10, 15, 150, 50, 51}));
    EXPECT_EQ(Level(*chain, 2), (Bytes{77, 30, 33}));

    // With two rows the block is four pixels: red is (0 + 4 + 8 + 255) / 4 = 66, and the sums 13,
    // 14 and 15 each come to 3.
    NiPixelDataPtr square =
        Image(2, 2, NiPixelFormat::RGBA32, {0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 255, 1, 2, 3});
    chain = m_spConverter->GenerateMipmaps(*square, nullptr);
    ASSERT_TRUE(chain);
    EXPECT_EQ(Level(*chain, 1), (Bytes{66, 3, 3, 3}));
    EXPECT_FALSE(m_spConverter->GenerateMipmaps(*Image(2, 2, NiPixelFormat::BGR565, {}), nullptr));
}

// The final argument true asks for mipmaps. The source has a single level, so the lower ones have
// to be generated: sizes 8, 4, 2, 1 make four levels.
TEST_F(ImageConverterTest, DecompressedDxtGrowsItsChain) {
    NiPixelDataPtr dxt = new NiPixelData(8, 8, NiPixelFormat::DXT1);
    NiPixelDataPtr rgba =
        m_spConverter->ConvertPixelData(*dxt, NiPixelFormat::RGBA32, nullptr, true);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->GetPixelFormat(), NiPixelFormat::RGBA32);
    EXPECT_EQ(rgba->GetNumMipmapLevels(), 4u);
    // All-zero blocks: black, opaque (c0 = c1 = 0, index 0).
    EXPECT_EQ(Level(*rgba, 3), (Bytes{0, 0, 0, 255}));

    // A target of the right format and levels is filled in place.
    NiPixelDataPtr existing = new NiPixelData(8, 8, NiPixelFormat::RGBA32, 0);
    // existing was created with the full chain, so it already has the four levels wanted and is
    // returned itself instead of a new image.
    EXPECT_EQ(m_spConverter->ConvertPixelData(*dxt, NiPixelFormat::RGBA32, existing, true),
              existing);
}

TEST_F(ImageConverterTest, BumpMapsFromHeights) {
    // Heights in the first byte: 10 20 / 40 10.
    NiPixelDataPtr heights =
        Image(2, 2, NiPixelFormat::RGBA32, {10, 0, 0, 7, 20, 0, 0, 8, 40, 0, 0, 9, 10, 0, 0, 6});
    NiPixelDataPtr bump = m_spConverter->CreateBumpMap(*heights, NiPixelFormat::BUMP16);
    ASSERT_TRUE(bump);
    // BUMP16 was asked for, but a source with alpha gives BUMPLUMA32, whose third byte takes that
    // alpha and whose fourth takes the height. Differences wrap into a byte: at the top right dv
    // is 10 - 20 = -10, stored as 246.
    EXPECT_EQ(bump->GetPixelFormat(), NiPixelFormat::BUMPLUMA32);
    // du: right neighbour minus here (last column: here minus left); dv likewise down.
    EXPECT_EQ(Level(*bump),
              (Bytes{10, 30, 7, 10, 10, 246, 8, 20, 226, 30, 9, 40, 226, 246, 6, 10}));

    NiPixelDataPtr rgb = Image(2, 1, NiPixelFormat::RGB24, {10, 0, 0, 20, 0, 0});
    bump = m_spConverter->CreateBumpMap(*rgb, NiPixelFormat::BUMP16);
    ASSERT_TRUE(bump);
    EXPECT_EQ(bump->GetPixelFormat(), NiPixelFormat::BUMP16);
    EXPECT_EQ(Level(*bump), (Bytes{10, 0, 10, 0}));
    bump = m_spConverter->CreateBumpMap(*rgb, NiPixelFormat::BUMPLUMA32);
    // With no alpha to take, the third byte is 255; the fourth is still the height.
    EXPECT_EQ(Level(*bump), (Bytes{10, 0, 255, 10, 10, 0, 255, 20}));

    // Through ConvertPixelData: heights become du, dv.
    NiPixelDataPtr converted =
        m_spConverter->ConvertPixelData(*rgb, NiPixelFormat::BUMP16, nullptr, false);
    ASSERT_TRUE(converted);
    EXPECT_EQ(Level(*converted), (Bytes{10, 0, 10, 0}));
}

TEST_F(ImageConverterTest, CompressedTargetFormatByLayout) {
    struct Case {
        std::uint32_t m_uiLayout;
        NiPixelFormat m_kSource;
        NiPixelFormat m_kProposed;
        NiPixelFormat m_kExpected;
    };
    // Under layout 0 the source's alpha decides, not the proposed format: PALA8 gives DXT5
    // although RGB24 is proposed. DXT1 as a source counts as having alpha and gives BGRA4444 under
    // layout 1. The proposal matters under layout 3, which keeps DXT3, and under layout 6, which
    // keeps the two float formats.
    const Case cases[] = {
        {0, NiPixelFormat::RGBA32, NiPixelFormat::RGBA32, NiPixelFormat::DXT5},
        {5, NiPixelFormat::RGB24, NiPixelFormat::RGB24, NiPixelFormat::DXT1},
        {0, NiPixelFormat::PAL8, NiPixelFormat::RGB24, NiPixelFormat::DXT1},
        {0, NiPixelFormat::PALA8, NiPixelFormat::RGB24, NiPixelFormat::DXT5},
        {1, NiPixelFormat::DXT1, NiPixelFormat::RGB24, NiPixelFormat::BGRA4444},
        {1, NiPixelFormat::RGB24, NiPixelFormat::RGB24, NiPixelFormat::BGR565},
        {2, NiPixelFormat::RGB24, NiPixelFormat::RGB24, NiDevPixelFormat::BGRA32},
        {3, NiPixelFormat::RGB24, NiPixelFormat::DXT3, NiPixelFormat::DXT3},
        {3, NiPixelFormat::RGBA32, NiPixelFormat::RGB24, NiPixelFormat::DXT5},
        {4, NiPixelFormat::RGB24, NiPixelFormat::RGB24, NiPixelFormat::BUMPLUMA32},
        {6, NiPixelFormat::RGB24, NiPixelFormat::PAL8, NiPixelFormat::DXT1},
        {6, NiPixelFormat::RGBA32, NiPixelFormat::BGR565, NiPixelFormat::BGRA4444},
        {6, NiPixelFormat::RGB24, NiDevPixelFormat::RGBA16F, NiDevPixelFormat::RGBA16F},
        {6, NiPixelFormat::RGB24, NiDevPixelFormat::RGBA32F, NiDevPixelFormat::RGBA32F},
        {6, NiPixelFormat::RGB24, NiPixelFormat::RGB24, NiDevPixelFormat::BGRA32},
        {12, NiPixelFormat::RGB24, NiPixelFormat::RGB24, NiDevPixelFormat::RGBA16F},
        {13, NiPixelFormat::RGB24, NiPixelFormat::RGB24, NiDevPixelFormat::RGBA32F},
        {7, NiPixelFormat::RGB24, NiPixelFormat::RGB24, NiDevPixelFormat::BGRA32},
    };
    for (const Case& c : cases) {
        NiTexture::FormatPrefs prefs;
        prefs.m_ePixelLayout = c.m_uiLayout;
        EXPECT_EQ(m_spConverter->GetTargetFormat(NiDevImageConverter::TARGET_COMPRESSED, prefs,
                                                 c.m_kSource, c.m_kProposed),
                  c.m_kExpected)
            << "layout " << c.m_uiLayout;
    }
    NiTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = 4;
    // Without target flags the layout has no say: layout 4 gave BUMPLUMA32 in the table, but here
    // RGB24 stays and a proposed palette format becomes RGBA32.
    EXPECT_EQ(m_spConverter->GetTargetFormat(0, prefs, NiPixelFormat::RGB24, NiPixelFormat::PAL8),
              NiPixelFormat::RGBA32);
    EXPECT_EQ(m_spConverter->GetTargetFormat(0, prefs, NiPixelFormat::RGB24, NiPixelFormat::RGB24),
              NiPixelFormat::RGB24);
    prefs.m_ePixelLayout = 2;
    NiPixelDataPtr rgb = Image(1, 1, NiPixelFormat::RGB24, {1, 2, 3});
    NiPixelDataPtr bgra = m_spConverter->ConvertForTarget(4, prefs, rgb, NiPixelFormat::RGB24);
    ASSERT_TRUE(bgra);
    EXPECT_EQ(Level(*bgra), (Bytes{3, 2, 1, 255}));
    EXPECT_EQ(m_spConverter->ConvertForTarget(1, prefs, rgb, NiPixelFormat::RGB24), rgb);
}

class ImageFilesTest : public ImageConverterTest {
protected:
    void SetUp() override { m_spConverter->AddReader(new NiPNGReader); }
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = m_kFolder / name;
        WriteBytes(path, bytes);
        return path;
    }
    // The pixel bytes share one value, so neither row order nor channel order in the file can
    // affect a comparison.
    static Bytes Tga24(std::uint32_t w, std::uint32_t h, std::uint8_t fill) {
        TgaHeader header;
        header.m_iWidth = static_cast<int>(w);
        header.m_iHeight = static_cast<int>(h);
        Bytes file = Tga(header);
        file.resize(file.size() + std::size_t{w} * h * 3, fill);
        return file;
    }
    TempFolder m_kFolder;
};

TEST_F(ImageFilesTest, ExtensionInCapitalsAndReaderOrder) {
    const std::string upper = Write("PIC.TGA", Tga24(2, 2, 7));
    NiImageInfo info;
    ASSERT_TRUE(m_spConverter->ReadImageFileInfo(upper.c_str(), info));
    EXPECT_EQ(info.m_kFormat, NiPixelFormat::RGB24);
    EXPECT_TRUE(m_spConverter->ReadImageFile(upper.c_str(), nullptr));
    EXPECT_TRUE(m_spConverter->CanReadImageFile(upper.c_str()));
    // missing.tga has a reader but no file, and x.jpg has a file but no reader; both are refused.
    // bad.tga fails later, because three bytes cannot hold a TGA header.
    EXPECT_FALSE(m_spConverter->CanReadImageFile((m_kFolder / "missing.tga").c_str()));
    EXPECT_FALSE(m_spConverter->CanReadImageFile(Write("x.jpg", {1}).c_str()));
    EXPECT_FALSE(m_spConverter->ReadImageFile((m_kFolder / "missing.tga").c_str(), nullptr));
    EXPECT_FALSE(m_spConverter->ReadImageFileInfo(Write("bad.tga", {1, 2, 3}).c_str(), info));

    // The PNG reader, added last, comes first; then NIF, TGA, SGI, DDS, BMP.
    std::vector<std::string> order;
    const char* probes[] = {".png", ".nif", ".tga", ".sgi", ".dds", ".bmp"};
    auto& readers = m_spConverter->GetReaders();
    // GetNext returns the current reader and moves pos on, so the loop has no step of its own.
    for (auto pos = readers.GetHeadPos(); pos;) {
        NiImageReader* reader = readers.GetNext(pos);
        for (const char* probe : probes) {
            // A bare extension serves as the file name. A reader that claimed two probes would add
            // both and break the expected list.
            if (reader->CanReadFile(probe)) {
                order.push_back(probe);
            }
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{".png", ".nif", ".tga", ".sgi", ".dds", ".bmp"}));
}

TEST_F(ImageFilesTest, LevelsFromAListOfFiles) {
    const std::string level0 = Write("l0.tga", Tga24(4, 4, 1));
    const std::string level1 = Write("l1.tga", Tga24(2, 2, 2));
    const std::string level2 = Write("l2.tga", Tga24(1, 1, 3));
    const char* two[] = {level0.c_str(), level1.c_str(), nullptr};
    EXPECT_FALSE(m_spConverter->CreateFromFileList(two, 3, nullptr)) << "names run out";
    const char* three[] = {level0.c_str(), level1.c_str(), level2.c_str(), nullptr};
    NiPixelDataPtr chain = m_spConverter->CreateFromFileList(three, 3, nullptr);
    ASSERT_TRUE(chain);
    EXPECT_EQ(Level(*chain, 1), Bytes(12, 2));
    EXPECT_EQ(Level(*chain, 2), Bytes(3, 3));
    // The 1x1 file stands where the 2x2 level belongs, so the list is refused.
    const char* wrongSize[] = {level0.c_str(), level2.c_str(), level1.c_str(), nullptr};
    EXPECT_FALSE(m_spConverter->CreateFromFileList(wrongSize, 3, nullptr));
    // A count of 0 stands for the full chain of the first file. Running out of names is then no
    // failure: three levels result although two files were given.
    NiPixelDataPtr unfilled = m_spConverter->CreateFromFileList(two, 0, nullptr);
    ASSERT_TRUE(unfilled);
    EXPECT_EQ(unfilled->GetNumMipmapLevels(), 3u);
}
