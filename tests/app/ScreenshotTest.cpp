// Screenshots: numbered and dated file names, the capture of the shown frame from the
// null device, and the JPEG files decoded again by djpeg.

#include "app/Screenshot.h"
#include "tests/data/TextTableFiles.h"
#include "tests/engine/renderer_dx9/NullRendererFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A private documents folder for each test.
class DocumentsFolder {
public:
    DocumentsFolder() {
        // mkdtemp replaces the six X characters in place, so it needs a string it can write to.
        std::string pattern = (fs::temp_directory_path() / "shots-XXXXXX").string();
        m_kPath = mkdtemp(pattern.data());
        const char* old = std::getenv("XDG_DOCUMENTS_DIR");
        // Copied at once, because the setenv below may invalidate the pointer getenv returned.
        m_kOld = old ? old : "";
        setenv("XDG_DOCUMENTS_DIR", m_kPath.c_str(), 1);
    }
    ~DocumentsFolder() {
        setenv("XDG_DOCUMENTS_DIR", m_kOld.c_str(), 1);
        std::error_code error;
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        fs::remove_all(m_kPath, error);
    }
    // Ends in a slash because the tests append file names directly and compare whole paths.
    std::string Path() const { return m_kPath.string() + "/"; }

private:
    fs::path m_kPath;
    std::string m_kOld;
};

// The temporary stream closes at the end of the statement, so the file is on disk before the next
// name is asked for.
void Touch(const std::string& path) {
    std::ofstream(path) << "x";
}

// Red, green and blue of pixel (x, y) of the test picture: smooth enough for JPEG.
void PictureAt(std::uint32_t x, std::uint32_t y, std::uint8_t rgb[3]) {
    // Spreads the columns 0 to 799 over 0 to 255: column 400 gives 102000 / 799 = 127.
    rgb[0] = static_cast<std::uint8_t>(x * 255 / 799);
    rgb[1] = static_cast<std::uint8_t>(y * 255 / 599);
    // The sine keeps blue between 28 and 228, so the cast cannot wrap.
    rgb[2] = static_cast<std::uint8_t>(128 + 100 * std::sin((x + y) / 90.0));
}

// The binary PPM djpeg writes: width, height and RGB bytes; empty when it cannot.
struct Decoded {
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::vector<std::uint8_t> m_kRgb;
};

// Uses the external djpeg program, so the writer is checked by a decoder other than our own. The
// PPM is put beside the JPEG and goes away with the test's folder.
Decoded DecodeWithDjpeg(const std::string& jpeg) {
    Decoded decoded;
    const std::string ppm = jpeg + ".ppm";
    const std::string command = "djpeg -pnm -outfile '" + ppm + "' '" + jpeg + "'";
    if (std::system(command.c_str()) != 0) {
        // The size stays 0 x 0, also when djpeg is not installed, and the caller's size checks
        // report it.
        return decoded;
    }
    std::ifstream file(ppm, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    file >> magic >> decoded.m_uiWidth >> decoded.m_uiHeight >> maxValue;
    // Exactly one whitespace byte ends the header. Skipping more could swallow pixels whose values
    // look like spaces.
    file.get();
    // P6 is binary RGB, and a maximum of 255 means one byte per sample; a grey picture would come
    // as P5 and is refused.
    if (magic != "P6" || maxValue != 255) {
        return {};
    }
    decoded.m_kRgb.resize(static_cast<std::size_t>(decoded.m_uiWidth) * decoded.m_uiHeight * 3);
    file.read(reinterpret_cast<char*>(decoded.m_kRgb.data()),
              static_cast<std::streamsize>(decoded.m_kRgb.size()));
    return decoded;
}

// Adds a known picture to the null renderer's fixture. A test must call CreateWindowed first,
// since the painting goes into the default back buffer.
class ScreenshotTest : public NullRendererTest {
protected:
    // The test picture into the back buffer (memory order blue, green, red, alpha).
    void PaintBackBuffer() {
        // The cast gives null for a buffer of another kind, and the check below then stops the
        // painting.
        auto* data = dynamic_cast<NiDX92DBufferData*>(
            m_spRenderer->GetDefaultBackBuffer()->GetRendererData());
        ASSERT_NE(data, nullptr);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(data->GetSurface()->LockRect(&locked, nullptr, 0), D3D_OK);
        for (std::uint32_t y = 0; y < 600; ++y) {
            // Rows are Pitch bytes apart, which may be more than the 800 * 4 = 3200 bytes of
            // pixels.
            auto* row = static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch;
            for (std::uint32_t x = 0; x < 800; ++x) {
                std::uint8_t rgb[3];
                PictureAt(x, y, rgb);
                row[x * 4] = rgb[2];
                row[x * 4 + 1] = rgb[1];
                row[x * 4 + 2] = rgb[0];
                row[x * 4 + 3] = 0;
            }
        }
        // The lock has to end before the screenshot code reads the surface.
        data->GetSurface()->UnlockRect();
    }
};

} // namespace

