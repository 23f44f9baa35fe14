// Sprite data: layout quads converted into screen quads, layout rectangles, hit testers
// and masks, and the resizing and cutting of frames.

#include "ui/RkSprData.h"
#include "engine/geometry/NiTriStripsData.h"
#include "tests/ui/SpriteTestSupport.h"
#include "ui/RkLayoutGeometry.h"

#include <cmath>
#include <limits>

namespace {

// Corner i of the first quad of a frame.
NiPoint3 Corner(const RkSprData& kData, std::uint32_t uiFrame, int i) {
    // Corner order follows the quad: 0 top-left, 1 bottom-left, 2 bottom-right, 3 top-right, so
    // corners 0 and 2 together give the whole rectangle. The frame pointer is used unchecked, so
    // the frame has to exist before this is called.
    return kData.GetFrameData(uiFrame)->GetVertices(0)[i];
}

// Takes the same frame and corner numbers as Corner, so a position and its texture coordinate can
// be checked as a pair. The first argument of GetTextureCoords picks the quad, the second the
// texture set.
NiPoint2 CornerUV(const RkSprData& kData, std::uint32_t uiFrame, int i) {
    return kData.GetFrameData(uiFrame)->GetTextureCoords(0, 0)[i];
}

class SprDataTest : public SpriteTest {};

TEST_F(SprDataTest, LayoutQuadsMoveToTheOriginAndReportTheirRectangle) {
    NiNodePtr spRoot = new NiNode;
    // Each quad is given as left, top, width, height and then u0, v0, u1, v1. The two touch at x =
    // 70.4 and together reach from 10.4 to 110.6, a span of 100.2. The rectangle is in whole
    // pixels: the left edge 10.4 becomes 10 and the width 101, so the started pixel still counts.
    spRoot->AttachChild(
        MakeLayoutShape("Bar", {{10.4f, 20.0f, 60.0f, 20.0f, 0.0f, 0.0f, 0.5f, 1.0f},
                                {70.4f, 20.0f, 40.2f, 20.0f, 0.5f, 0.0f, 1.0f, 1.0f}}));
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(GetLayoutNodeRect(spRoot, "Bar", x, y, w, h));
    EXPECT_EQ((std::vector<std::int32_t>{x, y, w, h}),
              (std::vector<std::int32_t>{10, 20, 101, 20}));

    std::int32_t sx = 0, sy = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(spRoot, "Bar", sx, sy);
    ASSERT_TRUE(spData);
    EXPECT_EQ(sx, 10);
    EXPECT_EQ(sy, 20);
    EXPECT_EQ(spData->GetFrameWidth(0), 101u);
    EXPECT_EQ(spData->GetFrameHeight(0), 20u);
    // Both quads, corners in the order top-left, bottom-left, bottom-right, top-right, with
    // the texture coordinates of those corners.
    NiScreenElementsData* pkQuads = spData->GetFrameData(0);
    ASSERT_EQ(pkQuads->GetPolygonCount(), 2);
    // The second quad is the telling one: its left edge 70.4 lands on 60.0 because the exact left
    // edge 10.4 is subtracted, not the reported 10, which would give 60.4. Its right edge becomes
    // 110.6 - 10.4 = 100.2 in the same way.
    const NiPoint3* v = pkQuads->GetVertices(1);
    EXPECT_NEAR(v[0].x, 60.0f, 1e-4);
    EXPECT_NEAR(v[0].y, 0.0f, 1e-4);
    EXPECT_NEAR(v[1].y, 20.0f, 1e-4);
    EXPECT_NEAR(v[2].x, 100.2f, 1e-4);
    const NiPoint2* uv = pkQuads->GetTextureCoords(1, 0);
    EXPECT_FLOAT_EQ(uv[0].x, 0.5f);
    EXPECT_FLOAT_EQ(uv[1].y, 1.0f);
    EXPECT_FLOAT_EQ(uv[2].x, 1.0f);
    EXPECT_FLOAT_EQ(uv[3].y, 0.0f);
    // The tester has no mask and the first quad's coordinates.
    const RkSprData::RkHitTester* pkTester = spData->GetHitTester(0);
    EXPECT_EQ(pkTester->m_pucMask, nullptr);
    EXPECT_FLOAT_EQ(pkTester->m_akUV[RkSprData::RkHitTester::BOTTOM_RIGHT].x, 0.5f);

    // Building moved the layout's own vertices: read afterwards the node stands at 0, 0.
    ASSERT_TRUE(GetLayoutNodeRect(spRoot, "Bar", x, y, w, h));
    // The size is still there but the position is gone, so a caller that needs the place on the
    // screen must keep the sx and sy of the first build or read the rectangle before it.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(SprDataTest, LayoutTextureAndAlphaComeFromTheGeometryUnlessAThemeIsGiven) {
    NiSourceTexturePtr spOwn = MakeRgbaTexture(8, 8);
    NiSourceTexturePtr spTheme = MakeRgbaTexture(4, 4);
    NiNodePtr spRoot = new NiNode;
    NiPointer<NiTriShape> spShape = MakeLayoutShape("Pic", {{0, 0, 8, 8}});
    auto* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseTexture(spOwn);
    spShape->AddProperty(pkTexturing);
    auto* pkAlpha = new NiAlphaProperty;
    spShape->AddProperty(pkAlpha);
    // The named object may be a node: its first geometry is taken.
    NiNodePtr spGroup = new NiNode;
    spGroup->SetName("Group");
    spGroup->AttachChild(spShape);
    spRoot->AttachChild(spGroup);
    spRoot->AttachChild(MakeLayoutShape("Plain", {{0, 0, 4, 4}}));

    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(spRoot, "Group", x, y);
    ASSERT_TRUE(spData);
    // Compared by pointer: the frame uses the very texture and alpha property hung on the shape,
    // not equal copies.
    EXPECT_EQ(spData->GetTexture(), spOwn);
    EXPECT_EQ(spData->GetAlphaProperty(0), pkAlpha);

    // The theme texture goes in as the optional last argument and becomes the texture of the whole
    // sprite.
    spData = CreateSprDataFromLayout(spRoot, "Plain", x, y, spTheme);
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetTexture(), spTheme);
    // The test hangs no alpha property on this shape, yet the frame has one with blending switched
    // on, so a frame can be drawn blended without the layout asking for it.
    ASSERT_NE(spData->GetAlphaProperty(0), nullptr);
    EXPECT_TRUE(spData->GetAlphaProperty(0)->GetAlphaBlending());

