// The default shader's pass builder on the null device: each scenario lists the passes it
// must produce, with each pass's blend and each stage's texture and operations.

#include "engine/renderer_dx9/NiD3DDefaultShader.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiTextureEffect.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "tests/engine/renderer_dx9/ShaderTestSupport.h"

#include <functional>
#include <map>

namespace {

using Map = NiTexturingProperty::Map;

// Everything one geometry brings to the shader.
struct Scene {
    // Build packs this count into the buffer's flags; zero stands for geometry without texture
    // coordinates.
    std::uint32_t m_uiTextureSets = 1;
    NiTexturingPropertyPtr m_spTexturing = new NiTexturingProperty;
    NiAlphaPropertyPtr m_spAlpha = new NiAlphaProperty;
    NiFogPropertyPtr m_spFog = new NiFogProperty;
    NiDynamicEffectStatePtr m_spEffects = new NiDynamicEffectState;
    // The same effects in the order they were added, so that a test can change one after adding
    // it, often through back().
    std::vector<NiTextureEffectPtr> m_kEffects;
    // Keyed by address, which works because m_kKeep holds each texture for the scene's lifetime
    // and no address can be used twice.
    std::map<const NiTexture*, char> m_kTags;
    // Must be set before a texture is asked for, as MakeScene does; calling an empty std::function
    // throws.
    std::function<NiTexturePtr()> m_kMakeTexture;

