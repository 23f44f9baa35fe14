// Golden 64 x 64 images of a quad drawn by the renderer's own default shader on the
// OpenGL device (llvmpipe): the base map replacing the colour, a glow map added in the
// same pass, and a decal blended over the base by its alpha in the same pass. Expected
// pixels follow from the textures' colours, not from a recording.

#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiStencilProperty.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/renderer_dx9/NiD3DDefaultShader.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "tests/engine/renderer_dx9/gl/ExpectedImage.h"
#include "tests/platform/gl/GlDeviceFixture.h"

#include <cstring>
#include <functional>

namespace {

constexpr std::uint32_t kBackground = 0xFF0000FF;
constexpr std::uint32_t kDontCare = 0;

class DefaultShaderGlTest : public GlDeviceTest {
protected:
    void SetUp() override {
        NiMainInit();
        NiDX9Renderer::StartupLibrary();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
        m_hWindow = platform::CreateRenderWindow("geometry", kSize, kSize);
        ASSERT_NE(m_hWindow, nullptr) << platform::GetGlBackEndError();
        m_spRenderer = NiDX9Renderer::Create(0, 0, 0, m_hWindow, m_hWindow);
        ASSERT_NE(m_spRenderer, nullptr)
            << NiDX9Renderer::GetLastErrorString() << " " << platform::GetGlBackEndError();
        m_pkDevice = m_spRenderer->GetD3DDevice();
        m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 1.0f));
        m_spProperties = new NiPropertyState;
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(
            m_spRenderer->GetDefaultRenderTargetGroup(), 7));
        // Orthographic over x, y in [-1, 1], looking down +z from z = -10.
        NiFrustum frustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100.0f);
        frustum.m_bOrtho = true;
        ASSERT_TRUE(m_spRenderer->SetCameraData(
            NiPoint3(0.0f, 0.0f, -10.0f), NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(0.0f, 1.0f, 0.0f),
            NiPoint3(1.0f, 0.0f, 0.0f), frustum, NiViewport{}));
        m_kExpected = ExpectedImage(kSize, kBackground, kDontCare);
    }

    void TearDown() override {
        if (m_spRenderer && m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_INSIDE_FRAME) {
            m_spRenderer->EndUsingRenderTargetGroup();
            m_spRenderer->EndFrame();
            m_spRenderer->DisplayFrame();
        }
        m_kTextures.clear();
        m_spProperties = nullptr;
        m_spRenderer = nullptr;
        m_pkDevice = nullptr;
        NiImageConverter::SetImageConverter(nullptr);
        NiDX9Renderer::ShutdownLibrary();
        platform::SetDirect3DBackEnd({});
        GlDeviceTest::TearDown();
        NiMainShutdown();
    }

    // A 2 x 1 texture of two RGBA texels (0xAARRGGBB).
    NiTexture* Texture(std::uint32_t left, std::uint32_t right) {
        NiPixelDataPtr image = new NiPixelData(2, 1, NiPixelFormat::RGBA32, 1, 1);
        std::uint8_t* p = image->GetPixels(0, 0);
        for (std::uint32_t texel : {left, right}) {
            *p++ = std::uint8_t(texel >> 16);
            *p++ = std::uint8_t(texel >> 8);
            *p++ = std::uint8_t(texel);
            *p++ = std::uint8_t(texel >> 24);
        }
        NiTexture::FormatPrefs prefs;
        prefs.m_eMipMapped = NiTexture::MIP_NO;
        NiSourceTexturePtr texture = NiSourceTexture::CreateFromPixelData(image, prefs);
        m_kTextures.push_back(texture.Get());
        return texture;
    }

    static NiTexturingProperty::Map* MapOf(NiTexture* texture) {
        return new NiTexturingProperty::Map(texture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                            NiTexturingProperty::FILTER_NEAREST);
    }

    // A quad over x, y in [-0.5, 0.5], u left to right, drawn from both sides.
    void DrawQuad(NiTexturingProperty* texturing) {
        auto* positions = new NiPoint3[4]{
            {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
        auto* uvs = new NiPoint2[4]{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
        auto* list = new std::uint16_t[6]{0, 1, 2, 2, 1, 3};
        NiPointer<NiTriShape> quad =
            new NiTriShape(new NiTriShapeData(4, positions, nullptr, nullptr, uvs, 1, 0, 2, list));
        NiPointer<NiStencilProperty> stencil = new NiStencilProperty;
        stencil->SetDrawMode(NiStencilProperty::DRAW_BOTH);
        m_spProperties->SetProperty(stencil);
        m_spProperties->SetProperty(texturing);
        ASSERT_TRUE(m_spRenderer->RenderShape(quad, m_spProperties, nullptr));
    }

    void Paint(float x1, float y1, float x2, float y2, std::uint32_t colour) {
        m_kExpected.Paint(x1, y1, x2, y2, colour);
    }
    std::uint32_t CountWrong(int tolerance = 3) {
        return m_kExpected.CountWrong(ReadBackBuffer(), tolerance);
    }

    NiDX9RendererPtr m_spRenderer;
    NiPointer<NiPropertyState> m_spProperties;
    std::vector<NiTexturePtr> m_kTextures;
    ExpectedImage m_kExpected{kSize, kBackground, kDontCare};
};

TEST_F(DefaultShaderGlTest, ReplacedBaseMapDrawsItsGoldenImage) {
    NiTexturingPropertyPtr texturing = new NiTexturingProperty;
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    texturing->SetBaseMap(MapOf(Texture(0xFFFF0000, 0xFF00FF00)));
    DrawQuad(texturing);
    Paint(-0.5f, -0.5f, 0.0f, 0.5f, 0xFFFF0000);
    Paint(0.0f, -0.5f, 0.5f, 0.5f, 0xFF00FF00);
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(DefaultShaderGlTest, GlowAddedInTheSamePassDrawsItsGoldenImage) {
    NiTexturingPropertyPtr texturing = new NiTexturingProperty;
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    texturing->SetBaseMap(MapOf(Texture(0xFFFF0000, 0xFFFF0000)));
    texturing->SetGlowMap(MapOf(Texture(0xFF00FF00, 0xFF000000)));
    DrawQuad(texturing);
    Paint(-0.5f, -0.5f, 0.0f, 0.5f, 0xFFFFFF00);
    Paint(0.0f, -0.5f, 0.5f, 0.5f, 0xFFFF0000);
    EXPECT_EQ(CountWrong(), 0u);
}

TEST_F(DefaultShaderGlTest, SinglePassDecalDrawsItsGoldenImage) {
    NiTexturingPropertyPtr texturing = new NiTexturingProperty;
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    texturing->SetBaseMap(MapOf(Texture(0xFFFF0000, 0xFFFF0000)));
    texturing->SetDecalMap(0, MapOf(Texture(0xFFFFFFFF, 0x00FFFFFF)));
    DrawQuad(texturing);
    Paint(-0.5f, -0.5f, 0.0f, 0.5f, 0xFFFFFFFF);
    Paint(0.0f, -0.5f, 0.5f, 0.5f, 0xFFFF0000);
    EXPECT_EQ(CountWrong(), 0u);
}

} // namespace
