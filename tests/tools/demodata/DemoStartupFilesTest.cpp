/*
 * Checks the start-up demo data in two ways. Pictures made by hand go through the 32-bit TGA
 * writers and back through the engine's reader, pixel by pixel, along with sizes the writers must
 * refuse. Then the demo files are fetched by path: the loading pictures must decode to fixed
 * sizes, the deciphered font files must equal the bytes of the system's own face, and the client's
 * font start-up must accept them from a data root. ReadTga and Pixel serve the picture tests; the
 * font tests need DejaVu Sans on the machine.
 */
#include "app/AppSettings.h"
#include "app/Encrypt.h"
#include "engine/core/NiMemStream.h"
#include "engine/core/NiPixelData.h"
#include "engine/devices/NiTGAReader.h"
#include "platform/FontRegistry.h"
#include "tests/support/TestDataRoot.h"
#include "tests/tools/demodata/DemoFilesByPath.h"
#include "tools/demodata/TgaWriter.h"
#include "ui/FontFiles.h"
#include "ui/FontSlots.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The stream and the reader both end with this call, so only the picture is handed back; callers
// assert the pointer before they touch a pixel.
NiPixelDataPtr ReadTga(const Bytes& file) {
    NiMemStream stream(file.data(), static_cast<unsigned int>(file.size()));
    NiTGAReader reader;
    return reader.ReadFile(stream, nullptr);
}

// RGBA of pixel (x, y), top row first.
std::array<std::uint8_t, 4> Pixel(const NiPixelData& image, std::uint32_t x, std::uint32_t y) {
    // Row y starts y * width pixels in, and the stride turns pixels into bytes: 3 pixels wide at 4
    // bytes each, (1, 1) lies at (3 + 1) * 4 = 16. Nothing checks x or y here.
    const std::uint8_t* p =
        image.GetPixels() + (std::size_t{y} * image.GetWidth() + x) * image.GetPixelStride();
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(TgaWriterTest, ReadsBackTopRowFirstWithAlpha) {
    // 3 × 2: every pixel distinct, the alpha of one below 255.
    Bytes rgba;
    for (std::uint8_t i = 0; i < 6; ++i) {
        // For i = 4 this gives 40, 4, 196 and alpha 7, so a swapped channel, a flipped row or a
        // lost alpha shows up.
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(10 * i), static_cast<std::uint8_t>(i),
                                 static_cast<std::uint8_t>(200 - i),
                                 static_cast<std::uint8_t>(i == 4 ? 7 : 255)});
    }
    NiPixelDataPtr image = ReadTga(WriteTga32(3, 2, rgba));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->GetWidth(), 3u);
    ASSERT_EQ(image->GetHeight(), 2u);
    EXPECT_EQ(image->GetPixelFormat(), NiPixelFormat::RGBA32);
    for (std::uint32_t i = 0; i < 6; ++i) {
        const auto pixel = Pixel(*image, i % 3, i / 3);
        EXPECT_EQ(Bytes(pixel.begin(), pixel.end()), Bytes(&rgba[i * 4], &rgba[i * 4] + 4)) << i;
    }
}

// Run-length packets hold at most 128 pixels and stay within a row: rows of one colour,
// of all different colours and of mixed stretches, each longer than two packets, read
// back as written.
TEST(TgaWriterTest, RunLengthPicturesReadBackAsWritten) {
    constexpr std::uint16_t kWidth = 300;
    const int kRows = 3;
    Bytes rgba;
    for (int row = 0; row < kRows; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t value = 0;
            switch (row) {
            case 0: value = 40; break;                                     // one run
            case 1: value = static_cast<std::uint8_t>(x); break;           // no two alike
            default: value = static_cast<std::uint8_t>(x % 7 < 3 ? 9 : x); // runs of three
            }
            rgba.insert(rgba.end(), {value, static_cast<std::uint8_t>(row), 200,
                                     static_cast<std::uint8_t>(x == kWidth - 1 ? 0 : 255)});
        }
    }
    const Bytes file = WriteTga32Rle(kWidth, kRows, rgba);
    // Stored plainly the file would take 18 + 300 * 3 * 4 = 3618 bytes. Row 1 has no neighbours
    // alike, so the saving has to come from the other two rows.
    EXPECT_LT(file.size(), 18u + rgba.size());
    NiPixelDataPtr image = ReadTga(file);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->GetWidth(), kWidth);
    ASSERT_EQ(image->GetHeight(), static_cast<std::uint32_t>(kRows));
    for (int row = 0; row < kRows; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            const auto pixel = Pixel(*image, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(row));
            const std::size_t at = (std::size_t(row) * kWidth + std::size_t(x)) * 4;
            ASSERT_EQ(Bytes(pixel.begin(), pixel.end()), Bytes(&rgba[at], &rgba[at] + 4))
                << "row " << row << " x " << x;
        }
    }
    // 2 x 2 pixels need 16 bytes; one byte short must give an empty file.
    EXPECT_TRUE(WriteTga32Rle(2, 2, Bytes(15)).empty());
}

