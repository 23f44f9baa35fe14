// The demo data's skinned character effects on the OpenGL device (llvmpipe): a box of two
// bones, skinned by the effect's vertex programs from the partition's bone matrices. The
// outline technique leaves a black ring around the box's silhouette (its back faces pushed
// out along the corner normals (1, 1, 1) / sqrt 3 by the outline width stick out past the
// front face by width / sqrt 3 on every side); the plain technique draws the surface alone.
// The surface is the base map (white) times the light the material takes: its emissive
// colour, the ambient light and the directional light along the view (which meets the
// front face's corner normals at 1 / sqrt 3).

#include "engine/core/NiAccumulator.h"
#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiVisibleArray.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiSkinPartition.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "engine/shaders/NiD3DXEffectShader.h"
#include "engine/shaders/NiD3DXEffectShaderLibrary.h"
#include "tests/engine/renderer_dx9/gl/LightTowardsZ.h"
#include "tests/engine/renderer_dx9/gl/OrthoRendererFixture.h"
#include "tests/engine/shaders/gl/SkinnedBar.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoSkinningEffects.h"

#include <cmath>
#include <cstring>

namespace {

class SkinningEffectGlTest : public OrthoRendererGlTest {
protected:
    void SetUp() override {
        OrthoRendererGlTest::SetUp();
        NiD3DXEffectShaderLibrary::StaticInit();
    }
    void ReleaseScene() override {
        m_kBar.Release();
        m_spMaterial = nullptr;
        delete m_pkLibrary;
        m_pkLibrary = nullptr;
        NiD3DXEffectShaderLibrary::StaticShutdown();
    }

    // The bar with a skin partition, a white base map and the test's material.
    void MakeBar() {
        m_kBar.Make();
        auto* skin = static_cast<NiSkinInstance*>(m_kBar.m_spShape->GetSkinInstance());
        NiPointer<NiSkinPartition> partition = new NiSkinPartition;
        ASSERT_TRUE(partition->MakePartitions(
            *static_cast<NiTriBasedGeomData*>(m_kBar.m_spShape->GetModelData()),
            *skin->GetSkinData(), 20, 4, true));
        skin->SetSkinPartition(partition);

        NiPixelDataPtr pixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32, 1, 1);
        std::memset(pixels->GetPixels(), 0xFF, 4 * 4 * 4);
        auto* texturing = new NiTexturingProperty;
        texturing->SetBaseTexture(NiSourceTexture::CreateFromPixelData(pixels, {}));
        m_kBar.m_spShape->AddProperty(texturing);
        m_kBar.m_spShape->AddProperty(m_spMaterial);
    }

    NiD3DXEffectShader* LoadTechnique(const char* name) {
        m_kRoot.WriteText(std::string("shader/") + kDemoSkinningEffectFile, kDemoSkinningEffect);
        const char* folders[] = {"shader\\"};
        m_pkLibrary = NiD3DXEffectShaderLibrary::Create(m_spRenderer, 1, folders, true);
        if (!m_pkLibrary) {
            return nullptr;
        }
        auto* shader =
            NiDynamicCast<NiD3DXEffectShader>(m_pkLibrary->RetrieveShader(m_spRenderer, name, 0));
        return shader && shader->Initialize(m_spRenderer) ? shader : nullptr;
    }

    // Both bones moved alike, so the whole box moves by (0.1, 0.05).
    void DrawBar(NiD3DXEffectShader* shader, NiDynamicEffectState* effects = nullptr) {
        MakeBar();
        m_kBar.Move(NiPoint3(0.1f, 0.05f, 0.0f));
        m_kBar.m_spRoot->UpdateProperties();
        m_kBar.m_spRoot->Update(0.0f);
        ASSERT_TRUE(NiShaderFactory::ApplyShader(m_kBar.m_spShape, shader));
        ASSERT_TRUE(m_spRenderer->RenderShape(m_kBar.m_spShape,
                                              m_kBar.m_spShape->GetPropertyState(), effects));
    }

    TestDataRoot m_kRoot{"skinning_fx_gl"};
    NiD3DXEffectShaderLibrary* m_pkLibrary = nullptr;
    SkinnedBar m_kBar;
    NiPointer<NiMaterialProperty> m_spMaterial = new NiMaterialProperty;
};

