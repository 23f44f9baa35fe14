// Source textures on the null device: formats, mip chains, skipped levels, error images,
// refreshes, cube maps and files read straight into device textures.

#include "engine/core/NiSourceCubeMap.h"
#include "engine/renderer_dx9/NiDX9FormatChoice.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "tests/engine/devices/ImageBytes.h"
#include "tests/engine/renderer_dx9/TextureFixture.h"
#include "tests/support/TestVariable.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Reaches the level copy of the source data.
struct CopyAccess : NiDX9SourceTextureData {
    using NiDX9SourceTextureData::CopyLevel;
};

// A surface with a pitch wider than its rows (as drivers give), over plain memory.
class PaddedSurface final : public IDirect3DSurface9 {
public:
    // rows counts rows of storage, not texels: an 8 texel high DXT1 surface has two rows of
    // blocks. The buffer is pitch * rows bytes, filled with 0xEE so that bytes a copy leaves alone
    // can be recognised.
    PaddedSurface(D3DFORMAT format, std::uint32_t width, std::uint32_t height, std::uint32_t pitch,
                  std::uint32_t rows)
        : m_kDesc{format, D3DRTYPE_SURFACE, 0, D3DPOOL_MANAGED, D3DMULTISAMPLE_NONE, 0, width,
                  height},
          m_uiPitch(pitch), m_kBytes(static_cast<std::size_t>(pitch) * rows, 0xEE) {}
    // No references are counted, because the tests keep the surface as a local object; Release
    // must not delete it.
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    HRESULT GetDevice(IDirect3DDevice9**) override { return D3DERR_INVALIDCALL; }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override {
        *desc = m_kDesc;
        return D3D_OK;
    }
    // The rectangle and flags are ignored: a lock gives the whole surface from its first byte.
    // Callers must step by Pitch, which differs from the row size in these tests.
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT*, std::uint32_t) override {
        locked->Pitch = static_cast<std::int32_t>(m_uiPitch);
        locked->pBits = m_kBytes.data();
        return D3D_OK;
    }
    HRESULT UnlockRect() override { return D3D_OK; }
    // Returns a reference into the surface, so it must not outlive it. Later copies show through
    // it.
    const std::vector<std::uint8_t>& Bytes() const { return m_kBytes; }

private:
    D3DSURFACE_DESC m_kDesc;
    std::uint32_t m_uiPitch;
    std::vector<std::uint8_t> m_kBytes;
};

// The sample files lie below the folder named by the CLIENT_FUZZ_CORPUS test variable; name is
// relative to it.
std::filesystem::path Corpus(const char* name) {
    return std::filesystem::path(TestVariable("CLIENT_FUZZ_CORPUS")) / name;
}

} // namespace

TEST_F(TextureTest, ImagesGetTheirFormatAndMipChain) {
    ASSERT_NE(CreateWindowed(), nullptr);
    // Drops the calls logged while the renderer was created, so the exact compare below sees just
    // this texture's calls.
    m_spLog->Clear();
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromPixelData(
        Image(256, 128, NiPixelFormat::RGB24),
        Prefs(LAYOUT_DEFAULT, NiTexture::ALPHA_DEFAULT, NiTexture::MIP_YES));
    ASSERT_NE(texture, nullptr);
    NiDX9SourceTextureData* data = SourceData(texture);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->IsReplaced());
    EXPECT_TRUE(data->IsMipmapped());
    // Halving 256 down to 1 gives nine levels; the shorter side reaches 1 a level earlier and
    // stays there.
    EXPECT_EQ(data->GetMipLevelCount(), 9u);
    EXPECT_EQ(data->GetDeviceFormat().GetExtraData(), TEX_RGB888);
    // The arguments are width, height, levels, usage, format and pool. Format 22 is
    // D3DFMT_X8R8G8B8, so the 24-bit image is stored at four bytes a texel; pool 1 is the managed
    // pool.
    EXPECT_EQ(Log("CreateTexture("),
              std::vector<std::string>{"CreateTexture(256, 128, 9, 0x0, 22, 1) -> D3D_OK"});
    // The opaque image fills blue, green and red of every texel.
    const std::vector<std::uint8_t> top = LevelBytes(data->GetDeviceTexture(), 0);
    ASSERT_EQ(top.size(), 256u * 128u * 4u);
    // Bytes 0 and 2 are blue and red. Byte 3 is the unused X byte of this format and is not
    // checked.
    EXPECT_EQ(top[0], 0x40);
    EXPECT_EQ(top[2], 0x40);
    EXPECT_EQ(LevelBytes(data->GetDeviceTexture(), 8).at(1), 0x40);
    // The texels of the chain add up to 32768 + 8192 + 2048 + 512 + 128 + 32 + 8 + 2 + 1 = 43691,
    // at four bytes each.
    EXPECT_EQ(data->GetSizeInBytes(), 43691u * 4u);
}