    // Makes a new texture on each call, even for a tag already used. The plain pointer it returns
    // stays valid through the reference in m_kKeep.
    NiTexture* Texture(char tag) {
        NiTexturePtr texture = m_kMakeTexture();
        m_kTags[texture] = tag;
        m_kKeep.push_back(texture);
        return texture;
    }
    void SetMap(unsigned int slot, char tag) {
        m_spTexturing->SetMap(slot, new Map(Texture(tag), 0));
    }
    void SetBump(char tag) {
        auto* bump = new NiTexturingProperty::BumpMap;
        bump->SetTexture(Texture(tag));
        m_spTexturing->SetBumpMap(bump);
    }
    void AddDecal(char tag) {
        // The current count is the next free slot, so repeated calls append: the first decal goes
        // to 0, the second to 1.
        m_spTexturing->SetDecalMap(m_spTexturing->GetDecalMapCount(), new Map(Texture(tag), 0));
    }
    // A clipped effect is expected to bring an extra stage with the clipping texture, which the
    // table shows as 'c'. The effect goes both to the state the shader reads and to m_kEffects.
    void AddEffect(std::uint32_t type, bool clipped, char tag) {
        NiTextureEffectPtr effect = new NiTextureEffect;
        effect->SetTextureType(type);
        effect->SetClippingPlaneEnable(clipped);
        effect->SetEffectTexture(Texture(tag));
        effect->SetTextureCoordGen(NiTextureEffect::WORLD_PARALLEL);
        m_spEffects->AddEffect(effect);
        m_kEffects.push_back(effect);
    }
    std::vector<NiTexturePtr> m_kKeep;
};

// What one texture stage must hold; the position in the list is the stage number.
struct StageExpect {
    char m_cTexture; // '-' none, 'c' the clipping texture, else the tag given to the scene
    std::uint32_t m_uiColorOp;
    std::uint32_t m_uiAlphaOp;
};
// Means that the pass must set no blend factors itself. D3DBLEND values start at one, so zero
// can't be mistaken for a real factor.
constexpr std::uint32_t NO_BLEND = 0;
// Lies outside the D3DBLEND values and is replaced during the comparison by the scene's own mode,
// translated to Direct3D.
constexpr std::uint32_t MAPPED_SRC = 0xFFFF; // the alpha property's source blend
struct PassExpect {
    std::uint32_t m_uiSrc;
    std::uint32_t m_uiDest;
    std::vector<StageExpect> m_kStages;
};
// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores. The set-up function runs on a fresh scene once the renderer
// exists.
struct Case {
    const char* m_pcName;
    const char* m_pcProfile;
    std::function<void(Scene&)> m_kSetup;
    std::vector<PassExpect> m_kPasses;
    // Takes both bump operations out of the profile's caps before the renderer is created.
    bool m_bNoBumpCaps = false;
};

// Short names keep the table readable. As stage operations, SEL1 and SEL2 pass on one argument
// unchanged, while BTA mixes the two by the alpha of the stage's texture.
constexpr std::uint32_t SEL1 = D3DTOP_SELECTARG1;
constexpr std::uint32_t SEL2 = D3DTOP_SELECTARG2;
constexpr std::uint32_t MOD = D3DTOP_MODULATE;
constexpr std::uint32_t ADD = D3DTOP_ADD;
constexpr std::uint32_t BTA = D3DTOP_BLENDTEXTUREALPHA;
constexpr std::uint32_t ONE = D3DBLEND_ONE;
constexpr std::uint32_t ZERO = D3DBLEND_ZERO;
constexpr std::uint32_t SRCCOLOR = D3DBLEND_SRCCOLOR;
constexpr std::uint32_t SRCALPHA = D3DBLEND_SRCALPHA;
constexpr std::uint32_t INVSRCALPHA = D3DBLEND_INVSRCALPHA;

// The table is built once, on the first call, and the reference stays valid until the program
// ends.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"BaseMapOnly",
         "modern",
         [](Scene& s) { s.SetMap(0, 'b'); },
         {{NO_BLEND, NO_BLEND, {{'b', MOD, MOD}}}}},
        {"Replace",
         "modern",
         [](Scene& s) {
             s.SetMap(0, 'b');
             // Replace mode turns the base stage from modulating into selecting its first
             // argument, for colour and alpha alike.
             s.m_spTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
         },
         {{NO_BLEND, NO_BLEND, {{'b', SEL1, SEL1}}}}},
        {"NoTextureCoordinates",
         "modern",
         [](Scene& s) {
             s.SetMap(0, 'b');
             s.SetMap(NiTexturingProperty::GLOW_INDEX, 'G');
             // Without coordinates neither map can be applied, so both vanish and one untextured
             // stage remains.
             s.m_uiTextureSets = 0;
         },
         {{NO_BLEND, NO_BLEND, {{'-', SEL1, SEL1}}}}},
        {"TwoClippedLightsAndBase",
         "modern",
         [](Scene& s) {
             // Each clipped light needs two stages and gets its own pass. The second is added by
             // (one, one), and (zero, source colour) then multiplies the sum by the base map.
             // Where nothing is clipped, lights of 0.25 and 0.5 over a base of 0.5 give (0.25 +
             // 0.5) * 0.5 = 0.375.
             s.SetMap(0, 'b');
             s.AddEffect(NiTextureEffect::PROJECTED_LIGHT, true, 'l');
             s.AddEffect(NiTextureEffect::PROJECTED_LIGHT, true, 'L');
         },
         {{NO_BLEND, NO_BLEND, {{'l', SEL1, SEL2}, {'c', MOD, SEL2}}},
          {ONE, ONE, {{'L', SEL1, SEL2}, {'c', MOD, SEL2}}},
          {ZERO, SRCCOLOR, {{'b', MOD, MOD}}}}},
        {"FogOverThreePassesAddsAFourth",
         "modern",
         [](Scene& s) {
             s.SetMap(0, 'b');
             s.AddEffect(NiTextureEffect::PROJECTED_LIGHT, true, 'l');
             s.AddEffect(NiTextureEffect::PROJECTED_LIGHT, true, 'L');
             // The first three passes are those of the previous case; fog adds an untextured one
             // on top. MultipassFogFogsOnlyPassesThatAddLight checks the fog states behind this.
             s.m_spFog->SetFog(true);
         },
         {{NO_BLEND, NO_BLEND, {{'l', SEL1, SEL2}, {'c', MOD, SEL2}}},
          {ONE, ONE, {{'L', SEL1, SEL2}, {'c', MOD, SEL2}}},
          {ZERO, SRCCOLOR, {{'b', MOD, MOD}}},
          {MAPPED_SRC, ONE, {{'-', SEL1, SEL1}}}}},
        {"SinglePassDecals",
         "modern",
         [](Scene& s) {
             s.SetMap(0, 'b');
             s.AddDecal('D');
             s.AddDecal('E');
             // In replace mode the decals can be laid over the base within one pass, each mixed in
             // by its own alpha, while the alpha operation keeps the value of the stage before.
             s.m_spTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
         },
         {{NO_BLEND, NO_BLEND, {{'b', SEL1, SEL1}, {'D', BTA, SEL2}, {'E', BTA, SEL2}}}}},
        {"ModulatedDecalTakesItsOwnPass",
         "modern",
         [](Scene& s) {
             s.SetMap(0, 'b');
             // The apply mode is left at its default here, which modulates. A decal mixed in after
             // that would escape or distort the modulation, so it is expected in a pass of its
             // own, laid over the frame by its alpha.
             s.AddDecal('D');
         },
         {{NO_BLEND, NO_BLEND, {{'b', MOD, MOD}}}, {SRCALPHA, INVSRCALPHA, {{'D', MOD, MOD}}}}},
        {"DecalsLeftOverJoinOnePass",
         "minimal",
         [](Scene& s) {
             // No pass expected on this profile has more than two stages, so one decal fits beside
             // the base and the other two share a second pass. There the colour of F is mixed over
             // E and the alphas are added: 0.25 and 0.5 cover the frame by 0.75.
             s.SetMap(0, 'b');
             s.AddDecal('D');
             s.AddDecal('E');
             s.AddDecal('F');
             s.m_spTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
         },
         {{NO_BLEND, NO_BLEND, {{'b', SEL1, SEL1}, {'D', BTA, SEL2}}},
          {SRCALPHA, INVSRCALPHA, {{'E', MOD, SEL1}, {'F', BTA, ADD}}}}},
        {"ProjectedShadowJoinsTheFirstPass",
         "modern",
         [](Scene& s) {
             s.SetMap(0, 'b');
             // An unclipped shadow needs no clipping stage and simply darkens the base colour in
             // the same pass.
             s.AddEffect(NiTextureEffect::PROJECTED_SHADOW, false, 's');
         },
         {{NO_BLEND, NO_BLEND, {{'b', MOD, MOD}, {'s', MOD, SEL2}}}}},
        {"ClippedShadowTakesAPass",
         "modern",
         [](Scene& s) {
             s.SetMap(0, 'b');
             // This pass multiplies the frame, where white changes nothing, so the clipping stage
             // adds and lifts the cut-off part towards white. Light passes modulate instead,
             // because black is what changes nothing when a pass is added.
             s.AddEffect(NiTextureEffect::PROJECTED_SHADOW, true, 's');
         },
         {{NO_BLEND, NO_BLEND, {{'b', MOD, MOD}}},
          {ZERO, SRCCOLOR, {{'s', SEL1, SEL2}, {'c', ADD, SEL2}}}}},
        {"EnvironmentBumpGlossOnMinimalDropsGloss",
         "minimal",
         [](Scene& s) {
             s.SetMap(0, 'b');
             s.SetMap(NiTexturingProperty::GLOSS_INDEX, 'g');
             // Bump, environment and gloss together would take three stages. The gloss map is
             // given up here, and the bump stage uses the operation without luminance.
             s.SetBump('u');
             s.AddEffect(NiTextureEffect::ENVIRONMENT_MAP, false, 'e');
         },
         {{NO_BLEND, NO_BLEND, {{'b', MOD, MOD}}},
          {ONE, ONE, {{'u', D3DTOP_BUMPENVMAP, SEL2}, {'e', SEL1, SEL2}}}}},
        {"EnvironmentBumpGlossOnModern",
         "modern",
         [](Scene& s) {
             s.SetMap(0, 'b');
             s.SetMap(NiTexturingProperty::GLOSS_INDEX, 'g');
             // With room for a third stage the gloss map scales the reflection. The base map stays
             // in a pass of its own, so the gloss doesn't touch it, and the reflection is added by
             // (one, one).
             s.SetBump('u');
             s.AddEffect(NiTextureEffect::ENVIRONMENT_MAP, false, 'e');
         },
         {{NO_BLEND, NO_BLEND, {{'b', MOD, MOD}}},
          {ONE,
           ONE,
           {{'u', D3DTOP_BUMPENVMAPLUMINANCE, SEL2}, {'e', SEL1, SEL2}, {'g', MOD, SEL2}}}}},
        {"Glow",
         "modern",
         [](Scene& s) {
             s.SetMap(0, 'b');
             // Glow is added after the base has been modulated, so it stays bright where the base
             // is dark; the alpha of the base stage is kept.
             s.SetMap(NiTexturingProperty::GLOW_INDEX, 'G');
         },
         {{NO_BLEND, NO_BLEND, {{'b', MOD, MOD}, {'G', ADD, SEL2}}}}},
        {"NoBumpCapsNeverAddsABumpStage",
         "modern",
         [](Scene& s) {
             s.SetMap(0, 'b');
             // The bump map is set yet must not turn up in any stage. Without it the environment
             // map needs no neighbouring bump stage and is added within the base pass.
             s.SetBump('u');
             s.AddEffect(NiTextureEffect::ENVIRONMENT_MAP, false, 'e');
         },
         {{NO_BLEND, NO_BLEND, {{'b', MOD, MOD}, {'e', ADD, SEL2}}}},
         true},
        {"DarkMapAndUnclippedLight",
         "modern",
         [](Scene& s) {
             s.SetMap(0, 'b');
             s.SetMap(NiTexturingProperty::DARK_INDEX, 'k');
             // The dark map and the light are summed before the base multiplies them: 0.25 and 0.5
             // over a base of 0.5 come to 0.375. The untextured stage at the end multiplies once
             // more, for colour and alpha.
             s.AddEffect(NiTextureEffect::PROJECTED_LIGHT, false, 'l');
         },
         {{NO_BLEND,
           NO_BLEND,
           {{'k', SEL1, SEL2}, {'l', ADD, SEL2}, {'b', MOD, SEL1}, {'-', MOD, MOD}}}}},
        {"AlphaBlendedDarkDetailBaseOnMinimal",
         "minimal",
         [](Scene& s) {
             s.SetMap(0, 'b');
             s.SetMap(NiTexturingProperty::DARK_INDEX, 'k');
             s.SetMap(NiTexturingProperty::DETAIL_INDEX, 'd');
             // Blending makes the base map's alpha matter in the first pass, so the map is listed
             // twice. The first pass modulates its alpha and leaves the colour alone; the second
             // multiplies the frame by its colour and the doubled detail map.
             s.m_spAlpha->SetAlphaBlending(true);
             s.m_spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
         },
         // The first pass keeps its last stage for the base map's alpha.
         {{NO_BLEND, NO_BLEND, {{'k', MOD, SEL2}, {'b', SEL2, MOD}}},
          {ZERO, SRCCOLOR, {{'b', SEL1, SEL1}, {'d', D3DTOP_MODULATE2X, SEL2}}}}},
    };
    return cases;
}

