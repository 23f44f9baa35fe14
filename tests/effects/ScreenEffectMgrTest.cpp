// The screen-effect chain on a recording renderer: which target the scene goes into,
// which effect draws into which, what is left alone with nothing enabled, effects that
// cannot run, rebuilding after a display change, and the base pass's resources.

#include "effects/CAfterImageEffect.h"
#include "effects/CDepthOfFieldEffect.h"
#include "effects/CGlowScreenEffect.h"
#include "effects/CHazeScreenEffect.h"
#include "tests/effects/ScreenEffectTestSupport.h"
#include "world/CBaseObject.h"

namespace {

using screen_effect_test::ScreenEffectTest;
using Log = std::vector<std::string>;

// Fixture for the whole chain. Its helpers reach the manager through GetInstance, which builds one
// when none exists, so a test that calls Destroy gets a fresh chain from the next Mgr, Effect or
// Glow call.
class ScreenEffectChainTest : public ScreenEffectTest {
protected:
    ScreenEffectMgr& Mgr() { return *ScreenEffectMgr::GetInstance(); }
    CScreenEffect* Effect(std::int32_t kind) { return Mgr().FindByKind(kind); }
    // Looks the glow up on each call instead of caching it, because Rebuild replaces the effect
    // objects and a kept pointer would dangle.
    CGlowScreenEffect* Glow() {
        return dynamic_cast<CGlowScreenEffect*>(Effect(CPostProcessEffect::KIND_GLOW));
    }
    // Switches the effect on by its configuration name, as a file would.
    bool Enable(const char* configName) {
        // Building the manager registers the configuration objects; without this call, Find could
        // run before there is anything to find.
        Mgr();
        auto* object = GetWorldConfigList()->Find(configName);
        // The result covers finding the object and setting the property. Tests that need the
        // effect itself to be on check IsEnabled as well.
        return object && SetPropertyByName(*object, "Enable", true);
    }
    // Names the glow's passes after the effect's own.
    void NameGlow() {
        // Call this after the glow is enabled: names are stored by address, and the group and
        // target do not exist before that.
        CGlowScreenEffect* glow = Glow();
        NameEffect(glow, "glow");
        NameEffect(glow->GetGridPass(), "grid");
        NameEffect(glow->GetDownScalePass(), "down");
        NameEffect(glow->GetGlownessPass(), "glowness");
        NameEffect(glow->GetBlurPassA(), "blurA");
        NameEffect(glow->GetBlurPassB(), "blurB");
    }
    // One frame's scene: the chain around a drawn shape.
    Log Frame() {
        // Drops what enabling or an earlier frame has logged, so the returned log holds this frame
        // alone.
        m_spRenderer->TakeLog();
        Mgr().BeginScene();
        // Stands for the world's draws. Its place between the begin and end entries shows which
        // target was in use when the scene was drawn.
        m_spRenderer->Log("scene");
        Mgr().ApplyEffects();
        return m_spRenderer->TakeLog();
    }
};

// The index order matters beyond this test: the scene enters the first enabled effect, and each
// one draws into the next enabled one. Kinds 6, 7, 2, 1 therefore put depth of field first and
// haze last.
TEST_F(ScreenEffectChainTest, BuildsTheFourEffectsInChainOrderDisabledAndRegistered) {
    ASSERT_EQ(Mgr().GetCount(), 4u);
    const std::int32_t kinds[] = {6, 7, 2, 1};
    const char* names[] = {"DOFEffect", "AfterImageEffect", "GlowScreenEffect",
                           "HazeScreenEffect"};
    for (std::uint32_t i = 0; i < 4; ++i) {
        CScreenEffect* effect = Mgr().GetAt(i);
        EXPECT_EQ(effect->GetKind(), kinds[i]);
        EXPECT_FALSE(effect->IsEnabled());
        EXPECT_FALSE(effect->IsInitialized());
        EXPECT_EQ(effect->GetRenderTargetGroup(), nullptr);
        // The list holds CBaseObject pointers, so the effect is cast across to that base before
        // the addresses are compared.
        EXPECT_EQ(GetWorldConfigList()->Find(names[i]), dynamic_cast<CBaseObject*>(effect));
    }
    EXPECT_EQ(Mgr().FindByKind(1), Mgr().GetAt(3)) << "kind 1 is the haze";
    EXPECT_EQ(Mgr().FindByKind(0), nullptr) << "auxiliary passes are not in the chain";
    EXPECT_EQ(m_spRenderer->m_uiTexturesMade, 0u) << "nothing is made before enabling";
}

TEST_F(ScreenEffectChainTest, WithNothingEnabledTheSceneGoesStraightToTheBackBuffer) {
    // With no effect enabled, BeginScene and ApplyEffects must neither end nor begin a group. The
    // back buffer begun in SetUp stays in use throughout.
    EXPECT_EQ(Frame(), (Log{"scene"}));
    EXPECT_TRUE(m_spRenderer->IsRenderTargetGroupActive());
}

TEST_F(ScreenEffectChainTest, OnlyGlowTakesTheSceneAndDrawsIntoTheBackBuffer) {
    ASSERT_TRUE(Enable("GlowScreenEffect"));
    ASSERT_TRUE(Glow()->IsEnabled());
    NameGlow();
    const Log log = Frame();
    const Log head(log.begin(), log.begin() + 4);
    // The number after a begin entry is the clear argument. The glow's target is cleared with 7
    // before it takes the scene, while the back buffer is begun with 0 at the end, so nothing in
    // it is cleared before the quad is drawn.
    EXPECT_EQ(head, (Log{"end back", "begin glow 7", "scene", "end glow"}));
    const Log tail(log.end() - 2, log.end());
    EXPECT_EQ(tail, (Log{"begin back 0", "draw glow quad"}));
    EXPECT_TRUE(m_spRenderer->IsRenderTargetGroupActive()) << "the windows draw next";
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(),
              m_spRenderer->GetDefaultRenderTargetGroup());
}

