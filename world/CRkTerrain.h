#pragma once
// The map's terrain: a height grid of W x H vertices spaced by the cell sizes, vertex
// (c, r) at world (c x cell width, r x cell height, heights[r x W + c]). Each grid quad
// is split in two triangles along the diagonal its corner parity chooses. So far the
// terrain answers height queries and lays ground-decal meshes over the grid; the grid
// is given whole through SetHeightGrid until the map load reads it from the map's files.

#include "engine/core/NiPointer.h"

#include <cstdint>
#include <vector>

class NiGeometry;
class NiNode;
class NiPoint3;

namespace RkWdTerrain {

class CRkTerrain {
public:
    CRkTerrain();
    ~CRkTerrain();
    CRkTerrain(const CRkTerrain&) = delete;
    CRkTerrain& operator=(const CRkTerrain&) = delete;

    // The loaded grid: W x H heights in row-major order (row 0 first). False, and the
    // terrain unloaded, for fewer than 2 x 2 vertices, a cell size that is not positive
    // or a height count other than W x H. (Stand-in: CRkTerrain::Load fills the grid
    // from the map's description and height files once the map load exists.)
    bool SetHeightGrid(std::int32_t width, std::int32_t height, float cellWidth, float cellHeight,
                       std::vector<float> heights);
    // Unloaded: no root, no heights.
    void Clear();
    bool IsLoaded() const;

    std::int32_t GetWidth() const { return m_iWidth; }
    std::int32_t GetHeight() const { return m_iHeight; }
    float GetCellWidth() const { return m_fCellWidth; }
    float GetCellHeight() const { return m_fCellHeight; }
    NiNode* GetRoot() const;

    // The ground height under (x, y) and, when asked, the upward normal of the grid
    // triangle there; false outside the grid or when unloaded.
    bool GetHeight(float x, float y, float& z, NiPoint3* normal) const;
    // (x, y, height) into the point; false as GetHeight.
    bool GetGroundPoint(float x, float y, NiPoint3& point, NiPoint3* normal) const;
    // Fills the triangle geometry (its data must be NiTriShapeDynamicData) with the grid
    // quads under the rectangle of the given width and depth around (cx, cy), clamped to
    // the grid. The texture coordinates put the rectangle's centre at (0.5, 0.5) with u
    // growing towards -x and v towards -y. The data is replaced by a larger one when too
    // small. False when unloaded, for a geometry without such data, or a rectangle wholly
    // off the grid.
    bool BuildDecalMesh(float cx, float cy, float width, float depth, NiGeometry* geometry) const;

private:
    NiPointer<NiNode> m_spRoot;
    std::int32_t m_iWidth = 0;
    std::int32_t m_iHeight = 0;
    float m_fCellWidth = 0.0f;
    float m_fCellHeight = 0.0f;
    std::vector<float> m_kHeights;
};

} // namespace RkWdTerrain
