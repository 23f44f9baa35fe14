// The golden image of an outlined skinned bar on the OpenGL device (llvmpipe): a box of
// two bones drawn by the skinned toon shader, whose outline pass runs "RkAniLine.vsh"
// (skinned on the GPU through the bone registers) and leaves a black ring around the
// box's silhouette. The expected pixels follow from the geometry: the back faces,
// pushed out along the corner normals (1, 1, 1) / sqrt 3 by the line width, stick out
// past the front face by width / sqrt 3 on every side.

#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiSkinPartition.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/renderer_dx9/NiD3DGeometryGroupManager.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "engine/shaders/WdRkToonRegister.h"
#include "tests/engine/renderer_dx9/gl/OrthoRendererFixture.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoShaders.h"

#include <cmath>

namespace {

class CatoonShaderGlTest : public OrthoRendererGlTest {
protected:
    void ReleaseScene() override {
        m_spBar = nullptr;
        m_kBones.clear();
        m_spRoot = nullptr;
        m_spRegister = nullptr;
        m_spSettings = nullptr;
    }

    // A box over [-0.5, 0.5] x [-0.2, 0.2] x [-0.2, 0.2] with smooth corner normals, its
    // faces wound as the engine's front faces; the left corners on bone 0, the right on
    // bone 1.
    void MakeBar() {
        auto* positions = new NiPoint3[8];
        auto* normals = new NiPoint3[8];
        const float inverseRoot3 = 1.0f / std::sqrt(3.0f);
        for (int i = 0; i < 8; ++i) {
            const float x = (i & 1) ? 1.0f : -1.0f;
            const float y = (i & 2) ? 1.0f : -1.0f;
            const float z = (i & 4) ? 1.0f : -1.0f;
            positions[i] = NiPoint3(0.5f * x, 0.2f * y, 0.2f * z);
            normals[i] = NiPoint3(x, y, z) * inverseRoot3;
        }
        // Each face as two triangles, counter-clockwise seen from outside.
        static constexpr std::uint16_t kFaces[6][4] = {
            {0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        auto* triangles = new std::uint16_t[36];
        for (int f = 0; f < 6; ++f) {
            const std::uint16_t* q = kFaces[f];
            const std::uint16_t list[6] = {q[0], q[2], q[1], q[0], q[3], q[2]};
            std::copy(list, list + 6, triangles + 6 * f);
        }
        m_spBar = new NiTriShape(
            new NiTriShapeData(8, positions, normals, nullptr, nullptr, 0, 0, 12, triangles));
        std::vector<NiSkinData::BoneData> bones(2);
        bones[0].SetWeights({{0, 1.0f}, {2, 1.0f}, {4, 1.0f}, {6, 1.0f}});
        bones[1].SetWeights({{1, 1.0f}, {3, 1.0f}, {5, 1.0f}, {7, 1.0f}});
        m_spRoot = new NiNode;
        for (int b = 0; b < 2; ++b) {
            m_kBones.push_back(new NiNode);
            m_spRoot->AttachChild(m_kBones.back());
        }
        m_spBar->SetSkinInstance(new NiSkinInstance(new NiSkinData(NiTransform(), std::move(bones)),
                                                    m_spRoot,
                                                    {m_kBones[0].Get(), m_kBones[1].Get()}));
        m_spRoot->AttachChild(m_spBar);
    }

    TestDataRoot m_kRoot{"toon_gl"};
    NiPointer<NiTriShape> m_spBar;
    NiNodePtr m_spRoot;
    std::vector<NiNodePtr> m_kBones;
    WdRkToonRegister_v2Ptr m_spRegister;
    WdRkToonExtraDataPtr m_spSettings;
};

TEST_F(CatoonShaderGlTest, AnOutlinedSkinnedBarDrawsItsGoldenImage) {
    m_kRoot.WriteText("shader/RkLine.vsh", kDemoLineProgram);
    m_kRoot.WriteText("shader/RkAniLine.vsh", kDemoAniLineProgram);
    m_spRegister = new WdRkToonRegister_v2;
    m_spRegister->SetShaderFolder("shader\\");
    m_spSettings = new WdRkToonExtraData;
    m_spSettings->m_fLineSize = 0.3f;
    m_spRegister->SetSettings(m_spSettings);
    // The device blends vertices in fixed function (on the CPU), so the set-up is taken;
    // the skinned geometry gets the partitioned buffers of a device that blends.
    EXPECT_TRUE(m_spRegister->Setup(m_spRenderer));
    WdRkCatoonShader* shader = m_spRegister->GetSkinnedShader();
    ASSERT_NE(shader, nullptr);

    MakeBar();
    // Both bones moved alike: the base pass, drawn with bone 0's matrix as the world
    // transform, lands where the outline program's bone registers put the ring.
    for (const NiNodePtr& bone : m_kBones) {
        bone->SetTranslate(NiPoint3(0.1f, 0.05f, 0.0f));
    }
    NiPointer<NiMaterialProperty> material = new NiMaterialProperty;
    material->SetEmittance(NiColor(1.0f, 1.0f, 0.0f));
    m_spProperties->SetProperty(material);
    ASSERT_TRUE(m_spRegister->AcceptObject(m_spBar));
    auto* skin = static_cast<NiSkinInstance*>(m_spBar->GetSkinInstance());
    NiPointer<NiSkinPartition> partition = new NiSkinPartition;
    ASSERT_TRUE(partition->MakePartitions(*static_cast<NiTriBasedGeomData*>(m_spBar->GetModelData()),
                                          *skin->GetSkinData(), 20, 4, true));
    skin->SetSkinPartition(partition);
    m_spBar->GetModelData()->SetConsistency(NiGeometryData::STATIC);
    ASSERT_TRUE(NiShaderFactory::ApplyShader(m_spBar, shader));
    ASSERT_NE(shader->GetSkinnedProgram(), nullptr);
    m_spRenderer->GetGeometryGroupManager()->SetHardwareSkinning(true);
    ASSERT_TRUE(m_spRenderer->GetGeometryGroupManager()->AddObjectToGroup(
        m_spRenderer->GetDefaultGroup(), m_spBar->GetModelData(), skin));
    ASSERT_TRUE(m_spRenderer->PrecacheGeometry(m_spBar, 20, 4));
    m_spRenderer->PerformPrecache();
    m_spRoot->UpdateProperties();
    m_spRoot->Update(0.0f);

    ASSERT_TRUE(m_spRenderer->RenderShape(m_spBar, m_spProperties, nullptr));
    ASSERT_TRUE(shader->HasOutlinePass());
    const float ring = 0.3f / std::sqrt(3.0f);
    Paint(-0.4f - ring, -0.15f - ring, 0.6f + ring, 0.25f + ring, 0xFF000000u);
    Paint(-0.4f, -0.15f, 0.6f, 0.25f, 0xFFFFFF00u);
    EXPECT_EQ(CountWrong(), 0u);
}

} // namespace
