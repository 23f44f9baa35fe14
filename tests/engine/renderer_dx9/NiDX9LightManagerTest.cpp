// The light manager over the null device: which lights reach which device slots, the
// ambient sum, the material colour sources and the light-index allocator.

#include "StateManagerFixture.h"
#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiPointLight.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiVertexColorProperty.h"

#include <vector>

namespace {

// Feeds hand-built effect states to the light manager's ApplyLighting and checks the result from
// two sides: what the manager remembers (entries, active count, used indices) and which calls the
// device log received. Most checks run against one shared effect state, filled through the Add
// helpers and sent by Apply, while a few build a second state to show what changes between two
// sets. SetUp starts the renderer before lights are added. TearDown has to let go of the effect
// state and the lights before the base fixture shuts down. The log keeps growing within a test, so
// call counts are cumulative unless the test clears it.
class LightManagerTest : public StateManagerTest {
protected:
    void SetUp() override {
        StateManagerTest::SetUp();
        // A fatal failure inside SetUp makes the test framework skip the test body, so no test
        // runs with a renderer that did not start. TearDown still runs.
        ASSERT_TRUE(Start());
        // This pair is the neutral starting point: lighting on, every colour source taken from the
        // material and the lights active, as the last row of
        // VertexColourModesChooseLightingAndSources shows. Under LIGHTING_E with SOURCE_IGNORE no
        // light would be active and the slot tests would count nothing.
        m_spColours->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
        m_spColours->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    }
    void TearDown() override {
        // Members of the fixture would otherwise live until its destructor, which runs after
        // TearDown. Destroying a light makes the renderer purge it, so both holders are emptied
        // while the base fixture is still intact.
        m_spEffects = nullptr;
        m_kLights.clear();
        StateManagerTest::TearDown();
    }

    // The returned pointer is borrowed. The local smart pointer ends with the call, and the
    // reference pushed into m_kLights keeps the light alive until TearDown or until a test clears
    // the vector.
    NiPointLight* AddPointLight(float dimmer = 1.0f) {
        NiPointer<NiPointLight> light = new NiPointLight;
        light->SetDimmer(dimmer);
        m_spEffects->AddEffect(light);
        m_kLights.push_back(NiLightPtr(light.Get()));
        return light;
    }
    // Ownership is as in AddPointLight. The dimmer keeps its default here, so a test that wants
    // another one sets it through the returned pointer before Apply.
    NiAmbientLight* AddAmbientLight(const NiColor& colour) {
        NiPointer<NiAmbientLight> light = new NiAmbientLight;
        light->SetAmbientColor(colour);
        m_spEffects->AddEffect(light);
        m_kLights.push_back(NiLightPtr(light.Get()));
        return light;
    }
    // Passes no texturing property, so the outcome depends on the lights and the vertex colour
    // modes alone. ReplaceTexturingSwitchesLightingOffAndKeepsTheLights calls ApplyLighting itself
    // because it needs one.
    void Apply() { m_pkLights->ApplyLighting(m_spEffects, nullptr, m_spColours); }

    // A new fixture object is built for each test, so every test begins with an empty effect state
    // of its own.
    NiPointer<NiDynamicEffectState> m_spEffects = new NiDynamicEffectState;
    NiPointer<NiVertexColorProperty> m_spColours = new NiVertexColorProperty;
    // Holds the lights in the order they were added, so m_kLights[i] is the i-th light. Clearing
    // it is also how a test destroys them.
    std::vector<NiLightPtr> m_kLights;
};

TEST_F(LightManagerTest, OnlyTheFirstEightOfTenPointLightsAreEnabled) {
    for (int i = 0; i < 10; ++i) {
        AddPointLight();
    }
    Apply();
    // Ten lights are offered and eight reach the device: one SetLight and one LightEnable for each
    // accepted light, none for the other two.
    EXPECT_EQ(Calls("SetLight("), 8u);
    EXPECT_EQ(Calls("LightEnable("), 8u);
    EXPECT_EQ(m_pkLights->GetActiveCount(), 8u);
    for (int i = 0; i < 10; ++i) {
        // Acceptance follows the order of adding: lights 0 to 7 have an entry, 8 and 9 get none at
        // all, not even a disabled one.
        EXPECT_EQ(m_pkLights->GetEntry(m_kLights[i]) != nullptr, i < 8) << i;
    }
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_LIGHTING), 1u);
    // Point lights add nothing to the ambient sum here, which stays black with full alpha.
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_AMBIENT), 0xFF000000u);
}