class DefaultShaderFixture : public ShaderTest {
protected:
    // Gives null if the renderer's default shader is of another type, so the parameterised test
    // checks it before use.
    NiD3DDefaultShader* Shader() const {
        return NiDynamicCast<NiD3DDefaultShader>(m_spRenderer->GetDefaultShader());
    }

    // Builds the passes of the scene; returns UpdatePipeline's result.
    std::uint32_t Build(Scene& scene) {
        // Zero is success and std::uint32_t(-1) a refusal. The scene's three properties go into
        // the fixture's own state, so a second Build in the same test replaces them.
        m_kProperties.SetProperty(scene.m_spTexturing);
        m_kProperties.SetProperty(scene.m_spAlpha);
        m_kProperties.SetProperty(scene.m_spFog);
        m_kBuffer.SetFlags(scene.m_uiTextureSets << NiDX9GeometryBufferData::TEXTURE_SET_SHIFT);
        return Shader()->UpdatePipeline(nullptr, nullptr, &m_kBuffer, &m_kProperties,
                                        scene.m_spEffects, NiTransform(), NiBound());
    }

    Scene MakeScene() {
        Scene scene;
        // The returned pointer takes its own reference before the temporary from MakeTexture is
        // destroyed, so the texture survives the handover.
        scene.m_kMakeTexture = [] { return NiTexturePtr(MakeTexture(4, 4, false).Get()); };
        return scene;
    }

