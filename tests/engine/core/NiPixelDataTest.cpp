// Pixel data: level sizes and byte counts by format, placeholder images, palettes, the
// formats old files name by masks, and damaged pixel data in files.

#include "engine/core/NiPixelData.h"
#include "engine/core/NiImageConverter.h"

#include "tests/engine/core/NifTestSupport.h"

#include <gtest/gtest.h>

namespace {

class NiPixelDataTest : public EngineTest {};

// One image to build and what it must measure. Asking for 0 levels means the full chain down to
// 1x1, and m_uiFaceBytes is the sum over the levels that were really made.
struct ChainCase {
    const char* m_pcName;
    NiPixelFormat m_kFormat;
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
    std::uint32_t m_uiLevels; // asked
    std::uint32_t m_uiExpectedLevels;
    std::uint32_t m_uiLevel0Bytes;
    std::uint32_t m_uiFaceBytes;
    std::uint32_t m_uiLastWidth;
    std::uint32_t m_uiLastHeight;
};

TEST_F(NiPixelDataTest, LevelSizesAndByteCountsFollowTheFormat) {
    const ChainCase cases[] = {
        // 256x64 .. 1x1: 65536 + 16384 + ... = 87,388 bytes of RGBA.
        {"rgba32 full chain", NiPixelFormat::RGBA32, 256, 64, 0, 9, 65536, 87388, 1, 1},
        {"rgb24 one level", NiPixelFormat::RGB24, 10, 3, 1, 1, 90, 90, 10, 3},
        {"rgb16 two levels", NiPixelFormat::BGR565, 8, 8, 2, 2, 128, 160, 4, 4},
        // Block formats round each side up to 4: 6x6 is four 8-byte blocks.
        {"dxt1 6x6", NiPixelFormat::DXT1, 6, 6, 1, 1, 32, 32, 6, 6},
        {"dxt5 full chain", NiPixelFormat::DXT5, 8, 8, 0, 4, 64, 64 + 16 + 16 + 16, 1, 1},
        {"palettized", NiPixelFormat::PAL8, 4, 2, 0, 3, 8, 8 + 2 + 1, 1, 1},
        // More levels than the chain has are not made.
        {"too many levels", NiPixelFormat::RGBA32, 4, 4, 10, 3, 64, 84, 1, 1},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        NiPointer<NiPixelData> data =
            new NiPixelData(c.m_uiWidth, c.m_uiHeight, c.m_kFormat, c.m_uiLevels, 1);
        ASSERT_EQ(data->GetNumMipmapLevels(), c.m_uiExpectedLevels);
        EXPECT_EQ(data->GetSizeInBytes(0), c.m_uiLevel0Bytes);
        EXPECT_EQ(data->GetFaceSizeInBytes(), c.m_uiFaceBytes);
        // Each side halves by itself and stops at 1: for 256x64 the height reaches 1 at level 6
        // and stays there while the width needs until level 8, which makes nine levels.
        const std::uint32_t last = c.m_uiExpectedLevels - 1;
        EXPECT_EQ(data->GetWidth(last), c.m_uiLastWidth);
        EXPECT_EQ(data->GetHeight(last), c.m_uiLastHeight);
        // The offset one past the last level is the face size, so a level's bytes can be had as
        // the difference of two offsets. There are no pixels there, hence the null below.
        EXPECT_EQ(data->GetOffsetInBytes(c.m_uiExpectedLevels), c.m_uiFaceBytes);
        EXPECT_EQ(data->GetPixels(c.m_uiExpectedLevels), nullptr);
    }
}

TEST_F(NiPixelDataTest, SixFacesFollowEachOther) {
    // 16x16 gives five levels of 256 + 64 + 16 + 4 + 1 = 341 pixels, so a face takes 1364 bytes
    // and the cube 8184.
    NiPointer<NiPixelData> cube = new NiPixelData(16, 16, NiPixelFormat::RGBA32, 0, 6);
    EXPECT_EQ(cube->GetNumFaces(), 6u);
    EXPECT_EQ(cube->GetTotalSizeInBytes(), 6 * cube->GetFaceSizeInBytes());
    // A face holds its whole level chain before the next face starts. Level 1 of face 2 therefore
    // lies at 2 * 1364 + 1024 = 3752 bytes.
    EXPECT_EQ(cube->GetPixels(1, 2) - cube->GetPixels(0, 0),
              2 * cube->GetFaceSizeInBytes() + cube->GetOffsetInBytes(1));
    EXPECT_EQ(cube->GetPixels(0, 6), nullptr);
    // A face count other than 1 or 6 makes one face.
    NiPointer<NiPixelData> odd = new NiPixelData(4, 4, NiPixelFormat::RGBA32, 1, 3);
    EXPECT_EQ(odd->GetNumFaces(), 1u);
}

TEST_F(NiPixelDataTest, PlaceholderImagesAreCachedCheckersInTheProceduralFormat) {
    // The top bit marks the number as a request for a placeholder, and the low part picks the
    // kind.
    NiPixelData* red = NiPixelData::GetProceduralImage(nullptr, 0x80000004);
    ASSERT_NE(red, nullptr);
    // The same pointer comes back, so the image is built once and shared; a caller that wrote into
    // it would change it for the others.
    EXPECT_EQ(red, NiPixelData::GetProceduralImage(nullptr, 0x80000004));
    ASSERT_EQ(red->GetPixelStride(), 4u);
    const std::uint8_t* row0 = red->GetPixels();
    // Red in the lowest byte, alpha in the highest.
    EXPECT_EQ(row0[0], 0xFF);
    EXPECT_EQ(row0[1], 0x00);
    EXPECT_EQ(row0[2], 0x00);
    EXPECT_EQ(row0[3], 0xFF);
    // Columns 0 and 20 fall in squares of different colour. The 4 is the pixel stride asserted
    // above.
    const std::uint8_t* column20 = row0 + 20 * 4;
    EXPECT_EQ(column20[0], 0xFF); // yellow
    EXPECT_EQ(column20[1], 0xFF);
    EXPECT_EQ(column20[2], 0x00);
    // Rows are 32 pixels wide, so this pixel starts at byte (20 * 32 + 20) * 4 = 2640. Moving on
    // by one square both across and down brings back the first colour.
    const std::uint8_t* row20column20 = row0 + (20 * 32 + 20) * 4;
    EXPECT_EQ(row20column20[1], 0x00); // red again, bottom-right

    NiPixelData* magenta = NiPixelData::GetProceduralImage(nullptr, 0x80000005);
    ASSERT_NE(magenta, nullptr);
    // Green 0 and blue 255 hold in all 1024 pixels whichever square they lie in; the red byte is
    // not looked at.
    for (std::uint32_t i = 0; i < 32 * 32; ++i) {
        ASSERT_EQ(magenta->GetPixels()[4 * i + 1], 0x00) << i;
        ASSERT_EQ(magenta->GetPixels()[4 * i + 2], 0xFF) << i;
    }
    EXPECT_EQ(NiPixelData::GetProceduralImage(nullptr, 0x80000007)->GetNumFaces(), 6u);
    // Without the top bit the number is not a placeholder request. The next one has the bit but
    // names no known kind, and gets null as well.
    EXPECT_EQ(NiPixelData::GetProceduralImage(nullptr, 5), nullptr);
    EXPECT_EQ(NiPixelData::GetProceduralImage(nullptr, 0x8000000A), nullptr);

    // A new format drops the cache; 16-bit pixels pack into their channels.
    NiPixelData::SetProceduralFormat(NiPixelFormat::BGR565);
    NiPixelData* packed = NiPixelData::GetProceduralImage(nullptr, 0x80000004);
    ASSERT_EQ(packed->GetPixelStride(), 2u);
    // The low byte comes first in memory: bytes 00 F8 join to 0x00 | 0xF8 << 8 = 0xF800.
    const std::uint16_t first =
        static_cast<std::uint16_t>(packed->GetPixels()[0] | packed->GetPixels()[1] << 8);
    EXPECT_EQ(first, 0xF800); // red in the top five bits
    // The format is static state shared by the whole process, so it is put back for the tests that
    // run later.
    NiPixelData::SetProceduralFormat(NiPixelFormat::RGBA32);
}

TEST_F(NiPixelDataTest, AReplacedGeneratorAnswersForEveryTopBitKind) {
    // Static, so the lambda can count without a capture and still be passed as a plain function.
    // It is set to 0 again below because it keeps its value when the test is repeated in one
    // process.
    static int calls = 0;
    calls = 0;
    auto generator = [](NiTexture*, std::uint32_t) -> NiPixelData* {
        ++calls;
        return nullptr;
    };
    NiPixelData::SetProceduralImageGenerator(generator);
    EXPECT_EQ(NiPixelData::GetProceduralImage(nullptr, 0x80000001), nullptr);
    EXPECT_EQ(NiPixelData::GetProceduralImage(nullptr, 1), nullptr);
    // Two requests but one call: the number without the top bit is turned away before the
    // generator is asked.
    EXPECT_EQ(calls, 1);
    // Null brings the built-in generator back, which the next line proves by getting an image
    // again. Leaving the test's own generator in place would starve later tests of placeholders.
    NiPixelData::SetProceduralImageGenerator(nullptr);
    EXPECT_NE(NiPixelData::GetProceduralImage(nullptr, 0x80000001), nullptr);
    NiPixelData::ReleaseProceduralImages();
}

TEST_F(NiPixelDataTest, FormatMasksAndFormatsFromMasks) {
    EXPECT_EQ(NiPixelFormat::RGBA32.GetMask(NiPixelFormat::COMP_RED), 0x000000FFu);
    EXPECT_EQ(NiPixelFormat::RGBA32.GetMask(NiPixelFormat::COMP_ALPHA), 0xFF000000u);
    EXPECT_EQ(NiPixelFormat::BGR565.GetMask(NiPixelFormat::COMP_GREEN), 0x07E0u);
    EXPECT_EQ(NiPixelFormat::BGR565.GetMask(NiPixelFormat::COMP_ALPHA), 0u);
    NiPixelFormat bigEndian = NiPixelFormat::RGBA32;
    // Without its flags the format counts its bytes from the other end, so the red mask moves from
    // the lowest byte to the highest.
    bigEndian.SetFlags(0);
    EXPECT_EQ(bigEndian.GetMask(NiPixelFormat::COMP_RED), 0xFF000000u);

    EXPECT_EQ(NiPixelFormat::CreateFromRGBAMasks(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000),
              NiPixelFormat::BGRA8888);
    EXPECT_EQ(NiPixelFormat::CreateFromRGBAMasks(16, 0xF800, 0x07E0, 0x001F, 0),
              NiPixelFormat::BGR565);

    // Hints: -1 on either side matches any.
    NiPixelFormat hinted = NiPixelFormat::RGBA32;
    // Since an unset hint matches any other, equality is not transitive: hints 21 and 22 both
    // match a format without a hint, yet differ from each other.
    hinted.SetRendererHint(21);
    EXPECT_EQ(hinted, NiPixelFormat::RGBA32);
    NiPixelFormat other = hinted;
    other.SetRendererHint(22);
    EXPECT_NE(hinted, other);
}

TEST_F(NiPixelDataTest, OldFilesNameTheirFormatsByCodeBitsAndMasks) {
    using F = NiPixelFormat;
    struct Case {
        std::uint32_t m_uiCode, m_uiBits, m_uiRed, m_uiGreen, m_uiBlue, m_uiAlpha;
        NiPixelFormat m_kExpected;
    };
    // The columns are format code, bits, then the red, green, blue and alpha masks. The 24-bit
    // rows show that the red mask decides the order: red at 0x0000FF is RGB24, red at 0xFF0000 is
    // BGR888. Masks that match nothing at 32 bits (1, 2, 3, 4) still give RGBA32, and DXT3 is
    // chosen by its code alone, whatever the bit count of 99 says.
    const Case cases[] = {
        {F::FORMAT_RGB, 16, 0xF800, 0x07E0, 0x001F, 0, F::BGR565},
        {F::FORMAT_RGB, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0, F::RGB24},
        {F::FORMAT_RGB, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0, F::BGR888},
        {F::FORMAT_RGBA, 16, 0x001F, 0x03E0, 0x7C00, 0x8000, F::RGBA16},
        {F::FORMAT_RGBA, 16, 0x7C00, 0x03E0, 0x001F, 0x8000, F::BGRA16},
        {F::FORMAT_RGBA, 16, 0x0F00, 0x00F0, 0x000F, 0xF000, F::BGRA4444},
        {F::FORMAT_RGBA, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, F::BGRA8888},
        {F::FORMAT_RGBA, 32, 1, 2, 3, 4, F::RGBA32},
        {F::FORMAT_PAL, 8, 0, 0, 0, 0, F::PAL8},
        {F::FORMAT_DXT3, 99, 0, 0, 0, 0, F::DXT3},
        {F::FORMAT_BUMPLUMA, 0, 0, 0, 0, 0, F::BUMPLUMA32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            F::FromOldFile(c.m_uiCode, c.m_uiBits, c.m_uiRed, c.m_uiGreen, c.m_uiBlue, c.m_uiAlpha),
            c.m_kExpected)
            << c.m_uiCode << "/" << c.m_uiBits;
    }
    // No 12-bit format is known, so the result is marked unknown but keeps the bit count from the
    // file.
    const F unknown = F::FromOldFile(F::FORMAT_RGB, 12, 1, 2, 3, 0);
    EXPECT_EQ(unknown.GetFormat(), F::FORMAT_UNKNOWN);
    EXPECT_EQ(unknown.GetBitsPerPixel(), 12);
}

TEST_F(NiPixelDataTest, PalettesCompareEveryEntryAndCopiesAreDeep) {
    std::vector<NiPalette::PaletteEntry> entries(256);
    for (unsigned int i = 0; i < entries.size(); ++i) {
        entries[i] = {static_cast<std::uint8_t>(i), 0, 0, 255};
    }
    NiPointer<NiPalette> a = new NiPalette(false, 256, entries.data());
    // One channel of entry 255 is changed, so a comparison that stopped early or looked at red
    // alone would wrongly find the palettes equal.
    entries.back().m_ucBlue = 1;
    NiPointer<NiPalette> b = new NiPalette(false, 256, entries.data());
    EXPECT_FALSE(a->EqualsObject(b));
    *b = *a;
    EXPECT_TRUE(a->EqualsObject(b));
    EXPECT_TRUE(b->GetChanged());

    NiPointer<NiPixelData> data = new NiPixelData(2, 2, NiPixelFormat::PAL8);
    data->SetPalette(a);
    NiPointer<NiPixelData> copy = new NiPixelData(*data);
    // The copy gets a palette object of its own. The images still compare equal because palettes
    // are compared by content, not by address.
    EXPECT_NE(copy->GetPalette(), a.Get());
    EXPECT_TRUE(copy->EqualsObject(data));
    // A palette on the second side alone does not make images differ.
    NiPointer<NiPixelData> bare = new NiPixelData(2, 2, NiPixelFormat::PAL8);
    // The comparison follows the palette of the object it is called on, so it is not symmetric:
    // swapping the two sides below turns the answer round.
    EXPECT_TRUE(bare->EqualsObject(data));
    EXPECT_FALSE(data->EqualsObject(bare));
    // Byte 3 is the last of the four pixels. If the copy shared its pixels with the source, both
    // would change and still compare equal.
    copy->GetPixels()[3] = 9;
    EXPECT_FALSE(copy->EqualsObject(data));
}

TEST_F(NiPixelDataTest, PixelDataAndPalettesSurviveASaveAndLoad) {
    // The chain is 32 + 8 + 2 + 1 = 43 bytes per face, 258 in all.
    NiPointer<NiPixelData> data = new NiPixelData(8, 4, NiPixelFormat::PAL8, 0, 6);
    for (std::uint32_t i = 0; i < data->GetTotalSizeInBytes(); ++i) {
        // Steps of 7 modulo 256 run through all 256 values before they repeat, so swapped levels
        // or faces would show: byte 37 holds 259 - 256 = 3.
        data->GetPixels()[i] = static_cast<std::uint8_t>(i * 7);
    }
    const NiPalette::PaletteEntry entries[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    data->SetPalette(new NiPalette(true, 3, entries));
    const std::vector<std::uint8_t> bytes = Save({data});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    auto* loaded = NiDynamicCast<NiPixelData>(loader.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->EqualsObject(data));
    ASSERT_NE(loaded->GetPalette(), nullptr);
    EXPECT_EQ(loaded->GetPalette()->GetEntries()[2].m_ucBlue, 11);
    // Saving the loaded object must give the same bytes again, which also catches fields that
    // EqualsObject does not compare.
    EXPECT_EQ(Save({loaded}), bytes);
}

// The body of a one-level pixel data of a current file, with fields the test spoils.
struct PixelBody {
    std::uint32_t m_uiLevels = 1;
    std::uint32_t m_uiStride = 4;
    std::uint32_t m_uiWidth = 2;
    std::uint32_t m_uiHeight = 2;
    std::uint32_t m_uiFirstOffset = 0;
    // One 2x2 level at 4 bytes a pixel is 16 bytes. The defaults agree with each other, so
    // changing one field is enough to make the body contradict itself.
    std::uint32_t m_uiFaceSize = 16;
    std::uint32_t m_uiFaces = 1;
    // Bytes really written, kept apart from the promised sizes: with m_uiFaces at 6 the header
    // promises 96 bytes while 16 follow.
    std::uint32_t m_uiPixelBytes = 16;
    NiPixelFormat m_kFormat = NiPixelFormat::RGBA32;

    // Lays the fields out in file order: format, channels, palette link, level table, face size
    // and count, pixels. Nothing is checked here, so contradicting values reach the loader as they
    // are.
    std::vector<std::uint8_t> Bytes() const {
        NifBytes bytes;
        bytes.U32(m_kFormat.GetFormat())
            .U8(m_kFormat.GetBitsPerPixel())
            .I32(-1)
            .U32(0)
            .U8(1)
            .U32(0);
        for (unsigned int i = 0; i < NiPixelFormat::NUM_COMPS; ++i) {
            const auto& channel = m_kFormat.GetComponent(i);
            bytes.U32(channel.m_eComponent)
                .U32(channel.m_eRepresentation)
                .U8(channel.m_ucBPC)
                .U8(channel.m_ucSigned);
        }
        bytes.Link(NiStream::NULL_LINKID).U32(m_uiLevels).U32(m_uiStride);
        // At most four rows are written, so the spoiled count of 0xFFFFFFFF does not make the test
        // itself write billions of them. A second level would start at 16, right after the 2x2
        // one.
        for (std::uint32_t i = 0; i < std::min<std::uint32_t>(m_uiLevels, 4); ++i) {
            bytes.U32(m_uiWidth >> i).U32(m_uiHeight >> i).U32(i == 0 ? m_uiFirstOffset : 16);
        }
        bytes.U32(m_uiFaceSize).U32(m_uiFaces);
        bytes.Append(std::vector<std::uint8_t>(m_uiPixelBytes, 0x5A));
        return bytes.Bytes();
    }
};

TEST_F(NiPixelDataTest, DamagedPixelDataFailsTheLoad) {
    const std::uint32_t version = NiStream::GetCurrentVersion();
    // `cut` bytes are taken off the end of the file (the top-object list is 8).
    auto load = [&](const PixelBody& body, std::size_t cut = 0) {
        std::vector<std::uint8_t> file =
            BuildFileBody(version, {{"NiPixelData", body.Bytes()}}, {0});
        // A cut of 0 leaves the file whole. A cut of 9 takes the 8-byte list and one byte more, so
        // the pixels end one byte short.
        file.resize(file.size() - cut);
        VersionedStream stream(version);
        const bool loaded = stream.LoadBody(file);
        if (!loaded) {
            // Checked for every body that fails: a failed load must leave no half-read objects
            // behind and must name the damage as the cause.
            EXPECT_EQ(stream.GetObjectCount(), 0u);
            EXPECT_EQ(stream.GetLastError(), NiStream::DAMAGED_FILE);
        }
        return loaded;
    };
    // The unspoiled body has to load first; otherwise the failures below could come from the
    // helper and prove nothing.
    EXPECT_TRUE(load(PixelBody{}));

    struct Spoil {
        const char* m_pcWhat;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*m_pfnApply)(PixelBody&);
    };
    const Spoil spoils[] = {
        {"no level", [](PixelBody& b) { b.m_uiLevels = 0; }},
        {"a level count past any image", [](PixelBody& b) { b.m_uiLevels = 0xFFFFFFFF; }},
        {"a level larger than its span",
         [](PixelBody& b) {
             // 64x64 at 4 bytes a pixel needs 16384 bytes, but the face size still says 16.
             b.m_uiWidth = 64;
             b.m_uiHeight = 64;
         }},
        {"a first offset past 0", [](PixelBody& b) { b.m_uiFirstOffset = 4; }},
        {"a face size short of the level", [](PixelBody& b) { b.m_uiFaceSize = 8; }},
        {"a face count of three", [](PixelBody& b) { b.m_uiFaces = 3; }},
        {"six faces promised, one present", [](PixelBody& b) { b.m_uiFaces = 6; }},
        {"a stride that is not the format's", [](PixelBody& b) { b.m_uiStride = 1; }},
        {"a zero width", [](PixelBody& b) { b.m_uiWidth = 0; }},
        {"an enormous face size", [](PixelBody& b) { b.m_uiFaceSize = 0xFFFFFFF0; }},
    };
    for (const Spoil& spoil : spoils) {
        // A fresh body on each turn keeps one spoiled field from carrying over into the next case.
        PixelBody body;
        spoil.m_pfnApply(body);
        EXPECT_FALSE(load(body)) << spoil.m_pcWhat;
    }
    // The file ends inside the pixels.
    EXPECT_FALSE(load(PixelBody{}, 9));
}

TEST_F(NiPixelDataTest, PalettesOfFilesAreLimitedTo256EntriesThatArePresent) {
    const std::uint32_t version = NiStream::GetCurrentVersion();
    // The file ends after `present` entries when they are fewer than promised.
    auto load = [&](std::uint32_t count, std::uint32_t present) {
        NifBytes body;
        // Entries take 4 bytes each. The count is written as promised, whatever number of entries
        // follows it.
        body.U8(1).U32(count).Append(std::vector<std::uint8_t>(present * 4, 7));
        std::vector<std::uint8_t> file = BuildFileBody(version, {{"NiPalette", body.Bytes()}}, {0});
        if (present < count) {
            // Removes the 8-byte top-object list, so the file ends right after the last entry
            // present. With the list left in, the read of entry 16 would run on into it.
            file.resize(file.size() - 8);
        }
        VersionedStream stream(version);
        return stream.LoadBody(file);
    };
    EXPECT_TRUE(load(256, 256));
    // All 257 entries are there, so it is the limit that fails this load and not missing data.
    EXPECT_FALSE(load(257, 257));
    EXPECT_FALSE(load(16, 15));
}

TEST_F(NiPixelDataTest, OldFilesReadTheirFormatFromMasks) {
    const std::uint32_t version = NiStream::GetVersion(10, 1, 0, 0);
    NifBytes body;
    body.U32(0); // object group
    // In the file the bit count stands after the four masks, unlike in the arguments of
    // FromOldFile, where it follows the code.
    body.U32(NiPixelFormat::FORMAT_RGB).U32(0xF800).U32(0x07E0).U32(0x001F).U32(0).U32(16);
    body.U32(0).U32(0).U32(0); // two skipped words, and one more from 10.0.1.11
    // No palette, one level, and a stride of 2 bytes a pixel.
    body.Link(NiStream::NULL_LINKID).U32(1).U32(2);
    body.U32(2).U32(1).U32(0).U32(4); // one 2x1 level, face size 4; no face count
    // One red and one blue pixel, stored low byte first as 00 F8 1F 00, so byte 1 of the loaded
    // pixels is 0xF8.
    body.U16(0xF800).U16(0x001F);
    VersionedStream stream(version);
    ASSERT_TRUE(stream.LoadBody(BuildFileBody(version, {{"NiPixelData", body.Bytes()}}, {0})));
    auto* data = NiDynamicCast<NiPixelData>(stream.GetObjectAt(0));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetPixelFormat(), NiPixelFormat::BGR565);
    // This version stores no face count, so the loader has to supply 1.
    EXPECT_EQ(data->GetNumFaces(), 1u);
    EXPECT_EQ(data->GetPixels()[1], 0xF8);
}

