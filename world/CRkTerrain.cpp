/*
 * Answers ground queries on the height grid and drapes decal meshes over it. GetHeight finds the
 * cell under a point and solves the plane of one of its two triangles; GetGroundPoint wraps it.
 * BuildDecalMesh copies the cells under a rectangle into a geometry's dynamic data, enlarging it
 * when needed. These queries read the grid sizes and heights that loading leaves behind and fail
 * while there is no root.
 */
#include "world/CRkTerrain.h"

#include "engine/core/NiBound.h"
#include "engine/core/NiColor.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPoint2.h"
#include "engine/core/NiPoint3.h"
#include "engine/geometry/NiTriShapeData.h"
#include "world/DecalMeshData.h"
#include "world/TerrainQuadSplit.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace RkWdTerrain {

CRkTerrain::CRkTerrain() = default;
CRkTerrain::~CRkTerrain() = default;

// Leaves the layers and the description values alone; dropping the root is what makes IsLoaded
// false.
void CRkTerrain::Clear() {
    m_spRoot = nullptr;
    m_iWidth = 0;
    m_iHeight = 0;
    m_fCellWidth = 0.0f;
    m_fCellHeight = 0.0f;
    m_kHeights.clear();
    m_kBaseHeights.clear();
    m_kExtraHeights.clear();
    m_kBlocks.clear();
}

bool CRkTerrain::IsLoaded() const {
    return m_spRoot != nullptr;
}

NiNode* CRkTerrain::GetRoot() const {
    return m_spRoot;
}

bool CRkTerrain::GetHeight(float x, float y, float& z, NiPoint3* normal) const {
    if (!IsLoaded()) {
        return false;
    }
    const float fgx = x / m_fCellWidth;
    const float fgy = y / m_fCellHeight;
    // Far outside the grid a float would not fit an int.
    if (!(fgx > -1.0f && fgx < static_cast<float>(m_iWidth)) ||
        !(fgy > -1.0f && fgy < static_cast<float>(m_iHeight))) {
        return false;
    }
    const auto gx = static_cast<std::int32_t>(fgx);
    const auto gy = static_cast<std::int32_t>(fgy);
    // The last column and row of vertices start no cell: with 5 vertices across, cells run from 0
    // to 3.
    if (gx < 0 || gx > m_iWidth - 2 || gy < 0 || gy > m_iHeight - 2) {
        return false;
    }
    const bool even = (gx + gy) % 2 == 0;
    const float fx = x - static_cast<float>(gx) * m_fCellWidth;
    float fy = y - static_cast<float>(gy) * m_fCellHeight;
    // Odd cells are split along the other diagonal; mirroring y lets the single test below serve
    // both kinds. With 10 x 10 cells, (17, 4) lies in odd cell (1, 0): fx = 7, fy becomes 6, 0.7 +
    // 0.6 exceeds 1, so t is 1 and corners 1, 3, 0 are used.
    if (!even) {
        fy = m_fCellHeight - fy;
    }
    const int t = (fx / m_fCellWidth + fy / m_fCellHeight > 1.0f ? 1 : 0) + (even ? 2 : 0);
    static constexpr int kTriangles[4][3] = {{2, 0, 3}, {1, 3, 0}, {0, 1, 2}, {3, 2, 1}};
    NiPoint3 corner[3];
    for (int i = 0; i < 3; ++i) {
        const int k = kTriangles[t][i];
        // Bit 0 of a corner number is its column offset, bit 1 its row offset.
        const std::int32_t c = gx + (k & 1);
        const std::int32_t r = gy + (k >> 1);
        corner[i] = NiPoint3(static_cast<float>(c) * m_fCellWidth, static_cast<float>(r) * m_fCellHeight,
                             m_kHeights[static_cast<std::size_t>(r) * m_iWidth + c]);
    }
    NiPoint3 n = (corner[1] - corner[0]).Cross(corner[2] - corner[0]);
    n.Unitize();
    if (n.z < 0.0f) {
        n = -n;
    }
    if (n.z == 0.0f) {
        return false;
    }
    // Solves the plane through corner[0] with normal n for z; the test above keeps the divisor
    // from being zero.
    z = (n.Dot(corner[0]) - x * n.x - y * n.y) / n.z;
    if (normal) {
        *normal = n;
    }
    return true;
}

bool CRkTerrain::GetGroundPoint(float x, float y, NiPoint3& point, NiPoint3* normal) const {
    float z = 0.0f;
    if (!GetHeight(x, y, z, normal)) {
        return false;
    }
    point = NiPoint3(x, y, z);
    return true;
}