TEST(ScreenshotNameTest, NumberedNamesTakeTheFirstFreeNumber) {
    DocumentsFolder folder;
    const std::string dir = folder.Path();
    // Numbering starts at 0 in an empty folder.
    EXPECT_EQ(NextScreenshotFileName(dir), "screenshot000.jpg");
    Touch(dir + "screenshot001.jpg");
    EXPECT_EQ(NextScreenshotFileName(dir), "screenshot000.jpg") << "gaps are reused";
    Touch(dir + "screenshot000.jpg");
    EXPECT_EQ(NextScreenshotFileName(dir), "screenshot002.jpg");
    // Fills 002 to 999. The width in %03d is a minimum, so the next name simply grows to four
    // digits.
    for (int number = 2; number < 1000; ++number) {
        char name[32];
        std::snprintf(name, sizeof(name), "screenshot%03d.jpg", number);
        Touch(dir + name);
    }
    EXPECT_EQ(NextScreenshotFileName(dir), "screenshot1000.jpg");
    Touch(dir + "screenshot1000.jpg");
    EXPECT_EQ(NextScreenshotFileName(dir), "screenshot1001.jpg");
}

TEST(ScreenshotNameTest, DatedNamesCarryTimeWorldAndCharacter) {
    std::tm time{};
    // tm counts years from 1900 and months from 0, so month 11 appears as 12. The single-digit
    // day, hour, minute and second show the padding to two digits.
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 4;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 7;
    EXPECT_EQ(DatedScreenshotStem(time, 3, "Hero"), "2026_12_04_09_05_07_w3_Hero");
    // A null name and an empty one both become NoName.
    EXPECT_EQ(DatedScreenshotStem(time, 0, nullptr), "2026_12_04_09_05_07_w0_NoName");
    EXPECT_EQ(DatedScreenshotStem(time, 0, ""), "2026_12_04_09_05_07_w0_NoName");
    // Game names are code page 949; file names are UTF-8.
    EXPECT_EQ(DatedScreenshotStem(time, 12, "\xC7\xD1"), "2026_12_04_09_05_07_w12_\xED\x95\x9C");

    DocumentsFolder folder;
    // The first file of a stem has no suffix; later ones get _1, _2 and so on, so two shots within
    // one second do not overwrite each other.
    EXPECT_EQ(NextDatedFileName(folder.Path(), "stem"), "stem.jpg");
    Touch(folder.Path() + "stem.jpg");
    EXPECT_EQ(NextDatedFileName(folder.Path(), "stem"), "stem_1.jpg");
    Touch(folder.Path() + "stem_1.jpg");
    EXPECT_EQ(NextDatedFileName(folder.Path(), "stem"), "stem_2.jpg");
}

