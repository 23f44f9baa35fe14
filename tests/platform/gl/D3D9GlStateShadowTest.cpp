// The device gives GL only the state calls that change what GL holds: a draw like the one
// before sets nothing, a change sets just what it changes, and whatever else sets GL state
// between draws (clears, target switches, resources, presents, resets) leaves the next draw
// drawn as set.

#include "tests/platform/gl/GlDeviceFixture.h"

#include <functional>
#include <map>
#include <string>

namespace {

// The state calls the device leaves out when GL holds their value already.
constexpr const char* kStateCalls[] = {
    "Enable",      "Disable",       "ActiveTexture", "ClientActiveTexture", "MatrixMode",
    "LoadMatrixf", "UseProgram",    "DepthMask",     "DepthFunc",           "ColorMask",
    "ColorMaski",  "StencilMask",   "Scissor",       "Viewport",            "DepthRange",
    "BlendFunc",   "BlendFuncSeparate", "BlendEquation", "BlendEquationSeparate",
    "BlendColor",  "AlphaFunc",     "CullFace",      "PolygonMode",         "ShadeModel",
    "ProvokingVertex", "PointSize", "LightModeli",   "LightModelfv",        "Fogi",
    "Fogf",        "Fogfv",         "BindFramebuffer", "BindTexture",       "BindBuffer",
    "Color4f",     "SecondaryColor3f", "Normal3f",   "StencilFunc",         "StencilOp",
    "PolygonOffset", "ColorMaterial", "Materialf",
};

// Each state call counted since the last reset, where not 0.
std::map<std::string, std::uint64_t> StateCallsMade() {
    std::map<std::string, std::uint64_t> made;
    for (const char* name : kStateCalls) {
        if (const std::uint64_t count = platform::GetGlCallCount(name)) {
            made[name] = count;
        }
    }
    return made;
}

std::string Describe(const std::map<std::string, std::uint64_t>& calls) {
    std::string text;
    for (const auto& [name, count] : calls) {
        text += name + " " + std::to_string(count) + "; ";
    }
    return text.empty() ? "none" : text;
}

} // namespace

class GlStateShadowTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        ASSERT_NE(m_pkDevice, nullptr);
        m_pkTexture = MakeTexture(0xFFC0C0C0);
        ASSERT_NE(m_pkTexture, nullptr);
    }
    void TearDown() override {
        if (m_pkTexture) {
            m_pkDevice->SetTexture(0, nullptr);
            m_pkTexture->Release();
        }
        GlDeviceTest::TearDown();
    }

    // A 4 x 4 texture of one colour.
    IDirect3DTexture9* MakeTexture(std::uint32_t colour) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(m_pkDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                            &texture),
                  D3D_OK);
        if (!texture) {
            return nullptr;
        }
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (int y = 0; y < 4; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                                         y * locked.Pitch);
            for (int x = 0; x < 4; ++x) {
                row[x] = colour;
            }
        }
        texture->UnlockRect(0);
        return texture;
    }

    // Depth tested but not written, red and alpha written only, the texture times the
    // vertex colour, blended over what is there by the source alpha, alpha tested.
    void SetStates() {
        IDirect3DDevice9* d = m_pkDevice;
        d->SetRenderState(D3DRS_LIGHTING, 0);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d->SetRenderState(D3DRS_ZENABLE, 1);
        d->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        d->SetRenderState(D3DRS_COLORWRITEENABLE, 0x1u | 0x8u); // red and alpha
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        d->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        d->SetRenderState(D3DRS_ALPHAREF, 0);
        d->SetTexture(0, m_pkTexture);
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        const D3DVIEWPORT9 viewport{0, 0, kSize, kSize, 0.0f, 1.0f};
        d->SetViewport(&viewport);
    }

    IDirect3DTexture9* m_pkTexture = nullptr;
};

