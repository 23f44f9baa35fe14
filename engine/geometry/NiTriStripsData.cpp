// Triangle strips: triangle lookup, replacement, normals, NIF layout.

#include "engine/geometry/NiTriStripsData.h"

#include "engine/core/NiArrayStream.h"

#include <algorithm>

// Holds triangle strips as an array of strip lengths and one array with all strip indices back to
// back. A strip of n indices gives n - 2 triangles, and every second one has its first two indices
// swapped to keep the winding. Lookup by triangle number walks the strips and remembers where it
// ended, so that sequential calls, such as those that build a triangle list, do not start over
// each time. That memory is changed inside const methods, so concurrent lookups on one object need
// outside locking. Normals are built by walking the strips directly.
NiImplementRTTI(NiTriStripsData, NiTriBasedGeomData);

namespace {

// Triangles of a strip of `length` indices.
std::uint32_t StripTriangles(std::uint16_t length) {
    // Lengths 0 to 2 give no triangle; the test also keeps the unsigned subtraction from wrapping.
    return length > 2 ? length - 2u : 0u;
}

std::uint32_t SumLengths(const std::uint16_t* lengths, std::uint16_t strips) {
    std::uint32_t sum = 0;
    // Null lengths sum to 0. The 32-bit sum cannot overflow, since 65535 strips of 65535 indices
    // still fit.
    for (std::uint16_t s = 0; lengths && s < strips; ++s) {
        sum += lengths[s];
    }
    return sum;
}

} // namespace

NiTriStripsData::NiTriStripsData(std::uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals,
                                 NiColorA* colors, NiPoint2* textures, std::uint16_t textureSets,
                                 std::uint16_t nbtMode, std::uint16_t strips,
                                 std::uint16_t* stripLengths, std::uint16_t* stripLists)
    : NiTriBasedGeomData(vertexCount, vertices, normals, colors, textures, textureSets, nbtMode, 0),
      m_usStrips(strips), m_pusStripLengths(stripLengths), m_pusStripLists(stripLists) {
    std::uint32_t triangles = 0;
    for (std::uint16_t s = 0; stripLengths && s < strips; ++s) {
        triangles += StripTriangles(stripLengths[s]);
    }
    // Summed in 32 bits and then capped, so a large total stays at 65535 instead of wrapping to a
    // small count. Lengths 5 and 4 give 3 + 2 = 5 triangles.
    m_usTriangles = static_cast<std::uint16_t>(std::min<std::uint32_t>(triangles, 0xFFFF));
}

NiTriStripsData::~NiTriStripsData() {
    NiDeleteArray(m_pusStripLengths);
    NiDeleteArray(m_pusStripLists);
}

NiObject* NiTriStripsData::CreateObject() {
    return new NiTriStripsData;
}

void NiTriStripsData::ReplaceStripData(std::uint16_t strips, std::uint16_t* stripLengths,
                                       std::uint16_t* stripLists) {
    // Each array is compared on its own, so a caller may replace one and pass the other back
    // without having it freed.
    if (m_pusStripLengths != stripLengths) {
        NiDeleteArray(m_pusStripLengths);
    }
    if (m_pusStripLists != stripLists) {
        NiDeleteArray(m_pusStripLists);
    }
    m_usStrips = strips;
    m_pusStripLengths = stripLengths;
    m_pusStripLists = stripLists;
    // The remembered position refers to the old lengths and would point into the wrong place in
    // the new arrays.
    ResetLookup();
}

