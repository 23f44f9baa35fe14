// Volume emitters: the emitter object's frame, the box, sphere and cylinder.

#include "engine/particles/NiPSysVolumeEmitter.h"

#include "engine/core/NiAVObject.h"
#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysData.h"

#include <cmath>

NiImplementRTTI(NiPSysVolumeEmitter, NiPSysEmitter);
NiImplementRTTI(NiPSysBoxEmitter, NiPSysVolumeEmitter);
NiImplementRTTI(NiPSysSphereEmitter, NiPSysVolumeEmitter);
NiImplementRTTI(NiPSysCylinderEmitter, NiPSysVolumeEmitter);

namespace {

// One full turn in radians, turning a unit draw into an angle.
constexpr float kVolumeTwoPi = 6.2831855f;

} // namespace

// Shared first step of the volume emitters: finds the frame, then leaves the choice of point to
// the derived class. The record must already hold its velocity, since PlaceInFrame rotates the
// value it finds there.
void NiPSysVolumeEmitter::ComputeInitialPositionAndVelocity(NiPoint3& position,
                                                            ParticleRecord& record) {
    NiTransform frame;
    if (!ComputeFieldFrame(m_pkEmitterObject, frame)) {
        // When no frame can be computed, the particle is still emitted, with its point and
        // velocity taken directly as system coordinates.
        frame.MakeIdentity();
    }
    ComputeVolumeInitialPositionAndVelocity(frame, position, record);
}

// Final step of each shape. With scale 2, no rotation and translation (10,0,0), the point (1,0,0)
// lands at (12,0,0), while a velocity of (0,0,3) stays as it is. Call it once per particle, as a
// second call would rotate the velocity again.
void NiPSysVolumeEmitter::PlaceInFrame(const NiTransform& frame, const NiPoint3& point,
                                       NiPoint3& position, ParticleRecord& record) {
    position = frame * point;
    record.m_kVelocity = frame.m_kRotate * record.m_kVelocity;
}

// Reads only the link's id, after the base data; the pointer is set in ResolveLinks.
bool NiPSysVolumeEmitter::LoadBinary(NiStream& stream) {
    return NiPSysEmitter::LoadBinary(stream) && stream.ReadLinkId();
}

// The base class goes first here as it does in LoadBinary, so links are taken up in the order
// their ids were read.
void NiPSysVolumeEmitter::ResolveLinks(NiStream& stream) {
    NiPSysEmitter::ResolveLinks(stream);
    m_pkEmitterObject =
        TakeLinkedSceneObject(stream, "volume emitter links an emitter object of another kind");
}

void NiPSysVolumeEmitter::AfterResolveLinks(NiStream& stream) {
    NiPSysEmitter::AfterResolveLinks(stream);
    m_pkEmitterObject = KeepHeldSceneObject(stream, m_pkEmitterObject);
}

// The link must stay directly after the base data, where LoadBinary expects it; the derived shapes
// append their sizes after it.
bool NiPSysVolumeEmitter::SaveBinary(NiStream& stream) {
    return NiPSysEmitter::SaveBinary(stream) && stream.SaveLinkID(m_pkEmitterObject);
}

// Used by the MakeClone of each shape, which adds only its own sizes. The clone shares the
// original's emitter object until FinishClone.
void NiPSysVolumeEmitter::CopyFieldsInto(NiPSysVolumeEmitter* clone,
                                         NiCloneContext& context) const {
    NiPSysEmitter::CopyFieldsInto(clone, context);
    clone->m_pkEmitterObject = m_pkEmitterObject;
}

// Replaces the pointer copied by CopyFieldsInto with the object ClonedSceneObject gives for this
// cloning run. Without a clone of this emitter in the context there is nothing to adjust.
void NiPSysVolumeEmitter::FinishClone(NiCloneContext& context) {
    NiPSysEmitter::FinishClone(context);
    if (auto* clone = static_cast<NiPSysVolumeEmitter*>(FindClone(context))) {
        clone->m_pkEmitterObject = ClonedSceneObject(context, m_pkEmitterObject);
    }
}

