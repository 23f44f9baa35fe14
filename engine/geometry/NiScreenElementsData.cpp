// Screen-element polygons: construction, insertion with capacity growth, removal.

#include "engine/geometry/NiScreenElementsData.h"

#include "engine/core/NiArrayStream.h"

#include <algorithm>
#include <cstring>

// Stores polygons as consecutive runs in shared vertex and index arrays and grows those arrays
// when a polygon does not fit. InsertPolygon checks its input, records the polygon, enters it in
// the handle table, makes room and then writes the indices; the vertex and triangle counts rise
// only after the steps that need the old values. Positions and texture coordinates are left for
// the caller to set through the handle. RemoveAll empties the whole element so that it can be
// refilled in the same memory.
NiImplementRTTI(NiScreenElementsData, NiTriShapeData);

namespace {

// Without the upper clamp a value such as 65536 would become 0 in the 16-bit cast.
std::uint16_t AtLeastOne(int value) {
    return static_cast<std::uint16_t>(std::clamp(value, 1, 0xFFFF));
}

const NiPoint3 kNewNormal{0.0f, 0.0f, -1.0f};

} // namespace

NiScreenElementsData::NiScreenElementsData(bool wantNormals, bool wantColors,
                                           std::uint16_t textureSets, int maxPolygons,
                                           int polygonGrowBy, int maxVertices, int vertexGrowBy,
                                           int maxTriangles, int triangleGrowBy) {
    m_usMaxPQuantity = AtLeastOne(maxPolygons);
    m_usPGrowBy = AtLeastOne(polygonGrowBy);
    m_usMaxVQuantity = AtLeastOne(maxVertices);
    m_usVGrowBy = AtLeastOne(vertexGrowBy);
    // Index capacities count three entries per triangle: 30000 triangles would need 90000, which
    // is held to 65535.
    m_usMaxIQuantity = static_cast<std::uint16_t>(std::min(3 * AtLeastOne(maxTriangles), 0xFFFF));
    m_usIGrowBy = static_cast<std::uint16_t>(std::min(3 * AtLeastOne(triangleGrowBy), 0xFFFF));
    m_akPolygon.assign(m_usMaxPQuantity, Polygon{});
    m_ausPIndexer.assign(m_usMaxPQuantity, FREE_HANDLE);
    m_usDataFlags = textureSets & TEXTURE_SET_MASK;
    m_pkVertex = new NiPoint3[m_usMaxVQuantity];
    if (wantNormals) {
        m_pkNormal = new NiPoint3[m_usMaxVQuantity];
        std::fill(m_pkNormal, m_pkNormal + m_usMaxVQuantity, kNewNormal);
    }
    if (wantColors) {
        m_pkColor = new NiColorA[m_usMaxVQuantity];
        std::fill(m_pkColor, m_pkColor + m_usMaxVQuantity, NiColorA(0.0f, 0.0f, 0.0f, 0.0f));
    }
    if (GetTextureSetCount()) {
        m_pkTexture = new NiPoint2[std::size_t{m_usMaxVQuantity} * GetTextureSetCount()];
    }
    m_pusTriList = new std::uint16_t[m_usMaxIQuantity]();
}

NiObject* NiScreenElementsData::CreateObject() {
    return new NiScreenElementsData;
}

// The step count is the shortfall over growBy, rounded, plus one, so the result covers the need.
// With capacity 4 and growBy 4, needing 5 gives 0.25 + 0.5, cut to 0, plus 1: one step, so 8.
// Needing 8 gives two steps, so 12. The need must be above the capacity, as the subtraction is
// unsigned, and at most 0xFFFF, where the result is capped.
std::uint16_t NiScreenElementsData::Grown(std::uint16_t capacity, std::uint32_t needed,
                                          std::uint16_t growBy) {
    const std::uint32_t need = needed - capacity;
    const auto steps = static_cast<std::uint32_t>(static_cast<float>(need) / growBy + 0.5f) + 1;
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(capacity + growBy * steps, 0xFFFF));
}

// Must run while m_usVertices still holds the old count, which says how much to copy and where the
// old texture sets begin. The new count may neither exceed the capacity nor fall below the old
// count.
void NiScreenElementsData::ResizeVertexArrays(std::uint16_t capacity, std::uint16_t newCount) {
    const std::uint16_t oldCount = m_usVertices;
    const std::uint16_t sets = GetTextureSetCount();
    if (capacity != m_usMaxVQuantity) {
        auto* vertices = new NiPoint3[capacity];
        std::copy(m_pkVertex, m_pkVertex + oldCount, vertices);
        delete[] m_pkVertex;
        m_pkVertex = vertices;
        if (m_pkNormal) {
            auto* normals = new NiPoint3[capacity];
            std::copy(m_pkNormal, m_pkNormal + oldCount, normals);
            std::fill(normals + oldCount, normals + capacity, kNewNormal);
            delete[] m_pkNormal;
            m_pkNormal = normals;
        }
        if (m_pkColor) {
            auto* colors = new NiColorA[capacity];
            std::copy(m_pkColor, m_pkColor + oldCount, colors);
            std::fill(colors + oldCount, colors + capacity, NiColorA(0.0f, 0.0f, 0.0f, 0.0f));
            delete[] m_pkColor;
            m_pkColor = colors;
        }
        if (m_pkTexture) {
            auto* textures = new NiPoint2[std::size_t{capacity} * sets];
            // Sets are packed by vertices in use, not by capacity: going from 4 to 8 vertices, set
            // 1 moves from entry 4 to entry 8.
            for (std::uint16_t s = 0; s < sets; ++s) {
                std::copy(m_pkTexture + std::size_t{s} * oldCount,
                          m_pkTexture + std::size_t{s} * oldCount + oldCount,
                          textures + std::size_t{s} * newCount);
            }
            delete[] m_pkTexture;
            m_pkTexture = textures;
        }
        m_usMaxVQuantity = capacity;
    } else if (m_pkTexture && sets > 1 && newCount != oldCount) {
        // Set s lives at s x vertex count: move the later sets to the new stride, last
        // first so none is overwritten before it moved.
        for (int s = sets - 1; s >= 1; --s) {
            // Old and new places can overlap: going from 8 to 12 vertices, set 1 moves from
            // entries 8 to 15 to entries 12 to 19.
            std::memmove(static_cast<void*>(m_pkTexture + std::size_t(s) * newCount),
                         m_pkTexture + std::size_t(s) * oldCount, sizeof(NiPoint2) * oldCount);
        }
    }
}

