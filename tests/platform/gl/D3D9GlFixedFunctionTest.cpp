/*
 * Draws one full-target quad through the D3D9 fixed-function interface under many state sets and
 * compares the back buffer with one expected colour. The fixture makes a two-texel texture,
 * Baseline sets a known starting state, and DrawFullQuad submits vertices that carry every array,
 * whether or not the states read it. The first test goes through independent cases and resets to
 * the baseline before each. The second sets the baseline once and lets its steps build on each
 * other, also checking how many Materialfv calls each draw makes.
 */
#include "tests/platform/gl/GlDeviceFixture.h"

#include <functional>

namespace {

// A vertex with every fixed-function input: position, normal, diffuse and specular colours
// and two coordinate sets.
struct FullVertex {
    // The fields follow the order in which an FVF vertex is laid out: position, normal, diffuse,
    // specular, then coordinate sets. Reordering them, or changing them without kFullFVF, makes
    // the device read the wrong bytes.
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t diffuse;
    std::uint32_t specular;
    float u0, v0;
    float u1, v1;
};
constexpr std::uint32_t kFullFVF =
    D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX(2);

// Half the alpha, so that reading white instead shows.
constexpr std::uint32_t kDiffuse = 0x804080C0;
// Added to kDiffuse, no channel overflows: red 40+20=60, green 80+10=90, blue stays C0, all in
// hex. The sum therefore shows exactly, without saturation.
constexpr std::uint32_t kSpecular = 0xFF201000;
// The two texels of the test texture: set 0 reads the left one, set 1 the right one.
constexpr std::uint32_t kLeftTexel = 0xFFFF0000;
constexpr std::uint32_t kRightTexel = 0xFF00FF00;

} // namespace

// Draws read only some of the vertex arrays a format carries; whatever the device leaves
// unread must not change what is drawn.
class GlFixedFunctionTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        ASSERT_EQ(m_pkDevice->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                            &m_pkTexture),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(m_pkTexture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // The texture is one row high, so a single copy of eight bytes fills it and the row pitch
        // does not matter.
        const std::uint32_t texels[2] = {kLeftTexel, kRightTexel};
        std::memcpy(locked.pBits, texels, sizeof(texels));
        m_pkTexture->UnlockRect(0);
    }

    void TearDown() override {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the texture can still
        // be null here. It is released before the base class tears down its own part.
        if (m_pkTexture) {
            m_pkTexture->Release();
        }
        GlDeviceTest::TearDown();
    }

    // The states every case starts from: unlit, no specular, one stage passing the diffuse
    // colour, the texture on two stages with point sampling.
    void Baseline() {
        IDirect3DDevice9* d = m_pkDevice;
        d->SetRenderState(D3DRS_ZENABLE, 0);
        d->SetRenderState(D3DRS_LIGHTING, 0);
        d->SetRenderState(D3DRS_SPECULARENABLE, 0);
        d->SetRenderState(D3DRS_LOCALVIEWER, 1);
        // With white ambient light and a black diffuse material, a lit pixel equals the material's
        // ambient colour, while its alpha comes from the material's diffuse alpha.
        d->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
        d->SetRenderState(D3DRS_COLORVERTEX, 1);
        d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
        d->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
        d->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
        d->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
        D3DMATERIAL9 material{};
        material.Diffuse = {0.0f, 0.0f, 0.0f, 1.0f};
        material.Ambient = {0.25f, 0.5f, 0.75f, 1.0f};
        material.Power = 8.0f;
        d->SetMaterial(&material);
        // The loop gives both stages the same setup; the lines after it then override stage 0, so
        // they must stay below it.
        for (std::uint32_t stage = 0; stage < 2; ++stage) {
            d->SetTexture(stage, m_pkTexture);
            d->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_POINT);
            d->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
            d->SetSamplerState(stage, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
            d->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
            d->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
            d->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, stage);
            d->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
            d->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
            d->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
            d->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        }
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        // Stage 1 is bound and configured but switched off, so a case turns it on by setting just
        // its colour operation. With its alpha operation still disabled, the alpha of stage 0
        // passes through.
        d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }

    // A quad over the whole target under identity transforms, every vertex alike.
    void DrawFullQuad(float nx, float ny, float nz) {
        FullVertex quad[4];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (int i = 0; i < 4; ++i) {
            // The u values 0.25 and 0.75 are the centres of the two texels. Being equal at all
            // four vertices, they stay constant over the quad, so the whole target has one colour.
            quad[i] = {corners[i][0], corners[i][1], 0.5f, nx,    ny,    nz,
                       kDiffuse,      kSpecular,     0.25f, 0.5f, 0.75f, 0.5f};
        }
        m_pkDevice->SetFVF(kFullFVF);
        EXPECT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(FullVertex)),
                  D3D_OK);
    }

    IDirect3DTexture9* m_pkTexture = nullptr;
};