bool NiPSysVolumeEmitter::EqualsObject(const NiObject* other) const {
    // The objects themselves are not compared, only whether both have one.
    return NiPSysEmitter::EqualsObject(other) &&
           (m_pkEmitterObject == nullptr) ==
               (static_cast<const NiPSysVolumeEmitter*>(other)->m_pkEmitterObject == nullptr);
}

void NiPSysVolumeEmitter::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysEmitter::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysVolumeEmitter"));
    strings.push_back(NiMakeDebugString(
        "Emitter Object", m_pkEmitterObject ? m_pkEmitterObject->GetName() : nullptr));
}

// --- box --------------------------------------------------------------------------------

NiObject* NiPSysBoxEmitter::CreateObject() {
    return new NiPSysBoxEmitter;
}

// Draws a point in a box centred on the frame's origin, one draw per axis. The first draw goes to
// z and the last to x, so reordering them would change the positions a given random sequence
// produces.
void NiPSysBoxEmitter::ComputeVolumeInitialPositionAndVelocity(const NiTransform& frame,
                                                               NiPoint3& position,
                                                               ParticleRecord& record) {
    const float u1 = UnitRandom();
    const float u2 = UnitRandom();
    const float u3 = UnitRandom();
    // Subtracting 0.5 centres the range: with width 4 a draw of 0.75 gives x = 1, and with depth 2
    // a draw of 0 gives z = -1.
    const NiPoint3 point((u3 - 0.5f) * m_fWidth, (u2 - 0.5f) * m_fHeight, (u1 - 0.5f) * m_fDepth);
    PlaceInFrame(frame, point, position, record);
}

NiObject* NiPSysBoxEmitter::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysBoxEmitter;
    CopyFieldsInto(clone, context);
    clone->m_fWidth = m_fWidth;
    clone->m_fHeight = m_fHeight;
    clone->m_fDepth = m_fDepth;
    return clone;
}

// Width, height, depth, as SaveBinary writes them. Reading stops at the first failure, and sizes
// already read stay set.
bool NiPSysBoxEmitter::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    return NiPSysVolumeEmitter::LoadBinary(stream) && in.ReadFloat(m_fWidth) &&
           in.ReadFloat(m_fHeight) && in.ReadFloat(m_fDepth);
}

bool NiPSysBoxEmitter::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiPSysVolumeEmitter::SaveBinary(stream) && out.WriteFloat(m_fWidth) &&
           out.WriteFloat(m_fHeight) && out.WriteFloat(m_fDepth);
}

bool NiPSysBoxEmitter::EqualsObject(const NiObject* other) const {
    if (!NiPSysVolumeEmitter::EqualsObject(other)) {
        return false;
    }
    // Valid only after the base comparison has succeeded, which is why it is not combined with the
    // test above.
    const auto* box = static_cast<const NiPSysBoxEmitter*>(other);
    return m_fWidth == box->m_fWidth && m_fHeight == box->m_fHeight && m_fDepth == box->m_fDepth;
}

void NiPSysBoxEmitter::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysVolumeEmitter::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysBoxEmitter"));
    strings.push_back(NiMakeDebugFloat("Width", m_fWidth));
    strings.push_back(NiMakeDebugFloat("Height", m_fHeight));
    strings.push_back(NiMakeDebugFloat("Depth", m_fDepth));
}

// --- sphere -----------------------------------------------------------------------------

NiObject* NiPSysSphereEmitter::CreateObject() {
    return new NiPSysSphereEmitter;
}

// Picks a distance from the centre and two angles, drawn in that order, and converts them to x, y
// and z. Whatever the angles are, the point lies exactly the drawn distance from the centre, so it
// cannot leave the sphere when the draw is at most 1.
void NiPSysSphereEmitter::ComputeVolumeInitialPositionAndVelocity(const NiTransform& frame,
                                                                  NiPoint3& position,
                                                                  ParticleRecord& record) {
    // Linear in the draw, so points gather toward the centre: draws below 0.5 land within half the
    // radius, which is only an eighth of the volume.
    const float radius = m_fRadius * UnitRandom();
    const float around = kVolumeTwoPi * UnitRandom();
    // Covers a full turn although half would reach every direction. In the second half the sine is
    // negative, which mirrors x and y through the z axis, so those points still lie in the sphere.
    const float down = kVolumeTwoPi * UnitRandom();
    const NiPoint3 point(radius * std::sin(down) * std::cos(around),
                         radius * std::sin(down) * std::sin(around), radius * std::cos(down));
    PlaceInFrame(frame, point, position, record);
}

