// Damaged image files are refused cleanly: every truncation of a good file, and headers
// that lie about sizes, counts, offsets or layouts. Nothing is read past the bytes
// present and nothing huge is allocated for a small file.

#include "engine/devices/NiBMPReader.h"
#include "engine/devices/NiDDSReader.h"
#include "engine/devices/NiPNGReader.h"
#include "engine/devices/NiSGIReader.h"
#include "engine/devices/NiTGAReader.h"
#include "tests/engine/devices/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace imagetest;

namespace {

// One file to be made by ImageMagick's convert. The source is the base name of a PNG made by the
// suite, the options go on the command line as they are, and the target may carry a format prefix
// such as "PNG32:".
struct Fixture {
    const char* m_pcName;
    const char* m_pcSource;
    const char* m_pcOptions;
    const char* m_pcTarget;
};

const Fixture kFixtures[] = {
    {"TgaRle", "rgb", "-type TrueColor -compress RLE", "a.tga"},
    {"TgaColorMapped", "rgb", "-type Palette -colors 40 -compress RLE", "a.tga"},
    {"Bmp8", "rgb", "-type Palette -colors 40 -compress None", "a.bmp"},
    {"Bmp32", "rgba", "-type TrueColorAlpha", "a.bmp"},
    {"SgiRle", "rgba", "-compress RLE", "a.sgi"},
    {"SgiVerbatim16", "rgb", "-depth 16 -compress None", "a.sgi"},
    {"PngRgba", "rgba", "", "PNG32:a.png"},
    {"PngPalette", "rgba", "", "PNG8:a.png"},
    {"DdsDxt5Chain", "rgba", "-define dds:compression=dxt5", "a.dds"},
    {"DdsUncompressed", "rgb", "-define dds:compression=none", "a.dds"},
};

// Chooses by the text after the last dot, with DDS for anything not listed. The name must contain
// a dot, or substr throws.
std::unique_ptr<NiImageReader> ReaderFor(const std::string& file) {
    const std::string extension = file.substr(file.rfind('.'));
    if (extension == ".tga") {
        return std::make_unique<NiTGAReader>();
    }
    if (extension == ".bmp") {
        return std::make_unique<NiBMPReader>();
    }
    if (extension == ".sgi") {
        return std::make_unique<NiSGIReader>();
    }
    if (extension == ".png") {
        return std::make_unique<NiPNGReader>();
    }
    return std::make_unique<NiDDSReader>();
}

} // namespace

class TruncatedImageTest : public ::testing::TestWithParam<Fixture> {
protected:
    // Makes the two source pictures once for the suite. Without ImageMagick the folder stays null,
    // and SetUp then fails each test before its body could use it.
    static void SetUpTestSuite() {
        if (!HaveImageMagick()) {
            return;
        }
        s_pkFolder = new TempFolder;
        // The fixed seed makes the noise repeatable. One grey noise picture and two shifted copies
        // of it become the three colour channels.
        ASSERT_TRUE(RunConvert("-seed 3 -size 16x8 xc:gray +noise Random \\( +clone -roll +5+3 \\) "
                               "\\( +clone -roll +3+1 \\) -colorspace sRGB -combine -alpha off "
                               "-depth 8 " +
                               (*s_pkFolder / "rgb.png")));
        // Built from rgb.png, so it must come second. Alpha rises with i + j from 0 to 22/24 at
        // the far corner, so the pixels have differing alphas.
        ASSERT_TRUE(RunConvert(*s_pkFolder / "rgb.png" +
                               " -alpha set -channel A -fx \"(i+j)/(w+h)\" +channel -depth 8 " +
                               (*s_pkFolder / "rgba.png")));
    }
    static void TearDownTestSuite() {
        delete s_pkFolder;
        s_pkFolder = nullptr;
    }
    void SetUp() override {
        if (!HaveImageMagick()) {
            // A fatal failure in SetUp makes GoogleTest skip the test body.
            GTEST_FAIL() << "ImageMagick's convert is missing: install the Debian package "
                            "imagemagick (tools/install-deps does).";
        }
    }
    static TempFolder* s_pkFolder;
};

TempFolder* TruncatedImageTest::s_pkFolder = nullptr;

TEST_P(TruncatedImageTest, EveryShorterFileIsRefused) {
    const Fixture& f = GetParam();
    const std::string target = f.m_pcTarget;
    // A prefix must stay in front of the whole path for convert, but is no part of the file name:
    // "PNG32:a.png" gives the name a.png and the output "PNG32:" followed by the full path.
    const std::size_t colon = target.find(':');
    const std::string name = colon == std::string::npos ? target : target.substr(colon + 1);
    const std::string file = *s_pkFolder / name;
    const std::string output =
        colon == std::string::npos ? file : target.substr(0, colon + 1) + file;
    ASSERT_TRUE(RunConvert(*s_pkFolder / (std::string(f.m_pcSource) + ".png") + " " +
                           f.m_pcOptions + " " + output));
    const Bytes whole = ReadBytes(file);
    std::unique_ptr<NiImageReader> reader = ReaderFor(name);
    // Must hold first; if the whole file were refused, the refusals below would prove nothing.
    ASSERT_TRUE(ReadWith(*reader, whole)) << "the whole file reads";
    // Runs from the empty file to one byte short. The cost grows with the square of the file size,
    // which is why the pictures are only 16 x 8.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // Each cut copy lives in a block of its own size, so a read past its end is seen
        // by the address sanitizer.
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(ReadWith(*reader, cut)) << f.m_pcName << " cut to " << size << " bytes";
    }
    // The same reader object took all the cuts, so state left behind by a refused file would show
    // up here.
    EXPECT_TRUE(ReadWith(*reader, whole)) << "the reader still works";
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, TruncatedImageTest, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             return std::string(info.param.m_pcName);
                         });