TEST_F(TextureTest, SkippedLevelsLeaveOutTheTopOfTheChain) {
    ASSERT_NE(CreateWindowed(), nullptr);
    // Set before the texture is made, since the size and level count of the device texture are
    // fixed when it is created.
    m_spRenderer->SetMipmapSkipLevel(2);
    EXPECT_EQ(m_spRenderer->GetMipmapSkipLevel(), 2u);
    m_spLog->Clear();
    const NiTexture::FormatPrefs prefs =
        Prefs(LAYOUT_TRUE_COLOR_32, ALPHA_SMOOTH, NiTexture::MIP_YES);
    // Image level i is filled with 10 + 10 * i, so a texel tells which level it came from.
    // Skipping two of the nine levels leaves seven, starting at 64 x 64.
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromPixelData(
        Image(256, 256, NiPixelFormat::BGRA8888, 9, 10, 10), prefs);
    NiDX9SourceTextureData* data = SourceData(texture);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Log("CreateTexture("),
              std::vector<std::string>{"CreateTexture(64, 64, 7, 0x0, 21, 1) -> D3D_OK"});
    EXPECT_EQ(data->GetSkippedLevels(), 2u);
    // Texture level i holds image level i + 2.
    EXPECT_EQ(LevelBytes(data->GetDeviceTexture(), 0).at(0), 30);
    // Texture level 6 is image level 8, filled with 10 + 8 * 10 = 90.
    EXPECT_EQ(LevelBytes(data->GetDeviceTexture(), 6).at(0), 90);

    // A skip level past the chain stops at its last level.
    m_spRenderer->SetMipmapSkipLevel(20);
    // The 4 x 4 image has three levels, so a skip of 20 is held to 2. What is left is the 1 x 1
    // level with the value 30.
    m_spLog->Clear();
    NiSourceTexturePtr small = NiSourceTexture::CreateFromPixelData(
        Image(4, 4, NiPixelFormat::BGRA8888, 3, 10, 10), prefs);
    ASSERT_NE(SourceData(small), nullptr);
    EXPECT_EQ(Log("CreateTexture("),
              std::vector<std::string>{"CreateTexture(1, 1, 1, 0x0, 21, 1) -> D3D_OK"});
    EXPECT_EQ(LevelBytes(SourceData(small)->GetDeviceTexture(), 0).at(0), 30);
}

TEST_F(TextureTest, SizesThatAreNoPowerOfTwoShowTheErrorImageOnDevicesThatNeedThem) {
    // The profile is chosen before the renderer is created, because it describes the device the
    // renderer will find.
    UseProfile("minimal");
    ASSERT_NE(CreateWindowed(), nullptr);
    // The test keeps its own pointer to the pixels to mark them as changed later.
    NiPixelDataPtr pixels = Image(100, 100, NiPixelFormat::RGB24);
    NiSourceTexturePtr texture =
        NiSourceTexture::CreateFromPixelData(pixels, Prefs(LAYOUT_DEFAULT, 0, NiTexture::MIP_YES));
    ASSERT_NE(texture, nullptr);
    NiDX9SourceTextureData* data = SourceData(texture);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->IsReplaced());
    EXPECT_FALSE(data->IsMipmapped());
    // Comparing the whole list also shows that a single error image was asked for.
    EXPECT_EQ(ms_kErrorKinds, std::vector<std::uint32_t>{0x80000006});
    // The texture takes on the size of the error image, 32, and no longer reports the 100 of its
    // source.
    EXPECT_EQ(texture->GetWidth(), 32u);
    // The replaced image is never refreshed, even when the texture is not static.
    texture->SetStatic(false);
    pixels->MarkAsChanged();
    m_spLog->Clear();
    // The flags start as true, so the false values checked below must have been written by the
    // call.
    bool changed = true;
    bool mipmapped = true;
    bool npot = true;
    EXPECT_EQ(
        m_spRenderer->GetTextureManager()->GetDeviceTextureFor(texture, changed, mipmapped, npot),
        data->GetDeviceTexture());
    EXPECT_FALSE(changed);
    // The error image is 32 wide, so what is bound is a power of two even though the source was
    // not.
    EXPECT_FALSE(npot);
    // An upload would have to lock a surface, so an empty log proves that the changed pixels were
    // not copied.
    EXPECT_TRUE(Log("Surface::LockRect").empty());
}

