// A scene drawn into a render-to-texture target and then shown by an open window through
// the UI camera, on the OpenGL device: the target keeps the scene's top-left quadrant
// where its camera puts it, and the window shows the texture pixel for pixel.

#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "tests/ui/gl/WinMgrGlFixture.h"
#include "ui/RenderTextureTarget.h"

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;

// A quad over [x1, x2] x [y1, y2] of one vertex colour, drawn with its vertex colours as
// its own light, mapping the whole texture from (x1, y1) to (x2, y2).
NiPointer<NiTriShape> MakeQuad(float x1, float y1, float x2, float y2, const NiColorA& kColour) {
    auto* positions = new NiPoint3[4]{{x1, y1, 0}, {x2, y1, 0}, {x1, y2, 0}, {x2, y2, 0}};
    auto* normals = new NiPoint3[4]{{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    auto* colours = new NiColorA[4]{kColour, kColour, kColour, kColour};
    auto* uvs = new NiPoint2[4]{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Counter-clockwise on the screen (y grows downwards in both views): the front face.
    auto* list = new std::uint16_t[6]{0, 2, 1, 2, 3, 1};
    NiPointer<NiTriShape> spQuad =
        new NiTriShape(new NiTriShapeData(4, positions, normals, colours, uvs, 1, 0, 2, list));
    NiPointer<NiVertexColorProperty> spColours = new NiVertexColorProperty();
    spColours->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spColours->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    spQuad->AddProperty(spColours);
    return spQuad;
}

class RenderTextureTargetGlTest : public WinMgrGlTest {
protected:
    void ReleaseScene() override {
        WinMgrGlTest::ReleaseScene();
        m_spTarget.reset();
    }

    std::unique_ptr<RenderTextureTarget> m_spTarget;
};

TEST_F(RenderTextureTargetGlTest, ASceneDrawnIntoATargetIsShownPixelForPixelByAWindow) {
    // The target's view: pixel column i centres on x = i - 15, row j on y = j - 15 (up is
    // -y). A green quad over the top-left 16 x 16 pixels, red background elsewhere.
    m_spTarget = RenderTextureTarget::New(m_spRenderer, 5);
    ASSERT_NE(m_spTarget, nullptr);
    NiNodePtr spScene = new NiNode();
    spScene->AttachChild(MakeQuad(-15.5f, -15.5f, 0.5f, 0.5f, NiColorA(0, 1, 0, 1)));
    spScene->UpdateProperties();
    spScene->Update(0.0f, false);
    m_spTarget->SetScene(spScene);
    ASSERT_TRUE(m_spTarget->Render());
    m_spTarget->SetScene(nullptr);

    // A 32 x 32 window at (16, 16) showing the texture, white so the texture is unchanged.
    m_pkMgr = new RkWinMgr();
    ASSERT_TRUE(m_pkMgr->Init());
    RkWin* pkWin = new RkWin();
    ASSERT_TRUE(m_pkMgr->Register(pkWin));
    pkWin->Create(16, 16, 32, 32, nullptr, "picture", 0);
    NiPointer<NiTriShape> spPicture = MakeQuad(0.0f, 0.0f, 32.0f, 32.0f, NiColorA(1, 1, 1, 1));
    NiPointer<NiTexturingProperty> spTexturing = new NiTexturingProperty();
    spTexturing->SetBaseTexture(m_spTarget->GetTexture());
    spPicture->AddProperty(spTexturing);
    pkWin->AttachChild(spPicture);
    ASSERT_TRUE(m_pkMgr->Open(pkWin));
    const std::vector<std::uint32_t> kPixels = DrawWindows();
    ASSERT_EQ(kPixels.size(), std::size_t{kSize} * kSize);

    struct Area {
        const char* m_pcName;
        std::uint32_t x1, y1, x2, y2;
        std::uint32_t m_uiColour;
    };
    const Area kAreas[] = {
        {"above", 0, 0, 64, 16, kBackground},       {"below", 0, 48, 64, 64, kBackground},
        {"left", 0, 16, 16, 48, kBackground},       {"right", 48, 16, 64, 48, kBackground},
        {"scene", 16, 16, 32, 32, kGreen},          {"background right", 32, 16, 48, 48, kRed},
        {"background below", 16, 32, 32, 48, kRed},
    };
    for (const Area& kArea : kAreas) {
        EXPECT_EQ(
            CountOff(kPixels, kSize, kArea.x1, kArea.y1, kArea.x2, kArea.y2, kArea.m_uiColour, 3),
            0u)
            << kArea.m_pcName;
    }
}

} // namespace
