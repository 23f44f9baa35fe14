// Ground decals: size and look from a model's "#Decal" node, the end time, removal by
// character, and the list's expiry and wipe.

#include "actors/ActorRecords.h"
#include "actors/Char.h"
#include "effects/CharDecal.h"
#include "effects/DecalMgr.h"
#include "effects/Effect.h"
#include "engine/core/NiTexturingProperty.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/effects/EffectTestSupport.h"

namespace {

// Builds small models with a decal radius and checks what becomes of them, first on a single
// CharDecal and then through the shared decal list. An end time is worked out from the test clock
// m_fNow when the life is set, and UpdateDecals later compares it with the time it is given. The
// clock therefore has to be set before SetLife. The list outlives a test, so TearDown empties it
// before the scene goes.
class DecalTest : public EffectTestFixture {
protected:
    void TearDown() override {
        DecalMgr::Instance().RemoveAll();
        EffectTestFixture::TearDown();
    }
    static NiNodePtr Model(float radius) {
        EffectSceneDesc desc = Scene(0.0f);
        desc.m_fDecalRadius = radius;
        return BuildEffectScene(desc);
    }
};

TEST_F(DecalTest, TheDecalNodeGivesSizeAndLookAndLeavesTheModel) {
    NiNodePtr model = Model(25.0f);
    CharDecal decal;
    decal.Init(nullptr, nullptr);
    ASSERT_TRUE(decal.SetupFromNif(model));
    // The side is twice the model's radius: 2 * 25 = 50.
    EXPECT_NEAR(decal.GetBuilder().GetXSize(), 50.0f, 1e-3f);
    EXPECT_NEAR(decal.GetBuilder().GetYSize(), 50.0f, 1e-3f);
    EXPECT_EQ(model->GetObjectByName("#Decal"), nullptr) << "taken out of the model";
    EXPECT_NE(decal.GetDecalNode()->GetProperty(NiProperty::TEXTURING), nullptr);
    // Init was given no scene, so the decal falls back to the field's object root.
    EXPECT_EQ(decal.GetBuilder().GetTargetScene(), FieldScene::Instance().GetObjectRoot());

    CharDecal plain;
    plain.Init(nullptr, nullptr);
    // A radius of 0 gives a model that setup refuses, just as it refuses a null model.
    EXPECT_FALSE(plain.SetupFromNif(Model(0.0f)));
    EXPECT_FALSE(plain.SetupFromNif(nullptr));
}

TEST_F(DecalTest, DecalsEndAfterTheirLifeAndGoByCharOrAllTogether) {
    DecalMgr& decals = DecalMgr::Instance();
    EXPECT_EQ(decals.AddDecal(nullptr), nullptr);
    m_fNow = 100.0f;
    CharDecal* timed = decals.AddDecal(Model(25.0f));
    ASSERT_NE(timed, nullptr);
    EXPECT_EQ(timed->GetDecalNode()->GetParent(), FieldScene::Instance().GetEffectRoot());
    timed->SetLife(2.0f);
    CharDecal* forever = decals.AddDecalForChar(Model(10.0f), 30.0f, nullptr);
    ASSERT_NE(forever, nullptr);
    // The side passed in wins over the model's own, which would be 2 * 10 = 20.
    EXPECT_FLOAT_EQ(forever->GetBuilder().GetXSize(), 30.0f);
    // Moves the clock below zero so that the end time becomes -10 + 2 = -8.
    m_fNow = -10.0f;
    forever->SetLife(2.0f); // an end before 0: never
    forever->SetCharHandle(9);

    // The end time is 100 + 2 = 102. At exactly 102 the decal is still there; it goes only once
    // the time is past the end.
    decals.UpdateDecals(102.0f);
    EXPECT_EQ(decals.GetCount(), 2u);
    // Holds the node itself, as the decal that owns it is removed by the next update.
    NiNodePtr timedNode = timed->GetDecalNode();
    decals.UpdateDecals(102.01f);
    EXPECT_EQ(decals.GetCount(), 1u);
    EXPECT_EQ(timedNode->GetParent(), nullptr) << "off the scene";

    decals.RemoveDecalById(7);
    EXPECT_EQ(decals.GetCount(), 1u) << "no decal of that char";
    decals.RemoveDecal(timed); // already gone: not ours any more
    EXPECT_EQ(decals.GetCount(), 1u);
    decals.RemoveDecalById(9);
    EXPECT_EQ(decals.GetCount(), 0u);

    decals.AddDecal(Model(5.0f));
    decals.AddDecal(Model(5.0f));
    decals.RemoveAll();
    EXPECT_EQ(decals.GetCount(), 0u);
    // Emptying the list must also detach the decal nodes, not just forget them.
    EXPECT_EQ(FieldScene::Instance().GetEffectRoot()->GetChildCount(), 0u);
}

TEST_F(DecalTest, AnEffectsDecalHangsOnItsCameraNode) {
    EffectPtr effect = new Effect();
    effect->SetDecalActive(true);
    ASSERT_NE(effect->GetDecal().GetDecalNode(), nullptr);
    EXPECT_EQ(effect->GetDecal().GetDecalNode()->GetParent(), effect->GetCamNode());
    // Switching the decal off detaches its node, so repeated switching does not pile up children.
    effect->SetDecalActive(false);
    EXPECT_EQ(effect->GetCamNode()->GetChildCount(), 0u);
}

TEST_F(DecalTest, ACharsDeathTakesTheDecalKeptUnderItsHandle) {
    DecalMgr& decals = DecalMgr::Instance();
    CharDecal* mine = decals.AddDecal(Model(5.0f));
    CharDecal* other = decals.AddDecal(Model(5.0f));
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(other, nullptr);
    mine->SetCharHandle(21);
    other->SetCharHandle(22);
    Char dying;
    const PlayerRecord record = CharTestPlayerRecord(21, "Dying");
    ASSERT_TRUE(dying.InitFromPlayerRecord(&record));
    // This character was never put in a CharacterManager, so the removal comes from Die itself. It
    // goes by handle: 21 is taken and 22 stays.
    dying.Die();
    ASSERT_EQ(decals.GetCount(), 1u);
    EXPECT_EQ(decals.GetDecals().front().get(), other);
}

} // namespace