TEST_F(LightManagerTest, DimLightsAndSwitchedOffLightsAreSkipped) {
    // The two dimmers bracket the cut-off: 0.005 is skipped and 0.01 is kept, so the limit lies
    // above the first and no higher than the second.
    NiPointLight* dim = AddPointLight(0.005f);
    NiPointLight* faint = AddPointLight(0.01f);
    NiPointLight* off = AddPointLight();
    // This light has the helper's full dimmer of 1, so the switch alone is what keeps it out.
    off->SetSwitchState(false);
    Apply();
    EXPECT_EQ(m_pkLights->GetEntry(dim), nullptr);
    EXPECT_NE(m_pkLights->GetEntry(faint), nullptr);
    EXPECT_EQ(m_pkLights->GetEntry(off), nullptr);
    EXPECT_EQ(m_pkLights->GetActiveCount(), 1u);
}

TEST_F(LightManagerTest, TwoAmbientLightsOfPointSixSaturateTheAmbientColour) {
    AddAmbientLight(NiColor(0.6f, 0.6f, 0.6f));
    AddAmbientLight(NiColor(0.6f, 0.6f, 0.6f));
    Apply();
    // Each component sums to 0.6 + 0.6 = 1.2 and is held at 1.0, giving 0xFF. Without the limit,
    // 1.2 x 255 = 306 would not fit in its byte.
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_AMBIENT), 0xFFFFFFFFu);
    // Ambient lights go into the render state and take no device slot.
    EXPECT_EQ(Calls("SetLight("), 0u);
}

TEST_F(LightManagerTest, AmbientComponentsAreTruncatedAndScaledByTheDimmer) {
    NiAmbientLight* ambient = AddAmbientLight(NiColor(1.0f, 0.5f, 0.2f));
    // The dimmer is set after the light joined the effect state, yet before Apply, which is when
    // the sum is formed. Two of the halves below tell truncation from rounding: 127.5 and 25.5
    // would round up to 0x80 and 0x1A.
    ambient->SetDimmer(0.5f);
    Apply();
    // 127.5 -> 0x7F, 63.75 -> 0x3F, 25.5 -> 0x19.
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_AMBIENT), 0xFF7F3F19u);
}

TEST_F(LightManagerTest, TheSameEffectStateTouchesTheDeviceOnce) {
    AddPointLight();
    Apply();
    // The whole log is compared, not just the light calls, so the second Apply must not send a
    // render state either.
    const std::size_t calls = m_spLog->GetLines().size();
    Apply();
    EXPECT_EQ(m_spLog->GetLines().size(), calls);

    // A frame start switches the lights off; the next geometry enables them again.
    m_pkLights->DisableActiveLights();
    EXPECT_EQ(Calls("LightEnable(0, 0)"), 1u);
    Apply();
    // The log was not cleared: one of the two enables comes from the first Apply, the other from
    // this one.
    EXPECT_EQ(Calls("LightEnable(0, 1)"), 2u);
    EXPECT_EQ(Calls("SetLight("), 1u); // the revision did not change

    // A changed light value raises the revision, so the light is sent again.
    m_kLights[0]->SetDiffuseColor(NiColor(1.0f, 0.0f, 0.0f));
    // Switching the lights off makes the next Apply work through the same effect state again, as
    // after a frame start. The light's new revision then costs the second SetLight, where the
    // earlier pass needed only the enable.
    m_pkLights->DisableActiveLights();
    Apply();
    EXPECT_EQ(Calls("SetLight("), 2u);
}

TEST_F(LightManagerTest, AFrameStartsWithTheLightsOff) {
    AddPointLight();
    Apply();
    // From here on the log holds only what BeginFrame sends, so the single disable below is its
    // own doing.
    m_spLog->Clear();
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_EQ(Calls("LightEnable(0, 0)"), 1u);
    EXPECT_EQ(m_pkLights->GetActiveCount(), 0u);
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
}

TEST_F(LightManagerTest, LightsLeavingTheSetAreDisabled) {
    AddPointLight();
    NiPointLight* second = AddPointLight();
    Apply();
    NiPointer<NiDynamicEffectState> fewer = new NiDynamicEffectState;
    // The smaller set holds the second light, which already has its slot. Only the first one, at
    // index 0, has to go.
    fewer->AddEffect(second);
    m_spLog->Clear();
    m_pkLights->ApplyLighting(fewer, nullptr, m_spColours);
    EXPECT_EQ(Calls("LightEnable(0, 0)"), 1u);
    // One LightEnable call in total, the disable counted above: the light that stays is not
    // enabled a second time.
    EXPECT_EQ(Calls("LightEnable("), 1u);
    EXPECT_EQ(m_pkLights->GetActiveCount(), 1u);
}

