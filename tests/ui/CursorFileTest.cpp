// The cursor file reader on files made by the cursor writer: monochrome and 32-bit
// pictures, the directory's choice of entry, and damaged files refused with a reason.

#include "tests/support/DemoDataCopy.h"
#include "tools/cur/CurWriter.h"
#include "tools/demodata/DemoData.h"
#include "ui/CursorFile.h"
#include "ui/CursorMgr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A w x h picture: transparent left column, white top row, the rest one colour.
CurPicture CursorFilePicture(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g,
                             std::uint8_t b) {
    CurPicture kPicture;
    kPicture.m_uiWidth = w;
    kPicture.m_uiHeight = h;
    // The two coordinates differ, so a reader that swaps them is noticed.
    kPicture.m_usHotSpotX = 3;
    kPicture.m_usHotSpotY = 7;
    kPicture.m_kRgba.resize(std::size_t{w} * h * 4);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = &kPicture.m_kRgba[(std::size_t{y} * w + x) * 4];
            const bool bWhite = y == 0;
            p[0] = bWhite ? 255 : r;
            p[1] = bWhite ? 255 : g;
            p[2] = bWhite ? 255 : b;
            // The left column wins over the white row: pixel (0, 0) is white but transparent.
            // Alpha 200 instead of 255 lets a test see whether the alpha byte or the mask decides
            // the opacity.
            p[3] = x == 0 ? 0 : 200;
        }
    }
    return kPicture;
}

// An ASSERT cannot be used in a function that returns a value, so after a failed read the caller
// goes on with the image as it is.
CursorImage ReadCursorOk(const std::vector<std::uint8_t>& kBytes) {
    CursorImage kImage;
    std::string kError;
    EXPECT_TRUE(ReadCursorFile(kBytes.data(), kBytes.size(), kImage, kError)) << kError;
    return kImage;
}

} // namespace

TEST(CursorFileTest, MonochromeCursorOfDoubleHeightMaskGivesSquarePicture) {
    const std::vector<std::uint8_t> kBytes =
        WriteMonochromeCur(CursorFilePicture(32, 32, 10, 10, 10));
    // The bitmap header says 32 x 64: the colour half and the AND mask.
    ASSERT_GT(kBytes.size(), 30u);
    // The bitmap header starts at byte 22, after the 6-byte file header and one 16-byte directory
    // entry; its height field is at offset 8.
    EXPECT_EQ(kBytes[22 + 8], 64);
    const CursorImage kImage = ReadCursorOk(kBytes);
    EXPECT_EQ(kImage.m_uiWidth, 32u);
    EXPECT_EQ(kImage.m_uiHeight, 32u);
    EXPECT_EQ(kImage.m_usBitCount, 1);
    EXPECT_EQ(kImage.m_iHotSpotX, 3);
    EXPECT_EQ(kImage.m_iHotSpotY, 7);
    ASSERT_EQ(kImage.m_kPixels.size(), 32u * 32u);
    EXPECT_EQ(kImage.m_kPixels[0], 0u);                 // masked: fully transparent
    EXPECT_EQ(kImage.m_kPixels[1], 0xFFFFFFFFu);        // top row white, opaque
    EXPECT_EQ(kImage.m_kPixels[32 * 31 + 5], 0xFF000000u); // bottom rows black
}

TEST(CursorFileTest, ColourCursorKeepsItsColoursOpaqueWhereTheMaskIsClear) {
    // The width is no multiple of 32, so the mask rows are padded: 24 bits fill 3 bytes and the
    // format rounds each row up to 4.
    const CursorImage kImage = ReadCursorOk(WriteColorCur(CursorFilePicture(24, 20, 200, 40, 10)));
    EXPECT_EQ(kImage.m_uiWidth, 24u);
    EXPECT_EQ(kImage.m_uiHeight, 20u);
    EXPECT_EQ(kImage.m_usBitCount, 32);
    EXPECT_EQ(kImage.m_kPixels[24 * 5 + 0], 0u);
    // Alpha 200 in the file: the mask decides, the picture is opaque.
    EXPECT_EQ(kImage.m_kPixels[24 * 5 + 4], 0xFFC8280Au);
    // The last pixel of the last row; 200, 40, 10 is C8 28 0A in hex.
    EXPECT_EQ(kImage.m_kPixels[24 * 19 + 23], 0xFFC8280Au);
    EXPECT_EQ(kImage.m_kPixels[10], 0xFFFFFFFFu);
}

