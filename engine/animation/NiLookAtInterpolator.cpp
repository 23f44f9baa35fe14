/*
 * Aims a scene object at another one by computing a fresh local rotation each time it is asked.
 * UpdateTransform takes a position from the translation interpolator or from the object, hands it
 * to ComputeRotation with the parent's world transform, applies the roll and scale interpolators,
 * and keeps the result in m_kTransformValue before copying it out. The looked-at object is a plain
 * pointer that is not held, so cloning, loading and sequence binding each have to point it at the
 * right object or replace it with a name. PrepareObjectReferences swaps pointer for name, and
 * ResolveObjectReferences must find the object again before an update can succeed.
 */
#include "engine/animation/NiLookAtInterpolator.h"

#include "engine/core/NiAVObject.h"
#include "engine/core/NiAVObjectPalette.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

NiImplementRTTI(NiLookAtInterpolator, NiInterpolator);

namespace {

void LookAtMarkInvalid(NiQuatTransform& value) {
    value.SetTranslateInvalid();
    value.SetRotateInvalid();
    value.SetScaleInvalid();
}

// True when a unit vector's z is within 0.001 of 1 or -1, which is a line within about 2.6 degrees
// of vertical. The bounds reach past 1 because a normalized component can round slightly above it.
bool LookAtNearlyVertical(float z) {
    return (z > 0.999f && z < 1.001f) || (z > -1.001f && z < -0.999f);
}

} // namespace

NiLookAtInterpolator::NiLookAtInterpolator(NiAVObject* lookAt, Axis axis, bool flip)
    : m_pkLookAt(lookAt) {
    SetAxis(axis);
    SetFlip(flip);
}

NiLookAtInterpolator::~NiLookAtInterpolator() = default;

void NiLookAtInterpolator::SetFlip(bool flip) {
    m_usFlags = static_cast<std::uint16_t>(flip ? (m_usFlags | FLIP_MASK) : (m_usFlags & ~FLIP_MASK));
}

// Replaces only the two axis bits, so the flip bit survives. Z is 2, shifted left by one to 4;
// with flip set the flags read 5. The mask keeps an out-of-range axis from spilling into higher
// bits.
void NiLookAtInterpolator::SetAxis(Axis axis) {
    m_usFlags = static_cast<std::uint16_t>((m_usFlags & ~AXIS_MASK) |
                                           ((static_cast<unsigned int>(axis) << AXIS_SHIFT) & AXIS_MASK));
}

// Works in world space first, then brings the result back into the parent's space. Without a
// parent the position already counts as a world position and the parent rotation stays the
// identity. Example with no parent, axis Z and no flip: from the origin to (0, 10, 0), d becomes
// (0, -1, 0), up is (0, 0, 1) and c is (1, 0, 0), so the third vector of the aim points away from
// the target.
bool NiLookAtInterpolator::ComputeRotation(const NiPoint3& lookAt, const NiPoint3& position,
                                           const NiNode* parent, unsigned int axis, bool flip,
                                           NiMatrix3& rotation) {
    NiMatrix3 parentRotation;
    parentRotation.MakeIdentity();
    NiPoint3 world = position;
    if (parent) {
        parentRotation = parent->GetWorldRotate();
        world = parent->GetWorldTranslate() + (parentRotation * position) * parent->GetWorldScale();
    }
    NiPoint3 d = lookAt - world;
    // This test comes before Normalize because a direction of almost no length cannot be
    // normalized meaningfully. Callers still get a usable rotation, the identity, along with the
    // false.
    if (d.Dot(d) < 0.001f) {
        rotation.MakeIdentity();
        return false;
    }
    NiMatrix3 aim;
    d.Normalize();
    // The up direction across the line; straight above or below, y stands in for z.
    const NiPoint3 up0 = LookAtNearlyVertical(d.z) ? NiPoint3(0.0f, 1.0f, 0.0f)
                                                   : NiPoint3(0.0f, 0.0f, 1.0f);
    NiPoint3 up = up0 - d * up0.Dot(d);
    up.Normalize();
    if (!flip) {
        d = -d;
    }
    const NiPoint3 c = up.Cross(d);
    // The signs differ by case so that the three vectors form a right-handed set each time, a
    // rotation and not a mirror image: d x up is -c, c x d is -up, and c x up is d. Changing one
    // sign alone would break that. The two axis bits can also hold 3, which is treated as Z.
    switch (axis) {
    case X:
        aim = NiMatrix3(d, up, -c);
        break;
    case Y:
        aim = NiMatrix3(c, d, -up);
        break;
    default:
        aim = NiMatrix3(c, up, d);
        break;
    }
    // The aim is a world rotation. The transpose of a rotation is its inverse, so this takes out
    // the parent's turn, and the parent's world rotation applied on top gives the aim back.
    rotation = parentRotation.TransposeTimes(aim);
    return true;
}

