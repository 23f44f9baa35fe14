// Software-skinned geometry (a skin instance without partitions) is deformed while it is
// packed: positions and normals come from the skin, the other arrays from the geometry.

#include "engine/core/NiNode.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/renderer_dx9/NiDX9ShaderDeclaration.h"
#include "tests/engine/renderer_dx9/BufferTestSupport.h"

namespace {

using SkinD = NiD3DShaderDeclaration;

// One bone moved 10 along x and turned a quarter around z ((1, 0, 0) to (0, -1, 0)),
// weighing every vertex fully.
struct OneBoneSkin {
    explicit OneBoneSkin(std::uint16_t vertices) {
        m_spRoot = new NiNode;
        m_spBone = new NiNode;
        NiTransform world;
        world.m_kRotate.MakeZRotation(1.5707963f);
        world.m_kTranslate = NiPoint3(10.0f, 0.0f, 0.0f);
        m_spBone->SetWorldTransform(world);
        std::vector<NiSkinData::BoneVertData> weights;
        for (std::uint16_t v = 0; v < vertices; ++v) {
            weights.push_back({v, 1.0f});
        }
        std::vector<NiSkinData::BoneData> bones(1);
        bones[0].SetWeights(weights);
        m_spSkin = new NiSkinInstance(new NiSkinData(NiTransform(), std::move(bones)), m_spRoot,
                                      {m_spBone.Get()});
    }
    NiNodePtr m_spRoot;
    NiNodePtr m_spBone;
    NiSkinInstancePtr m_spSkin;
};

} // namespace

using SoftwareSkinPackTest = BufferTest;

TEST_F(SoftwareSkinPackTest, DeclarationPacksDeformedPositionsAndNormals) {
    OneBoneSkin skin(3);
    NiGeometryDataPtr data = MakeData(3, true, 1);
    ASSERT_TRUE(Manager()->AddObjectToGroup(m_spRenderer->GetDefaultGroup(), data, skin.m_spSkin));
    NiDX9ShaderDeclarationPtr declaration = NiDX9ShaderDeclaration::Create(m_spRenderer, 3, 1);
    ASSERT_TRUE(declaration->SetEntry(0, 0, SkinD::IP_POSITION, SkinD::SPTYPE_FLOAT3, 0));
    ASSERT_TRUE(declaration->SetEntry(1, 0, SkinD::IP_NORMAL, SkinD::SPTYPE_FLOAT3, 0));
    ASSERT_TRUE(declaration->SetEntry(2, 0, SkinD::IP_TEXCOORD0, SkinD::SPTYPE_FLOAT2, 0));
    std::vector<std::uint8_t> out(3 * 32, 0xCD);
    declaration->PackVertexStream(data, skin.m_spSkin, nullptr, SkinD::DIRTY_ALL, nullptr, 0,
                                  out.data());
    // Vertex 1 at (1, 2, 3) turns to (2, -1, 3) and moves to (12, -1, 3); its normal (0, 0, 1)
    // stays; the texture coordinates are the geometry's.
    EXPECT_NEAR(At<float>(out, 32 + 0), 12.0f, 1e-5f);
    EXPECT_NEAR(At<float>(out, 32 + 4), -1.0f, 1e-5f);
    EXPECT_NEAR(At<float>(out, 32 + 8), 3.0f, 1e-5f);
    EXPECT_NEAR(At<float>(out, 32 + 20), 1.0f, 1e-5f);
    EXPECT_EQ(At<float>(out, 32 + 24), 1.0f);
    EXPECT_EQ(At<float>(out, 32 + 28), 10.0f);
}

TEST_F(SoftwareSkinPackTest, FixedFunctionPackerDeformsToo) {
    OneBoneSkin skin(2);
    NiGeometryDataPtr data = MakeData(2, false, 0);
    ASSERT_TRUE(Manager()->AddObjectToGroup(m_spRenderer->GetDefaultGroup(), data, skin.m_spSkin));
    std::vector<std::uint8_t> out(2 * 32, 0xCD); // position, normal, reserved set
    VBManager()->PackVertices(data, skin.m_spSkin, NiDX9VertexBufferManager::DIRTY_ALL, nullptr,
                              out.data());
    EXPECT_NEAR(At<float>(out, 32 + 0), 12.0f, 1e-5f);
    EXPECT_NEAR(At<float>(out, 32 + 4), -1.0f, 1e-5f);
    EXPECT_NEAR(At<float>(out, 32 + 20), 1.0f, 1e-5f);
}
