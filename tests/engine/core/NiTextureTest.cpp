// Source textures found through the search path and the path resolver, shared through
// texture palettes, and their file forms; cube maps assembled from old files.

#include "engine/core/NiImageConverter.h"
#include "engine/core/NiSourceCubeMap.h"
#include "engine/core/NiTextureEffect.h"
#include "engine/core/NiTexturePalette.h"

#include "tests/engine/core/NifTestSupport.h"
#include "tests/engine/core/RecordingRenderer.h"
#include "tests/engine/core/TextureFiles.h"

#include <gtest/gtest.h>

namespace {

class NiTextureTest : public TextureFileTest {};

TEST_F(NiTextureTest, TwoScenesNamingOneImageShareOneTextureThroughThePalette) {
    WriteImage("Textures/Stone.nif", 10);
    NiNodePtr first = MakeScene("Textures\\Stone.nif");
    WriteNif("Scenes/first.nif", {first});
    // The second scene names the image twice: both links must reach the shared texture.
    NiNodePtr second = MakeScene("Textures\\Stone.nif");
    auto* effect = new NiTextureEffect;
    // The effect and the base map of the node link to the same texture object, so the file holds
    // one texture with two links to it.
    effect->SetEffectTexture(BaseTexture(second));
    second->AttachChild(effect);
    second->AttachEffect(effect);
    WriteNif("Scenes/second.nif", {second});
    // The built scenes are let go before loading, so the textures compared below come from the
    // streams and not from the objects made here.
    first = nullptr;
    second = nullptr;

    NiTexturePalettePtr palette = new NiDefaultTexturePalette;
    NiStream a;
    NiStream b;
    // The palette has to be set before Load, because the texture links are settled during the
    // load. Both streams get the same one, which is what lets the second file find the texture of
    // the first.
    a.SetTexturePalette(palette);
    b.SetTexturePalette(palette);
    ASSERT_TRUE(a.Load("Scenes\\first.nif"));
    ASSERT_TRUE(b.Load("Scenes\\second.nif"));
    NiSourceTexture* shared = BaseTexture(a.GetObjectAt(0));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(BaseTexture(b.GetObjectAt(0)), shared);
    auto* loadedSecond = static_cast<NiNode*>(b.GetObjectAt(0));
    // The effect was attached as a child as well as an effect, so it can be reached as child 0.
    EXPECT_EQ(static_cast<NiTextureEffect*>(loadedSecond->GetAt(0))->GetEffectTexture(), shared);
    EXPECT_STREQ(shared->GetPlatformFilename(), "Textures\\Stone.nif");
    // Three links in two files name the image, and they share one palette entry.
    EXPECT_EQ(static_cast<NiDefaultTexturePalette*>(palette.Get())->GetCount(), 1u);

    // Without a shared palette each load makes its own texture.
    NiStream c;
    ASSERT_TRUE(c.Load("Scenes\\first.nif"));
    EXPECT_NE(BaseTexture(c.GetObjectAt(0)), shared);
}

TEST_F(NiTextureTest, AnImageNameInAnotherCaseIsFoundThroughTheResolver) {
    WriteImage("Textures/Stone.nif", 20);
    // Only below the scene's own folder, in yet another case.
    WriteImage("Scenes/Local/moss.NIF", 30);
    NiNodePtr scene = MakeScene("TEXTURES\\STONE.NIF");
    auto* other = new NiTexturingProperty;
    other->SetBaseTexture(
        NiSourceTexture::CreateFromFile("Moss.nif", NiTexture::GetDefaultFormatPrefs()));
    // A second texture needs a second property, so it hangs on a child node. Its name has no
    // folder, which leaves the folder of the scene as the place to find it.
    auto* child = new NiNode;
    child->AddProperty(other);
    scene->AttachChild(child);
    WriteNif("Scenes/Local/scene.nif", {scene});
    scene = nullptr;

    NiStream stream;
    // The scene is opened in yet another case. That spelling of its folder turns up again below as
    // the start of the platform name of the moss texture.
    ASSERT_TRUE(stream.Load("scenes\\local\\SCENE.nif"));
    NiSourceTexture* stone = BaseTexture(stream.GetObjectAt(0));
    ASSERT_NE(stone, nullptr);
    // The name keeps the case written in the scene although the file on disk is spelled
    // differently. No pixels are read until LoadPixelDataFromFile is called.
    EXPECT_STREQ(stone->GetFilename(), "TEXTURES\\STONE.NIF");
    EXPECT_EQ(stone->GetSourcePixelData(), nullptr);
    stone->LoadPixelDataFromFile();
    ASSERT_NE(stone->GetSourcePixelData(), nullptr);
    NiPixelDataPtr expected = MakeImage(20);
    EXPECT_TRUE(stone->GetSourcePixelData()->EqualsObject(expected));

    NiSourceTexture* moss = BaseTexture(static_cast<NiNode*>(stream.GetObjectAt(0))->GetAt(0));
    ASSERT_NE(moss, nullptr);
    // The candidate that opened became the platform name: the scene's folder.
    EXPECT_STREQ(moss->GetPlatformFilename(), "scenes\\local\\Moss.nif");
    moss->LoadPixelDataFromFile();
    ASSERT_NE(moss->GetSourcePixelData(), nullptr);
    // The first pixel byte is the number given to WriteImage, so 30 shows that the moss image was
    // read and not the stone image, which was written with 20.
    EXPECT_EQ(moss->GetSourcePixelData()->GetPixels()[0], 30);
}

TEST_F(NiTextureTest, AnImageThatCannotBeFoundKeepsItsNamesAndNoPixels) {
    NiNodePtr scene = MakeScene("Missing\\gone.nif");
    WriteNif("lonely.nif", {scene});
    scene = nullptr;
    NiStream stream;
    // A missing image does not fail the load of the scene. The platform name falls back to the
    // name in the file, and the later attempt to read pixels leaves the pointer null.
    ASSERT_TRUE(stream.Load("lonely.nif"));
    NiSourceTexture* texture = BaseTexture(stream.GetObjectAt(0));
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->GetPlatformFilename(), "Missing\\gone.nif");
    texture->LoadPixelDataFromFile();
    EXPECT_EQ(texture->GetSourcePixelData(), nullptr);
}