// A draw like the one before it gives GL no state call at all; the picture is the same.
TEST_F(GlStateShadowTest, ASecondIdenticalDrawSetsNoState) {
    SetStates();
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    platform::CountGlCalls(m_pkDevice);
    DrawScreenQuad(0, 0, kSize, kSize, 0xFFFFFFFF, 0.5f);
    EXPECT_FALSE(StateCallsMade().empty());
    platform::ResetGlCallCounts();
    DrawScreenQuad(0, 0, kSize, kSize, 0xFFFFFFFF, 0.5f);
    EXPECT_EQ(platform::GetGlCallCount("DrawArrays"), 1u);
    EXPECT_EQ(Describe(StateCallsMade()), "none");
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(CountOff(pixels, kSize, 0, 0, kSize, kSize, 0xFFC00000), 0u);
}

// A change of one Direct3D state gives GL the one call that carries it, and the draw shows
// it.
TEST_F(GlStateShadowTest, AChangeMakesJustTheCallItNeeds) {
    struct Case {
        const char* m_pcName;
        std::function<void(IDirect3DDevice9*, IDirect3DTexture9*)> m_fnChange;
        std::map<std::string, std::uint64_t> m_kCalls;
        std::uint32_t m_uiColour; // the whole target after the draw
    };
    const Case cases[] = {
        {"depth function", [](IDirect3DDevice9* d, IDirect3DTexture9*) {
             d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
         }, {{"DepthFunc", 1}}, 0xFFC00000},
        {"depth test failing", [](IDirect3DDevice9* d, IDirect3DTexture9*) {
             d->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATER);
         }, {{"DepthFunc", 1}}, 0xFF000000},
        {"depth writes", [](IDirect3DDevice9* d, IDirect3DTexture9*) {
             d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
         }, {{"DepthMask", 1}}, 0xFFC00000},
        {"colour writes", [](IDirect3DDevice9* d, IDirect3DTexture9*) {
             d->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
         }, {{"ColorMask", 1}}, 0xFFC0C0C0},
        {"blending off", [](IDirect3DDevice9* d, IDirect3DTexture9*) {
             d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
         }, {{"Disable", 1}}, 0xFFC00000},
        {"blend factors", [](IDirect3DDevice9* d, IDirect3DTexture9*) {
             d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
             d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
         }, {{"BlendFunc", 1}}, 0xFF000000},
        {"alpha reference", [](IDirect3DDevice9* d, IDirect3DTexture9*) {
             d->SetRenderState(D3DRS_ALPHAREF, 0xFF);
         }, {{"AlphaFunc", 1}}, 0xFF000000},
        {"culling", [](IDirect3DDevice9* d, IDirect3DTexture9*) {
             d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
         }, {{"Enable", 1}, {"CullFace", 1}}, 0xFFC00000},
        {"another texture", [](IDirect3DDevice9* d, IDirect3DTexture9* other) {
             d->SetTexture(0, other);
         }, {{"BindTexture", 1}}, 0xFF400000},
    };
    IDirect3DTexture9* other = MakeTexture(0xFF404040);
    ASSERT_NE(other, nullptr);
    platform::CountGlCalls(m_pkDevice);
    for (const Case& c : cases) {
        SetStates();
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        DrawScreenQuad(0, 0, kSize, kSize, 0x00FFFFFF, 0.5f); // fails the alpha test
        c.m_fnChange(m_pkDevice, other);
        platform::ResetGlCallCounts();
        DrawScreenQuad(0, 0, kSize, kSize, 0xFFFFFFFF, 0.5f);
        EXPECT_EQ(Describe(StateCallsMade()), Describe(c.m_kCalls)) << c.m_pcName;
        const std::vector<std::uint32_t> pixels = ReadBackBuffer();
        EXPECT_EQ(CountOff(pixels, kSize, 0, 0, kSize, kSize, c.m_uiColour), 0u) << c.m_pcName;
    }
    m_pkDevice->SetTexture(0, nullptr);
    other->Release();
}