bool NiLookAtInterpolator::SameLookAt(const NiAVObject* a, const NiAVObject* b) {
    if (!a || !b) {
        return !a && !b;
    }
    const char* nameA = a->GetName();
    const char* nameB = b->GetName();
    // The type objects are compared by address and the names with case. Two unnamed objects of one
    // class count as the same; a named and an unnamed one do not, and strcmp is reached only with
    // two real strings.
    return a->GetTypeObject() == b->GetTypeObject() &&
           ((!nameA && !nameB) || (nameA && nameB && std::strcmp(nameA, nameB) == 0));
}

// Climbs from the looked-at object to the top of its scene, then searches the stream's object list
// for that top. The pointer is followed at once, so it must not be null.
bool NiLookAtInterpolator::IsHeldAfterLoad(const NiStream& stream, const NiAVObject* lookAt) {
    const NiAVObject* root = lookAt;
    while (root->GetParent()) {
        root = root->GetParent();
    }
    for (unsigned int i = 0; i < stream.GetObjectCount(); ++i) {
        if (stream.GetObjectAt(i) == root) {
            return true;
        }
    }
    return false;
}

// Success is told by the return value. Apart from the missing look-at object and the final
// validity check, the failures mark only the stored transform invalid and leave `value` as the
// caller passed it.
bool NiLookAtInterpolator::UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value) {
    if (!m_pkLookAt) {
        LookAtMarkInvalid(value);
        LookAtMarkInvalid(m_kTransformValue);
        return false;
    }
    auto* object = NiDynamicCast<NiAVObject>(target);
    NiPoint3 position;
    if (m_aspInterps[TRANSLATE]) {
        if (!m_aspInterps[TRANSLATE]->UpdatePoint3(time, target, position)) {
            LookAtMarkInvalid(m_kTransformValue);
            return false;
        }
        m_kTransformValue.SetTranslate(position);
    } else if (object) {
        // This position serves only to aim. The stored translation is not written, so the result
        // does not claim a translation the interpolator has no source for.
        position = object->GetTranslate();
    } else {
        // Neither a translation of its own nor an object to take one from.
        LookAtMarkInvalid(m_kTransformValue);
        return false;
    }
    const NiPoint3 lookAt = m_pkLookAt->GetWorldTranslate();
    const NiNode* parent = object ? object->GetParent() : nullptr;
    NiMatrix3 rotation;
    const bool aimed = ComputeRotation(lookAt, position, parent, GetAxis(), GetFlip(), rotation);
    // With the two objects too close to aim, the rotation is the identity and the roll
    // interpolator is not asked. The update still goes on and can succeed with that identity.
    if (m_aspInterps[ROLL] && aimed) {
        float roll = 0.0f;
        if (!m_aspInterps[ROLL]->UpdateFloat(time, target, roll)) {
            LookAtMarkInvalid(m_kTransformValue);
            return false;
        }
        NiMatrix3 spin;
        spin.MakeZRotation(-roll);
        // Multiplied on the right, the spin acts in the object's own space before the aim turns
        // it.
        rotation = rotation * spin;
    }
    NiQuaternion quaternion;
    quaternion.FromRotation(rotation);
    m_kTransformValue.SetRotate(quaternion);
    if (m_aspInterps[SCALE]) {
        float scale = 0.0f;
        if (!m_aspInterps[SCALE]->UpdateFloat(time, target, scale)) {
            LookAtMarkInvalid(m_kTransformValue);
            return false;
        }
        m_kTransformValue.SetScale(scale);
    }
    if (m_kTransformValue.IsTransformInvalid()) {
        LookAtMarkInvalid(value);
        return false;
    }
    value = m_kTransformValue;
    m_fLastTime = time;
    return true;
}

void NiLookAtInterpolator::Collapse() {
    for (const NiInterpolatorPtr& interp : m_aspInterps) {
        if (interp) {
            interp->Collapse();
        }
    }
}

