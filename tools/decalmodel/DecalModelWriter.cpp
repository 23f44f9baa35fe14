/*
 * Builds a decal's model as a small scene in memory and can save it as a NIF. BuildDecalModel
 * makes a unit square, hangs the painted texture and the properties the spec asks for on it, and
 * puts it under a named root; WriteDecalModelNif hands that scene to SaveLayoutScene.
 */
#include "tools/decalmodel/DecalModelWriter.h"

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiStencilProperty.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "tools/layout/LayoutWriter.h"

#include <algorithm>
#include <cmath>

namespace {

NiSourceTexturePtr MakeDecalModelTexture(const DecalModelSpec& spec) {
    // At least 4 texels a side: with 2 the radius below would be 0 and the division by it would
    // fail.
    const std::uint32_t size = std::max<std::uint32_t>(spec.m_uiTextureSize, 4);
    NiPixelDataPtr pixels = new NiPixelData(size, size, NiPixelFormat::RGBA32, 1, 1);
    std::uint8_t* texels = pixels->GetPixels(0, 0);
    const float half = static_cast<float>(size) / 2.0f;
    // The disc stays one texel inside the border, so clamped coordinates far off the
    // rectangle read a transparent texel.
    const float radius = half - 1.0f;
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - half;
            const float dy = static_cast<float>(y) + 0.5f - half;
            // Distance from the centre to the texel's middle, in radii. At size 32 the radius is
            // 15, so a border texel lies at least 15.5 / 15 = 1.03 out and is cleared.
            const float t = std::sqrt(dx * dx + dy * dy) / radius;
            std::uint8_t* texel = texels + (static_cast<std::size_t>(y) * size + x) * 4;
            const bool inside = t <= 1.0f && (!spec.m_bRing || t >= 0.75f);
            for (int c = 0; c < 4; ++c) {
                // Blends from the inner to the outer colour, alpha included: 40 and 160 give 100
                // halfway out. Past the rim t is held at 1, which keeps the result within a byte.
                const float value = static_cast<float>(spec.m_aucInner[c]) +
                                    (static_cast<float>(spec.m_aucOuter[c]) -
                                     static_cast<float>(spec.m_aucInner[c])) *
                                        std::min(t, 1.0f);
                texel[c] = static_cast<std::uint8_t>(std::lround(value));
            }
            if (!inside) {
                // Only alpha is cleared. The texel keeps the rim's colour, so filtering across the
                // edge fades out without a dark fringe.
                texel[3] = 0;
            }
        }
    }
    NiSourceTexturePtr texture = new NiSourceTexture;
    texture->SetSourcePixelData(pixels);
    return texture;
}

} // namespace

NiNodePtr BuildDecalModel(const DecalModelSpec& spec) {
    NiNodePtr root = new NiNode;
    root->SetName(spec.m_kRootName.c_str());
    auto* positions = new NiPoint3[4]{NiPoint3(-0.5f, -0.5f, 0.0f), NiPoint3(0.5f, -0.5f, 0.0f),
                                      NiPoint3(-0.5f, 0.5f, 0.0f), NiPoint3(0.5f, 0.5f, 0.0f)};
    auto* uvs = new NiPoint2[4]{NiPoint2(0.0f, 0.0f), NiPoint2(1.0f, 0.0f), NiPoint2(0.0f, 1.0f),
                                NiPoint2(1.0f, 1.0f)};
    // Both triangles share the diagonal 1-2 and run counter-clockwise seen from +z; keep the same
    // turn if the corners are reordered.
    auto* triangles = new std::uint16_t[6]{0, 1, 2, 2, 1, 3};
    NiPointer<NiTriShape> plane =
        new NiTriShape(4, positions, nullptr, nullptr, uvs, 1, 0, 2, triangles);
    plane->SetName(spec.m_kObjectName.c_str());
    // The square only carries the look; the decal's own pieces are drawn.
    plane->SetAppCulled(true);

    NiTexturingPropertyPtr texturing = new NiTexturingProperty;
    texturing->SetBaseTexture(MakeDecalModelTexture(spec));
    // Clamping repeats the transparent border outside 0 to 1; wrapping would tile the disc over
    // the ground.
    texturing->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    plane->AddProperty(texturing);
    if (spec.m_bAlphaBlend) {
        NiAlphaPropertyPtr alpha = new NiAlphaProperty;
        alpha->SetAlphaBlending(true);
        // Where the texture's alpha is 0 this leaves the ground unchanged, so the square's corners
        // do not show.
        alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
        alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
        plane->AddProperty(alpha);
    }
    if (spec.m_bTwoSided) {
        NiStencilPropertyPtr stencil = new NiStencilProperty;
        stencil->SetDrawMode(NiStencilProperty::DRAW_BOTH);
        plane->AddProperty(stencil);
    }
    if (spec.m_bSelfLit) {
        NiVertexColorPropertyPtr colors = new NiVertexColorProperty;
        colors->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
        // Only the emissive colour counts in this mode, so the white set below leaves the
        // texture's colours unscaled.
        colors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
        plane->AddProperty(colors);
        NiMaterialPropertyPtr material = new NiMaterialProperty;
        material->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
        plane->AddProperty(material);
    }
    root->AttachChild(plane);
    // Comes after the attaching, so that the square's world transform and the bounds are worked
    // out with the whole tree in place.
    root->Update(0.0f);
    return root;
}

// The result and the error text are those of SaveLayoutScene; the scene lives only for this call.
bool WriteDecalModelNif(const DecalModelSpec& spec, std::vector<std::uint8_t>& bytes,
                        std::string& error) {
    return SaveLayoutScene(BuildDecalModel(spec), bytes, error);
}
