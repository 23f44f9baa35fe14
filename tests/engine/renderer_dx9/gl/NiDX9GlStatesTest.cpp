// Golden 64 x 64 images of the engine's states on the OpenGL device (llvmpipe): blending,
// alpha test, culling, the depth test, linear fog, two lights, stencil, texture-stage
// operations and coordinate generation, each set through the render-state and light
// managers. The expected pixels are worked out from Direct3D's definitions, not recorded.

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiPointLight.h"
#include "engine/core/NiStencilProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/core/NiZBufferProperty.h"
#include "engine/renderer_dx9/NiDX9LightManager.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "tests/engine/renderer_dx9/gl/LightTowardsZ.h"
#include "tests/platform/gl/GlDeviceFixture.h"

#include <algorithm>
#include <cmath>

namespace {

// The device fixture's window and read-back helpers, with the renderer making the device.
class GlStatesTest : public GlDeviceTest {
protected:
    // The renderer makes the device here, so the base class's SetUp is not called. The frame and
    // the default group stay open when this returns, which lets a test body draw at once; TearDown
    // closes them.
    void SetUp() override {
        NiMainInit();
        NiDX9Renderer::StartupLibrary();
        platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
        m_hWindow = platform::CreateRenderWindow("states", kSize, kSize);
        ASSERT_NE(m_hWindow, nullptr) << platform::GetGlBackEndError();
        m_spRenderer =
            NiDX9Renderer::Create(0, 0, NiDX9Renderer::CREATE_STENCIL, m_hWindow, m_hWindow);
        ASSERT_NE(m_spRenderer, nullptr)
            << NiDX9Renderer::GetLastErrorString() << " " << platform::GetGlBackEndError();
        // These three raw pointers belong to the renderer and are valid just as long as it lives.
        m_pkDevice = m_spRenderer->GetD3DDevice();
        m_pkState = m_spRenderer->GetRenderState();
        m_pkLights = m_spRenderer->GetLightManager();
        // The background must be blue before the group begins, because that call does the clear
        // which the tests later read as untouched pixels.
        m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 1.0f));
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(
            m_spRenderer->GetDefaultRenderTargetGroup(), 7));
        // Screen quads run clockwise; the colour comes from the vertices alone.
        m_pkState->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // Stage 0 passes the diffuse colour and alpha through. Tests that need a texture or
        // another operation override these states.
        m_pkState->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        m_pkState->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        m_pkState->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        m_pkState->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    }

    // The frame is closed here even when a test body stopped early, provided the renderer was
    // created. The effects and the renderer are dropped before the libraries shut down, and
    // NiMainShutdown comes last to mirror NiMainInit.
    void TearDown() override {
        if (m_spRenderer) {
            m_spRenderer->EndUsingRenderTargetGroup();
            m_spRenderer->EndFrame();
            m_spRenderer->DisplayFrame();
        }
        m_spEffects = nullptr;
        m_spRenderer = nullptr;
        m_pkDevice = nullptr; // the renderer's, released with it
        NiDX9Renderer::ShutdownLibrary();
        platform::SetDirect3DBackEnd({});
        GlDeviceTest::TearDown();
        NiMainShutdown();
    }

    // A world-space quad in the plane z with the normal (0, 0, nz) and one colour; the
    // camera is the identity, the projection orthographic over x, y in [-1, 1] and depths
    // 0..200.
    struct WorldVertex {
        // The order must match the vertex format in DrawWorldQuad: position, normal, diffuse
        // colour, 28 bytes in total.
        float x, y, z;
        float nx, ny, nz;
        std::uint32_t colour;
    };
    // The matrices go straight to the device, so a test calls this before its first DrawWorldQuad.
    void UseOrthographicCamera() {
        D3DMATRIX identity{};
        identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
        D3DMATRIX projection = identity;
        // Scales depths 0..200 to 0..1, so a quad at z = 50 lands at depth 0.25. The w of a vertex
        // stays 1, hence no perspective.
        projection._33 = 1.0f / 200.0f;
        m_pkDevice->SetTransform(D3DTS_WORLD, &identity);
        m_pkDevice->SetTransform(D3DTS_VIEW, &identity);
        m_pkDevice->SetTransform(D3DTS_PROJECTION, &projection);
    }
    // World y points up, so the y2 edge is listed first and the strip runs clockwise on screen. A
    // coordinate c maps to column (c + 1) x 32, and there is no half-pixel shift as in screen
    // quads, so the tests compare areas set in from most edges. The default normal faces the
    // camera.
    void DrawWorldQuad(float x1, float y1, float x2, float y2, float z, std::uint32_t colour,
                       float nz = -1.0f) {
        const WorldVertex quad[4] = {{x1, y2, z, 0, 0, nz, colour},
                                     {x2, y2, z, 0, 0, nz, colour},
                                     {x1, y1, z, 0, 0, nz, colour},
                                     {x2, y1, z, 0, 0, nz, colour}};
        // Without rhw in the format the vertices pass through the transforms and, when it is
        // enabled, the lighting.
        m_pkDevice->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE);
        EXPECT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(WorldVertex)),
                  D3D_OK);
    }

    // Pixels of the rectangle whose colour (alpha ignored) is off by more than the tolerance.
    static std::uint32_t CountRgb(const std::vector<std::uint32_t>& pixels, std::uint32_t width,
                                  std::uint32_t x1, std::uint32_t y1, std::uint32_t x2,
                                  std::uint32_t y2, std::uint32_t colour, int tolerance = 2) {
        std::uint32_t off = 0;
        for (std::uint32_t y = y1; y < y2; ++y) {
            for (std::uint32_t x = x1; x < x2; ++x) {
                const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x];
                // Both alphas are forced to 255 so that Near can differ in the colour channels
                // alone.
                off += Near(pixel | 0xFF000000u, colour | 0xFF000000u, tolerance) ? 0 : 1;
            }
        }
        return off;
    }

    NiDX9RendererPtr m_spRenderer;
    NiDX9RenderState* m_pkState = nullptr;
    NiDX9LightManager* m_pkLights = nullptr;
    // Tests that use lights add them here and remove them again before they finish.
    NiPointer<NiDynamicEffectState> m_spEffects = new NiDynamicEffectState;
};