    // Further frames come from named geometries only (no search below a node).
    EXPECT_TRUE(spData->AddFrame(spRoot, "Pic"));
    EXPECT_FALSE(spData->AddFrame(spRoot, "Group"));
    EXPECT_FALSE(spData->AddFrame(spRoot, "Missing"));
    EXPECT_FALSE(spData->AddFrame(nullptr, "Pic"));
    // One frame from the build and one from "Pic" make two; the three refused calls must leave no
    // empty frame behind, or later frame numbers would shift.
    EXPECT_EQ(spData->GetFrameCount(), 2u);
    EXPECT_EQ(spData->GetAlphaProperty(1), pkAlpha);
}

// Layout geometry that must be refused, not converted.
TEST_F(SprDataTest, MalformedLayoutGeometryIsRefused) {
    struct Case {
        const char* m_pcWhat;
        // Lambdas without captures convert to this plain function pointer, so the table holds
        // recipes, and a shape is built only when its case runs.
        NiPointer<NiGeometry> (*m_pfnMake)();
    };
    const Case akCases[] = {
        {"a group of six indices missing a corner",
         [] {
             NiPointer<NiTriShape> spShape = MakeLayoutShape("N", {{0, 0, 10, 10}});
             auto* pkData = NiDynamicCast<NiTriShapeData>(spShape->GetModelData());
             // GetTriList hands out the live index array, so writing through it damages the shape
             // itself.
             std::uint16_t* pus = pkData->GetTriList();
             pus[3] = pus[4] = pus[5] = 0; // second triangle collapses onto the top-left
             return NiPointer<NiGeometry>(spShape);
         }},
        {"an index past the vertices",
         [] {
             NiPointer<NiTriShape> spShape = MakeLayoutShape("N", {{0, 0, 10, 10}});
             // Entry 5 is the last of the quad's six indices. The first triangle stays valid, so a
             // check that stopped after it would miss the bad one.
             NiDynamicCast<NiTriShapeData>(spShape->GetModelData())->GetTriList()[5] = 40;
             return NiPointer<NiGeometry>(spShape);
         }},
        {"a vertex that is not a number",
         [] {
             NiPointer<NiTriShape> spShape = MakeLayoutShape("N", {{0, 0, 10, 10}});
             // Every ordered comparison with NaN is false, so a test of the form "below the
             // minimum or above the maximum" would let this vertex through.
             spShape->GetModelData()->GetVertices()[2].x = std::numeric_limits<float>::quiet_NaN();
             return NiPointer<NiGeometry>(spShape);
         }},
        {"a vertex far beyond any screen",
         [] {
             NiPointer<NiTriShape> spShape = MakeLayoutShape("N", {{0, 0, 10, 10}});
             // 3.0e9 is finite but above 2147483647, the largest 32-bit signed integer. Converting
             // such a float to that type is undefined in C++, so it has to be refused before any
             // rounding to pixels.
             spShape->GetModelData()->GetVertices()[1].x = 3.0e9f;
             return NiPointer<NiGeometry>(spShape);
         }},
        {"a single triangle (no whole quad)",
         [] {
             // The arrays come from new[] because Gamebryo geometry data takes them over and frees
             // them itself. Three indices are half of the six a quad needs.
             auto* pkPos = new NiPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
             auto* pus = new std::uint16_t[3]{0, 1, 2};
             NiPointer<NiGeometry> spShape =
                 new NiTriShape(3, pkPos, nullptr, nullptr, nullptr, 0, 0, 1, pus);
             spShape->SetName("N");
             return spShape;
         }},
        {"strips instead of a triangle list",
         [] {
             // The strip 0, 1, 2, 3 covers a proper square with two triangles, so nothing but the
             // kind of geometry data can be the reason for the refusal.
             auto* pkPos = new NiPoint3[4]{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
             auto* pusLengths = new std::uint16_t[1]{4};
             auto* pusStrip = new std::uint16_t[4]{0, 1, 2, 3};
             NiPointer<NiGeometry> spShape = new NiTriStrips(new NiTriStripsData(
                 4, pkPos, nullptr, nullptr, nullptr, 0, 0, 1, pusLengths, pusStrip));
             spShape->SetName("N");
             return spShape;
         }},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        NiNodePtr spRoot = new NiNode;
        spRoot->AttachChild(kCase.m_pfnMake());
        std::int32_t x = 0, y = 0;
        EXPECT_EQ(CreateSprDataFromLayout(spRoot, "N", x, y), nullptr);
        // The same shape is tried through both ways in: building a new sprite and adding a frame
        // to an existing, still empty one.
        RkSprData kData;
        EXPECT_FALSE(kData.AddFrame(spRoot, "N"));
    }
    // A missing node, and a named object that is no geometry.
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spEmpty = new NiNode;
    spEmpty->SetName("Empty");
    spRoot->AttachChild(spEmpty);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    EXPECT_EQ(CreateSprDataFromLayout(spRoot, "Nothing", x, y), nullptr);
    EXPECT_EQ(CreateSprDataFromLayout(spRoot, "Empty", x, y), nullptr);
    EXPECT_FALSE(GetLayoutNodeRect(spRoot, "Empty", x, y, w, h));
    EXPECT_FALSE(GetLayoutNodeRect(spRoot, "Nothing", x, y, w, h));
}

TEST_F(SprDataTest, MasksMarkOpaqueTexelsOfTheRectangle) {
    // A 16 x 8 texture whose texel column 5 of the rectangle is transparent.
    NiSourceTexturePtr spTexture =
        MakeRgbaTexture(16, 8, [](std::uint32_t x, std::uint32_t) { return x == 9; });
    RkSprData::RkHitTesterPtr spTester = CreateHitTester(spTexture, true, 4, 2, 8, 4);
    ASSERT_TRUE(spTester);
    ASSERT_NE(spTester->m_pucMask, nullptr);
    // Contains takes coordinates relative to the rectangle's own corner. With a size of 8 x 4 the
    // last point inside is (7, 3); column 8 and negative values are outside.
    EXPECT_TRUE(spTester->Contains(0, 0));
    EXPECT_FALSE(spTester->Contains(5, 1));
    EXPECT_TRUE(spTester->Contains(7, 3));
    EXPECT_FALSE(spTester->Contains(8, 0));
    EXPECT_FALSE(spTester->Contains(-1, 0));
    // Texture coordinates are relative to the whole image: left 4 / 16 = 0.25, bottom (2 + 4) / 8
    // = 0.75.
    EXPECT_FLOAT_EQ(spTester->m_akUV[RkSprData::RkHitTester::TOP_LEFT].x, 0.25f);
    EXPECT_FLOAT_EQ(spTester->m_akUV[RkSprData::RkHitTester::BOTTOM_RIGHT].y, 0.75f);

    // Without a mask request, or with pixels that are not 32-bit RGBA, the rectangle counts.
    EXPECT_EQ(CreateHitTester(spTexture, false, 4, 2, 8, 4)->m_pucMask, nullptr);
    NiPixelDataPtr spRgb = new NiPixelData(4, 4, NiPixelFormat::RGB24, 1, 1);
    NiSourceTexturePtr spRgbTex = NiSourceTexture::CreateFromPixelData(spRgb, {});
    EXPECT_EQ(CreateHitTester(spRgbTex, true, 0, 0, 4, 4)->m_pucMask, nullptr);
    // A rectangle reaching past the image: the texels outside are transparent.
    RkSprData::RkHitTesterPtr spEdge = CreateHitTester(spTexture, true, 12, 0, 8, 2);
    // The image ends at column 15. The rectangle starts at 12, so its column 3 is the last real
    // texel and column 4 would be texel 16. The mask must not read there.
    EXPECT_TRUE(spEdge->Contains(3, 0));
    EXPECT_FALSE(spEdge->Contains(4, 0));
    EXPECT_EQ(CreateHitTester(nullptr, true, 0, 0, 4, 4), nullptr);
    EXPECT_EQ(CreateHitTester(spTexture, true, 0, 0, -1, 4), nullptr);
}

TEST_F(SprDataTest, GridsMakeOneFramePerRectangleInOrder) {
    NiSourceTexturePtr spTexture = MakeRgbaTexture(64, 32);
    // The fields run left, width, top, height, not the more common left, top, width, height. The
    // second entry is 32 wide and 16 high at (16, 8).
    const RkSprRect akRects[] = {{0, 16, 0, 8}, {16, 32, 8, 16}, {48, 16, 0, 32}};
    RkSprDataPtr spData = CreateSprDataFromTextureGrid(spTexture, true, akRects, 3);
    ASSERT_TRUE(spData);
    ASSERT_EQ(spData->GetFrameCount(), 3u);
    EXPECT_EQ(spData->GetFrameWidth(1), 32u);
    EXPECT_EQ(spData->GetFrameHeight(1), 16u);
    EXPECT_EQ(spData->GetHitTester(1)->m_spNext, nullptr);
    // Frame 1 starts at 16 of 64, u = 0.25, and ends at 8 + 16 = 24 of 32, v = 0.75.
    EXPECT_FLOAT_EQ(CornerUV(*spData, 1, 0).x, 0.25f);
    EXPECT_FLOAT_EQ(CornerUV(*spData, 1, 2).y, 0.75f);
    EXPECT_FLOAT_EQ(Corner(*spData, 2, 2).y, 32.0f);
    EXPECT_EQ(CreateSprDataFromTextureGrid(spTexture, true, akRects, 0), nullptr);
    EXPECT_EQ(CreateSprDataFromTextureGrid(nullptr, true, akRects, 3), nullptr);
}

TEST_F(SprDataTest, CuttingAFrameShowsTheShareOfItsPicture) {
    struct Case {
        // True keeps the right edge in place and drops the left part; false keeps the left edge.
        bool m_bFromRight;
        float m_fLeft, m_fRight, m_fU0, m_fU1;
    };
    // A 100-pixel frame over u 0.0 .. 0.5 cut to 25 pixels.
    const Case akCases[] = {{false, 0.0f, 25.0f, 0.0f, 0.125f},
                            {true, 75.0f, 100.0f, 0.375f, 0.5f}};
    for (const Case& k : akCases) {
        SCOPED_TRACE(k.m_bFromRight ? "from the right" : "from the left");
        NiSourceTexturePtr spTexture = MakeRgbaTexture(200, 10);
        RkSprDataPtr spData = CreateSprDataFromTexture(spTexture, false, 0, 0, 100, 10);
        // Cutting scales the u range with the width: 25 of 100 pixels over a range of 0.5 leave
        // 0.125. Seen from the right that is 0.5 - 0.125 = 0.375 up to 0.5, at x from 75 to 100.
        ASSERT_TRUE(spData->CutFrameWidth(0, 25, k.m_bFromRight));
        EXPECT_FLOAT_EQ(Corner(*spData, 0, 0).x, k.m_fLeft);
        EXPECT_FLOAT_EQ(Corner(*spData, 0, 2).x, k.m_fRight);
        EXPECT_FLOAT_EQ(Corner(*spData, 0, 2).y, 10.0f);
        EXPECT_FLOAT_EQ(CornerUV(*spData, 0, 0).x, k.m_fU0);
        EXPECT_FLOAT_EQ(CornerUV(*spData, 0, 2).x, k.m_fU1);
        EXPECT_FLOAT_EQ(CornerUV(*spData, 0, 2).y, 1.0f);
        EXPECT_EQ(spData->GetFrameWidth(0), 25u);
    }
    // Heights the same way on v.
    NiSourceTexturePtr spTexture = MakeRgbaTexture(10, 100);
    RkSprDataPtr spData = CreateSprDataFromTexture(spTexture, false, 0, 50, 10, 50);
    // The frame covers v 0.5 to 1.0 with 50 pixels. Keeping the lowest 10 puts the top edge at y =
    // 40 and v = 0.5 + 0.5 * 40 / 50 = 0.9.
    ASSERT_TRUE(spData->CutFrameHeight(0, 10, true));
    EXPECT_FLOAT_EQ(Corner(*spData, 0, 0).y, 40.0f);
    EXPECT_FLOAT_EQ(CornerUV(*spData, 0, 0).y, 0.9f);
    EXPECT_FLOAT_EQ(CornerUV(*spData, 0, 1).y, 1.0f);
}

TEST_F(SprDataTest, ResizingToTheCurrentEdgeChangesNothing) {
    NiSourceTexturePtr spTexture = MakeRgbaTexture(100, 10);
    RkSprDataPtr spData = CreateSprDataFromTexture(spTexture, false, 0, 0, 100, 10);
    // False means that nothing was changed. It is returned for a size the frame already has as
    // well as for a missing frame, so callers can't take it as a sign of an error.
    EXPECT_FALSE(spData->SetFrameWidth(0, 100, false));
    EXPECT_FALSE(spData->SetFrameWidth(0, 100, true));
    EXPECT_FALSE(spData->SetFrameHeight(0, 10, false));
    EXPECT_FALSE(spData->CutFrameWidth(0, 100, false));
    EXPECT_FLOAT_EQ(CornerUV(*spData, 0, 2).x, 1.0f);
    EXPECT_EQ(spData->GetFrameWidth(0), 100u);
    // Squeezing keeps the texture coordinates.
    EXPECT_TRUE(spData->SetFrameWidth(0, 40, false));
    // This is the difference from CutFrameWidth: the quad shrinks to 40 pixels but still shows the
    // whole picture, u up to 1.0.
    EXPECT_FLOAT_EQ(Corner(*spData, 0, 2).x, 40.0f);
    EXPECT_FLOAT_EQ(CornerUV(*spData, 0, 2).x, 1.0f);
    // Frames that do not exist.
    EXPECT_FALSE(spData->SetFrameWidth(3, 10, false));
    EXPECT_FALSE(spData->CutFrameHeight(3, 10, false));
    EXPECT_EQ(spData->GetFrameWidth(3), 0u);
}

} // namespace
