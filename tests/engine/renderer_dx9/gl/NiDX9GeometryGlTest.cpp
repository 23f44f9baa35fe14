// Golden 64 x 64 images of geometry drawn by the renderer on the OpenGL device (llvmpipe):
// a lit textured cube, a triangle strip, a skinned two-bone bar (deformed on the CPU: the
// device has no vertex blending) and 100 camera-facing particles. Each goes through a
// one-pass test shader, the packers and the pass loop. The expected pixels follow from
// the geometry and Direct3D 9's sampling rule (pixel k is covered when the edge lies at
// or before k and the far edge after it), not from a recording.

#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiParticles.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/geometry/NiTriStripsData.h"
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/renderer_dx9/NiD3DShader.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "tests/engine/renderer_dx9/gl/LightTowardsZ.h"
#include "tests/engine/renderer_dx9/gl/OrthoRendererFixture.h"

#include <cmath>

namespace {

class GeometryGlTest : public OrthoRendererGlTest {
protected:
    void ReleaseScene() override { m_spShader = nullptr; }

    // The default shader: one stage modulating the texture (or passing the vertex colour
    // alone), point-sampled and clamped, no culling; lighting only when asked for.
    void UseShader(NiTexture* texture, bool lit) {
        m_spShader = new NiD3DShader;
        NiD3DPass* pass = NiD3DPass::CreateFromPool();
        NiD3DTextureStage* stage = NiD3DTextureStage::CreateFromPool();
        stage->SetTexture(texture);
        NiD3DTextureStageGroup* group = stage->GetTextureStageGroup();
        group->SetStageState(D3DTSS_COLOROP, texture ? D3DTOP_MODULATE : D3DTOP_SELECTARG2, false);
        group->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE, false);
        group->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
        group->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG2, false);
        group->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
        stage->SetFilterMode(0);
        stage->SetClampMode(0);
        pass->SetStage(0, stage);
        stage->DecRefCount();
        NiD3DRenderStateGroup* states = NiD3DRenderStateGroup::CreateFromPool();
        states->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE, true);
        if (!lit) {
            states->SetRenderState(D3DRS_LIGHTING, 0, true);
        }
        pass->SetRenderStateGroup(states);
        m_spShader->SetPass(0, pass);
        pass->DecRefCount();
        m_spShader->SetUpdateRenderStates(true);
        m_spShader->SetUpdateLights(lit);
        ASSERT_TRUE(m_spShader->Initialize(m_spRenderer));
        m_spRenderer->SetDefaultShader(m_spShader);
    }

    NiD3DShaderPtr m_spShader;
};

NiColorA Colour(std::uint32_t argb) {
    return NiColorA(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                    (argb & 0xFF) / 255.0f, 1.0f);
}

