/*
 * Bounces particles off the inner or outer face of a sphere that follows a scene object, working
 * in the particle system's own frame. UpdateColliderTransforms refreshes the centre and scaled
 * radius, which the later steps read, so it has to run before collisions are sought. FindCollision
 * solves for the moment a particle crosses the surface and stores the hit point; ResolveCollision
 * then mirrors the velocity about that point. The remaining methods clone, stream and compare the
 * radius and the object pointer, from which the rest is derived.
 */
#include "engine/particles/NiPSysSphericalCollider.h"

#include "engine/core/NiAVObject.h"
#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysModifier.h"
#include "engine/particles/NiParticleSystem.h"

#include <cmath>

NiImplementRTTI(NiPSysSphericalCollider, NiPSysCollider);

NiObject* NiPSysSphericalCollider::CreateObject() {
    return new NiPSysSphericalCollider;
}

void NiPSysSphericalCollider::UpdateColliderTransforms() {
    const NiTransform identity(NiMatrix3::IDENTITY, NiPoint3::ZERO, 1.0f);
    const NiParticleSystem* system = GetManagerSystem();
    const NiTransform systemWorld = system ? system->GetWorldTransform() : identity;
    const NiTransform objectWorld =
        m_pkColliderObject ? m_pkColliderObject->GetWorldTransform() : identity;
    // Both stored transforms start with an impossible scale, so without a collider object the
    // system test alone still forces the first computation.
    if ((m_pkColliderObject && !(objectWorld == m_kLastObjectTransform)) ||
        !(systemWorld == m_kLastSystemTransform)) {
        // Brings the object into the system's frame, so that particle positions can be compared
        // without transforming each one. With radius 2, object scale 3 and system scale 2 the
        // relative scale is 1.5, giving a scaled radius of 3 and a square of 9.
        NiTransform inverse;
        systemWorld.Invert(inverse);
        const NiTransform frame = inverse * objectWorld;
        m_kCenter = frame.m_kTranslate;
        m_fScaledRadius = m_fRadius * frame.m_fScale;
        m_fScaledRadiusSqr = m_fScaledRadius * m_fScaledRadius;
        m_kLastObjectTransform = objectWorld;
        m_kLastSystemTransform = systemWorld;
    }
    // Passed on even when nothing changed here, because the next collider may follow another
    // object.
    if (m_spNext) {
        m_spNext->UpdateColliderTransforms();
    }
}

// Finds when the particle's straight path meets the sphere: the time of closest approach to the
// centre, minus half the chord time when entering, plus it when leaving. With centre 0, radius 1,
// position (3,0,0) and velocity (-1,0,0), the closest time is 3, half is 1 and the hit comes after
// 2 at (1,0,0). From (0.5,0,0) with velocity (1,0,0) the closest time is -0.5 and the exit comes
// after 0.5.
NiPSysCollider* NiPSysSphericalCollider::FindCollision(float start, float& best, NiPSysData* data,
                                                       std::uint16_t slot) {
    const NiPoint3 position = data->GetVertices()[slot];
    const NiPoint3 velocity = data->GetParticleInfo()[slot].m_kVelocity;
    const NiPoint3 offset = position - m_kCenter;
    const float outside = offset.SqrLength() - m_fScaledRadiusSqr;
    // The margin applies to squared lengths, so its width in distance shrinks as the sphere grows:
    // about 0.00005 at radius 10. It keeps a particle lying on the surface from hitting it again
    // at once.
    const bool inside = outside < -0.001f;
    const float speedSqr = velocity * velocity;
    bool hit = false;
    // Near the surface the sphere is not tested; a particle at rest never reaches it.
    if ((inside || outside > 0.001f) && speedSqr > 0.0f) {
        const float toward = -(velocity * offset);
        // From outside, a particle moving away or sideways cannot enter; from inside, every
        // direction leads out.
        if (inside || toward > 0.0f) {
            const float closestTime = toward / speedSqr;
            const NiPoint3 closest = position + velocity * closestTime - m_kCenter;
            // Keeps the square root's argument positive: an outside path that misses or only
            // touches is dropped, while an inside path has its closest point inside too.
            if (inside || closest.SqrLength() < m_fScaledRadiusSqr) {
                const float half = std::sqrt((m_fScaledRadiusSqr - closest.SqrLength()) / speedSqr);
                const float when = inside ? closestTime + half : closestTime - half;
                // The crossing time counts from start, while best is on the same clock as start.
                // Only a strictly earlier hit replaces the best one.
                if (when < best - start) {
                    best = start + when;
                    m_fCollisionTime = start + when;
                    // Kept for ResolveCollision, which takes no point of its own; a hit found for
                    // another particle overwrites it.
                    m_kCollisionPoint = position + velocity * when;
                    hit = true;
                }
            }
        }
    }
    return AskNext(start, best, data, slot, hit);
}

