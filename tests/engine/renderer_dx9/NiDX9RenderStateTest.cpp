// The render-state manager over the null device: its caches, saved values, defaults and
// the device states the engine's properties become.

#include "StateManagerFixture.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiDitherProperty.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiShadeProperty.h"
#include "engine/core/NiSpecularProperty.h"
#include "engine/core/NiStencilProperty.h"
#include "engine/core/NiTransform.h"
#include "engine/core/NiWireframeProperty.h"
#include "engine/core/NiZBufferProperty.h"

namespace {

using RenderStateTest = StateManagerTest;

// A render-state number Direct3D does not use: nothing ever sets it.
constexpr std::uint32_t kUnusedState = 10;

// The cache is compared before each call, and the log shows what got through. Render states,
// texture stage states and sampler states are each set twice with the same value to show that the
// repeat is dropped.
TEST_F(RenderStateTest, AStateReachesTheDeviceOnlyWhenItChanges) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_pkState->GetRenderState(kUnusedState), NiD3DRenderState::UNKNOWN_VALUE);
    // Even a 0 must go out the first time. The cache begins with UNKNOWN_VALUE and not 0, or this
    // call would be taken for a repeat and the device would keep whatever it had.
    m_pkState->SetRenderState(kUnusedState, 0);
    m_pkState->SetRenderState(kUnusedState, 0);
    EXPECT_EQ(Calls(RenderStateLine(kUnusedState, 0)), 1u);
    m_pkState->SetRenderState(kUnusedState, 5);
    // Two calls in all: the first 0 and the 5.
    EXPECT_EQ(RenderStateCalls(kUnusedState), 2u);

    m_pkState->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    m_pkState->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    m_pkState->SetSamplerState(2, 4, D3DTEXF_LINEAR); // engine index 4: magnification
    m_pkState->SetSamplerState(2, 4, D3DTEXF_LINEAR);
    EXPECT_EQ(Calls("SetTextureStageState(1, 1, 7)"), 1u);
    // The engine counts sampler states from 0 and Direct3D from 1, so engine index 4 reaches the
    // device as 5. Getter and setter both use the engine's number.
    EXPECT_EQ(Calls("SetSamplerState(2, 5, 2)"), 1u);
    EXPECT_EQ(m_pkState->GetSamplerState(2, 4), D3DTEXF_LINEAR);
}

TEST_F(RenderStateTest, ASavedStateComesBackOneLevelDeep) {
    ASSERT_TRUE(Start());
    m_pkState->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    // The third argument saves the value in force before the change. LESS is saved here, so the
    // revert brings it back.
    m_pkState->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATER, true);
    m_pkState->RevertRenderState(D3DRS_ZFUNC);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ZFUNC), D3DCMP_LESS);
    // The revert goes to the device as well as to the cache.
    EXPECT_EQ(LastSent(D3DRS_ZFUNC), D3DCMP_LESS);

    // Two saves in a row: only the newer previous value is kept.
    m_pkState->SetRenderState(D3DRS_ZFUNC, D3DCMP_EQUAL, true);
    // The first saving call stored LESS and this one replaces it with EQUAL. The revert therefore
    // ends at EQUAL, and LESS is lost.
    m_pkState->SetRenderState(D3DRS_ZFUNC, D3DCMP_NEVER, true);
    m_pkState->RevertRenderState(D3DRS_ZFUNC);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ZFUNC), D3DCMP_EQUAL);

    // A revert to the value already in force costs nothing.
    m_spLog->Clear();
    // A revert leaves the saved value in place, so it can be repeated. EQUAL is both saved and in
    // force, and the cache drops both calls.
    m_pkState->RevertRenderState(D3DRS_ZFUNC);
    m_pkState->RevertRenderState(D3DRS_ZFUNC);
    EXPECT_EQ(RenderStateCalls(D3DRS_ZFUNC), 0u);

    m_pkState->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD, true);
    m_pkState->SetSamplerState(0, 0, D3DTADDRESS_CLAMP, true);
    // Despite its name this also reverts the sampler states: the addressing goes from CLAMP back
    // to WRAP along with the colour operation.
    m_pkState->RevertAllTextureStageStates();
    EXPECT_EQ(m_pkState->GetTextureStageState(0, D3DTSS_COLOROP), D3DTOP_MODULATE);
    EXPECT_EQ(m_pkState->GetSamplerState(0, 0), D3DTADDRESS_WRAP);
}

TEST_F(RenderStateTest, IndexesOutsideTheCachesAreIgnored) {
    ASSERT_TRUE(Start());
    // Each number is the first past its cache or far beyond it: 256 render states, 16 stages, 33
    // stage states and 13 sampler states. Sets and reverts must do nothing, with or without the
    // saving flag.
    m_pkState->SetRenderState(256, 1);
    m_pkState->SetRenderState(0xFFFFFFFF, 1, true);
    m_pkState->RevertRenderState(1000);
    m_pkState->SetTextureStageState(16, D3DTSS_COLOROP, D3DTOP_ADD);
    m_pkState->SetTextureStageState(0, 33, 1);
    m_pkState->SetSamplerState(16, 0, 1);
    m_pkState->SetSamplerState(0, 13, 1);
    m_pkState->RevertTextureStageState(99, 0);
    m_pkState->RevertSamplerState(0, 99);
    m_pkState->SetTexture(16, nullptr);
    // Start leaves the log empty, so a single line here would mean that one of the calls got
    // through.
    EXPECT_TRUE(m_spLog->GetLines().empty());
    // Reading outside the caches gives 0, or null for a texture, and not UNKNOWN_VALUE.
    EXPECT_EQ(m_pkState->GetRenderState(256), 0u);
    EXPECT_EQ(m_pkState->GetTextureStageState(0, 33), 0u);
    EXPECT_EQ(m_pkState->GetSamplerState(0, 13), 0u);
    EXPECT_EQ(m_pkState->GetTexture(16), nullptr);
}

