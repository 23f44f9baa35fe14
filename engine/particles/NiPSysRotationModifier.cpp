/*
 * Spins particles in two stages. When a particle is born, its slot receives an axis, an angle and
 * a speed drawn from the start settings; from then on each update adds speed times elapsed time to
 * the angle, and the settings no longer matter to that particle. The elapsed time comes from the
 * particle's update stamp, which is only read here, so this must run before the stamp is renewed.
 * Loading has an extra stage for older files, which fills in the speeds of the particles already
 * alive once the system can be reached.
 */
#include "engine/particles/NiPSysRotationModifier.h"

#include "engine/core/NiStream.h"
#include "engine/particles/NiParticleSystem.h"

#include <cmath>

NiImplementRTTI(NiPSysRotationModifier, NiPSysModifier);

namespace {

constexpr float kRotationPi = 3.1415927f;
constexpr float kRotationTwoPi = kRotationPi * 2.0f;
// Five full turns, the point past which Update gives up wrapping.
constexpr float kRotationTenPi = kRotationPi * 10.0f;

} // namespace

NiObject* NiPSysRotationModifier::CreateObject() {
    return new NiPSysRotationModifier;
}

void NiPSysRotationModifier::Update(float time, NiPSysData* data) {
    float* angles = data->GetRotationAngles();
    const float* speeds = data->GetRotationSpeeds();
    const ParticleRecord* records = data->GetParticleInfo();
    // Turning needs all three arrays. The axes are not needed, since an update changes the angle
    // alone.
    if (!angles || !speeds || !records) {
        return;
    }
    const std::uint16_t live = data->GetActiveVertexCount();
    for (std::uint16_t i = 0; i < live; ++i) {
        float angle = angles[i] + (time - records[i].m_fLastUpdate) * speeds[i];
        // An angle of 32 is over the limit of about 31.42 and becomes 0; an angle of 7 is wrapped
        // to about 0.72. The limit also bounds the loop below to a few passes, and without it an
        // infinite angle would never leave that loop.
        if (angle > kRotationTenPi) {
            // A long step or a huge speed: start the turn again rather than loop.
            angle = 0.0f;
        } else {
            // The test is strict, so an angle of exactly one turn stays as it is.
            while (angle > kRotationTwoPi) {
                angle -= kRotationTwoPi;
            }
        }
        angles[i] = angle;
    }
}

// Fills one slot for a new particle. Axes and angles are handled independently, as the data may
// hold either without the other.
void NiPSysRotationModifier::PrepareNewParticle(NiPSysData* data, std::uint16_t slot) {
    if (NiPoint3* axes = data->GetRotationAxes()) {
        if (m_bRandomInitialAxis) {
            // A polar angle and an azimuth are drawn, and `w` is the radius of the unit circle at
            // height z, so the axis has unit length. Draws of 0.5 and 0.25 give z = 0, w = 1 and a
            // quarter turn: the y axis.
            const float z = std::cos(kRotationPi * UnitRandom());
            const float w = std::sqrt(1.0f - z * z);
            const float azimuth = kRotationTwoPi * UnitRandom();
            axes[slot] = NiPoint3(std::cos(azimuth) * w, std::sin(azimuth) * w, z);
        } else {
            axes[slot] = m_kInitialAxis;
        }
    }
    if (float* angles = data->GetRotationAngles()) {
        // The variation scales a random draw around the base value; a variation of 0 gives exactly
        // the base.
        const float angle = m_fInitialRotAngleVar * SymmetricRandom() + m_fInitialRotAngle;
        float speed = m_fInitialRotSpeedVar * SymmetricRandom() + m_fInitialRotSpeed;
        // The sign is flipped after the variation, so the size of the speed is unchanged. With the
        // flag off no number is drawn, so the flag also shifts the random sequence that follows.
        if (m_bRandomRotSpeedSign && UnitRandom() <= 0.5f) {
            speed = -speed;
        }
        angles[slot] = angle;
        // Data may hold angles without speeds. The particle then keeps its start angle, because
        // Update returns early.
        if (float* speeds = data->GetRotationSpeeds()) {
            speeds[slot] = speed;
        }
    }
}