TEST_F(TextureTest, ConditionalDevicesKeepOtherSizesUncompressedAndUnmipmapped) {
    UseProfile("old");
    ASSERT_NE(CreateWindowed(), nullptr);
    m_spLog->Clear();
    // The preferences ask for compression and mipmaps; with 100 x 60 texels this device grants
    // neither and gets one level in an uncompressed format.
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromPixelData(
        Image(100, 60, NiPixelFormat::RGB24), Prefs(LAYOUT_COMPRESSED, 0, NiTexture::MIP_YES));
    NiDX9SourceTextureData* data = SourceData(texture);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->IsReplaced());
    EXPECT_EQ(Log("CreateTexture("),
              std::vector<std::string>{"CreateTexture(100, 60, 1, 0x0, 22, 1) -> D3D_OK"});
    // Each flag starts opposite to the value expected of it, where it is checked, so an output
    // left unwritten shows.
    bool changed = false;
    bool mipmapped = true;
    bool npot = false;
    m_spRenderer->GetTextureManager()->GetDeviceTextureFor(texture, changed, mipmapped, npot);
    EXPECT_TRUE(npot);
    EXPECT_FALSE(mipmapped);
}

TEST_F(TextureTest, MissingFilesShowTheFileNotFoundImage) {
    ASSERT_NE(CreateWindowed(), nullptr);
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromFile(
        "/nonexistent/folder/missing.tga", Prefs(LAYOUT_DEFAULT, 0, NiTexture::MIP_DEFAULT));
    // A missing file does not make creation fail: the caller gets a usable texture that shows the
    // replacement image.
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(SourceData(texture), nullptr);
    EXPECT_TRUE(SourceData(texture)->IsReplaced());
    EXPECT_EQ(ms_kErrorKinds, std::vector<std::uint32_t>{0x80000005});
    EXPECT_EQ(Traces("Failed to find texture"),
              std::vector<std::string>{"Failed to find texture /nonexistent/folder/missing.tga\n"});
}

TEST_F(TextureTest, ImagesTheDeviceRefusesShowTheNoMatchingFormatImage) {
    ASSERT_NE(CreateWindowed(), nullptr);
    // Wider than the device's 4096 texels.
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromPixelData(
        Image(8192, 1, NiPixelFormat::RGBA32), Prefs(LAYOUT_DEFAULT, 3, NiTexture::MIP_NO));
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(SourceData(texture), nullptr);
    // Both sides, 8192 and 1, are powers of two, so it is the width limit that refuses this image
    // and not the rule about sizes.
    EXPECT_TRUE(SourceData(texture)->IsReplaced());
    EXPECT_EQ(ms_kErrorKinds, std::vector<std::uint32_t>{0x80000004});
    EXPECT_EQ(texture->GetWidth(), 32u);
}

