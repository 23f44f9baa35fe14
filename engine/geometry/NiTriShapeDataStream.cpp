// Triangle lists in NIF files, equality and debug strings.

#include "engine/core/NiArrayStream.h"
#include "engine/geometry/NiTriShapeData.h"

namespace {

// Reads and writes triangle lists and their shared-normal groups, compares them and lists them for
// debugging. Loading mirrors saving field by field: base data, list length, a presence flag, the
// list, then the groups, with the dynamic variant's two active counts last. Indices are checked
// against the vertex count as they are read, and a mismatch marks the stream damaged and fails the
// load. This helper does that check for both lists and groups, and accepts a null array because an
// empty one may have no storage.
bool IndicesBelow(const std::uint16_t* indices, std::uint32_t count, std::uint16_t limit) {
    for (std::uint32_t i = 0; indices && i < count; ++i) {
        if (indices[i] >= limit) {
            return false;
        }
    }
    return true;
}

} // namespace

bool NiTriShapeData::LoadBinary(NiStream& stream) {
    if (!NiTriBasedGeomData::LoadBinary(stream)) {
        return false;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    if (!in.ReadUInt32(m_uiTriListLength)) {
        return false;
    }
    bool hasList = true;
    if (stream.GetFileVersion() >= NiStream::GetVersion(10, 0, 1, 17) &&
        !stream.ReadBool(hasList)) {
        return false;
    }
    if (hasList && m_uiTriListLength) {
        // Checked before the array is read, so a wrong length cannot drive the allocation. With 12
        // triangles only 36 is accepted.
        if (m_uiTriListLength != 3u * m_usTriangles) {
            stream.MarkDamaged("triangle list length does not match the triangle count");
            return false;
        }
        if (!NiReadArray<std::uint16_t, std::uint16_t>(in, m_uiTriListLength, m_pusTriList)) {
            return false;
        }
        // An index equal to the vertex count is already one past the end of the vertex arrays, so
        // it is refused too.
        if (!IndicesBelow(m_pusTriList, m_uiTriListLength, m_usVertices)) {
            stream.MarkDamaged("triangle index past the vertex count");
            return false;
        }
    }
    std::uint16_t groupCount = 0;
    if (!in.ReadUInt16(groupCount)) {
        return false;
    }
    m_kSharedNormalGroups.clear();
    m_kSharedNormalIndices.clear();
    // The number of groups is not compared with the vertex count here; CalculateNormals ignores
    // the groups when the two differ.
    for (std::uint16_t g = 0; g < groupCount; ++g) {
        SharedNormalGroup group;
        std::vector<std::uint16_t> indices;
        if (!in.ReadUInt16(group.m_usCount) || !in.ReadArray(indices, group.m_usCount)) {
            return false;
        }
        if (!IndicesBelow(indices.data(), group.m_usCount, m_usVertices)) {
            stream.MarkDamaged("shared-normal index past the vertex count");
            return false;
        }
        // The start is not stored in the file. It is rebuilt from the indices gathered so far, as
        // SetSharedNormals does.
        group.m_uiFirst = static_cast<std::uint32_t>(m_kSharedNormalIndices.size());
        m_kSharedNormalIndices.insert(m_kSharedNormalIndices.end(), indices.begin(), indices.end());
        m_kSharedNormalGroups.push_back(group);
    }
    return true;
}

bool NiTriShapeData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    // The chain stops at the first failed write. A null list is written as a false flag and no
    // indices, while the length is still written because the loader reads it before the flag.
    bool ok = NiTriBasedGeomData::SaveBinary(stream) && out.WriteUInt32(m_uiTriListLength) &&
              stream.WriteBool(m_pusTriList != nullptr) &&
              NiWriteArray<std::uint16_t, std::uint16_t>(out, m_pusTriList,
                                                         m_pusTriList ? m_uiTriListLength : 0) &&
              out.WriteUInt16(GetSharedNormalGroupCount());
    for (const SharedNormalGroup& group : m_kSharedNormalGroups) {
        // Once a write has failed, the remaining groups are passed over and the failure is
        // returned.
        ok = ok && out.WriteUInt16(group.m_usCount) &&
             NiWriteArray<std::uint16_t, std::uint16_t>(
                 out, m_kSharedNormalIndices.data() + group.m_uiFirst, group.m_usCount);
    }
    return ok;
}

bool NiTriShapeData::EqualsObject(const NiObject* other) const {
    if (!NiTriBasedGeomData::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison having turned away objects of another type.
    // Shared-normal groups take no part in equality.
    const auto* data = static_cast<const NiTriShapeData*>(other);
    // Lengths are compared first, so the array comparison can use one length for both sides.
    return m_uiTriListLength == data->m_uiTriListLength &&
           NiArraysEqual(m_pusTriList, data->m_pusTriList, m_uiTriListLength);
}

void NiTriShapeData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTriBasedGeomData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiTriShapeData"));
    strings.push_back(NiMakeDebugUInt("m_uiTriListLength", m_uiTriListLength));
    strings.push_back(NiMakeDebugPointer("m_pusTriList", m_pusTriList));
}

bool NiTriShapeDynamicData::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    // The base load must run first: it reads the fields that come earlier in the stream and sets
    // the allocated counts tested below.
    if (!NiTriShapeData::LoadBinary(stream) || !in.ReadUInt16(m_usActiveVertices) ||
        !in.ReadUInt16(m_usActiveTriangles)) {
        return false;
    }
    // Counts equal to the allocated ones are valid and mean that everything is in use. Larger ones
    // are refused here, whereas the setters clamp them.
    if (m_usActiveVertices > m_usVertices || m_usActiveTriangles > m_usTriangles) {
        stream.MarkDamaged("active counts past the allocated counts");
        return false;
    }
    return true;
}

bool NiTriShapeDynamicData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiTriShapeData::SaveBinary(stream) && out.WriteUInt16(m_usActiveVertices) &&
           out.WriteUInt16(m_usActiveTriangles);
}

bool NiTriShapeDynamicData::EqualsObject(const NiObject* other) const {
    if (!NiTriShapeData::EqualsObject(other)) {
        return false;
    }
    // Two objects with the same arrays still differ when they use different amounts of them.
    const auto* data = static_cast<const NiTriShapeDynamicData*>(other);
    return m_usActiveVertices == data->m_usActiveVertices &&
           m_usActiveTriangles == data->m_usActiveTriangles;
}

void NiTriShapeDynamicData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTriShapeData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiTriShapeDynamicData"));
    strings.push_back(NiMakeDebugUShort("m_usActiveVertices", m_usActiveVertices));
    strings.push_back(NiMakeDebugUShort("m_usActiveTriangles", m_usActiveTriangles));
}
