// Loading layout files into nodes, one-pixel textures and controller searches.

#include "engine/core/NiSceneHelpers.h"

#include "engine/core/NiGeometry.h"

#include "tests/engine/core/NifTestSupport.h"
#include "tests/engine/core/RecordingRenderer.h"
#include "tests/engine/core/TextureFiles.h"

#include <gtest/gtest.h>

namespace {

class NiSceneHelpersTest : public TextureFileTest {};

// The least geometry there is: no model data of its own kind.
class TestShape : public NiGeometry {
    NiDeclareRTTI;

public:
    // NiStream calls this to make the object when a file names the class; the geometry test below
    // registers it under "TestShape".
    static NiObject* CreateObject() { return new TestShape; }
};
NiImplementRTTI(TestShape, NiGeometry);

TEST_F(NiSceneHelpersTest, ALayoutLoadsOnlyWhenItsOneTopObjectIsANode) {
    NiNodePtr layout = new NiNode;
    layout->SetName("Window");
    WriteNif("UI/window.nif", {layout});
    NiNodePtr second = new NiNode;
    WriteNif("UI/two.nif", {layout, second});

    NiNodePtr node = new NiNode; // replaced by the load
    // The file was written as "UI/window.nif", so this load passes only if the path lookup ignores
    // letter case and accepts backslashes.
    ASSERT_TRUE(LoadNifNode("ui\\WINDOW.nif", node));
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->GetName(), "Window");
    // Two top objects make the load fail, and the failure also clears the caller's pointer: the
    // "Window" node from the load before must not stay in it.
    EXPECT_FALSE(LoadNifNode("UI\\two.nif", node));
    EXPECT_EQ(node, nullptr);
    EXPECT_FALSE(LoadNifNode("UI\\missing.nif", node));

    // LoadNifObject takes the same file by hanging both top objects, in file order, under a holder
    // node, so "Window" is child 0.
    NiNodePtr both = LoadNifObject("UI\\two.nif");
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->GetChildCount(), 2u);
    EXPECT_STREQ(static_cast<NiNode*>(both->GetAt(0))->GetName(), "Window");
    EXPECT_EQ(NiNodePtr(LoadNifObject("UI\\missing.nif")), nullptr);
}

TEST_F(NiSceneHelpersTest, AFileWhoseTopObjectIsGeometryLoadsOnlyAsAnObject) {
    // The loader table is static and shared by every stream, so the entry is removed at the end of
    // the test to keep it from reaching later ones.
    NiStream::RegisterLoader("TestShape", &TestShape::CreateObject);
    NiPointer<TestShape> shape = new TestShape;
    NiPointer<NiExtraData> extra = new NiExtraData;
    WriteNif("shape.nif", {shape, extra});
    NiNodePtr node;
    EXPECT_FALSE(LoadNifNode("shape.nif", node));
    NiNodePtr holder = LoadNifObject("shape.nif");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->GetChildCount(), 1u); // the extra data is dropped
    EXPECT_TRUE(IsKindOf(NiGetRTTI(NiGeometry), holder->GetAt(0)));
    NiStream::UnregisterLoader("TestShape");
}

TEST_F(NiSceneHelpersTest, LayoutsLetTheirTexturePixelsGoAndSharePalettes) {
    WriteImage("icon.nif", 1);
    NiNodePtr scene = MakeScene("icon.nif");
    WriteNif("a.nif", {scene});
    // Drops the graph that was saved, so the textures compared below come from the two loads.
    scene = nullptr;
    NiPointer<RecordingRenderer> renderer = new RecordingRenderer;
    NiTexturePalettePtr palette = new NiDefaultTexturePalette;
    NiNodePtr first;
    NiNodePtr second;
    ASSERT_TRUE(LoadNifNode("a.nif", first, palette));
    // The second load gets the same palette and must find the icon there, which makes both base
    // textures one object instead of two equal ones.
    ASSERT_TRUE(LoadNifNode("a.nif", second, palette));
    EXPECT_EQ(BaseTexture(first), BaseTexture(second));
    // The flag is static: if a load left it on, textures made later would also lose their pixels
    // after upload.
    EXPECT_FALSE(NiSourceTexture::GetReleasePixelDataAfterUpload()); // restored
}

TEST_F(NiSceneHelpersTest, ASolidColourTextureIsOneRGBAPixel) {
    NiSourceTexturePtr texture = CreateSolidColorTexture(10, 20, 30, 40);
    ASSERT_NE(texture, nullptr);
    const NiPixelData* pixels = texture->GetSourcePixelData();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->GetPixelFormat(), NiPixelFormat::RGBA32);
    EXPECT_EQ(pixels->GetWidth(), 1u);
    EXPECT_EQ(pixels->GetNumMipmapLevels(), 1u);
    // RGBA32 takes four bytes a pixel, so this range is the whole image, in the order of the
    // arguments.
    EXPECT_EQ(std::vector<std::uint8_t>(pixels->GetPixels(), pixels->GetPixels() + 4),
              (std::vector<std::uint8_t>{10, 20, 30, 40}));
    EXPECT_EQ(texture->GetFormatPrefs().m_eMipMapped, NiTexture::MIP_NO);
    EXPECT_EQ(texture->GetFilename(), nullptr);
}

TEST_F(NiSceneHelpersTest, TheFirstControllerOfAKindIsFoundDepthFirst) {
    NiNodePtr root = new NiNode;
    // Raw pointers are enough here because each node is owned by its parent once attached, and
    // root keeps the whole tree alive.
    NiNode* first = new NiNode;
    NiNode* second = new NiNode;
    NiNode* deep = new NiNode;
    root->SetAt(1, first); // slot 0 stays empty
    root->SetAt(2, second);
    second->AttachChild(deep);
    EXPECT_EQ(FindControllerInTree(root, NiGetRTTI(TestController)), nullptr);
    auto* controller = new TestController;
    controller->SetTarget(deep);
    // The search has to pass the empty slot 0 and the bare node in slot 1, then go down through
    // second to reach deep.
    EXPECT_EQ(FindControllerInTree(root, NiGetRTTI(TestController)), controller);
    auto* nearer = new TestController;
    nearer->SetTarget(first);
    // Slot 1 is visited before slot 2, so this controller wins over the one on deep. Asking for
    // the base class also shows that derived controllers match.
    EXPECT_EQ(FindControllerInTree(root, NiGetRTTI(NiTimeController)), nearer);
    EXPECT_EQ(FindControllerInTree(nullptr, NiGetRTTI(TestController)), nullptr);
}

} // namespace
