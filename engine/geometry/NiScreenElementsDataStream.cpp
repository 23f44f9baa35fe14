// Screen-element polygons in NIF files, equality and debug strings.

#include "engine/core/NiArrayStream.h"
#include "engine/geometry/NiScreenElementsData.h"

#include <algorithm>

// Moves the screen-element polygon tables between a stream and memory, on top of the base class's
// triangle data. Loading unpacks flat 16-bit records into polygons, checks their ranges against
// the vertex and triangle arrays, then enlarges those arrays to the stored capacities. Saving
// writes the same fields in the same order, so the two methods must change together. A failed load
// returns false and can leave the object partly filled.
bool NiScreenElementsData::LoadBinary(NiStream& stream) {
    if (!NiTriShapeData::LoadBinary(stream)) {
        return false;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    std::uint16_t maxPolygons = 0;
    if (!in.ReadUInt16(maxPolygons)) {
        return false;
    }
    std::vector<std::uint16_t> records;
    // Both arrays are sized by the capacity, not by the number of polygons in use: a capacity of 3
    // means 12 record values and 3 handle entries.
    if (!in.ReadArray(records, 4u * maxPolygons) || !in.ReadArray(m_ausPIndexer, maxPolygons) ||
        !in.ReadUInt16(m_usPGrowBy) || !in.ReadUInt16(m_usPQuantity) ||
        !in.ReadUInt16(m_usMaxVQuantity) || !in.ReadUInt16(m_usVGrowBy) ||
        !in.ReadUInt16(m_usMaxIQuantity) || !in.ReadUInt16(m_usIGrowBy)) {
        return false;
    }
    m_usMaxPQuantity = maxPolygons;
    m_akPolygon.assign(maxPolygons, Polygon{});
    // Polygon p takes records 4p to 4p + 3, so polygon 2 comes from entries 8 to 11.
    for (std::uint16_t p = 0; p < maxPolygons; ++p) {
        Polygon& polygon = m_akPolygon[p];
        polygon.m_usNumVertices = records[4 * p];
        polygon.m_usVertexStart = records[4 * p + 1];
        polygon.m_usNumTriangles = records[4 * p + 2];
        polygon.m_usTriangleStart = records[4 * p + 3];
    }

    // Everything later operations index must lie inside the arrays that were read.
    bool sound = m_usPQuantity <= maxPolygons && m_usMaxVQuantity >= m_usVertices &&
                 m_usMaxIQuantity >= m_uiTriListLength && GetNormalBinormalTangentMode() == 0 &&
                 m_uiTriListLength == 3u * m_usTriangles &&
                 (m_uiTriListLength == 0 || m_pusTriList) && (m_usVertices == 0 || m_pkVertex);
    // Only polygons in use must fit. With 6 vertices, a start of 4 and a count of 3 reach 7 and
    // are refused; the sums are 32-bit, so 65535 + 2 stays 65537 instead of wrapping to 1.
    for (std::uint16_t p = 0; sound && p < m_usPQuantity; ++p) {
        const Polygon& polygon = m_akPolygon[p];
        sound = std::uint32_t{polygon.m_usVertexStart} + polygon.m_usNumVertices <= m_usVertices &&
                std::uint32_t{polygon.m_usTriangleStart} + 3u * polygon.m_usNumTriangles <=
                    m_uiTriListLength;
    }
    // The handle table is checked over its whole capacity: an entry is the free marker or an index
    // below that capacity.
    for (std::uint16_t h = 0; sound && h < maxPolygons; ++h) {
        sound = m_ausPIndexer[h] == FREE_HANDLE || m_ausPIndexer[h] < maxPolygons;
    }
    if (!sound) {
        stream.MarkDamaged("screen-element polygons outside their arrays");
        return false;
    }
    // A stored step of 0 becomes 1, and is saved back as 1.
    m_usPGrowBy = std::max<std::uint16_t>(m_usPGrowBy, 1);
    m_usVGrowBy = std::max<std::uint16_t>(m_usVGrowBy, 1);
    m_usIGrowBy = std::max<std::uint16_t>(m_usIGrowBy, 1);

    // The arrays were read at the counts in use: enlarge them to the stored capacities
    // so that later insertions stay inside them.
    const std::uint16_t vertices = m_usVertices;
    const std::uint16_t capacity = m_usMaxVQuantity;
    // The member is set to the count the arrays really hold before the resize; the stored capacity
    // is carried in the local.
    m_usMaxVQuantity = vertices;
    // Past the checks above, a null vertex array implies a vertex count of 0.
    if (!m_pkVertex) {
        m_pkVertex = new NiPoint3[1];
    }
    ResizeVertexArrays(std::max<std::uint16_t>(capacity, 1), vertices);
    // The capacity check guarantees that the copy fits. With 6 indices and a capacity of 12, six
    // are copied and the other six stay zero.
    auto* list = new std::uint16_t[std::max<std::uint16_t>(m_usMaxIQuantity, 1)]();
    if (m_pusTriList) {
        std::copy(m_pusTriList, m_pusTriList + m_uiTriListLength, list);
    }
    delete[] m_pusTriList;
    m_pusTriList = list;
    return true;
}

bool NiScreenElementsData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    bool ok = NiTriShapeData::SaveBinary(stream) && out.WriteUInt16(m_usMaxPQuantity);
    // Writes every slot up to the capacity, used or not, because loading reads that many records.
    for (std::uint16_t p = 0; ok && p < m_usMaxPQuantity; ++p) {
        const Polygon& polygon = m_akPolygon[p];
        ok = out.WriteUInt16(polygon.m_usNumVertices) && out.WriteUInt16(polygon.m_usVertexStart) &&
             out.WriteUInt16(polygon.m_usNumTriangles) &&
             out.WriteUInt16(polygon.m_usTriangleStart);
    }
    return ok &&
           NiWriteArray<std::uint16_t, std::uint16_t>(out, m_ausPIndexer.data(),
                                                      m_usMaxPQuantity) &&
           out.WriteUInt16(m_usPGrowBy) && out.WriteUInt16(m_usPQuantity) &&
           out.WriteUInt16(m_usMaxVQuantity) && out.WriteUInt16(m_usVGrowBy) &&
           out.WriteUInt16(m_usMaxIQuantity) && out.WriteUInt16(m_usIGrowBy);
}