TEST_F(GlFixedFunctionTest, ArraysTheStatesReadReachThePicture) {
    IDirect3DDevice9* d = m_pkDevice;
    struct Case {
        const char* m_pcName;
        std::function<void()> m_kStates;
        std::uint32_t m_uiExpected;
        // This normal has x = 0, so coordinates made from it would read the left texel; the last
        // case replaces it to reach the right one.
        float m_afNormal[3] = {0.0f, 0.0f, 1.0f};
    };
    const std::uint32_t modulated = 0x80400000;     // left texel times the diffuse colour
    const std::uint32_t modulatedSet1 = 0x80008000; // right texel times the diffuse colour
    const std::uint32_t withSpecular = 0x806090C0;
    // Lit: the alpha of the diffuse material colour.
    const std::uint32_t materialAmbient = 0xFF4080BF;
    // Blue tells the two lit results apart: the material's 0.75 * 255 = 191.25 gives BF, while the
    // vertex colour gives C0.
    const std::uint32_t litDiffuse = 0xFF4080C0;
    const Case cases[] = {
        {"the diffuse colour through one stage", [] {}, kDiffuse},
        {"no stage: the diffuse colour as it is",
         [d] {
             d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
             d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
         },
         kDiffuse},
        {"texture times diffuse",
         [d] {
             d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
             d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
             d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
         },
         modulated},
        {"the texture alone, the colour unread",
         [d] {
             d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
             d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
         },
         kLeftTexel},
        {"the diffuse colour as the factor of a blend",
         [d] {
             // The factor is the diffuse alpha, 80 of FF: red is FF * 80/FF = 80, and the black
             // texture factor adds nothing. Alpha comes from the texture factor, hence FF.
             d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BLENDDIFFUSEALPHA);
             d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
             d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
             d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
             d->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF000000);
         },
         0xFF800000},
        {"a second stage reads the texture at coordinate set 1",
         [d] {
             d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
             d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
         },
         modulatedSet1},
        {"a second stage reads set 0 through its coordinate index",
         [d] {
             // Stage 0 outputs white but keeps the diffuse alpha of 80. Stage 1 then selects the
             // texture at u = 0.25, which is red; its own set 1 would have given green.
             d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
             // Baseline does not restore the texture factor, so each case that reads it has to set
             // it.
             d->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
             d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
             d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
         },
         0x80FF0000},
        {"the specular colour added unlit",
         [d] {
             d->SetRenderState(D3DRS_SPECULARENABLE, 1);
             d->SetRenderState(D3DRS_LOCALVIEWER, 1);
         },
         withSpecular},
        {"lit: the material, not the vertex colour",
         [d] { d->SetRenderState(D3DRS_LIGHTING, 1); },
         materialAmbient},
        {"lit: the vertex specular colour is not added, whatever the viewer",
         [d] {
             d->SetRenderState(D3DRS_LIGHTING, 1);
             d->SetRenderState(D3DRS_LOCALVIEWER, 0);
         },
         materialAmbient},
        {"lit: the vertex colour as the emissive colour",
         [d] {
             d->SetRenderState(D3DRS_LIGHTING, 1);
             // Without ambient light, the emissive term is all that colours the pixel.
             d->SetRenderState(D3DRS_AMBIENT, 0);
             d->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1);
         },
         litDiffuse},
        {"lit: the vertex colour as the ambient colour",
         [d] {
             d->SetRenderState(D3DRS_LIGHTING, 1);
             d->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
         },
         litDiffuse},
        {"unlit coordinates made from the normals",
         [d] {
             d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
             // The x of the normal becomes u. At 1.0 it clamps to the right texel, giving green,
             // with alpha still taken from the vertex diffuse colour.
             d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
         },
         0x8000FF00,
         {1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // Undoes what the previous case changed, so cases can be added or reordered freely.
        Baseline();
        c.m_kStates();
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        DrawFullQuad(c.m_afNormal[0], c.m_afNormal[1], c.m_afNormal[2]);
        const std::vector<std::uint32_t> pixels = ReadBackBuffer();
        EXPECT_EQ(CountOff(pixels, kSize, 0, 0, kSize, kSize, c.m_uiExpected), 0u)
            << c.m_pcName << ": " << std::hex << pixels[kSize * kSize / 2 + kSize / 2];
    }
}

