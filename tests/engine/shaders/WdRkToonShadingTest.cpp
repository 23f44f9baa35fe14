// The toon outline on the null device: the registration's set-up and what it accepts and
// attaches, and the outline shader's pass (its width against the camera distance, its
// absence beyond the enable length or without the settings, its texture) and the bone
// registers of a skinned partition.

#include "engine/core/NiCamera.h"
#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "engine/renderer_dx9/NiDX9ShaderDeclaration.h"
#include "engine/shaders/WdRkToonRegister.h"
#include "tests/engine/renderer_dx9/GeometryTestSupport.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoShaders.h"

#include <cstring>

namespace {

// Drives the outline registration and its shaders through render calls on a logged device, then
// reads the result from the draws, the shader's line values and the constant registers. Each test
// calls SetUpToon first, which creates the renderer, sets up the registration and hands it one
// settings record; CameraAt writes to that record and so has to come later. Attaching gives a
// shape its shader and the shared settings. Rendering reads the settings afresh, so a test can
// change them between two draws without attaching again. A visible outline shows as one more draw
// for a shape or skin partition.
class ToonShadingTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        // Both programs are on disk before SetUpToon names their folder to the registration.
        m_kRoot.WriteText("shader/RkLine.vsh", kDemoLineProgram);
        m_kRoot.WriteText("shader/RkAniLine.vsh", kDemoAniLineProgram);
    }
    void TearDown() override {
        // The fixture drops its references before the base class tears down, so it keeps none of
        // these objects alive past that point.
        m_spRegister = nullptr;
        m_spSettings = nullptr;
        m_spCamera = nullptr;
        DrawTest::TearDown();
    }
    // The start-up's set-up on the renderer of the profile.
    void SetUpToon(const char* profile = "modern") {
        CreateAndBegin(profile);
        m_spRegister = new WdRkToonRegister_v2;
        m_spRegister->SetShaderFolder("shader\\");
        m_spSettings = new WdRkToonExtraData;
        m_spSettings->m_fRevisionNear = 40.0f;
        m_spSettings->m_fRevisionFar = 800.0f;
        m_spSettings->m_bLineSizeRevision = true;
        m_spSettings->m_bSelfTexture = true;
        m_spSettings->m_kLineColor = NiColorA(0.0f, 0.0f, 0.0f, 0.8f);
        m_spSettings->m_fLineSize = 0.00175f;
        m_spSettings->m_fLineEnableLength = 800.0f;
        // The result is stored and not asserted, because one test picks a profile on which set-up
        // is expected to fail. The settings are handed over in either case.
        m_bEnabled = m_spRegister->Setup(m_spRenderer);
        m_spRegister->SetSettings(m_spSettings);
    }
    // A camera at the distance from the origin, where the geometry is.
    void CameraAt(float distance) {
        m_spCamera = new NiCamera;
        // The distance is laid along negative z only, so it equals the camera's distance from the
        // origin exactly.
        m_spCamera->SetTranslate(NiPoint3(0.0f, 0.0f, -distance));
        // Update carries the new local translation into the camera's world transform; without it a
        // reader of the world position would still see the old place.
        m_spCamera->Update(0.0f);
        m_spSettings->m_pCamera = m_spCamera;
    }
    WdRkCatoonShader* StaticShader() const { return m_spRegister->GetStaticShader(); }

    TestDataRoot m_kRoot{"toon_shading"};
    WdRkToonRegister_v2Ptr m_spRegister;
    WdRkToonExtraDataPtr m_spSettings;
    NiPointer<NiCamera> m_spCamera;
    bool m_bEnabled = false;
};

