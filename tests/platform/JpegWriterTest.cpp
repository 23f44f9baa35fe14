// The JPEG writer: baseline files with the colour planes halved both ways, refusals of
// images it cannot encode, and no file left behind by a failure.

#include "platform/JpegWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The frame header of a baseline file (marker FFC0): its bytes after the length.
std::vector<std::uint8_t> BaselineFrame(const std::vector<std::uint8_t>& file) {
    for (std::size_t i = 2; i + 4 < file.size();) {
        if (file[i] != 0xFF) {
            return {};
        }
        const std::uint8_t marker = file[i + 1];
        const std::size_t length = (file[i + 2] << 8) | file[i + 3];
        if (marker == 0xC0 && i + 2 + length <= file.size()) {
            return std::vector<std::uint8_t>(file.begin() + i + 4, file.begin() + i + 2 + length);
        }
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
    std::vector<std::uint8_t> rows(pitch * height, 0x80);
    std::vector<std::uint8_t> file;
    ASSERT_TRUE(platform::EncodeJpeg({rows.data(), width, height, pitch}, 100, file));
    ASSERT_GT(file.size(), 4u);
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[1], 0xD8);
    const std::vector<std::uint8_t> frame = BaselineFrame(file);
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
    std::vector<std::uint8_t> file{1, 2, 3};
    EXPECT_FALSE(platform::EncodeJpeg({rows.data(), 8, 8, 8 * 3 - 1}, 100, file));
    EXPECT_TRUE(file.empty());
    EXPECT_FALSE(platform::EncodeJpeg({rows.data(), 0, 8, 24}, 100, file));
    EXPECT_FALSE(platform::EncodeJpeg({nullptr, 8, 8, 24}, 100, file));
    EXPECT_FALSE(platform::EncodeJpeg({rows.data(), 8, 8, 24}, 0, file));
    EXPECT_FALSE(platform::EncodeJpeg({rows.data(), 8, 8, 24}, 101, file));
    EXPECT_FALSE(platform::EncodeJpeg({rows.data(), 70000, 1, 70000 * 3}, 100, file));

    const std::string path =
        (std::filesystem::temp_directory_path() / "jpeg-writer-refused.jpg").string();
    EXPECT_FALSE(platform::WriteJpegFile(path, {rows.data(), 8, 8, 2}, 100));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(
        platform::WriteJpegFile("/nonexistent-folder/shot.jpg", {rows.data(), 8, 8, 24}, 100));
}