TEST_F(RenderStateTest, TheNullDeviceRefusesStateNumbersDirect3DDoesNotHave) {
    ASSERT_TRUE(Start());
    // Talks to the device directly and past the caches. The manager checks only that a number fits
    // its cache, so whether Direct3D knows the state is for the device to judge.
    IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
    EXPECT_EQ(device->SetRenderState(D3DRENDERSTATETYPE{6}, 1), D3DERR_INVALIDCALL);
    // The accepted numbers in this test are the last of their kinds: D3DRS_BLENDOPALPHA is 209,
    // D3DTSS_CONSTANT 32 and D3DSAMP_DMAPOFFSET 13. The refused 210 and 33 lie one past the end,
    // the refused sampler state 0 one before the start.
    EXPECT_EQ(device->SetRenderState(D3DRENDERSTATETYPE{210}, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetRenderState(D3DRS_BLENDOPALPHA, 1), D3D_OK);
    EXPECT_EQ(device->SetTextureStageState(0, D3DTEXTURESTAGESTATETYPE{33}, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetTextureStageState(0, D3DTSS_CONSTANT, 1), D3D_OK);
    EXPECT_EQ(device->SetSamplerState(0, D3DSAMPLERSTATETYPE{0}, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetSamplerState(0, D3DSAMP_DMAPOFFSET, 1), D3D_OK);
}

TEST_F(RenderStateTest, TheDefaultTablesHoldDirect3DsStartingStates) {
    std::uint32_t count = 0;
    // The table carries no length; an entry whose state is 0xFFFFFFFF ends it. It is static, so it
    // can be walked before a renderer exists.
    for (auto* entry = NiD3DRenderState::GetRenderStateDefaults(); entry->m_uiState != 0xFFFFFFFF;
         ++entry) {
        ++count;
    }
    EXPECT_EQ(count, 103u);
    ASSERT_TRUE(Start());
    m_pkState->LoadDefaultRenderStates();
    // Every entry is sent, so loading the defaults does not leave out states whose cached value
    // already matches.
    EXPECT_EQ(Calls("SetRenderState("), 103u);
    // The device has a depth buffer; float states travel as bits.
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ZENABLE), D3DZB_TRUE);
    // SetRenderState takes an integer, so a float is passed by its bit pattern: 1.0f goes out as
    // 0x3F800000, not as 1.
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_FOGEND), D3DFloatBits(1.0f));
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_POINTSIZE_MAX), D3DFloatBits(64.0f));
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_BLENDFACTOR), 0xFFFFFFFFu);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_COLORWRITEENABLE3), 0xFu);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_CULLMODE), D3DCULL_CCW);
    // The saved copy is loaded too, so a revert before any saving set returns to the default
    // instead of an unknown value. CCW is Direct3D's own default; the engine's CW is set by a
    // later step of a device reset.
    EXPECT_EQ(m_pkState->GetSavedRenderState(D3DRS_CULLMODE), D3DCULL_CCW);
}

TEST_F(RenderStateTest, AResetLoadsTheDefaultsThenTheEnginesStartingStates) {
    ASSERT_TRUE(Start());
    // Two rounds, because the second finds the caches already holding these values. A reset device
    // has lost its states, so all 8 x 17 = 136 stage states and 8 x 13 = 104 sampler states must
    // go out again.
    for (int reset = 0; reset < 2; ++reset) {
        m_spLog->Clear();
        ASSERT_TRUE(m_spRenderer->ResetDevice());
        // Eight stages of 17 stage states and 13 sampler states each, all sent.
        EXPECT_EQ(Calls("SetTextureStageState("), 8u * 17u) << reset;
        EXPECT_EQ(Calls("SetSamplerState("), 8u * 13u) << reset;
        // Stage 0 is the one that draws: texture times colour, with the alpha of the first
        // argument. The others start disabled.
        EXPECT_EQ(m_pkState->GetTextureStageState(0, D3DTSS_COLOROP), D3DTOP_MODULATE);
        EXPECT_EQ(m_pkState->GetTextureStageState(0, D3DTSS_ALPHAOP), D3DTOP_SELECTARG1);
        for (std::uint32_t stage = 1; stage < 8; ++stage) {
            EXPECT_EQ(m_pkState->GetTextureStageState(stage, D3DTSS_COLOROP), D3DTOP_DISABLE);
            EXPECT_EQ(m_pkState->GetTextureStageState(stage, D3DTSS_ALPHAOP), D3DTOP_DISABLE);
            // Each stage reads the texture coordinate set of its own number.
            EXPECT_EQ(m_pkState->GetTextureStageState(stage, D3DTSS_TEXCOORDINDEX), stage);
            EXPECT_EQ(m_pkState->GetSamplerState(stage, 12), 256u); // displacement offset
            EXPECT_EQ(m_pkState->GetSamplerState(stage, 9), 1u);    // anisotropy
        }
        // The engine's index 12 reaches the device as 13, shifted by one like the magnification
        // filter.
        EXPECT_EQ(Calls("SetSamplerState(7, 13, 256)"), 1u);
        // The engine's own starting states follow the defaults.
        EXPECT_EQ(m_pkState->GetRenderState(D3DRS_CULLMODE), D3DCULL_CW);
        EXPECT_EQ(m_pkState->GetRenderState(D3DRS_SRCBLEND), D3DBLEND_SRCALPHA);
        // An always-passing depth test without writes is the state between properties;
        // ApplyZBufferProperty later sets the test, the function and the writes for the geometry.
        EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ZFUNC), D3DCMP_ALWAYS);
        EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ZWRITEENABLE), 0u);
        EXPECT_EQ(m_pkState->GetRenderState(D3DRS_FOGTABLEMODE), D3DFOG_LINEAR);
        EXPECT_EQ(m_pkState->GetRenderState(D3DRS_FOGVERTEXMODE), D3DFOG_LINEAR);
        EXPECT_EQ(m_pkState->GetRenderState(D3DRS_NORMALIZENORMALS), 1u);
        EXPECT_EQ(m_pkState->GetFogColor(), 0xFF000000u);
        // The light manager's reset follows the render state's.
        EXPECT_EQ(m_pkState->GetRenderState(D3DRS_LIGHTING), 0u);
        EXPECT_EQ(m_pkState->GetRenderState(D3DRS_DIFFUSEMATERIALSOURCE), D3DMCS_MATERIAL);
    }
}