// Reflects the velocity about the surface normal, then scales all of it by the bounce, the sliding
// part included. With normal (1,0,0) and bounce 0.5, (-1,2,0) becomes (1,2,0) and then (0.5,1,0).
// The normal appears twice in the product, so its sign does not matter and hits from inside need
// no separate case. The base method runs last and sees the new velocity.
void NiPSysSphericalCollider::ResolveCollision(float time, NiPSysData* data, std::uint16_t slot) {
    NiPoint3& velocity = data->GetParticleInfo()[slot].m_kVelocity;
    const NiPoint3 normal = (m_kCollisionPoint - m_kCenter) / m_fScaledRadius;
    velocity = (velocity - normal * (2.0f * (velocity * normal))) * m_fBounce;
    NiPSysCollider::ResolveCollision(time, data, slot);
}

// --- cloning, stream, equality ------------------------------------------------------------

NiObject* NiPSysSphericalCollider::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysSphericalCollider;
    CopyFieldsInto(clone, context);
    // Still the original's object; FinishClone replaces it. The centre, scaled radius and last
    // transforms are not copied, so the clone computes them at its first refresh.
    clone->m_pkColliderObject = m_pkColliderObject;
    clone->m_fRadius = m_fRadius;
    return clone;
}

void NiPSysSphericalCollider::FinishClone(NiCloneContext& context) {
    if (auto* clone = static_cast<NiPSysSphericalCollider*>(FindClone(context))) {
        clone->m_pkColliderObject = NiPSysModifier::ClonedSceneObject(context, m_pkColliderObject);
    }
    NiPSysCollider::FinishClone(context);
}

// Reads in the order SaveBinary writes: base data, object link, radius. Only the link's id is read
// here; ResolveLinks sets the pointer.
bool NiPSysSphericalCollider::LoadBinary(NiStream& stream) {
    if (!NiPSysCollider::LoadBinary(stream) || !stream.ReadLinkId()) {
        return false;
    }
    // Older files keep the radius 1.
    return stream.GetFileVersion() < NiStream::GetVersion(10, 0, 1, 19) ||
           stream.GetInputStream()->ReadFloat(m_fRadius);
}

void NiPSysSphericalCollider::ResolveLinks(NiStream& stream) {
    NiPSysCollider::ResolveLinks(stream);
    m_pkColliderObject = NiPSysModifier::TakeLinkedSceneObject(
        stream, "spherical collider links a collider object of another kind");
}

void NiPSysSphericalCollider::AfterResolveLinks(NiStream& stream) {
    NiPSysCollider::AfterResolveLinks(stream);
    m_pkColliderObject = NiPSysModifier::KeepHeldSceneObject(stream, m_pkColliderObject);
}

bool NiPSysSphericalCollider::SaveBinary(NiStream& stream) {
    return NiPSysCollider::SaveBinary(stream) && stream.SaveLinkID(m_pkColliderObject) &&
           stream.GetOutputStream()->WriteFloat(m_fRadius);
}

bool NiPSysSphericalCollider::EqualsObject(const NiObject* other) const {
    if (!NiPSysCollider::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison having turned away objects of other types.
    const auto* sphere = static_cast<const NiPSysSphericalCollider*>(other);
    return NiPSysModifier::SameSceneObject(m_pkColliderObject, sphere->m_pkColliderObject) &&
           m_fRadius == sphere->m_fRadius;
}

void NiPSysSphericalCollider::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysCollider::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysSphericalCollider"));
    strings.push_back(NiMakeDebugString(
        "Collider Object", m_pkColliderObject ? m_pkColliderObject->GetName() : "None"));
    strings.push_back(NiMakeDebugFloat("Radius", m_fRadius));
}