TEST_F(NiTextureTest, SearchingAllTexturesFindsALiveTextureInAnyCase) {
    NiSourceTexturePtr live =
        NiSourceTexture::CreateFromFile("Effects\\Fire.dds", NiTexture::GetDefaultFormatPrefs());
    // With false the palette looks only at names mapped in it, and none are yet, so the live
    // texture is not found until the wider search is turned on.
    NiPointer<NiDefaultTexturePalette> palette = new NiDefaultTexturePalette(false);
    EXPECT_EQ(palette->GetTexture("effects\\FIRE.DDS", nullptr), nullptr);
    palette->SetSearchAllTextures(true);
    EXPECT_EQ(palette->GetTexture("effects\\FIRE.DDS", nullptr), live.Get());
    // Never the texture that asks.
    EXPECT_EQ(palette->GetTexture("effects\\FIRE.DDS", live), nullptr);
    // A mapped name wins; mapping it again replaces the texture.
    NiSourceTexturePtr other =
        NiSourceTexture::CreateFromFile("other.dds", NiTexture::GetDefaultFormatPrefs());
    // Until now the name led to live through the wider search. The mapping is consulted first, so
    // it now leads to other even though live still matches by its own name.
    palette->SetTexture("effects\\FIRE.DDS", other);
    EXPECT_EQ(palette->GetTexture("effects\\FIRE.DDS", nullptr), other.Get());
    palette->SetTexture("effects\\FIRE.DDS", live);
    EXPECT_EQ(palette->GetTexture("effects\\FIRE.DDS", nullptr), live.Get());
    // The second SetTexture reused the entry of the first, so the name is held once.
    EXPECT_EQ(palette->GetCount(), 1u);
}