TEST_F(RenderStateTest, TheCameraGivesTheFogItsDepthRange) {
    ASSERT_TRUE(Start());
    // The default camera: near 0.1, far 1.
    EXPECT_FLOAT_EQ(m_pkState->GetCameraNear(), 0.1f);
    EXPECT_FLOAT_EQ(m_pkState->GetCameraFar(), 1.0f);
}

TEST_F(RenderStateTest, WithoutTableFogTheTableModeStartsOff) {
    // The profile has to be chosen before Start, because the flags checked below describe the
    // device that Start creates.
    UseProfile("minimal");
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_pkState->GetFlags() & NiD3DRenderState::TABLE_FOG_USABLE, 0u);
    EXPECT_EQ(m_pkState->GetFlags() & NiD3DRenderState::BORDER_ADDRESSING, 0u);
    // On the default device the same state starts as LINEAR. Without usable table fog it must be
    // NONE.
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_FOGTABLEMODE), D3DFOG_NONE);
    // Two stages on this device.
    m_pkState->LoadDefaultTextureStageStates();
    // The number of stages comes from the device: 2 x 17 = 34 calls here against 136 on the
    // default one.
    EXPECT_EQ(Calls("SetTextureStageState("), 2u * 17u);
}

// --- properties -------------------------------------------------------------------------------

TEST_F(RenderStateTest, AlphaBlendingAndTestingGoThroughTheirTables) {
    ASSERT_TRUE(Start());
    NiAlphaPropertyPtr alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(true);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_DESTCOLOR);
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_SRCALPHASAT);
    alpha->SetAlphaTesting(true);
    alpha->SetTestMode(NiAlphaProperty::TEST_GREATEREQUAL);
    alpha->SetTestRef(128);
    m_pkState->ApplyAlphaProperty(alpha);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_SRCBLEND), D3DBLEND_DESTCOLOR);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_DESTBLEND), D3DBLEND_SRCALPHASAT);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ALPHAFUNC), D3DCMP_GREATEREQUAL);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ALPHAREF), 128u);

    // Off: the functions stay as they were.
    m_pkState->ApplyDefaultAlpha();
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ALPHATESTENABLE), 0u);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_SRCBLEND), D3DBLEND_DESTCOLOR);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ALPHAFUNC), D3DCMP_GREATEREQUAL);

    // One engine number is looked up in two tables, blending with 11 entries and testing with 8.
    struct Case {
        std::uint32_t m_uiEngine;
        std::uint32_t m_uiBlend;
        // 0 marks a number that is no test mode. Direct3D's compare functions start at 1, so the
        // marker cannot hide a real expectation.
        std::uint32_t m_uiTest;
    };
    static constexpr Case kCases[] = {
        {0, D3DBLEND_ONE, D3DCMP_ALWAYS},
        {1, D3DBLEND_ZERO, D3DCMP_LESS},
        {2, D3DBLEND_SRCCOLOR, D3DCMP_EQUAL},
        {3, D3DBLEND_INVSRCCOLOR, D3DCMP_LESSEQUAL},
        {4, D3DBLEND_DESTCOLOR, D3DCMP_GREATER},
        {5, D3DBLEND_INVDESTCOLOR, D3DCMP_NOTEQUAL},
        {6, D3DBLEND_SRCALPHA, D3DCMP_GREATEREQUAL},
        {7, D3DBLEND_INVSRCALPHA, D3DCMP_NEVER},
        {8, D3DBLEND_DESTALPHA, 0},
        {9, D3DBLEND_INVDESTALPHA, 0},
        {10, D3DBLEND_SRCALPHASAT, 0},
    };
    for (const Case& c : kCases) {
        // The tables are needed because the two numberings differ: engine blend 0 is ONE and 1 is
        // ZERO, the reverse of Direct3D's order, and engine test 7 is NEVER, which Direct3D puts
        // first.
        EXPECT_EQ(m_pkState->GetD3DBlend(c.m_uiEngine), c.m_uiBlend) << c.m_uiEngine;
        if (c.m_uiTest) {
            EXPECT_EQ(m_pkState->GetD3DTest(c.m_uiEngine), c.m_uiTest) << c.m_uiEngine;
        }
    }
}

