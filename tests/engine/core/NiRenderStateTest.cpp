// Property and effect states as they reach the leaves of a tree: shared defaults, sharing
// of unchanged subtrees, light order and unaffected nodes.

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPointLight.h"
#include "engine/core/NiTextureEffect.h"

#include "tests/engine/core/NifTestSupport.h"
#include "tests/engine/core/StateLeaf.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a small node tree afresh for each test and checks which state objects its leaves hold
// after a property or effect update runs down from one of the nodes. The tests attach properties
// and lights at chosen nodes, call UpdateProperties or UpdateEffects, then read m_spProperties and
// m_spEffects on the leaves. Comparing the pointers as well as the contents shows where a state is
// shared and where a node made its own copy. The last two tests leave the tree aside and fill an
// NiDynamicEffectState directly.
class NiRenderStateTest : public EngineTest {
protected:
    // root -> a (leaves a1, a2), b (leaf b1)
    void SetUp() override {
        EngineTest::SetUp();
        m_spRoot = new NiNode;
        m_pkA = new NiNode;
        m_pkB = new NiNode;
        m_pkA1 = new StateLeaf;
        m_pkA2 = new StateLeaf;
        m_pkB1 = new StateLeaf;
        m_spRoot->AttachChild(m_pkA);
        m_spRoot->AttachChild(m_pkB);
        m_pkA->AttachChild(m_pkA1);
        m_pkA->AttachChild(m_pkA2);
        m_pkB->AttachChild(m_pkB1);
    }
    void TearDown() override {
        // Only the root is held by a smart pointer, so this releases the whole tree before the
        // base fixture tears down. The raw node and leaf pointers must not be used after it.
        m_spRoot = nullptr;
        EngineTest::TearDown();
    }

    // Lists the lights' indexes in the order the state holds them. The state must not be null,
    // which is what UpdateEffects leaves on a tree without effects.
    static std::vector<std::int32_t> LightIndexes(const NiDynamicEffectState* state) {
        std::vector<std::int32_t> indexes;
        // GetNextLight returns the light at pos and moves pos on, so the loop has no step of its
        // own and ends when pos runs out.
        for (auto pos = state->GetLightHeadPos(); pos;) {
            indexes.push_back(state->GetNextLight(pos)->GetIndex());
        }
        return indexes;
    }

    NiNodePtr m_spRoot;
    // Borrowed pointers: the tree owns these objects, so they are good only while they stay
    // attached under m_spRoot.
    NiNode* m_pkA = nullptr;
    NiNode* m_pkB = nullptr;
    StateLeaf* m_pkA1 = nullptr;
    StateLeaf* m_pkA2 = nullptr;
    StateLeaf* m_pkB1 = nullptr;
};

TEST_F(NiRenderStateTest, ATreeWithoutPropertiesGivesEveryLeafTheSharedDefaults) {
    m_spRoot->UpdateProperties();
    ASSERT_NE(m_pkA1->m_spProperties, nullptr);
    // One state object for the whole unchanged tree.
    EXPECT_EQ(m_pkA1->m_spProperties, m_pkB1->m_spProperties);
    // Type numbers double as slot numbers, from 0 to MAX_TYPES - 1. Each slot must hold the very
    // default object, not an equal one.
    for (int type = 0; type < NiProperty::MAX_TYPES; ++type) {
        NiProperty* property = m_pkA1->m_spProperties->GetProperty(type);
        ASSERT_NE(property, nullptr) << type;
        EXPECT_EQ(property, NiPropertyState::GetDefaultProperty(type));
        EXPECT_EQ(property->GetType(), type);
    }
}