// Whatever sets GL state between two draws, the second draws as its states say: the red
// and alpha channels alone, depth tested but not written (a farther quad drawn after a
// nearer one still shows), blended, with the device's texture.
TEST_F(GlStateShadowTest, DrawsAreRightAfterWhatSetsStateBetweenThem) {
    struct Case {
        const char* m_pcName;
        std::function<void()> m_fnBetween;
    };
    IDirect3DDevice9* d = m_pkDevice;
    const Case cases[] = {
        {"nothing", [] {}},
        {"a clear of a rectangle", [d] {
             const D3DRECT rect{8, 8, 24, 24};
             d->Clear(1, &rect, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00, 0.0f, 0);
         }},
        {"a draw into a texture target", [d] {
             IDirect3DTexture9* target = nullptr;
             ASSERT_EQ(d->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                        D3DPOOL_DEFAULT, &target),
                       D3D_OK);
             IDirect3DSurface9* surface = nullptr;
             IDirect3DSurface9* back = nullptr;
             target->GetSurfaceLevel(0, &surface);
             d->GetRenderTarget(0, &back);
             d->SetRenderTarget(0, surface);
             d->SetRenderState(D3DRS_ZENABLE, 0);
             d->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
             d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
             d->SetRenderTarget(0, back);
             back->Release();
             surface->Release();
             target->Release();
         }},
        {"a texture made and filled", [this] {
             IDirect3DTexture9* texture = MakeTexture(0xFF000000);
             texture->Release();
         }},
        {"a stretch between surfaces", [d] {
             IDirect3DSurface9* back = nullptr;
             d->GetRenderTarget(0, &back);
             const RECT from{0, 0, 8, 8};
             const RECT to{32, 32, 48, 48};
             d->StretchRect(back, &from, back, &to, D3DTEXF_LINEAR);
             back->Release();
         }},
        {"a present", [d] { d->Present(nullptr, nullptr, nullptr); }},
        {"a reset", [this, d] {
             D3DPRESENT_PARAMETERS parameters = DeviceParameters();
             ASSERT_EQ(d->Reset(&parameters), D3D_OK);
         }},
    };
    platform::CountGlCalls(m_pkDevice);
    for (const Case& c : cases) {
        SetStates();
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        DrawScreenQuad(0, 0, kSize, kSize, 0xFFFFFFFF, 0.5f);
        c.m_fnBetween();
        SetStates();
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        DrawScreenQuad(0, 0, kSize, kSize, 0xFFFFFFFF, 0.5f);
        DrawScreenQuad(0, 0, kSize / 2, kSize, 0xFF808080, 0.75f);
        const std::vector<std::uint32_t> pixels = ReadBackBuffer();
        EXPECT_EQ(CountOff(pixels, kSize, 0, 0, kSize / 2, kSize, 0xFF600000), 0u) << c.m_pcName;
        EXPECT_EQ(CountOff(pixels, kSize, kSize / 2, 0, kSize, kSize, 0xFFC00000), 0u)
            << c.m_pcName;
    }
}

// After a reset nothing of what GL held before is taken as held: the first draw gives GL
// its state again.
TEST_F(GlStateShadowTest, AResetHasTheNextDrawSetItsStateAgain) {
    SetStates();
    platform::CountGlCalls(m_pkDevice);
    DrawScreenQuad(0, 0, kSize, kSize, 0xFFFFFFFF, 0.5f);
    platform::ResetGlCallCounts();
    DrawScreenQuad(0, 0, kSize, kSize, 0xFFFFFFFF, 0.5f);
    ASSERT_EQ(Describe(StateCallsMade()), "none");
    D3DPRESENT_PARAMETERS parameters = DeviceParameters();
    ASSERT_EQ(m_pkDevice->Reset(&parameters), D3D_OK);
    SetStates();
    platform::ResetGlCallCounts();
    DrawScreenQuad(0, 0, kSize, kSize, 0xFFFFFFFF, 0.5f);
    const std::map<std::string, std::uint64_t> made = StateCallsMade();
    for (const char* name : {"DepthFunc", "DepthMask", "ColorMask", "BlendFunc", "AlphaFunc",
                             "Viewport", "LoadMatrixf", "BindTexture"}) {
        EXPECT_EQ(made.count(name), 1u) << name;
    }
}