// Lit draws send GL only the material colours it does not hold: none for a draw like the
// one before, the changed one after a set, and again the one the vertex colour stood in for
// (GL's copy followed the vertices) once it no longer does.
TEST_F(GlFixedFunctionTest, MaterialColoursAreSentOnlyWhereGlHoldsOthers) {
    IDirect3DDevice9* d = m_pkDevice;
    Baseline();
    d->SetRenderState(D3DRS_LIGHTING, 1);
    D3DMATERIAL9 material{};
    material.Diffuse = {0.0f, 0.0f, 0.0f, 1.0f};
    material.Ambient = {1.0f, 0.0f, 0.0f, 1.0f};
    d->SetMaterial(&material);
    platform::CountGlCalls(d);
    struct Step {
        const char* m_pcName;
        std::function<void()> m_kStates;
        std::uint64_t m_uiSent; // Materialfv calls
        std::uint32_t m_uiExpected;
    };
    const Step steps[] = {
        {"the first lit draw", [] {}, 4, 0xFFFF0000},
        {"a like draw", [] {}, 0, 0xFFFF0000},
        {"a new diffuse colour",
         [&] {
             // The lambda changes the shared material, so the 0.5 alpha lasts into the later steps
             // and explains their alpha of 80: 0.5 * 255 = 127.5, rounded up.
             material.Diffuse = {0.0f, 0.0f, 0.0f, 0.5f};
             d->SetMaterial(&material);
         },
         1, 0x80FF0000},
        {"the vertex colour as the ambient one",
         [d] { d->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1); }, 1, 0x804080C0},
        {"the material's ambient colour again",
         [d] { d->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL); }, 1,
         0x80FF0000},
    };
    // Order matters here: each expected count depends on what the draws before it left in GL.
    for (const Step& step : steps) {
        step.m_kStates();
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        // Resetting after the state changes and the clear limits the count to calls made by the
        // draw itself.
        platform::ResetGlCallCounts();
        DrawFullQuad(0.0f, 0.0f, 1.0f);
        EXPECT_EQ(platform::GetGlCallCount("Materialfv"), step.m_uiSent) << step.m_pcName;
        // The picture is checked along with the count, since a draw that skipped a needed colour
        // could send few calls and still come out wrong.
        const std::vector<std::uint32_t> pixels = ReadBackBuffer();
        EXPECT_EQ(CountOff(pixels, kSize, 0, 0, kSize, kSize, step.m_uiExpected), 0u)
            << step.m_pcName << ": " << std::hex << pixels[kSize * kSize / 2 + kSize / 2];
    }
}