TEST(CursorFileTest, ThirtyTwoPixelEntryIsChosenFromSeveral) {
    // Two entries: a 16 x 16 one first, then the 32 x 32 one (the directory of the
    // second file with its image moved behind the first file's).
    const std::vector<std::uint8_t> kSmall = WriteColorCur(CursorFilePicture(16, 16, 1, 2, 3));
    const std::vector<std::uint8_t> kLarge = WriteColorCur(CursorFilePicture(32, 32, 9, 8, 7));
    // Little-endian 16-bit fields: reserved 0, type 2 for a cursor, 2 entries.
    std::vector<std::uint8_t> kBytes = {0, 0, 2, 0, 2, 0};
    kBytes.insert(kBytes.end(), kSmall.begin() + 6, kSmall.begin() + 22);
    kBytes.insert(kBytes.end(), kLarge.begin() + 6, kLarge.begin() + 22);
    const std::uint32_t uiSmallAt = 6 + 32;
    // A file with one entry has 22 bytes before its image, so its size less 22 is the image's
    // length.
    const auto uiLargeAt = static_cast<std::uint32_t>(uiSmallAt + kSmall.size() - 22);
    for (int i = 0; i < 4; ++i) {
        // The copied entries still give 22 as their image offset. That field is the last four
        // bytes of an entry, little-endian, and has to name the image's new place: 6 + 2 * 16 = 38
        // for the small one.
        kBytes[6 + 12 + i] = static_cast<std::uint8_t>(uiSmallAt >> (8 * i));
        kBytes[22 + 12 + i] = static_cast<std::uint8_t>(uiLargeAt >> (8 * i));
    }
    kBytes.insert(kBytes.end(), kSmall.begin() + 22, kSmall.end());
    kBytes.insert(kBytes.end(), kLarge.begin() + 22, kLarge.end());
    const CursorImage kImage = ReadCursorOk(kBytes);
    EXPECT_EQ(kImage.m_uiWidth, 32u);
    // The small picture would give 0xFF010203 here, so taking simply the first entry fails the
    // test.
    EXPECT_EQ(kImage.m_kPixels[32 * 3 + 3], 0xFF090807u);
}

