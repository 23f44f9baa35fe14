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
#include "tests/engine/renderer_dx9/gl/OrthoRendererFixture.h"

#include <cstring>
#include <functional>

namespace {

class DefaultShaderGlTest : public OrthoRendererGlTest {
protected:
    void ReleaseScene() override { m_kTextures.clear(); }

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

    std::vector<NiTexturePtr> m_kTextures;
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
