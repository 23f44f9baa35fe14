// Every reader against files that ImageMagick writes, compared with ImageMagick's own
// decode of the same file: exact for lossless formats, within a few steps for DXT (our
// decoder widens 5:6:5 endpoints by shifting, ImageMagick by scaling).

#include "engine/devices/NiDevImageConverter.h"
#include "engine/devices/NiDevPixelFormat.h"
#include "engine/devices/NiPNGReader.h"
#include "tests/engine/devices/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace imagetest;

namespace {

// How closely our pixels must match ImageMagick's; each value selects one branch of the switch at
// the end of the test.
enum class Compare {
    EXACT,
    TOP5_BITS, // 16-bit TGA: 5-bit channels widen by shifting, so 31 reads as 248
    DXT,
    // 16-bit grey computed from colour: ImageMagick truncates to 8 bits, libpng rounds.
    WITHIN_ONE,
};

// One conversion to run and the result to expect. The source picture is turned into m_pcFile with
// m_pcOptions, then decoded by both sides.
struct MagickCase {
    const char* m_pcName;
    const char* m_pcSource; // "rgb" or "rgba"
    const char* m_pcOptions;
    const char* m_pcTarget; // output, with ImageMagick's coder prefix when needed
    const char* m_pcFile;   // the file written
    // Expected from the header query and from the full decode alike.
    NiPixelFormat m_kFormat;
    Compare m_eCompare;
};

// The sources are 37x23, an odd size on purpose for row padding and partial blocks: a 24-bit BMP
// row is 111 bytes padded to 112, and DXT needs 10x6 blocks. Width also decides a format: a 4-bit
// palette PNG stays PALA4 at the cropped width of 36 but becomes PALA8 at 37.
const MagickCase kCases[] = {
    // TGA: plain and RLE, 16/24/32 bits, grey, colour-mapped, both origins.
    {"TgaTrue24BottomUp", "rgb", "-type TrueColor", "a.tga", "a.tga", NiPixelFormat::RGB24,
     Compare::EXACT},
    {"TgaTrue24TopDown", "rgb", "-type TrueColor -define tga:image-origin=TopLeft", "a.tga",
     "a.tga", NiPixelFormat::RGB24, Compare::EXACT},
    {"TgaTrue32", "rgba", "-type TrueColorAlpha", "a.tga", "a.tga", NiPixelFormat::RGBA32,
     Compare::EXACT},
    {"TgaTrue16", "rgb", "-type TrueColor -depth 5", "a.tga", "a.tga", NiPixelFormat::RGB24,
     Compare::TOP5_BITS},
    {"TgaRle24", "rgb", "-type TrueColor -compress RLE", "a.tga", "a.tga", NiPixelFormat::RGB24,
     Compare::EXACT},
    {"TgaRle32TopDown", "rgba",
     "-type TrueColorAlpha -compress RLE -define tga:image-origin=TopLeft", "a.tga", "a.tga",
     NiPixelFormat::RGBA32, Compare::EXACT},
    {"TgaGrey", "rgb", "-type Grayscale", "a.tga", "a.tga", NiPixelFormat::RGB24, Compare::EXACT},
    {"TgaGreyRle", "rgb", "-type Grayscale -compress RLE", "a.tga", "a.tga", NiPixelFormat::RGB24,
     Compare::EXACT},
    {"TgaColorMapped", "rgb", "-type Palette -colors 200", "a.tga", "a.tga", NiPixelFormat::PAL8,
     Compare::EXACT},
    {"TgaColorMappedRle", "rgb", "-type Palette -colors 200 -compress RLE", "a.tga", "a.tga",
     NiPixelFormat::PAL8, Compare::EXACT},
    {"TgaColorMappedTopDown", "rgb", "-type Palette -colors 60 -define tga:image-origin=TopLeft",
     "a.tga", "a.tga", NiPixelFormat::PAL8, Compare::EXACT},
    // BMP: version 3 and version 5 headers, 4/8/24/32 bits.
    {"Bmp24", "rgb", "-type TrueColor", "a.bmp", "a.bmp", NiPixelFormat::RGB24, Compare::EXACT},
    {"Bmp3Of24", "rgb", "-type TrueColor", "bmp3:a.bmp", "a.bmp", NiPixelFormat::RGB24,
     Compare::EXACT},
    {"Bmp32Alpha", "rgba", "-type TrueColorAlpha", "a.bmp", "a.bmp", NiPixelFormat::RGBA32,
     Compare::EXACT},
    {"Bmp8", "rgb", "-type Palette -colors 200 -compress None", "a.bmp", "a.bmp",
     NiPixelFormat::PAL8, Compare::EXACT},
    {"Bmp4OddWidth", "rgb", "-type Palette -colors 16 -compress None", "a.bmp", "a.bmp",
     NiPixelFormat::PAL8, Compare::EXACT},
    {"Bmp3Of8", "rgb", "-type Palette -colors 100 -compress None", "bmp3:a.bmp", "a.bmp",
     NiPixelFormat::PAL8, Compare::EXACT},
    // SGI: verbatim and RLE, 8 and 16 bits, one, three and four channels.
    {"SgiVerbatim", "rgb", "-type TrueColor -compress None", "a.sgi", "a.sgi", NiPixelFormat::RGB24,
     Compare::EXACT},
    {"SgiRle", "rgb", "-type TrueColor -compress RLE", "a.sgi", "a.sgi", NiPixelFormat::RGB24,
     Compare::EXACT},
    {"Sgi16Bit", "rgb", "-type TrueColor -depth 16 -compress None", "a.sgi", "a.sgi",
     NiPixelFormat::RGB24, Compare::EXACT},
    {"SgiGreyRle", "rgb", "-type Grayscale -compress RLE", "sgi:a.rgb", "a.rgb",
     NiPixelFormat::RGB24, Compare::EXACT},
    {"SgiAlphaRle", "rgba", "-type TrueColorAlpha -compress RLE", "a.sgi", "a.sgi",
     NiPixelFormat::RGBA32, Compare::EXACT},
    // PNG: grey of every depth, palette of every depth with transparency, RGB(A) of 8 and
    // 16 bits, interlaced.
    {"PngRgb", "rgb", "", "PNG24:a.png", "a.png", NiPixelFormat::RGBA32, Compare::EXACT},
    {"PngRgba", "rgba", "", "PNG32:a.png", "a.png", NiPixelFormat::RGBA32, Compare::EXACT},
    {"PngRgb16", "rgb", "-depth 16", "PNG48:a.png", "a.png", NiPixelFormat::RGBA32, Compare::EXACT},
    {"PngRgba16", "rgba", "-depth 16", "PNG64:a.png", "a.png", NiPixelFormat::RGBA32,
     Compare::EXACT},
    {"PngRgbaInterlaced", "rgba", "-interlace PNG", "PNG32:a.png", "a.png", NiPixelFormat::RGBA32,
     Compare::EXACT},
    {"PngGrey8", "rgb", "-colorspace Gray -define png:color-type=0 -define png:bit-depth=8",
     "a.png", "a.png", NiPixelFormat::RGBA32, Compare::EXACT},
    {"PngGrey16", "rgb",
     "-colorspace Gray -depth 16 -define png:color-type=0 -define png:bit-depth=16", "a.png",
     "a.png", NiPixelFormat::RGBA32, Compare::WITHIN_ONE},
    {"PngGrey4", "rgb",
     "-colorspace Gray -depth 4 -define png:color-type=0 -define png:bit-depth=4", "a.png", "a.png",
     NiPixelFormat::RGBA32, Compare::EXACT},
    {"PngGrey1", "rgb",
     "-colorspace Gray -depth 1 -define png:color-type=0 -define png:bit-depth=1", "a.png", "a.png",
     NiPixelFormat::RGBA32, Compare::EXACT},
    {"PngGreyAlpha", "rgba", "-colorspace Gray -define png:color-type=4", "a.png", "a.png",
     NiPixelFormat::RGBA32, Compare::EXACT},
    {"PngGreyAlpha16", "rgba", "-colorspace Gray -depth 16 -define png:color-type=4", "a.png",
     "a.png", NiPixelFormat::RGBA32, Compare::WITHIN_ONE},
    {"PngPalette8Alpha", "rgba", "", "PNG8:a.png", "a.png", NiPixelFormat::PALA8, Compare::EXACT},
    {"PngPalette4EvenWidth", "rgb",
     "-crop 36x23+0+0 +repage -colors 12 -define png:color-type=3 -define png:bit-depth=4", "a.png",
     "a.png", NiDevPixelFormat::PALA4, Compare::EXACT},
    {"PngPalette4OddWidth", "rgb", "-colors 16 -define png:color-type=3 -define png:bit-depth=4",
     "a.png", "a.png", NiPixelFormat::PALA8, Compare::EXACT},
    {"PngPalette2", "rgb", "-colors 4 -define png:color-type=3 -define png:bit-depth=2", "a.png",
     "a.png", NiPixelFormat::PALA8, Compare::EXACT},
    {"PngPalette1", "rgb", "-colors 2 -define png:color-type=3 -define png:bit-depth=1", "a.png",
     "a.png", NiPixelFormat::PALA8, Compare::EXACT},
    // DDS: uncompressed and DXT1/DXT5 at an odd size (partial edge blocks).
    {"DdsUncompressed24", "rgb", "-define dds:compression=none", "a.dds", "a.dds",
     NiPixelFormat::RGB24, Compare::EXACT},
    {"DdsUncompressed32", "rgba", "-define dds:compression=none", "a.dds", "a.dds",
     NiPixelFormat::RGBA32, Compare::EXACT},
    {"DdsDxt1", "rgb", "-define dds:compression=dxt1", "a.dds", "a.dds", NiPixelFormat::DXT1,
     Compare::DXT},
    {"DdsDxt5", "rgba", "-define dds:compression=dxt5", "a.dds", "a.dds", NiPixelFormat::DXT5,
     Compare::DXT},
};

// DXT: endpoints differ by at most 7 (shift against scale), in-between colours by a
// little more after rounding.
constexpr unsigned int kCompareDxtTolerance = 10;

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const MagickCase& c, std::ostream* out) {
    *out << c.m_pcName;
}

} // namespace

