/*
 * Projects world points into the viewport through a stored world-to-clip matrix, and turns
 * viewport points back into world rays. The matrix is rebuilt whenever the world transform is
 * computed, so WorldToScreen sees a new frustum only after the next world update, while the ray
 * methods read the frustum and the axes directly. The rest clones, loads, saves and compares the
 * camera; LoadBinary and ResolveLinks test the same file versions and must stay in step.
 */
#include "engine/core/NiCamera.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiCamera, NiAVObject);

// Gives a new camera a usable matrix and bound before its first world update; until then the
// matrix would be all zeros and WorldToScreen would reject every point for its zero w.
NiCamera::NiCamera() {
    ComputeWorldTransform();
    ComputeWorldBound();
}

NiObject* NiCamera::CreateObject() { return new NiCamera; }

void NiCamera::SetViewFrustum(const NiFrustum& frustum) {
    m_kViewFrustum = frustum;
    float nearPlane = frustum.m_fNear;
    // The larger of the three distances wins. With a far plane at 50000 and the default ratio of
    // 10000, a near plane at 1 moves out to 5. The limits are applied here only, so changing them
    // later leaves the stored frustum as it is.
    if (frustum.m_fFar / m_fMaxFarNearRatio > nearPlane) {
        nearPlane = frustum.m_fFar / m_fMaxFarNearRatio;
    }
    if (m_fMinNearPlaneDist > nearPlane) {
        nearPlane = m_fMinNearPlaneDist;
    }
    m_kViewFrustum.m_fNear = nearPlane;
}

void NiCamera::ComputeWorldTransform() {
    // The base class must run first, because the matrix is built from the world transform it
    // computes.
    NiAVObject::ComputeWorldTransform();
    UpdateClipMatrix();
}

// Only the centre follows the camera; the radius is left as it was.
void NiCamera::ComputeWorldBound() { m_kWorldBound.SetCenter(m_kWorld.m_kTranslate); }

void NiCamera::UpdateClipMatrix() {
    const NiPoint3 d = GetWorldDirection();
    const NiPoint3 u = GetWorldUpVector();
    const NiPoint3 r = GetWorldRightVector();
    const NiPoint3& t = m_kWorld.m_kTranslate;
    const NiFrustum& f = m_kViewFrustum;
    const float invWidth = 1.0f / (f.m_fRight - f.m_fLeft);
    const float invHeight = 1.0f / (f.m_fTop - f.m_fBottom);
    const float invDepth = 1.0f / (f.m_fFar - f.m_fNear);
    // Each offset is the negated dot product of an axis with the camera position, so that a row
    // such as (d, dt) applied to a point p gives d . (p - t), its distance in front of the camera.
    const float dt = -d.Dot(t);
    const float ut = -u.Dot(t);
    const float rt = -r.Dot(t);
    auto setRow = [this](int row, const NiPoint3& axis, float w) {
        m_aafWorldToCam[row][0] = axis.x;
        m_aafWorldToCam[row][1] = axis.y;
        m_aafWorldToCam[row][2] = axis.z;
        m_aafWorldToCam[row][3] = w;
    };
    if (!f.m_bOrtho) {
        // Frustum edges are measured at distance 1 along the view direction. With left -0.5 and
        // right 0.5, sx is 2 and ox is 0, so a point 10 ahead and 5 to the right gets x = 10 and w
        // = 10, which divides to 1, the right edge. ox and oy shift the centre of an asymmetric
        // frustum to 0.
        const float sx = 2.0f * invWidth;
        const float ox = (f.m_fRight + f.m_fLeft) * invWidth;
        const float sy = 2.0f * invHeight;
        const float oy = (f.m_fTop + f.m_fBottom) * invHeight;
        // After the division by w, depth runs from 0 at the near plane to 1 at the far plane. With
        // near 1 and far 101, sz is 1.01: distance 1 gives 1.01 - 1.01 = 0, and distance 101 gives
        // 102.01 - 1.01 = 101, divided by w = 101.
        const float sz = f.m_fFar * invDepth;
        setRow(0, r * sx - d * ox, sx * rt - ox * dt);
        setRow(1, u * sy - d * oy, sy * ut - oy * dt);
        setRow(2, d * sz, sz * dt - f.m_fFar * f.m_fNear * invDepth);
        setRow(3, d, dt);
    } else {
        // An orthographic view has no perspective division: row 3 makes w equal to 1, and depth is
        // linear from 0 at near to 1 at far.
        setRow(0, r * (2.0f * invWidth), 2.0f * invWidth * rt - (f.m_fRight + f.m_fLeft) * invWidth);
        setRow(1, u * (2.0f * invHeight), 2.0f * invHeight * ut - (f.m_fTop + f.m_fBottom) * invHeight);
        setRow(2, d * invDepth, invDepth * dt - f.m_fNear * invDepth);
        setRow(3, NiPoint3::ZERO, 1.0f);
    }
}

