#pragma once
// The geometry of one glyph page of a screen text: a screen element holding one quad per
// glyph drawn from that page. It can clip itself to the left and right edges of its
// text's rectangle by drawing through a narrowed copy of the UI camera.
//
// The render properties every glyph geometry shares (vertex colours as the emissive
// source, source-alpha blending) are made once for the process; fonts release them when
// they go away.

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/geometry/NiScreenElements.h"
#include "platform/D3D9Structs.h"

#include <optional>

class SpScreenGeometryClip : public NiScreenElements {
    NiDeclareRTTI;

public:
    explicit SpScreenGeometryClip(NiScreenElementsData* pkData) : NiScreenElements(pkData) {}

    // A copy of the rectangle, or none to drop it.
    void SetClipRect(const RECT* pkRect);
    const RECT* GetClipRect() const { return m_kClipRect ? &*m_kClipRect : nullptr; }
    void SetClipEnabled(bool bEnabled) { m_bClip = bEnabled; }
    bool GetClipEnabled() const { return m_bClip; }

    // The camera clipped drawing narrows; set once the UI camera exists.
    static void SetClipCamera(NiCamera* pkCamera) { ms_spClipCamera = pkCamera; }
    static NiCamera* GetClipCamera() { return ms_spClipCamera; }

    // Without clipping: drawn as any screen element. With clipping: drawn through the
    // clip camera narrowed to the rectangle's columns; nothing without that camera.
    void RenderImmediate(NiRenderer* pkRenderer) override;

    // The frustum and viewport a clipped draw uses for a render target `uiTargetWidth`
    // pixels wide, with the geometry at world x `fWorldX`.
    static void MakeClipView(const NiCamera& kCamera, const RECT& kClip, float fWorldX,
                             std::uint32_t uiTargetWidth, NiFrustum& kFrustum, NiViewport& kPort);

    // --- render properties shared by every glyph geometry ----------------------------
    static NiVertexColorProperty* GetSharedVertexColorProperty();
    static NiAlphaProperty* GetSharedAlphaProperty();
    static bool HasSharedProperties() { return ms_spVertexColor || ms_spAlpha; }
    static void ReleaseSharedProperties();

private:
    std::optional<RECT> m_kClipRect{RECT{0, 0, 1024, 768}};
    bool m_bClip = false;

    static NiPointer<NiCamera> ms_spClipCamera;
    static NiPointer<NiVertexColorProperty> ms_spVertexColor;
    static NiPointer<NiAlphaProperty> ms_spAlpha;
};

NiSmartPointer(SpScreenGeometryClip);

// One glyph page of a screen text: its geometry (absent until a glyph of the page is
// drawn) and whether the last layout drew on it.
struct SpTextPage {
    SpScreenGeometryClipPtr m_spGeometry;
    bool m_bUsed = false;
};