TEST_F(NiRenderStateTest, APropertyChangesOnlyItsSlotForItsOwnSubtree) {
    NiPointer<NiMaterialProperty> material = new NiMaterialProperty;
    m_pkA->AddProperty(material);
    m_spRoot->UpdateProperties();
    const NiPropertyState* underA = m_pkA1->m_spProperties;
    const NiPropertyState* underB = m_pkB1->m_spProperties;
    EXPECT_EQ(m_pkA2->m_spProperties.Get(), underA);
    EXPECT_NE(underA, underB);
    // The state under A is a new object, but only its material slot differs. The loop below checks
    // that the other slots still point to the same properties as under B, so copying a state does
    // not copy its properties.
    EXPECT_EQ(underA->GetMaterial(), material.Get());
    EXPECT_EQ(underB->GetMaterial(), NiPropertyState::GetDefaultProperty(NiProperty::MATERIAL));
    for (int type = 0; type < NiProperty::MAX_TYPES; ++type) {
        if (type != NiProperty::MATERIAL) {
            EXPECT_EQ(underA->GetProperty(type), underB->GetProperty(type)) << type;
        }
    }
}

TEST_F(NiRenderStateTest, ALaterPropertyOfATypeWinsAndALeafsOwnPropertyCopiesTheState) {
    NiPointer<NiAlphaProperty> older = new NiAlphaProperty;
    NiPointer<NiAlphaProperty> newer = new NiAlphaProperty;
    // The list runs newest first; the state takes them head to tail.
    m_pkB->AddProperty(older);
    m_pkB->AddProperty(newer);
    NiPointer<NiMaterialProperty> own = new NiMaterialProperty;
    m_pkA2->AddProperty(own);
    m_spRoot->UpdateProperties();
    // B's list reads newer, older. The state takes newer first and older then overwrites the same
    // slot, so the property added first is the one that stays.
    EXPECT_EQ(m_pkB1->m_spProperties->GetAlpha(), older.Get());
    // A leaf with a property of its own gets a copy of the state. Writing the material into the
    // state shared with a1 would change that leaf too.
    EXPECT_NE(m_pkA2->m_spProperties, m_pkA1->m_spProperties);
    EXPECT_EQ(m_pkA2->m_spProperties->GetMaterial(), own.Get());
    EXPECT_NE(m_pkA1->m_spProperties->GetMaterial(), own.Get());
}

TEST_F(NiRenderStateTest, UpdatingASubtreeStartsFromItsAncestorsProperties) {
    NiPointer<NiMaterialProperty> material = new NiMaterialProperty;
    m_spRoot->AddProperty(material);
    // The update starts at A, not at the root, so A has to gather the root's material from its
    // ancestors before passing a state down.
    m_pkA->UpdateProperties();
    EXPECT_EQ(m_pkA1->m_spProperties->GetMaterial(), material.Get());
    EXPECT_EQ(m_pkB1->m_spProperties, nullptr); // outside the updated subtree
    // The accumulated state is a fresh object the caller may change.
    NiPropertyStatePtr state = m_pkA->GetPropertyState();
    EXPECT_EQ(state->GetMaterial(), material.Get());
    EXPECT_NE(state, m_pkA1->m_spProperties);
}

TEST_F(NiRenderStateTest, ARootWithoutEffectsGivesNoEffectState) {
    m_spRoot->UpdateEffects();
    // Unlike properties, effects have no shared default: null stands for no effects, and readers
    // of m_spEffects have to allow for it.
    EXPECT_EQ(m_pkA1->m_spEffects, nullptr);
    EXPECT_EQ(m_pkB1->m_spEffects, nullptr);
}

TEST_F(NiRenderStateTest, AnUnaffectedNodeKeepsALightFromItsSubtreeOnly) {
    NiPointer<NiPointLight> light = new NiPointLight;
    m_spRoot->AttachEffect(light);
    // The light stays attached to the root, and only A's subtree is excluded from it.
    light->AttachUnaffectedNode(m_pkA);
    m_spRoot->UpdateEffects();
    ASSERT_NE(m_pkB1->m_spEffects, nullptr);
    EXPECT_EQ(m_pkB1->m_spEffects->GetLightCount(), 1u);
    // A state exists here but is empty, because A started from the inherited one and took the
    // light out. That differs from the null of a tree without any effects.
    ASSERT_NE(m_pkA1->m_spEffects, nullptr);
    EXPECT_EQ(m_pkA1->m_spEffects->GetLightCount(), 0u);
    EXPECT_EQ(m_pkA1->m_spEffects, m_pkA2->m_spEffects);
    // The node that drops the light made its own copy: the inherited state keeps it.
    EXPECT_NE(m_pkA1->m_spEffects, m_pkB1->m_spEffects);
    EXPECT_TRUE(m_pkB1->m_spEffects->Contains(light));
}