    NiPropertyState m_kProperties;
    NiDX9GeometryBufferData m_kBuffer;
};

class DefaultShaderPassTest : public DefaultShaderFixture,
                              public ::testing::WithParamInterface<Case> {};

// Creates the renderer for the row's profile, builds the scene and compares the result pass by
// pass and stage by stage. Pass and stage counts are asserted first, so the loops don't index
// beyond what was built.
TEST_P(DefaultShaderPassTest, BuildsTheListedPasses) {
    const Case& c = GetParam();
    UseProfile(c.m_pcProfile);
    if (c.m_bNoBumpCaps) {
        m_kProfile.m_kCaps.TextureOpCaps &=
            ~(D3DTEXOPCAPS_BUMPENVMAP | D3DTEXOPCAPS_BUMPENVMAPLUMINANCE);
        // Must come before CreateWindowed: the shader's bump operation, checked just below,
        // depends on the caps the renderer finds.
        Install();
    }
    ASSERT_NE(CreateWindowed(), nullptr);
    ASSERT_NE(Shader(), nullptr);
    if (c.m_bNoBumpCaps) {
        EXPECT_EQ(Shader()->GetBumpOp(), std::uint32_t(D3DTOP_DISABLE));
    }
    Scene scene = MakeScene();
    c.m_kSetup(scene);
    ASSERT_EQ(Build(scene), 0u);

    NiD3DDefaultShader* shader = Shader();
    ASSERT_EQ(shader->GetPassCount(), c.m_kPasses.size());
    for (std::uint32_t p = 0; p < c.m_kPasses.size(); ++p) {
        SCOPED_TRACE("pass " + std::to_string(p));
        const PassExpect& want = c.m_kPasses[p];
        NiD3DPass* pass = shader->GetPass(p);
        ASSERT_NE(pass, nullptr);
        const NiD3DRenderStateGroup* group = pass->GetRenderStateGroup();
        std::uint32_t src = 0;
        std::uint32_t dest = 0;
        bool save = false;
        // True only if the pass has a state group and the group holds that state; a missing group
        // counts as no blend.
        const bool hasSrc = group && group->GetRenderState(D3DRS_SRCBLEND, src, save);
        const bool hasDest = group && group->GetRenderState(D3DRS_DESTBLEND, dest, save);
        if (want.m_uiSrc == NO_BLEND) {
            // A pass that sets just one of the two factors fails here as well.
            EXPECT_FALSE(hasSrc || hasDest);
        } else {
            const std::uint32_t wantSrc =
                want.m_uiSrc == MAPPED_SRC
                    ? State()->GetD3DBlend(scene.m_spAlpha->GetSrcBlendMode())
                    : want.m_uiSrc;
            EXPECT_TRUE(hasSrc && hasDest);
            EXPECT_EQ(src, wantSrc);
            EXPECT_EQ(dest, want.m_uiDest);
            std::uint32_t enable = 0;
            EXPECT_TRUE(group->GetRenderState(D3DRS_ALPHABLENDENABLE, enable, save));
            EXPECT_EQ(enable, 1u);
            // The flag was last written by the query for ALPHABLENDENABLE, so it is that state
            // which must be marked for saving.
            EXPECT_TRUE(save);
        }
        ASSERT_EQ(pass->GetStageCount(), want.m_kStages.size());
        for (std::uint32_t i = 0; i < want.m_kStages.size(); ++i) {
            SCOPED_TRACE("stage " + std::to_string(i));
            NiD3DTextureStage* raw = pass->GetStage(i);
            ASSERT_NE(raw, nullptr);
            // The smart pointer takes its reference before the one from GetStage is dropped; the
            // other way round the stage could be freed in between.
            NiD3DTextureStagePtr stage = raw;
            raw->DecRefCount(); // GetStage added one
            const NiTexture* texture = stage->GetTexture();
            char tag = '-';
            // The clipping texture belongs to the renderer and not to the scene, so it has no tag
            // and is recognised by its address.
            if (texture == m_spRenderer->GetDefaultShaderFallbackTexture()) {
                tag = 'c';
            } else if (texture) {
                // An unknown texture shows as '?' and matches no row. Asking count first keeps the
                // lookup from adding an entry to the map.
                tag = scene.m_kTags.count(texture) ? scene.m_kTags[texture] : '?';
            }
            EXPECT_EQ(tag, want.m_kStages[i].m_cTexture);
            // No D3DTOP value is zero, so an operation that the stage leaves unset can't match by
            // chance.
            std::uint32_t colorOp = 0;
            std::uint32_t alphaOp = 0;
            stage->GetTextureStageGroup()->GetStageState(D3DTSS_COLOROP, colorOp, save);
            stage->GetTextureStageGroup()->GetStageState(D3DTSS_ALPHAOP, alphaOp, save);
            EXPECT_EQ(colorOp, want.m_kStages[i].m_uiColorOp);
            EXPECT_EQ(alphaOp, want.m_kStages[i].m_uiAlphaOp);
        }
    }
}