// The clear colour from SetUp; an area still in this colour was not drawn.
constexpr std::uint32_t kBlue = 0xFF0000FF;

// One property object is changed and applied again between draws, since a change takes effect on
// the device through the Apply call.
TEST_F(GlStatesTest, BlendingFollowsTheAlphaProperty) {
    NiAlphaPropertyPtr alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(true);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    m_pkState->ApplyAlphaProperty(alpha);
    DrawScreenQuad(0, 0, 32, 64, 0x80FF0000);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_ONE);
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
    m_pkState->ApplyAlphaProperty(alpha);
    DrawScreenQuad(32, 0, 64, 32, 0xFF00FF00);
    // Blending off again: the colour replaces what is there.
    m_pkState->ApplyDefaultAlpha();
    // Were the additive blend still on, yellow over blue would come out white; the low alpha of
    // 0x20 must have no effect either.
    DrawScreenQuad(32, 32, 64, 64, 0x20FFFF00);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    // Red at 128/255 over blue: 128, 0, 127.
    EXPECT_EQ(CountRgb(pixels, kSize, 0, 0, 32, 64, 0x00800000 | 0x7F, 2), 0u);
    // One times source plus one times destination: green 00FF00 over blue 0000FF adds up to
    // 00FFFF.
    EXPECT_EQ(CountRgb(pixels, kSize, 32, 0, 64, 32, 0x0000FFFF, 2), 0u);
    EXPECT_EQ(CountRgb(pixels, kSize, 32, 32, 64, 64, 0x20FFFF00, 2), 0u);
}

TEST_F(GlStatesTest, TheAlphaTestDropsPixelsBelowTheReference) {
    NiAlphaPropertyPtr alpha = new NiAlphaProperty;
    alpha->SetAlphaTesting(true);
    alpha->SetTestMode(NiAlphaProperty::TEST_GREATER);
    alpha->SetTestRef(0x80);
    m_pkState->ApplyAlphaProperty(alpha);
    // Alpha 0x40 (64) is not greater than the reference 0x80 (128), so these pixels are dropped;
    // 0xC0 (192) passes in the next quad.
    DrawScreenQuad(0, 0, 32, 64, 0x40FF0000);
    DrawScreenQuad(32, 0, 64, 64, 0xC0FF0000);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(CountRgb(pixels, kSize, 0, 0, 32, 64, kBlue), 0u);
    // The surviving red is expected at full strength, because alpha here decides the test and does
    // not blend.
    EXPECT_EQ(CountRgb(pixels, kSize, 32, 0, 64, 64, 0xC0FF0000), 0u);
}