TEST_F(ScreenshotTest, TheShownFrameIsSavedAsAJpegThatDecodesCloseToIt) {
    DocumentsFolder folder;
    ASSERT_NE(CreateWindowed(), nullptr);
    PaintBackBuffer();
    char path[512] = {};
    ASSERT_TRUE(TakeScreenshot(m_spRenderer, m_hWindow, path, sizeof(path)));
    EXPECT_EQ(std::string(path), folder.Path() + "screenshot000.jpg");
    // The same frame again: the first file now exists, so the second gets the next number.
    ASSERT_TRUE(TakeScreenshot(m_spRenderer, m_hWindow, path, sizeof(path)));
    EXPECT_EQ(std::string(path), folder.Path() + "screenshot001.jpg");

    const Decoded decoded = DecodeWithDjpeg(folder.Path() + "screenshot000.jpg");
    // These checks must come before the loop: a failed decode leaves the pixel vector empty, and
    // the loop indexes it for 800 x 600 pixels.
    ASSERT_EQ(decoded.m_uiWidth, 800u);
    ASSERT_EQ(decoded.m_uiHeight, 600u);
    double squares = 0.0;
    for (std::uint32_t y = 0; y < 600; ++y) {
        for (std::uint32_t x = 0; x < 800; ++x) {
            std::uint8_t rgb[3];
            PictureAt(x, y, rgb);
            for (int c = 0; c < 3; ++c) {
                const double d = double(decoded.m_kRgb[(y * 800 + x) * 3 + c]) - rgb[c];
                squares += d * d;
            }
        }
    }
    // The mean squared error over 1,440,000 samples, three for each pixel.
    const double mse = squares / (800.0 * 600.0 * 3.0);
    // A perfect match would divide by zero, so it gets a fixed high value instead.
    const double psnr = mse == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
    // JPEG loses detail, so the pictures are compared by their noise ratio. 38 dB allows a mean
    // squared error of about 10.3, roughly 3 steps per sample; swapped red and blue would land far
    // below it.
    EXPECT_GT(psnr, 38.0);
}

TEST_F(ScreenshotTest, TheLocalizedFolderNameIsUsedUnderTheDocumentsFolder) {
    DocumentsFolder folder;
    // "스크린샷" in code page 949.
    const std::string table = folder.Path() + "TextData2.zrn";
    // The folder name comes from the text table in code page 949 and must appear in the path as
    // UTF-8.
    ASSERT_TRUE(MakeTextTable({{SCREENSHOT_FOLDER_TEXT_ID, "\xBD\xBA\xC5\xA9\xB8\xB0\xBC\xA6"}})
                    .WriteFile(table));
    ASSERT_TRUE(TextData2::Load(table));
    ASSERT_NE(CreateWindowed(), nullptr);
    char path[512] = {};
    const bool taken = TakeScreenshot(m_spRenderer, m_hWindow, path, sizeof(path));
    // Released before the result is checked, because a failing ASSERT leaves the test at once and
    // the table would stay loaded for the tests after it.
    TextData2::ReleaseInstance();
    ASSERT_TRUE(taken);
    EXPECT_EQ(std::string(path),
              folder.Path() + "\xEC\x8A\xA4\xED\x81\xAC\xEB\xA6\xB0\xEC\x83\xB7/screenshot000.jpg");
}

TEST_F(ScreenshotTest, DatedScreenshotsGoToTheScreenshotsFolder) {
    DocumentsFolder folder;
    ASSERT_NE(CreateWindowed(), nullptr);
    char path[512] = {};
    ASSERT_TRUE(TakeDatedScreenshot(m_spRenderer, m_hWindow, path, sizeof(path), 2, "Hero"));
    const std::string written(path);
    // rfind with position 0 matches only at the start, so this is a prefix check.
    EXPECT_EQ(written.rfind(folder.Path() + "screenshots/", 0), 0u) << written;
    // The date comes from the clock, so only the fixed end of the name is compared.
    EXPECT_NE(written.find("_w2_Hero.jpg"), std::string::npos) << written;
    EXPECT_TRUE(fs::exists(written));
}