TEST_F(LightManagerTest, ANewStateWhereAFreedOneWasIsNotTakenForIt) {
    NiPointLight* first = AddPointLight();
    Apply();
    // The allocator hands a freed block of the same size straight back: without the
    // manager holding the state it handled, the next one would sit at its address.
    NiPointer<NiPointLight> second = new NiPointLight;
    // The old state is let go before the new one is allocated. Assigning the new state directly
    // would build it while the old one still lived, so the two could not share an address and the
    // case would not arise.
    m_spEffects = nullptr;
    m_spEffects = new NiDynamicEffectState;
    m_spEffects->AddEffect(second);
    Apply();
    EXPECT_EQ(m_pkLights->GetActiveCount(), 1u);
    ASSERT_NE(m_pkLights->GetEntry(second), nullptr);
    EXPECT_TRUE(m_pkLights->GetEntry(second)->m_bEnabled);
    const auto* old = m_pkLights->GetEntry(first);
    // Either outcome is accepted for the old light, which m_kLights still keeps alive: its entry
    // may be gone or may remain switched off. What matters is that it no longer shines.
    EXPECT_TRUE(old == nullptr || !old->m_bEnabled);
}

TEST_F(LightManagerTest, ReplaceTexturingSwitchesLightingOffAndKeepsTheLights) {
    AddPointLight();
    Apply();
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty;
    NiTexturePtr base = static_cast<NiTexture*>(NiSourceTexture::CreateObject());
    texturing->SetBaseTexture(base);
    // In replace mode the texture takes the place of the lit colour, so lighting is switched off
    // as a whole through one render state.
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    m_spLog->Clear();
    m_pkLights->ApplyLighting(m_spEffects, texturing, m_spColours);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_LIGHTING), 0u);
    // The light's own enable is left alone and it still counts as active, so going back to lit
    // geometry does not have to enable it again.
    EXPECT_EQ(Calls("LightEnable("), 0u);
    EXPECT_EQ(m_pkLights->GetActiveCount(), 1u);
}

TEST_F(LightManagerTest, VertexColourModesChooseLightingAndSources) {
    AddPointLight();
    // One row gives the two vertex colour modes and the states expected from them.
    // m_uiAmbientDiffuse serves for both the ambient and the diffuse source, which change together
    // in these cases.
    struct Case {
        std::uint32_t m_uiLighting;
        std::uint32_t m_uiSource;
        std::uint32_t m_uiLightingState;
        std::uint32_t m_uiEmissive;
        std::uint32_t m_uiAmbientDiffuse;
        // Separate from the lighting state: in the third row lighting is off while the light still
        // counts as active, and in the fourth it is the other way round.
        std::uint32_t m_uiActive;
    };
    static constexpr Case kCases[] = {
        {NiVertexColorProperty::LIGHTING_E_A_D, NiVertexColorProperty::SOURCE_AMB_DIFF, 1,
         D3DMCS_MATERIAL, D3DMCS_COLOR1, 1},
        {NiVertexColorProperty::LIGHTING_E_A_D, NiVertexColorProperty::SOURCE_EMISSIVE, 1,
         D3DMCS_COLOR1, D3DMCS_MATERIAL, 1},
        // Emissive-only lighting from the vertex colour: no lighting at all.
        {NiVertexColorProperty::LIGHTING_E, NiVertexColorProperty::SOURCE_EMISSIVE, 0,
         D3DMCS_COLOR1, D3DMCS_MATERIAL, 1},
        // Lit, without lights and with a black ambient; the emissive source goes back.
        {NiVertexColorProperty::LIGHTING_E, NiVertexColorProperty::SOURCE_IGNORE, 1,
         D3DMCS_MATERIAL, D3DMCS_MATERIAL, 0},
        {NiVertexColorProperty::LIGHTING_E_A_D, NiVertexColorProperty::SOURCE_IGNORE, 1,
         D3DMCS_MATERIAL, D3DMCS_MATERIAL, 1},
    };
    // Nothing is reset between rows, so the order of the table matters. The fourth row proves that
    // the emissive source left at COLOR1 by the third goes back to the material, and the last that
    // the dropped light is enabled again.
    for (const Case& c : kCases) {
        m_spColours->SetLightingMode(c.m_uiLighting);
        m_spColours->SetSourceMode(c.m_uiSource);
        Apply();
        EXPECT_EQ(m_pkState->GetRenderState(D3DRS_LIGHTING), c.m_uiLightingState) << c.m_uiSource;
        EXPECT_EQ(m_pkState->GetRenderState(D3DRS_EMISSIVEMATERIALSOURCE), c.m_uiEmissive);
        EXPECT_EQ(m_pkState->GetRenderState(D3DRS_AMBIENTMATERIALSOURCE), c.m_uiAmbientDiffuse);
        EXPECT_EQ(m_pkState->GetRenderState(D3DRS_DIFFUSEMATERIALSOURCE), c.m_uiAmbientDiffuse);
        EXPECT_EQ(m_pkLights->GetActiveCount(), c.m_uiActive) << c.m_uiSource;
    }
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_AMBIENT), 0xFF000000u);
}