TEST_F(NiTextureTest, PixelDataTexturesSaveTheirPixelsAndFileTexturesTheirName) {
    NiPixelDataPtr image = MakeImage(1);
    NiSourceTexturePtr fromPixels =
        NiSourceTexture::CreateFromPixelData(image, NiTexture::GetDefaultFormatPrefs());
    NiSourceTexturePtr fromFile =
        NiSourceTexture::CreateFromFile("a.dds", NiTexture::GetDefaultFormatPrefs());
    // Body after the named-object part: use-external, name, pixel-data link, preferences.
    const std::vector<std::uint8_t> pixelsBody =
        NifBytes().U8(0).U32(0).Link(1).U32(6).U32(2).U32(3).U8(1).U8(0).Bytes();
    const std::vector<std::uint8_t> fileBody = NifBytes()
                                                   .U8(1)
                                                   .Str("a.dds")
                                                   .Link(NiStream::NULL_LINKID)
                                                   .U32(6)
                                                   .U32(2)
                                                   .U32(3)
                                                   .U8(1)
                                                   .U8(0)
                                                   .Bytes();
    NiStream saver;
    saver.InsertObject(fromPixels);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    ASSERT_TRUE(saver.SaveToMemory(block, size));
    // The bytes are copied out because block is used again for the second save, while the loader
    // further down still needs this file.
    const std::vector<std::uint8_t> file(block.get(), block.get() + size);
    // Looking for the body anywhere in the file spares the test from working out how many bytes
    // the header and the named-object part take up.
    EXPECT_NE(std::search(file.begin(), file.end(), pixelsBody.begin(), pixelsBody.end()),
              file.end());
    NiStream fileSaver;
    fileSaver.InsertObject(fromFile);
    ASSERT_TRUE(fileSaver.SaveToMemory(block, size));
    const std::vector<std::uint8_t> fileForm(block.get(), block.get() + size);
    EXPECT_NE(std::search(fileForm.begin(), fileForm.end(), fileBody.begin(), fileBody.end()),
              fileForm.end());

    NiStream loader;
    // This reads the pixel form back. The result has to equal the texture made from pixels and
    // differ from the one made from a file name.
    ASSERT_TRUE(loader.LoadFromMemory(file.data(), static_cast<unsigned int>(file.size())));
    auto* loaded = NiDynamicCast<NiSourceTexture>(loader.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->EqualsObject(fromPixels));
    EXPECT_FALSE(loaded->EqualsObject(fromFile));
    EXPECT_EQ(loaded->GetWidth(), 4u);
}

TEST_F(NiTextureTest, OldFilesKnowPixelLayoutsByOtherNumbers) {
    struct Case {
        std::uint32_t m_uiVersion;
        std::uint32_t m_uiLayout;
        std::uint32_t m_uiExpected;
    };
    const Case cases[] = {
        {NiStream::GetVersion(3, 1, 0, 0), 4, NiTexture::PIX_DEFAULT},
        {NiStream::GetVersion(3, 1, 0, 0), 5, 5},
        {NiStream::GetVersion(4, 0, 0, 2), 5, NiTexture::PIX_DEFAULT},
        {NiStream::GetVersion(4, 0, 0, 2), 4, 4},
    };
    for (const Case& c : cases) {
        NifBytes body;
        body.Str("").Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID);
        // The external flag and the file name come first, then the three preferences and the
        // static flag. The 1 after the layout comes back as the mipmap preference and the closing
        // 0 as not static.
        body.U8(1).Str("old.nif").U32(c.m_uiLayout).U32(1).U32(0).U8(0);
        VersionedStream stream(c.m_uiVersion);
        ASSERT_TRUE(stream.LoadBody(
            BuildFileBody(c.m_uiVersion, {{"NiSourceTexture", body.Bytes()}}, {0})));
        auto* texture = NiDynamicCast<NiSourceTexture>(stream.GetObjectAt(0));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetFormatPrefs().m_ePixelLayout, c.m_uiExpected) << c.m_uiVersion;
        EXPECT_EQ(texture->GetFormatPrefs().m_eMipMapped, 1u);
        EXPECT_FALSE(texture->GetStatic());
        EXPECT_STREQ(texture->GetFilename(), "old.nif");
    }
    // Before 10.0.1.4 a texture without a file name says whether pixel data follows.
    const std::uint32_t version = NiStream::GetVersion(4, 0, 0, 2);
    NifBytes internal;
    internal.Str("").Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID);
    // The first byte says that there is no file name and the second that pixel data follows, so a
    // link to object 1 comes next.
    internal.U8(0).U8(1).Link(1).U32(6).U32(2).U32(3).U8(1);
    NifBytes pixels;
    NiPixelDataPtr image = MakeImage(3);
    VersionedStream stream(version);
    NifBytes data;
    // This older pixel format describes its channels by four 32-bit masks, where later files list
    // each channel on its own.
    data.U32(NiPixelFormat::FORMAT_RGBA).U32(0xFF).U32(0xFF00).U32(0xFF0000).U32(0xFF000000);
    data.U32(32).U32(0).U32(0).Link(NiStream::NULL_LINKID).U32(1).U32(4);
    // The 64 is the number of raw bytes that follow: 4 by 4 pixels of 4 bytes each.
    data.U32(4).U32(4).U32(0).U32(64).Raw(image->GetPixels(), 64);
    ASSERT_TRUE(stream.LoadBody(BuildFileBody(
        version, {{"NiSourceTexture", internal.Bytes()}, {"NiPixelData", data.Bytes()}}, {0})))
        << stream.GetLastErrorMessage();
    auto* texture = NiDynamicCast<NiSourceTexture>(stream.GetObjectAt(0));
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->GetSourcePixelData(), nullptr);
    EXPECT_TRUE(texture->GetSourcePixelData()->EqualsObject(image));
}