TEST_F(ToonShadingTest, SetUpMakesBothShadersWhereTheDeviceCanRunThem) {
    SetUpToon();
    ASSERT_TRUE(m_bEnabled);
    ASSERT_NE(StaticShader(), nullptr);
    EXPECT_STREQ(StaticShader()->GetName(), "WdRkToonNoAni");
    EXPECT_STREQ(m_spRegister->GetSkinnedShader()->GetName(), "WdRkToonAni");
    EXPECT_EQ(StaticShader()->GetFolder(), "shader\\");
    EXPECT_EQ(StaticShader()->GetShaderDecl(), m_spRegister->GetStaticDeclaration());
    EXPECT_EQ(m_spRegister->GetStaticDeclaration()->GetMaxEntriesPerStream(), 3u);
    // Entry 2 of stream 0 holds the bone indices of the skinned declaration. Their type has to
    // stay in step with what the skinned vertex program reads.
    const NiD3DShaderDeclaration::ShaderRegisterEntry* indices =
        m_spRegister->GetSkinnedDeclaration()->GetEntry(0, 2);
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(indices->m_eInput, NiD3DShaderDeclaration::IP_BLENDINDICES);
    EXPECT_EQ(indices->m_eType, NiD3DShaderDeclaration::SPTYPE_UBYTECOLOR);
    // SetUpToon gives the record no name, yet it must carry this one, since geometry is later
    // searched for its settings by it.
    EXPECT_STREQ(m_spSettings->GetName(), "RTSEV2");
    EXPECT_STREQ(m_spRegister->GetMarker()->GetName(), "JQTR_IS");
    // The folder of a shader made by hand gets its separator.
    EXPECT_EQ(WdRkCatoonShader("data\\shader").GetFolder(), "data\\shader\\");
}

TEST_F(ToonShadingTest, WithoutVertexBlendingNothingIsApplied) {
    SetUpToon("mixed-VP"); // two blend matrices: no hardware skinning
    EXPECT_FALSE(m_bEnabled);
    NiNodePtr root = new NiNode;
    NiPointer<NiTriShape> shape = geometry_test::MakeShape(3, 1);
    root->AttachChild(shape);
    // A registration whose set-up failed refuses the whole model and leaves the shape as it was,
    // with neither records nor a shader, so it draws as it would without the outline.
    EXPECT_FALSE(m_spRegister->ApplyToModel(root, m_spRenderer, 20, 4));
    EXPECT_EQ(shape->GetExtraDataCount(), 0u);
    EXPECT_EQ(shape->GetShader(), nullptr);
}

TEST_F(ToonShadingTest, ObjectsAreAcceptedAndMarkedOnce) {
    SetUpToon();
    EXPECT_FALSE(m_spRegister->AcceptObject(nullptr));
    NiNodePtr root = new NiNode;
    NiPointer<NiParticles> particles = geometry_test::MakeParticles(4, false, false);
    root->AttachChild(particles);
    // The particles have a parent, so it is their kind that gets them refused, and a refused
    // object receives no records.
    EXPECT_FALSE(m_spRegister->AcceptObject(particles));
    EXPECT_EQ(particles->GetExtraDataCount(), 0u);

    NiPointer<NiTriShape> shape = geometry_test::MakeShape(3, 1);
    root->AttachChild(shape);
    EXPECT_TRUE(m_spRegister->AcceptObject(shape));
    // Accepting a second time still reports success but adds nothing: the count below stays at
    // two, the marker and the settings.
    EXPECT_TRUE(m_spRegister->AcceptObject(shape));
    EXPECT_EQ(shape->GetExtraDataCount(), 2u);
    // The records are shared, not copied: the shape holds the registration's own marker and the
    // very settings object of the fixture, so one change to the settings reaches all shapes
    // attached.
    EXPECT_EQ(shape->GetExtraData("JQTR_IS"), m_spRegister->GetMarker());
    EXPECT_EQ(shape->GetExtraData("RTSEV2"), m_spSettings);
    // Without a parent only the settings are added (a model's root).
    NiPointer<NiTriShape> alone = geometry_test::MakeShape(3, 1);
    EXPECT_TRUE(m_spRegister->AcceptObject(alone));
    EXPECT_EQ(alone->GetExtraDataCount(), 1u);
    EXPECT_EQ(alone->GetExtraData("RTSEV2"), m_spSettings);
}