bool NiCamera::WorldToScreen(const NiPoint3& p, float& x, float& y, float tolerance) const {
    auto rowDot = [&](int row) {
        return m_aafWorldToCam[row][0] * p.x + m_aafWorldToCam[row][1] * p.y +
               m_aafWorldToCam[row][2] * p.z + m_aafWorldToCam[row][3];
    };
    const float w = rowDot(3);
    // Tested before dividing by w; written in the negated form so that a NaN is rejected too. On
    // every false return x and y stay untouched.
    if (!(w > tolerance)) {
        return false;
    }
    const float invW = 1.0f / w;
    const float cx = rowDot(0) * invW;
    const float cy = rowDot(1) * invW;
    if (cx < -1.0f || cx > 1.0f || cy < -1.0f || cy > 1.0f) {
        return false;
    }
    // Maps -1..1 onto the viewport: with edges 0 and 1, cx = 0.5 becomes 0.5 * 0.5 + 0.5 = 0.75.
    x = (m_kPort.m_fRight - m_kPort.m_fLeft) * 0.5f * cx + (m_kPort.m_fRight + m_kPort.m_fLeft) * 0.5f;
    y = (m_kPort.m_fTop - m_kPort.m_fBottom) * 0.5f * cy + (m_kPort.m_fTop + m_kPort.m_fBottom) * 0.5f;
    return true;
}

void NiCamera::ViewPointToRay(float x, float y, NiPoint3& origin, NiPoint3& direction) const {
    const NiPoint3 d = GetWorldDirection();
    // Perspective rays all start at the camera and fan out through the view plane at distance 1;
    // orthographic rays are parallel, and it is their origin that moves.
    if (!m_kViewFrustum.m_bOrtho) {
        direction = d + GetWorldRightVector() * x + GetWorldUpVector() * y;
        origin = m_kWorld.m_kTranslate;
    } else {
        direction = d;
        origin = m_kWorld.m_kTranslate + GetWorldRightVector() * x + GetWorldUpVector() * y;
    }
    direction.Normalize();
}

bool NiCamera::TargetPointToRay(float nx, float ny, NiPoint3& origin, NiPoint3& direction) const {
    const NiViewport& port = m_kPort;
    if (nx > port.m_fRight || nx < port.m_fLeft || ny > port.m_fTop || ny < port.m_fBottom) {
        return false;
    }
    const NiFrustum& f = m_kViewFrustum;
    // Undoes the viewport mapping of WorldToScreen, then interpolates between the frustum edges.
    // With a viewport of 0..1 and frustum edges -0.5 and 0.5, a coordinate of 0.75 becomes 0.25.
    const float fy = (ny - port.m_fBottom) / (port.m_fTop - port.m_fBottom);
    const float vy = f.m_fBottom + fy * (f.m_fTop - f.m_fBottom);
    const float fx = (nx - port.m_fLeft) / (port.m_fRight - port.m_fLeft);
    const float vx = f.m_fLeft + fx * (f.m_fRight - f.m_fLeft);
    ViewPointToRay(vx, vy, origin, direction);
    return true;
}

bool NiCamera::ScreenPointToRay(float pixelX, float pixelY, NiPoint3& origin,
                                NiPoint3& direction) const {
    const NiRenderer* renderer = NiRenderer::GetRenderer();
    float nx = 0.0f;
    float ny = 0.0f;
    // The order matters: nx and ny hold a real position only once the conversion has succeeded.
    return renderer && renderer->WindowPointToNormalized(pixelX, pixelY, nx, ny) &&
           TargetPointToRay(nx, ny, origin, direction);
}

// --- stream and clone -----------------------------------------------------------------

namespace {
constexpr std::uint32_t CameraVersion(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                      std::uint32_t d) {
    // The version checks below rely on later versions packing into larger numbers.
    return NiStream::GetVersion(a, b, c, d);
}
} // namespace

