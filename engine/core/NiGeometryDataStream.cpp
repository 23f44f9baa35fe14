// Model data in NIF files, equality and debug strings.

#include "engine/core/NiArrayStream.h"
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiStream.h"

// Moves a geometry's arrays and flags between memory and a NIF stream, and compares and lists
// them. LoadBinary takes the fields in file order and uses version tests to know which ones a file
// holds, so even a value nobody keeps has to be read to stay in step. The last field is only a
// link id; ResolveLinks later fetches the object for it under the same version test.
// RegisterForSaving passes the walk on to the additional data, whose link SaveBinary writes last.
// A false from LoadBinary can leave the object partly filled.
bool NiGeometryData::LoadBinary(NiStream& stream) {
    if (!NiObject::LoadBinary(stream)) {
        return false;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    const std::uint32_t version = stream.GetFileVersion();
    if (version > NiStream::GetVersion(10, 1, 0, 113)) {
        // The object-group index: the arrays are always this object's own memory.
        std::uint32_t groupIndex = 0;
        if (!in.ReadUInt32(groupIndex)) {
            return false;
        }
    }
    std::uint16_t vertexCount = 0;
    if (!in.ReadUInt16(vertexCount)) {
        return false;
    }
    m_usVertices = vertexCount;
    if (version > NiStream::GetVersion(10, 0, 1, 15) &&
        !(in.ReadUInt8(m_ucKeepFlags) && in.ReadUInt8(m_ucCompressFlags))) {
        return false;
    }
    // One flag serves vertices, normals and colours in turn. When it comes back false no array
    // follows, and the member pointer keeps the value it had.
    bool present = false;
    if (!NiReadPresence(stream, present) ||
        (present && !NiReadArray<NiPoint3, float>(in, vertexCount, m_pkVertex))) {
        return false;
    }
    if (version > NiStream::GetVersion(10, 0, 0, 1) && !in.ReadUInt16(m_usDataFlags)) {
        return false;
    }
    if (!NiReadPresence(stream, present) ||
        (present && !NiReadArray<NiPoint3, float>(in, GetNormalEntryCount(), m_pkNormal))) {
        return false;
    }
    if (!m_kBound.LoadBinary(in)) {
        return false;
    }
    if (!NiReadPresence(stream, present) ||
        (present && !NiReadArray<NiColorA, float>(in, vertexCount, m_pkColor))) {
        return false;
    }
    if (version < NiStream::GetVersion(5, 0, 0, 10)) {
        std::uint16_t sets = 0;
        if (!in.ReadUInt16(sets)) {
            return false;
        }
        // Replaces only the bits under the mask and leaves the other flags alone. SaveBinary takes
        // its set count from the same bits.
        m_usDataFlags = static_cast<std::uint16_t>((m_usDataFlags & ~TEXTURE_SET_MASK) |
                                                   (sets & TEXTURE_SET_MASK));
    } else if (version < NiStream::GetVersion(10, 0, 0, 2) && !in.ReadUInt16(m_usDataFlags)) {
        return false;
    }
    if (version < NiStream::GetVersion(4, 1, 0, 0)) {
        // Read only to move past it; whether coordinates follow depends on the set count below.
        std::uint32_t hasTextures = 0;
        if (!in.ReadUInt32(hasTextures)) {
            return false;
        }
    }
    // Coordinates have no presence flag: a count of zero means none follow. All sets share one
    // array, so 40000 vertices with 2 sets ask for 80000 entries, more than 16 bits can hold,
    // hence the 64-bit product.
    const std::uint32_t sets = GetTextureSetCount();
    if (sets && !NiReadArray<NiPoint2, float>(in, std::uint64_t{vertexCount} * sets, m_pkTexture)) {
        return false;
    }
    // SaveBinary fills this place in the file with GetConsistency(), not with the raw member.
    if (version > NiStream::GetVersion(5, 0, 0, 9) && !in.ReadUInt16(m_usDirtyFlags)) {
        return false;
    }
    if (version > NiStream::GetVersion(10, 3, 0, 6) && !stream.ReadLinkId()) {
        return false;
    }
    return true;
}

void NiGeometryData::ResolveLinks(NiStream& stream) {
    NiObject::ResolveLinks(stream);
    // Has to stay the same test as the one before ReadLinkId in LoadBinary. Taking a link that was
    // never read, or leaving one behind, would put later takes out of step.
    if (stream.GetFileVersion() > NiStream::GetVersion(10, 3, 0, 6)) {
        NiObject* linked = stream.TakeNextLinkedObject();
        SetAdditionalGeometryData(linked);
        // A null link is legal. Only a link that was present yet left the member empty after the
        // setter counts as damage.
        if (linked && !m_spAdditionalGeomData) {
            stream.MarkDamaged("geometry data links a non-additional-data object");
        }
    }
}

// A false from the base ends the walk before the additional data is visited. The additional data's
// own result is ignored, so it cannot make this call fail.
bool NiGeometryData::RegisterForSaving(NiStream& stream) {
    if (!NiObject::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spAdditionalGeomData) {
        m_spAdditionalGeomData->RegisterForSaving(stream);
    }
    return true;
}

bool NiGeometryData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    // A set count without coordinates (given up by the renderer) would promise data the
    // file does not hold.
    const std::uint16_t dataFlags =
        m_pkTexture ? m_usDataFlags : static_cast<std::uint16_t>(m_usDataFlags & ~TEXTURE_SET_MASK);
    // Taken from the corrected flags so that the count in the file and the array length agree: 100
    // vertices with 2 sets write 200 pairs, and without coordinates both the stored count and the
    // length are 0.
    const std::uint32_t sets = dataFlags & TEXTURE_SET_MASK;
    // Writes a single layout with no version tests, in the order LoadBinary expects from its
    // highest versions. The chain stops at the first failed write, and an absent array is passed
    // with length 0 after its false flag.
    bool ok =
        NiObject::SaveBinary(stream) && out.WriteUInt32(stream.GetObjectGroupIndex(GetGroup())) &&
        out.WriteUInt16(m_usVertices) && out.WriteUInt8(m_ucKeepFlags) &&
        out.WriteUInt8(m_ucCompressFlags) && stream.WriteBool(m_pkVertex != nullptr) &&
        NiWriteArray<NiPoint3, float>(out, m_pkVertex, m_pkVertex ? m_usVertices : 0) &&
        out.WriteUInt16(dataFlags) && stream.WriteBool(m_pkNormal != nullptr) &&
        NiWriteArray<NiPoint3, float>(out, m_pkNormal, m_pkNormal ? GetNormalEntryCount() : 0) &&
        m_kBound.SaveBinary(out) && stream.WriteBool(m_pkColor != nullptr) &&
        NiWriteArray<NiColorA, float>(out, m_pkColor, m_pkColor ? m_usVertices : 0) &&
        NiWriteArray<NiPoint2, float>(out, m_pkTexture, std::uint64_t{m_usVertices} * sets) &&
        out.WriteUInt16(GetConsistency());
    return ok && stream.SaveLinkID(m_spAdditionalGeomData);
}