TEST_F(ToonShadingTest, AModelsGeometryGetsTheShaderOfItsKind) {
    SetUpToon();
    NiNodePtr root = new NiNode;
    NiNodePtr inner = new NiNode;
    NiPointer<NiTriShape> plain = geometry_test::MakeShape(3, 1);
    // Three bones in a single partition, well within the limit of 20 passed to ApplyToModel below.
    geometry_test::SkinnedShape skinned(3, {{3, 4}});
    NiSkinPartition* partition = skinned.m_spSkin->GetSkinPartition();
    root->AttachChild(plain);
    root->AttachChild(inner);
    // The skinned shape sits one level deeper than the plain one, so it gets its shader only if
    // the walk goes down through child nodes.
    inner->AttachChild(skinned.m_spShape);
    ASSERT_TRUE(m_spRegister->ApplyToModel(root, m_spRenderer, 20, 4));
    EXPECT_EQ(plain->GetShader(), StaticShader());
    EXPECT_EQ(skinned.m_spShape->GetShader(), m_spRegister->GetSkinnedShader());
    EXPECT_EQ(skinned.m_spSkin->GetSkinPartition(), partition); // kept
    EXPECT_NE(skinned.m_spShape->GetExtraData("JQTR_IS"), nullptr);
    // Applying again adds nothing.
    ASSERT_TRUE(m_spRegister->ApplyToModel(root, m_spRenderer, 20, 4));
    EXPECT_EQ(plain->GetExtraDataCount(), 2u); // the marker and the settings
    // A skin without partitions gets them, and its data turns static.
    NiPointer<NiTriShape> fresh = geometry_test::MakeShape(4, 2);
    std::vector<NiSkinData::BoneData> bones(2);
    // Each bone moves two of the four vertices with full weight, so the skin has valid weights but
    // no partition yet.
    bones[0].SetWeights({{0, 1.0f}, {1, 1.0f}});
    bones[1].SetWeights({{2, 1.0f}, {3, 1.0f}});
    NiNodePtr a = new NiNode;
    NiNodePtr b = new NiNode;
    fresh->SetSkinInstance(new NiSkinInstance(new NiSkinData(NiTransform(), std::move(bones)),
                                              root, {a.Get(), b.Get()}));
    root->AttachChild(fresh);
    ASSERT_TRUE(m_spRegister->AttachToGeometry(fresh, m_spRenderer, 20, 4));
    auto* skin = static_cast<NiSkinInstance*>(fresh->GetSkinInstance());
    ASSERT_NE(skin->GetSkinPartition(), nullptr);
    // The 20 passed to AttachToGeometry is the most bones a partition may hold, which matches the
    // room for bones in the vertex registers.
    EXPECT_LE(skin->GetSkinPartition()->GetPartition(0).m_usBones, 20u);
    EXPECT_EQ(fresh->GetModelData()->GetConsistency(), NiGeometryData::STATIC);
}

