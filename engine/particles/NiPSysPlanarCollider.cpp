/*
 * Collides particles with a flat rectangle. UpdateColliderTransforms turns the two axes, the size
 * and the collider object's placement into a cached plane in the particle system's space.
 * FindCollision tests a particle's path against that plane and rectangle, and ResolveCollision
 * changes the velocity at the hit. The transforms must be brought up to date before collisions are
 * sought, because the tests read the cache. The latest hit is stored in the collider, not per
 * particle, so it has to be resolved before another particle is tested.
 */
#include "engine/particles/NiPSysPlanarCollider.h"

#include "engine/core/NiAVObject.h"
#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysModifier.h"
#include "engine/particles/NiParticleSystem.h"

#include <algorithm>
#include <cmath>

NiImplementRTTI(NiPSysPlanarCollider, NiPSysCollider);

NiObject* NiPSysPlanarCollider::CreateObject() {
    return new NiPSysPlanarCollider;
}

void NiPSysPlanarCollider::UpdateColliderTransforms() {
    const NiParticleSystem* system = GetManagerSystem();
    const NiTransform systemWorld = system ? system->GetWorldTransform()
                                           : NiTransform(NiMatrix3::IDENTITY, NiPoint3::ZERO, 1.0f);
    // A zero normal with a zero constant marks a plane not yet worked out. Axes that are not
    // parallel give a normal of length one, so after the first pass this stays false.
    const bool unset = m_kPlaneNormal == NiPoint3::ZERO && m_fPlaneConstant == 0.0f;
    // Without a collider object the plane is fixed in the system's own space, so movement of the
    // system does not matter.
    const bool moved = m_pkColliderObject &&
                       (!(m_pkColliderObject->GetWorldTransform() == m_kLastObjectTransform) ||
                        !(systemWorld == m_kLastSystemTransform));
    if (unset || moved) {
        NiPoint3 origin;
        NiMatrix3 rotation = NiMatrix3::IDENTITY;
        NiPoint3 normal = m_kXAxis.Cross(m_kYAxis);
        normal.Normalize();
        float width = m_fWidth;
        float height = m_fHeight;
        if (m_pkColliderObject) {
            NiTransform inverse;
            systemWorld.Invert(inverse);
            // The object's placement as seen from the system, so that the plane and the particle
            // positions can be compared directly.
            const NiTransform frame = inverse * m_pkColliderObject->GetWorldTransform();
            origin = frame.m_kTranslate;
            rotation = frame.m_kRotate;
            normal = rotation * normal;
            normal.Normalize();
            width *= frame.m_fScale;
            height *= frame.m_fScale;
            m_kLastObjectTransform = m_pkColliderObject->GetWorldTransform();
            m_kLastSystemTransform = systemWorld;
        }
        // Half sizes are kept squared for InsideRectangle. A width of 4 under a scale of 2 becomes
        // 8, its half is 4, and 16 is stored.
        m_fHalfWidthSqr = (width * 0.5f) * (width * 0.5f);
        m_fHalfHeightSqr = (height * 0.5f) * (height * 0.5f);
        m_kPlaneNormal = normal;
        // The dot product gives the plane's distance from the origin along the normal. Normal
        // (0,0,1) and origin (5,0,3) give 3, and a point at z = 5 then lies 2 in front.
        m_fPlaneConstant = normal * origin;
        m_kPlaneOrigin = origin;
        m_kPlaneRotation = rotation;
    }
    // The chain is updated even when this collider had nothing to do, since the others may have
    // moved.
    if (m_spNext) {
        m_spNext->UpdateColliderTransforms();
    }
}

bool NiPSysPlanarCollider::InsideRectangle(const NiPoint3& point) const {
    const NiPoint3 offset = point - m_kPlaneOrigin;
    const NiPoint3 xAxis = m_kPlaneRotation * m_kXAxis;
    const NiPoint3 yAxis = m_kPlaneRotation * m_kYAxis;
    // Compares squared lengths along the two axes, which gives true distances for axes of length
    // one. With 16 stored, an offset of 3 or -3 gives 9 and is inside; an offset of 4 gives 16 and
    // is outside, as the edge does not count.
    return (xAxis * ((offset * xAxis))).SqrLength() < m_fHalfWidthSqr &&
           (yAxis * ((offset * yAxis))).SqrLength() < m_fHalfHeightSqr;
}

NiPSysCollider* NiPSysPlanarCollider::FindCollision(float start, float& best, NiPSysData* data,
                                                    std::uint16_t slot) {
    const NiPoint3 position = data->GetVertices()[slot];
    const NiPoint3 velocity = data->GetParticleInfo()[slot].m_kVelocity;
    // Signed distance from the plane: positive on the side the normal points to, negative behind
    // it.
    const float side = m_kPlaneNormal * position - m_fPlaneConstant;
    bool hit = false;
    if (std::fabs(side) < 0.001f) {
        // Lying on the plane: a hit at the start, whatever the rest of the chain holds.
        if (InsideRectangle(position)) {
            best = start;
            m_fCollisionTime = start;
            m_kCollisionPoint = position;
            return this;
        }
    } else {
        // On entry best is the latest time still of interest, so the path is followed only that
        // far.
        const float span = best - start;
        const float travel = m_kPlaneNormal * (velocity * span);
        float after = side + travel;
        // A path that ends on the plane is not a crossing. Setting the distance to zero makes the
        // product below zero as well, and the particle can then be caught as lying on the plane.
        if (std::fabs(after) < 0.001f) {
            after = 0.0f;
        }
        if (side * after < 0.0f) {
            // The signs differ, so travel cannot be zero here. With side 2, travel -5 and span 0.1
            // the particle ends at -3, and the crossing comes after 2/5 of the span, at 0.04.
            const float when = -side * span / travel;
            NiPoint3 point = position + velocity * when;
            if (side * (m_kPlaneNormal * point - m_fPlaneConstant) < 0.0f) {
                // Rounding put it past the plane: back to the particle's side.
                const float nudge = std::ldexp(
                    std::max({std::fabs(point.x), std::fabs(point.y), std::fabs(point.z)}), -21);
                point += side >= 0.0f ? m_kPlaneNormal * nudge : m_kPlaneNormal * -nudge;
            }
            if (InsideRectangle(point)) {
                // Lowering best before the chain is asked leaves later colliders a shorter path to
                // search.
                best = start + when;
                m_fCollisionTime = start + when;
                m_kCollisionPoint = point;
                hit = true;
            }
        }
    }
    return AskNext(start, best, data, slot, hit);
}