TEST_F(RenderStateTest, OnOffPropertiesSetTheirOneState) {
    ASSERT_TRUE(Start());
    NiDitherProperty dither;
    NiShadeProperty shade;
    NiSpecularProperty specular;
    NiWireframeProperty wireframe;
    dither.SetDither(true);
    shade.SetSmooth(false);
    specular.SetSpecular(true);
    wireframe.SetWireframe(true);
    // Each property is applied once with its flag one way and once the other way, so a state that
    // merely happened to hold the expected value fails in one of the two halves.
    m_pkState->ApplyDitherProperty(&dither);
    m_pkState->ApplyShadeProperty(&shade);
    m_pkState->ApplySpecularProperty(&specular);
    m_pkState->ApplyWireframeProperty(&wireframe);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_DITHERENABLE), 1u);
    // Smooth off selects flat shading, not a zero: both shading modes have a value of their own,
    // as do the two fill modes.
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_SHADEMODE), D3DSHADE_FLAT);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_SPECULARENABLE), 1u);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_FILLMODE), D3DFILL_WIREFRAME);
    dither.SetDither(false);
    shade.SetSmooth(true);
    specular.SetSpecular(false);
    wireframe.SetWireframe(false);
    m_pkState->ApplyDitherProperty(&dither);
    m_pkState->ApplyShadeProperty(&shade);
    m_pkState->ApplySpecularProperty(&specular);
    m_pkState->ApplyWireframeProperty(&wireframe);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_DITHERENABLE), 0u);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_SHADEMODE), D3DSHADE_GOURAUD);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_SPECULARENABLE), 0u);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_FILLMODE), D3DFILL_SOLID);
}

TEST_F(RenderStateTest, TheDepthBufferPropertySetsTestFunctionAndWrites) {
    ASSERT_TRUE(Start());
    NiZBufferProperty zbuffer;
    zbuffer.SetZBufferTest(true);
    zbuffer.SetZBufferWrite(false);
    // The depth function uses the alpha property's test numbers.
    zbuffer.SetTestFunction(NiAlphaProperty::TEST_LESS);
    m_pkState->ApplyZBufferProperty(&zbuffer);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ZENABLE), D3DZB_TRUE);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ZFUNC), D3DCMP_LESS);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ZWRITEENABLE), 0u);
    zbuffer.SetZBufferTest(false);
    zbuffer.SetZBufferWrite(true);
    m_pkState->ApplyZBufferProperty(&zbuffer);
    // Turning the test off does not hold back the other two states: the function stays LESS and
    // the write flag still follows the property.
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ZENABLE), D3DZB_FALSE);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ZFUNC), D3DCMP_LESS);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ZWRITEENABLE), 1u);
}

TEST_F(RenderStateTest, StencilTestsActionsAndTheCullTable) {
    ASSERT_TRUE(Start());
    NiStencilProperty stencil;
    stencil.SetStencilOn(true);
    stencil.SetStencilFunction(NiStencilProperty::TEST_GREATER);
    stencil.SetStencilReference(3);
    stencil.SetStencilMask(0xF0);
    // Increment and decrement become the saturating operations, which stop at the ends of the
    // stencil range instead of wrapping round.
    stencil.SetStencilFailAction(NiStencilProperty::ACTION_INCREMENT);
    stencil.SetStencilPassZFailAction(NiStencilProperty::ACTION_DECREMENT);
    stencil.SetStencilPassAction(NiStencilProperty::ACTION_INVERT);
    m_pkState->ApplyStencilProperty(&stencil);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_STENCILENABLE), 1u);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_STENCILFUNC), D3DCMP_GREATER);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_STENCILREF), 3u);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_STENCILMASK), 0xF0u);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_STENCILFAIL), D3DSTENCILOP_INCRSAT);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_STENCILZFAIL), D3DSTENCILOP_DECRSAT);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_STENCILPASS), D3DSTENCILOP_INVERT);

    // One row pairs a draw mode with the mirrored flag. Mirroring turns the winding round, so it
    // swaps CW and CCW; DRAW_BOTH culls nothing either way.
    struct Case {
        std::uint32_t m_uiMode;
        bool m_bMirrored;
        std::uint32_t m_uiCull;
    };
    static constexpr Case kCases[] = {
        {NiStencilProperty::DRAW_CCW_OR_BOTH, false, D3DCULL_CW},
        {NiStencilProperty::DRAW_CCW_OR_BOTH, true, D3DCULL_CCW},
        {NiStencilProperty::DRAW_CCW, false, D3DCULL_CW},
        {NiStencilProperty::DRAW_CCW, true, D3DCULL_CCW},
        {NiStencilProperty::DRAW_CW, false, D3DCULL_CCW},
        {NiStencilProperty::DRAW_CW, true, D3DCULL_CW},
        {NiStencilProperty::DRAW_BOTH, false, D3DCULL_NONE},
        {NiStencilProperty::DRAW_BOTH, true, D3DCULL_NONE},
        {7, false, D3DCULL_CW}, // not a draw mode: as the first row
    };
    // The stencil test is off for the whole table. Culling comes from the draw mode of the same
    // property and has to be applied regardless.
    stencil.SetStencilOn(false);
    for (const Case& c : kCases) {
        stencil.SetDrawMode(c.m_uiMode);
        // Draw mode and mirroring are both in place before the property is applied, because the
        // cull mode depends on the two together.
        m_spRenderer->SetMirroredCulling(c.m_bMirrored);
        m_pkState->ApplyStencilProperty(&stencil);
        EXPECT_EQ(m_pkState->GetRenderState(D3DRS_CULLMODE), c.m_uiCull)
            << c.m_uiMode << " " << c.m_bMirrored;
        EXPECT_EQ(m_pkState->GetRenderState(D3DRS_STENCILENABLE), 0u);
    }
    EXPECT_FALSE(m_spRenderer->IsMirroredCulling());
    EXPECT_TRUE(m_spRenderer->SetMirroredCulling(true));
    // The flag set on the renderer is the one the render state sees, so both must agree.
    EXPECT_TRUE(m_pkState->IsMirroredCulling());
}

