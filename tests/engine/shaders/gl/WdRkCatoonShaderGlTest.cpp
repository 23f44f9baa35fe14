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
#include "tests/engine/shaders/gl/SkinnedBar.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoShaders.h"

#include <cmath>

namespace {

class CatoonShaderGlTest : public OrthoRendererGlTest {
protected:
    void ReleaseScene() override {
        m_kBar.Release();
        m_spRegister = nullptr;
        m_spSettings = nullptr;
    }

    TestDataRoot m_kRoot{"toon_gl"};
    SkinnedBar m_kBar;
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

    m_kBar.Make();
    // Both bones moved alike: the base pass, drawn with bone 0's matrix as the world
    // transform, lands where the outline program's bone registers put the ring.
    m_kBar.Move(NiPoint3(0.1f, 0.05f, 0.0f));
    NiPointer<NiMaterialProperty> material = new NiMaterialProperty;
    material->SetEmittance(NiColor(1.0f, 1.0f, 0.0f));
    m_spProperties->SetProperty(material);
    ASSERT_TRUE(m_spRegister->AcceptObject(m_kBar.m_spShape));
    auto* skin = static_cast<NiSkinInstance*>(m_kBar.m_spShape->GetSkinInstance());
    NiPointer<NiSkinPartition> partition = new NiSkinPartition;
    ASSERT_TRUE(partition->MakePartitions(
        *static_cast<NiTriBasedGeomData*>(m_kBar.m_spShape->GetModelData()), *skin->GetSkinData(),
        20, 4, true));
    skin->SetSkinPartition(partition);
    m_kBar.m_spShape->GetModelData()->SetConsistency(NiGeometryData::STATIC);
    ASSERT_TRUE(NiShaderFactory::ApplyShader(m_kBar.m_spShape, shader));
    ASSERT_NE(shader->GetSkinnedProgram(), nullptr);
    m_spRenderer->GetGeometryGroupManager()->SetHardwareSkinning(true);
    ASSERT_TRUE(m_spRenderer->GetGeometryGroupManager()->AddObjectToGroup(
        m_spRenderer->GetDefaultGroup(), m_kBar.m_spShape->GetModelData(), skin));
    ASSERT_TRUE(m_spRenderer->PrecacheGeometry(m_kBar.m_spShape, 20, 4));
    m_spRenderer->PerformPrecache();
    m_kBar.m_spRoot->UpdateProperties();
    m_kBar.m_spRoot->Update(0.0f);

    ASSERT_TRUE(m_spRenderer->RenderShape(m_kBar.m_spShape, m_spProperties, nullptr));
    ASSERT_TRUE(shader->HasOutlinePass());
    const float ring = 0.3f / std::sqrt(3.0f);
    Paint(-0.4f - ring, -0.15f - ring, 0.6f + ring, 0.25f + ring, 0xFF000000u);
    Paint(-0.4f, -0.15f, 0.6f, 0.25f, 0xFFFFFF00u);
    EXPECT_EQ(CountWrong(), 0u);
}

} // namespace
