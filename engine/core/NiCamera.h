#pragma once
// The object through which a scene is seen. Its world rotation gives the viewing axes
// (column 0 the view direction, column 1 up, column 2 right); it carries a view frustum,
// a viewport on the render target and a world-to-clip matrix kept in step with its
// world transform. A camera can stand anywhere in a scene but is never drawn.

#include "engine/core/NiAVObject.h"
#include "engine/core/NiFrustum.h"
#include "engine/core/NiViewport.h"

class NiCamera : public NiAVObject {
    NiDeclareRTTI;

public:
    NiCamera();
    static NiObject* CreateObject();

    // Stores the frustum with its near plane raised to at least far / max far-near ratio
    // and at least the minimum near distance. The clip matrix follows at the next world
    // update.
    void SetViewFrustum(const NiFrustum& frustum);
    const NiFrustum& GetViewFrustum() const { return m_kViewFrustum; }
    const NiViewport& GetViewPort() const { return m_kPort; }
    void SetViewPort(const NiViewport& port) { m_kPort = port; }
    float GetMinNearPlaneDist() const { return m_fMinNearPlaneDist; }
    void SetMinNearPlaneDist(float distance) { m_fMinNearPlaneDist = distance; }
    float GetMaxFarNearRatio() const { return m_fMaxFarNearRatio; }
    void SetMaxFarNearRatio(float ratio) { m_fMaxFarNearRatio = ratio; }
    float GetLODAdjust() const { return m_fLODAdjust; }
    void SetLODAdjust(float scale) { m_fLODAdjust = scale; }
    const float (&GetWorldToCameraMatrix() const)[4][4] { return m_aafWorldToCam; }

    NiPoint3 GetWorldLocation() const { return m_kWorld.m_kTranslate; }
    NiPoint3 GetWorldDirection() const { return m_kWorld.m_kRotate.GetCol(0); }
    NiPoint3 GetWorldUpVector() const { return m_kWorld.m_kRotate.GetCol(1); }
    NiPoint3 GetWorldRightVector() const { return m_kWorld.m_kRotate.GetCol(2); }

    // Viewport coordinates (0..1 with the default viewport, from the left and from the
    // bottom) of a world point; false behind the camera, closer than `tolerance` to its
    // plane, or outside the frustum (its edges count as inside).
    bool WorldToScreen(const NiPoint3& point, float& x, float& y, float tolerance = 1e-5f) const;
    // The ray through a point of the view plane (x along the right axis, y along up, in
    // frustum units).
    void ViewPointToRay(float x, float y, NiPoint3& origin, NiPoint3& direction) const;
    // The ray through a point of the render target given in normalised units (0..1 from
    // the left and from the bottom); false outside the viewport.
    bool TargetPointToRay(float nx, float ny, NiPoint3& origin, NiPoint3& direction) const;
    // The ray through a window pixel of the current render target; false without a
    // renderer, a render target of size 0, or a pixel outside the viewport.
    bool ScreenPointToRay(float pixelX, float pixelY, NiPoint3& origin, NiPoint3& direction) const;

    void ComputeWorldTransform() override;
    void ComputeWorldBound() override;
    void OnVisible(NiCullingProcess&) override {}

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    void CopyFieldsInto(NiCamera* clone, NiCloneContext& context) const;
    void UpdateClipMatrix();

private:
    float m_aafWorldToCam[4][4] = {};
    NiFrustum m_kViewFrustum;
    float m_fMinNearPlaneDist = 0.1f;
    float m_fMaxFarNearRatio = 10000.0f;
    NiViewport m_kPort;
    float m_fLODAdjust = 1.0f;
};

NiSmartPointer(NiCamera);