TEST_F(ToonShadingTest, TheLineThinsWithDistanceAndVanishesBeyondItsLength) {
    SetUpToon();
    NiPointer<NiTriShape> shape = geometry_test::MakeShape(3, 1);
    ASSERT_TRUE(m_spRegister->AttachToGeometry(shape, m_spRenderer, 20, 4));
    // Width is size x distance x (1 - t), with t = (distance - 40) / (800 - 40), held at 0 when
    // nearer than 40. At 30 it is 0.00175 x 30 = 0.0525. At 420, t is 380 / 760 = 0.5, giving
    // 0.00175 x 420 x 0.5 = 0.3675. At exactly 800 the outline is still drawn, with width 0, as
    // the enable length is inclusive; at 900 only the shape's own draw is left.
    const struct {
        float m_fDistance;
        std::size_t m_uiDraws;
        float m_fWidth;
    } cases[] = {{30.0f, 2, 0.0525f}, {40.0f, 2, 0.07f}, {420.0f, 2, 0.3675f},
                 {800.0f, 2, 0.0f}, {900.0f, 1, 0.0f}};
    for (const auto& c : cases) {
        CameraAt(c.m_fDistance);
        // The log gathers draws over calls, so it is emptied to count those of this distance
        // alone.
        m_spLog->Clear();
        ASSERT_TRUE(m_spRenderer->RenderShape(shape, m_spProperties, nullptr));
        EXPECT_EQ(Draws().size(), c.m_uiDraws) << "distance " << c.m_fDistance;
        if (c.m_uiDraws == 2) {
            EXPECT_NEAR(StaticShader()->GetLineParameters()[0], c.m_fWidth, 1e-5f)
                << "distance " << c.m_fDistance;
            EXPECT_EQ(StaticShader()->GetLineColor()[3], 0.8f);
        }
    }
    // Without a camera the width is the size itself; switched off there is no outline.
    m_spSettings->m_pCamera = nullptr;
    ASSERT_TRUE(m_spRenderer->RenderShape(shape, m_spProperties, nullptr));
    EXPECT_FLOAT_EQ(StaticShader()->GetLineParameters()[0], 0.00175f);
    EXPECT_TRUE(StaticShader()->HasOutlinePass());
    // The shape keeps its shader and its records; the switch alone takes the outline pass away at
    // the next render.
    m_spSettings->m_bOn = false;
    m_spLog->Clear();
    ASSERT_TRUE(m_spRenderer->RenderShape(shape, m_spProperties, nullptr));
    EXPECT_EQ(Draws().size(), 1u);
    EXPECT_FALSE(StaticShader()->HasOutlinePass());
    // The outline pass runs the static program with its transform in registers 10-13.
    EXPECT_NE(StaticShader()->GetStaticProgram(), nullptr);
    EXPECT_STREQ(StaticShader()->GetStaticProgram()->GetName(), "RkLine");
    EXPECT_NE(StaticShader()->GetStaticMap()->GetEntry("WorldViewProjTranspose"), nullptr);
}

// With colour revision the line takes the lights' colours; a switched-off light (a portrait
// light the game has turned off, say) gives it nothing, wherever it stands in the list.
TEST_F(ToonShadingTest, TheLineColourTakesOnlyTheLightsThatAreOn) {
    SetUpToon();
    m_spSettings->m_bLineColorRevision = true;
    m_spSettings->m_kLineColor = NiColorA(0.5f, 0.5f, 0.5f, 1.0f);
    NiPointer<NiTriShape> shape = geometry_test::MakeShape(3, 1);
    ASSERT_TRUE(m_spRegister->AttachToGeometry(shape, m_spRenderer, 20, 4));
    // Only the ambient colour is set, for both kinds of light. Directional lights add up in
    // GetLightColor and ambient lights in GetAmbientColor. The two that are off are full white, so
    // adding one by mistake would show plainly, as 1.25 in place of 0.25.
    const auto light = [](NiLight* made, float grey, bool on) {
        made->SetAmbientColor(NiColor(grey, grey, grey));
        made->SetSwitchState(on);
        return made;
    };
    // The effect state lists the lights without holding them.
    const NiPointer<NiLight> lights[] = {
        light(new NiDirectionalLight, 0.25f, true), light(new NiAmbientLight, 0.125f, true),
        light(new NiDirectionalLight, 1.0f, false), light(new NiAmbientLight, 1.0f, false)};
    NiDynamicEffectStatePtr effects = new NiDynamicEffectState;
    for (const auto& each : lights) {
        effects->AddEffect(each);
    }
    CameraAt(420.0f); // t = 0.5
    ASSERT_TRUE(m_spRenderer->RenderShape(shape, m_spProperties, effects));
    ASSERT_TRUE(StaticShader()->HasOutlinePass());
    EXPECT_FLOAT_EQ(StaticShader()->GetLightColor()[0], 0.25f);
    EXPECT_FLOAT_EQ(StaticShader()->GetAmbientColor()[0], 0.125f);
    // (0.5 + 0.5 x (1 - 0.5)) x (0.25 + 0.125); alpha 1 x (1 + 1).
    EXPECT_FLOAT_EQ(StaticShader()->GetLineColor()[0], 0.75f * 0.375f);
    // The alpha is left above 1 and not clamped.
    EXPECT_FLOAT_EQ(StaticShader()->GetLineColor()[3], 2.0f);
}

