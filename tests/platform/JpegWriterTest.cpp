// The JPEG writer: baseline files with the colour planes halved both ways, refusals of
// images it cannot encode, and no file left behind by a failure.

#include "platform/JpegWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The frame header of a baseline file (marker FFC0): its bytes after the length.
std::vector<std::uint8_t> BaselineFrame(const std::vector<std::uint8_t>& file) {
    // The walk starts at 2 to step over the two-byte start marker FFD8, and the bound keeps the
    // marker and length bytes of each segment inside the file.
    for (std::size_t i = 2; i + 4 < file.size();) {
        if (file[i] != 0xFF) {
            return {};
        }
        const std::uint8_t marker = file[i + 1];
        // The length is big-endian and counts its own two bytes but not the marker, so a segment
        // ends at i + 2 + length and its contents start at i + 4. A frame of three components has
        // length 17, which gives the 15 bytes the test expects.
        const std::size_t length = (file[i + 2] << 8) | file[i + 3];
        if (marker == 0xC0 && i + 2 + length <= file.size()) {
            return std::vector<std::uint8_t>(file.begin() + i + 4, file.begin() + i + 2 + length);
        }
        // Compressed data follows the scan header and is no longer a chain of segments, so a frame
        // header not met by now counts as absent.
        if (marker == 0xDA) {
            return {};
        }
        i += 2 + length;
    }
    return {};
}

} // namespace

TEST(JpegWriterTest, FilesAreBaselineWithHalvedColourPlanes) {
    const std::uint32_t width = 17;
    const std::uint32_t height = 9;
    const std::uint32_t pitch = width * 3 + 5; // padded rows
    // Each row takes 17 * 3 + 5 = 56 bytes. Neither side is a multiple of 16, so the last blocks
    // are only partly covered by the picture, yet the header must carry the true size.
    std::vector<std::uint8_t> rows(pitch * height, 0x80);
    std::vector<std::uint8_t> file;
    ASSERT_TRUE(platform::EncodeJpeg({rows.data(), width, height, pitch}, 100, file));
    ASSERT_GT(file.size(), 4u);
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[1], 0xD8);
    const std::vector<std::uint8_t> frame = BaselineFrame(file);
    // Six fixed bytes, then three for each of the three components: id, sampling factors and table
    // number. The factors are therefore at 7, 10 and 13, horizontal in the high four bits and
    // vertical in the low four.
    ASSERT_EQ(frame.size(), 15u);
    EXPECT_EQ(frame[0], 8);                    // bits per sample
    EXPECT_EQ((frame[1] << 8) | frame[2], 9);  // height
    EXPECT_EQ((frame[3] << 8) | frame[4], 17); // width
    EXPECT_EQ(frame[5], 3);                    // components
    EXPECT_EQ(frame[7], 0x22);                 // Y: 2 x 2
    EXPECT_EQ(frame[10], 0x11);                // Cb
    EXPECT_EQ(frame[13], 0x11);                // Cr
}

TEST(JpegWriterTest, ImagesThatCannotBeEncodedAreRefused) {
    std::vector<std::uint8_t> rows(64 * 3, 0);
    // Filled beforehand so that the check below shows a refusal empties the output instead of
    // leaving old bytes in it.
    std::vector<std::uint8_t> file{1, 2, 3};
    // Eight pixels need 24 bytes, so a pitch of 23 is one short.
    EXPECT_FALSE(platform::EncodeJpeg({rows.data(), 8, 8, 8 * 3 - 1}, 100, file));
    EXPECT_TRUE(file.empty());
    EXPECT_FALSE(platform::EncodeJpeg({rows.data(), 0, 8, 24}, 100, file));
    EXPECT_FALSE(platform::EncodeJpeg({nullptr, 8, 8, 24}, 100, file));
    EXPECT_FALSE(platform::EncodeJpeg({rows.data(), 8, 8, 24}, 0, file));
    EXPECT_FALSE(platform::EncodeJpeg({rows.data(), 8, 8, 24}, 101, file));
    // A JPEG header stores each side in 16 bits, at most 65535. The buffer has only 192 bytes, so
    // the width must be refused before any pixel is read.
    EXPECT_FALSE(platform::EncodeJpeg({rows.data(), 70000, 1, 70000 * 3}, 100, file));

    const std::string path =
        (std::filesystem::temp_directory_path() / "jpeg-writer-refused.jpg").string();
    EXPECT_FALSE(platform::WriteJpegFile(path, {rows.data(), 8, 8, 2}, 100));
    EXPECT_FALSE(std::filesystem::exists(path));
    // The image itself is valid here, which leaves the missing folder as the reason to fail.
    EXPECT_FALSE(
        platform::WriteJpegFile("/nonexistent-folder/shot.jpg", {rows.data(), 8, 8, 24}, 100));
}