TEST_F(LightManagerTest, EntriesFollowTheLightsKind) {
    NiPointer<NiSpotLight> spot = new NiSpotLight;
    spot->SetSpotAngle(45.0f);
    spot->SetSpotExponent(2.0f);
    spot->SetDiffuseColor(NiColor(1.0f, 0.0f, 0.0f));
    spot->SetDimmer(0.5f);
    spot->SetConstantAttenuation(1.0f);
    spot->SetLinearAttenuation(0.0f);
    spot->SetQuadraticAttenuation(0.25f);
    spot->SetTranslate(NiPoint3(1.0f, 2.0f, 3.0f));
    // Update carries the translation set above into the light's world transform, so it must follow
    // SetTranslate and precede Apply for Position.y to come out as 2.
    spot->Update(0.0f);
    NiPointer<NiDirectionalLight> directional = new NiDirectionalLight;
    directional->Update(0.0f);
    m_spEffects->AddEffect(spot);
    m_spEffects->AddEffect(directional);
    Apply();
    const auto* entry = m_pkLights->GetEntry(spot);
    ASSERT_NE(entry, nullptr);
    const D3DLIGHT9& d3d = entry->m_kD3DLight;
    EXPECT_EQ(d3d.Type, D3DLIGHT_SPOT);
    // The engine's spot angle is half the cone in degrees, Direct3D's Phi the full cone in
    // radians: 2 x 45 degrees is pi / 2, about 1.571.
    EXPECT_FLOAT_EQ(d3d.Phi, 45.0f * 3.14159265f / 90.0f); // the whole cone
    EXPECT_FLOAT_EQ(d3d.Theta, 0.0f);
    EXPECT_FLOAT_EQ(d3d.Falloff, 2.0f);
    // The dimmer scales the colour, 1.0 x 0.5 = 0.5, but not the alpha, which stays 1.
    EXPECT_FLOAT_EQ(d3d.Diffuse.r, 0.5f);
    EXPECT_FLOAT_EQ(d3d.Diffuse.a, 1.0f);
    EXPECT_FLOAT_EQ(d3d.Position.y, 2.0f);
    EXPECT_FLOAT_EQ(d3d.Attenuation2, 0.25f);
    // A range this large is in effect unlimited, so the attenuation factors alone decide how far
    // the light reaches.
    EXPECT_GT(d3d.Range, 1.0e19f);
    const auto* sun = m_pkLights->GetEntry(directional);
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->m_kD3DLight.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_FLOAT_EQ(sun->m_kD3DLight.Direction.x, 1.0f); // the rotation's first column
    // These two lights are held by locals and not by m_kLights, so they are taken out of the
    // shared effect state before they go out of scope.
    m_spEffects->RemoveEffect(spot);
    m_spEffects->RemoveEffect(directional);
}

TEST_F(LightManagerTest, ADestroyedLightLeavesTheDeviceAndFreesItsIndex) {
    AddPointLight();
    Apply();
    ASSERT_EQ(m_pkLights->GetUsedIndexCount(), 1u);
    // The effect state must drop the light first, so that clearing m_kLights below really destroys
    // it.
    m_spEffects->RemoveEffect(m_kLights[0]);
    m_kLights.clear(); // the light is destroyed: the renderer purges it
    EXPECT_EQ(m_pkLights->GetEntryCount(), 0u);
    EXPECT_EQ(m_pkLights->GetActiveCount(), 0u);
    EXPECT_EQ(m_pkLights->GetUsedIndexCount(), 0u);
    // The disable is sent by the destruction itself; no ApplyLighting runs in between.
    EXPECT_EQ(Calls("LightEnable(0, 0)"), 1u);
}