TEST_F(SkinningEffectGlTest, TheOutlineTechniqueRingsTheSkinnedBoxInBlack) {
    NiD3DXEffectShader* shader = LoadTechnique("FxSkinningBaseMapWithOutLine");
    ASSERT_NE(shader, nullptr);
    m_spMaterial->SetEmittance(NiColor(1.0f, 1.0f, 0.0f));
    const float width = 0.3f;
    ASSERT_TRUE(SetGlobalShaderConstant("OutlineWidth", sizeof(float), &width));
    DrawBar(shader);
    const float ring = width / std::sqrt(3.0f);
    Paint(-0.4f - ring, -0.15f - ring, 0.6f + ring, 0.25f + ring, 0xFF000000u);
    Paint(-0.4f, -0.15f, 0.6f, 0.25f, 0xFFFFFF00u);
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(SkinningEffectGlTest, ThePlainTechniqueDrawsTheSkinnedSurfaceAlone) {
    NiD3DXEffectShader* shader = LoadTechnique("FxSkinningBaseMap");
    ASSERT_NE(shader, nullptr);
    m_spMaterial->SetDiffuseColor(NiColor(1.0f, 1.0f, 0.0f));
    m_spMaterial->SetAmbientColor(NiColor(1.0f, 0.0f, 1.0f));
    m_spMaterial->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
    NiPointer<NiDirectionalLight> light = LightTowardsZ(NiColor(1.0f, 1.0f, 1.0f));
    NiPointer<NiAmbientLight> ambient = new NiAmbientLight;
    ambient->SetAmbientColor(NiColor(0.2f, 0.2f, 0.2f));
    // Lights switched off light nothing, wherever they stand in the list.
    NiPointer<NiDirectionalLight> offLight = LightTowardsZ(NiColor(1.0f, 1.0f, 1.0f));
    offLight->SetSwitchState(false);
    NiPointer<NiAmbientLight> offAmbient = new NiAmbientLight;
    offAmbient->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    offAmbient->SetSwitchState(false);
    NiDynamicEffectStatePtr effects = new NiDynamicEffectState;
    effects->AddEffect(offLight);
    effects->AddEffect(offAmbient);
    effects->AddEffect(light);
    effects->AddEffect(ambient);
    DrawBar(shader, effects);
    for (NiDynamicEffect* effect : {static_cast<NiDynamicEffect*>(offLight), static_cast<NiDynamicEffect*>(offAmbient),
                                    static_cast<NiDynamicEffect*>(light), static_cast<NiDynamicEffect*>(ambient)}) {
        effects->RemoveEffect(effect);
    }
    // Red: ambient 0.2 and diffuse 1 / sqrt 3; green: diffuse alone; blue: ambient alone.
    Paint(-0.4f, -0.15f, 0.6f, 0.25f, 0xFFC69333u);
    EXPECT_EQ(CountWrong(), 0u);
}

// The greyscale technique draws the lit surface's luminance in every channel: red 1 / sqrt 3
// from the light and blue 0.2 from the ambient light give 0.299 x 0.577 + 0.114 x 0.2.
TEST_F(SkinningEffectGlTest, TheGreyscaleTechniqueDrawsTheLitSurfaceInGrey) {
    NiD3DXEffectShader* shader = LoadTechnique("FxSkinning_Greyscale");
    ASSERT_NE(shader, nullptr);
    m_spMaterial->SetDiffuseColor(NiColor(1.0f, 0.0f, 0.0f));
    m_spMaterial->SetAmbientColor(NiColor(0.0f, 0.0f, 1.0f));
    m_spMaterial->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
    NiPointer<NiDirectionalLight> light = LightTowardsZ(NiColor(1.0f, 1.0f, 1.0f));
    NiPointer<NiAmbientLight> ambient = new NiAmbientLight;
    ambient->SetAmbientColor(NiColor(0.2f, 0.2f, 0.2f));
    NiDynamicEffectStatePtr effects = new NiDynamicEffectState;
    effects->AddEffect(light);
    effects->AddEffect(ambient);
    DrawBar(shader, effects);
    effects->RemoveEffect(light);
    effects->RemoveEffect(ambient);
    Paint(-0.4f, -0.15f, 0.6f, 0.25f, 0xFF323232u);
    EXPECT_EQ(CountWrong(), 0u);
}

} // namespace

// Outlined parts drawn as one run of the accumulator go pass-major, each part keeping its
// own bones in both passes: the picture is the one the parts drawn whole, one after
// another, give.
TEST_F(SkinningEffectGlTest, ARunOfOutlinedPartsDrawsThePictureOfThePartsDrawnWhole) {
    NiD3DXEffectShader* shader = LoadTechnique("FxSkinningBaseMapWithOutLine");
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->GetPassMajorPassCount(), 2u);
    m_spMaterial->SetEmittance(NiColor(1.0f, 1.0f, 0.0f));
    const float width = 0.1f;
    ASSERT_TRUE(SetGlobalShaderConstant("OutlineWidth", sizeof(float), &width));
    std::vector<SkinnedBar> bars(3);
    for (size_t i = 0; i < bars.size(); ++i) {
        SkinnedBar& bar = bars[i];
        bar.Make();
        auto* skin = static_cast<NiSkinInstance*>(bar.m_spShape->GetSkinInstance());
        NiPointer<NiSkinPartition> partition = new NiSkinPartition;
        ASSERT_TRUE(partition->MakePartitions(
            *static_cast<NiTriBasedGeomData*>(bar.m_spShape->GetModelData()), *skin->GetSkinData(),
            20, 4, true));
        skin->SetSkinPartition(partition);
        bar.m_spShape->AddProperty(m_spMaterial);
        const float step = static_cast<float>(i);
        bar.Move(NiPoint3(0.0f, 0.6f * step - 0.6f, 0.0f));
        bar.m_spRoot->UpdateProperties();
        bar.m_spRoot->Update(0.0f);
        ASSERT_TRUE(NiShaderFactory::ApplyShader(bar.m_spShape, shader));
    }
    NiPointer<NiAlphaAccumulator> accumulator = new NiAlphaAccumulator;
    const auto draw = [&](bool oneRun) {
        EXPECT_TRUE(m_spRenderer->ClearBuffer(nullptr, NiRenderer::CLEAR_BACKBUFFER |
                                                           NiRenderer::CLEAR_ZBUFFER));
        NiVisibleArray visible(4, 4);
        for (SkinnedBar& bar : bars) {
            visible.Add(*bar.m_spShape);
            if (!oneRun) {
                accumulator->AddVisibleObjects(visible);
                visible.RemoveAll();
            }
        }
        accumulator->AddVisibleObjects(visible);
        return ReadBackBuffer();
    };
    const std::vector<std::uint32_t> wholePixels = draw(false);
    const std::vector<std::uint32_t> runPixels = draw(true);
    EXPECT_TRUE(runPixels == wholePixels);
    std::size_t outlined = 0;
    for (std::uint32_t pixel : runPixels) {
        outlined += pixel == 0xFF000000u;
    }
    EXPECT_GT(outlined, 0u);
    for (SkinnedBar& bar : bars) {
        bar.Release();
    }
}