TEST_F(GeometryGlTest, AStripDrawsItsGoldenImage) {
    UseShader(nullptr, false);
    // Two strips: a quad of four vertices and a triangle-wide quad of six.
    const float quad[4][2] = {{-0.81f, 0.71f}, {-0.81f, 0.11f}, {-0.11f, 0.71f}, {-0.11f, 0.11f}};
    const float wide[6][2] = {{0.09f, -0.21f}, {0.09f, -0.71f}, {0.49f, -0.21f},
                              {0.49f, -0.71f}, {0.89f, -0.21f}, {0.89f, -0.71f}};
    auto* positions = new NiPoint3[10];
    auto* colours = new NiColorA[10];
    for (int i = 0; i < 4; ++i) {
        positions[i] = NiPoint3(quad[i][0], quad[i][1], 0.0f);
        colours[i] = Colour(0xFFFF0000);
    }
    for (int i = 0; i < 6; ++i) {
        positions[4 + i] = NiPoint3(wide[i][0], wide[i][1], 0.0f);
        colours[4 + i] = Colour(0xFF00FF00);
    }
    auto* lengths = new std::uint16_t[2]{4, 6};
    auto* lists = new std::uint16_t[10]{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    NiPointer<NiTriStrips> strips = new NiTriStrips(
        new NiTriStripsData(10, positions, nullptr, colours, nullptr, 0, 0, 2, lengths, lists));
    ASSERT_TRUE(m_spRenderer->RenderTristrips(strips, m_spProperties, nullptr));
    Paint(-0.81f, 0.11f, -0.11f, 0.71f, 0xFFFF0000);
    Paint(0.09f, -0.71f, 0.89f, -0.21f, 0xFF00FF00);
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(GeometryGlTest, ALitTexturedCubeDrawsItsGoldenImage) {
    // A 2 x 2 texture: red, green / yellow, white.
    NiPixelDataPtr image = new NiPixelData(2, 2, NiPixelFormat::RGBA32, 1, 1);
    const std::uint8_t texels[16] = {255, 0,   0, 255, 0,   255, 0,   255,
                                     255, 255, 0, 255, 255, 255, 255, 255};
    std::memcpy(image->GetPixels(0, 0), texels, sizeof(texels));
    NiTexture::FormatPrefs prefs;
    prefs.m_eMipMapped = NiTexture::MIP_NO;
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromPixelData(image, prefs);
    UseShader(texture, true);

    // A cube of side 1 (corners off the pixel grid), faces of four vertices each; the
    // front face (z = -0.5, normal -z) faces the camera and the light.
    const float lo[3] = {-0.51f, -0.49f, -0.5f};
    const float hi[3] = {0.49f, 0.51f, 0.5f};
    auto* positions = new NiPoint3[24];
    auto* normals = new NiPoint3[24];
    auto* uvs = new NiPoint2[24];
    auto* triangles = new std::uint16_t[36];
    for (int face = 0; face < 6; ++face) {
        const int axis = face / 2;
        const bool high = face % 2 == 1;
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            float p[3];
            p[axis] = high ? hi[axis] : lo[axis];
            p[u] = (corner & 1) ? hi[u] : lo[u];
            p[v] = (corner & 2) ? hi[v] : lo[v];
            float n[3] = {0, 0, 0};
            n[axis] = high ? 1.0f : -1.0f;
            positions[4 * face + corner] = NiPoint3(p[0], p[1], p[2]);
            normals[4 * face + corner] = NiPoint3(n[0], n[1], n[2]);
            // On the front face: u grows with x, v grows downward.
            uvs[4 * face + corner] =
                NiPoint2((p[0] - lo[0]) / (hi[0] - lo[0]), (hi[1] - p[1]) / (hi[1] - lo[1]));
        }
        const std::uint16_t base = static_cast<std::uint16_t>(4 * face);
        const std::uint16_t six[6] = {base,
                                      static_cast<std::uint16_t>(base + 1),
                                      static_cast<std::uint16_t>(base + 2),
                                      static_cast<std::uint16_t>(base + 2),
                                      static_cast<std::uint16_t>(base + 1),
                                      static_cast<std::uint16_t>(base + 3)};
        std::memcpy(triangles + 6 * face, six, sizeof(six));
    }
    NiPointer<NiTriShape> cube = new NiTriShape(
        new NiTriShapeData(24, positions, normals, nullptr, uvs, 1, 0, 12, triangles));

    // One half-grey light shining along +z, no ambient anywhere.
    NiPointer<NiDirectionalLight> light = LightTowardsZ(NiColor(0.5f, 0.5f, 0.5f));
    NiPointer<NiDynamicEffectState> effects = new NiDynamicEffectState;
    effects->AddEffect(light);
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    material->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    material->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    NiPointer<NiVertexColorProperty> vertexColours = new NiVertexColorProperty;
    vertexColours->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    vertexColours->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    m_spProperties->SetProperty(material);
    m_spProperties->SetProperty(vertexColours);

    ASSERT_TRUE(m_spRenderer->RenderShape(cube, m_spProperties, effects));
    effects->RemoveEffect(light);
    // The texels at half light (N . L = 1) over the four quarters of the front face.
    Paint(-0.51f, 0.01f, -0.01f, 0.51f, 0xFF800000);
    Paint(-0.01f, 0.01f, 0.49f, 0.51f, 0xFF008000);
    Paint(-0.51f, -0.49f, -0.01f, 0.01f, 0xFF808000);
    Paint(-0.01f, -0.49f, 0.49f, 0.01f, 0xFF808080);
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(GeometryGlTest, ASkinnedTwoBoneBarDrawsItsGoldenImage) {
    // Without a skin partition the renderer deforms the bar on the CPU, whatever the
    // device can blend.
    UseShader(nullptr, false);
    // Two quads of a bar along x: the left one on bone 0 (still), the right one on bone 1,
    // which is raised by 0.4.
    const float xs[3] = {-0.81f, -0.01f, 0.79f};
    auto* positions = new NiPoint3[8];
    auto* normals = new NiPoint3[8];
    auto* colours = new NiColorA[8];
    for (int q = 0; q < 2; ++q) {
        for (int c = 0; c < 4; ++c) {
            positions[4 * q + c] =
                NiPoint3((c & 1) ? xs[q + 1] : xs[q], (c & 2) ? 0.09f : -0.11f, 0.0f);
            normals[4 * q + c] = NiPoint3(0.0f, 0.0f, -1.0f);
            colours[4 * q + c] = Colour(q == 0 ? 0xFFFFFF00 : 0xFF00FFFF);
        }
    }
    auto* triangles = new std::uint16_t[12]{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
    NiPointer<NiTriShape> bar = new NiTriShape(
        new NiTriShapeData(8, positions, normals, colours, nullptr, 0, 0, 4, triangles));
    std::vector<NiSkinData::BoneData> bones(2);
    bones[0].SetWeights({{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}});
    bones[1].SetWeights({{4, 1.0f}, {5, 1.0f}, {6, 1.0f}, {7, 1.0f}});
    NiNodePtr root = new NiNode;
    NiNodePtr still = new NiNode;
    NiNodePtr raised = new NiNode;
    NiTransform up;
    up.m_kTranslate = NiPoint3(0.0f, 0.4f, 0.0f);
    raised->SetWorldTransform(up);
    bar->SetSkinInstance(new NiSkinInstance(new NiSkinData(NiTransform(), std::move(bones)), root,
                                            {still.Get(), raised.Get()}));
    ASSERT_TRUE(m_spRenderer->RenderShape(bar, m_spProperties, nullptr));
    Paint(-0.81f, -0.11f, -0.01f, 0.09f, 0xFFFFFF00);
    Paint(-0.01f, 0.29f, 0.79f, 0.49f, 0xFF00FFFF);
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(GeometryGlTest, AHundredParticlesDrawTheirGoldenImage) {
    UseShader(nullptr, false);
    constexpr std::uint16_t kCount = 100;
    auto* data = new NiParticlesData;
    auto* centres = new NiPoint3[kCount];
    auto* colours = new NiColorA[kCount];
    auto* radii = new float[kCount];
    const std::uint32_t palette[3] = {0xFFFF0000, 0xFF00FF00, 0xFFFFFFFF};
    for (std::uint16_t i = 0; i < kCount; ++i) {
        const int column = i % 10;
        const int row = i / 10;
        centres[i] = NiPoint3(-0.897f + 0.2f * column, -0.897f + 0.2f * row, 0.0f);
        colours[i] = Colour(palette[(column + row) % 3]);
        radii[i] = 0.05f;
    }
    data->ReplaceArrays(kCount, centres, nullptr, colours, nullptr, 0, 0);
    data->SetActiveVertexCount(kCount);
    data->ReplaceRadii(radii);
    NiPointer<NiParticles> particles = new NiParticles(data);
    ASSERT_TRUE(m_spRenderer->RenderPoints(particles));
    for (std::uint16_t i = 0; i < kCount; ++i) {
        const int column = i % 10;
        const int row = i / 10;
        const float x = -0.897f + 0.2f * column;
        const float y = -0.897f + 0.2f * row;
        Paint(x - 0.05f, y - 0.05f, x + 0.05f, y + 0.05f, palette[(column + row) % 3]);
    }
    EXPECT_EQ(CountWrong(), 0u);
}

} // namespace
