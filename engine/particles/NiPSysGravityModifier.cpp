/*
 * Changes particle velocities by a pull along an axis or towards a point, both taken from the
 * frame of the gravity object. Update computes what all particles share once, then gives each
 * particle its own decay, random kick and time step. The remaining methods carry the settings
 * through files, clones and comparison. The gravity object is a plain pointer that is settled
 * late: ResolveLinks and AfterResolveLinks set it after a load, and FinishClone sets it in a clone
 * once MakeClone has copied the source's pointer.
 */
#include "engine/particles/NiPSysGravityModifier.h"

#include "engine/core/NiAVObject.h"
#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysData.h"

#include <cmath>

NiImplementRTTI(NiPSysGravityModifier, NiPSysModifier);

NiObject* NiPSysGravityModifier::CreateObject() {
    return new NiPSysGravityModifier;
}

void NiPSysGravityModifier::Update(float time, NiPSysData* data) {
    NiTransform frame;
    if (data->GetActiveVertexCount() == 0 || !ComputeFieldFrame(m_pkGravityObject, frame)) {
        return;
    }
    // An unknown type, which a file can bring in, leaves the velocities alone and draws no random
    // numbers.
    if (m_eForceType != FORCE_PLANAR && m_eForceType != FORCE_SPHERICAL) {
        return;
    }
    const NiPoint3 center = frame.m_kTranslate;
    NiPoint3 axis = frame.m_kRotate * m_kGravityAxis;
    // Unit length makes the dot product below a real distance and leaves the size of the pull to
    // the strength alone.
    axis.Normalize();
    const float pull = m_fStrength * 1.6f;
    const float turbulence = m_fTurbulence * m_fTurbulenceScale * 500.0f;
    ParticleRecord* records = data->GetParticleInfo();
    const NiPoint3* positions = data->GetVertices();
    const std::uint16_t live = data->GetActiveVertexCount();
    for (std::uint16_t i = 0; i < live; ++i) {
        NiPoint3 kick;
        if (m_fTurbulence != 0.0f) {
            // Separate statements fix the order of the three draws; as constructor arguments in
            // parentheses they could be evaluated in any order.
            const float x = SymmetricRandom();
            const float y = SymmetricRandom();
            const float z = SymmetricRandom();
            kick = NiPoint3(x, y, z) * turbulence;
        }
        ParticleRecord& record = records[i];
        const NiPoint3 toCenter = center - positions[i];
        NiPoint3 force;
        if (m_eForceType == FORCE_PLANAR) {
            // The distance is measured along the axis, from the plane through the centre, and
            // counts alike on both sides. With decay 0.1 and distance 10 the factor is exp(-1),
            // about 0.37.
            const float decay =
                m_fDecay == 0.0f ? 1.0f : std::exp(-m_fDecay * std::fabs(axis * toCenter));
            force = axis * (decay * pull) + kick;
        } else {
            NiPoint3 direction = toCenter;
            // Normalize turns the vector into a pure direction and returns its former length,
            // which the decay needs.
            const float distance = direction.Normalize();
            const float decay = m_fDecay == 0.0f ? 1.0f : std::exp(-m_fDecay * distance);
            force = direction * (decay * pull) + kick;
        }
        // The step runs from this particle's own last update, so particles with different update
        // times get different shares of the force. The update time is not advanced here.
        record.m_kVelocity += force * (time - record.m_fLastUpdate);
    }
}

NiObject* NiPSysGravityModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysGravityModifier;
    CopyFieldsInto(clone, context);
    clone->m_pkGravityObject = m_pkGravityObject;
    clone->m_kGravityAxis = m_kGravityAxis;
    clone->m_fDecay = m_fDecay;
    clone->m_fStrength = m_fStrength;
    clone->m_eForceType = m_eForceType;
    clone->m_fTurbulence = m_fTurbulence;
    clone->m_fTurbulenceScale = m_fTurbulenceScale;
    return clone;
}

