// The golden image of the demo effect on the OpenGL device (llvmpipe): two squares drawn
// through the effect library with the demo data's "RkDemoEffect". The left square asks
// for implementation 1 (flat tint) and is red from its "TintColor" extra data; the right
// asks for the best implementation, the band technique, which draws its yellow tint on
// the left half of the square and the global band colour (green) on the right half. The
// squares land where their corners project through the effect's WorldViewProj.

#include "engine/core/NiColorExtraData.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/shaders/NiD3DXEffectShader.h"
#include "engine/shaders/NiD3DXEffectShaderLibrary.h"
#include "tests/engine/renderer_dx9/gl/OrthoRendererFixture.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoEffects.h"

namespace {

class D3DXEffectShaderGlTest : public OrthoRendererGlTest {
protected:
    void SetUp() override {
        OrthoRendererGlTest::SetUp();
        NiD3DXEffectShaderLibrary::StaticInit();
    }
    void ReleaseScene() override {
        m_spLeft = nullptr;
        m_spRight = nullptr;
        delete m_pkLibrary;
        m_pkLibrary = nullptr;
        NiD3DXEffectShaderLibrary::StaticShutdown();
    }

    // The square [x1, x2] x [y1, y2] with texture coordinates 0..1 left to right, both
    // windings.
    static NiTriShape* MakeSquare(float x1, float y1, float x2, float y2, const NiColorA& tint) {
        auto* positions = new NiPoint3[4]{NiPoint3(x1, y1, 0.0f), NiPoint3(x2, y1, 0.0f),
                                          NiPoint3(x2, y2, 0.0f), NiPoint3(x1, y2, 0.0f)};
        auto* coords = new NiPoint2[4]{NiPoint2(0.0f, 1.0f), NiPoint2(1.0f, 1.0f),
                                       NiPoint2(1.0f, 0.0f), NiPoint2(0.0f, 0.0f)};
        auto* triangles = new std::uint16_t[12]{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
        auto* square = new NiTriShape(
            new NiTriShapeData(4, positions, nullptr, nullptr, coords, 1, 0, 4, triangles));
        square->AddExtraData("TintColor", new NiColorExtraData(tint));
        square->Update(0.0f);
        return square;
    }

    TestDataRoot m_kRoot{"fx_gl"};
    NiD3DXEffectShaderLibrary* m_pkLibrary = nullptr;
    NiPointer<NiTriShape> m_spLeft;
    NiPointer<NiTriShape> m_spRight;
};

TEST_F(D3DXEffectShaderGlTest, TheDemoEffectDrawsItsTwoTechniquesAsTheGoldenImage) {
    m_kRoot.WriteText(std::string("shader/") + kDemoEffectFile, kDemoEffect);
    const char* folders[] = {"shader\\"};
    m_pkLibrary = NiD3DXEffectShaderLibrary::Create(m_spRenderer, 1, folders, true);
    ASSERT_NE(m_pkLibrary, nullptr);
    auto* flat = NiDynamicCast<NiD3DXEffectShader>(
        m_pkLibrary->RetrieveShader(m_spRenderer, "RkDemoEffect", 1));
    auto* best = NiDynamicCast<NiD3DXEffectShader>(
        m_pkLibrary->RetrieveShader(m_spRenderer, "RkDemoEffect", 0xFFFFFFFFu));
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->GetActualImplementation(), 0u);
    ASSERT_TRUE(flat->Initialize(m_spRenderer));
    ASSERT_TRUE(best->Initialize(m_spRenderer));

    m_spLeft = MakeSquare(-0.8f, -0.5f, -0.2f, 0.5f, NiColorA(1.0f, 0.0f, 0.0f, 1.0f));
    m_spRight = MakeSquare(0.0f, -0.5f, 0.8f, 0.3f, NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
    ASSERT_TRUE(NiShaderFactory::ApplyShader(m_spLeft, flat));
    ASSERT_TRUE(NiShaderFactory::ApplyShader(m_spRight, best));
    ASSERT_TRUE(m_spRenderer->RenderShape(m_spLeft, m_spProperties, nullptr));
    ASSERT_TRUE(m_spRenderer->RenderShape(m_spRight, m_spProperties, nullptr));

    Paint(-0.8f, -0.5f, -0.2f, 0.5f, 0xFFFF0000u);
    Paint(0.0f, -0.5f, 0.4f, 0.3f, 0xFFFFFF00u);
    Paint(0.4f, -0.5f, 0.8f, 0.3f, 0xFF00FF00u);
    EXPECT_EQ(CountWrong(), 0u);
}

} // namespace
