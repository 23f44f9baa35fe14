/*
 * Builds the textured screen quads and lets their owner place, hide, fade and detach them.
 * MakeBoardQuad puts geometry, texturing and material together; MakeCellQuad uses it for one cell
 * of a page and leaves the quad hidden until PlaceBoardQuad shows it. The fade is kept in the
 * quad's own material and nowhere else, and the functions that take a quad accept null.
 */
#include "windows/social/boards/BoardQuad.h"

#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiTexture.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiNode.h"
#include "ui/RkLayoutGeometry.h"
#include "windows/social/boards/BoardPage.h"

NiPointer<NiScreenElements> MakeBoardQuad(NiTexture* pkTexture, int iTexWidth, int iTexHeight,
                                          const BoardQuadRect& kPlace,
                                          const BoardQuadRect& kTexels, bool bBilinear) {
    NiScreenElementsDataPtr data = NewScreenQuadData();
    const int handle = data->InsertPolygon(4);
    data->SetRectangle(handle, kPlace.m_fLeft, kPlace.m_fTop, kPlace.m_fWidth, kPlace.m_fHeight);
    // A size of zero or less counts as 1, which keeps the divisions below defined.
    const float width = iTexWidth > 0 ? static_cast<float>(iTexWidth) : 1.0f;
    const float height = iTexHeight > 0 ? static_cast<float>(iTexHeight) : 1.0f;
    // Texture coordinates are texel edges divided by the texture size: left 64 and width 32 in a
    // texture 256 wide give 0.25 to 0.375.
    data->SetTextureRectangle(handle, 0, kTexels.m_fLeft / width, kTexels.m_fTop / height,
                              (kTexels.m_fLeft + kTexels.m_fWidth) / width,
                              (kTexels.m_fTop + kTexels.m_fHeight) / height);
    data->UpdateBound();
    NiPointer<NiScreenElements> quad = new NiScreenElements(data);
    auto* texturing = new NiTexturingProperty;
    texturing->SetBaseTexture(pkTexture);
    texturing->SetBaseFilterMode(bBilinear ? NiTexturingProperty::FILTER_BILERP
                                           : NiTexturingProperty::FILTER_NEAREST);
    // Clamping keeps a filtered sample at the texture's border from wrapping round to the opposite
    // edge.
    texturing->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    texturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    quad->AddProperty(texturing);
    auto* material = new NiMaterialProperty;
    material->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    quad->AddProperty(material);
    // Runs after both properties are attached, so that the quad takes in the texturing and the
    // material together.
    quad->UpdateProperties();
    quad->Update(0.0f, false);
    return quad;
}

void SetBoardQuadAlpha(NiAVObject* pkQuad, float fAlpha) {
    // The lookup is by property type, which is what makes the static cast to the material class
    // valid.
    auto* material = pkQuad ? static_cast<NiMaterialProperty*>(
                                  pkQuad->GetProperty(NiProperty::MATERIAL))
                            : nullptr;
    if (material && material->GetAlpha() != fAlpha) {
        material->SetAlpha(fAlpha);
    }
}

float GetBoardQuadAlpha(const NiAVObject* pkQuad) {
    const auto* material = pkQuad ? static_cast<const NiMaterialProperty*>(
                                        pkQuad->GetProperty(NiProperty::MATERIAL))
                                  : nullptr;
    // A quad without a material, or no quad at all, counts as fully opaque.
    return material ? material->GetAlpha() : 1.0f;
}

NiPointer<NiScreenElements> MakeCellQuad(const BoardPage* pkPage, int iX, int iY, int iWidth,
                                         int iHeight) {
    if (!pkPage || !pkPage->IsValid()) {
        return nullptr;
    }
    const auto w = static_cast<float>(iWidth);
    const auto h = static_cast<float>(iHeight);
    // Place and texel rectangle have the same size, so one texel covers one pixel, and nearest
    // filtering keeps the text sharp.
    NiPointer<NiScreenElements> quad =
        MakeBoardQuad(pkPage->GetTexture(), pkPage->GetWidth(), pkPage->GetHeight(),
                      {0.0f, 0.0f, w, h}, {static_cast<float>(iX), static_cast<float>(iY), w, h},
                      false);
    quad->SetAppCulled(true);
    return quad;
}

void DetachBoardQuad(NiAVObject* pkQuad) {
    if (NiNode* parent = pkQuad ? pkQuad->GetParent() : nullptr) {
        parent->DetachChild(pkQuad);
    }
}

void PlaceBoardQuad(NiAVObject* pkQuad, float fX, float fY, float fTime) {
    if (pkQuad) {
        pkQuad->SetAppCulled(false);
        // The position is used as given, without rounding, so the caller decides whether the quad
        // lands on whole pixels.
        pkQuad->SetTranslate(NiPoint3(fX, fY, 0.0f));
        // Under a root, the root's pass at the end of the frame's update places it; an
        // update here would merge every sibling's bound again for each quad.
        if (!pkQuad->GetParent()) {
            pkQuad->Update(fTime, false);
        }
    }
}

void HideBoardQuad(NiAVObject* pkQuad) {
    if (pkQuad) {
        pkQuad->SetAppCulled(true);
    }
}
