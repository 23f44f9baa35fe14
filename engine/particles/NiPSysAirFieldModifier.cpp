/*
 * Speeds up live particles that lag behind a wind blowing from a field object. Update builds the
 * wind from the object's frame, then either applies one uniform wind to all particles in a short
 * loop or, when attenuation, inherited motion or spread is in use, works out the wind for each
 * particle. Both paths end in Carry and record the object's time and position, from which the next
 * update can derive the object's own velocity. That record is running state: it is neither cloned,
 * saved nor compared.
 */
#include "engine/particles/NiPSysAirFieldModifier.h"

#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysData.h"

#include <cmath>

NiImplementRTTI(NiPSysAirFieldModifier, NiPSysFieldModifier);

namespace {

constexpr float kAirHalfPi = 1.5707964f;

// v moves towards the wind w by `k` of it, only while slower than the wind along it.
void Carry(NiPoint3& velocity, const NiPoint3& wind, float k) {
    // The dot product compares speeds along the wind only. With wind (10, 0, 0) and k 0.1,
    // velocity (4, 0, 0) gives -60 and becomes (5, 0, 0), while (12, 0, 0) gives 20 and is left
    // alone. Sideways velocity neither counts nor changes, and a zero wind adds nothing.
    if ((velocity - wind) * wind < 0.0f) {
        velocity += wind * k;
    }
}

} // namespace

NiObject* NiPSysAirFieldModifier::CreateObject() {
    return new NiPSysAirFieldModifier;
}

void NiPSysAirFieldModifier::SetDirection(const NiPoint3& direction) {
    // The direction is kept as given because that form is saved and compared; the unit form is
    // derived from it, so both must be set together.
    m_kDirection = direction;
    m_kUnitDirection = direction;
    m_kUnitDirection.Normalize();
    if (m_kUnitDirection == NiPoint3::ZERO) {
        m_kUnitDirection = NiPoint3::UNIT_X;
    }
}

void NiPSysAirFieldModifier::Update(float time, NiPSysData* data) {
    const std::uint16_t live = data->GetActiveVertexCount();
    // Returning here leaves the recorded time and position as they were, so the next inherited
    // velocity is averaged over the whole gap.
    if (live == 0 || !m_pkFieldObject) {
        return;
    }
    // Without these three features the wind is the same for every particle, and a zero magnitude
    // then means no wind at all.
    const bool simple = m_fAttenuation == 0.0f && m_fInheritVelocity == 0.0f && !m_bEnableSpread;
    if (simple && m_fMagnitude == 0.0f) {
        return;
    }
    NiTransform frame;
    ComputeFieldFrame(m_pkFieldObject, frame);
    const NiPoint3 center = frame.m_kTranslate;
    const NiPoint3 axis =
        m_bInheritRotation ? frame.m_kRotate * m_kUnitDirection : m_kUnitDirection;
    ParticleRecord* records = data->GetParticleInfo();
    const NiPoint3* positions = data->GetVertices();

    if (simple) {
        m_fLastFieldTime = time;
        // This path does not use the record itself, but keeping it current lets velocity
        // inheritance be turned on later and measure from the latest update.
        m_kLastFieldPosition = center;
        const NiPoint3 wind = axis * m_fMagnitude;
        for (std::uint16_t i = 0; i < live; ++i) {
            ParticleRecord& record = records[i];
            const float step = time - record.m_fLastUpdate;
            // Skips particles with no time to advance and those beyond the range; one exactly at
            // the limit is still carried. The negated test also rejects a distance that is not a
            // number.
            if (step == 0.0f || (m_bUseMaxDistance &&
                                 !((positions[i] - center).SqrLength() <= m_fMaxDistanceSqr))) {
                continue;
            }
            Carry(record.m_kVelocity, wind, step * m_fAirFriction);
        }
        return;
    }

    // The field object's own motion since the last update, when there was one.
    NiPoint3 fieldVelocity;
    const NiPoint3 unset(FLT_MAX, FLT_MAX, FLT_MAX);
    // FLT_MAX marks that no earlier sample exists, and the time test prevents a division by zero
    // when updated twice at the same time.
    if (m_kLastFieldPosition != unset && m_fLastFieldTime != FLT_MAX && time != m_fLastFieldTime) {
        // A field object that moved 2 units in 0.1 time units, with a share of 0.5, adds a
        // velocity of 2 * 0.5 / 0.1 = 10.
        fieldVelocity =
            (center - m_kLastFieldPosition) * m_fInheritVelocity / (time - m_fLastFieldTime);
    }
    m_fLastFieldTime = time;
    m_kLastFieldPosition = center;
    const NiPoint3 wind = axis * m_fMagnitude + fieldVelocity;
    const float windSqr = wind.SqrLength();
    // A zero wind has no direction to divide out below. The sample is already stored, so the next
    // update can still measure motion.
    if (windSqr == 0.0f) {
        return;
    }
    const float speed = std::sqrt(windSqr);
    const NiPoint3 windUnit = wind / speed;
    // The spread is a fraction of a right angle, measured from the wind to the cone's edge: 0.5
    // gives 45 degrees and a cosine of about 0.707.
    const float coneCos = m_bEnableSpread ? std::cos(m_fSpread * kAirHalfPi) : 0.0f;
    for (std::uint16_t i = 0; i < live; ++i) {
        ParticleRecord& record = records[i];
        const float step = time - record.m_fLastUpdate;
        if (step == 0.0f) {
            continue;
        }
        const NiPoint3 offset = positions[i] - center;
        const float distanceSqr = offset.SqrLength();
        if (m_bUseMaxDistance && !(distanceSqr <= m_fMaxDistanceSqr)) {
            continue;
        }
        NiPoint3 local = wind;
        if (m_bEnableSpread) {
            NiPoint3 outward = offset;
            outward.Normalize();
            // The dot product is the cosine of the angle between the wind and the way to the
            // particle; a smaller value than the edge's means the particle is outside the cone.
            if (outward * windUnit < coneCos) {
                continue;
            }
            // Inside the cone the wind keeps its speed but blows straight away from the centre
            // instead of along the axis.
            local = outward * speed;
        }
        float k = step;
        if (m_bUseMaxDistance && m_fAttenuation != 0.0f && m_fMaxDistance > 0.0f) {
            // Fades the wind towards the range limit: at distance 5 of 10 with attenuation 2 the
            // factor is 0.5 squared, or 0.25. The range test above keeps the base from going
            // negative, and without a maximum distance attenuation has no effect.
            k *= std::pow(1.0f - std::sqrt(distanceSqr) / m_fMaxDistance, m_fAttenuation);
        }
        Carry(record.m_kVelocity, local, k * m_fAirFriction);
    }
}