TEST_F(ScreenEffectChainTest, DepthOfFieldDrawsIntoTheGlowPastTheDisabledAfterImage) {
    ASSERT_TRUE(Enable("GlowScreenEffect"));
    ASSERT_TRUE(Enable("DOFEffect"));
    auto* dof = dynamic_cast<CDepthOfFieldEffect*>(Effect(6));
    NameGlow();
    NameEffect(dof, "dof");
    NameEffect(dof->GetBlurPassA(), "dofA");
    NameEffect(dof->GetBlurPassB(), "dofB");
    NameEffect(Effect(7), "after");
    const Log log = Frame();
    // These twelve entries cover the scene, the two blur passes and the hand-over. Only the first
    // target of the chain is cleared with 7; the glow's group is begun with 0 because it receives
    // a quad here, not the scene. The glow's own passes follow and are not compared.
    const Log dofPart(log.begin(), log.begin() + 12);
    EXPECT_EQ(dofPart, (Log{"end back", "begin dof 7", "scene", "end dof", "begin dofA 0",
                            "draw dofA quad", "end dofA", "begin dofB 0", "draw dofB quad",
                            "end dofB", "begin glow 0", "draw dof quad"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "draw after quad"), 0);
    EXPECT_EQ(log.back(), "draw glow quad");
}

TEST_F(ScreenEffectChainTest, AnEffectWithoutItsShaderOnAnOldDeviceStaysOff) {
    // Destroying first makes sure that the effects are built by the next Glow call, when the
    // shader is already missing from the factory.
    ScreenEffectMgr::Destroy();
    m_spFactory->Drop("FxGlowScreenEffect");
    ASSERT_FALSE(Glow()->IsSupported());
    // Either result of the property write is accepted, as long as the effect does not end up on.
    EXPECT_FALSE(Enable("GlowScreenEffect") && Glow()->IsEnabled());
    EXPECT_FALSE(Glow()->IsEnabled());
    EXPECT_FALSE(Glow()->SetEnabled(true));
    // The renderer counts attempts, so zero means that the support check stopped the effect before
    // it asked for a texture.
    EXPECT_EQ(m_spRenderer->m_uiTexturesMade, 0u);
    EXPECT_EQ(Frame(), (Log{"scene"})) << "the picture is unchanged";
}

TEST_F(ScreenEffectChainTest, AFailedTargetLeavesTheEffectOff) {
    // Here the shader is present and texture creation fails instead. The effect must drop whatever
    // it had begun, leaving no group behind, and the chain must then treat it as disabled.
    m_spRenderer->m_bRefuseTextures = true;
    EXPECT_FALSE(Glow()->SetEnabled(true));
    EXPECT_FALSE(Glow()->IsInitialized());
    EXPECT_EQ(Glow()->GetRenderTargetGroup(), nullptr);
    EXPECT_EQ(Frame(), (Log{"scene"}));
}

TEST_F(ScreenEffectChainTest, ASecondEnableAndReEnablingReuseTheResources) {
    ASSERT_TRUE(Glow()->SetEnabled(true));
    const std::uint32_t made = m_spRenderer->m_uiTexturesMade;
    EXPECT_EQ(made, 4u) << "the full-size target, the down-scale's grid and the two blur targets";
    NiRenderTargetGroup* group = Glow()->GetRenderTargetGroup();
    EXPECT_TRUE(Glow()->SetEnabled(true));
    // SetEnabled returns the resulting state, not success, so switching off gives false.
    EXPECT_FALSE(Glow()->SetEnabled(false));
    EXPECT_TRUE(Glow()->SetEnabled(true));
    // Disabling keeps the targets. The unchanged count and the same group pointer show that
    // switching back on allocates nothing.
    EXPECT_EQ(m_spRenderer->m_uiTexturesMade, made);
    EXPECT_EQ(Glow()->GetRenderTargetGroup(), group);
}

TEST_F(ScreenEffectChainTest, RebuildLeavesAllFourOffUnregisteredAndRegisteredAgain) {
    ASSERT_TRUE(Enable("GlowScreenEffect"));
    ASSERT_TRUE(Enable("AfterImageEffect"));
    ASSERT_NE(Glow()->GetRenderTargetGroup(), nullptr);
    // Names have to be given before Rebuild: the purge entries identify textures by address, and
    // an unnamed one would be logged as "?".
    NameEffect(Glow(), "glow");
    NameEffect(Effect(7), "after");
    Mgr().Rebuild();
    const Log log = m_spRenderer->TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "purge glow target"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "purge after target"), log.end());
    ASSERT_EQ(Mgr().GetCount(), 4u);
    // Four and not eight: the old objects must leave the list as the new ones are registered under
    // the same names.
    EXPECT_EQ(GetWorldConfigList()->GetCount(), 4u) << "each name once";
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(Mgr().GetAt(i)->IsEnabled());
        EXPECT_FALSE(Mgr().GetAt(i)->IsInitialized());
    }
    EXPECT_EQ(GetWorldConfigList()->Find("GlowScreenEffect"), dynamic_cast<CBaseObject*>(Glow()));
    // A new glow: the old one's target went with it (the allocator may give the new object
    // the old one's address, so the state tells, not the pointer).
    EXPECT_EQ(Glow()->GetRenderTargetGroup(), nullptr);
    // Rebuild does not carry the enabled state over, so whoever calls it has to switch the wanted
    // effects on again.
    EXPECT_EQ(Frame(), (Log{"scene"}));
}

