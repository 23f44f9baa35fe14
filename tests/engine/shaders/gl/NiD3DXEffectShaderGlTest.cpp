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
#include "tools/dds/DdsWriter.h"
#include "tools/demodata/DemoEffects.h"

#include <vector>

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

// A volume file texture read by a 3D sampler: the 2 x 2 x 2 volume's back slice holds blue
// (left) and white (right) in its top row; the square samples that row and slice across its
// width, so its left half is blue and its right half white.
constexpr const char* kVolumeProbeEffect = R"(
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
texture Fog < string name = "tex/fog.dds"; string type = "volume"; >;
sampler3D FogSampler = sampler_state
{
    Texture = <Fog>; MinFilter = Point; MagFilter = Point; MipFilter = None;
    AddressU = Clamp; AddressV = Clamp; AddressW = Clamp;
};
struct ProbeVertexOut { float4 Position : POSITION; float2 Coords : TEXCOORD0; };
ProbeVertexOut ProbeVS(float4 position : POSITION, float2 coords : TEXCOORD0)
{
    ProbeVertexOut result;
    result.Position = mul(position, WorldViewProj);
    result.Coords = coords;
    return result;
}
float4 ProbePS(float2 coords : TEXCOORD0) : COLOR
{
    return tex3D(FogSampler, float3(coords.x, 0.25, 0.75));
}
technique RkVolumeProbe < string shadername = "RkVolumeProbe"; int implementation = 0; >
{
    pass Probe
    {
        ZEnable = false; CullMode = None;
        VertexShader = compile vs_2_0 ProbeVS(); PixelShader = compile ps_2_0 ProbePS();
    }
}
)";

TEST_F(D3DXEffectShaderGlTest, AVolumeFileTextureIsSampledByItsSliceAndRow) {
    // Slices front to back, rows top to bottom, RGBA.
    std::vector<std::uint8_t> rgba = {
        255, 0,   0,   255, 0,   255, 0,   255, // front slice, top row: red, green
        0,   0,   0,   255, 0,   0,   0,   255, // front slice, bottom row
        0,   0,   255, 255, 255, 255, 255, 255, // back slice, top row: blue, white
        0,   0,   0,   255, 0,   0,   0,   255, // back slice, bottom row
    };
    m_kRoot.WriteBytes("tex/fog.dds", WriteDdsVolume32(2, 2, 2, rgba));
    m_kRoot.WriteText("shader/RkVolumeProbe.fx", kVolumeProbeEffect);
    const char* folders[] = {"shader\\"};
    m_pkLibrary = NiD3DXEffectShaderLibrary::Create(m_spRenderer, 1, folders, true);
    ASSERT_NE(m_pkLibrary, nullptr);
    auto* probe = NiDynamicCast<NiD3DXEffectShader>(
        m_pkLibrary->RetrieveShader(m_spRenderer, "RkVolumeProbe", 0));
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(probe->Initialize(m_spRenderer));
    m_spLeft = MakeSquare(-0.8f, -0.5f, 0.8f, 0.5f, NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(NiShaderFactory::ApplyShader(m_spLeft, probe));
    ASSERT_TRUE(m_spRenderer->RenderShape(m_spLeft, m_spProperties, nullptr));

    Paint(-0.8f, -0.5f, 0.0f, 0.5f, 0xFF0000FFu);
    Paint(0.0f, -0.5f, 0.8f, 0.5f, 0xFFFFFFFFu);
    EXPECT_EQ(CountWrong(), 0u);
}

} // namespace
