// Golden images of the default shader's maps in one pass or more: the base map replaced,
// modulated by vertex colours and by a light, no texture coordinates, glow, decals (also on
// a device of two stages), the dark map with an unclipped projected light, and the
// environment map with and without gloss (this device has no bump-environment operation,
// so a bump map is left out, as on any device without it).

#include "engine/core/NiMaterialProperty.h"
#include "engine/renderer_dx9/NiD3DPass.h"
#include "tests/engine/renderer_dx9/gl/DefaultShaderGlFixture.h"
#include "tests/engine/renderer_dx9/gl/LightTowardsZ.h"

namespace {

const NiColorA kShaderWhite(1.0f, 1.0f, 1.0f, 1.0f);

TEST_F(DefaultShaderGlTest, ReplacedBaseMapDrawsItsGoldenImage) {
    NiTexturingPropertyPtr texturing = new NiTexturingProperty;
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    texturing->SetBaseMap(MapOf(Texture(0xFFFF0000, 0xFF00FF00)));
    DrawQuad(texturing);
    PaintHalves(0xFFFF0000, 0xFF00FF00);
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(DefaultShaderGlTest, VertexColoursModulateTheBaseMap) {
    DrawQuad(Modulated(Texture(0xFFFFFFFF, 0xFFFF0000)),
             {.m_kVertexColour = NiColorA(0.5f, 1.0f, 0.5f, 1.0f)});
    PaintHalves(0xFF80FF80, 0xFF800000);
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(DefaultShaderGlTest, ALightModulatesTheBaseMap) {
    NiPointer<NiDirectionalLight> light = LightTowardsZ(NiColor(0.5f, 0.5f, 0.5f));
    NiDynamicEffectStatePtr effects = new NiDynamicEffectState;
    effects->AddEffect(light);
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    material->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    material->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    material->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
    m_spProperties->SetProperty(material);
    DrawQuad(Modulated(Texture(0xFFFFFFFF, 0xFFFF0000)), {.m_pkEffects = effects});
    effects->RemoveEffect(light);
    PaintHalves(0xFF808080, 0xFF800000);
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(DefaultShaderGlTest, WithoutTextureCoordinatesTheDiffuseColourShows) {
    NiTexturingPropertyPtr texturing = Modulated(Texture(0xFFFF0000, 0xFF00FF00));
    texturing->SetGlowMap(MapOf(Texture(0xFFFFFFFF, 0xFFFFFFFF)));
    DrawQuad(texturing, {.m_kVertexColour = NiColorA(0.25f, 0.5f, 0.75f, 1.0f),
                         .m_bTextureCoordinates = false});
    PaintHalves(0xFF4080BF, 0xFF4080BF);
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(DefaultShaderGlTest, GlowAddedInTheSamePassDrawsItsGoldenImage) {
    NiTexturingPropertyPtr texturing = new NiTexturingProperty;
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    texturing->SetBaseMap(MapOf(Texture(0xFFFF0000, 0xFFFF0000)));
    texturing->SetGlowMap(MapOf(Texture(0xFF00FF00, 0xFF000000)));
    DrawQuad(texturing);
    PaintHalves(0xFFFFFF00, 0xFFFF0000);
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(DefaultShaderGlTest, SinglePassDecalDrawsItsGoldenImage) {
    NiTexturingPropertyPtr texturing = new NiTexturingProperty;
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    texturing->SetBaseMap(MapOf(Texture(0xFFFF0000, 0xFFFF0000)));
    texturing->SetDecalMap(0, MapOf(Texture(0xFFFFFFFF, 0x00FFFFFF)));
    DrawQuad(texturing);
    PaintHalves(0xFFFFFFFF, 0xFFFF0000);
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(DefaultShaderGlTest, ModulatedDecalIsBlendedByItsAlphaInASecondPass) {
    NiTexturingPropertyPtr texturing = Modulated(Texture(0xFFFF0000, 0xFFFF0000));
    texturing->SetDecalMap(0, MapOf(Texture(0xFF00FF00, 0x0000FF00)));
    DrawQuad(texturing, {.m_kVertexColour = kShaderWhite});
    PaintHalves(0xFF00FF00, 0xFFFF0000);
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(DefaultShaderGlTest, DecalsLeftOverOnATwoStageDeviceShareABlendedPass) {
    // As on a device of two stages: base and first decal, then the other two blended by
    // their summed alpha.
    const std::uint32_t stages = NiD3DPass::GetMaxTextureStages();
    const std::uint32_t textures = NiD3DPass::GetMaxSimultaneousTextures();
    NiD3DPass::SetMaxTextureStages(2);
    NiD3DPass::SetMaxSimultaneousTextures(2);
    NiTexturingPropertyPtr texturing = new NiTexturingProperty;
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    texturing->SetBaseMap(MapOf(Texture(0xFFFF0000, 0xFFFF0000)));
    texturing->SetDecalMap(0, MapOf(Texture(0xFF00FF00, 0x0000FF00)));
    texturing->SetDecalMap(1, MapOf(Texture(0x00000000, 0x80FFFFFF)));
    texturing->SetDecalMap(2, MapOf(Texture(0xFF00FFFF, 0x00000000)));
    DrawQuad(texturing, {.m_kVertexColour = kShaderWhite});
    NiD3DPass::SetMaxTextureStages(stages);
    NiD3DPass::SetMaxSimultaneousTextures(textures);
    // Left: the third decal covers the first. Right: the pass's first decal brings its
    // colour times its alpha (white x 0.5), blended by that alpha (0.5) over the base.
    PaintHalves(0xFF00FFFF, 0xFFBF4040);
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(DefaultShaderGlTest, DarkMapAndUnclippedLightLightTheBaseMap) {
    NiDynamicEffectStatePtr effects = new NiDynamicEffectState;
    Effect(effects, NiTextureEffect::PROJECTED_LIGHT, Texture(0xFF404000, 0xFF404000));
    NiTexturingPropertyPtr texturing = Modulated(Texture(0xFFFFFFFF, 0xFF00FF00));
    texturing->SetDarkMap(MapOf(Texture(0xFF404040, 0xFF404040)));
    DrawQuad(texturing, {.m_kVertexColour = kShaderWhite, .m_pkEffects = effects});
    // (dark + light) x base x diffuse.
    PaintHalves(0xFF808040, 0xFF008000);
    EXPECT_EQ(CountWrong(), 0u);
}

// The environment map adds to the base pass, or with a gloss map takes an added pass of
// its own with the gloss map's colour multiplied in.
class DefaultShaderEnvironmentGlTest : public DefaultShaderGlTest {
protected:
    void DrawEnvironment(NiTexture* gloss) {
        NiDynamicEffectStatePtr effects = new NiDynamicEffectState;
        Effect(effects, NiTextureEffect::ENVIRONMENT_MAP, Texture(0xFF004000, 0xFF004000));
        NiTexturingPropertyPtr texturing = Modulated(Texture(0xFF800000, 0xFF800000));
        auto* bump = new NiTexturingProperty::BumpMap;
        bump->SetTexture(Texture(0xFF808080, 0xFF808080));
        texturing->SetBumpMap(bump);
        if (gloss) {
            texturing->SetGlossMap(MapOf(gloss));
        }
        DrawQuad(texturing, {.m_kVertexColour = kShaderWhite, .m_pkEffects = effects});
    }
};

TEST_F(DefaultShaderEnvironmentGlTest, EnvironmentMapIsAddedToTheBasePass) {
    DrawEnvironment(nullptr);
    PaintHalves(0xFF804000, 0xFF804000);
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(DefaultShaderEnvironmentGlTest, GlossMapLimitsTheEnvironmentInAnAddedPass) {
    DrawEnvironment(Texture(0xFFFFFFFF, 0xFF000000));
    PaintHalves(0xFF804000, 0xFF800000);
    EXPECT_EQ(CountWrong(), 0u);
}

} // namespace
