// DDS files beyond one level: mipmap chains, cube maps and DXT3 against ImageMagick. Its
// DDS decoder reads only the first level of each face, so every further level is
// re-wrapped as a file of its own (the same header with that level's size) for it to
// decode. ImageMagick writes no DXT3 and no cube maps: the DXT3 file takes the colour
// blocks of an ImageMagick DXT5 file with explicit alphas of our own, and the cube map
// joins six ImageMagick files under one header.

#include "engine/devices/NiDDSReader.h"
#include "engine/devices/NiDevImageConverter.h"
#include "tests/engine/devices/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace imagetest;

namespace {

constexpr unsigned int kDdsDxtTolerance = 10;

// The bytes of every level of one face of a DDS file written by ImageMagick.
std::uint64_t LevelBytes(std::uint32_t w, std::uint32_t h, std::uint32_t fourCC,
                         std::uint32_t bits) {
    if (fourCC == FourCCOf("DXT1")) {
        return std::uint64_t{(w + 3) / 4} * ((h + 3) / 4) * 8;
    }
    if (fourCC != 0) {
        return std::uint64_t{(w + 3) / 4} * ((h + 3) / 4) * 16;
    }
    return std::uint64_t{w} * h * bits / 8;
}

struct DdsFile {
    Bytes m_kHeader; // 128 bytes
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
    std::uint32_t m_uiLevels;
    std::uint32_t m_uiFourCC;
    std::uint32_t m_uiBits;
    std::vector<Bytes> m_kLevels; // one face
};

DdsFile Parse(const Bytes& file) {
    DdsFile dds;
    dds.m_kHeader.assign(file.begin(), file.begin() + 128);
    dds.m_uiHeight = Get32(file, 12);
    dds.m_uiWidth = Get32(file, 16);
    dds.m_uiLevels = std::max(Get32(file, 28), 1u);
    dds.m_uiFourCC = (Get32(file, 80) & 4) ? Get32(file, 84) : 0;
    dds.m_uiBits = Get32(file, 88);
    std::size_t at = 128;
    for (std::uint32_t level = 0; level < dds.m_uiLevels; ++level) {
        const auto size = static_cast<std::size_t>(LevelBytes(std::max(dds.m_uiWidth >> level, 1u),
                                                              std::max(dds.m_uiHeight >> level, 1u),
                                                              dds.m_uiFourCC, dds.m_uiBits));
        dds.m_kLevels.emplace_back(file.begin() + at, file.begin() + at + size);
        at += size;
    }
    return dds;
}

// One level as a single-level file.
Bytes SingleLevel(const DdsFile& dds, std::uint32_t level) {
    Bytes file = dds.m_kHeader;
    Put32(file, 8, Get32(file, 8) & ~0x20000u);
    Put32(file, 12, std::max(dds.m_uiHeight >> level, 1u));
    Put32(file, 16, std::max(dds.m_uiWidth >> level, 1u));
    Put32(file, 28, 1);
    Put32(file, 108, 0x1000);
    Put32(file, 112, 0);
    file.insert(file.end(), dds.m_kLevels[level].begin(), dds.m_kLevels[level].end());
    return file;
}

} // namespace

class MagickDdsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!HaveImageMagick()) {
            return;
        }
        s_pkFolder = new TempFolder;
        ASSERT_TRUE(
            RunConvert("-seed 11 -size 64x32 xc:gray +noise Random \\( +clone -roll +7+3 \\) "
                       "\\( +clone -roll +13+11 \\) -colorspace sRGB -combine -alpha set "
                       "-channel A -fx \"(i+2*j)/(w+2*h)\" +channel -depth 8 " +
                       (*s_pkFolder / "rgba.png")));
    }
    static void TearDownTestSuite() {
        delete s_pkFolder;
        s_pkFolder = nullptr;
    }
    void SetUp() override {
        if (!HaveImageMagick()) {
            GTEST_FAIL() << "ImageMagick's convert is missing: install the Debian package "
                            "imagemagick (tools/install-deps does).";
        }
        m_spConverter = new NiDevImageConverter;
    }

    // Writes `source` through convert with `options` into a DDS file and returns it.
    Bytes Make(const std::string& options, const std::string& name,
               const std::string& source = "rgba.png") {
        const std::string file = *s_pkFolder / name;
        EXPECT_TRUE(RunConvert(*s_pkFolder / source + " " + options + " " + file));
        return ReadBytes(file);
    }

    Bytes MagickOf(const Bytes& file) {
        const std::string path = *s_pkFolder / "wrapped.dds";
        WriteBytes(path, file);
        return MagickRgba(*s_pkFolder, path);
    }

    // Our RGBA of every level and face, decompressed when needed.
    NiPixelDataPtr Plain(const NiPixelData& image) {
        if (!image.GetPixelFormat().IsCompressed()) {
            return const_cast<NiPixelData*>(&image);
        }
        return m_spConverter->ConvertPixelData(image, NiPixelFormat::RGBA32, nullptr, false);
    }

    void ExpectMatch(const Bytes& ours, const Bytes& theirs, bool compressed,
                     const std::string& what) {
        if (compressed) {
            EXPECT_LE(MaxDifference(ours, theirs, true), kDdsDxtTolerance) << what;
        } else {
            EXPECT_TRUE(ours == theirs) << what << ": " << FirstDifference(ours, theirs);
        }
    }

    static TempFolder* s_pkFolder;
    NiPointer<NiDevImageConverter> m_spConverter;
};