// The same change is offered twice: first while the texture is static, then after the flag is
// cleared.
TEST_F(TextureTest, ChangedImagesAreUploadedAgainUnlessStatic) {
    ASSERT_NE(CreateWindowed(), nullptr);
    NiPixelDataPtr pixels = Image(8, 8, NiPixelFormat::BGRA8888);
    NiSourceTexturePtr texture =
        NiSourceTexture::CreateFromPixelData(pixels, Prefs(LAYOUT_TRUE_COLOR_32, 2, 0));
    NiDX9SourceTextureData* data = SourceData(texture);
    ASSERT_NE(data, nullptr);
    // Overwrites the pixels the device texture was made from; its copy still holds 0x40 until a
    // refresh.
    std::memset(pixels->GetPixels(0, 0), 0x77, pixels->GetSizeInBytes(0));
    pixels->MarkAsChanged();
    bool changed = false;
    bool mipmapped = false;
    bool npot = false;
    NiDX9TextureManager* manager = m_spRenderer->GetTextureManager();
    manager->GetDeviceTextureFor(texture, changed, mipmapped, npot);
    EXPECT_EQ(LevelBytes(data->GetDeviceTexture(), 0).at(0), 0x40) << "static: not refreshed";
    texture->SetStatic(false);
    // The change was marked before the flag was cleared and is still picked up, so the earlier
    // call did not use it up.
    manager->GetDeviceTextureFor(texture, changed, mipmapped, npot);
    EXPECT_EQ(LevelBytes(data->GetDeviceTexture(), 0).at(0), 0x77);
    EXPECT_EQ(manager->GetTextureFormatIndex(texture), TEX_RGBA8888);
    // No texture gives TEX_NUM, a value outside the real format indices, so callers must check
    // before using it as an index.
    EXPECT_EQ(manager->GetTextureFormatIndex(nullptr), TEX_NUM);
}

TEST_F(TextureTest, CompressedRowsFollowThePitchOfTheSurface) {
    // Two rows of two DXT1 blocks (16 bytes a row) into a surface 24 bytes a row.
    NiPixelDataPtr pixels = new NiPixelData(8, 8, NiPixelFormat::DXT1, 1, 1);
    // The image has four blocks of 8 bytes; each byte holds its own position, which shows where a
    // copied byte came from.
    for (std::uint32_t i = 0; i < pixels->GetSizeInBytes(0); ++i) {
        pixels->GetPixels(0, 0)[i] = static_cast<std::uint8_t>(i);
    }
    PaddedSurface surface(D3DFMT_DXT1, 8, 8, 24, 2);
    // CopyLevel is reached through the using declaration in CopyAccess and needs no texture object
    // or device.
    ASSERT_TRUE(CopyAccess::CopyLevel(*pixels, 0, 0, &surface, "test"));
    const std::vector<std::uint8_t>& bytes = surface.Bytes();
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[15], 15);
    EXPECT_EQ(bytes[16], 0xEE) << "padding untouched";
    // The second row of blocks starts at the pitch, 24, and holds source bytes 16 to 31, so it
    // ends at byte 39.
    EXPECT_EQ(bytes[24], 16);
    EXPECT_EQ(bytes[39], 31);
    EXPECT_EQ(bytes[40], 0xEE);

    // A surface narrower than the level takes only what fits each row.
    PaddedSurface narrow(D3DFMT_DXT1, 4, 8, 8, 2);
    // Four texels are one block, 8 bytes a row. Source bytes 8 to 15 are dropped and the second
    // row still begins at source byte 16, not 8.
    ASSERT_TRUE(CopyAccess::CopyLevel(*pixels, 0, 0, &narrow, "test"));
    EXPECT_EQ(narrow.Bytes()[7], 7);
    EXPECT_EQ(narrow.Bytes()[8], 16);
}

TEST_F(TextureTest, PrecachingMakesDataOnceAndLeavesTheLockFree) {
    ASSERT_NE(CreateWindowed(), nullptr);
    // Built by hand rather than through a Create function, so that PrecacheTexture is the step
    // that makes the renderer data.
    NiSourceTexturePtr texture = new NiSourceTexture;
    texture->SetSourcePixelData(Image(16, 16, NiPixelFormat::RGBA32));
    EXPECT_TRUE(m_spRenderer->PrecacheTexture(texture));
    NiTexture::RendererData* first = texture->GetRendererData();
    ASSERT_NE(first, nullptr);
    m_spLog->Clear();
    // A second request succeeds without work: the data object stays the same and no device texture
    // is created.
    EXPECT_TRUE(m_spRenderer->CreateSourceTextureRendererData(texture));
    EXPECT_EQ(texture->GetRendererData(), first);
    EXPECT_TRUE(Log("CreateTexture(").empty());
    // Both the call that made data and the one that found it must have given the lock back.
    EXPECT_EQ(m_spRenderer->GetSourceDataLock().GetLockCount(), 0u);
}