// Each row becomes a test of its own, so one failing scenario doesn't hide the others.
INSTANTIATE_TEST_SUITE_P(Scenarios, DefaultShaderPassTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.m_pcName);
                         });

// Life cycle, inputs and the rules that the scenario table does not show.
class DefaultShaderTest : public DefaultShaderFixture {};

// Reads one state of a stage and gives back the reference that GetStage added. If there is no such
// stage the filler value is returned, which makes a comparison fail instead of crashing.
std::uint32_t StageState(NiD3DPass* pass, std::uint32_t index, std::uint32_t state) {
    NiD3DTextureStage* stage = pass->GetStage(index);
    std::uint32_t value = 0xDEADBEEF;
    bool save = false;
    if (stage) {
        stage->GetTextureStageGroup()->GetStageState(state, value, save);
        stage->DecRefCount();
    }
    return value;
}

// The counterpart for render states, returning the same filler if the pass has no state group. The
// group is only borrowed, so nothing is released.
std::uint32_t PassState(NiD3DPass* pass, std::uint32_t state) {
    std::uint32_t value = 0xDEADBEEF;
    bool save = false;
    if (pass->GetRenderStateGroup()) {
        pass->GetRenderStateGroup()->GetRenderState(state, value, save);
    }
    return value;
}

// Creating the renderer must be enough to get an initialised shader. A null buffer or a null
// property state is refused with std::uint32_t(-1), and no pass is left behind.
TEST_F(DefaultShaderTest, RendererMakesItAndMissingInputsRefuse) {
    ASSERT_NE(CreateWindowed(), nullptr);
    ASSERT_NE(Shader(), nullptr);
    EXPECT_TRUE(Shader()->IsInitialized());
    EXPECT_TRUE(Shader()->GetBlendTextureAlpha());
    EXPECT_EQ(Shader()->GetBumpOp(), std::uint32_t(D3DTOP_BUMPENVMAPLUMINANCE));
    NiPropertyState properties;
    EXPECT_EQ(Shader()->UpdatePipeline(nullptr, nullptr, nullptr, &properties, nullptr,
                                       NiTransform(), NiBound()),
              std::uint32_t(-1));
    EXPECT_EQ(Shader()->UpdatePipeline(nullptr, nullptr, &m_kBuffer, nullptr, nullptr,
                                       NiTransform(), NiBound()),
              std::uint32_t(-1));
    EXPECT_EQ(Shader()->GetPassCount(), 0u);
}