NiObject* NiCamera::MakeClone(NiCloneContext& context) {
    auto* clone = new NiCamera;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiCamera::CopyFieldsInto(NiCamera* clone, NiCloneContext& context) const {
    NiAVObject::CopyFieldsInto(clone, context);
    // The sixteen floats are contiguous; copying them lets the clone project points before its own
    // first world update.
    std::copy(&m_aafWorldToCam[0][0], &m_aafWorldToCam[0][0] + 16, &clone->m_aafWorldToCam[0][0]);
    clone->m_kWorld.m_kTranslate = m_kWorld.m_kTranslate;
    clone->m_kViewFrustum = m_kViewFrustum;
    clone->m_kPort = m_kPort;
    clone->m_fLODAdjust = m_fLODAdjust;
    clone->m_fMinNearPlaneDist = m_fMinNearPlaneDist;
    clone->m_fMaxFarNearRatio = m_fMaxFarNearRatio;
}

bool NiCamera::LoadBinary(NiStream& stream) {
    if (!NiAVObject::LoadBinary(stream)) {
        return false;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    const std::uint32_t version = stream.GetFileVersion();
    std::uint16_t reserved = 0;
    // The value is dropped, but must be read to keep the stream in position.
    if (version >= CameraVersion(10, 0, 1, 2) && !in.ReadUInt16(reserved)) {
        return false;
    }
    NiFrustum& f = m_kViewFrustum;
    // These go straight into the frustum, not through SetViewFrustum, so the near plane is kept as
    // stored. The order must match SaveBinary.
    if (!in.ReadFloat(f.m_fLeft) || !in.ReadFloat(f.m_fRight) || !in.ReadFloat(f.m_fTop) ||
        !in.ReadFloat(f.m_fBottom) || !in.ReadFloat(f.m_fNear) || !in.ReadFloat(f.m_fFar)) {
        return false;
    }
    // Older files carry no flag and load as perspective.
    f.m_bOrtho = false;
    if (version >= CameraVersion(10, 0, 1, 5) && !stream.ReadBool(f.m_bOrtho)) {
        return false;
    }
    if (!in.ReadFloat(m_kPort.m_fLeft) || !in.ReadFloat(m_kPort.m_fRight) ||
        !in.ReadFloat(m_kPort.m_fTop) || !in.ReadFloat(m_kPort.m_fBottom) ||
        !in.ReadFloat(m_fLODAdjust)) {
        return false;
    }
    // A scene link and up to three link lists that nothing uses: read and dropped.
    bool ok = stream.ReadLinkId() && stream.ReadLinkIdList();
    if (ok && version >= CameraVersion(4, 1, 0, 4)) {
        ok = stream.ReadLinkIdList();
    }
    if (ok && version >= CameraVersion(10, 0, 1, 7) && version < CameraVersion(10, 0, 1, 15)) {
        ok = stream.ReadLinkIdList();
    }
    return ok;
}

void NiCamera::ResolveLinks(NiStream& stream) {
    NiAVObject::ResolveLinks(stream);
    const std::uint32_t version = stream.GetFileVersion();
    // Every link that LoadBinary read must be taken here in the same order, even though the result
    // is dropped; otherwise later takers would receive the wrong objects.
    stream.TakeNextLinkedObject();
    unsigned int lists = 1;
    lists += version >= CameraVersion(4, 1, 0, 4) ? 1 : 0;
    lists += version >= CameraVersion(10, 0, 1, 7) && version < CameraVersion(10, 0, 1, 15) ? 1 : 0;
    for (unsigned int list = 0; list < lists; ++list) {
        const std::uint32_t count = stream.ReadLinkCount();
        for (std::uint32_t i = 0; i < count; ++i) {
            stream.TakeNextLinkedObject();
        }
    }
}

bool NiCamera::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    const NiFrustum& f = m_kViewFrustum;
    return NiAVObject::SaveBinary(stream) && out.WriteUInt16(0) && out.WriteFloat(f.m_fLeft) &&
           out.WriteFloat(f.m_fRight) && out.WriteFloat(f.m_fTop) && out.WriteFloat(f.m_fBottom) &&
           out.WriteFloat(f.m_fNear) && out.WriteFloat(f.m_fFar) && stream.WriteBool(f.m_bOrtho) &&
           out.WriteFloat(m_kPort.m_fLeft) && out.WriteFloat(m_kPort.m_fRight) &&
           out.WriteFloat(m_kPort.m_fTop) && out.WriteFloat(m_kPort.m_fBottom) &&
           out.WriteFloat(m_fLODAdjust) && out.WriteUInt32(NiStream::NULL_LINKID) &&
           out.WriteUInt32(0) && out.WriteUInt32(0);
}

bool NiCamera::EqualsObject(const NiObject* other) const {
    if (!NiAVObject::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison having turned away objects of another type.
    const auto* camera = static_cast<const NiCamera*>(other);
    const NiFrustum& a = m_kViewFrustum;
    const NiFrustum& b = camera->m_kViewFrustum;
    // The orthographic flag is not compared.
    return a.m_fLeft == b.m_fLeft && a.m_fRight == b.m_fRight && a.m_fTop == b.m_fTop &&
           a.m_fBottom == b.m_fBottom && a.m_fNear == b.m_fNear && a.m_fFar == b.m_fFar &&
           m_kPort == camera->m_kPort && m_fMinNearPlaneDist == camera->m_fMinNearPlaneDist &&
           m_fMaxFarNearRatio == camera->m_fMaxFarNearRatio && m_fLODAdjust == camera->m_fLODAdjust;
}

void NiCamera::GetDebugStrings(NiDebugStringArray& strings) const {
    NiAVObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiCamera"));
    strings.push_back(NiMakeDebugFrustum("m_kViewFrustum", m_kViewFrustum));
    strings.push_back(NiFormatString("%s = (L=%g,R=%g,T=%g,B=%g)", "m_kPort", m_kPort.m_fLeft,
                                     m_kPort.m_fRight, m_kPort.m_fTop, m_kPort.m_fBottom));
    // The axes have no fields of their own; they are columns of the world rotation.
    strings.push_back(GetWorldDirection().GetDebugString("m_kWorldDir"));
    strings.push_back(GetWorldUpVector().GetDebugString("m_kWorldUp"));
    strings.push_back(GetWorldRightVector().GetDebugString("m_kWorldRight"));
    strings.push_back(NiMakeDebugFloat("m_fMinNearPlaneDist", m_fMinNearPlaneDist));
    strings.push_back(NiMakeDebugFloat("m_fMaxFarNearRatio", m_fMaxFarNearRatio));
}