TEST_F(TextureTest, CubeMapsGetSixFacesOrTheirErrorImages) {
    ASSERT_NE(CreateWindowed(), nullptr);
    m_spLog->Clear();
    // One mip level and six faces.
    NiPixelDataPtr faces = new NiPixelData(16, 16, NiPixelFormat::RGBA32, 1, 6);
    // The raw pointer reaches the cube map's own CreateRendererData; the smart pointer that
    // follows owns the object.
    NiSourceCubeMap* raw = new NiSourceCubeMap;
    NiSourceTexturePtr cube = raw;
    cube->SetSourcePixelData(faces);
    ASSERT_TRUE(raw->CreateRendererData());
    ASSERT_NE(SourceData(cube), nullptr);
    EXPECT_FALSE(SourceData(cube)->IsReplaced());
    // The arguments start with edge length and levels. 16 down to 1 gives five levels although the
    // source holds one, so the rest of the chain is made on the way.
    EXPECT_EQ(Log("CreateCubeTexture("),
              std::vector<std::string>{"CreateCubeTexture(16, 5, 0x0, 21, 1) -> D3D_OK"});

    // A flat image is not a cube: the wrong-shape image shows on every face.
    NiSourceCubeMap* flatRaw = new NiSourceCubeMap;
    NiSourceTexturePtr flat = flatRaw;
    flat->SetSourcePixelData(Image(16, 8, NiPixelFormat::BGRA8888));
    // Creation reports success even for the wrong shape, because error images count as data;
    // IsReplaced tells the two apart.
    ASSERT_TRUE(flatRaw->CreateRendererData());
    ASSERT_NE(SourceData(flat), nullptr);
    EXPECT_TRUE(SourceData(flat)->IsReplaced());
    EXPECT_EQ(ms_kErrorKinds, std::vector<std::uint32_t>{0x80000009});
}

// Tells the two loading routes apart by the source pixel data: it is null after a direct read and
// present after the converter.
TEST_F(TextureTest, LoadDirectlyReadsDdsTgaAndBmpFilesIntoDeviceTextures) {
    ASSERT_NE(CreateWindowed(), nullptr);
    imagetest::TempFolder folder;
    // 4 x 4 24-bit TGA: a full chain in the device's 32-bit format.
    imagetest::TgaHeader header;
    header.m_iWidth = 4;
    header.m_iHeight = 4;
    imagetest::Bytes tga = imagetest::Tga(header);
    // Appends 4 * 4 texels of three bytes behind the header.
    tga.resize(tga.size() + 4 * 4 * 3, 0x55);
    // The upper-case ending checks that the file kind is found regardless of case.
    const std::string tgaPath = (folder.Path() / "direct.TGA").string();
    imagetest::WriteBytes(tgaPath, tga);
    m_spLog->Clear();
    NiSourceTexturePtr fromTga =
        NiSourceTexture::CreateFromFile(tgaPath.c_str(), Prefs(LAYOUT_DEFAULT, 3, 2), true);
    ASSERT_NE(SourceData(fromTga), nullptr);
    EXPECT_EQ(Log("CreateTexture("),
              std::vector<std::string>{"CreateTexture(4, 4, 3, 0x0, 22, 1) -> D3D_OK"});
    EXPECT_TRUE(SourceData(fromTga)->IsMipmapped());
    EXPECT_EQ(fromTga->GetSourcePixelData(), nullptr) << "no pixel data is kept";

    // DXT5 with its chain stays DXT5 with the file's levels.
    const std::filesystem::path dds = Corpus("dds_reader/dxt5_chain.dds");
    m_spLog->Clear();
    NiSourceTexturePtr fromDds =
        NiSourceTexture::CreateFromFile(dds.string().c_str(), Prefs(LAYOUT_DEFAULT, 3, 2), true);
    ASSERT_NE(SourceData(fromDds), nullptr);
    ASSERT_EQ(Log("CreateTexture(").size(), 1u);
    // 894720068 is 0x35545844, the characters DXT5 with the first in the lowest byte. The search
    // leaves out size and level count, which come from the file.
    EXPECT_NE(Log("CreateTexture(")[0].find(", 0x0, 894720068, 1)"), std::string::npos)
        << Log("CreateTexture(")[0];
    EXPECT_EQ(SourceData(fromDds)->GetDeviceFormat().GetExtraData(), TEX_DXT5);

    // BMP.
    const std::filesystem::path bmp = Corpus("bmp_reader/v5_32.bmp");
    NiSourceTexturePtr fromBmp =
        NiSourceTexture::CreateFromFile(bmp.string().c_str(), Prefs(LAYOUT_DEFAULT, 3, 2), true);
    ASSERT_NE(SourceData(fromBmp), nullptr);
    EXPECT_FALSE(SourceData(fromBmp)->IsReplaced());
    // Not replaced and without pixel data: the file was read directly and the image is real.
    EXPECT_EQ(fromBmp->GetSourcePixelData(), nullptr);

    // Another ending goes through the image converter and keeps its pixel data.
    const std::filesystem::path sgi = Corpus("sgi_reader/verbatim.sgi");
    NiSourceTexturePtr fromSgi =
        NiSourceTexture::CreateFromFile(sgi.string().c_str(), Prefs(LAYOUT_DEFAULT, 3, 2), true);
    ASSERT_NE(SourceData(fromSgi), nullptr);
    EXPECT_FALSE(SourceData(fromSgi)->IsReplaced());
    EXPECT_NE(fromSgi->GetSourcePixelData(), nullptr);

    // A bump-map preference refuses an image that is no bump map: the converter builds
    // one instead.
    NiSourceTexturePtr bump =
        NiSourceTexture::CreateFromFile(tgaPath.c_str(), Prefs(LAYOUT_BUMPMAP, 0, 0), true);
    ASSERT_NE(SourceData(bump), nullptr);
    EXPECT_NE(bump->GetSourcePixelData(), nullptr);
}