TEST_F(NiRenderStateTest, EffectsOfAChildNodeAddToACopyOfTheInheritedState) {
    // The ambient light is made before the sun and is expected first in the list below, since
    // lights are held by index and not by where they hang.
    NiPointer<NiAmbientLight> ambient = new NiAmbientLight;
    NiPointer<NiDirectionalLight> sun = new NiDirectionalLight;
    m_spRoot->AttachEffect(ambient);
    m_pkB->AttachEffect(sun);
    m_spRoot->UpdateEffects();
    EXPECT_EQ(LightIndexes(m_pkA1->m_spEffects), std::vector<std::int32_t>{ambient->GetIndex()});
    // The extra parentheses keep the comma between the two indexes from splitting the macro's
    // arguments; the single-element list above needs none.
    EXPECT_EQ(LightIndexes(m_pkB1->m_spEffects),
              (std::vector<std::int32_t>{ambient->GetIndex(), sun->GetIndex()}));
    // The effect state of a node asked directly: its ancestors' and its own.
    NiDynamicEffectStatePtr state = m_pkB->GetEffectState();
    EXPECT_EQ(state->GetLightCount(), 2u);
}

TEST_F(NiRenderStateTest, LightsAreHeldInIndexOrderEachOnce) {
    NiPointer<NiPointLight> lights[10];
    for (auto& light : lights) {
        light = new NiPointLight;
    }
    NiDynamicEffectStatePtr state = new NiDynamicEffectState;
    // Added as 5, 2, 9, 2, the lights come out as 2, 5, 9: each is put in at its index, and the
    // second 2 changes nothing.
    for (int i : {5, 2, 9, 2}) {
        state->AddEffect(lights[i]);
    }
    EXPECT_EQ(LightIndexes(state),
              (std::vector<std::int32_t>{lights[2]->GetIndex(), lights[5]->GetIndex(),
                                         lights[9]->GetIndex()}));
    state->RemoveEffect(lights[5]);
    // Adding null is ignored, so after 5 has gone the list is still 2, 9.
    state->AddEffect(nullptr);
    EXPECT_EQ(LightIndexes(state),
              (std::vector<std::int32_t>{lights[2]->GetIndex(), lights[9]->GetIndex()}));
    NiDynamicEffectStatePtr copy = state->Copy();
    EXPECT_EQ(LightIndexes(copy), LightIndexes(state));
    EXPECT_FALSE(copy->HasTextureEffects());
}

TEST_F(NiRenderStateTest, TextureEffectsGoByModeAndTheFlagFollowsWhatRemains) {
    NiPointer<NiTextureEffect> shadow = new NiTextureEffect;
    shadow->SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
    NiPointer<NiTextureEffect> environment = new NiTextureEffect;
    environment->SetTextureType(NiTextureEffect::ENVIRONMENT_MAP);
    NiPointer<NiTextureEffect> fog = new NiTextureEffect;
    fog->SetTextureType(NiTextureEffect::FOG_MAP);
    NiDynamicEffectStatePtr state = new NiDynamicEffectState;
    state->AddEffect(shadow);
    state->AddEffect(environment);
    state->AddEffect(fog);
    EXPECT_TRUE(state->HasTextureEffects());
    // Projected shadows and lights are counted separately, while the environment map and the fog
    // map are each read back as a single object.
    EXPECT_EQ(state->GetProjShadowCount(), 1u);
    EXPECT_EQ(state->GetProjLightCount(), 0u);
    EXPECT_EQ(state->GetEnvironmentMap(), environment.Get());
    EXPECT_EQ(state->GetFogMap(), fog.Get());
    state->RemoveEffect(shadow);
    state->RemoveEffect(environment);
    // The fog map is still there, so the flag has to stay set. Removing an effect must look at
    // what is left, not just clear the flag.
    EXPECT_TRUE(state->HasTextureEffects());
    state->RemoveEffect(fog);
    EXPECT_FALSE(state->HasTextureEffects());
    EXPECT_EQ(state->GetFogMap(), nullptr);
}

} // namespace