// The two source pictures are made once per suite and shared through s_pkFolder, while each test
// gets a fresh converter. The cases also write their output into that one folder, under names that
// repeat, so they cannot run side by side within a process.
class MagickCompareTest : public ::testing::TestWithParam<MagickCase> {
protected:
    static void SetUpTestSuite() {
        // Leaves s_pkFolder null. No test body dereferences it then, because SetUp() fails each
        // test first.
        if (!HaveImageMagick()) {
            return;
        }
        s_pkFolder = new TempFolder;
        // Colour noise (every pixel differs) and the same with a diagonal alpha ramp, in
        // 8-bit samples: 16-bit files then hold v x 257, which every 16-to-8 rounding
        // reads back as v.
        ASSERT_TRUE(RunConvert(
            "-seed 7 -size 37x23 xc:gray +noise Random \\( +clone -roll +7+3 \\) "
            "\\( +clone -roll +13+11 \\) -colorspace sRGB -combine -alpha off -depth 8 " +
            (*s_pkFolder / "rgb.png")));
        // Built from rgb.png, so that file must exist first. Alpha grows from 0 at the top left to
        // 58/60 at the bottom right (i = 36, j = 22, w + h = 60), so no pixel is fully opaque and
        // a reader that drops alpha shows up.
        ASSERT_TRUE(RunConvert(*s_pkFolder / "rgb.png" +
                               " -alpha set -channel A -fx \"(i+j)/(w+h)\" +channel -depth 8 " +
                               (*s_pkFolder / "rgba.png")));
    }
    static void TearDownTestSuite() {
        // Still null when ImageMagick was not found, which delete accepts.
        delete s_pkFolder;
        s_pkFolder = nullptr;
    }
    void SetUp() override {
        if (!HaveImageMagick()) {
            // A fatal failure in SetUp() makes GoogleTest skip the test body, so a missing tool
            // gives a red test and not a null dereference.
            GTEST_FAIL() << "ImageMagick's convert is missing: install the Debian package "
                            "imagemagick (tools/install-deps does).";
        }
        m_spConverter = new NiDevImageConverter;
        // PNG is the one reader this fixture adds; the TGA, BMP, SGI and DDS cases run on what the
        // converter has without it.
        m_spConverter->AddReader(new NiPNGReader);
    }