TEST_F(NiTextureTest, TheRendererMakesItsDataAtOnceAndMayLetThePixelsGo) {
    // Nothing passes the renderer to the textures. Creating it is enough for textures made
    // afterwards to ask it for their data.
    NiPointer<RecordingRenderer> renderer = new RecordingRenderer;
    NiPixelDataPtr image = MakeImage(5);
    NiSourceTexturePtr kept =
        NiSourceTexture::CreateFromPixelData(image, NiTexture::GetDefaultFormatPrefs());
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept->GetRendererData(), nullptr);
    EXPECT_EQ(kept->GetSourcePixelData(), image.Get());

    NiSourceTexture::SetReleasePixelDataAfterUpload(true);
    NiSourceTexturePtr released =
        NiSourceTexture::CreateFromPixelData(image, NiTexture::GetDefaultFormatPrefs());
    // The setting is static and would carry over into later tests. It is put back before the next
    // ASSERT, which leaves the test early when it fails.
    NiSourceTexture::SetReleasePixelDataAfterUpload(false);
    ASSERT_NE(released, nullptr);
    // The texture has dropped its own reference, but image still holds the pixels, so they can be
    // used again below.
    EXPECT_EQ(released->GetSourcePixelData(), nullptr);
    EXPECT_EQ(released->GetWidth(), 4u); // from the renderer's data

    // A renderer that turns a texture down makes both creation calls return null instead of a
    // texture without renderer data.
    renderer->m_bAcceptTextures = false;
    EXPECT_EQ(NiSourceTexturePtr(
                  NiSourceTexture::CreateFromFile("x.nif", NiTexture::GetDefaultFormatPrefs())),
              nullptr);
    EXPECT_EQ(NiSourceTexturePtr(
                  NiSourceTexture::CreateFromPixelData(image, NiTexture::GetDefaultFormatPrefs())),
              nullptr);
}

TEST_F(NiTextureTest, LoadedTexturesGetRendererDataOnceTheFileIsLoaded) {
    WriteImage("t.nif", 1);
    NiNodePtr scene = MakeScene("t.nif");
    WriteNif("s.nif", {scene});
    scene = nullptr;
    // The renderer is created after the scene has been built and written, so the single call
    // counted below belongs to the load.
    NiPointer<RecordingRenderer> renderer = new RecordingRenderer;
    NiStream stream;
    ASSERT_TRUE(stream.Load("s.nif"));
    EXPECT_EQ(renderer->Count("CreateSourceTextureRendererData"), 1);
    EXPECT_NE(BaseTexture(stream.GetObjectAt(0))->GetRendererData(), nullptr);
}