TEST_F(GlStatesTest, TheStencilDrawModeCullsByWinding) {
    // The screen quad's triangles run clockwise on screen.
    NiStencilProperty stencil;
    stencil.SetDrawMode(NiStencilProperty::DRAW_CCW);
    m_pkState->ApplyStencilProperty(&stencil);
    // Drawing counter-clockwise faces means culling the clockwise ones, so the first quad must
    // vanish.
    EXPECT_EQ(m_pkState->GetRenderState(D3DRS_CULLMODE), D3DCULL_CW);
    DrawScreenQuad(0, 0, 32, 64, 0xFFFF0000);
    stencil.SetDrawMode(NiStencilProperty::DRAW_CW);
    m_pkState->ApplyStencilProperty(&stencil);
    DrawScreenQuad(32, 0, 64, 32, 0xFF00FF00);
    // Mirrored culling turns the table round.
    m_spRenderer->SetMirroredCulling(true);
    stencil.SetDrawMode(NiStencilProperty::DRAW_CCW);
    m_pkState->ApplyStencilProperty(&stencil);
    // The same DRAW_CCW mode that hid the first quad now lets a clockwise quad through. The
    // property is applied again after the mirror switch so that the cull mode is chosen anew.
    DrawScreenQuad(32, 32, 64, 64, 0xFFFFFF00);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(CountRgb(pixels, kSize, 0, 0, 32, 64, kBlue), 0u);
    EXPECT_EQ(CountRgb(pixels, kSize, 32, 0, 64, 32, 0xFF00FF00), 0u);
    EXPECT_EQ(CountRgb(pixels, kSize, 32, 32, 64, 64, 0xFFFFFF00), 0u);
}

TEST_F(GlStatesTest, TheDepthTestKeepsTheNearerQuad) {
    NiZBufferProperty zbuffer;
    zbuffer.SetZBufferTest(true);
    zbuffer.SetZBufferWrite(true);
    zbuffer.SetTestFunction(NiAlphaProperty::TEST_LESSEQUAL);
    m_pkState->ApplyZBufferProperty(&zbuffer);
    // The nearer quad is drawn first, so in columns 16 to 31, where the two overlap, green at 0.5
    // fails against red at 0.25. Drawing order alone would have left green there.
    DrawScreenQuad(0, 0, 32, 64, 0xFFFF0000, 0.25f);
    DrawScreenQuad(16, 0, 64, 64, 0xFF00FF00, 0.5f);
    // Without the test (and without writes) the last quad covers everything.
    zbuffer.SetZBufferTest(false);
    zbuffer.SetZBufferWrite(false);
    m_pkState->ApplyZBufferProperty(&zbuffer);
    // At 0.9 this quad lies behind both others and would lose the depth test; it shows in rows 48
    // to 63 because the test is off.
    DrawScreenQuad(0, 48, 64, 64, 0xFFFFFFFF, 0.9f);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(CountRgb(pixels, kSize, 0, 0, 32, 48, 0xFFFF0000), 0u);
    EXPECT_EQ(CountRgb(pixels, kSize, 32, 0, 64, 48, 0xFF00FF00), 0u);
    EXPECT_EQ(CountRgb(pixels, kSize, 0, 48, 64, 64, 0xFFFFFFFF), 0u);
}

TEST_F(GlStatesTest, StencilMasksAreWrittenAndTested) {
    NiStencilProperty stencil;
    // Both windings are drawn, so culling cannot affect what reaches the stencil.
    stencil.SetDrawMode(NiStencilProperty::DRAW_BOTH);
    stencil.SetStencilOn(true);
    stencil.SetStencilFunction(NiStencilProperty::TEST_ALWAYS);
    stencil.SetStencilReference(1);
    stencil.SetStencilPassAction(NiStencilProperty::ACTION_REPLACE);
    m_pkState->ApplyStencilProperty(&stencil);
    // Marks columns 0 to 15 with stencil value 1 while painting them red.
    DrawScreenQuad(0, 0, 16, 64, 0xFFFF0000);
    stencil.SetStencilFunction(NiStencilProperty::TEST_EQUAL);
    stencil.SetStencilPassAction(NiStencilProperty::ACTION_KEEP);
    m_pkState->ApplyStencilProperty(&stencil);
    // Covers the full width of the top half but passes just where the stencil equals 1, so green
    // replaces red in columns 0 to 15. KEEP leaves the mask as it was.
    DrawScreenQuad(0, 0, 64, 32, 0xFF00FF00);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(CountRgb(pixels, kSize, 0, 0, 16, 32, 0xFF00FF00), 0u);
    EXPECT_EQ(CountRgb(pixels, kSize, 0, 32, 16, 64, 0xFFFF0000), 0u);
    EXPECT_EQ(CountRgb(pixels, kSize, 16, 0, 64, 64, kBlue), 0u);
}

