// The PNG writer's pictures read back through the engine's PNG reader pixel for pixel;
// sizes that do not match the bytes are refused.

#include "engine/core/NiMemStream.h"
#include "engine/core/NiPixelData.h"
#include "engine/devices/NiPNGReader.h"
#include "engine/devices/NiPNGWriter.h"
#include "tests/support/TestTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Writes a picture to disk, reads it back with the engine's reader and compares the colours.
TEST(PNGWriterTest, RgbPictureReadsBackExactly) {
    TestTempFolder kFolder("png_writer");
    const std::string kPath = (kFolder.Path() / "shot.png").string();
    const std::uint32_t w = 5, h = 3;
    std::vector<std::uint8_t> rgb(std::size_t{w} * h * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        // The factor 17 is odd, so the 45 bytes all differ even after wrapping at 256 (byte 15 is
        // 258 - 256 = 2); swapped rows or channels would show.
        rgb[i] = static_cast<std::uint8_t>(i * 17 + 3);
    }
    ASSERT_TRUE(NiWritePNGFile(kPath, w, h, rgb));

    std::ifstream in(kPath, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    NiMemStream stream(bytes.data(), static_cast<unsigned int>(bytes.size()));
    NiPNGReader reader;
    NiPixelDataPtr spImage = reader.ReadFile(stream, nullptr);
    ASSERT_NE(spImage, nullptr);
    ASSERT_EQ(spImage->GetWidth(), w);
    ASSERT_EQ(spImage->GetHeight(), h);
    for (std::size_t i = 0; i < std::size_t{w} * h; ++i) {
        // Steps by the reader's own pixel size, which may exceed three bytes, and compares the
        // three colour bytes.
        const std::uint8_t* p = spImage->GetPixels() + i * spImage->GetPixelStride();
        EXPECT_EQ(std::vector<std::uint8_t>(p, p + 3),
                  std::vector<std::uint8_t>(rgb.begin() + 3 * i, rgb.begin() + 3 * i + 3))
            << "pixel " << i;
    }
}

TEST(PNGWriterTest, MismatchedSizesAndUnwritablePathsAreRefused) {
    TestTempFolder kFolder("png_writer");
    const std::string kPath = (kFolder.Path() / "bad.png").string();
    // 2 x 2 RGB needs 12 bytes, one more than given.
    EXPECT_FALSE(NiWritePNGFile(kPath, 2, 2, std::vector<std::uint8_t>(11)));
    // Zero bytes do match 0 x 2, so the zero width itself must be refused.
    EXPECT_FALSE(NiWritePNGFile(kPath, 0, 2, {}));
    // The size is right here; the missing folder causes the failure.
    EXPECT_FALSE(NiWritePNGFile((kFolder.Path() / "no/such/folder.png").string(), 1, 1,
                                std::vector<std::uint8_t>(3)));
}

} // namespace