TEST_F(ScreenshotTest, FailuresWriteNothing) {
    DocumentsFolder folder;
    // Eight bytes are too few for any path in the temporary folder, and the known text shows
    // whether the buffer was touched.
    char path[8] = "keep";
    EXPECT_FALSE(TakeScreenshot(nullptr, nullptr, path, sizeof(path)));
    EXPECT_STREQ(path, "keep");
    ASSERT_NE(CreateWindowed(), nullptr);
    // A buffer too short for the path keeps its contents; the file is still written.
    EXPECT_TRUE(TakeScreenshot(m_spRenderer, m_hWindow, path, sizeof(path)));
    EXPECT_STREQ(path, "keep");
    EXPECT_TRUE(fs::exists(folder.Path() + "screenshot000.jpg"));
    // An image without pixels is refused before a file is created.
    EXPECT_FALSE(WriteSurfaceJpeg(ScreenshotImage{}, folder.Path() + "empty.jpg"));
    EXPECT_FALSE(fs::exists(folder.Path() + "empty.jpg"));
}

TEST_F(ScreenshotTest, RegionsAreClampedToTheSurface) {
    ASSERT_NE(CreateWindowed(), nullptr);
    IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(
        device->CreateOffscreenPlainSurface(16, 8, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &surface),
        D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
    for (std::uint32_t y = 0; y < 8; ++y) {
        for (std::uint32_t x = 0; x < 16; ++x) {
            // Each texel stores its own column and row, so a copied byte tells where it came from.
            auto* texel = static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4;
            texel[0] = static_cast<std::uint8_t>(x); // blue
            texel[1] = static_cast<std::uint8_t>(y); // green
            texel[2] = 0xAA;                         // red
        }
    }
    surface->UnlockRect();

    ScreenshotImage image;
    // A window partly off the desktop.
    ASSERT_TRUE(CopySurfaceRegionRgb(surface, ScreenshotRegion{-4, 3, 10, 20}, image));
    // Right and bottom are exclusive. The region -4..10 by 3..20 is cut to 0..10 by 3..8 on the 16
    // x 8 surface, which leaves 10 x 5.
    EXPECT_EQ(image.m_uiWidth, 10u);
    EXPECT_EQ(image.m_uiHeight, 5u);
    // The rows keep the surface's order of blue, green, red, with three bytes per pixel and no
    // alpha.
    EXPECT_EQ(image.m_kRows[0], 0);    // blue of (0, 3)
    EXPECT_EQ(image.m_kRows[1], 3);    // green
    EXPECT_EQ(image.m_kRows[2], 0xAA); // red
    // The last pixel, row 4 and column 9 of the copy: its blue is the source column 9.
    EXPECT_EQ(image.m_kRows[(4 * 10 + 9) * 3], 9);
    // Column 16 is just past the surface, so nothing is left after the cut; the region below has
    // no width to begin with.
    EXPECT_FALSE(CopySurfaceRegionRgb(surface, ScreenshotRegion{16, 0, 20, 8}, image));
    EXPECT_FALSE(CopySurfaceRegionRgb(surface, ScreenshotRegion{5, 5, 5, 8}, image));
    // Surfaces are plain COM pointers here and must be released by hand.
    surface->Release();

    IDirect3DSurface9* wrong = nullptr;
    // A 16-bit format has no separate byte for each colour, so the copy refuses it.
    ASSERT_EQ(device->CreateOffscreenPlainSurface(4, 4, D3DFMT_R5G6B5, D3DPOOL_SCRATCH, &wrong),
              D3D_OK);
    EXPECT_FALSE(CopySurfaceRegionRgb(wrong, ScreenshotRegion{0, 0, 4, 4}, image));
    wrong->Release();
}