TEST_F(GlStatesTest, TwoSidedStencilUsesTheCounterClockwiseOperations) {
    // Clockwise faces replace the stencil with 1, counter-clockwise ones with 2 (the
    // reference inverted); each half is then drawn where its value is.
    m_pkState->SetRenderState(D3DRS_STENCILENABLE, 1);
    // In this mode the plain stencil states serve clockwise faces and the CCW ones serve
    // counter-clockwise faces. Culling is off from SetUp, so both kinds reach the stencil.
    m_pkState->SetRenderState(D3DRS_TWOSIDEDSTENCILMODE, 1);
    m_pkState->SetRenderState(D3DRS_STENCILREF, 1);
    m_pkState->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    m_pkState->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
    m_pkState->SetRenderState(D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS);
    // Both windings share the reference 1, so the value 2 comes from counting: each
    // counter-clockwise draw adds one to the cleared stencil.
    m_pkState->SetRenderState(D3DRS_CCW_STENCILPASS, D3DSTENCILOP_INCRSAT);
    // Colour writes are off while the stencil is filled, so the blue background survives for the
    // later checks.
    m_pkState->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    DrawScreenQuad(0, 0, 32, 64, 0xFFFFFFFF); // clockwise: 1
    // The corners of the right half carry the half-pixel shift already: edges at 31.5 and 63.5
    // cover columns 32 to 63.
    const ScreenVertex reversed[4] = {{31.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                      {63.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                      {31.5f, 63.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                      {63.5f, 63.5f, 0, 1, 0xFFFFFFFF, 0, 0}};
    // The right half twice as a counter-clockwise fan: 0 -> 1 -> 2.
    const ScreenVertex fan[4] = {reversed[0], reversed[2], reversed[3], reversed[1]};
    m_pkDevice->SetFVF(kScreenFVF);
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, fan, sizeof(ScreenVertex)), D3D_OK);
    // The second draw takes the right half from 1 to 2. With a single draw both halves would hold
    // 1 and could not be told apart.
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, fan, sizeof(ScreenVertex)), D3D_OK);
    m_pkState->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    // Back to one set of stencil states for both windings; KEEP then stops the two visible quads
    // from altering the values they test.
    m_pkState->SetRenderState(D3DRS_TWOSIDEDSTENCILMODE, 0);
    m_pkState->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    m_pkState->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    // Spans the full width, but the right half holds 2 and stays blue. The bottom quad does the
    // reverse with reference 2.
    DrawScreenQuad(0, 0, 64, 32, 0xFFFF0000); // where the stencil is 1
    m_pkState->SetRenderState(D3DRS_STENCILREF, 2);
    DrawScreenQuad(0, 32, 64, 64, 0xFF00FF00); // where it is 2
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(CountRgb(pixels, kSize, 0, 0, 32, 32, 0xFFFF0000), 0u);
    EXPECT_EQ(CountRgb(pixels, kSize, 32, 0, 64, 32, kBlue), 0u);
    EXPECT_EQ(CountRgb(pixels, kSize, 0, 32, 32, 64, kBlue), 0u);
    EXPECT_EQ(CountRgb(pixels, kSize, 32, 32, 64, 64, 0xFF00FF00), 0u);
}

