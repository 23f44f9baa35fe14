/*
 * Draws one geometry of glyph quads, either plainly or cut to a range of screen columns. The cut
 * needs no clipping of vertices: RenderImmediate has MakeClipView build a narrower frustum and a
 * matching viewport, gives both to the renderer for one draw, then puts the shared clip camera's
 * own view back. That camera has to be set before clipped geometry can show. The vertex colour and
 * alpha properties are process-wide, made on first request and held until released.
 */
#include "ui/SpScreenGeometryClip.h"

#include "engine/core/NiRenderTargetGroup.h"
#include "engine/core/NiRenderer.h"

NiImplementRTTI(SpScreenGeometryClip, NiScreenElements);

NiPointer<NiCamera> SpScreenGeometryClip::ms_spClipCamera;
NiPointer<NiVertexColorProperty> SpScreenGeometryClip::ms_spVertexColor;
NiPointer<NiAlphaProperty> SpScreenGeometryClip::ms_spAlpha;

void SpScreenGeometryClip::SetClipRect(const RECT* pkRect) {
    if (pkRect) {
        m_kClipRect = *pkRect;
    } else {
        m_kClipRect.reset();
    }
}

void SpScreenGeometryClip::MakeClipView(const NiCamera& kCamera, const RECT& kClip, float fWorldX,
                                        std::uint32_t uiTargetWidth, NiFrustum& kFrustum,
                                        NiViewport& kPort) {
    // The world x is cut to a whole number before the edges are added, so both stay on whole
    // pixels. With x 10.7 and a clip of 20 to 120 the edges are 30 and 130. The frustum then spans
    // 30.5 to 130.5, and on a target 800 wide the viewport spans 0.0375 to 0.1625: 100 units over
    // 100 pixels, so glyphs are cut and not stretched.
    const auto worldX = static_cast<long long>(fWorldX);
    const auto left = static_cast<float>(worldX + kClip.left);
    const auto right = static_cast<float>(worldX + kClip.right);
    const NiFrustum& camera = kCamera.GetViewFrustum();
    kFrustum =
        NiFrustum(left + 0.5f, right + 0.5f, camera.m_fTop, camera.m_fBottom, 1.0f, 1000.0f, true);
    // Without a render target group the width arrives as 0; 1 keeps the divisions below defined.
    const float width = uiTargetWidth ? static_cast<float>(uiTargetWidth) : 1.0f;
    kPort = kCamera.GetViewPort();
    kPort.m_fLeft = left / width;
    kPort.m_fRight = right / width;
}

void SpScreenGeometryClip::RenderImmediate(NiRenderer* pkRenderer) {
    if (!m_bClip || !m_kClipRect) {
        NiScreenElements::RenderImmediate(pkRenderer);
        return;
    }
    NiCamera* camera = ms_spClipCamera;
    if (!camera || !pkRenderer || !pkRenderer->IsRenderTargetGroupActive(true)) {
        return;
    }
    NiRenderTargetGroup* group = pkRenderer->GetCurrentRenderTargetGroup();
    const std::uint32_t targetWidth = group ? group->GetWidth(0) : 0;
    NiFrustum frustum;
    NiViewport port;
    MakeClipView(*camera, *m_kClipRect, GetWorldTransform().m_kTranslate.x, targetWidth, frustum,
                 port);
    const NiPoint3 location = camera->GetWorldLocation();
    const NiPoint3 direction = camera->GetWorldDirection();
    const NiPoint3 up = camera->GetWorldUpVector();
    const NiPoint3 right = camera->GetWorldRightVector();
    pkRenderer->SetCameraData(location, direction, up, right, frustum, port);
    NiScreenElements::RenderImmediate(pkRenderer);
    // Camera data is renderer state that outlives this draw, so whatever is drawn next would
    // otherwise inherit the narrowed view.
    pkRenderer->SetCameraData(location, direction, up, right, camera->GetViewFrustum(),
                              camera->GetViewPort());
}

NiVertexColorProperty* SpScreenGeometryClip::GetSharedVertexColorProperty() {
    if (!ms_spVertexColor) {
        ms_spVertexColor = new NiVertexColorProperty();
        ms_spVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
        ms_spVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    }
    return ms_spVertexColor;
}

NiAlphaProperty* SpScreenGeometryClip::GetSharedAlphaProperty() {
    if (!ms_spAlpha) {
        ms_spAlpha = new NiAlphaProperty();
        ms_spAlpha->SetAlphaBlending(true);
        ms_spAlpha->SetAlphaTesting(false);
        ms_spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
        ms_spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    }
    return ms_spAlpha;
}

// Drops only the references held here. The next call to either getter makes a fresh property,
// which geometries still holding the old one do not share.
void SpScreenGeometryClip::ReleaseSharedProperties() {
    ms_spVertexColor = nullptr;
    ms_spAlpha = nullptr;
}
