// Triangle lists: triangle access, replacement and normals.

#include "engine/geometry/NiTriShapeData.h"

#include "engine/core/NiArrayStream.h"

#include <algorithm>

// Stores triangle lists as flat index arrays, three indices per triangle, and builds vertex
// normals from them. Triangle lookup, strip-style access and normal calculation all read the same
// list, and its length is kept at three times the triangle count whenever the list is set here.
// Shared-normal groups are flattened into one index array plus a start and count per vertex, which
// the normal calculation uses to spread face normals across duplicated vertices. The dynamic
// variant adds active counts that limit how much of the allocated data is used.
NiImplementRTTI(NiTriShapeData, NiTriBasedGeomData);
NiImplementRTTI(NiTriShapeDynamicData, NiTriShapeData);

NiTriShapeData::NiTriShapeData(std::uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals,
                               NiColorA* colors, NiPoint2* textures, std::uint16_t textureSets,
                               std::uint16_t nbtMode, std::uint16_t triangleCount,
                               std::uint16_t* triangleList)
    : NiTriBasedGeomData(vertexCount, vertices, normals, colors, textures, textureSets, nbtMode,
                         triangleCount),
      m_uiTriListLength(3u * triangleCount), m_pusTriList(triangleList) {}

NiTriShapeData::~NiTriShapeData() {
    NiDeleteArray(m_pusTriList);
}

NiObject* NiTriShapeData::CreateObject() {
    return new NiTriShapeData;
}

void NiTriShapeData::ReplaceTriangles(std::uint16_t triangleCount, std::uint16_t* triangleList) {
    // Passing the list already held is allowed and changes only the counts; without this test the
    // array would be freed and then stored again.
    if (m_pusTriList != triangleList) {
        NiDeleteArray(m_pusTriList);
    }
    m_usTriangles = triangleCount;
    m_pusTriList = triangleList;
    m_uiTriListLength = 3u * triangleCount;
}

const std::uint16_t* NiTriShapeData::GetSharedNormals(std::uint16_t vertex,
                                                      std::uint16_t& count) const {
    count = 0;
    // The range test must come first, because a mesh may have no groups at all or fewer groups
    // than vertices.
    if (vertex >= m_kSharedNormalGroups.size() || m_kSharedNormalGroups[vertex].m_usCount == 0) {
        return nullptr;
    }
    const SharedNormalGroup& group = m_kSharedNormalGroups[vertex];
    count = group.m_usCount;
    return m_kSharedNormalIndices.data() + group.m_uiFirst;
}

void NiTriShapeData::SetSharedNormals(const std::vector<std::vector<std::uint16_t>>& groups) {
    m_kSharedNormalGroups.clear();
    m_kSharedNormalIndices.clear();
    for (const std::vector<std::uint16_t>& group : groups) {
        SharedNormalGroup entry;
        // The count field has 16 bits, so a longer group is cut to its first 65535 entries, and
        // the insert below copies just that many.
        entry.m_usCount = static_cast<std::uint16_t>(std::min<std::size_t>(group.size(), 0xFFFF));
        // The start is taken before the insert. Groups of sizes 2, 0 and 3 get starts 0, 2 and 2,
        // and leave five stored indices.
        entry.m_uiFirst = static_cast<std::uint32_t>(m_kSharedNormalIndices.size());
        m_kSharedNormalIndices.insert(m_kSharedNormalIndices.end(), group.begin(),
                                      group.begin() + entry.m_usCount);
        m_kSharedNormalGroups.push_back(entry);
    }
}

bool NiTriShapeData::GetTriangleIndices(std::uint16_t triangle, std::uint16_t& i0,
                                        std::uint16_t& i1, std::uint16_t& i2) const {
    const std::uint32_t first = 3u * triangle;
    // All three indices must lie inside the list: triangle 2 starts at 6 and needs entries 6 to 8,
    // so a length of at least 9. Failure zeroes the outputs, so callers must test the result
    // rather than the indices.
    if (!m_pusTriList || triangle >= m_usTriangles || first + 2 >= m_uiTriListLength) {
        i0 = i1 = i2 = 0;
        return false;
    }
    i0 = m_pusTriList[first];
    i1 = m_pusTriList[first + 1];
    i2 = m_pusTriList[first + 2];
    return true;
}