TEST_F(DefaultShaderTest, TextureCoordinateIndexIsClampedToTheGeometrysSets) {
    ASSERT_NE(CreateWindowed(), nullptr);
    Scene scene = MakeScene();
    scene.SetMap(0, 'b');
    // Set 5 of geometry with two sets becomes 1, the last one there is.
    scene.m_spTexturing->GetBaseMap()->SetTextureIndex(5);
    scene.m_uiTextureSets = 2;
    ASSERT_EQ(Build(scene), 0u);
    EXPECT_EQ(StageState(Shader()->GetPass(0), 0, D3DTSS_TEXCOORDINDEX), 1u);
}

// The shader sorts a state's effects into lists by type and clipping and reuses them while the
// same state is passed. This test follows the lists through a first build, a repeated build and a
// new frame.
TEST_F(DefaultShaderTest, EffectListsFollowTheStateAndStartOverEachFrame) {
    ASSERT_NE(CreateWindowed(), nullptr);
    Scene scene = MakeScene();
    scene.SetMap(0, 'b');
    scene.AddEffect(NiTextureEffect::PROJECTED_LIGHT, true, 'l');
    scene.AddEffect(NiTextureEffect::PROJECTED_LIGHT, false, 'm');
    scene.AddEffect(NiTextureEffect::PROJECTED_SHADOW, false, 's');
    scene.AddEffect(NiTextureEffect::FOG_MAP, true, 'f');
    // An effect that is off or has no texture is left out.
    scene.AddEffect(NiTextureEffect::PROJECTED_LIGHT, false, 'x');
    // back() is the effect just added, so this switches off 'x' alone.
    scene.m_kEffects.back()->SetSwitchState(false);
    scene.AddEffect(NiTextureEffect::PROJECTED_SHADOW, false, 'y');
    scene.m_kEffects.back()->SetEffectTexture(nullptr);
    ASSERT_EQ(Build(scene), 0u);
    NiD3DDefaultShader* shader = Shader();
    EXPECT_EQ(shader->GetProjLightCount(true), 1u);
    EXPECT_EQ(shader->GetProjLightCount(false), 1u);
    EXPECT_EQ(shader->GetProjShadowCount(false), 1u);
    EXPECT_EQ(shader->GetFogMapCount(), 1u); // never clipped
    // The same state keeps its lists (a light switched off is still listed) ...
    scene.m_kEffects[1]->SetSwitchState(false);
    ASSERT_EQ(Build(scene), 0u);
    EXPECT_EQ(shader->GetProjLightCount(false), 1u);
    // ... until a frame begins.
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    // An empty frame is enough to drop the lists: the clipped count is zero before the next build.
    // That build then reads the switches again and leaves 'm' out.
    ASSERT_TRUE(m_spRenderer->EndFrame());
    EXPECT_EQ(shader->GetProjLightCount(true), 0u);
    ASSERT_EQ(Build(scene), 0u);
    EXPECT_EQ(shader->GetProjLightCount(false), 0u);
}

