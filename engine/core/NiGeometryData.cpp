// Model data: construction, array replacement, normals, baked transforms and vertex
// ordering.

#include "engine/core/NiGeometryData.h"

#include "engine/core/NiArrayStream.h"
#include "engine/core/NiRenderer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <numeric>

NiImplementRTTI(NiGeometryData, NiObject);

namespace {

// Serial numbers of data objects; they wrap after 65,536.
std::uint16_t TakeDataID() {
    // Relaxed order is enough: the atomic add alone keeps two threads from taking the same step of
    // the counter, and no other data is published through it.
    static std::atomic<std::uint16_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Lexicographic: the first differing component decides. {1, 2, 3} against {1, 5, 0} gives -1 at
// the second component, and the third is not looked at.
int CompareFloats(const float* a, const float* b, unsigned int count) {
    for (unsigned int i = 0; i < count; ++i) {
        if (a[i] < b[i]) {
            return -1;
        }
        if (a[i] > b[i]) {
            return 1;
        }
    }
    return 0;
}

} // namespace

NiGeometryData::NiGeometryData() : m_usID(TakeDataID()) {}

NiGeometryData::NiGeometryData(std::uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals,
                               NiColorA* colors, NiPoint2* textures, std::uint16_t textureSets,
                               std::uint16_t nbtMode)
    : m_usVertices(vertexCount), m_usID(TakeDataID()), m_pkVertex(vertices), m_pkNormal(normals),
      m_pkColor(colors), m_pkTexture(textures),
      m_usDataFlags(
          static_cast<std::uint16_t>((nbtMode & NBT_MASK) | (textureSets & TEXTURE_SET_MASK))) {
    if (vertexCount && vertices) {
        m_kBound.ComputeFromData(vertexCount, vertices);
    }
}

NiGeometryData::~NiGeometryData() {
    // The renderer lets go first, while the arrays still exist.
    NiRenderer::ReleaseGeometryData(this);
    NiDeleteArray(m_pkVertex);
    NiDeleteArray(m_pkNormal);
    NiDeleteArray(m_pkColor);
    NiDeleteArray(m_pkTexture);
}

NiObject* NiGeometryData::CreateObject() {
    return new NiGeometryData;
}

// Passing an array's current pointer back keeps that array, since only pointers that differ are
// freed. A kept array must still be large enough for the new vertex count, set count and mode.
void NiGeometryData::ReplaceArrays(std::uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals,
                                   NiColorA* colors, NiPoint2* textures, std::uint16_t textureSets,
                                   std::uint16_t nbtMode) {
    if (m_pkVertex != vertices) {
        NiDeleteArray(m_pkVertex);
    }
    if (m_pkNormal != normals) {
        NiDeleteArray(m_pkNormal);
    }
    if (m_pkColor != colors) {
        NiDeleteArray(m_pkColor);
    }
    if (m_pkTexture != textures) {
        NiDeleteArray(m_pkTexture);
    }
    m_usVertices = vertexCount;
    m_pkVertex = vertices;
    m_pkNormal = normals;
    m_pkColor = colors;
    m_pkTexture = textures;
    // Bits 6-11 survive, while the set count and mode are replaced. Old flags 0x1042 with 2 sets
    // and mode 0 become 0x0042.
    m_usDataFlags =
        static_cast<std::uint16_t>((m_usDataFlags & KEPT_DATA_FLAGS) |
                                   (textureSets & TEXTURE_SET_MASK) | (nbtMode & NBT_MASK));
    // Asked only after the new vertex count is stored, because the base version returns that
    // count.
    const std::uint16_t active = GetActiveVertexCount();
    if (active && m_pkVertex) {
        ComputeBound(active);
    }
}

NiPoint2* NiGeometryData::GetTextureSet(std::uint16_t set) const {
    if (!m_pkTexture || set >= GetTextureSetCount()) {
        return nullptr;
    }
    // Sets lie one after another, each a full run of vertices: with 100 vertices, set 2 starts at
    // entry 200.
    return m_pkTexture + static_cast<std::size_t>(set) * m_usVertices;
}

std::uint32_t NiGeometryData::GetNormalEntryCount() const {
    return GetNormalBinormalTangentMode() ? 3u * m_usVertices : m_usVertices;
}

void NiGeometryData::SetAdditionalGeometryData(NiObject* data) {
    // Walks from the object's own type up through its bases, so derived classes are accepted too.
    // Matching by name avoids depending on the geometry library's header. Null skips the loop and
    // clears the reference.
    for (const NiRTTI* type = data ? data->GetTypeObject() : nullptr; type;
         type = type->GetBaseRTTI()) {
        if (std::strcmp(type->GetName(), "NiAdditionalGeometryData") == 0) {
            m_spAdditionalGeomData = data;
            return;
        }
    }
    m_spAdditionalGeomData = nullptr;
}

void NiGeometryData::CreateNormals(bool clear) {
    // The count follows the current mode, so the mode must be set before the array is allocated;
    // clearing then covers binormals and tangents as well.
    const std::uint32_t count = GetNormalEntryCount();
    if (!m_pkNormal && count) {
        m_pkNormal = new NiPoint3[count];
    }
    if (clear && m_pkNormal) {
        std::fill(m_pkNormal, m_pkNormal + count, NiPoint3::ZERO);
    }
}

void NiGeometryData::ComputeBound(std::uint16_t count) {
    if (m_pkVertex && count) {
        // A count above the vertex count is cut down, so the read stays within the vertex array.
        m_kBound.ComputeFromData(std::min(count, m_usVertices), m_pkVertex);
    }
}

void NiGeometryData::ApplyTransform(const NiMatrix3& rotation, const NiPoint3& translation,
                                    bool onLeft, const NiMatrix3& localRotation,
                                    const NiPoint3& localTranslation, float localScale) {
    const std::uint16_t count = std::min(GetActiveVertexCount(), m_usVertices);
    NiMatrix3 matrix = rotation;
    NiPoint3 offset = translation;
    if (onLeft) {
        // Solves for the model-space change that, followed by the local transform, equals the
        // local transform followed by the given one. The scale cancels in the matrix but divides
        // the offset, so it must not be zero, and the local rotation must be orthonormal. Without
        // rotations, a translation of 4 under scale 2 becomes an offset of 2.
        matrix = localRotation.TransposeTimes(rotation * localRotation);
        offset = localRotation.MultiplyVectorTransposed(rotation * localTranslation + translation -
                                                        localTranslation) /
                 localScale;
    }
    if (m_pkVertex) {
        for (std::uint16_t i = 0; i < count; ++i) {
            m_pkVertex[i] = matrix * m_pkVertex[i] + offset;
        }
    }
    if (m_pkNormal) {
        // Normals take the inverse transpose, which keeps them perpendicular to the surface under
        // uneven scaling; for a pure rotation it equals the matrix itself. The translation does
        // not apply to directions, and lengths are not restored to 1.
        NiMatrix3 inverse;
        matrix.Inverse(inverse);
        const NiMatrix3 normalMatrix = inverse.Transpose();
        for (std::uint16_t i = 0; i < count; ++i) {
            m_pkNormal[i] = normalMatrix * m_pkNormal[i];
        }
    }
    ComputeBound(count);
}

int NiGeometryData::CompareVertices(std::uint16_t a, std::uint16_t b, std::uint32_t mask) const {
    // An index out of range compares as equal.
    if (a >= m_usVertices || b >= m_usVertices) {
        return 0;
    }
    int result = 0;
    // Attributes are tried in a fixed order, and a later one counts only while the earlier ones
    // tie. Mask 0x9 compares positions, then each texture set in turn. An attribute whose array is
    // missing is skipped.
    if ((mask & 0x1) && m_pkVertex) {
        result = CompareFloats(&m_pkVertex[a].x, &m_pkVertex[b].x, 3);
    }
    if (result == 0 && (mask & 0x2) && m_pkNormal) {
        result = CompareFloats(&m_pkNormal[a].x, &m_pkNormal[b].x, 3);
    }
    if (result == 0 && (mask & 0x4) && m_pkColor) {
        result = CompareFloats(&m_pkColor[a].r, &m_pkColor[b].r, 4);
    }
    if ((mask & 0x8) && m_pkTexture) {
        for (std::uint16_t set = 0; result == 0 && set < GetTextureSetCount(); ++set) {
            const NiPoint2* coords = GetTextureSet(set);
            result = CompareFloats(&coords[a].x, &coords[b].x, 2);
        }
    }
    return result;
}

void NiGeometryData::SortVertices(std::uint32_t mask, std::uint16_t*& order,
                                  std::uint16_t*& rank) const {
    // Both outputs are overwritten without being freed, so the caller must release earlier arrays
    // first.
    order = nullptr;
    rank = nullptr;
    if (m_usVertices == 0) {
        return;
    }
    order = new std::uint16_t[m_usVertices];
    rank = new std::uint16_t[m_usVertices];
    std::iota(order, order + m_usVertices, std::uint16_t{0});
    // Stable, so vertices that compare equal keep their index order.
    std::stable_sort(order, order + m_usVertices, [&](std::uint16_t a, std::uint16_t b) {
        return CompareVertices(a, b, mask) < 0;
    });
    // Builds the inverse permutation: order {2, 0, 1} gives rank {1, 2, 0}, so vertex 2 comes
    // first.
    for (std::uint16_t i = 0; i < m_usVertices; ++i) {
        rank[order[i]] = i;
    }
}

// Adds up the bytes of the arrays present, at 12 per position or normal entry, 16 per colour and 8
// per texture coordinate. For 100 vertices with positions, plain normals and two texture sets that
// is 1200 + 1200 + 1600 = 4000.
std::uint32_t NiGeometryData::GetGroupDataSize() const {
    std::uint32_t size = 0;
    if (m_pkVertex) {
        size += 12u * m_usVertices;
    }
    if (m_pkNormal) {
        size += 12u * GetNormalEntryCount();
    }
    if (m_pkColor) {
        size += 16u * m_usVertices;
    }
    if (m_pkTexture) {
        size += 8u * m_usVertices * GetTextureSetCount();
    }
    return size;
}