TEST_F(NiPixelDataTest, TheBaseConverterConvertsOnlyToTheSameFormat) {
    NiImageConverter* converter = NiImageConverter::GetImageConverter();
    ASSERT_NE(converter, nullptr);
    NiPointer<NiPixelData> source = new NiPixelData(4, 4, NiPixelFormat::RGBA32, 0);
    // Marks level 1, not level 0, to show that the smaller levels are copied too.
    source->GetPixels(1)[0] = 42;
    EXPECT_TRUE(converter->CanConvertPixelData(NiPixelFormat::RGBA32, NiPixelFormat::RGBA32));
    EXPECT_FALSE(converter->CanConvertPixelData(NiPixelFormat::RGBA32, NiPixelFormat::RGB24));
    EXPECT_EQ(converter->ConvertPixelData(*source, NiPixelFormat::RGB24, nullptr, false), nullptr);
    // When the source is also the target and the format fits, the same object comes back.
    EXPECT_EQ(converter->ConvertPixelData(*source, NiPixelFormat::RGBA32, source, false), source);

    // The target has two levels and the source three (4, 2, 1), so a target with a shorter chain
    // must be accepted.
    NiPointer<NiPixelData> target = new NiPixelData(4, 4, NiPixelFormat::RGBA32, 2);
    EXPECT_EQ(converter->ConvertPixelData(*source, NiPixelFormat::RGBA32, target, false), target);
    EXPECT_EQ(target->GetPixels(1)[0], 42);

    // With no target and the last argument true, the result is a new object that equals the
    // source.
    NiPixelDataPtr copy =
        converter->ConvertPixelData(*source, NiPixelFormat::RGBA32, nullptr, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_TRUE(copy->EqualsObject(source));

    NiNIFImageReader reader;
    // The extension is matched with its dot and without regard to case.
    EXPECT_TRUE(reader.CanReadFile(".NIF"));
    EXPECT_TRUE(reader.CanReadFile(".nif"));
    EXPECT_FALSE(reader.CanReadFile(".tga"));
}

} // namespace
