// Particle data in NIF files, equality and debug strings.

#include "engine/core/NiArrayStream.h"
#include "engine/geometry/NiParticles.h"

#include <algorithm>

namespace {

// Reads particle arrays in a layout that depends on the file version, writes them in one fixed
// layout and compares two sets. The base class goes first in each method, and the loader takes
// from it the vertex count that sizes the arrays. Optional arrays follow a presence flag. Older
// files with a single radius get it spread by the fill helper over vertex-count entries, or no
// array for a count of 0.
template <class T> T* Filled(std::uint16_t count, const T& value) {
    if (count == 0) {
        return nullptr;
    }
    T* array = new T[count];
    std::fill(array, array + count, value);
    return array;
}

} // namespace

// Fields are read in file order, so a version test that takes the wrong branch shifts the reads
// after it. A failure returns false at once and leaves the arrays read so far to the destructor.
bool NiParticlesData::LoadBinary(NiStream& stream) {
    if (!NiGeometryData::LoadBinary(stream)) {
        return false;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    const std::uint32_t version = stream.GetFileVersion();
    const std::uint16_t count = m_usVertices;
    // The value has no use here but must be consumed, or the radius would be read two bytes early.
    if (version < NiStream::GetVersion(4, 1, 0, 7)) {
        std::uint16_t ignored = 0;
        if (!in.ReadUInt16(ignored)) {
            return false;
        }
    }
    bool present = false;
    if (version > NiStream::GetVersion(10, 0, 1, 12)) {
        if (!stream.ReadBool(present) ||
            (present && !NiReadArray<float, float>(in, count, m_pfRadii))) {
            return false;
        }
    } else {
        float radius = 0.0f;
        if (!in.ReadFloat(radius)) {
            return false;
        }
        m_pfRadii = Filled(count, radius);
    }
    if (!in.ReadUInt16(m_usActive)) {
        return false;
    }
    // The active count bounds the indices used on the arrays, so one above the vertex count would
    // lead RemoveParticle past their end.
    if (m_usActive > count) {
        stream.MarkDamaged("more active particles than particles");
        return false;
    }
    if (!NiReadPresence(stream, present, NiStream::GetVersion(4, 1, 0, 6)) ||
        (present && !NiReadArray<float, float>(in, count, m_pfSizes))) {
        return false;
    }
    if (m_bLegacyRotations) {
        if (!NiReadPresence(stream, present) ||
            (present && !NiReadArray<NiQuaternion, float>(in, count, m_pkRotations))) {
            return false;
        }
    } else if (version > NiStream::GetVersion(5, 0, 0, 7)) {
        if (!stream.ReadBool(present) ||
            (present && !NiReadArray<NiQuaternion, float>(in, count, m_pkRotations))) {
            return false;
        }
        if (version <= NiStream::GetVersion(10, 0, 1, 0) && !KeepsOldRotations()) {
            NiDeleteArray(m_pkRotations);
        }
    }
    // Replaces whatever consistency the base load left.
    if (version < NiStream::GetVersion(10, 0, 1, 16)) {
        SetConsistency(VOLATILE);
    }
    if (version > NiStream::GetVersion(10, 3, 0, 4)) {
        if (!stream.ReadBool(present) ||
            (present && !NiReadArray<float, float>(in, count, m_pfRotationAngles)) ||
            !stream.ReadBool(present) ||
            (present && !NiReadArray<NiPoint3, float>(in, count, m_pkRotationAxes))) {
            return false;
        }
    }
    return true;
}

bool NiParticlesData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    const std::uint16_t count = m_usVertices;
    // A missing array is written as a false flag and a count of 0, and the chain stops at the
    // first failed write. Vertex-count entries are written, not just the active ones, because
    // LoadBinary reads that many.
    bool ok = NiGeometryData::SaveBinary(stream) && stream.WriteBool(m_pfRadii != nullptr) &&
              NiWriteArray<float, float>(out, m_pfRadii, m_pfRadii ? count : 0) &&
              out.WriteUInt16(m_usActive) && stream.WriteBool(m_pfSizes != nullptr) &&
              NiWriteArray<float, float>(out, m_pfSizes, m_pfSizes ? count : 0) &&
              stream.WriteBool(m_pkRotations != nullptr);
    for (std::uint16_t i = 0; ok && m_pkRotations && i < count; ++i) {
        ok = m_pkRotations[i].SaveBinary(out);
    }
    return ok && stream.WriteBool(m_pfRotationAngles != nullptr) &&
           NiWriteArray<float, float>(out, m_pfRotationAngles, m_pfRotationAngles ? count : 0) &&
           stream.WriteBool(m_pkRotationAxes != nullptr) &&
           NiWriteArray<NiPoint3, float>(out, m_pkRotationAxes, m_pkRotationAxes ? count : 0);
}

// Entries past the active count are compared too, so two sets whose particles in use match can
// still differ. The cast relies on the base comparison to turn down objects of another type.
bool NiParticlesData::EqualsObject(const NiObject* other) const {
    if (!NiGeometryData::EqualsObject(other)) {
        return false;
    }
    const auto* data = static_cast<const NiParticlesData*>(other);
    const std::uint16_t count = m_usVertices;
    return NiArraysEqual(m_pfRadii, data->m_pfRadii, count) && m_usActive == data->m_usActive &&
           NiArraysEqual(m_pfSizes, data->m_pfSizes, count) &&
           NiArraysEqual(m_pkRotations, data->m_pkRotations, count) &&
           NiArraysEqual(m_pfRotationAngles, data->m_pfRotationAngles, count) &&
           NiArraysEqual(m_pkRotationAxes, data->m_pkRotationAxes, count);
}

void NiParticlesData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiGeometryData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiParticlesData"));
    strings.push_back(NiMakeDebugPointer("m_pfRadii", m_pfRadii));
    strings.push_back(NiMakeDebugUShort("m_usActive", m_usActive));
    strings.push_back(NiMakeDebugPointer("m_pfSizes", m_pfSizes));
    strings.push_back(NiMakeDebugPointer("m_pkRotations", m_pkRotations));
    strings.push_back(NiMakeDebugPointer("m_pfRotationAngles", m_pfRotationAngles));
    strings.push_back(NiMakeDebugPointer("m_pkRotationAxes", m_pkRotationAxes));
}