TEST_F(ScreenEffectChainTest, DestroyUnregistersTheFourConfigurationObjects) {
    Mgr();
    ASSERT_EQ(GetWorldConfigList()->GetCount(), 4u);
    ScreenEffectMgr::Destroy();
    // Peek reads the instance without creating one. GetInstance would build a new manager here and
    // register its four objects again.
    EXPECT_EQ(ScreenEffectMgr::Peek(), nullptr);
    EXPECT_EQ(GetWorldConfigList()->GetCount(), 0u);
    for (const char* name : ScreenEffectMgr::kConfigNames) {
        EXPECT_EQ(GetWorldConfigList()->Find(name), nullptr) << name;
    }
}

// --- the base pass ---------------------------------------------------------------------

class ScreenPassTest : public ScreenEffectTest {};

TEST_F(ScreenPassTest, CreateResourcesMakesABackBufferSizedTargetSharingTheDepthBuffer) {
    CScreenEffect pass("FxBlur", true, 0);
    ASSERT_TRUE(pass.IsSupported());
    // Zero for a side means the back buffer's side, so this makes a 640 x 480 target.
    ASSERT_TRUE(pass.CreateResources(0, 0));
    EXPECT_EQ(pass.GetWidth(), 640u);
    EXPECT_EQ(pass.GetHeight(), 480u);
    ASSERT_NE(pass.GetTarget(), nullptr);
    EXPECT_EQ(pass.GetTarget()->GetWidth(), 640u);
    EXPECT_EQ(pass.GetRenderTargetGroup()->GetBuffer(0), pass.GetTarget()->GetBuffer());
    EXPECT_EQ(pass.GetRenderTargetGroup()->GetDepthStencilBuffer(),
              m_spRenderer->GetDefaultDepthStencilBuffer());
    ASSERT_NE(pass.GetScreenQuad(), nullptr);
    // The pass's quad samples the pass's own target: drawing the quad into another group passes on
    // what was rendered into this one.
    EXPECT_EQ(pass.GetQuadMap(0), pass.GetTarget());
    ASSERT_NE(pass.GetScreenQuad()->GetShader(), nullptr);
    EXPECT_STREQ(pass.GetScreenQuad()->GetShader()->GetName(), "FxBlur");

    CScreenEffect small("FxBlur", true, 0);
    ASSERT_TRUE(small.CreateResources(256, 0));
    EXPECT_EQ(small.GetWidth(), 256u);
    EXPECT_EQ(small.GetHeight(), 480u) << "a zero side is the back buffer's";
    // A depth buffer is compatible only when both sides match. 256 x 480 against 640 x 480 does
    // not, so the default one cannot be attached.
    EXPECT_NE(small.GetRenderTargetGroup()->GetDepthStencilBuffer(),
              m_spRenderer->GetDefaultDepthStencilBuffer());
}