TEST_F(DefaultShaderTest, ANewStateWhereAFreedOneWasGetsItsOwnLists) {
    ASSERT_NE(CreateWindowed(), nullptr);
    Scene scene = MakeScene();
    scene.SetMap(0, 'b');
    scene.AddEffect(NiTextureEffect::PROJECTED_LIGHT, false, 'l');
    ASSERT_EQ(Build(scene), 0u);
    // The allocator hands the freed block straight back: without the shader holding the
    // state, the new one would reuse the old lists and their freed light.
    scene.m_spEffects = nullptr;
    // The scene's own list refers to the light as well; unless it lets go too, it would keep the
    // light alive and the situation tested here would not arise.
    scene.m_kEffects.clear();
    scene.m_spEffects = new NiDynamicEffectState;
    scene.AddEffect(NiTextureEffect::PROJECTED_SHADOW, false, 's');
    ASSERT_EQ(Build(scene), 0u);
    // A light count of one would mean that the lists of the earlier state were reused.
    EXPECT_EQ(Shader()->GetProjLightCount(false), 0u);
    EXPECT_EQ(Shader()->GetProjShadowCount(false), 1u);
}

// Fog must be mixed in once over several passes. Passes that add light fade to black, and a last
// pass adds the fog colour by its share. At a fog factor of 0.75, a lit value of 0.8 and a fog
// value of 0.4 give 0.6 + 0.1 = 0.7, the same as fogging a single pass.
TEST_F(DefaultShaderTest, MultipassFogFogsOnlyPassesThatAddLight) {
    ASSERT_NE(CreateWindowed(), nullptr);
    Scene scene = MakeScene();
    scene.SetMap(0, 'b');
    scene.AddEffect(NiTextureEffect::PROJECTED_LIGHT, true, 'l');
    scene.AddEffect(NiTextureEffect::PROJECTED_LIGHT, true, 'L');
    scene.m_spFog->SetFog(true);
    // Set before Build, because the last pass has to carry this colour in its own states.
    State()->SetRenderState(D3DRS_FOGCOLOR, 0xFF336699, false);
    ASSERT_EQ(Build(scene), 0u);
    NiD3DDefaultShader* shader = Shader();
    ASSERT_EQ(shader->GetPassCount(), 4u);
    EXPECT_EQ(PassState(shader->GetPass(0), D3DRS_FOGENABLE), 1u);
    EXPECT_EQ(PassState(shader->GetPass(0), D3DRS_FOGCOLOR), 0xFF000000u);
    EXPECT_EQ(PassState(shader->GetPass(1), D3DRS_FOGENABLE), 1u); // (one, one) adds
    // This pass multiplies what is already faded, so fogging it as well would darken the frame
    // twice.
    EXPECT_EQ(PassState(shader->GetPass(2), D3DRS_FOGENABLE), 0u); // (zero, source colour)
    NiD3DPass* fog = shader->GetPass(3);
    EXPECT_EQ(PassState(fog, D3DRS_FOGENABLE), 1u);
    EXPECT_EQ(PassState(fog, D3DRS_FOGCOLOR), 0xFF336699u);
    // The pass draws opaque black, taken from the texture factor by the stage checked below, so
    // that fog alone gives it colour.
    EXPECT_EQ(PassState(fog, D3DRS_TEXTUREFACTOR), 0xFF000000u);
    EXPECT_EQ(StageState(fog, 0, D3DTSS_COLORARG1), std::uint32_t(D3DTA_TFACTOR));
}