TEST_F(NiTextureTest, PixelDataInAFileThatCarriesANameIsSharedUnderIt) {
    NiPixelDataPtr image = MakeImage(9);
    NiSourceTexturePtr texture =
        NiSourceTexture::CreateFromPixelData(image, NiTexture::GetDefaultFormatPrefs());
    // Giving the texture a name does not turn it into a file texture: its pixels are still saved
    // in the scene file, and the name serves as the palette key.
    texture->SetFilename("Icons\\sword.nif");
    NiNodePtr scene = new NiNode;
    auto* property = new NiTexturingProperty;
    property->SetBaseTexture(texture);
    scene->AddProperty(property);
    WriteNif("icons.nif", {scene});
    scene = nullptr;
    // The scene reaches the texture through its property, so both pointers have to be cleared
    // before the built texture can go.
    texture = nullptr;

    NiTexturePalettePtr palette = new NiDefaultTexturePalette;
    NiStream a;
    NiStream b;
    a.SetTexturePalette(palette);
    b.SetTexturePalette(palette);
    ASSERT_TRUE(a.Load("icons.nif"));
    ASSERT_TRUE(b.Load("icons.nif"));
    NiSourceTexture* first = BaseTexture(a.GetObjectAt(0));
    ASSERT_NE(first, nullptr);
    // The second file carries pixels of its own, yet the name is already in the palette, so its
    // link leads to the texture from the first load.
    EXPECT_EQ(BaseTexture(b.GetObjectAt(0)), first);
    ASSERT_NE(first->GetSourcePixelData(), nullptr);
    EXPECT_TRUE(first->GetSourcePixelData()->EqualsObject(image));
}

class NiSourceCubeMapTest : public TextureFileTest {
protected:
    // A cube map body of a 10.3.0.5 file: six names, six links, preferences.
    static NifBytes OldBody(bool external, const std::vector<std::string>& names,
                            const std::vector<std::uint32_t>& links) {
        // The caller passes six names and six links. With the external flag set the faces come
        // from the names, otherwise from the links, and the unused half is still written to keep
        // the later fields in place.
        NifBytes body;
        body.Str("").U32(0).Link(NiStream::NULL_LINKID).U8(external ? 1 : 0);
        for (const std::string& name : names) {
            body.Str(name);
        }
        for (std::uint32_t link : links) {
            body.Link(link);
        }
        // One byte closes the preferences here, where the current source texture body has two.
        return body.U32(6).U32(2).U32(3).U8(1);
    }
    static constexpr std::uint32_t kOldVersion = NiStream::GetVersion(10, 3, 0, 5);
};

TEST_F(NiSourceCubeMapTest, OldCubeMapsAssembleTheirSixFaceFiles) {
    std::vector<std::string> names;
    for (int face = 0; face < 6; ++face) {
        // Each face gets its own value, 0 to 200 in steps of 40, which still fits a byte. Mixed-up
        // faces would therefore show in the pixels. The names asked for differ in case from the
        // files, so the faces also depend on the path resolver.
        WriteImage("Cube/face" + std::to_string(face) + ".nif",
                   static_cast<std::uint8_t>(face * 40));
        names.push_back("CUBE\\Face" + std::to_string(face) + ".nif");
    }
    const NifBytes body =
        OldBody(true, names, std::vector<std::uint32_t>(6, NiStream::NULL_LINKID));
    VersionedStream stream(kOldVersion);
    ASSERT_TRUE(
        stream.LoadBody(BuildFileBody(kOldVersion, {{"NiSourceCubeMap", body.Bytes()}}, {0})))
        << stream.GetLastErrorMessage();
    auto* cube = NiDynamicCast<NiSourceCubeMap>(stream.GetObjectAt(0));
    ASSERT_NE(cube, nullptr);
    const NiPixelData* pixels = cube->GetSourcePixelData();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->GetNumFaces(), 6u);
    EXPECT_EQ(pixels->GetWidth(0), 4u);
    // The arguments are level 0 and face 3, and 3 * 40 gives 120.
    EXPECT_EQ(pixels->GetPixels(0, 3)[0], 120);
}

