/*
 * Builds, colours and draws a single polygon that covers the whole screen. BuildOverlayQuad makes
 * the geometry and its properties once; afterwards the colour functions change or read the vertex
 * colours, and DrawOverlayQuad draws the polygon directly, without a scene graph.
 */
#include "effects/ScreenOverlayQuad.h"

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/geometry/NiScreenElementsData.h"

NiPointer<NiScreenElements> BuildOverlayQuad(std::uint16_t textureSets, std::uint16_t alphaFlags) {
    NiScreenElementsDataPtr spData = new NiScreenElementsData(false, true, textureSets, 1, 1, 4, 1, 2, 1);
    const int iHandle = spData->InsertPolygon(4);
    spData->SetRectangle(iHandle, 0.0f, 0.0f, 1.0f, 1.0f);
    // The bound is derived from the vertices, so it is updated only after the rectangle has set
    // them.
    spData->UpdateBound();
    NiPointer<NiScreenElements> spQuad = new NiScreenElements(spData);
    auto* pkColors = new NiVertexColorProperty();
    pkColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    spQuad->AddProperty(pkColors);
    auto* pkAlpha = new NiAlphaProperty();
    pkAlpha->SetFlags(alphaFlags);
    spQuad->AddProperty(pkAlpha);
    // Attached properties take effect for drawing only after this update, so it follows both
    // AddProperty calls.
    spQuad->UpdateProperties();
    return spQuad;
}

void SetOverlayQuadColor(NiScreenElements& quad, const NiColorA& color) {
    if (NiScreenElementsData* pkData = quad.GetScreenData()) {
        pkData->SetColors(0, color);
    }
}

NiColorA GetOverlayQuadColor(const NiScreenElements& quad) {
    const NiScreenElementsData* pkData = quad.GetScreenData();
    const NiColorA* pkColors = pkData ? pkData->GetColors() : nullptr;
    return pkColors ? pkColors[0] : NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
}

void DrawOverlayQuad(NiScreenElements& quad, NiRenderer* renderer) {
    // The screen-space camera must be set before drawing, as it makes the 0 to 1 coordinates span
    // the screen; if that fails, nothing is drawn.
    if (renderer && renderer->SetScreenSpaceCameraData()) {
        quad.Draw(renderer);
    }
}