void NiPSysPlanarCollider::ResolveCollision(float time, NiPSysData* data, std::uint16_t slot) {
    NiPoint3& velocity = data->GetParticleInfo()[slot].m_kVelocity;
    const float along = velocity * m_kPlaneNormal;
    if (time == m_fCollisionTime && along < 0.001f) {
        // Resting on the plane: it slides.
        velocity -= m_kPlaneNormal * along;
    } else {
        // Mirrors the part along the normal, then scales the whole velocity, not just that part.
        // With normal (0,1,0) and a bounce of 0.5, (3,2,0) turns into (3,-2,0) and then
        // (1.5,-1,0).
        velocity = (velocity - m_kPlaneNormal * (2.0f * along)) * m_fBounce;
    }
    // Runs last, so the base class sees the velocity already changed.
    NiPSysCollider::ResolveCollision(time, data, slot);
}

// --- cloning, stream, equality ------------------------------------------------------------

NiObject* NiPSysPlanarCollider::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysPlanarCollider;
    CopyFieldsInto(clone, context);
    // Still the original's object at this point; FinishClone replaces it. The cached plane is not
    // copied, as it can be derived from the fields that are.
    clone->m_pkColliderObject = m_pkColliderObject;
    clone->m_fWidth = m_fWidth;
    clone->m_fHeight = m_fHeight;
    clone->m_kXAxis = m_kXAxis;
    clone->m_kYAxis = m_kYAxis;
    return clone;
}

void NiPSysPlanarCollider::FinishClone(NiCloneContext& context) {
    if (auto* clone = static_cast<NiPSysPlanarCollider*>(FindClone(context))) {
        clone->m_pkColliderObject = NiPSysModifier::ClonedSceneObject(context, m_pkColliderObject);
    }
    NiPSysCollider::FinishClone(context);
}

bool NiPSysPlanarCollider::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    // The fields are read in the order SaveBinary writes them, and the first failure ends the
    // load. Only the link's ID is read here; ResolveLinks turns it into a pointer.
    return NiPSysCollider::LoadBinary(stream) && stream.ReadLinkId() && in.ReadFloat(m_fWidth) &&
           in.ReadFloat(m_fHeight) && m_kXAxis.LoadBinary(in) && m_kYAxis.LoadBinary(in);
}

void NiPSysPlanarCollider::ResolveLinks(NiStream& stream) {
    NiPSysCollider::ResolveLinks(stream);
    m_pkColliderObject = NiPSysModifier::TakeLinkedSceneObject(
        stream, "planar collider links a collider object of another kind");
}

void NiPSysPlanarCollider::AfterResolveLinks(NiStream& stream) {
    NiPSysCollider::AfterResolveLinks(stream);
    m_pkColliderObject = NiPSysModifier::KeepHeldSceneObject(stream, m_pkColliderObject);
}

bool NiPSysPlanarCollider::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiPSysCollider::SaveBinary(stream) && stream.SaveLinkID(m_pkColliderObject) &&
           out.WriteFloat(m_fWidth) && out.WriteFloat(m_fHeight) && m_kXAxis.SaveBinary(out) &&
           m_kYAxis.SaveBinary(out);
}

bool NiPSysPlanarCollider::EqualsObject(const NiObject* other) const {
    if (!NiPSysCollider::EqualsObject(other)) {
        return false;
    }
    const auto* planar = static_cast<const NiPSysPlanarCollider*>(other);
    // Only the settings that are saved count here; the cached plane and the last hit are left out.
    // Sizes must match exactly, with no tolerance.
    return NiPSysModifier::SameSceneObject(m_pkColliderObject, planar->m_pkColliderObject) &&
           m_fWidth == planar->m_fWidth && m_fHeight == planar->m_fHeight &&
           m_kXAxis == planar->m_kXAxis && m_kYAxis == planar->m_kYAxis;
}

void NiPSysPlanarCollider::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysCollider::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysPlanarCollider"));
    strings.push_back(NiMakeDebugString(
        "Collider Object", m_pkColliderObject ? m_pkColliderObject->GetName() : "None"));
    strings.push_back(NiMakeDebugFloat("Width", m_fWidth));
    strings.push_back(NiMakeDebugFloat("Height", m_fHeight));
    strings.push_back(m_kXAxis.GetDebugString("X-Axis"));
    strings.push_back(m_kYAxis.GetDebugString("Y-Axis"));
}