std::uint16_t NiTriShapeData::GetStripData(std::uint16_t& strips, const std::uint16_t*& lengths,
                                           const std::uint16_t*& indices,
                                           std::uint32_t& indexCount) const {
    // A plain list has no strips, so this output carries the triangle count and the null lengths
    // tell the two layouts apart.
    strips = m_usTriangles;
    lengths = nullptr;
    indices = m_pusTriList;
    indexCount = 3u * m_usTriangles;
    return m_usTriangles;
}

void NiTriShapeData::CalculateNormals() {
    CreateNormals(true);
    if (!m_pkNormal || !m_pkVertex) {
        return;
    }
    // Groups are looked up by vertex number, so they are used only when there is exactly one for
    // each vertex.
    const bool useGroups =
        !m_kSharedNormalGroups.empty() && m_kSharedNormalGroups.size() == m_usVertices;
    // The count is virtual; for dynamic data it leaves out triangles past the active count.
    const std::uint16_t triangles = GetActiveTriangleCount();
    for (std::uint16_t t = 0; t < triangles; ++t) {
        std::uint16_t index[3];
        // A triangle with an index past the vertex arrays is skipped whole, before any of its
        // corners is read or written.
        if (!GetTriangleIndices(t, index[0], index[1], index[2]) || index[0] >= m_usVertices ||
            index[1] >= m_usVertices || index[2] >= m_usVertices) {
            continue;
        }
        const NiPoint3 face =
            FaceNormal(m_pkVertex[index[0]], m_pkVertex[index[1]], m_pkVertex[index[2]]);
        for (std::uint16_t corner : index) {
            m_pkNormal[corner] += face;
            if (useGroups) {
                std::uint16_t count = 0;
                const std::uint16_t* shared = GetSharedNormals(corner, count);
                // With corner 4 and group {9}, the face normal goes to vertices 4 and 9, so both
                // copies of the position sum the same faces and shade without a seam.
                for (std::uint16_t k = 0; k < count; ++k) {
                    if (shared[k] < m_usVertices) {
                        m_pkNormal[shared[k]] += face;
                    }
                }
            }
        }
    }
    // The sums become unit vectors only after every triangle has been added; normalizing earlier
    // would change the weight of later faces.
    NiPoint3::NormalizeVectors(m_pkNormal, std::min(GetActiveVertexCount(), m_usVertices),
                               sizeof(NiPoint3));
    SetChangedMarks(NORMALS_CHANGED);
}

// --- dynamic data -----------------------------------------------------------------------

NiTriShapeDynamicData::NiTriShapeDynamicData(std::uint16_t vertexCount, NiPoint3* vertices,
                                             NiPoint3* normals, NiColorA* colors,
                                             NiPoint2* textures, std::uint16_t textureSets,
                                             std::uint16_t nbtMode, std::uint16_t triangleCount,
                                             std::uint16_t* triangleList,
                                             std::uint16_t activeVertices,
                                             std::uint16_t activeTriangles)
    : NiTriShapeData(std::min(activeVertices, vertexCount), vertices, normals, colors, textures,
                     textureSets, nbtMode, triangleCount, triangleList) {
    // The base constructor was given the active count, so the allocated count has to be put back
    // here before anything is clamped against it.
    m_usVertices = vertexCount;
    m_usActiveVertices = std::min(activeVertices, vertexCount);
    m_usActiveTriangles = std::min(activeTriangles, triangleCount);
}

NiObject* NiTriShapeDynamicData::CreateObject() {
    return new NiTriShapeDynamicData;
}

void NiTriShapeDynamicData::SetActiveVertexCount(std::uint16_t count) {
    m_usActiveVertices = std::min(count, m_usVertices);
}

void NiTriShapeDynamicData::SetActiveTriangleCount(std::uint16_t count) {
    m_usActiveTriangles = std::min(count, m_usTriangles);
}

std::uint16_t NiTriShapeDynamicData::GetStripData(std::uint16_t& strips,
                                                  const std::uint16_t*& lengths,
                                                  const std::uint16_t*& indices,
                                                  std::uint32_t& indexCount) const {
    strips = m_usActiveTriangles;
    lengths = nullptr;
    indices = m_pusTriList;
    // Only the active front part of the list is reported; 10 active triangles give 30 indices,
    // however many are allocated.
    indexCount = 3u * m_usActiveTriangles;
    return m_usActiveTriangles;
}