TEST_F(ToonShadingTest, TheOutlineTakesTheBaseTextureOnlyWhenThereIsOne) {
    SetUpToon();
    NiPointer<NiTriShape> shape = geometry_test::MakeShape(3, 1);
    ASSERT_TRUE(m_spRegister->AttachToGeometry(shape, m_spRenderer, 20, 4));
    ASSERT_TRUE(m_spRenderer->RenderShape(shape, m_spProperties, nullptr));
    // The stage is fetched once and looked at after both renders, so the second check also shows
    // that the shader updates this same stage and does not replace it.
    NiD3DTextureStage* stage = StaticShader()->GetOutlinePass()->GetStage(0);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->GetTexture(), nullptr);
    NiSourceTexturePtr texture = MakeTexture(4, 4, false);
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty;
    // The property takes over the map passed to SetBaseMap, so the test does not delete it.
    auto* base = new NiTexturingProperty::Map;
    base->SetTexture(texture);
    texturing->SetBaseMap(base);
    m_spProperties->SetProperty(texturing);
    ASSERT_TRUE(m_spRenderer->RenderShape(shape, m_spProperties, nullptr));
    EXPECT_EQ(stage->GetTexture(), texture);
    // GetStage hands out a counted reference, and a raw pointer does not give it back by itself.
    stage->DecRefCount();
}

TEST_F(ToonShadingTest, ASkinnedPartitionsBonesFillRegisters14To93) {
    SetUpToon();
    // 22 bones at x = 0 ... 21: the first partition has bones 0-19, the second 20 and 21.
    geometry_test::SkinnedShape skinned(22, {{20, 4}, {2, 4}});
    // A partition lists the skin's bones it uses, and a register slot follows the place in that
    // list, not the bone's number. With this edit slot 0 of the second partition takes bone 20 and
    // slot 1 takes bone 21.
    NiSkinPartition::Partition& second = skinned.m_spSkin->GetSkinPartition()->GetPartition(1);
    second.m_pusBones[0] = 20;
    second.m_pusBones[1] = 21;
    // Existing partitions are kept when attaching, so the edited bone list is the one drawn.
    ASSERT_TRUE(m_spRegister->AttachToGeometry(skinned.m_spShape, m_spRenderer, 20, 4));
    ASSERT_TRUE(m_spRenderer->RenderShape(skinned.m_spShape, m_spProperties, nullptr));
    EXPECT_EQ(Draws().size(), 4u); // two partitions, two passes
    const NiD3DShaderConstantManager* constants =
        m_spRenderer->GetRenderState()->GetShaderConstantManager();
    // A bone fills four registers, one for each matrix row, with the translation in the fourth
    // component; x is therefore row[3] of the bone's first register. Slot 19, the last, starts at
    // 14 + 4 x 19 = 90 and ends at 93.
    const auto translationX = [&](std::uint32_t slot) {
        float row[4];
        std::memcpy(row, constants->GetCurrent(NiD3DShaderConstantManager::VERTEX_FLOAT,
                                               WdRkCatoonShader::BONE_REGISTER + 4 * slot),
                    sizeof(row));
        return row[3];
    };
    // The second partition's two bones, then the first partition's that stayed.
    EXPECT_EQ(translationX(0), 20.0f);
    EXPECT_EQ(translationX(1), 21.0f);
    // Two bones overwrite only slots 0 and 1, since a partition uploads just the bones it has.
    // Slots 2 to 19 hold older values, which do no harm as long as no vertex of that partition
    // indexes them.
    for (std::uint32_t slot = 2; slot < 20; ++slot) {
        EXPECT_EQ(translationX(slot), static_cast<float>(slot)) << "slot " << slot;
    }
    // Row 3 of every bone is (0, 0, 0, 1); register 94 is past the bones.
    float last[4];
    std::memcpy(last, constants->GetCurrent(NiD3DShaderConstantManager::VERTEX_FLOAT, 93),
                sizeof(last));
    EXPECT_EQ(last[3], 1.0f);
    EXPECT_STREQ(m_spRegister->GetSkinnedShader()->GetSkinnedProgram()->GetName(), "RkAniLine");
}

} // namespace