// The radius is the only field the sphere adds to what CopyFieldsInto carries over.
NiObject* NiPSysSphereEmitter::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysSphereEmitter;
    CopyFieldsInto(clone, context);
    clone->m_fRadius = m_fRadius;
    return clone;
}

bool NiPSysSphereEmitter::LoadBinary(NiStream& stream) {
    return NiPSysVolumeEmitter::LoadBinary(stream) && stream.GetInputStream()->ReadFloat(m_fRadius);
}

bool NiPSysSphereEmitter::SaveBinary(NiStream& stream) {
    return NiPSysVolumeEmitter::SaveBinary(stream) &&
           stream.GetOutputStream()->WriteFloat(m_fRadius);
}

// The cast is evaluated only once the base comparison has passed. The radius has to match exactly,
// without a tolerance.
bool NiPSysSphereEmitter::EqualsObject(const NiObject* other) const {
    return NiPSysVolumeEmitter::EqualsObject(other) &&
           m_fRadius == static_cast<const NiPSysSphereEmitter*>(other)->m_fRadius;
}

void NiPSysSphereEmitter::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysVolumeEmitter::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysSphereEmitter"));
    strings.push_back(NiMakeDebugFloat("Radius", m_fRadius));
}

// --- cylinder ---------------------------------------------------------------------------

NiObject* NiPSysCylinderEmitter::CreateObject() {
    return new NiPSysCylinderEmitter;
}

// Draws a distance from the z axis, an angle around it and a height, in that order. The distance
// is linear in the draw, so points are denser near the axis: draws below 0.5 fall within a quarter
// of the cross-section.
void NiPSysCylinderEmitter::ComputeVolumeInitialPositionAndVelocity(const NiTransform& frame,
                                                                    NiPoint3& position,
                                                                    ParticleRecord& record) {
    const float radius = m_fRadius * UnitRandom();
    const float around = kVolumeTwoPi * UnitRandom();
    // Centred on the origin, so the cylinder reaches half its height to each side: with height 8 a
    // draw of 0.25 gives -2.
    const float height = (UnitRandom() - 0.5f) * m_fHeight;
    const NiPoint3 point(radius * std::cos(around), radius * std::sin(around), height);
    PlaceInFrame(frame, point, position, record);
}

// Copies the sizes alone; the emitter object arrives through CopyFieldsInto and is replaced later
// in FinishClone.
NiObject* NiPSysCylinderEmitter::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysCylinderEmitter;
    CopyFieldsInto(clone, context);
    clone->m_fRadius = m_fRadius;
    clone->m_fHeight = m_fHeight;
    return clone;
}

// Radius comes before height. Both are plain floats, so swapping them in only one of LoadBinary
// and SaveBinary would exchange the values without any read failing.
bool NiPSysCylinderEmitter::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    return NiPSysVolumeEmitter::LoadBinary(stream) && in.ReadFloat(m_fRadius) &&
           in.ReadFloat(m_fHeight);
}

bool NiPSysCylinderEmitter::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiPSysVolumeEmitter::SaveBinary(stream) && out.WriteFloat(m_fRadius) &&
           out.WriteFloat(m_fHeight);
}

bool NiPSysCylinderEmitter::EqualsObject(const NiObject* other) const {
    if (!NiPSysVolumeEmitter::EqualsObject(other)) {
        return false;
    }
    // As with the box, the cast depends on the base comparison above.
    const auto* cylinder = static_cast<const NiPSysCylinderEmitter*>(other);
    return m_fRadius == cylinder->m_fRadius && m_fHeight == cylinder->m_fHeight;
}

void NiPSysCylinderEmitter::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysVolumeEmitter::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysCylinderEmitter"));
    strings.push_back(NiMakeDebugFloat("Radius", m_fRadius));
    strings.push_back(NiMakeDebugFloat("Height", m_fHeight));
}