NiObject* NiPSysRotationModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysRotationModifier;
    CopyFieldsInto(clone, context);
    // The base copy knows nothing of these fields. A new one has to be added here and in the load,
    // save, equality and debug methods.
    clone->m_fInitialRotSpeed = m_fInitialRotSpeed;
    clone->m_fInitialRotSpeedVar = m_fInitialRotSpeedVar;
    clone->m_fInitialRotAngle = m_fInitialRotAngle;
    clone->m_fInitialRotAngleVar = m_fInitialRotAngleVar;
    clone->m_kInitialAxis = m_kInitialAxis;
    clone->m_bRandomInitialAxis = m_bRandomInitialAxis;
    clone->m_bRandomRotSpeedSign = m_bRandomRotSpeedSign;
    return clone;
}

bool NiPSysRotationModifier::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    if (!NiPSysModifier::LoadBinary(stream) || !in.ReadFloat(m_fInitialRotSpeed)) {
        return false;
    }
    // Older files give one speed and nothing else about new particles' spin.
    if (stream.GetFileVersion() > NiStream::GetVersion(20, 0, 0, 1) &&
        (!in.ReadFloat(m_fInitialRotSpeedVar) || !in.ReadFloat(m_fInitialRotAngle) ||
         !in.ReadFloat(m_fInitialRotAngleVar) || !stream.ReadBool(m_bRandomRotSpeedSign))) {
        return false;
    }
    // These two are present in both layouts, after the optional block.
    return stream.ReadBool(m_bRandomInitialAxis) && m_kInitialAxis.LoadBinary(in);
}

// Runs after the links are resolved because it reaches through the system to its particle data.
// The version test is the exact opposite of the one in LoadBinary, so the two must change
// together.
void NiPSysRotationModifier::AfterResolveLinks(NiStream& stream) {
    NiPSysModifier::AfterResolveLinks(stream);
    // Older files store no speed per particle: the live ones turn at the initial speed.
    if (stream.GetFileVersion() > NiStream::GetVersion(20, 0, 0, 1) || !GetSystem()) {
        return;
    }
    NiPSysData* data = GetSystem()->GetPSysData();
    if (!data || !data->GetRotationSpeeds()) {
        return;
    }
    for (std::uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
        data->GetRotationSpeeds()[i] = m_fInitialRotSpeed;
    }
}

// Writes the newer layout with no version test. The order must match LoadBinary, where the random
// sign comes before the axis settings.
bool NiPSysRotationModifier::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiPSysModifier::SaveBinary(stream) && out.WriteFloat(m_fInitialRotSpeed) &&
           out.WriteFloat(m_fInitialRotSpeedVar) && out.WriteFloat(m_fInitialRotAngle) &&
           out.WriteFloat(m_fInitialRotAngleVar) && stream.WriteBool(m_bRandomRotSpeedSign) &&
           stream.WriteBool(m_bRandomInitialAxis) && m_kInitialAxis.SaveBinary(out);
}

bool NiPSysRotationModifier::EqualsObject(const NiObject* other) const {
    if (!NiPSysModifier::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison above having rejected other kinds.
    const auto* rotation = static_cast<const NiPSysRotationModifier*>(other);
    return m_fInitialRotSpeed == rotation->m_fInitialRotSpeed &&
           m_fInitialRotSpeedVar == rotation->m_fInitialRotSpeedVar &&
           m_fInitialRotAngle == rotation->m_fInitialRotAngle &&
           m_fInitialRotAngleVar == rotation->m_fInitialRotAngleVar &&
           m_kInitialAxis == rotation->m_kInitialAxis &&
           m_bRandomInitialAxis == rotation->m_bRandomInitialAxis &&
           m_bRandomRotSpeedSign == rotation->m_bRandomRotSpeedSign;
}

void NiPSysRotationModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysRotationModifier"));
    strings.push_back(NiMakeDebugFloat("Initial Rotation Speed", m_fInitialRotSpeed));
    strings.push_back(NiMakeDebugFloat("Initial Rotation Speed Variation", m_fInitialRotSpeedVar));
    strings.push_back(NiMakeDebugBool("Random Rot Speed Sign", m_bRandomRotSpeedSign));
    strings.push_back(NiMakeDebugFloat("Initial Rotation Angle", m_fInitialRotAngle));
    strings.push_back(NiMakeDebugFloat("Initial Rotation Angle Variation", m_fInitialRotAngleVar));
    strings.push_back(NiMakeDebugBool("Random Initial Axis", m_bRandomInitialAxis));
    strings.push_back(m_kInitialAxis.GetDebugString("Initial Axis"));
}