TEST(CursorFileTest, DamagedFilesAreRefusedWithAReason) {
    const std::vector<std::uint8_t> kGood = WriteColorCur(CursorFilePicture(32, 32, 1, 2, 3));
    struct Case {
        // The name is more than a label: the palette case is found by it in the loop below, so
        // both texts have to change together.
        const char* m_pcName;
        std::size_t m_uiOffset; // byte changed (or the new length for "cut")
        std::uint8_t m_ucValue;
        bool m_bCut;
        // A part of the expected error text; null means that the file must still be read.
        const char* m_pcReason;
    };
    // Offsets from 22 on lie in the bitmap header, those before it in the file header and
    // directory. Several cases change a higher byte of a little-endian field: 2 at 22 + 5 makes
    // the width 32 + 512 = 544, 0x40 at 22 + 1 makes the header size 40 + 16384, and 0x40 at 21
    // moves the image offset far past the end. A height of 63 cannot be halved into picture and
    // mask.
    const Case kCases[] = {
        {"header only", 5, 0, true, "shorter than its header"},
        {"icon, not cursor", 2, 1, false, "not a cursor"},
        {"no image", 4, 0, false, "no image"},
        {"directory cut", 12, 0, true, "directory beyond the end"},
        {"image offset beyond the end", 22 - 1, 0x40, false, "image beyond the end"},
        {"rows cut", 40 + 22 + 100, 0, true, "image beyond the end"},
        {"24 bits per pixel claimed by 32-bit rows", 22 + 14, 24, false, nullptr},
        {"7 bits per pixel", 22 + 14, 7, false, "unsupported bits per pixel"},
        {"compressed", 22 + 16, 1, false, "compressed"},
        {"odd bitmap height", 22 + 8, 63, false, "bad picture size"},
        {"picture wider than 256", 22 + 5, 2, false, "bad picture size"},
        {"header size beyond the image", 22 + 1, 0x40, false, "bad image header size"},
        {"palette larger than its depth", 22 + 32, 3, false, "palette"},
    };
    for (const Case& kCase : kCases) {
        // A fresh copy for each case, so that the damage does not add up.
        std::vector<std::uint8_t> kBytes = kGood;
        if (kCase.m_bCut) {
            kBytes.resize(kCase.m_uiOffset);
        } else {
            kBytes[kCase.m_uiOffset] = kCase.m_ucValue;
        }
        if (std::string(kCase.m_pcName) == "palette larger than its depth") {
            // One bit per pixel allows 2 colours, so the 3 entries are too many only at this
            // depth.
            kBytes[22 + 14] = 1; // 1-bit rows with 3 palette entries
        }
        CursorImage kImage;
        std::string kError;
        const bool bRead = ReadCursorFile(kBytes.data(), kBytes.size(), kImage, kError);
        if (!kCase.m_pcReason) {
            // Shorter rows than the file holds: read, no fault.
            EXPECT_TRUE(bRead) << kCase.m_pcName << ": " << kError;
            continue;
        }
        EXPECT_FALSE(bRead) << kCase.m_pcName;
        EXPECT_NE(kError.find(kCase.m_pcReason), std::string::npos)
            << kCase.m_pcName << ": " << kError;
        // A refused file leaves no partial picture behind.
        EXPECT_TRUE(kImage.m_kPixels.empty()) << kCase.m_pcName;
    }
    CursorImage kImage;
    std::string kError;
    EXPECT_FALSE(ReadCursorFile(nullptr, 0, kImage, kError));
}

TEST(CursorFileTest, WriterRefusesPicturesItCannotWrite) {
    CurPicture kPicture = CursorFilePicture(32, 32, 1, 1, 1);
    // One byte short of 32 * 32 * 4, so the pixels no longer match the stated size.
    kPicture.m_kRgba.pop_back();
    EXPECT_TRUE(WriteColorCur(kPicture).empty());
    EXPECT_TRUE(WriteMonochromeCur(CurPicture()).empty());
    // A directory entry holds each side in one byte, with 0 standing for 256, so 257 cannot be
    // written.
    EXPECT_TRUE(WriteColorCur(CursorFilePicture(257, 1, 1, 1, 1)).empty());
}

TEST(CursorFileTest, DemoDataHoldsEveryShapeFileTheCursorLoads) {
    std::map<std::string, std::vector<std::uint8_t>> kFiles;
    for (const DemoFile& kFile : DemoDataFiles()) {
        kFiles[kFile.m_kPath] = kFile.m_kBytes;
    }
    for (std::int32_t i = 0; i < CursorMgr::kShapeCount; ++i) {
        std::string kPath = std::string("ResMenu/") + GetCursorFileName(i);
        // The names use a backslash, the demo data paths a slash. A name without a backslash would
        // make replace throw, as find then returns npos.
        kPath.replace(kPath.find('\\'), 1, "/");
        SCOPED_TRACE(kPath);
        // This has to stop the test: the lookup by [] below would add an empty file for a missing
        // path.
        ASSERT_EQ(kFiles.count(kPath), 1u);
        const CursorImage kImage = ReadCursorOk(kFiles[kPath]);
        EXPECT_EQ(kImage.m_uiWidth, 32u);
        EXPECT_EQ(kImage.m_uiHeight, 32u);
        // The normal cursor is the monochrome one.
        EXPECT_EQ(kImage.m_usBitCount, i == 0 ? 1 : 32);
    }
    EXPECT_EQ(GetCursorFileName(16), nullptr);
}