TempFolder* MagickDdsTest::s_pkFolder = nullptr;

TEST_F(MagickDdsTest, MipmapChainsMatchLevelByLevel) {
    struct Chain {
        const char* m_pcOptions;
        NiPixelFormat m_kFormat;
    };
    const Chain chains[] = {
        {"-define dds:compression=dxt1 -alpha off", NiPixelFormat::DXT1},
        {"-define dds:compression=dxt5", NiPixelFormat::DXT5},
        {"-define dds:compression=none -alpha off", NiPixelFormat::RGB24},
        {"-define dds:compression=none", NiPixelFormat::RGBA32},
    };
    for (const Chain& chain : chains) {
        SCOPED_TRACE(chain.m_pcOptions);
        const Bytes file = Make(std::string(chain.m_pcOptions) + "", "chain.dds");
        const DdsFile dds = Parse(file);
        ASSERT_EQ(dds.m_uiLevels, 7u); // 64 x 32 down to 1 x 1
        NiImageInfo info;
        NiDDSReader reader;
        ASSERT_TRUE(HeaderWith(reader, file, info));
        EXPECT_TRUE(info.m_bMipmapped);
        NiPixelDataPtr image =
            m_spConverter->ReadImageFile((*s_pkFolder / "chain.dds").c_str(), nullptr);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->GetPixelFormat(), chain.m_kFormat);
        ASSERT_EQ(image->GetNumMipmapLevels(), 7u);
        NiPixelDataPtr plain = Plain(*image);
        ASSERT_TRUE(plain);
        for (std::uint32_t level = 0; level < 7; ++level) {
            ExpectMatch(ToRgba(*plain, level), MagickOf(SingleLevel(dds, level)),
                        chain.m_kFormat.IsCompressed(), "level " + std::to_string(level));
        }
    }
}

TEST_F(MagickDdsTest, CubeMapFacesInFileOrder) {
    // Six different faces: the same noise turned six ways.
    const char* turns[6] = {"", "-flip", "-flop", "-rotate 180", "-negate", "-flip -negate"};
    Bytes cube;
    std::vector<DdsFile> faces;
    for (int f = 0; f < 6; ++f) {
        const Bytes file = Make(std::string(turns[f]) + " -define dds:compression=dxt5",
                                "face" + std::to_string(f) + ".dds");
        faces.push_back(Parse(file));
        if (f == 0) {
            cube = faces[0].m_kHeader;
            Put32(cube, 108, Get32(cube, 108) | 0x8);
            Put32(cube, 112, 0xFE00);
        }
        cube.insert(cube.end(), file.begin() + 128, file.end());
    }
    const std::string path = *s_pkFolder / "cube.dds";
    WriteBytes(path, cube);

    NiImageInfo info;
    ASSERT_TRUE(m_spConverter->ReadImageFileInfo(path.c_str(), info));
    EXPECT_EQ(info.m_uiFaces, 6u);
    NiPixelDataPtr image = m_spConverter->ReadImageFile(path.c_str(), nullptr);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->GetNumFaces(), 6u);
    ASSERT_EQ(image->GetNumMipmapLevels(), 7u);
    NiPixelDataPtr plain = Plain(*image);
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->GetNumFaces(), 6u);

    // ImageMagick reads the cube map's first levels as six frames in file order.
    const Bytes frames = MagickRgba(*s_pkFolder, path);
    const std::size_t frameBytes = 64 * 32 * 4;
    ASSERT_EQ(frames.size(), 6 * frameBytes);
    for (std::uint32_t f = 0; f < 6; ++f) {
        const Bytes frame(frames.begin() + f * frameBytes, frames.begin() + (f + 1) * frameBytes);
        ExpectMatch(ToRgba(*plain, 0, f), frame, true, "face " + std::to_string(f));
        for (std::uint32_t level = 1; level < 7; ++level) {
            ExpectMatch(ToRgba(*plain, level, f), MagickOf(SingleLevel(faces[f], level)), true,
                        "face " + std::to_string(f) + " level " + std::to_string(level));
        }
    }
}