// Fixes the numbers the fog tests reckon with: near 1, far 101 and depth 0.5, which make the fog
// (101 - 1) x 0.5 = 50 units deep.
class FogTest : public RenderStateTest {
protected:
    void SetUp() override {
        RenderStateTest::SetUp();
        ASSERT_TRUE(Start());
        // Replaces the default camera's range of 0.1 to 1, so it must come after Start.
        m_pkState->SetCameraDepthRange(1.0f, 101.0f);
        m_spFog->SetFog(true);
        m_spFog->SetDepth(0.5f);
        m_spFog->SetFogColor(NiColor(1.0f, 0.5f, 0.25f));
    }
    // Turns a cached state back from its bit pattern into the float it carries, for the states
    // that hold distances and densities.
    float Float(std::uint32_t state) const {
        return D3DBitsFloat(m_pkState->GetRenderState(state));
    }
    NiFogPropertyPtr m_spFog = new NiFogProperty;
};

TEST_F(FogTest, AmountOneEndsTheFogAtTheFarPlane) {
    m_spRenderer->SetFarFogAmount(1.0f);
    m_pkState->ApplyFogProperty(m_spFog);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_FOGENABLE), 1u);
    // t = (101 - 1) x 0.5 = 50.
    EXPECT_FLOAT_EQ(Float(D3DRS_FOGDENSITY), 0.02f);
    EXPECT_FLOAT_EQ(Float(D3DRS_FOGSTART), 51.0f);
    EXPECT_FLOAT_EQ(Float(D3DRS_FOGEND), 101.0f);
    // This fog function goes through table fog where the device has it; vertex fog is then
    // switched off so that just one of the two is at work.
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_FOGTABLEMODE), D3DFOG_LINEAR);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_FOGVERTEXMODE), D3DFOG_NONE);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_RANGEFOGENABLE), 0u);
    // Truncated: 0.5 x 255 = 127.5 -> 0x7F, 0.25 x 255 = 63.75 -> 0x3F.
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_FOGCOLOR), 0xFFFF7F3Fu);
    // The density, start and end go out in that order.
    const auto& lines = m_spLog->GetLines();
    // Finds the first log line that sets the given state. The comma in the prefix keeps a short
    // number from matching a longer one, as 3 would match 36. A state that was not sent gives
    // lines.size(), which is past every real position.
    const auto at = [&](std::uint32_t state) {
        const std::string prefix = "SetRenderState(" + std::to_string(state) + ",";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].compare(0, prefix.size(), prefix) == 0) {
                return i;
            }
        }
        return lines.size();
    };
    EXPECT_LT(at(D3DRS_FOGDENSITY), at(D3DRS_FOGSTART));
    EXPECT_LT(at(D3DRS_FOGSTART), at(D3DRS_FOGEND));
}

TEST_F(FogTest, AmountOneHalfLeavesHalfTheFogAtTheFarPlane) {
    m_spRenderer->SetFarFogAmount(0.5f);
    // An amount of 0.5 gives the factor 1, which moves the end 1 x 50 units beyond the far plane:
    // 101 + 50 = 151. With an amount of 1 the end stayed at 101, so only the end moves and the
    // start remains at 51.
    EXPECT_FLOAT_EQ(m_pkState->GetFogEndFactor(), 1.0f);
    m_pkState->ApplyFogProperty(m_spFog);
    EXPECT_FLOAT_EQ(Float(D3DRS_FOGSTART), 51.0f);
    EXPECT_FLOAT_EQ(Float(D3DRS_FOGEND), 151.0f);
    // Linear fog at the far plane: (151 - 101) / (151 - 51) = 0.5 of the fog left.
    const float f = (Float(D3DRS_FOGEND) - 101.0f) / (Float(D3DRS_FOGEND) - Float(D3DRS_FOGSTART));
    EXPECT_FLOAT_EQ(f, 0.5f);
}