int NiScreenElementsData::InsertPolygon(std::uint16_t vertexCount, std::uint16_t triangleCount,
                                        const std::uint16_t* triangles) {
    if (vertexCount < 3 || (triangleCount && !triangles)) {
        return -1;
    }
    const std::uint16_t t =
        triangleCount ? triangleCount : static_cast<std::uint16_t>(vertexCount - 2);
    const std::uint32_t newVertices = std::uint32_t{m_usVertices} + vertexCount;
    const std::uint32_t newTriangles = std::uint32_t{m_usTriangles} + t;
    // Each refusal comes before the first change, so -1 leaves the element as it was. The polygon
    // limit keeps indices below FREE_HANDLE, and the index limit allows 21845 triangles, as starts
    // and capacities are 16 bits wide.
    if (m_usPQuantity >= 0xFFFE || newVertices > 0xFFFF || 3 * newTriangles > 0xFFFF) {
        return -1;
    }
    for (std::uint32_t i = 0; triangles && i < 3u * t; ++i) {
        if (triangles[i] >= newVertices) {
            return -1;
        }
    }

    const std::uint16_t index = m_usPQuantity++;
    if (m_usPQuantity > m_usMaxPQuantity) {
        const std::uint32_t grown =
            std::max<std::uint32_t>(std::uint32_t{m_usMaxPQuantity} + m_usPGrowBy, m_usPQuantity);
        m_usMaxPQuantity = static_cast<std::uint16_t>(std::min<std::uint32_t>(grown, 0xFFFF));
        m_akPolygon.resize(m_usMaxPQuantity, Polygon{});
        m_ausPIndexer.resize(m_usMaxPQuantity, FREE_HANDLE);
    }
    // The reference is taken only after the resize above, which can move the records in memory.
    Polygon& polygon = m_akPolygon[index];
    polygon.m_usNumVertices = vertexCount;
    polygon.m_usVertexStart = m_usVertices;
    polygon.m_usNumTriangles = t;
    polygon.m_usTriangleStart = static_cast<std::uint16_t>(3u * m_usTriangles);

    // After RemoveAll the table still holds its old entries, so the scan may meet no free slot.
    // The handle is then the index itself, which is what this method entered there during the
    // earlier filling.
    int handle = index;
    for (std::uint16_t h = 0; h < m_usPQuantity; ++h) {
        if (m_ausPIndexer[h] == FREE_HANDLE) {
            m_ausPIndexer[h] = index;
            handle = h;
            break;
        }
    }

    if (newVertices > m_usMaxVQuantity) {
        ResizeVertexArrays(Grown(m_usMaxVQuantity, newVertices, m_usVGrowBy),
                           static_cast<std::uint16_t>(newVertices));
    } else {
        ResizeVertexArrays(m_usMaxVQuantity, static_cast<std::uint16_t>(newVertices));
    }
    const std::uint16_t start = m_usVertices;
    m_usVertices = static_cast<std::uint16_t>(newVertices);

    if (3 * newTriangles > m_usMaxIQuantity) {
        const std::uint16_t capacity = Grown(m_usMaxIQuantity, 3 * newTriangles, m_usIGrowBy);
        auto* list = new std::uint16_t[capacity]();
        std::copy(m_pusTriList, m_pusTriList + m_uiTriListLength, list);
        delete[] m_pusTriList;
        m_pusTriList = list;
        m_usMaxIQuantity = capacity;
    }
    std::uint16_t* out = m_pusTriList + polygon.m_usTriangleStart;
    if (triangles) {
        std::copy(triangles, triangles + 3u * t, out);
    } else {
        // For a rectangle starting at vertex 4 the fan gives 4, 5, 6 and 4, 6, 7.
        for (std::uint16_t i = 0; i < t; ++i) {
            out[3 * i] = start;
            out[3 * i + 1] = static_cast<std::uint16_t>(start + i + 1);
            out[3 * i + 2] = static_cast<std::uint16_t>(start + i + 2);
        }
    }
    m_usTriangles = static_cast<std::uint16_t>(newTriangles);
    m_uiTriListLength = 3u * m_usTriangles;
    return handle;
}

void NiScreenElementsData::RemoveAll() {
    if (m_usPQuantity) {
        // With the records cleared, a handle kept from before finds a polygon of 0 vertices, which
        // the setters refuse.
        std::fill(m_akPolygon.begin(), m_akPolygon.begin() + m_usPQuantity, Polygon{});
        m_usPQuantity = 0;
        m_usVertices = 0;
        m_usTriangles = 0;
        m_uiTriListLength = 0;
    }
    SetChangedMarks(ALL_CHANGED);
    m_bBoundNeedsUpdate = true;
}

void NiScreenElementsData::UpdateBound() {
    // The flag is cleared even without vertices, so an empty element does not stay dirty.
    m_bBoundNeedsUpdate = false;
    if (m_usVertices && m_pkVertex) {
        m_kBound.ComputeFromData(m_usVertices, m_pkVertex);
    }
}