TEST(TgaWriterTest, RefusesSizesThatDoNotMatch) {
    EXPECT_TRUE(WriteTga32(0, 4, {}).empty());
    EXPECT_TRUE(WriteTga32(2, 2, Bytes(15)).empty());
    EXPECT_EQ(WriteTga32(2, 2, Bytes(16)).size(), 18u + 16u);
}

TEST(DemoStartupFilesTest, LoadingPicturesAreReadableAndBarRunsDarkToLight) {
    // The map's at() throws for an absent path, which fails the test at once.
    NiPixelDataPtr picture = ReadTga(DemoFilesByPath().at("ResMenu/loading/NowLoading.TGA"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), 512u);
    EXPECT_EQ(picture->GetHeight(), 512u);

    NiPixelDataPtr bar = ReadTga(DemoFilesByPath().at("ResMenu/loading/ProgressBar.tga"));
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->GetWidth(), 256u);
    ASSERT_EQ(bar->GetHeight(), 16u);
    // Green rises from left to right: a bar squeezed instead of revealed would show the
    // right end's colour at its tip too early.
    EXPECT_LT(Pixel(*bar, 0, 8)[1] + 100, Pixel(*bar, 255, 8)[1]);
}

TEST(DemoStartupFilesTest, FontFilesDecipherToTheSystemFace) {
    std::string face;
    int number = 0;
    const Bytes& ini = DemoFilesByPath().at("ResSystem/font.ini");
    ASSERT_TRUE(ParseFontIni(std::string(ini.begin(), ini.end()), face, number));
    EXPECT_EQ(face, "DejaVu Sans");
    EXPECT_NE(number, 0);

    // A machine without the face fails here, before the comparison could dereference a null
    // pointer.
    auto system = platform::FontRegistry::Instance().MatchSystem("DejaVu Sans", false, false);
    ASSERT_TRUE(system && system->GetBytes());
    for (const char* file : {"ResSystem/npctext.dat", "ResSystem/npctextbox.dat"}) {
        Encrypt::Stream output;
        ASSERT_TRUE(Encrypt::EncryptMethodXor(AppSettings::FontFileKey())
                        .Decode(Encrypt::Stream(DemoFilesByPath().at(file)), output))
            << file;
        EXPECT_EQ(output.GetBytes(), *system->GetBytes()) << file;
    }
    EXPECT_EQ(DemoFilesByPath().count("Default.conf"), 1u);
}

TEST(DemoStartupFilesTest, ClientFontStartUpTakesTheEncipheredFace) {
    TestDataRoot root("demo_fonts");
    for (const auto& [path, bytes] : DemoFilesByPath()) {
        // Only the font start-up's folder is written to the temporary root; the rest of the demo
        // data plays no part in this test.
        if (path.rfind("ResSystem/", 0) == 0) {
            root.WriteBytes(path, bytes);
        }
    }
    ASSERT_TRUE(InitFonts());
    EXPECT_EQ(GetGameFace(), "DejaVu Sans");
    EXPECT_TRUE(IsFontFileSwitchOn());
    EXPECT_TRUE(GetFontByIndex(1));
    // Runs while root still exists, since root is destroyed only when the test body ends.
    ShutdownFonts();
}
