// Colour, grow-and-fade, mesh update and bound update modifiers.

#include "engine/animation/NiColorKey.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiMeshParticleSystem.h"
#include "engine/particles/NiPSysBoundUpdateModifier.h"
#include "engine/particles/NiPSysColorModifier.h"
#include "engine/particles/NiPSysGrowFadeModifier.h"
#include "engine/particles/NiPSysMeshUpdateModifier.h"
#include "tests/engine/particles/ParticleTestSupport.h"

namespace {

// Checks the modifiers that change how particles look or how large their bound is: colour, size,
// mesh instances and the bound itself. Each test makes its own system, sets ages, life spans,
// radii or generations by hand, runs one modifier's Update and reads the result back from the
// particle data. Data() goes through the current system, so a system must be in place first, and a
// reference taken from it is not to be kept when a test swaps in another system.
class NiPSysLookTest : public ParticleTest {
protected:
    void TearDown() override {
        m_spSystem = nullptr;
        ParticleTest::TearDown();
    }
    NiPSysData& Data() { return *m_spSystem->GetPSysData(); }

    NiParticleSystemPtr m_spSystem;
};

TEST_F(NiPSysLookTest, ColourFollowsTheKeysOverEachParticlesLife) {
    m_spSystem = MakeSystem(4, 4);
    auto* keys = new NiColorKeyLin[2];
    keys[0].m_fTime = 0.0f;
    keys[0].m_kColor = NiColorA(0, 0, 0, 1);
    keys[1].m_fTime = 1.0f;
    keys[1].m_kColor = NiColorA(1, 0.5f, 1, 0);
    NiColorDataPtr data = new NiColorData;
    data->ReplaceKeys(keys, 2, LINKEY);
    NiPointer<NiPSysColorModifier> color = new NiPSysColorModifier;
    color->SetColorData(data);
    // Age 0.5 of a life of 2 is a quarter of the way between the keys, so red is 0.25 and alpha
    // 0.75.
    SetParticle(Data(), 0, NiPoint3(), NiPoint3(), 0, 0.5f, 2.0f);
    // An age beyond the life span, 3 of 2, stays at the last key.
    SetParticle(Data(), 1, NiPoint3(), NiPoint3(), 0, 3.0f, 2.0f);
    // A life span of 0 lands on a key, never on a failure.
    SetParticle(Data(), 2, NiPoint3(), NiPoint3(), 0, 0.0f, 0.0f);
    // Age 0 with no life span takes the first key, and an age above 0 takes the last.
    SetParticle(Data(), 3, NiPoint3(), NiPoint3(), 0, 1.0f, 0.0f);
    color->Update(1.0f, &Data());
    EXPECT_EQ(Data().GetColors()[0], NiColorA(0.25f, 0.125f, 0.25f, 0.75f));
    EXPECT_EQ(Data().GetColors()[1], NiColorA(1, 0.5f, 1, 0));
    EXPECT_EQ(Data().GetColors()[2], NiColorA(0, 0, 0, 1));
    EXPECT_EQ(Data().GetColors()[3], NiColorA(1, 0.5f, 1, 0));

    // Without keys the colours stay.
    color->SetColorData(nullptr);
    // A colour that neither key has, so any write would show.
    Data().GetColors()[0] = NiColorA(0.5f, 0.5f, 0.5f, 0.5f);
    color->Update(1.0f, &Data());
    EXPECT_EQ(Data().GetColors()[0], NiColorA(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST_F(NiPSysLookTest, ParticlesGrowInAndFadeOutOfTheirOwnGeneration) {
    NiPointer<NiPSysGrowFadeModifier> growFade = new NiPSysGrowFadeModifier;
    // With a life of 3, growing fills the first second and fading the last: at 2.5 half a second
    // is left, so the size is 0.5.
    growFade->SetGrowTime(1.0f);
    growFade->SetFadeTime(1.0f);
    // Both ends of the life give 0.0001 and not 0. The last case is of generation 1, which this
    // modifier leaves at full size although its age would give 0.5.
    const struct {
        float m_fAge;
        std::uint16_t m_usGeneration;
        float m_fSize;
    } cases[] = {{0.0f, 0, 0.0001f}, {0.5f, 0, 0.5f},    {1.5f, 0, 1.0f},
                 {2.5f, 0, 0.5f},    {3.0f, 0, 0.0001f}, {0.5f, 1, 1.0f}};
    m_spSystem = MakeSystem(8, 6);
    for (std::uint16_t i = 0; i < 6; ++i) {
        SetParticle(Data(), i, NiPoint3(), NiPoint3(), 0, cases[i].m_fAge, 3.0f);
        Data().GetParticleInfo()[i].m_usGeneration = cases[i].m_usGeneration;
    }
    growFade->Update(1.0f, &Data());
    for (std::uint16_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(Data().GetSizes()[i], cases[i].m_fSize) << "age " << cases[i].m_fAge;
    }
    // Data without sizes has nothing to write to.
    m_spSystem = new NiParticleSystem(new NiPSysData(2, false, false, false, false, false), true);
    // There is no size array to compare, so the test is that the update runs through.
    Data().SetActiveVertexCount(2);
    growFade->Update(1.0f, &Data());
}

TEST_F(NiPSysLookTest, ABoundUpdateSplitsTheParticlesIntoSlices) {
    m_spSystem = MakeSystem(200, 120);
    for (std::uint16_t i = 0; i < 120; ++i) {
        Data().GetRadii()[i] = 0.5f;
        Data().GetSizes()[i] = 1.0f;
    }
    NiPointer<NiPSysBoundUpdateModifier> bound = new NiPSysBoundUpdateModifier;
    // Each update handles one slice of the particles, and the whole bound is complete only after
    // all slices have had their turn.
    bound->SetUpdateSkip(10);
    bound->Update(0.0f, &Data());
    // 120 live: c = 120 / 50 + 1 = 3; slices 3 to 9 stay empty.
    EXPECT_GT(bound->GetSliceBound(0).GetRadius(), 0.0f);
    for (unsigned int i = 3; i < 10; ++i) {
        EXPECT_EQ(bound->GetSliceBound(i), NiBound()) << i;
    }
    // One update has done slice 0 and moved on.
    EXPECT_EQ(bound->GetCurrentSlice(), 1);
    bound->Update(0.0f, &Data());
    bound->Update(0.0f, &Data());
    // After the third slice the count wraps to 0; the empty slices cost no update.
    EXPECT_EQ(bound->GetCurrentSlice(), 0);
    // The three slices together hold every particle: x from -0.5 to 119.5.
    const NiBound& result = Data().GetBound();
    EXPECT_NEAR(result.GetCenter().x, 59.5f, 0.01f);
    // Half of the span from -0.5 to 119.5 is 60, the least radius that can hold every particle.
    EXPECT_GE(result.GetRadius(), 60.0f - 0.01f);

    // Skip -1 takes its value from the maximum count at the first update.
    m_spSystem = MakeSystem(500, 1);
    bound->SetUpdateSkip(-1);
    bound->Update(0.0f, &Data());
    // 500 / 50 + 1 = 11, taken from the maximum count, as only one particle is live.
    EXPECT_EQ(bound->GetUpdateSkip(), 11);

    // Missing sizes and radii count as 1; no live particles give the zero bound.
    m_spSystem = new NiParticleSystem(new NiPSysData(4, false, false, false, false, false), true);
    Data().SetActiveVertexCount(1);
    Data().GetVertices()[0] = NiPoint3(2, 0, 0);
    // With a skip of 1 a single update covers every particle.
    bound->SetUpdateSkip(1);
    bound->Update(0.0f, &Data());
    // The particle fills a box reaching 1 to each side of its place, and the half diagonal of that
    // box is the square root of 1 + 1 + 1.
    EXPECT_EQ(Data().GetBound(), NiBound(NiPoint3(2, 0, 0), std::sqrt(3.0f)));
    Data().SetActiveVertexCount(0);
    bound->Update(0.0f, &Data());
    EXPECT_EQ(Data().GetBound(), NiBound());
}

TEST_F(NiPSysLookTest, MeshInstancesComeFromTheirGenerationsMeshAndFollowTheirParticles) {
    auto* data = new NiMeshPSysData(4, true, true, true, false, false);
    m_spSystem = new NiMeshParticleSystem(data, true);
    NiPointer<NiPSysMeshUpdateModifier> meshes = new NiPSysMeshUpdateModifier;
    NiNodePtr first = new NiNode;
    first->SetName("first");
    // The second mesh is told apart by its child (clones carry no names).
    NiNodePtr second = new NiNode;
    second->AttachChild(new NiNode);
    meshes->SetMeshAt(0, first);
    meshes->SetMeshAt(1, second);
    // The modifier has to be in the system before the particle is prepared, because that step
    // makes the instance.
    m_spSystem->AddModifier(meshes);
    Data().SetActiveVertexCount(1);
    SetParticle(Data(), 0, NiPoint3(1, 2, 3), NiPoint3(), 0, 0.5f);
    // Only meshes 0 and 1 are set, so generation 5 has none of its own; it is given mesh 1.
    Data().GetParticleInfo()[0].m_usGeneration = 5;
    // A negative radius shows that the instance's scale uses its absolute value.
    Data().GetRadii()[0] = -2.0f;
    Data().GetSizes()[0] = 0.5f;
    m_spSystem->PrepareNewParticle(0);
    NiAVObject* instance = data->GetParticleMeshes()->GetAt(0);
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(NiDynamicCast<NiNode>(instance), nullptr);
    // One child marks the instance as made from the second mesh.
    EXPECT_EQ(NiDynamicCast<NiNode>(instance)->GetChildCount(), 1u);
    // It is a clone: the mesh held by the modifier is never placed itself.
    EXPECT_NE(instance, second.Get());
    // The instance starts hidden, as it has not been moved to its particle yet.
    EXPECT_TRUE(instance->GetAppCulled());
    meshes->Update(1.0f, &Data());
    EXPECT_EQ(instance->GetTranslate(), NiPoint3(1, 2, 3));
    // |-2| * 0.5 = 1, the absolute radius times the size.
    EXPECT_EQ(instance->GetScale(), 1.0f);
}

TEST_F(NiPSysLookTest, AMeshUpdateModifierRunsAt6500WhateverTheFileSays) {
    NiPointer<NiPSysMeshUpdateModifier> meshes = new NiPSysMeshUpdateModifier;
    meshes->SetName("meshes");
    // An order unlike the fixed one, which the loaded copy must not take over.
    meshes->SetOrder(100);
    NiNodePtr mesh = new NiNode;
    mesh->SetName("mesh");
    meshes->SetMeshAt(0, mesh);
    NiObjectPtr loaded = RoundTrip(meshes);
    auto* copy = NiDynamicCast<NiPSysMeshUpdateModifier>(loaded.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetOrder(), NiPSysMeshUpdateModifier::MESH_UPDATE_ORDER);
    // A fatal check, since the next line reads the mesh at index 0.
    ASSERT_EQ(copy->GetMeshCount(), 1u);
    EXPECT_STREQ(copy->GetMeshAt(0)->GetName(), "mesh");
}

} // namespace