TEST_F(FogTest, RangeFogUsesVertexFogAndVertexAlphaFogIsOff) {
    m_spFog->SetFogFunction(NiFogProperty::FOG_RANGE_SQ);
    m_pkState->ApplyFogProperty(m_spFog);
    // Range fog measures the true distance to the eye, which Direct3D offers for vertex fog only.
    // The table mode must therefore be off even on a device that has table fog.
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_FOGTABLEMODE), D3DFOG_NONE);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_FOGVERTEXMODE), D3DFOG_LINEAR);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_RANGEFOGENABLE), 1u);

    m_spFog->SetFogFunction(NiFogProperty::FOG_VERTEX_ALPHA);
    m_spFog->SetFogColor(NiColor(0.0f, 1.0f, 0.0f));
    m_spLog->Clear();
    m_pkState->ApplyFogProperty(m_spFog);
    // Vertex-alpha fog disables Direct3D's own fog, but the new fog colour still goes out.
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_FOGENABLE), 0u);
    EXPECT_EQ(Calls(RenderStateLine(D3DRS_FOGCOLOR, 0xFF00FF00u)), 1u);

    m_spFog->SetFog(false);
    m_spLog->Clear();
    m_pkState->ApplyFogProperty(m_spFog);
    // The fog colour is not sent either when the property's fog is off.
    EXPECT_EQ(m_spLog->GetLines().size(), 0u); // already off
}

TEST_F(FogTest, AZeroAmountBecomesATinyOne) {
    // The smaller the amount, the farther away the fog ends, so an amount of 0 would have no
    // finite end. It is raised to 0.00001, and a negative amount is treated the same way.
    m_spRenderer->SetFarFogAmount(0.0f);
    EXPECT_FLOAT_EQ(m_spRenderer->GetFarFogAmount(), 0.00001f);
    m_spRenderer->SetFarFogAmount(-3.0f);
    // Read from the render state this time: the value set on the renderer is held there as already
    // limited.
    EXPECT_FLOAT_EQ(m_pkState->GetFarFogAmount(), 0.00001f);
}

TEST_F(RenderStateTest, MaterialsAreBuiltOnceAndSentOnlyWhenTheyChange) {
    ASSERT_TRUE(Start());
    NiMaterialPropertyPtr first = new NiMaterialProperty;
    first->SetDiffuseColor(NiColor(1.0f, 0.5f, 0.0f));
    first->SetAlpha(0.25f);
    first->SetShineness(12.0f);
    NiMaterialPropertyPtr second = new NiMaterialProperty;

    m_pkState->ApplyMaterialProperty(first);
    // The same material with an unchanged revision is still current, so this second call sends
    // nothing.
    m_pkState->ApplyMaterialProperty(first);
    ASSERT_EQ(Calls("SetMaterial("), 1u);
    // The material's single alpha of 0.25 goes into all four colours. Ambient 0.5 is the
    // property's default, and the shininess of 12 becomes the power at the end.
    EXPECT_EQ(Calls("SetMaterial(D(1, 0.5, 0, 0.25), A(0.5, 0.5, 0.5, 0.25), S(0, 0, 0, 0.25), "
                    "E(0, 0, 0, 0.25), 12)"),
              1u);
    // The record built for the device hangs on the property itself, which is how a later call
    // finds it.
    ASSERT_NE(first->GetRendererData(), nullptr);

    m_pkState->ApplyMaterialProperty(second);
    // Going to the second material and back costs two calls, since the device holds one material
    // at a time: 1 + 2 = 3.
    m_pkState->ApplyMaterialProperty(first);
    EXPECT_EQ(Calls("SetMaterial("), 3u);

    // A changed value raises the revision, which refills the record.
    first->SetDiffuseColor(NiColor(0.0f, 0.0f, 1.0f));
    m_pkState->ApplyMaterialProperty(first);
    EXPECT_EQ(Calls("SetMaterial(D(0, 0, 1, 0.25)"), 1u);

    // A material going away takes its record with it; the next one is sent.
    first = nullptr;
    // Running count: three before the colour change, a fourth for the refilled record, and the
    // fifth here. The first material was current and is gone, so the second one has to be sent.
    m_pkState->ApplyMaterialProperty(second);
    EXPECT_EQ(Calls("SetMaterial("), 5u);
    m_pkState->ReleaseMaterialData(second);
    EXPECT_EQ(second->GetRendererData(), nullptr);
    // The released record was the current one. Forgetting it matters, because a later record at
    // the same address could otherwise pass for already sent.
    EXPECT_EQ(m_pkState->GetMaterialCache().GetCurrent(), nullptr);
}

TEST_F(RenderStateTest, APropertyStateAppliesEveryKindInOrder) {
    ASSERT_TRUE(Start());
    NiPropertyStatePtr state = new NiPropertyState;
    m_pkState->ApplyPropertyState(state);
    // The default properties: solid, smooth, no blending, depth test with writes.
    const auto& lines = m_spLog->GetLines();
    // Stops the test here if nothing was logged, since lines.back() further down needs at least
    // one line.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_FILLMODE), D3DFILL_SOLID);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ZENABLE), D3DZB_TRUE);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_ZWRITEENABLE), 1u);
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_FOGENABLE), 0u);
    // The depth test follows the alpha states, the material follows the stencil's cull.
    EXPECT_EQ(lines.back().rfind("SetMaterial(", 0), 0u) << lines.back();
}

