// Golden images of the default shader's projected effects: two clipped projected lights in
// passes of their own before the base map multiplies them, a fourth pass that fogs the
// sum, and projected shadows, unclipped in the base pass or clipped in a pass of their own.

#include "engine/core/NiFogProperty.h"
#include "tests/engine/renderer_dx9/gl/DefaultShaderGlFixture.h"

namespace {

const NiColorA kEffectsWhite(1.0f, 1.0f, 1.0f, 1.0f);

class DefaultShaderEffectsGlTest : public DefaultShaderGlTest {
protected:
    // Half-red light on x > 0 and half-green light on y > 0, over a white base.
    void DrawTwoClippedLights(float z) {
        NiDynamicEffectStatePtr effects = new NiDynamicEffectState;
        Effect(effects, NiTextureEffect::PROJECTED_LIGHT, Texture(0xFF800000, 0xFF800000),
               NiPlane(NiPoint3(1.0f, 0.0f, 0.0f), 0.0f));
        Effect(effects, NiTextureEffect::PROJECTED_LIGHT, Texture(0xFF008000, 0xFF008000),
               NiPlane(NiPoint3(0.0f, 1.0f, 0.0f), 0.0f));
        DrawQuad(Modulated(Texture(0xFFFFFFFF, 0xFFFFFFFF)),
                 {.m_fZ = z, .m_kVertexColour = kEffectsWhite, .m_pkEffects = effects});
    }
};

TEST_F(DefaultShaderEffectsGlTest, TwoClippedLightsAddUpWhereTheirPlanesLetThem) {
    DrawTwoClippedLights(0.0f);
    PaintQuarters(0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000);
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(DefaultShaderEffectsGlTest, AFogPassFogsTheLightsSum) {
    // 50 units from the eye in a depth range of 1..100 fogged whole: the fog starts at 1
    // and ends at 100, so f = (100 - 50) / 99 of the colour is left and the rest is fog.
    NiFogPropertyPtr fog = new NiFogProperty;
    fog->SetFog(true);
    fog->SetDepth(1.0f);
    fog->SetFogColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spProperties->SetProperty(fog);
    DrawTwoClippedLights(40.0f);
    const float f = 50.0f / 99.0f;
    const auto fogged = [f](std::uint32_t lit) {
        const auto channel = [f](std::uint32_t c) {
            return std::uint32_t(f * float(c) + (1.0f - f) * 255.0f + 0.5f);
        };
        return 0xFF000000u | channel(lit >> 16 & 0xFF) << 16 | channel(lit >> 8 & 0xFF) << 8 |
               channel(lit & 0xFF);
    };
    PaintQuarters(fogged(0xFF000000), fogged(0xFF800000), fogged(0xFF008000), fogged(0xFF808000));
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(DefaultShaderEffectsGlTest, UnclippedShadowDarkensTheBasePass) {
    NiDynamicEffectStatePtr effects = new NiDynamicEffectState;
    Effect(effects, NiTextureEffect::PROJECTED_SHADOW, Texture(0xFF404040, 0xFFFFFFFF));
    DrawQuad(Modulated(Texture(0xFFFFFFFF, 0xFFFF8000)),
             {.m_kVertexColour = kEffectsWhite, .m_pkEffects = effects});
    // The projection puts the shadow's dark texel on the left half.
    PaintHalves(0xFF404040, 0xFFFF8000);
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(DefaultShaderEffectsGlTest, ClippedShadowFallsOnlyBehindItsPlane) {
    NiDynamicEffectStatePtr effects = new NiDynamicEffectState;
    // Like a light, a shadow acts on the side its plane's normal points to: y > 0 here.
    Effect(effects, NiTextureEffect::PROJECTED_SHADOW, Texture(0xFF404040, 0xFF808080),
           NiPlane(NiPoint3(0.0f, 1.0f, 0.0f), 0.0f));
    DrawQuad(Modulated(Texture(0xFFFFFFFF, 0xFFFFFFFF)),
             {.m_kVertexColour = kEffectsWhite, .m_pkEffects = effects});
    PaintQuarters(0xFFFFFFFF, 0xFFFFFFFF, 0xFF404040, 0xFF808080);
    EXPECT_EQ(CountWrong(), 0u);
}

} // namespace