void NiLookAtInterpolator::GetActiveTimeRange(float& start, float& end) const {
    // The limits start inside out so that the first real span replaces both. Spans of no length
    // are skipped: (0, 2), (1, 5) and (0, 0) give (0, 5). If nothing contributed, start is still
    // above end and the range falls back to (0, 0).
    start = FLT_MAX;
    end = -FLT_MAX;
    for (const NiInterpolatorPtr& interp : m_aspInterps) {
        if (!interp) {
            continue;
        }
        float begin = 0.0f;
        float finish = 0.0f;
        interp->GetActiveTimeRange(begin, finish);
        if (begin != finish) {
            start = std::min(start, begin);
            end = std::max(end, finish);
        }
    }
    if (start > end) {
        start = end = 0.0f;
    }
}

void NiLookAtInterpolator::GuaranteeTimeRange(float start, float end) {
    for (const NiInterpolatorPtr& interp : m_aspInterps) {
        if (interp) {
            interp->GuaranteeTimeRange(start, end);
        }
    }
}

NiPointer<NiInterpolator> NiLookAtInterpolator::GetSequenceInterpolator(float start, float end) {
    NiPointer<NiInterpolator> copy = NiInterpolator::GetSequenceInterpolator(start, end);
    auto* lookAt = NiDynamicCast<NiLookAtInterpolator>(copy.Get());
    // The cast result is part of the loop condition, so a copy that is null or of another class is
    // returned without touching its slots. Otherwise each slot is replaced by the sequence copy of
    // this object's own sub-interpolator.
    for (unsigned int i = 0; lookAt && i < INTERP_COUNT; ++i) {
        lookAt->m_aspInterps[i] =
            m_aspInterps[i] ? m_aspInterps[i]->GetSequenceInterpolator(start, end) : nullptr;
    }
    return copy;
}

bool NiLookAtInterpolator::ResolveObjectReferences(NiAVObjectPalette* palette) {
    // An existing pointer wins and the palette is not consulted. After a successful lookup the
    // name is kept beside the pointer.
    if (m_pkLookAt) {
        return true;
    }
    if (!palette || !m_kLookAtName.IsPresent()) {
        return false;
    }
    m_pkLookAt = palette->GetAVObject(m_kLookAtName.Get());
    return m_pkLookAt != nullptr;
}

// Already unbound, it succeeds if there is a name to bind by later. For a bound object without a
// name the pointer stays, and any old name is cleared so that it cannot stand for the wrong
// object.
bool NiLookAtInterpolator::PrepareObjectReferences() {
    if (!m_pkLookAt) {
        return m_kLookAtName.IsPresent();
    }
    if (!m_pkLookAt->GetName()) {
        m_kLookAtName.Clear();
        return false;
    }
    m_kLookAtName.Set(m_pkLookAt->GetName());
    m_pkLookAt = nullptr;
    return true;
}

NiObject* NiLookAtInterpolator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiLookAtInterpolator;
    CopyFieldsInto(clone, context);
    clone->m_usFlags = m_usFlags;
    // Points at the original's object for now. The looked-at object may not have been cloned yet
    // at this stage, so FinishClone redirects the pointer through the clone map.
    clone->m_pkLookAt = m_pkLookAt;
    clone->m_kTransformValue = m_kTransformValue;
    // A clone that is not bound keeps the name it will be bound by; a bound one names
    // nothing (its pointer says it all).
    if (!m_pkLookAt) {
        clone->m_kLookAtName = m_kLookAtName;
    }
    for (unsigned int i = 0; i < INTERP_COUNT; ++i) {
        if (m_aspInterps[i]) {
            clone->m_aspInterps[i] = static_cast<NiInterpolator*>(m_aspInterps[i]->Clone());
        }
    }
    return clone;
}

NiAVObject* NiLookAtInterpolator::ClonedLookAt(NiCloneContext& context, NiAVObject* lookAt) {
    NiObject* clone = nullptr;
    if (lookAt && context.m_kCloneMap.Lookup(lookAt, clone)) {
        if (auto* object = NiDynamicCast<NiAVObject>(clone)) {
            return object;
        }
    }
    return lookAt;
}

void NiLookAtInterpolator::FinishClone(NiCloneContext& context) {
    NiInterpolator::FinishClone(context);
    NiObject* found = nullptr;
    // The map leads from this object to the clone MakeClone created, which is why the static cast
    // fits. It is the clone's pointer that changes, not this object's.
    if (context.m_kCloneMap.Lookup(this, found) && found) {
        static_cast<NiLookAtInterpolator*>(found)->m_pkLookAt = ClonedLookAt(context, m_pkLookAt);
    }
}

// Empty slots are appended as null, so each call adds INTERP_COUNT entries.
void NiLookAtInterpolator::AppendHeldInterpolators(std::vector<NiInterpolator*>& held) const {
    for (const NiInterpolatorPtr& interp : m_aspInterps) {
        held.push_back(interp);
    }
}

