// Screen quads in pixels and the scene-tree helpers of the interface.

#include "ui/RkLayoutGeometry.h"
#include "engine/core/NiPointLight.h"
#include "tests/ui/SpriteTestSupport.h"

namespace {

// Checks the quad builders against exact corners and texture coordinates, then the tree helpers on
// a small scene. Corners run from the origin down the left side and back up the right, so index 2
// is the corner opposite the origin. For the 128 by 64 texture, u runs from 32/128 = 0.25 to
// 96/128 = 0.75 and v from 16/64 = 0.25 to 48/64 = 0.75.
TEST(LayoutGeometryTest, ScreenQuadsCoverTheirRectangleFromTheOrigin) {
    NiScreenElementsDataPtr spQuad = CreateScreenQuad(128, 64, 32, 16, 64, 32);
    ASSERT_EQ(spQuad->GetPolygonCount(), 1);
    const NiPoint3* v = spQuad->GetVertices(0);
    const NiPoint2* uv = spQuad->GetTextureCoords(0, 0);
    const float afExpected[4][4] = {
        {0, 0, 0.25f, 0.25f}, {0, 32, 0.25f, 0.75f}, {64, 32, 0.75f, 0.75f}, {64, 0, 0.75f, 0.25f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v[i].x, afExpected[i][0]);
        EXPECT_FLOAT_EQ(v[i].y, afExpected[i][1]);
        EXPECT_FLOAT_EQ(uv[i].x, afExpected[i][2]);
        EXPECT_FLOAT_EQ(uv[i].y, afExpected[i][3]);
    }
    EXPECT_EQ(spQuad->GetTriangleCount(), 2);
    // A texture of no size gives zero coordinates rather than a division by zero.
    NiScreenElementsDataPtr spEmpty = CreateScreenQuad(0, 0, 5, 5, 10, 10);
    EXPECT_FLOAT_EQ(spEmpty->GetTextureCoords(0, 0)[2].x, 0.0f);
    NiScreenElementsDataPtr spRect = CreateScreenRect(7, 9);
    EXPECT_FLOAT_EQ(spRect->GetVertices(0)[2].x, 7.0f);
    EXPECT_FLOAT_EQ(spRect->GetVertices(0)[2].y, 9.0f);
}

TEST(LayoutGeometryTest, PropertyAndLightHelpersWalkTheWholeTree) {
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spBranch = new NiNode;
    NiPointer<NiTriShape> spLeafA = MakeLayoutShape("a", {{0, 0, 1, 1}});
    NiPointer<NiTriShape> spLeafB = MakeLayoutShape("b", {{0, 0, 1, 1}});
    NiPointer<NiPointLight> spLight = new NiPointLight;
    spRoot->AttachChild(spBranch);
    spRoot->AttachChild(spLight);
    spBranch->AttachChild(spLeafA);
    spBranch->AttachChild(spLeafB);
    // Kept only to compare addresses; it must not be dereferenced once the property is removed
    // from the tree.
    auto* pkFirst = new NiAlphaProperty;
    spLeafA->AddProperty(pkFirst);
    spLeafB->AddProperty(new NiAlphaProperty);
    // A second alpha property on the same leaf: a removal that stopped at the first match would
    // leave one for the later search to find.
    spLeafB->AddProperty(new NiAlphaProperty);

    // Both leaves have a match; the one on the leaf attached first is returned.
    EXPECT_EQ(FindPropertyInTree(spRoot, NiProperty::ALPHA), pkFirst);
    EXPECT_EQ(FindPropertyInTree(spRoot, NiProperty::TEXTURING), nullptr);
    RemovePropertyFromTree(spRoot, NiProperty::ALPHA);
    EXPECT_EQ(FindPropertyInTree(spRoot, NiProperty::ALPHA), nullptr);
    EXPECT_EQ(FindPropertyInTree(nullptr, NiProperty::ALPHA), nullptr);

    SetLightsSwitch(spRoot, false);
    EXPECT_FALSE(spLight->GetSwitchState());
    SetLightsSwitch(spRoot, true);
    EXPECT_TRUE(spLight->GetSwitchState());
}

} // namespace