TEST_F(GlStatesTest, LinearFogGrowsWithDepth) {
    UseOrthographicCamera();
    // Depth range 0..100 with the whole range fogged: start 0, end 100 at amount 1.
    m_pkState->SetCameraDepthRange(0.0f, 100.0f);
    NiFogPropertyPtr fog = new NiFogProperty;
    fog->SetFog(true);
    fog->SetDepth(1.0f);
    fog->SetFogColor(NiColor(0.0f, 0.0f, 0.0f));
    m_pkState->ApplyFogProperty(fog);
    // The fog is expected as table fog, which is worked out per pixel, rather than as vertex fog.
    ASSERT_EQ(m_pkState->GetRenderState(D3DRS_FOGTABLEMODE), D3DFOG_LINEAR);
    // Splits the width at columns 21.3 and 42.7; the compared areas (2 to 18, 24 to 39, 45 to 61)
    // keep clear of both edges.
    const float third = 1.0f / 3.0f;
    DrawWorldQuad(-1.0f, 0.0f, -third, 1.0f, 25.0f, 0xFFFFFFFF);
    DrawWorldQuad(-third, 0.0f, third, 1.0f, 50.0f, 0xFFFFFFFF);
    DrawWorldQuad(third, 0.0f, 1.0f, 1.0f, 75.0f, 0xFFFFFFFF);
    // Amount 1/2: the fog ends at 200, so half of it is left at the far plane.
    m_spRenderer->SetFarFogAmount(0.5f);
    // The property has not changed, but it must be applied again for the new fog amount to reach
    // the device's fog range.
    m_pkState->ApplyFogProperty(fog);
    DrawWorldQuad(-1.0f, -1.0f, 1.0f, 0.0f, 50.0f, 0xFFFFFFFF);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    // f = (end - z) / (end - start): 0.75, 0.5, 0.25 of white in the top row.
    EXPECT_EQ(CountRgb(pixels, kSize, 2, 2, 19, 30, 0xFFBFBFBF, 3), 0u);
    EXPECT_EQ(CountRgb(pixels, kSize, 24, 2, 40, 30, 0xFF808080, 3), 0u);
    EXPECT_EQ(CountRgb(pixels, kSize, 45, 2, 62, 30, 0xFF404040, 3), 0u);
    // (200 - 50) / 200.
    EXPECT_EQ(CountRgb(pixels, kSize, 2, 34, 62, 62, 0xFFBFBFBF, 3), 0u);
}

TEST_F(GlStatesTest, ExponentialFogModesUseTheDensity) {
    UseOrthographicCamera();
    m_pkState->SetRenderState(D3DRS_FOGENABLE, 1);
    m_pkState->SetRenderState(D3DRS_FOGCOLOR, 0xFF000000);
    // Render states are 32-bit integers, so the density travels as the bit pattern of the float,
    // not as a converted number.
    m_pkState->SetRenderState(D3DRS_FOGDENSITY, D3DFloatBits(0.02f));
    m_pkState->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_EXP);
    // Depth 50 times density 0.02 is exactly 1, and 1 squared is still 1, so both exponential
    // modes must give the same grey.
    DrawWorldQuad(-1.0f, -1.0f, 0.0f, 1.0f, 50.0f, 0xFFFFFFFF);
    m_pkState->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_EXP2);
    DrawWorldQuad(0.0f, -1.0f, 1.0f, 1.0f, 50.0f, 0xFFFFFFFF);
    // Vertex fog alone, with both modes none, is the application's: no fog.
    m_pkState->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    m_pkState->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
    // Fog stays enabled here with both modes none. The quad covers rows 48 to 63 over the fogged
    // ones, and unfogged white must remain.
    DrawWorldQuad(-1.0f, -1.0f, 1.0f, -0.5f, 50.0f, 0xFFFFFFFF);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    // e^-(0.02 x 50) = 0.368 -> 94; e^-(1)^2 likewise.
    EXPECT_EQ(CountRgb(pixels, kSize, 2, 2, 30, 46, 0xFF5E5E5E, 3), 0u);
    EXPECT_EQ(CountRgb(pixels, kSize, 34, 2, 62, 46, 0xFF5E5E5E, 3), 0u);
    EXPECT_EQ(CountRgb(pixels, kSize, 2, 50, 62, 64, 0xFFFFFFFF), 0u);
}