TEST_F(DefaultShaderTest, ClippingStageMeasuresTheWorldPlane) {
    ASSERT_NE(CreateWindowed(), nullptr);
    Scene scene = MakeScene();
    scene.SetMap(0, 'b');
    scene.AddEffect(NiTextureEffect::PROJECTED_SHADOW, true, 's');
    scene.m_kEffects.back()->SetModelClippingPlane(NiPlane(NiPoint3(0.0f, 1.0f, 0.0f), 2.0f));
    // Must follow the change of the model plane: the test compares against the world plane, which
    // is worked out from it.
    scene.m_kEffects.back()->UpdateProjection();
    ASSERT_EQ(Build(scene), 0u);
    // The base map fills pass 0 and the clipped shadow takes pass 1, where stage 0 is the shadow
    // map and stage 1 the clipping texture.
    NiD3DPass* pass = Shader()->GetPass(1);
    ASSERT_NE(pass, nullptr);
    NiD3DTextureStage* clip = pass->GetStage(1);
    ASSERT_NE(clip, nullptr);
    const D3DMATRIX& v = m_spRenderer->GetInvView();
    const D3DMATRIX& m = clip->GetTextureTransformation();
    const NiPlane& plane = scene.m_kEffects.back()->GetWorldClippingPlane();
    // A shadow clips on the other side: the plane is negated.
    const NiPoint3 n = -plane.GetNormal();
    const float d = -plane.GetConstant();
    for (int row = 0; row < 3; ++row) {
        // The inverse view takes a camera-space position back to the world, so this first column
        // yields the distance from the plane as the texture coordinate.
        EXPECT_FLOAT_EQ(m.m[row][0], v.m[row][0] * n.x + v.m[row][1] * n.y + v.m[row][2] * n.z);
    }
    // The added 0.5 puts the plane itself at the middle of the texture. For a world plane with
    // normal (0, 1, 0) and constant 2, negated for the shadow, a point at height 2 gets -2 + 0.5 +
    // 2 = 0.5, one at height 1 gets 1.5 and one at height 3 gets -0.5.
    EXPECT_FLOAT_EQ(m.m[3][0], v.m[3][0] * n.x + v.m[3][1] * n.y + v.m[3][2] * n.z + 0.5f - d);
    // The coordinate is generated from the camera-space position, which is why the matrix has to
    // start from the inverse view and no texture set of the geometry is used.
    EXPECT_EQ(StageState(pass, 1, D3DTSS_TEXCOORDINDEX), D3DTSS_TCI_CAMERASPACEPOSITION);
    EXPECT_TRUE(clip->GetUseTextureTransform());
    // Gives back the reference added by GetStage; the plain pointer must not be used after this.
    clip->DecRefCount();
}

} // namespace