TEST_F(MagickDdsTest, Dxt3WithExplicitAlpha) {
    const DdsFile dxt5 =
        Parse(Make("-define dds:compression=dxt5 -define dds:mipmaps=0", "dxt5.dds"));
    ASSERT_EQ(dxt5.m_uiFourCC, FourCCOf("DXT5"));
    Bytes file = dxt5.m_kHeader;
    Put32(file, 84, FourCCOf("DXT3"));
    Bytes blocks = dxt5.m_kLevels[0];
    // Every alpha step appears: nibble (x + 3y + block) mod 16.
    for (std::size_t block = 0; block * 16 < blocks.size(); ++block) {
        for (unsigned int row = 0; row < 4; ++row) {
            for (unsigned int pair = 0; pair < 2; ++pair) {
                const unsigned int low = (2 * pair + 3 * row + block) & 15;
                const unsigned int high = (2 * pair + 1 + 3 * row + block) & 15;
                blocks[block * 16 + row * 2 + pair] = static_cast<std::uint8_t>(low | (high << 4));
            }
        }
    }
    file.insert(file.end(), blocks.begin(), blocks.end());
    const std::string path = *s_pkFolder / "dxt3.dds";
    WriteBytes(path, file);

    NiPixelDataPtr image = m_spConverter->ReadImageFile(path.c_str(), nullptr);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->GetPixelFormat(), NiPixelFormat::DXT3);
    NiPixelDataPtr plain = Plain(*image);
    ASSERT_TRUE(plain);
    const Bytes ours = ToRgba(*plain);
    const Bytes theirs = MagickRgba(*s_pkFolder, path);
    ExpectMatch(ours, theirs, true, "DXT3");
    // Explicit alphas are exact: n x 17.
    for (std::size_t i = 3; i < ours.size(); i += 4) {
        ASSERT_EQ(ours[i], theirs[i]) << "alpha of pixel " << i / 4;
        ASSERT_EQ(ours[i] % 17, 0);
    }
}

TEST_F(MagickDdsTest, Dxt1WithTransparentTexels) {
    // ImageMagick writes only four-colour DXT1 blocks: every other block of its file is
    // turned into a three-colour block (endpoints in ascending order) whose top row is
    // transparent.
    const DdsFile dxt1 =
        Parse(Make("-alpha off -define dds:compression=dxt1 -define dds:mipmaps=0", "dxt1.dds"));
    ASSERT_EQ(dxt1.m_uiFourCC, FourCCOf("DXT1"));
    Bytes blocks = dxt1.m_kLevels[0];
    for (std::size_t block = 1; block * 8 < blocks.size(); block += 2) {
        std::uint8_t* b = &blocks[block * 8];
        const unsigned int c0 = b[0] | (b[1] << 8);
        const unsigned int c1 = b[2] | (b[3] << 8);
        if (c0 > c1) {
            std::swap(b[0], b[2]);
            std::swap(b[1], b[3]);
        }
        b[4] = 0xFF; // indices 3 across the top row
    }
    Bytes file = dxt1.m_kHeader;
    file.insert(file.end(), blocks.begin(), blocks.end());
    const std::string path = *s_pkFolder / "dxt1a.dds";
    WriteBytes(path, file);

    NiPixelDataPtr image = m_spConverter->ReadImageFile(path.c_str(), nullptr);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->GetPixelFormat(), NiPixelFormat::DXT1);
    NiPixelDataPtr plain = Plain(*image);
    const Bytes ours = ToRgba(*plain);
    const Bytes theirs = MagickRgba(*s_pkFolder, path);
    ExpectMatch(ours, theirs, true, "DXT1 with alpha");
    std::size_t transparent = 0;
    for (std::size_t i = 3; i < ours.size(); i += 4) {
        EXPECT_EQ(ours[i], theirs[i]);
        transparent += ours[i] == 0;
    }
    EXPECT_GE(transparent, 64u * 32u / 16u / 2u * 4u); // at least the top rows
}
