// Screen-element polygons: vertices, rectangles, colours and texture coordinates.

#include "engine/geometry/NiScreenElementsData.h"

// Turns handles into polygons and reads or writes their vertices, colours and texture coordinates
// in the shared arrays. Find maps the handle to an index through the table and the index to a
// record, whose vertex start then gives the place in the array. An unknown handle or an unfit
// polygon gives false or null and changes nothing. Setters for positions, colours and single
// coordinates mark the data changed; those for a whole texture quad leave that to the caller.
NiScreenElementsData::Polygon* NiScreenElementsData::Find(int handle) {
    return const_cast<Polygon*>(static_cast<const NiScreenElementsData*>(this)->Find(handle));
}

const NiScreenElementsData::Polygon* NiScreenElementsData::Find(int handle) const {
    if (handle < 0 || handle >= m_usMaxPQuantity ||
        handle >= static_cast<int>(m_ausPIndexer.size())) {
        return nullptr;
    }
    const std::uint16_t index = m_ausPIndexer[handle];
    if (index == FREE_HANDLE || index >= m_akPolygon.size()) {
        return nullptr;
    }
    return &m_akPolygon[index];
}

// After RemoveAll an old handle still gives a record, with its counts at 0, rather than null.
const NiScreenElementsData::Polygon* NiScreenElementsData::GetPolygon(int handle) const {
    return Find(handle);
}

const NiScreenElementsData::Polygon*
NiScreenElementsData::FindQuadWithSet(int handle, std::uint16_t set) const {
    const Polygon* polygon = m_pkTexture ? Find(handle) : nullptr;
    if (!polygon || polygon->m_usNumVertices != 4 || set >= GetTextureSetCount()) {
        return nullptr;
    }
    return polygon;
}

bool NiScreenElementsData::SetVertex(int handle, std::uint16_t vertex, const NiPoint2& position) {
    const Polygon* polygon = Find(handle);
    if (!polygon || vertex >= polygon->m_usNumVertices) {
        return false;
    }
    // The vertex number is relative to the polygon: vertex 2 of one starting at 4 is array entry
    // 6.
    m_pkVertex[polygon->m_usVertexStart + vertex] = NiPoint3(position.x, position.y, 0.0f);
    SetChangedMarks(POSITIONS_CHANGED);
    m_bBoundNeedsUpdate = true;
    return true;
}

bool NiScreenElementsData::SetRectangle(int handle, float left, float top, float width,
                                        float height) {
    const Polygon* polygon = Find(handle);
    if (!polygon || polygon->m_usNumVertices != 4) {
        return false;
    }
    // With left 0.25, top 0.5, width 0.5 and height 0.25 the corners are (0.25, 0.5), (0.25,
    // 0.75), (0.75, 0.75) and (0.75, 0.5). GetRectangle depends on this order.
    NiPoint3* v = m_pkVertex + polygon->m_usVertexStart;
    v[0] = NiPoint3(left, top, 0.0f);
    v[1] = NiPoint3(left, top + height, 0.0f);
    v[2] = NiPoint3(left + width, top + height, 0.0f);
    v[3] = NiPoint3(left + width, top, 0.0f);
    SetChangedMarks(POSITIONS_CHANGED);
    m_bBoundNeedsUpdate = true;
    return true;
}

bool NiScreenElementsData::GetRectangle(int handle, float& left, float& top, float& width,
                                        float& height) const {
    const Polygon* polygon = Find(handle);
    if (!polygon || polygon->m_usNumVertices != 4) {
        return false;
    }
    // Only corners 0 and 2 are read, so for a quad bent by SetVertex the result is the box of that
    // diagonal, and a width or height can be negative.
    const NiPoint3* v = m_pkVertex + polygon->m_usVertexStart;
    left = v[0].x;
    top = v[0].y;
    width = v[2].x - v[0].x;
    height = v[2].y - v[0].y;
    return true;
}

bool NiScreenElementsData::SetColors(int handle, const NiColorA& color) {
    const Polygon* polygon = m_pkColor ? Find(handle) : nullptr;
    if (!polygon || polygon->m_usNumVertices == 0) {
        return false;
    }
    for (std::uint16_t i = 0; i < polygon->m_usNumVertices; ++i) {
        m_pkColor[polygon->m_usVertexStart + i] = color;
    }
    SetChangedMarks(COLORS_CHANGED);
    return true;
}

bool NiScreenElementsData::SetVertexTextureCoord(int handle, std::uint16_t vertex,
                                                 std::uint16_t set, const NiPoint2& coord) {
    NiPoint2* coords = GetTextureCoords(handle, set);
    // Coordinates that are not null mean Find succeeded for this handle, so its result is used
    // without another check.
    if (!coords || vertex >= Find(handle)->m_usNumVertices) {
        return false;
    }
    coords[vertex] = coord;
    SetChangedMarks(TEXTURES_CHANGED);
    return true;
}

bool NiScreenElementsData::GetVertexTextureCoord(int handle, std::uint16_t vertex,
                                                 std::uint16_t set, NiPoint2& coord) const {
    const NiPoint2* coords = GetTextureCoords(handle, set);
    if (!coords || vertex >= Find(handle)->m_usNumVertices) {
        return false;
    }
    coord = coords[vertex];
    return true;
}

// Takes four edges, not a size as SetRectangle does, and lists the corners in the order of its
// vertices, so each coordinate lands on the matching corner.
bool NiScreenElementsData::SetTextureRectangle(int handle, std::uint16_t set, float left, float top,
                                               float right, float bottom) {
    return SetTextureQuad(handle, set, NiPoint2(left, top), NiPoint2(left, bottom),
                          NiPoint2(right, bottom), NiPoint2(right, top));
}

bool NiScreenElementsData::SetTextureQuad(int handle, std::uint16_t set, const NiPoint2& a,
                                          const NiPoint2& b, const NiPoint2& c, const NiPoint2& d) {
    const Polygon* polygon = FindQuadWithSet(handle, set);
    if (!polygon) {
        return false;
    }
    NiPoint2* coords = GetTextureSet(set) + polygon->m_usVertexStart;
    coords[0] = a;
    coords[1] = b;
    coords[2] = c;
    coords[3] = d;
    return true;
}

bool NiScreenElementsData::GetTextureQuad(int handle, std::uint16_t set, NiPoint2& a, NiPoint2& b,
                                          NiPoint2& c, NiPoint2& d) const {
    const Polygon* polygon = FindQuadWithSet(handle, set);
    if (!polygon) {
        return false;
    }
    const NiPoint2* coords = GetTextureSet(set) + polygon->m_usVertexStart;
    a = coords[0];
    b = coords[1];
    c = coords[2];
    d = coords[3];
    return true;
}

// The pointer holds until an InsertPolygon call that reallocates the vertices. Writing through it
// sets neither the change mark nor the bound flag, which SetVertex does.
NiPoint3* NiScreenElementsData::GetVertices(int handle) const {
    const Polygon* polygon = Find(handle);
    if (!polygon || polygon->m_usNumVertices == 0) {
        return nullptr;
    }
    return m_pkVertex + polygon->m_usVertexStart;
}

// An InsertPolygon call ends the use of this pointer even without reallocation, since the sets
// after the first move when the vertex count changes.
NiPoint2* NiScreenElementsData::GetTextureCoords(int handle, std::uint16_t set) const {
    const Polygon* polygon = m_pkTexture ? Find(handle) : nullptr;
    if (!polygon || polygon->m_usNumVertices == 0 || set >= GetTextureSetCount()) {
        return nullptr;
    }
    return GetTextureSet(set) + polygon->m_usVertexStart;
}