bool NiTriStripsData::GetTriangleIndices(std::uint16_t triangle, std::uint16_t& i0,
                                         std::uint16_t& i1, std::uint16_t& i2) const {
    i0 = i1 = i2 = 0;
    if (!m_pusStripLengths || !m_pusStripLists || triangle >= m_usTriangles) {
        return false;
    }
    std::uint32_t strip = 0;
    std::uint32_t offset = triangle;
    std::uint32_t start = 0;
    // Only the direct successor of the last triangle can resume. The 1u makes the sum wider than
    // 16 bits, so 65535 + 1 does not wrap round and match triangle 0.
    if (m_bLookupValid && triangle == m_usLookupTriangle + 1u) {
        strip = m_usLookupStrip;
        offset = m_usLookupOffset + 1u;
        start = m_uiLookupStart;
    }
    // With lengths 5 and 4, triangle 4 passes the first strip's 3 triangles and lands on strip 1
    // with offset 1 and start 5. A resumed offset may lie just past its strip, and this loop then
    // moves it on to the next one; strips without triangles are stepped over in the same way.
    while (strip < m_usStrips && offset >= StripTriangles(m_pusStripLengths[strip])) {
        offset -= StripTriangles(m_pusStripLengths[strip]);
        start += m_pusStripLengths[strip];
        ++strip;
    }
    if (strip >= m_usStrips) {
        ResetLookup();
        return false;
    }
    const std::uint16_t* p = m_pusStripLists + start;
    // Parity is counted from the start of the strip, not from the triangle number. Offset 1 with
    // start 5 yields list entries 7, 6 and 8.
    if (offset % 2 == 0) {
        i0 = p[offset];
        i1 = p[offset + 1];
    } else {
        i0 = p[offset + 1];
        i1 = p[offset];
    }
    i2 = p[offset + 2];
    // Saved only after a successful lookup; the offset is the one within the strip, matching the
    // saved start.
    m_bLookupValid = true;
    m_usLookupTriangle = triangle;
    m_usLookupStrip = static_cast<std::uint16_t>(strip);
    m_usLookupOffset = static_cast<std::uint16_t>(offset);
    m_uiLookupStart = start;
    return true;
}

std::uint16_t NiTriStripsData::GetStripData(std::uint16_t& strips, const std::uint16_t*& lengths,
                                            const std::uint16_t*& indices,
                                            std::uint32_t& indexCount) const {
    // Unlike a triangle list, strips report real lengths here, and the return value is the index
    // count capped at 16 bits. The full count is in indexCount.
    strips = m_usStrips;
    lengths = m_pusStripLengths;
    indices = m_pusStripLists;
    indexCount = GetStripIndexCount();
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(indexCount, 0xFFFF));
}

std::uint16_t* NiTriStripsData::MakeTriangleList() const {
    if (!m_usTriangles) {
        return nullptr;
    }
    // The caller owns the returned array. It starts zeroed, and a failed lookup also writes zeros,
    // so such a triangle becomes the degenerate 0, 0, 0.
    auto* list = new std::uint16_t[3u * m_usTriangles]();
    // Ascending order lets each lookup resume from the one before, so the strips are walked about
    // once in total.
    for (std::uint16_t t = 0; t < m_usTriangles; ++t) {
        GetTriangleIndices(t, list[3 * t], list[3 * t + 1], list[3 * t + 2]);
    }
    return list;
}

void NiTriStripsData::CalculateNormals() {
    CreateNormals(true);
    if (!m_pkNormal || !m_pkVertex || !m_pusStripLengths || !m_pusStripLists) {
        return;
    }
    const std::uint16_t* p = m_pusStripLists;
    // The pointer must advance by the finished strip's length before s is incremented; the other
    // order would add the next strip's length.
    for (std::uint16_t s = 0; s < m_usStrips; p += m_pusStripLengths[s], ++s) {
        const std::uint16_t length = m_pusStripLengths[s];
        for (std::uint32_t k = 2; k < length; ++k) {
            const std::uint16_t a = p[k - 2];
            // k is the triangle's last index, so k - 2 is its offset and has the same parity. For
            // odd k the last two corners are swapped, which gives the same winding as the swap of
            // the first two in GetTriangleIndices.
            const std::uint16_t b = (k % 2 == 0) ? p[k - 1] : p[k];
            const std::uint16_t c = (k % 2 == 0) ? p[k] : p[k - 1];
            // Repeated indices come from triangles that only join strip parts; they have no area
            // and so no usable normal.
            if (a == b || b == c || a == c || a >= m_usVertices || b >= m_usVertices ||
                c >= m_usVertices) {
                continue;
            }
            const NiPoint3 face = FaceNormal(m_pkVertex[a], m_pkVertex[b], m_pkVertex[c]);
            m_pkNormal[a] += face;
            m_pkNormal[b] += face;
            m_pkNormal[c] += face;
        }
    }
    NiPoint3::NormalizeVectors(m_pkNormal, m_usVertices, sizeof(NiPoint3));
    SetChangedMarks(NORMALS_CHANGED);
}