void NiPSysGravityModifier::FinishClone(NiCloneContext& context) {
    NiPSysModifier::FinishClone(context);
    if (auto* clone = static_cast<NiPSysGravityModifier*>(FindClone(context))) {
        // This runs on the source object; only the clone's pointer is replaced.
        clone->m_pkGravityObject = ClonedSceneObject(context, m_pkGravityObject);
    }
}

bool NiPSysGravityModifier::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    // The values are read in the order in which SaveBinary writes them, with the base data and the
    // link ID first.
    if (!NiPSysModifier::LoadBinary(stream) || !stream.ReadLinkId() ||
        !m_kGravityAxis.LoadBinary(in) || !in.ReadFloat(m_fDecay) || !in.ReadFloat(m_fStrength) ||
        !in.ReadUInt32(m_eForceType)) {
        return false;
    }
    // Older files have no turbulence.
    if (stream.GetFileVersion() >= NiStream::GetVersion(10, 0, 1, 14)) {
        return in.ReadFloat(m_fTurbulence) && in.ReadFloat(m_fTurbulenceScale);
    }
    // A newly created object then keeps turbulence 0 and scale 1, so Update adds no random kick.
    return true;
}

void NiPSysGravityModifier::ResolveLinks(NiStream& stream) {
    NiPSysModifier::ResolveLinks(stream);
    m_pkGravityObject =
        TakeLinkedSceneObject(stream, "gravity modifier links a gravity object of another kind");
}

void NiPSysGravityModifier::AfterResolveLinks(NiStream& stream) {
    NiPSysModifier::AfterResolveLinks(stream);
    m_pkGravityObject = KeepHeldSceneObject(stream, m_pkGravityObject);
}

bool NiPSysGravityModifier::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiPSysModifier::SaveBinary(stream) && stream.SaveLinkID(m_pkGravityObject) &&
           m_kGravityAxis.SaveBinary(out) && out.WriteFloat(m_fDecay) &&
           out.WriteFloat(m_fStrength) && out.WriteUInt32(m_eForceType) &&
           out.WriteFloat(m_fTurbulence) && out.WriteFloat(m_fTurbulenceScale);
}

bool NiPSysGravityModifier::EqualsObject(const NiObject* other) const {
    if (!NiPSysModifier::EqualsObject(other)) {
        return false;
    }
    // The base comparison has to have refused null and other classes before this cast.
    const auto* gravity = static_cast<const NiPSysGravityModifier*>(other);
    return SameSceneObject(m_pkGravityObject, gravity->m_pkGravityObject) &&
           m_kGravityAxis == gravity->m_kGravityAxis && m_fDecay == gravity->m_fDecay &&
           m_fStrength == gravity->m_fStrength && m_eForceType == gravity->m_eForceType &&
           m_fTurbulence == gravity->m_fTurbulence &&
           m_fTurbulenceScale == gravity->m_fTurbulenceScale;
}

void NiPSysGravityModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    // The names are looked up by the stored value, so their order has to follow the ForceType
    // enum.
    static const char* const kForceTypes[] = {"FORCE_PLANAR", "FORCE_SPHERICAL"};
    NiPSysModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysGravityModifier"));
    strings.push_back(NiMakeDebugString("Gravity Object",
                                        m_pkGravityObject ? m_pkGravityObject->GetName() : "None"));
    strings.push_back(m_kGravityAxis.GetDebugString("Gravity Axis"));
    strings.push_back(NiMakeDebugFloat("Decay", m_fDecay));
    strings.push_back(NiMakeDebugFloat("Strength", m_fStrength));
    strings.push_back(NiMakeDebugFloat("Turbulence", m_fTurbulence));
    strings.push_back(NiMakeDebugFloat("TurbulenceScale", m_fTurbulenceScale));
    strings.push_back(DebugEnum("Force Type", m_eForceType, kForceTypes));
}