bool CRkTerrain::BuildDecalMesh(float cx, float cy, float width, float depth,
                                NiGeometry* geometry) const {
    if (!IsLoaded() || !geometry) {
        return false;
    }
    auto* data = NiDynamicCast<NiTriShapeDynamicData>(geometry->GetModelData());
    if (!data) {
        return false;
    }
    float x0 = cx - width / 2.0f;
    float y0 = cy - depth / 2.0f;
    float x1 = cx + width / 2.0f;
    float y1 = cy + depth / 2.0f;
    const float extentX = static_cast<float>(m_iWidth - 1) * m_fCellWidth;
    const float extentY = static_cast<float>(m_iHeight - 1) * m_fCellHeight;
    // Written as negations so that a NaN edge is refused too.
    if (!(x0 < extentX) || !(y0 < extentY) || !(x1 > 0.0f) || !(y1 > 0.0f)) {
        return false;
    }
    x0 = std::max(x0, 0.0f);
    y0 = std::max(y0, 0.0f);
    x1 = std::min(x1, extentX);
    y1 = std::min(y1, extentY);
    const auto c0 = static_cast<std::int32_t>(x0 / m_fCellWidth);
    const auto r0 = static_cast<std::int32_t>(y0 / m_fCellHeight);
    // A rectangle that ends on the grid's far edge would otherwise take a column (row)
    // of vertices past the grid.
    const std::int32_t c1 = std::min(static_cast<std::int32_t>(x1 / m_fCellWidth), m_iWidth - 2);
    const std::int32_t r1 = std::min(static_cast<std::int32_t>(y1 / m_fCellHeight), m_iHeight - 2);
    // One vertex more than cells each way: c0 = 2, c1 = 4 and r0 = r1 = 1 give 4 x 2 = 8 vertices
    // and 2 x 3 x 1 = 6 triangles.
    const std::int32_t perRow = c1 - c0 + 2;
    const std::int64_t vertexCount = std::int64_t{perRow} * (r1 - r0 + 2);
    const std::int64_t triangleCount = std::int64_t{2} * (c1 - c0 + 1) * (r1 - r0 + 1);
    // The data is made for twice the vertices, which must still fit its 16-bit counts.
    if (2 * vertexCount > std::numeric_limits<std::uint16_t>::max() ||
        triangleCount > std::numeric_limits<std::uint16_t>::max()) {
        return false;
    }
    if (data->GetVertexCount() < vertexCount || data->GetTriangleCount() < triangleCount) {
        data = CreateDecalMeshData(static_cast<std::uint16_t>(2 * vertexCount),
                                   static_cast<std::uint16_t>(triangleCount));
        ReplaceDecalMeshData(geometry, data);
    }
    // Fetched after the possible replacement, so that the pointers belong to the data now in use.
    NiPoint3* positions = data->GetVertices();
    NiColorA* colors = data->GetColors();
    NiPoint2* textures = data->GetTextures();
    std::uint16_t* indices = data->GetTriList();
    std::uint32_t v = 0;
    std::uint32_t i = 0;
    for (std::int32_t r = r0; r <= r1 + 1; ++r) {
        const std::int32_t ri = r - r0;
        for (std::int32_t c = c0; c <= c1 + 1; ++c) {
            const float wx = static_cast<float>(c) * m_fCellWidth;
            const float wy = static_cast<float>(r) * m_fCellHeight;
            positions[v] = NiPoint3(wx, wy, m_kHeights[static_cast<std::size_t>(r) * m_iWidth + c]);
            colors[v] = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
            // Uses the unclamped centre and size, so the image does not shift at the grid's edge.
            // With cx = 50 and width = 20, wx = 40 gives u = 1 and wx = 60 gives 0; a vertex
            // outside the rectangle falls outside 0..1.
            textures[v] = NiPoint2((cx - wx) / width + 0.5f, (cy - wy) / depth + 0.5f);
            ++v;
            if (c <= c1 && r <= r1) {
                const std::int32_t i0 = perRow * ri + (c - c0);
                const std::int32_t corners[4] = {i0, i0 + 1, i0 + perRow, i0 + perRow + 1};
                // Split by grid position, not local position, as BuildBlockMesh does, so the
                // decal's triangles follow the terrain's.
                const int* split = TerrainQuadSplit(c, r);
                for (int k = 0; k < 6; ++k) {
                    indices[i++] = static_cast<std::uint16_t>(corners[split[k]]);
                }
            }
        }
    }
    // The buffers can be larger than this decal needs; the active counts leave out what lies
    // beyond it.
    data->SetActiveTriangleCount(static_cast<std::uint16_t>(triangleCount));
    data->SetActiveVertexCount(static_cast<std::uint16_t>(vertexCount));
    data->SetChangedMarks(0x0FFF);
    NiBound bound;
    bound.ComputeFromData(static_cast<int>(vertexCount), positions);
    data->SetBound(bound);
    geometry->Update(0.0f);
    return true;
}

} // namespace RkWdTerrain