std::uint32_t NiTriStripsData::GetGroupDataSize() const {
    std::uint32_t size = NiTriBasedGeomData::GetGroupDataSize();
    if (m_pusStripLengths) {
        // Lengths and indices take two bytes each.
        size += 2u * m_usStrips;
    }
    if (m_pusStripLists) {
        size += 2u * GetStripIndexCount();
    }
    return size;
}

bool NiTriStripsData::LoadBinary(NiStream& stream) {
    if (!NiTriBasedGeomData::LoadBinary(stream)) {
        return false;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    if (!in.ReadUInt16(m_usStrips)) {
        return false;
    }
    if (m_usStrips == 0) {
        return true;
    }
    if (!NiReadArray<std::uint16_t, std::uint16_t>(in, m_usStrips, m_pusStripLengths)) {
        return false;
    }
    std::uint32_t triangles = 0;
    for (std::uint16_t s = 0; s < m_usStrips; ++s) {
        triangles += StripTriangles(m_pusStripLengths[s]);
    }
    // Each strip has two more indices than triangles, so lengths 5 and 4 must go with 5 triangles:
    // 5 + 2 x 2 = 9. Later reads size the index array by this formula, so the lengths have to add
    // up to it.
    if (SumLengths(m_pusStripLengths, m_usStrips) != GetStripIndexCount() ||
        triangles < m_usTriangles) {
        stream.MarkDamaged("strip lengths do not match the triangle count");
        return false;
    }
    bool hasLists = true;
    if (stream.GetFileVersion() >= NiStream::GetVersion(10, 0, 1, 17) &&
        !stream.ReadBool(hasLists)) {
        return false;
    }
    if (hasLists) {
        if (!NiReadArray<std::uint16_t, std::uint16_t>(in, GetStripIndexCount(), m_pusStripLists)) {
            return false;
        }
        // Checked once here so that later users of the strips do not meet an index past the vertex
        // arrays.
        for (std::uint32_t i = 0; i < GetStripIndexCount(); ++i) {
            if (m_pusStripLists[i] >= m_usVertices) {
                stream.MarkDamaged("strip index past the vertex count");
                return false;
            }
        }
    }
    return true;
}

bool NiTriStripsData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    // Strips without lengths cannot be written back; they save as none.
    const std::uint16_t strips = m_pusStripLengths ? m_usStrips : 0;
    bool ok = NiTriBasedGeomData::SaveBinary(stream) && out.WriteUInt16(strips);
    if (!ok || strips == 0) {
        return ok;
    }
    // Lengths come before the flag and the indices, in the order LoadBinary reads them.
    return NiWriteArray<std::uint16_t, std::uint16_t>(out, m_pusStripLengths, strips) &&
           stream.WriteBool(m_pusStripLists != nullptr) &&
           NiWriteArray<std::uint16_t, std::uint16_t>(out, m_pusStripLists,
                                                      m_pusStripLists ? GetStripIndexCount() : 0);
}

bool NiTriStripsData::EqualsObject(const NiObject* other) const {
    if (!NiTriBasedGeomData::EqualsObject(other)) {
        return false;
    }
    const auto* data = static_cast<const NiTriStripsData*>(other);
    // The strip count is compared first because it is the length used for comparing the two length
    // arrays.
    return m_usStrips == data->m_usStrips &&
           NiArraysEqual(m_pusStripLengths, data->m_pusStripLengths, m_usStrips) &&
           NiArraysEqual(m_pusStripLists, data->m_pusStripLists, GetStripIndexCount());
}

void NiTriStripsData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTriBasedGeomData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiTriStripsData"));
    strings.push_back(NiMakeDebugUShort("m_usStrips", m_usStrips));
    strings.push_back(NiMakeDebugPointer("m_pusStripLengths", m_pusStripLengths));
    strings.push_back(NiMakeDebugPointer("m_pusStripLists", m_pusStripLists));
}