TEST_F(RenderStateTest, NormalizationFollowsTheTransformsScale) {
    ASSERT_TRUE(Start());
    // Expects 1 when the scale lies outside 0.99 to 1.01 or when either flag is set. The rows take
    // both limits, which still count as unscaled, and a value just beyond each.
    struct Case {
        float m_fScale;
        bool m_bAlways;
        bool m_bOverride;
        std::uint32_t m_uiExpected;
    };
    static constexpr Case kCases[] = {
        {1.0f, false, false, 0},   {0.99f, false, false, 0},  {1.01f, false, false, 0},
        {0.989f, false, false, 1}, {1.011f, false, false, 1}, {1.0f, true, false, 1},
        {1.0f, false, true, 1},
    };
    for (const Case& c : kCases) {
        NiTransform transform;
        transform.m_fScale = c.m_fScale;
        // Both flags last from row to row, so each row writes both and does not inherit the one
        // before.
        m_pkState->SetAlwaysNormalize(c.m_bAlways);
        m_pkState->SetNormalizeOverride(c.m_bOverride);
        m_pkState->SetNormalizeFromTransform(transform);
        EXPECT_EQ(m_pkState->GetRenderState(D3DRS_NORMALIZENORMALS), c.m_uiExpected)
            << c.m_fScale << " " << c.m_bAlways << " " << c.m_bOverride;
    }
}

TEST_F(RenderStateTest, BlendBoneCountsUseTheirTable) {
    ASSERT_TRUE(Start());
    // Direct3D names the modes by weights, one fewer than the bones, because the last weight
    // follows from the others: 2 bones use 1WEIGHTS, 4 use 3WEIGHTS. A single bone also gets
    // 1WEIGHTS, and 0 turns blending off.
    static constexpr std::uint32_t kExpected[] = {D3DVBF_DISABLE,  D3DVBF_1WEIGHTS,
                                                  D3DVBF_1WEIGHTS, D3DVBF_2WEIGHTS,
                                                  D3DVBF_3WEIGHTS, D3DVBF_3WEIGHTS};
    for (std::uint32_t count = 0; count < 6; ++count) {
        // The sixth round uses 1000 in place of 5 to go far past the table. The count is held to
        // the last entry, so the mode stays at 3WEIGHTS.
        m_pkState->SetBlendBoneCount(count == 5 ? 1000 : count);
        EXPECT_EQ(m_pkState->GetRenderState(D3DRS_VERTEXBLEND), kExpected[count]) << count;
    }
}

// --- vertex formats, textures and programs ----------------------------------------------------

TEST_F(RenderStateTest, FormatsAndDeclarationsReplaceEachOther) {
    ASSERT_TRUE(Start());
    IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    // Creating the declaration is not part of what is checked, so the log starts here.
    m_spLog->Clear();

    // Reverting or restoring before anything was saved must not send made-up values.
    m_pkState->RevertFVF(); // nothing saved yet: nothing happens
    m_pkState->RestoreProgramBindings();
    m_pkState->SetFVF(0); // ignored
    EXPECT_TRUE(m_spLog->GetLines().empty());

    const std::uint32_t fvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
    m_pkState->SetFVF(fvf);
    // A repeat of the format in force is dropped, so two calls make one line.
    m_pkState->SetFVF(fvf);
    EXPECT_EQ(Calls("SetFVF("), 1u);
    EXPECT_EQ(m_pkState->GetDeclaration(), nullptr);
    m_pkState->SetDeclaration(declaration);
    m_pkState->SetDeclaration(declaration);
    EXPECT_EQ(Calls("SetVertexDeclaration("), 1u);
    // The device has either a vertex format or a declaration. Setting the declaration clears the
    // cached FVF to 0, and that is what lets the same FVF through again below.
    EXPECT_EQ(m_pkState->GetFVF(), 0u);
    EXPECT_EQ(m_pkState->GetDeclaration(), declaration);
    // The same FVF again after a declaration still reaches the device.
    m_pkState->SetFVF(fvf);
    EXPECT_EQ(Calls("SetFVF("), 2u);
    EXPECT_EQ(m_pkState->GetFVF(), fvf);

    // Dropping the FVF in force leaves XYZ behind, not 0.
    m_pkState->UnbindFVF(fvf);
    EXPECT_EQ(m_pkState->GetFVF(), D3DFVF_XYZ);
    EXPECT_EQ(Calls("SetFVF(0x2)"), 1u);

    // Saved bindings come back.
    m_pkState->SaveProgramBindings();
    m_pkState->SetDeclaration(declaration);
    m_pkState->RestoreProgramBindings();
    EXPECT_EQ(m_pkState->GetFVF(), 0u); // the declaration was saved too and comes back last
    EXPECT_EQ(m_pkState->GetDeclaration(), declaration);
    // The declaration is taken off the device before the test gives up its own reference.
    m_pkState->UnbindDeclaration(declaration);
    EXPECT_EQ(m_pkState->GetDeclaration(), nullptr);
    EXPECT_EQ(Calls("SetVertexDeclaration(null)"), 1u);
    declaration->Release();
}