bool NiLookAtInterpolator::LoadBinary(NiStream& stream) {
    if (!NiInterpolator::LoadBinary(stream) || !stream.GetInputStream()->ReadUInt16(m_usFlags)) {
        return false;
    }
    NiObject* lookAt = stream.ReadLinkAndResolve();
    m_pkLookAt = NiDynamicCast<NiAVObject>(lookAt);
    // A link of the wrong kind is dropped and remembered here while reading goes on, so the
    // remaining fields are still taken from the stream in order. The load reports false at the
    // end. A failed read, by contrast, returns at once.
    bool linksFit = true;
    if (lookAt && !m_pkLookAt) {
        stream.MarkDamaged("look-at link names an object that is not a scene object");
        linksFit = false;
    }
    if (!stream.ReadCString(m_kLookAtName) || !m_kTransformValue.LoadBinary(stream)) {
        return false;
    }
    for (NiInterpolatorPtr& interp : m_aspInterps) {
        NiObject* linked = stream.ReadLinkAndResolve();
        interp = NiDynamicCast<NiInterpolator>(linked);
        if (linked && !interp) {
            stream.MarkDamaged("look-at sub-interpolator link names another kind of object");
            linksFit = false;
        } else if (interp && interp->Reaches(this)) {
            // Itself, or an interpolator that holds it: the two would hold each other.
            stream.MarkDamaged("look-at sub-interpolator link leads back to the look-at");
            interp = nullptr;
            linksFit = false;
        }
    }
    return linksFit;
}

void NiLookAtInterpolator::AfterResolveLinks(NiStream& stream) {
    NiInterpolator::AfterResolveLinks(stream);
    // Done after the links are resolved because the check climbs parent pointers. A name read from
    // the file takes precedence over the object's current one; an unnamed object leaves nothing to
    // bind by.
    if (m_pkLookAt && !IsHeldAfterLoad(stream, m_pkLookAt)) {
        if (!m_kLookAtName.IsPresent()) {
            m_kLookAtName.Set(m_pkLookAt->GetName());
        }
        m_pkLookAt = nullptr;
    }
}

bool NiLookAtInterpolator::RegisterForSaving(NiStream& stream) {
    if (!NiInterpolator::RegisterForSaving(stream)) {
        return false;
    }
    // Only the sub-interpolators are registered along with this object. The looked-at object is
    // not held, so registering it is left to whatever holds it.
    for (const NiInterpolatorPtr& interp : m_aspInterps) {
        if (interp) {
            interp->RegisterForSaving(stream);
        }
    }
    return true;
}

bool NiLookAtInterpolator::SaveBinary(NiStream& stream) {
    // The order of writes must match LoadBinary field for field, and the three slots follow as
    // translation, roll and scale, with empty ones written as null links.
    if (!NiInterpolator::SaveBinary(stream) || !stream.GetOutputStream()->WriteUInt16(m_usFlags) ||
        !stream.SaveLinkID(m_pkLookAt) || !stream.WriteCString(m_kLookAtName) ||
        !m_kTransformValue.SaveBinary(stream)) {
        return false;
    }
    for (const NiInterpolatorPtr& interp : m_aspInterps) {
        if (!stream.SaveLinkID(interp)) {
            return false;
        }
    }
    return true;
}

bool NiLookAtInterpolator::EqualsObject(const NiObject* other) const {
    if (!NiInterpolator::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison having turned away null and other classes.
    // Sub-interpolators are then compared deeply, slot by slot, while the looked-at object goes
    // through the shallow SameLookAt.
    const auto* theirs = static_cast<const NiLookAtInterpolator*>(other);
    const auto same = [](const NiObject* a, const NiObject* b) {
        return (!a && !b) || (a && b && a->EqualsObject(b));
    };
    if (m_usFlags != theirs->m_usFlags || !SameLookAt(m_pkLookAt, theirs->m_pkLookAt) ||
        m_kTransformValue != theirs->m_kTransformValue) {
        return false;
    }
    for (unsigned int i = 0; i < INTERP_COUNT; ++i) {
        if (!same(m_aspInterps[i], theirs->m_aspInterps[i])) {
            return false;
        }
    }
    return true;
}

void NiLookAtInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiLookAtInterpolator"));
    strings.push_back(NiMakeDebugPointer("m_pkLookAt", m_pkLookAt));
    m_kTransformValue.GetDebugStrings(strings);
    for (const NiInterpolatorPtr& interp : m_aspInterps) {
        if (interp) {
            interp->GetDebugStrings(strings);
        }
    }
}
