// The demo data's skinned character effects on the OpenGL device (llvmpipe): a box of two
// bones, skinned by the effect's vertex programs from the partition's bone matrices. The
// outline technique leaves a black ring around the box's silhouette (its back faces pushed
// out along the corner normals (1, 1, 1) / sqrt 3 by the outline width stick out past the
// front face by width / sqrt 3 on every side); the plain technique draws the surface alone.
// The surface is the base map (white) times the light the material takes: its emissive
// colour, the ambient light and the directional light along the view (which meets the
// front face's corner normals at 1 / sqrt 3).

#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturingProperty.h"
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
        m_spBar = nullptr;
        m_spMaterial = nullptr;
        m_kBones.clear();
        m_spRoot = nullptr;
        delete m_pkLibrary;
        m_pkLibrary = nullptr;
        NiD3DXEffectShaderLibrary::StaticShutdown();
    }

    // A box over [-0.5, 0.5] x [-0.2, 0.2] x [-0.2, 0.2] with smooth corner normals, its
    // faces wound as the engine's front faces, a white base map and a skin partition; the
    // left corners on bone 0, the right on bone 1.
    void MakeBar() {
        auto* positions = new NiPoint3[8];
        auto* normals = new NiPoint3[8];
        auto* coords = new NiPoint2[8];
        const float inverseRoot3 = 1.0f / std::sqrt(3.0f);
        for (int i = 0; i < 8; ++i) {
            const float x = (i & 1) ? 1.0f : -1.0f;
            const float y = (i & 2) ? 1.0f : -1.0f;
            const float z = (i & 4) ? 1.0f : -1.0f;
            positions[i] = NiPoint3(0.5f * x, 0.2f * y, 0.2f * z);
            normals[i] = NiPoint3(x, y, z) * inverseRoot3;
            coords[i] = NiPoint2(0.5f + 0.5f * x, 0.5f + 0.5f * y);
        }
        static constexpr std::uint16_t kSkinningBarFaces[6][4] = {
            {0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        auto* triangles = new std::uint16_t[36];
        for (int f = 0; f < 6; ++f) {
            const std::uint16_t* q = kSkinningBarFaces[f];
            const std::uint16_t list[6] = {q[0], q[2], q[1], q[0], q[3], q[2]};
            std::copy(list, list + 6, triangles + 6 * f);
        }
        m_spBar = new NiTriShape(
            new NiTriShapeData(8, positions, normals, nullptr, coords, 1, 0, 12, triangles));
        std::vector<NiSkinData::BoneData> bones(2);
        bones[0].SetWeights({{0, 1.0f}, {2, 1.0f}, {4, 1.0f}, {6, 1.0f}});
        bones[1].SetWeights({{1, 1.0f}, {3, 1.0f}, {5, 1.0f}, {7, 1.0f}});
        m_spRoot = new NiNode;
        for (int b = 0; b < 2; ++b) {
            m_kBones.push_back(new NiNode);
            m_spRoot->AttachChild(m_kBones.back());
        }
        auto* skin = new NiSkinInstance(new NiSkinData(NiTransform(), std::move(bones)), m_spRoot,
                                        {m_kBones[0].Get(), m_kBones[1].Get()});
        NiPointer<NiSkinPartition> partition = new NiSkinPartition;
        ASSERT_TRUE(partition->MakePartitions(
            *static_cast<NiTriBasedGeomData*>(m_spBar->GetModelData()), *skin->GetSkinData(), 20,
            4, true));
        skin->SetSkinPartition(partition);
        m_spBar->SetSkinInstance(skin);

        NiPixelDataPtr pixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32, 1, 1);
        std::memset(pixels->GetPixels(), 0xFF, 4 * 4 * 4);
        auto* texturing = new NiTexturingProperty;
        texturing->SetBaseTexture(NiSourceTexture::CreateFromPixelData(pixels, {}));
        m_spBar->AddProperty(texturing);
        m_spBar->AddProperty(m_spMaterial);
        m_spRoot->AttachChild(m_spBar);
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
        for (const NiNodePtr& bone : m_kBones) {
            bone->SetTranslate(NiPoint3(0.1f, 0.05f, 0.0f));
        }
        m_spRoot->UpdateProperties();
        m_spRoot->Update(0.0f);
        ASSERT_TRUE(NiShaderFactory::ApplyShader(m_spBar, shader));
        ASSERT_TRUE(m_spRenderer->RenderShape(m_spBar, m_spBar->GetPropertyState(), effects));
    }

    TestDataRoot m_kRoot{"skinning_fx_gl"};
    NiD3DXEffectShaderLibrary* m_pkLibrary = nullptr;
    NiPointer<NiTriShape> m_spBar;
    NiPointer<NiMaterialProperty> m_spMaterial = new NiMaterialProperty;
    NiNodePtr m_spRoot;
    std::vector<NiNodePtr> m_kBones;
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
    NiDynamicEffectStatePtr effects = new NiDynamicEffectState;
    effects->AddEffect(light);
    effects->AddEffect(ambient);
    DrawBar(shader, effects);
    effects->RemoveEffect(light);
    effects->RemoveEffect(ambient);
    // Red: ambient 0.2 and diffuse 1 / sqrt 3; green: diffuse alone; blue: ambient alone.
    Paint(-0.4f, -0.15f, 0.6f, 0.25f, 0xFFC69333u);
    EXPECT_EQ(CountWrong(), 0u);
}

} // namespace