TEST_F(GlStatesTest, TwoLightsAddUp) {
    UseOrthographicCamera();
    // Both shine along +z, towards the quads.
    NiPointer<NiDirectionalLight> red = LightTowardsZ(NiColor(1.0f, 0.0f, 0.0f));
    NiPointer<NiDirectionalLight> green = LightTowardsZ(NiColor(0.0f, 1.0f, 0.0f));
    // Half of full green is 128, which gives the 80 in the expected FF8000.
    green->SetDimmer(0.5f);
    m_spEffects->AddEffect(red);
    m_spEffects->AddEffect(green);
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    material->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    material->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    m_pkState->ApplyMaterialProperty(material);
    NiPointer<NiVertexColorProperty> colours = new NiVertexColorProperty;
    colours->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    colours->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    // The manager reads the lights and the colour property in this call, so both must be set up
    // before it.
    m_pkLights->ApplyLighting(m_spEffects, nullptr, colours);
    ASSERT_EQ(m_pkLights->GetActiveCount(), 2u);
    // Facing the lights, and turned away from them.
    DrawWorldQuad(-1.0f, -1.0f, 0.0f, 1.0f, 50.0f, 0xFF0000FF, -1.0f);
    // With the normal turned round N . L is -1, which counts as no light; with a black ambient
    // colour nothing is left but black.
    DrawWorldQuad(0.0f, -1.0f, 1.0f, 1.0f, 50.0f, 0xFF0000FF, 1.0f);
    m_spEffects->RemoveEffect(red);
    m_spEffects->RemoveEffect(green);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    // The vertex colour is ignored; diffuse white x (red + half green).
    EXPECT_EQ(CountRgb(pixels, kSize, 2, 2, 30, 62, 0xFFFF8000, 2), 0u);
    EXPECT_EQ(CountRgb(pixels, kSize, 34, 2, 62, 62, 0xFF000000, 2), 0u);
}

TEST_F(GlStatesTest, APointLightFadesWithItsAttenuation) {
    UseOrthographicCamera();
    // At the eye, 50 units before the quad: 1 / (0.04 x 50) = one half.
    NiPointer<NiPointLight> light = new NiPointLight;
    light->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    // With no constant term the distance alone sets the brightness; a constant of 1 would give 1 /
    // (1 + 2), a third instead of a half.
    light->SetConstantAttenuation(0.0f);
    light->SetLinearAttenuation(0.04f);
    light->Update(0.0f);
    m_spEffects->AddEffect(light);
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    material->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    material->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    m_pkState->ApplyMaterialProperty(material);
    NiPointer<NiVertexColorProperty> colours = new NiVertexColorProperty;
    colours->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    m_pkLights->ApplyLighting(m_spEffects, nullptr, colours);
    // Lighting is worked out at the corners, which lie sqrt(50 x 50 + 1 + 1) = 50.02 units from
    // the light. The difference from 50 is far below the tolerance, so the whole quad can be
    // compared with one grey.
    DrawWorldQuad(-1.0f, -1.0f, 1.0f, 1.0f, 50.0f, 0xFF0000FF);
    m_spEffects->RemoveEffect(light);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(CountRgb(pixels, kSize, 2, 2, 62, 62, 0xFF808080, 3), 0u);
}

TEST_F(GlStatesTest, MaterialColourSourcesTakeTheVertexColour) {
    UseOrthographicCamera();
    NiPointer<NiAmbientLight> ambient = new NiAmbientLight;
    ambient->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spEffects->AddEffect(ambient);
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    material->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    // Both material colours are black, so any light on the first quad must come from its vertex
    // colour: white ambient times green is green.
    material->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    m_pkState->ApplyMaterialProperty(material);
    NiPointer<NiVertexColorProperty> colours = new NiVertexColorProperty;
    colours->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    // Ambient and diffuse from the vertices: lit by the white ambient light.
    colours->SetSourceMode(NiVertexColorProperty::SOURCE_AMB_DIFF);
    m_pkLights->ApplyLighting(m_spEffects, nullptr, colours);
    DrawWorldQuad(-1.0f, -1.0f, 0.0f, 1.0f, 50.0f, 0xFF00FF00);
    // Colours ignored: the black material shows.
    colours->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    // The changed source mode has to go through ApplyLighting again before the next draw.
    m_pkLights->ApplyLighting(m_spEffects, nullptr, colours);
    DrawWorldQuad(0.0f, -1.0f, 1.0f, 1.0f, 50.0f, 0xFF00FF00);
    m_spEffects->RemoveEffect(ambient);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(CountRgb(pixels, kSize, 2, 2, 30, 62, 0xFF00FF00, 2), 0u);
    EXPECT_EQ(CountRgb(pixels, kSize, 34, 2, 62, 62, 0xFF000000, 2), 0u);
}

