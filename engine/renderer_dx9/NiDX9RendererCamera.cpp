/*
 * Turns a camera's position, axes, frustum and viewport into Direct3D view, projection and
 * viewport settings and sends them to the device. The view matrix, its inverse, the camera axes
 * and the depth range are also kept in members. The viewport is scaled by the current render
 * target group, so that group has to be set before the camera.
 */
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"

// View, projection and viewport of a camera. Mirrored culling and the render-state
// manager's depth range join with the render-state manager.
void NiDX9Renderer::DoSetCameraData(const NiPoint3& location, const NiPoint3& direction,
                                    const NiPoint3& up, const NiPoint3& right,
                                    const NiFrustum& frustum, const NiViewport& port) {
    const NiPoint3& e = location;
    const NiPoint3& d = direction;
    const NiPoint3& u = up;
    const NiPoint3& r = right;
    D3DMATRIX& view = m_kD3DView;
    view = D3DMATRIX{};
    // Row-vector layout: right, up and direction fill the columns, and the last row moves the eye
    // to the origin. With the eye at x = 10 and right = (1, 0, 0), _41 is -10, so a world point at
    // x = 10 lands on 0.
    view._11 = r.x;
    view._12 = u.x;
    view._13 = d.x;
    view._21 = r.y;
    view._22 = u.y;
    view._23 = d.y;
    view._31 = r.z;
    view._32 = u.z;
    view._33 = d.z;
    view._41 = -(r.x * e.x + r.y * e.y + r.z * e.z);
    view._42 = -(u.x * e.x + u.y * e.y + u.z * e.z);
    view._43 = -(d.x * e.x + d.y * e.y + d.z * e.z);
    view._44 = 1.0f;
    // The inverse is written directly as the transposed axes plus the eye position. This holds
    // only while the three axes are unit length and perpendicular.
    m_kInvView = D3DMATRIX{};
    m_kInvView._11 = r.x;
    m_kInvView._12 = r.y;
    m_kInvView._13 = r.z;
    m_kInvView._21 = u.x;
    m_kInvView._22 = u.y;
    m_kInvView._23 = u.z;
    m_kInvView._31 = d.x;
    m_kInvView._32 = d.y;
    m_kInvView._33 = d.z;
    m_kInvView._41 = e.x;
    m_kInvView._42 = e.y;
    m_kInvView._43 = e.z;
    m_kInvView._44 = 1.0f;
    m_pkD3DDevice9->SetTransform(D3DTS_VIEW, &view);

    m_kCamRight = r;
    m_kCamUp = u;
    m_kModelCamRight = r;
    m_kModelCamUp = u;
    m_fNearDepth = frustum.m_fNear;
    m_fDepthRange = frustum.m_fFar - frustum.m_fNear;
    if (m_pkRenderState) {
        m_pkRenderState->SetCameraDepthRange(frustum.m_fNear, frustum.m_fFar);
    }

    // Mirroring negates the x scale and the x offset together, so a point at 0.5 across the screen
    // moves to -0.5.
    const float s = (m_pkRenderState && m_pkRenderState->IsMirroredCulling()) ? -1.0f : 1.0f;
    const float l = frustum.m_fLeft;
    const float rt = frustum.m_fRight;
    const float t = frustum.m_fTop;
    const float b = frustum.m_fBottom;
    const float n = frustum.m_fNear;
    const float f = frustum.m_fFar;
    D3DMATRIX& proj = m_kD3DProj;
    proj = D3DMATRIX{};
    // Both forms divide by the frustum's width, height and depth, so none of these may be zero.
    if (frustum.m_bOrtho) {
        proj._11 = 2.0f * s / (rt - l);
        proj._41 = -s * (rt + l) / (rt - l);
        proj._22 = 2.0f / (t - b);
        proj._42 = -(t + b) / (t - b);
        proj._33 = 1.0f / (f - n);
        proj._43 = -n / (f - n);
        proj._44 = 1.0f;
    } else {
        // The frustum sides are slopes at unit distance, as near does not enter the x and y scale.
        // Depth maps near to 0 and far to 1: with near 1 and far 101, _33 is 1.01 and _43 is
        // -1.01, giving 0 at z = 1 and 101 / 101 at z = 101.
        proj._11 = 2.0f * s / (rt - l);
        proj._31 = -s * (rt + l) / (rt - l);
        proj._22 = 2.0f / (t - b);
        proj._32 = -(t + b) / (t - b);
        proj._33 = f / (f - n);
        proj._43 = -f * n / (f - n);
        proj._34 = 1.0f;
    }
    m_pkD3DDevice9->SetTransform(D3DTS_PROJECTION, &proj);

    // Without a current group the size counts as zero and the viewport comes out empty.
    const NiRenderTargetGroup* group = m_spCurrRenderTargetGroup;
    const auto width = static_cast<float>(group ? group->GetWidth(0) : 0);
    const auto height = static_cast<float>(group ? group->GetHeight(0) : 0);
    m_kD3DPort.X = static_cast<std::uint32_t>(port.m_fLeft * width);
    // Port fractions count upwards from the bottom while Direct3D counts rows downwards. On a
    // height of 600, top 0.5 and bottom 0 give Y = 300 and Height = 300.
    m_kD3DPort.Y = static_cast<std::uint32_t>((1.0f - port.m_fTop) * height);
    m_kD3DPort.Width = static_cast<std::uint32_t>((port.m_fRight - port.m_fLeft) * width);
    m_kD3DPort.Height = static_cast<std::uint32_t>((port.m_fTop - port.m_fBottom) * height);
    m_kD3DPort.MinZ = 0.0f;
    m_kD3DPort.MaxZ = 1.0f;
    m_pkD3DDevice9->SetViewport(&m_kD3DPort);
}