NiObject* NiPSysAirFieldModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysAirFieldModifier;
    CopyFieldsInto(clone, context);
    // Goes through the setter to rebuild the unit form. The motion record stays unset, so the
    // clone's first update inherits no velocity.
    clone->SetDirection(m_kDirection);
    clone->m_fAirFriction = m_fAirFriction;
    clone->m_fInheritVelocity = m_fInheritVelocity;
    clone->m_bInheritRotation = m_bInheritRotation;
    clone->m_bComponentOnly = m_bComponentOnly;
    clone->m_bEnableSpread = m_bEnableSpread;
    clone->m_fSpread = m_fSpread;
    return clone;
}

bool NiPSysAirFieldModifier::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    // Read into a local so that the stored direction and its unit form change together, and only
    // after every read has succeeded.
    NiPoint3 direction;
    if (!NiPSysFieldModifier::LoadBinary(stream) || !direction.LoadBinary(in) ||
        !in.ReadFloat(m_fAirFriction) || !in.ReadFloat(m_fInheritVelocity) ||
        !stream.ReadBool(m_bInheritRotation) || !stream.ReadBool(m_bComponentOnly) ||
        !stream.ReadBool(m_bEnableSpread) || !in.ReadFloat(m_fSpread)) {
        return false;
    }
    SetDirection(direction);
    return true;
}

bool NiPSysAirFieldModifier::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    // Writes fields in the order LoadBinary reads them; the unit direction is left out because
    // loading derives it again.
    return NiPSysFieldModifier::SaveBinary(stream) && m_kDirection.SaveBinary(out) &&
           out.WriteFloat(m_fAirFriction) && out.WriteFloat(m_fInheritVelocity) &&
           stream.WriteBool(m_bInheritRotation) && stream.WriteBool(m_bComponentOnly) &&
           stream.WriteBool(m_bEnableSpread) && out.WriteFloat(m_fSpread);
}

bool NiPSysAirFieldModifier::EqualsObject(const NiObject* other) const {
    if (!NiPSysFieldModifier::EqualsObject(other)) {
        return false;
    }
    const auto* air = static_cast<const NiPSysAirFieldModifier*>(other);
    return m_kDirection == air->m_kDirection && m_fAirFriction == air->m_fAirFriction &&
           m_fInheritVelocity == air->m_fInheritVelocity &&
           m_bInheritRotation == air->m_bInheritRotation &&
           m_bComponentOnly == air->m_bComponentOnly && m_bEnableSpread == air->m_bEnableSpread &&
           m_fSpread == air->m_fSpread;
}

void NiPSysAirFieldModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysFieldModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysAirFieldModifier"));
    strings.push_back(m_kDirection.GetDebugString("Direction"));
    strings.push_back(m_kUnitDirection.GetDebugString("Unit Direction"));
    strings.push_back(NiMakeDebugFloat("AirFriction", m_fAirFriction));
    strings.push_back(NiMakeDebugFloat("Inherit Velocity", m_fInheritVelocity));
    strings.push_back(NiMakeDebugBool("Inherit Rotation", m_bInheritRotation));
    strings.push_back(NiMakeDebugBool("Component Only", m_bComponentOnly));
    strings.push_back(NiMakeDebugBool("Enable Spread", m_bEnableSpread));
    strings.push_back(NiMakeDebugFloat("Spread", m_fSpread));
}