// A 32-bit TGA read directly is decoded straight into the device texture; every other
// kind goes the converter's way. Either way the device texture must hold exactly what the
// converter makes of the file (format, levels, texels), and a damaged file the same
// error image.
TEST_F(TextureTest, TgaFilesReadDirectlyGiveWhatTheConverterMakes) {
    ASSERT_NE(CreateWindowed(), nullptr);
    imagetest::TempFolder folder;
    struct DirectTgaCase {
        const char* m_pcName;
        imagetest::TgaHeader m_kHeader;
        imagetest::Bytes m_kPixels;
    };
    // Distinct bytes, so a swapped channel or a flipped row shows.
    const auto ramp = [](std::size_t count) {
        // 13 is odd, so the bytes repeat only after 256 steps; the longest image here has 64, so
        // no two of its bytes are equal.
        imagetest::Bytes bytes(count);
        for (std::size_t i = 0; i < count; ++i) {
            bytes[i] = static_cast<std::uint8_t>(7 + 13 * i);
        }
        return bytes;
    };
    // In a TGA packet the top bit marks a run and the low seven bits hold the count less one: 0x81
    // is a run of 2 and 0x03 is 4 literal pixels. Together they fill 3 x 2, and the literal packet
    // starts at the end of the first row.
    imagetest::Bytes runs = {0x81, 1, 2, 3, 4}; // two pixels of one value ...
    runs.push_back(0x03);                      // ... then four literal ones, across rows
    const imagetest::Bytes literal = ramp(16);
    runs.insert(runs.end(), literal.begin(), literal.end());
    // The header values are image type, bits per pixel, width, height and descriptor. Type 10 is
    // run-length coded, type 3 is grey, and bit 0x20 of the descriptor puts the top row first. The
    // last file lacks 5 of its 24 pixel bytes.
    const std::vector<DirectTgaCase> cases = {
        {"bottom_up.tga", {2, 32, 3, 2, 0x08}, ramp(3 * 2 * 4)},
        {"top_down_runs.tga", {10, 32, 3, 2, 0x28}, runs},
        {"power_of_two.tga", {2, 32, 4, 4, 0x08}, ramp(4 * 4 * 4)},
        {"grey.tga", {3, 8, 3, 2}, ramp(3 * 2)},
        {"true_colour_24.tga", {2, 24, 3, 2}, ramp(3 * 2 * 3)},
        {"truncated.tga", {2, 32, 3, 2, 0x08}, ramp(3 * 2 * 4 - 5)},
    };
    for (const DirectTgaCase& test : cases) {
        SCOPED_TRACE(test.m_pcName);
        imagetest::Bytes bytes = imagetest::Tga(test.m_kHeader);
        bytes.insert(bytes.end(), test.m_kPixels.begin(), test.m_kPixels.end());
        const std::string path = (folder.Path() / test.m_pcName).string();
        imagetest::WriteBytes(path, bytes);
        const NiTexture::FormatPrefs prefs = Prefs(LAYOUT_DEFAULT, 0, NiTexture::MIP_DEFAULT);
        // Both textures come from the same file and preferences; the last argument alone picks the
        // route.
        NiSourceTexturePtr direct = NiSourceTexture::CreateFromFile(path.c_str(), prefs, true);
        NiSourceTexturePtr converted = NiSourceTexture::CreateFromFile(path.c_str(), prefs, false);
        NiDX9SourceTextureData* directData = SourceData(direct);
        NiDX9SourceTextureData* convertedData = SourceData(converted);
        ASSERT_NE(directData, nullptr);
        ASSERT_NE(convertedData, nullptr);
        // The two routes are compared with each other and not with fixed values, so the truncated
        // file goes through the same checks.
        EXPECT_EQ(directData->IsReplaced(), convertedData->IsReplaced());
        EXPECT_EQ(directData->GetDeviceFormat().GetExtraData(),
                  convertedData->GetDeviceFormat().GetExtraData());
        // Stops the test on a mismatch, because the loop uses one count to read levels from both
        // textures.
        ASSERT_EQ(directData->GetMipLevelCount(), convertedData->GetMipLevelCount());
        for (std::uint32_t level = 0; level < directData->GetMipLevelCount(); ++level) {
            EXPECT_EQ(LevelBytes(directData->GetDeviceTexture(), level),
                      LevelBytes(convertedData->GetDeviceTexture(), level))
                << "level " << level;
        }
    }
    // The plain file's top row is the file's last: blue, green, red, alpha as stored.
    NiSourceTexturePtr plain = NiSourceTexture::CreateFromFile(
        (folder.Path() / "bottom_up.tga").string().c_str(), Prefs(LAYOUT_DEFAULT, 0, 0), true);
    const std::vector<std::uint8_t> top = LevelBytes(SourceData(plain)->GetDeviceTexture(), 0);
    ASSERT_GE(top.size(), 4u);
    // A row is 3 * 4 = 12 bytes and the file stores the bottom row first, so the top left texel is
    // at bytes 12 to 15.
    EXPECT_EQ(std::vector<std::uint8_t>(top.begin(), top.begin() + 4),
              std::vector<std::uint8_t>(cases[0].m_kPixels.begin() + 12,
                                        cases[0].m_kPixels.begin() + 16));
    EXPECT_EQ(SourceData(plain)->GetDeviceFormat().GetExtraData(), TEX_RGBA8888);
}