TEST_F(LightManagerTest, AResetDropsEveryLight) {
    AddPointLight();
    AddPointLight();
    Apply();
    // A reset empties the manager's entries and indices together.
    ASSERT_TRUE(m_spRenderer->ResetDevice());
    EXPECT_EQ(m_pkLights->GetEntryCount(), 0u);
    EXPECT_EQ(m_pkLights->GetUsedIndexCount(), 0u);
    // The light is told too: with its renderer value back at 0 it no longer refers to the dropped
    // entry, and the next Apply starts afresh.
    EXPECT_EQ(m_kLights[0]->GetRendererValue(), 0u);
    // Lit again from scratch.
    m_spLog->Clear();
    Apply();
    // Both lights are sent again although neither changed, since their earlier entries went with
    // the reset.
    EXPECT_EQ(Calls("SetLight("), 2u);
}

TEST_F(LightManagerTest, IndexesRunOutWithoutHangingAndComeBackWhenFreed) {
    // All 4,096 indices taken: the next claim fails at once instead of searching forever.
    std::vector<std::uint32_t> claimed;
    for (std::uint32_t i = 0; i < NiDX9LightManager::MAX_INDICES; ++i) {
        // These indices are claimed directly, with no light behind them, so nothing gives them
        // back but the FreeIndex calls further down.
        claimed.push_back(m_pkLights->ClaimIndex());
    }
    EXPECT_EQ(claimed.front(), 0u);
    EXPECT_EQ(claimed.back(), 4095u);
    // The failed claim is compared and not stored, so the claimed list holds real indices only.
    EXPECT_EQ(m_pkLights->ClaimIndex(), NiDX9LightManager::NO_INDEX);

    // A light that finds no index stays dark; nothing reaches the device.
    NiPointLight* light = AddPointLight();
    Apply();
    EXPECT_EQ(m_pkLights->GetEntry(light), nullptr);
    EXPECT_EQ(m_pkLights->GetRefusedCount(), 1u);
    EXPECT_EQ(Calls("SetLight("), 0u);

    // A freed index is found again from the rover, which has wrapped to 0.
    m_pkLights->FreeIndex(17);
    // 4,096 + 5 = 4,101 must not be folded back into the range. If it were, index 5 would be freed
    // as well and the count below would be 4,094 instead of 4,095.
    m_pkLights->FreeIndex(NiDX9LightManager::MAX_INDICES + 5); // ignored
    m_pkLights->FreeIndex(0xFFFFFFFFu);                        // ignored
    EXPECT_EQ(m_pkLights->GetUsedIndexCount(), NiDX9LightManager::MAX_INDICES - 1);
    // The effect state has not changed since the refused attempt, so the lights are switched off
    // to make the next Apply try again.
    m_pkLights->DisableActiveLights();
    Apply();
    ASSERT_NE(m_pkLights->GetEntry(light), nullptr);
    EXPECT_EQ(m_pkLights->GetEntry(light)->m_uiIndex, 17u);
    EXPECT_EQ(Calls("SetLight(17,"), 1u);
    for (std::uint32_t index : claimed) {
        // Index 17 now belongs to the light's entry, which gives it back itself. Freeing it here
        // would offer an index in use to the next claim.
        if (index != 17) {
            m_pkLights->FreeIndex(index);
        }
    }
}

TEST_F(LightManagerTest, AfterManyLightsCameAndWentTheNextReusesAFreedIndex) {
    for (std::uint32_t i = 0; i < NiDX9LightManager::MAX_INDICES; ++i) {
        NiPointer<NiPointLight> light = new NiPointLight;
        NiPointer<NiDynamicEffectState> effects = new NiDynamicEffectState;
        effects->AddEffect(light);
        m_pkLights->ApplyLighting(effects, nullptr, m_spColours);
        // The manager holds the state it handled last, so that state outlives this iteration.
        // Taking the light out keeps it from listing a light that is about to be destroyed, and
        // that destruction frees the index.
        effects->RemoveEffect(light);
    }
    EXPECT_EQ(m_pkLights->GetUsedIndexCount(), 0u);
    NiPointLight* light = AddPointLight();
    Apply();
    ASSERT_NE(m_pkLights->GetEntry(light), nullptr);
    EXPECT_EQ(m_pkLights->GetEntry(light)->m_uiIndex, 0u); // the rover wrapped
}

} // namespace
