#pragma once
// Golden 64 x 64 images of a quad drawn through the renderer's own default shader on the
// OpenGL device (llvmpipe). Textures are 2 x 1 (left and right texel) so that each half of
// the quad shows one texel; expected pixels follow from the textures' colours and the
// device's formulas, not from a recording.

#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiStencilProperty.h"
#include "engine/core/NiTextureEffect.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "tests/engine/renderer_dx9/gl/OrthoRendererFixture.h"

#include <optional>

class DefaultShaderGlTest : public OrthoRendererGlTest {
protected:
    // What the quad over x, y in [-0.5, 0.5] brings besides its texturing property.
    struct Quad {
        float m_fZ = 0.0f;                       // the camera sits at z = -10
        std::optional<NiColorA> m_kVertexColour; // shown unlit when given
        bool m_bTextureCoordinates = true;       // u runs left to right
        NiDynamicEffectState* m_pkEffects = nullptr;
    };

    void ReleaseScene() override {
        m_kEffects.clear();
        m_kTextures.clear();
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

    // A texture effect projected in parallel along z so that u = x + 0.5 (left texel left
    // of x = 0), clamped and unfiltered; the clipping plane, when given, limits the effect
    // to the side its normal points to.
    NiTextureEffect* Effect(NiDynamicEffectState* effects, std::uint32_t type, NiTexture* texture,
                            std::optional<NiPlane> clip = std::nullopt) {
        NiTextureEffectPtr effect = new NiTextureEffect;
        effect->SetTextureType(type);
        effect->SetEffectTexture(texture);
        effect->SetTextureCoordGen(NiTextureEffect::WORLD_PARALLEL);
        effect->SetTextureFilter(NiTexturingProperty::FILTER_NEAREST);
        effect->SetTextureClamp(NiTexturingProperty::CLAMP_S_CLAMP_T);
        effect->SetModelProjectionMatrix(NiMatrix3::IDENTITY);
        effect->SetModelProjectionTranslation(NiPoint3(0.5f, 0.5f, 0.0f));
        effect->SetClippingPlaneEnable(clip.has_value());
        if (clip) {
            effect->SetModelClippingPlane(*clip);
        }
        effect->UpdateProjection();
        effects->AddEffect(effect);
        m_kEffects.push_back(effect);
        return effect;
    }

    void DrawQuad(NiTexturingProperty* texturing) { DrawQuad(texturing, Quad{}); }
    void DrawQuad(NiTexturingProperty* texturing, const Quad& quad) {
        const float z = quad.m_fZ;
        auto* positions =
            new NiPoint3[4]{{-0.5f, -0.5f, z}, {0.5f, -0.5f, z}, {-0.5f, 0.5f, z}, {0.5f, 0.5f, z}};
        auto* normals = new NiPoint3[4]{
            {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}};
        NiColorA* colours = nullptr;
        if (quad.m_kVertexColour) {
            colours = new NiColorA[4];
            std::fill(colours, colours + 4, *quad.m_kVertexColour);
            NiPointer<NiVertexColorProperty> property = new NiVertexColorProperty;
            property->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
            property->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
            m_spProperties->SetProperty(property);
        }
        NiPoint2* uvs = nullptr;
        if (quad.m_bTextureCoordinates) {
            uvs = new NiPoint2[4]{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
        }
        auto* list = new std::uint16_t[6]{0, 1, 2, 2, 1, 3};
        NiPointer<NiTriShape> shape = new NiTriShape(
            new NiTriShapeData(4, positions, normals, colours, uvs, uvs ? 1 : 0, 0, 2, list));
        NiPointer<NiStencilProperty> stencil = new NiStencilProperty;
        stencil->SetDrawMode(NiStencilProperty::DRAW_BOTH);
        m_spProperties->SetProperty(stencil);
        m_spProperties->SetProperty(texturing);
        ASSERT_TRUE(m_spRenderer->RenderShape(shape, m_spProperties, quad.m_pkEffects));
    }

    // The quad's left and right halves, and its four quarters.
    void PaintHalves(std::uint32_t left, std::uint32_t right) {
        Paint(-0.5f, -0.5f, 0.0f, 0.5f, left);
        Paint(0.0f, -0.5f, 0.5f, 0.5f, right);
    }
    void PaintQuarters(std::uint32_t bottomLeft, std::uint32_t bottomRight, std::uint32_t topLeft,
                       std::uint32_t topRight) {
        Paint(-0.5f, -0.5f, 0.0f, 0.0f, bottomLeft);
        Paint(0.0f, -0.5f, 0.5f, 0.0f, bottomRight);
        Paint(-0.5f, 0.0f, 0.0f, 0.5f, topLeft);
        Paint(0.0f, 0.0f, 0.5f, 0.5f, topRight);
    }

    static NiTexturingPropertyPtr Modulated(NiTexture* base) {
        NiTexturingPropertyPtr texturing = new NiTexturingProperty;
        texturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
        texturing->SetBaseMap(MapOf(base));
        return texturing;
    }

    std::vector<NiTexturePtr> m_kTextures;
    std::vector<NiTextureEffectPtr> m_kEffects;
};
