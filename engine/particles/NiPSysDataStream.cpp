// Particle data in NIF files, equality and debug strings.

#include "engine/core/NiArrayStream.h"
#include "engine/particles/NiPSysData.h"

#include <algorithm>
#include <vector>

namespace {

// The order of the reads is the file layout: 12 bytes of velocity, three floats and two 16-bit
// values make 28 bytes. The older layout has 12 more after the velocity.
bool ReadParticleRecord(NiBinaryStream& in, bool oldLayout, ParticleRecord& record) {
    if (!record.m_kVelocity.LoadBinary(in)) {
        return false;
    }
    if (oldLayout) {
        // Older records carry one more vector that nothing reads.
        NiPoint3 unused;
        // The vector has to be read even though it is dropped, or the age would be taken from its
        // bytes.
        if (!unused.LoadBinary(in)) {
            return false;
        }
    }
    return in.ReadFloat(record.m_fAge) && in.ReadFloat(record.m_fLifeSpan) &&
           in.ReadFloat(record.m_fLastUpdate) && in.ReadUInt16(record.m_usGeneration) &&
           in.ReadUInt16(record.m_usCode);
}

bool WriteParticleRecord(NiBinaryStream& out, const ParticleRecord& record) {
    NiPoint3 velocity = record.m_kVelocity;
    return velocity.SaveBinary(out) && out.WriteFloat(record.m_fAge) &&
           out.WriteFloat(record.m_fLifeSpan) && out.WriteFloat(record.m_fLastUpdate) &&
           out.WriteUInt16(record.m_usGeneration) && out.WriteUInt16(record.m_usCode);
}

} // namespace

bool NiPSysData::LoadBinary(NiStream& stream) {
    // The base must load first: it fills in the slot count, live count and rotations that the rest
    // of this method depends on.
    if (!NiParticlesData::LoadBinary(stream)) {
        return false;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    const std::uint32_t version = stream.GetFileVersion();
    const std::uint16_t count = m_usVertices;
    const bool oldLayout = version < NiStream::GetVersion(10, 3, 0, 5);
    if (oldLayout && m_pkRotations) {
        // Older files turn particles by quaternions; the system turns them by an angle
        // about an axis.
        auto* angles = new float[count];
        auto* axes = new NiPoint3[count];
        for (std::uint16_t i = 0; i < count; ++i) {
            m_pkRotations[i].ToAngleAxis(angles[i], axes[i]);
        }
        ReplaceRotationAngles(angles);
        ReplaceRotationAxes(axes);
        // The quaternions go once they are converted. The new angles also count further down,
        // where older files with angles are given rotation speeds.
        ReplaceRotations(nullptr);
    }
    // The records are read one by one, so a damaged count reserves no memory the file
    // does not hold.
    std::vector<ParticleRecord> records;
    for (std::uint16_t i = 0; i < count; ++i) {
        ParticleRecord record;
        // A short file ends the load here, before the records already held are replaced.
        if (!ReadParticleRecord(in, oldLayout, record)) {
            return false;
        }
        records.push_back(record);
    }
    NiDeleteArray(m_pkParticleInfo);
    m_pkParticleInfo = NiCopyArray(records.data(), records.size());
    NiDeleteArray(m_pfRotationSpeeds);
    // From this version on, a flag tells whether speeds follow. Earlier files hold none, so
    // particles with rotation angles get speeds of zero.
    if (version >= NiStream::GetVersion(20, 0, 0, 2)) {
        bool present = false;
        if (!stream.ReadBool(present) ||
            (present && !NiReadArray<float, float>(in, count, m_pfRotationSpeeds))) {
            return false;
        }
    } else if (m_pfRotationAngles && count) {
        m_pfRotationSpeeds = new float[count]();
    }
    if (!in.ReadUInt16(m_usNumAddedParticles) || !in.ReadUInt16(m_usAddedParticlesBase)) {
        return false;
    }
    // The window of added particles must lie within the arrays, or folding it in would
    // move particles from outside them.
    if (m_usNumAddedParticles != 0 &&
        static_cast<unsigned int>(std::max(m_usActive, m_usAddedParticlesBase)) +
                m_usNumAddedParticles >
            count) {
        // The larger of live count and base is tested because FoldInAddedParticles may add the
        // window to either. With 100 slots, 90 alive and base 95, 5 added particles just fit and 6
        // are refused. An empty window passes with whatever base it has, since folding it in
        // leaves the live count unchanged.
        stream.MarkDamaged("particles added past the particle arrays");
        return false;
    }
    // Particles live in positions: data without them gets them (at the origin).
    if (count && !m_pkVertex) {
        // Without this array AddParticle would refuse every particle.
        m_pkVertex = new NiPoint3[count]();
    }
    return true;
}

bool NiPSysData::SaveBinary(NiStream& stream) {
    if (!NiParticlesData::SaveBinary(stream)) {
        return false;
    }
    NiBinaryStream& out = *stream.GetOutputStream();
    const std::uint16_t count = m_usVertices;
    // One record per slot is written, dead ones included, because LoadBinary reads as many as
    // there are slots.
    for (std::uint16_t i = 0; i < count; ++i) {
        // Data without records writes default ones, which keeps the layout the same for the
        // reader.
        if (!WriteParticleRecord(out, m_pkParticleInfo ? m_pkParticleInfo[i] : ParticleRecord())) {
            return false;
        }
    }
    // The flag comes before the speeds so that the reader knows whether to expect them; without
    // speeds the array is written with 0 entries. The window's count and base close the block, in
    // the order LoadBinary reads them.
    return stream.WriteBool(m_pfRotationSpeeds != nullptr) &&
           NiWriteArray<float, float>(out, m_pfRotationSpeeds, m_pfRotationSpeeds ? count : 0) &&
           out.WriteUInt16(m_usNumAddedParticles) && out.WriteUInt16(m_usAddedParticlesBase);
}

bool NiPSysData::EqualsObject(const NiObject* other) const {
    if (!NiParticlesData::EqualsObject(other)) {
        return false;
    }
    const auto* data = static_cast<const NiPSysData*>(other);
    // The presence of speeds is compared apart from their values, so two systems with no live
    // particles still differ when just one of them has the array.
    if ((m_pfRotationSpeeds == nullptr) != (data->m_pfRotationSpeeds == nullptr) ||
        m_usNumAddedParticles != data->m_usNumAddedParticles ||
        m_usAddedParticlesBase != data->m_usAddedParticlesBase) {
        return false;
    }
    // Slots past the live range are left out: removal does not clear them, so they can hold
    // remains of dead particles.
    const std::uint16_t live = m_usActive;
    return NiArraysEqual(m_pkParticleInfo, data->m_pkParticleInfo, live) &&
           NiArraysEqual(m_pfRotationSpeeds, data->m_pfRotationSpeeds, live);
}

void NiPSysData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiParticlesData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysData"));
    strings.push_back(NiMakeDebugPointer("m_pkParticleInfo", m_pkParticleInfo));
    strings.push_back(NiMakeDebugPointer("m_pfRotationSpeeds", m_pfRotationSpeeds));
    strings.push_back(NiMakeDebugUInt("NumAddedParticles", m_usNumAddedParticles));
    strings.push_back(NiMakeDebugUInt("AddedParticlesBase", m_usAddedParticlesBase));
}