namespace {

// Binds one texture to samplers 0 and 3, then drops it and expects both to be cleared.
TEST_F(TextureTest, AReleasedTextureLeavesEverySamplerItWasBoundTo) {
    ASSERT_NE(CreateWindowed(), nullptr);
    NiDX9RenderState* state = m_spRenderer->GetRenderState();
    ASSERT_NE(state, nullptr);
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromPixelData(
        Image(16, 16, NiPixelFormat::RGBA32),
        Prefs(LAYOUT_DEFAULT, NiTexture::ALPHA_DEFAULT, NiTexture::MIP_NO));
    ASSERT_NE(texture, nullptr);
    // A plain pointer that adds no reference, so the test does not keep the device texture alive
    // after the release.
    IDirect3DBaseTexture9* device = SourceData(texture)->GetDeviceTexture();
    ASSERT_NE(device, nullptr);
    state->SetTexture(0, device);
    state->SetTexture(3, device);
    // Cleared after the two binds, so what is counted below are the calls that unbind.
    m_spLog->Clear();

    texture = nullptr; // the device would otherwise keep sampling a released texture
    EXPECT_EQ(state->GetTexture(0), nullptr);
    EXPECT_EQ(state->GetTexture(3), nullptr);
    // One device call for each sampler that held the texture, and none for samplers that did not.
    EXPECT_EQ(Log("SetTexture(").size(), 2u);
}

} // namespace