// One texture-stage operation: diffuse D (argument 1), texture factor T (argument 2) and
// argument 0 = the factor's complement; the expected colour from Direct3D's formula.
struct StageCase {
    // Also used as the suffix of the test's name, so it must be unique and made of letters and
    // digits.
    const char* m_pcName;
    std::uint32_t m_uiOp;
    // The table's lambdas capture nothing, which lets them convert to this plain function pointer.
    // They take and return packed ARGB colours.
    std::uint32_t (*m_pfnExpected)(std::uint32_t d, std::uint32_t t);
};

// In ARGB order a shift of 0 picks blue, 8 green, 16 red.
std::uint32_t Channel(std::uint32_t colour, int shift) {
    return (colour >> shift) & 0xFF;
}

// Calls f for blue, green and red with the two channels and the diffuse alpha, each scaled to
// 0..1, and returns an opaque colour.
template <class F> std::uint32_t PerChannel(std::uint32_t d, std::uint32_t t, F f) {
    std::uint32_t out = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const float a = static_cast<float>(Channel(d, shift)) / 255.0f;
        const float b = static_cast<float>(Channel(t, shift)) / 255.0f;
        const float da = static_cast<float>(d >> 24) / 255.0f;
        // The clamp stands for the combiner's saturation: adding the reds 0xC0 and 0x60 gives 288,
        // which becomes 255.
        const float v = std::clamp(f(a, b, da), 0.0f, 1.0f);
        out |= static_cast<std::uint32_t>(std::lround(v * 255.0f)) << shift;
    }
    return out;
}

const StageCase kStageCases[] = {
    {"Add", D3DTOP_ADD,
     [](std::uint32_t d, std::uint32_t t) {
         return PerChannel(d, t, [](float a, float b, float) { return a + b; });
     }},
    {"Subtract", D3DTOP_SUBTRACT,
     [](std::uint32_t d, std::uint32_t t) {
         // Argument 1 minus argument 2: red is 192 - 96 = 96, while green (64 - 128) and blue (32
         // - 160) clamp to 0.
         return PerChannel(d, t, [](float a, float b, float) { return a - b; });
     }},
    {"Modulate2x", D3DTOP_MODULATE2X,
     [](std::uint32_t d, std::uint32_t t) {
         // Red is 2 x 192 x 96 / 255, about 145.
         return PerChannel(d, t, [](float a, float b, float) { return 2 * a * b; });
     }},
    {"AddSigned", D3DTOP_ADDSIGNED,
     [](std::uint32_t d, std::uint32_t t) {
         return PerChannel(d, t, [](float a, float b, float) { return a + b - 0.5f; });
     }},
    {"AddSmooth", D3DTOP_ADDSMOOTH,
     [](std::uint32_t d, std::uint32_t t) {
         return PerChannel(d, t, [](float a, float b, float) { return a + b - a * b; });
     }},
    {"BlendDiffuseAlpha", D3DTOP_BLENDDIFFUSEALPHA,
     [](std::uint32_t d, std::uint32_t t) {
         // With diffuse alpha 128 / 255 the red is 192 x 0.502 + 96 x 0.498, about 144.
         return PerChannel(d, t, [](float a, float b, float da) { return a * da + b * (1 - da); });
     }},
    {"ModulateAlphaAddColor", D3DTOP_MODULATEALPHA_ADDCOLOR,
     [](std::uint32_t d, std::uint32_t t) {
         // The alpha comes from argument 1, here the diffuse colour: red is 192 + 0.502 x 96,
         // about 240.
         return PerChannel(d, t, [](float a, float b, float da) { return a + da * b; });
     }},
    {"MultiplyAdd", D3DTOP_MULTIPLYADD,
     [](std::uint32_t d, std::uint32_t t) {
         // Argument 0 is the complement 1 - b, to which the product is added: red is 159 + 192 x
         // 96 / 255, about 231.
         return PerChannel(d, t, [](float a, float b, float) { return (1 - b) + a * b; });
     }},
    {"Lerp", D3DTOP_LERP,
     [](std::uint32_t d, std::uint32_t t) {
         // Here argument 0, the weight, is the factor itself and so is argument 2, as the test
         // sets them for this case: red comes to about 132.
         return PerChannel(d, t, [](float a, float b, float) { return b * a + (1 - b) * b; });
     }},
    {"DotProduct3", D3DTOP_DOTPRODUCT3,
     [](std::uint32_t d, std::uint32_t t) {
         // The channels are read as signed values around 0.5, and four times their dot product
         // goes to red, green and blue alike. For the colours used the sum is about -0.08, so the
         // expected result is black.
         float dot = 0.0f;
         for (int shift = 0; shift < 24; shift += 8) {
             dot += (static_cast<float>(Channel(d, shift)) / 255.0f - 0.5f) *
                    (static_cast<float>(Channel(t, shift)) / 255.0f - 0.5f);
         }
         const auto v =
             static_cast<std::uint32_t>(std::lround(std::clamp(4 * dot, 0.0f, 1.0f) * 255));
         return 0xFF000000 | v << 16 | v << 8 | v;
     }},
};