bool NiGeometryData::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison having turned away objects of another class.
    const auto* data = static_cast<const NiGeometryData*>(other);
    if (m_usVertices != data->m_usVertices ||
        (m_pkVertex == nullptr) != (data->m_pkVertex == nullptr) ||
        m_ucKeepFlags != data->m_ucKeepFlags || m_ucCompressFlags != data->m_ucCompressFlags ||
        !NiArraysEqual(m_pkVertex, data->m_pkVertex, m_usVertices)) {
        return false;
    }
    // The entry count comes from this object alone, so vertex counts and modes must match before
    // the other array is walked to that length. Without normals the modes are not compared.
    if ((m_pkNormal == nullptr) != (data->m_pkNormal == nullptr) ||
        (m_pkNormal && (GetNormalBinormalTangentMode() != data->GetNormalBinormalTangentMode() ||
                        !NiArraysEqual(m_pkNormal, data->m_pkNormal, GetNormalEntryCount())))) {
        return false;
    }
    if (m_kBound != data->m_kBound || !NiArraysEqual(m_pkColor, data->m_pkColor, m_usVertices)) {
        return false;
    }
    // Set counts matter only when both sides hold coordinates; two objects without them pass even
    // if their flags differ.
    if ((m_pkTexture == nullptr) != (data->m_pkTexture == nullptr) ||
        (m_pkTexture && (GetTextureSetCount() != data->GetTextureSetCount() ||
                         !NiArraysEqual(m_pkTexture, data->m_pkTexture,
                                        std::uint64_t{m_usVertices} * GetTextureSetCount())))) {
        return false;
    }
    // Additional data is compared by content, so two separate but equal objects match. The dirty
    // flags take no part in the result.
    const NiObject* mine = m_spAdditionalGeomData;
    const NiObject* theirs = data->m_spAdditionalGeomData;
    return (mine == nullptr) == (theirs == nullptr) && (!mine || mine->EqualsObject(theirs));
}

void NiGeometryData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiGeometryData"));
    strings.push_back(NiMakeDebugUShort("m_usVertices", m_usVertices));
    strings.push_back(NiMakeDebugPointer("m_pkVertex", m_pkVertex));
    strings.push_back(NiMakeDebugPointer("m_pkNormal", m_pkNormal));
    strings.push_back(NiMakeDebugUShort("NormalBinormalTangent", GetNormalBinormalTangentMode()));
    strings.push_back(NiMakeDebugBound("m_kBound", m_kBound));
    strings.push_back(NiMakeDebugPointer("m_pkColor", m_pkColor));
    strings.push_back(NiMakeDebugUShort("Num Texture Sets", GetTextureSetCount()));
    strings.push_back(NiMakeDebugPointer("m_pkTexture", m_pkTexture));
    strings.push_back(NiMakeDebugUShort("m_usDirtyFlags", m_usDirtyFlags));
    strings.push_back(NiMakeDebugByte("m_ucKeepFlags", m_ucKeepFlags));
    strings.push_back(NiMakeDebugByte("m_ucCompressFlags", m_ucCompressFlags));
    if (m_spAdditionalGeomData) {
        m_spAdditionalGeomData->GetDebugStrings(strings);
    } else {
        strings.push_back(NiMakeDebugUInt("m_spAdditionalGeomData", 0));
    }
}