TEST_F(NiSourceCubeMapTest, OldCubeMapsWithLinkedFacesBuildAtLinkTime) {
    std::vector<HandObject> objects;
    const std::vector<std::string> names(6, "");
    // The cube map is object 0 and its links name objects 1 to 6, which come later in the file.
    // Their pixels are not there yet when the cube body is read, so the faces can't be joined
    // before linking.
    objects.push_back({"NiSourceCubeMap", OldBody(false, names, {1, 2, 3, 4, 5, 6}).Bytes()});
    for (int face = 0; face < 6; ++face) {
        NiPixelDataPtr image = MakeImage(static_cast<std::uint8_t>(face));
        // The current pixel format, but no face count yet (before 10.3.0.6).
        NifBytes data;
        data.U32(NiPixelFormat::FORMAT_RGBA).U8(32).I32(-1).U32(0).U8(1).U32(0);
        // Four channels of 8 bits each make up the 32 bits per pixel given above.
        for (std::uint32_t channel : {NiPixelFormat::COMP_RED, NiPixelFormat::COMP_GREEN,
                                      NiPixelFormat::COMP_BLUE, NiPixelFormat::COMP_ALPHA}) {
            data.U32(channel).U32(NiPixelFormat::REP_NORM_INT).U8(8).U8(1);
        }
        data.Link(NiStream::NULL_LINKID).U32(1).U32(4);
        data.U32(4).U32(4).U32(0).U32(64).Raw(image->GetPixels(), 64);
        objects.push_back({"NiPixelData", data.Bytes()});
    }
    VersionedStream stream(kOldVersion);
    ASSERT_TRUE(stream.LoadBody(BuildFileBody(kOldVersion, objects, {0})))
        << stream.GetLastErrorMessage();
    auto* cube = NiDynamicCast<NiSourceCubeMap>(stream.GetObjectAt(0));
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(cube->GetSourcePixelData(), nullptr);
    // Each image is filled from its face number, so the last face has to start with 5.
    EXPECT_EQ(cube->GetSourcePixelData()->GetPixels(0, 5)[0], 5);
}

TEST_F(NiSourceCubeMapTest, FacesThatDoNotMatchBuildNothing) {
    NiPixelDataPtr faces[6];
    for (auto& face : faces) {
        face = MakeImage(0);
    }
    NiSourceCubeMapPtr cube = new NiSourceCubeMap;
    // These raw pointers own nothing. The faces array, and later larger, keep the images alive
    // while raw is in use.
    NiPixelData* raw[6] = {faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]};
    EXPECT_TRUE(cube->BuildFromFaces(raw));
    // Clearing the result of the successful build lets the last check show that neither failed
    // build stored anything.
    cube->SetSourcePixelData(nullptr);
    NiPixelDataPtr larger = new NiPixelData(8, 8, NiPixelFormat::RGBA32, 1);
    // One face of 8 by 8 among five of 4 by 4 is enough to refuse the whole cube, and so is a null
    // face.
    raw[4] = larger;
    EXPECT_FALSE(cube->BuildFromFaces(raw));
    raw[4] = nullptr;
    EXPECT_FALSE(cube->BuildFromFaces(raw));
    EXPECT_EQ(cube->GetSourcePixelData(), nullptr);
}

TEST_F(NiSourceCubeMapTest, CurrentCubeMapsSaveAndLoadAsSourceTextures) {
    NiPointer<RecordingRenderer> renderer = new RecordingRenderer;
    NiSourceCubeMapPtr cube = new NiSourceCubeMap;
    // The last two arguments ask for one mipmap level and six faces.
    cube->SetSourcePixelData(new NiPixelData(4, 4, NiPixelFormat::RGBA32, 1, 6));
    NiStream saver;
    saver.InsertObject(cube);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    ASSERT_TRUE(saver.SaveToMemory(block, size));
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(block.get(), size));
    auto* loaded = NiDynamicCast<NiSourceCubeMap>(loader.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->EqualsObject(cube));
    // The counts cover the whole test: the cube map gets its data through its own renderer call,
    // once, and does not also go through the one for plain source textures.
    EXPECT_EQ(renderer->Count("CreateSourceCubeMapRendererData"), 1);
    EXPECT_EQ(renderer->Count("CreateSourceTextureRendererData"), 0);
}

} // namespace