bool NiScreenElementsData::EqualsObject(const NiObject* other) const {
    if (!NiTriShapeData::EqualsObject(other)) {
        return false;
    }
    // The cast checks nothing itself, so it relies on the base comparison having refused other
    // types. Capacities and growth steps count too: equal polygons with different spare room
    // compare unequal.
    const auto* data = static_cast<const NiScreenElementsData*>(other);
    return m_usMaxPQuantity == data->m_usMaxPQuantity && m_usPGrowBy == data->m_usPGrowBy &&
           m_usPQuantity == data->m_usPQuantity && m_usMaxVQuantity == data->m_usMaxVQuantity &&
           m_usVGrowBy == data->m_usVGrowBy && m_usMaxIQuantity == data->m_usMaxIQuantity &&
           m_usIGrowBy == data->m_usIGrowBy && m_akPolygon == data->m_akPolygon &&
           m_ausPIndexer == data->m_ausPIndexer;
}

void NiScreenElementsData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTriShapeData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiScreenElementsData"));
    strings.push_back(NiMakeDebugPointer("m_akPolygon", m_akPolygon.data()));
    strings.push_back(NiMakeDebugPointer("m_ausPIndexer", m_ausPIndexer.data()));
    strings.push_back(NiMakeDebugUShort("m_usMaxPQuantity", m_usMaxPQuantity));
    strings.push_back(NiMakeDebugUShort("m_usPGrowBy", m_usPGrowBy));
    strings.push_back(NiMakeDebugUShort("m_usPQuantity", m_usPQuantity));
    strings.push_back(NiMakeDebugUShort("m_usMaxVQuantity", m_usMaxVQuantity));
    strings.push_back(NiMakeDebugUShort("m_usVGrowBy", m_usVGrowBy));
    strings.push_back(NiMakeDebugUShort("m_usMaxIQuantity", m_usMaxIQuantity));
    strings.push_back(NiMakeDebugUShort("m_usIGrowBy", m_usIGrowBy));
}