    static TempFolder* s_pkFolder;
    NiPointer<NiDevImageConverter> m_spConverter;
};

TempFolder* MagickCompareTest::s_pkFolder = nullptr;

TEST_P(MagickCompareTest, DecodesAsImageMagickDoes) {
    const MagickCase& c = GetParam();
    const TempFolder& folder = *s_pkFolder;
    const std::string file = folder / c.m_pcFile;
    // Many cases write the same name, such as a.tga. Without the removal, a conversion that wrote
    // nothing would leave the previous case's file to be decoded, and the existence check below
    // would pass. Removing a file that is not there is no error.
    std::filesystem::remove(file);
    // A coder prefix ("bmp3:", "PNG32:") goes before the whole path.
    const std::string target = c.m_pcTarget;
    // Searched in the short target, not in the joined path. "bmp3:a.bmp" splits after index 4 into
    // "bmp3:" and "a.bmp", and the folder goes between them. The prefix matters for "sgi:a.rgb",
    // since ImageMagick takes a bare .rgb name as raw samples.
    const std::size_t colon = target.find(':');
    const std::string output = colon == std::string::npos ? file
                                                          : target.substr(0, colon + 1) +
                                                                (folder / target.substr(colon + 1));
    // The options stand between input and output because ImageMagick applies them in order, to the
    // image already read.
    ASSERT_TRUE(RunConvert(folder / (std::string(c.m_pcSource) + ".png") + " " + c.m_pcOptions +
                           " " + output))
        << c.m_pcName;
    ASSERT_TRUE(std::filesystem::exists(file)) << file;

    NiImageInfo info;
    // The header query and the full decode are separate calls, so their format and size are
    // checked against each other below.
    ASSERT_TRUE(m_spConverter->ReadImageFileInfo(file.c_str(), info));
    NiPixelDataPtr image = m_spConverter->ReadImageFile(file.c_str(), nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelFormat(), c.m_kFormat);
    EXPECT_EQ(info.m_kFormat, c.m_kFormat);
    EXPECT_EQ(info.m_uiWidth, image->GetWidth(0));
    EXPECT_EQ(info.m_uiHeight, image->GetHeight(0));

    const Bytes expected = MagickRgba(folder, file);
    // Four bytes per pixel, 37 * 23 * 4 = 3404 for an uncropped case. It is fatal because the
    // comparisons below go byte by byte and need buffers that match in length. The braces make the
    // product a size_t.
    ASSERT_EQ(expected.size(), std::size_t{image->GetWidth(0)} * image->GetHeight(0) * 4);
    NiPixelDataPtr plain = image;
    // Block-compressed data has no single pixels to read, so it is expanded to RGBA32 before
    // ToRgba() sees it.
    if (c.m_eCompare == Compare::DXT) {
        plain = m_spConverter->ConvertPixelData(*image, NiPixelFormat::RGBA32, nullptr, false);
        ASSERT_TRUE(plain);
    }
    Bytes ours = ToRgba(*plain, 0, 0);
    Bytes theirs = expected;
    switch (c.m_eCompare) {
    case Compare::EXACT:
        EXPECT_TRUE(ours == theirs) << FirstDifference(ours, theirs);
        break;
    case Compare::TOP5_BITS:
        for (std::size_t i = 0; i < theirs.size(); ++i) {
            // Every fourth byte is alpha, which is not a 5-bit channel: masking it would turn an
            // opaque 255 into 248.
            if (i % 4 != 3) {
                // Scaling gives 8v plus at most 7 for a 5-bit v, so clearing the low three bits
                // leaves exactly the shifted value: 30 scales to 247, and 247 & 0xF8 is 240, or 30
                // << 3.
                theirs[i] &= 0xF8;
            }
        }
        EXPECT_TRUE(ours == theirs) << FirstDifference(ours, theirs);
        break;
    case Compare::WITHIN_ONE:
        // For example, the 16-bit sample 0x12C0 truncates to 18 but rounds to 19, as 4800 / 257 is
        // about 18.7.
        EXPECT_LE(MaxDifference(ours, theirs, false), 1u) << FirstDifference(ours, theirs);
        break;
    case Compare::DXT:
        // The widest endpoint gap is in a full 5-bit channel, 248 against 255; a full 6-bit green
        // differs by 3, 252 against 255.
        EXPECT_LE(MaxDifference(ours, theirs, true), kCompareDxtTolerance);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, MagickCompareTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MagickCase>& info) {
                             // The name becomes the last part of the test's full name, so each
                             // m_pcName must be unique and made of letters, digits or underscores;
                             // GoogleTest rejects others.
                             return std::string(info.param.m_pcName);
                         });
