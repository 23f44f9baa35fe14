/*
 * Builds the textured rectangles of a loading screen and presents them as a complete frame. The
 * elements belong to no scene, so the builder updates their properties and transform itself.
 * Presenting drives the renderer directly, without the application's idle step, and needs both
 * elements to exist.
 */
#include "app/LoadingScreenElement.h"

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/geometry/NiScreenElements.h"
#include "engine/geometry/NiScreenElementsData.h"

NiPointer<NiScreenElements> MakeLoadingScreenElement(float left, float top, float width,
                                                     float height, float textureRight,
                                                     NiTexture* texture, float textureBottom) {
    auto* data = new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
    // Held by a smart pointer from the start, which keeps the element alive until the caller takes
    // over the reference.
    NiPointer<NiScreenElements> element = new NiScreenElements(data);
    const int handle = data->InsertPolygon(4);
    data->SetRectangle(handle, left, top, width, height);
    // A textureRight of 0.5 shows the left half of the texture; paired with half the width, a bar
    // grows without stretching its picture.
    data->SetTextureRectangle(handle, 0, 0.0f, 0.0f, textureRight, textureBottom);
    data->SetChangedMarks(NiGeometryData::TEXTURES_CHANGED);
    data->UpdateBound();
    // White leaves the texture's own colours unchanged.
    data->SetColors(handle, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));

    auto* texturing = new NiTexturingProperty();
    texturing->SetBaseTexture(texture);
    texturing->SetBaseClampMode(0);
    element->AddProperty(texturing);
    auto* colors = new NiVertexColorProperty();
    colors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    // With the vertex colours as the emissive source and emissive-only lighting, the element needs
    // no lights.
    colors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    element->AddProperty(colors);
    auto* alpha = new NiAlphaProperty();
    alpha->SetAlphaBlending(false);
    element->AddProperty(alpha);
    // Both updates must come after the last property is attached, or the element would be drawn
    // without it.
    element->UpdateProperties();
    element->Update(0.0f);
    return element;
}

void PresentLoadingScreen(NiRenderer* pkRenderer, NiScreenElements* pkPicture,
                          NiScreenElements* pkBar) {
    constexpr std::uint32_t kLoadingClearAll = 7;
    if (!pkRenderer) {
        return;
    }
    // A frame or target group that is already open is used as it stands; in the latter case
    // nothing is cleared here.
    if (pkRenderer->GetFrameState() == NiRenderer::FRAMESTATE_OUTSIDE_FRAME) {
        pkRenderer->BeginFrame();
    }
    if (!pkRenderer->IsRenderTargetGroupActive()) {
        pkRenderer->BeginUsingRenderTargetGroup(pkRenderer->GetDefaultRenderTargetGroup(),
                                                kLoadingClearAll);
    }
    pkRenderer->SetScreenSpaceCameraData();
    // The picture goes first so that the bar is drawn over it.
    pkPicture->Draw(pkRenderer);
    pkBar->Draw(pkRenderer);
    // Closes the group and the frame even when they were open before the call, so the caller must
    // not end them again.
    pkRenderer->EndUsingRenderTargetGroup();
    pkRenderer->EndFrame();
    pkRenderer->DisplayFrame();
}