// Runs once per table entry, with its own window and renderer from the inherited SetUp.
class GlStageTest : public GlStatesTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(GlStageTest, TheCombinerComputesTheOperation) {
    const StageCase& c = GetParam();
    // The half alpha separates the operations that weigh by diffuse alpha from those that ignore
    // it.
    const std::uint32_t diffuse = 0x80C04020;
    const std::uint32_t factor = 0xFF6080A0;
    m_pkState->SetRenderState(D3DRS_TEXTUREFACTOR, factor);
    m_pkState->SetTextureStageState(0, D3DTSS_COLOROP, c.m_uiOp);
    m_pkState->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    m_pkState->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    m_pkState->SetTextureStageState(0, D3DTSS_COLORARG0, D3DTA_TFACTOR | D3DTA_COMPLEMENT);
    // The lerp formula in the table takes the plain factor as its weight, so argument 0 loses the
    // complement.
    if (c.m_uiOp == D3DTOP_LERP) {
        m_pkState->SetTextureStageState(0, D3DTSS_COLORARG0, D3DTA_TFACTOR);
        m_pkState->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    }
    DrawScreenQuad(0, 0, 64, 64, diffuse);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    const std::uint32_t expected = c.m_pfnExpected(diffuse, factor);
    EXPECT_EQ(CountRgb(pixels, kSize, 0, 0, 64, 64, expected & 0xFFFFFF, 3), 0u)
        << c.m_pcName << std::hex << " expected " << expected << " got " << pixels[0];
}

INSTANTIATE_TEST_SUITE_P(Operations, GlStageTest, ::testing::ValuesIn(kStageCases),
                         [](const ::testing::TestParamInfo<StageCase>& info) {
                             return std::string(info.param.m_pcName);
                         });

TEST_F(GlStatesTest, CameraSpacePositionsBecomeTextureCoordinates) {
    UseOrthographicCamera();
    // A 2 x 1 texture, black then white, read at u = x / 2 + 1/2.
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(m_pkDevice->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    const std::uint32_t texels[2] = {0xFF000000, 0xFFFFFFFF};
    // The texture has a single row, so the pitch plays no part in the copy.
    std::memcpy(locked.pBits, texels, sizeof(texels));
    texture->UnlockRect(0);
    m_pkState->SetTexture(0, texture);
    m_pkState->SetSamplerState(0, 0, D3DTADDRESS_CLAMP);
    m_pkState->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkState->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // The quad carries no texture coordinates; the stage makes them from the camera-space
    // position, which equals the world position under the identity view.
    m_pkState->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION);
    // Passes the first two results of the matrix, u and v, on to the sampler.
    m_pkState->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    D3DMATRIX matrix{};
    // Row-vector order: x times _11 plus _41 gives u, so x = -1 becomes 0 and x = 1 becomes 1. The
    // second column holds just _42, which fixes v at 0.5, the middle of the one row.
    matrix._11 = 0.5f;
    matrix._41 = 0.5f;
    matrix._42 = 0.5f;
    matrix._44 = 1.0f;
    m_pkDevice->SetTransform(D3DTS_TEXTURE0, &matrix);
    DrawWorldQuad(-1.0f, -1.0f, 1.0f, 1.0f, 50.0f, 0xFFFFFFFF);
    // Unbinds the texture before the test gives up its own reference.
    m_pkState->SetTexture(0, nullptr);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    // The switch from black to white falls at column 32, where u = 0.5; columns 31 and 32 are left
    // out. The hard edge relies on nearest-texel sampling, as linear filtering would blend across
    // the middle.
    EXPECT_EQ(CountRgb(pixels, kSize, 0, 0, 31, 64, 0xFF000000), 0u);
    EXPECT_EQ(CountRgb(pixels, kSize, 33, 0, 64, 64, 0xFFFFFFFF), 0u);
    texture->Release();
}

} // namespace