TEST(JpegWriterTest, DecodedFilesGiveBackTheirPicture) {
    // A picture of flat colour blocks (8 x 8, so the halved colour planes keep them):
    // blue, green, red in the rows, red, green, blue out.
    const std::uint32_t width = 32;
    const std::uint32_t height = 16;
    std::vector<std::uint8_t> rows(width * height * 3);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* p = rows.data() + (y * width + x) * 3;
            // The pixel at x = 8, y = 8 gets blue 60, green 200 and red 195. Blue and red run in
            // opposite directions, so a swap of the two channels shows up as a large difference.
            p[0] = static_cast<std::uint8_t>((x / 8) * 60);      // blue
            p[1] = static_cast<std::uint8_t>((y / 8) * 200);     // green
            p[2] = static_cast<std::uint8_t>(255 - (x / 8) * 60); // red
        }
    }
    std::vector<std::uint8_t> file;
    ASSERT_TRUE(platform::EncodeJpeg({rows.data(), width, height, width * 3}, 100, file));
    platform::JpegPixels pixels;
    ASSERT_TRUE(platform::DecodeJpeg(file.data(), file.size(), pixels));
    ASSERT_EQ(pixels.m_uiWidth, width);
    ASSERT_EQ(pixels.m_uiHeight, height);
    ASSERT_EQ(pixels.m_kRgb.size(), rows.size());
    int worst = 0;
    for (std::size_t i = 0; i < rows.size(); i += 3) {
        for (int c = 0; c < 3; ++c) {
            // The index 2 - c turns the channel order round: c = 0 compares the decoded red with
            // the third byte of the source pixel.
            worst = std::max(worst, std::abs(int(pixels.m_kRgb[i + c]) - int(rows[i + 2 - c])));
        }
    }
    // JPEG loses a little to rounding even at quality 100, so the test bounds the largest
    // difference of any channel instead of asking for equal bytes.
    EXPECT_LE(worst, 8);
}

TEST(JpegWriterTest, BytesThatAreNoWholePictureAreRefused) {
    std::vector<std::uint8_t> rows(16 * 16 * 3, 0x40);
    std::vector<std::uint8_t> file;
    ASSERT_TRUE(platform::EncodeJpeg({rows.data(), 16, 16, 48}, 90, file));
    // A frame header that claims 65535 x 65535 pixels.
    std::vector<std::uint8_t> huge = file;
    // After the two marker bytes come two of length and one of sample precision, so the height is
    // at i + 5 and i + 6 and the width at i + 7 and i + 8. The rest of the file still describes 16
    // x 16 pixels.
    for (std::size_t i = 2; i + 9 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 6] = huge[i + 7] = huge[i + 8] = 0xFF;
            break;
        }
    }
    struct Case {
        const char* m_pcWhat;
        std::vector<std::uint8_t> m_kBytes;
    } const cases[] = {
        {"empty", {}},
        {"no JPEG", {'P', 'N', 'G', 0, 1, 2, 3, 4}},
        {"only the start marker", {0xFF, 0xD8}},
        {"cut in its data", std::vector<std::uint8_t>(file.begin(), file.begin() + file.size() / 2 + 40)},
        {"too large", huge},
    };
    for (const Case& c : cases) {
        // Starts with a size and pixels of its own, so the checks below prove that a failed decode
        // clears them.
        platform::JpegPixels pixels{1, 1, {1, 2, 3}};
        EXPECT_FALSE(platform::DecodeJpeg(c.m_kBytes.data(), c.m_kBytes.size(), pixels))
            << c.m_pcWhat;
        EXPECT_TRUE(pixels.m_kRgb.empty()) << c.m_pcWhat;
        EXPECT_EQ(pixels.m_uiWidth, 0u) << c.m_pcWhat;
    }
}