TEST_F(RenderStateTest, TexturesAreCachedAndUnboundFromEverySampler) {
    ASSERT_TRUE(Start());
    IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    m_spLog->Clear();
    m_pkState->SetTexture(0, texture);
    m_pkState->SetTexture(0, texture);
    m_pkState->SetTexture(3, texture);
    // Three sets make two calls: the repeat on sampler 0 is dropped, while sampler 3 has a cache
    // entry of its own and needs its own call.
    EXPECT_EQ(Calls("SetTexture("), 2u);
    // Searches by texture, not by sampler, and must clear each sampler that holds it, here 0 and
    // 3. A texture about to be released may be bound in several places.
    m_pkState->UnbindTexture(texture);
    // Null must not be taken for a texture to look for, or the empty samplers would match it. The
    // counts of one below still hold after this call.
    m_pkState->UnbindTexture(nullptr);
    EXPECT_EQ(Calls("SetTexture(0, null)"), 1u);
    EXPECT_EQ(Calls("SetTexture(3, null)"), 1u);
    EXPECT_EQ(m_pkState->GetTexture(3), nullptr);

    // A cleared cache sends the next texture even if the device still had it.
    m_pkState->SetTexture(1, texture);
    // Forgets the cached textures without touching the device. The price is a repeated call for
    // sampler 1, hence two lines below.
    EXPECT_EQ(m_pkState->ClearTextureCache(), 0u);
    m_pkState->SetTexture(1, texture);
    EXPECT_EQ(Calls("SetTexture(1, object)"), 2u);
    // Unbinding comes before Release, so neither the cache nor the device is left with a texture
    // the test has given up.
    m_pkState->UnbindTexture(texture);
    texture->Release();
}

TEST_F(RenderStateTest, ShadersAreSavedRestoredAndUnbound) {
    ASSERT_TRUE(Start());
    IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
    const std::uint32_t pixelCode[] = {0xFFFF0200u, 0x0000FFFFu};
    const std::uint32_t vertexCode[] = {0xFFFE0200u, 0x0000FFFFu};
    IDirect3DPixelShader9* pixel = nullptr;
    IDirect3DVertexShader9* vertex = nullptr;
    // The test owns the reference that creation gives it, for both shaders, and releases it at the
    // end.
    ASSERT_EQ(device->CreatePixelShader(pixelCode, 2, &pixel), D3D_OK);
    ASSERT_EQ(device->CreateVertexShader(vertexCode, 2, &vertex), D3D_OK);
    m_spLog->Clear();

    // With nothing saved there is nothing to go back to, so no call may go out.
    m_pkState->RevertPixelShader(); // nothing saved
    m_pkState->RevertVertexShader();
    EXPECT_TRUE(m_spLog->GetLines().empty());
    // What is saved here is the null shader in force before, so the revert below sends null and
    // leaves none bound.
    m_pkState->SetPixelShader(pixel, true);
    m_pkState->SetVertexShader(vertex, true);
    // The shader is already bound, and the repeat is dropped just as for the other states.
    m_pkState->SetPixelShader(pixel);
    EXPECT_EQ(Calls("SetPixelShader(object)"), 1u);
    m_pkState->RevertPixelShader();
    m_pkState->RevertVertexShader();
    EXPECT_EQ(m_pkState->GetPixelShader(), nullptr);
    EXPECT_EQ(m_pkState->GetVertexShader(), nullptr);
    EXPECT_EQ(Calls("SetPixelShader(null)"), 1u);

    m_pkState->SetPixelShader(pixel);
    // Unbinding takes the shader in question and puts null in its place, so the Release calls
    // below leave no cached pointer behind.
    m_pkState->UnbindPixelShader(pixel);
    m_pkState->SetVertexShader(vertex);
    m_pkState->UnbindVertexShader(vertex);
    EXPECT_EQ(m_pkState->GetPixelShader(), nullptr);
    EXPECT_EQ(m_pkState->GetVertexShader(), nullptr);
    pixel->Release();
    vertex->Release();
}

TEST_F(RenderStateTest, SoftwareVertexProcessingSwitchesOnlyOnMixedDevices) {
    ASSERT_TRUE(Start());
    // The device Start creates is not a mixed one, so its kind of vertex processing is fixed. The
    // request is ignored: no call goes out and the getter goes on reporting false.
    m_pkState->SetSoftwareVertexProcessing(true);
    EXPECT_FALSE(m_pkState->GetSoftwareVertexProcessing());
    EXPECT_EQ(Calls("SetSoftwareVertexProcessing("), 0u);
}

TEST_F(RenderStateTest, SoftwareVertexProcessingOnAMixedDevice) {
    UseProfile("mixed-VP");
    // Creates the renderer directly instead of through Start, because the mixed device kind has to
    // be named. The render state is then taken from this renderer.
    m_spRenderer = NiDX9Renderer::Create(0, 0, 0, m_hWindow, m_hWindow, 0,
                                         NiDX9Renderer::DEVKIND_HAL_MIXEDVERTEX);
    ASSERT_NE(m_spRenderer, nullptr);
    NiDX9RenderState* state = m_spRenderer->GetRenderState();
    // A mixed device begins with hardware processing, so the first request below is a real change.
    EXPECT_FALSE(state->GetSoftwareVertexProcessing());
    m_spLog->Clear();
    state->SetSoftwareVertexProcessing(true);
    state->SetSoftwareVertexProcessing(true);
    EXPECT_TRUE(state->GetSoftwareVertexProcessing());
    // Two requests make one call: this switch is cached like the other states.
    EXPECT_EQ(Calls("SetSoftwareVertexProcessing(1)"), 1u);
}

} // namespace