TEST_F(ScreenPassTest, AMissingShaderLeavesThePassUnsupportedOrWithDefaultShading) {
    CScreenEffect unknown("FxNothing", true, 0);
    EXPECT_FALSE(unknown.IsSupported());
    // Creation repeats the support check itself, so a caller that skips IsSupported still gets a
    // plain failure and no texture is requested.
    EXPECT_FALSE(unknown.CreateResources(0, 0));
    EXPECT_FALSE(unknown.Initialize());
    EXPECT_EQ(m_spRenderer->m_uiTexturesMade, 0u);
}

TEST_F(ScreenPassTest, CreateForTargetSetTargetAndResize) {
    NiRenderedTexturePtr small = CScreenEffect::MakeTarget(128, 128);
    NiRenderedTexturePtr full = CScreenEffect::MakeTarget(640, 480);
    CScreenEffect pass("FxNothing", true, 0);
    ASSERT_TRUE(pass.CreateForTarget(small)) << "no support check over a given texture";
    EXPECT_EQ(pass.GetWidth(), 128u);
    EXPECT_EQ(pass.GetTarget(), small);
    EXPECT_EQ(pass.GetRenderTargetGroup()->GetDepthStencilBuffer(), nullptr);
    EXPECT_EQ(pass.GetQuadMap(0), small);

    // SetTarget swaps buffer 0 inside the existing group, so holders of the group pointer stay
    // valid while the size and the quad's map follow the new texture.
    NiRenderTargetGroup* group = pass.GetRenderTargetGroup();
    ASSERT_TRUE(pass.SetTarget(full));
    EXPECT_EQ(pass.GetRenderTargetGroup(), group) << "the group stays";
    EXPECT_EQ(group->GetBuffer(0), full->GetBuffer());
    EXPECT_EQ(pass.GetQuadMap(0), full);
    EXPECT_EQ(pass.GetWidth(), 640u);

    CScreenEffect sized("FxBlur", true, 0);
    ASSERT_TRUE(sized.Resize(64, 32)) << "without resources: made at that size";
    NiRenderedTexture* first = sized.GetTarget();
    ASSERT_TRUE(sized.Resize(64, 32));
    EXPECT_EQ(sized.GetTarget(), first) << "the same size keeps the target";
    ASSERT_TRUE(sized.Resize(32, 16));
    EXPECT_NE(sized.GetTarget(), first);
    EXPECT_EQ(sized.GetTarget()->GetWidth(), 32u);
    // After a resize both the group and the quad must refer to the new texture; otherwise the pass
    // would render into one and show the other.
    EXPECT_EQ(sized.GetRenderTargetGroup()->GetBuffer(0), sized.GetTarget()->GetBuffer());
    EXPECT_EQ(sized.GetQuadMap(0), sized.GetTarget());
    m_spRenderer->m_bRefuseTextures = true;
    EXPECT_FALSE(sized.Resize(16, 16));
    // The old target is given up before the new one is made, so after a failed resize there is no
    // earlier size to fall back on.
    EXPECT_EQ(sized.GetTarget(), nullptr);
}

TEST_F(ScreenPassTest, SetShaderNameActsOnlyOnceInitialised) {
    CScreenEffect pass("FxBlur", true, 0);
    // Ignored before Initialize: the name from the constructor stays and is the one the quad's
    // shader is looked up by.
    pass.SetShaderName("FxOther");
    EXPECT_EQ(pass.GetShaderName(), "FxBlur");
    ASSERT_TRUE(pass.Initialize());
    pass.SetShaderName("FxOther");
    EXPECT_EQ(pass.GetShaderName(), "FxOther");
    // A later name changes the stored string alone; the shader already applied to the quad is not
    // looked up again.
    EXPECT_STREQ(pass.GetScreenQuad()->GetShader()->GetName(), "FxBlur") << "the quad keeps it";
}

} // namespace
