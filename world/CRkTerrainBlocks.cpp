// Cutting the loaded terrain into blocks and building each layer's mesh in each block.

#include "world/CRkTerrain.h"

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiColor.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPoint2.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "platform/Log.h"
#include "world/TerrainQuadSplit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace RkWdTerrain {

namespace {

// Blending on (source alpha over inverse source alpha), no alpha test, no sorting.
constexpr std::uint16_t kTerrainAlphaFlags = 0x20ED;
constexpr std::uint32_t kNoLocalIndex = std::numeric_limits<std::uint32_t>::max();

// Float to a whole number toward zero, for values already known to be in range.
std::int64_t Trunc(double v) {
    return static_cast<std::int64_t>(v);
}

} // namespace

// Scales the coordinates to pixels and counts from the A end up to but not including the B end:
// with an image 256 pixels wide, u from 0.5 to 0.515625 is columns 128 to 131. BuildBlockMesh
// leaves out a quad whose count is zero.
std::uint32_t LayerInfo::CountCoveredPixels(float uA, float vA, float uB, float vB,
                                            float threshold) const {
    const double bw = m_uiBlendWidth;
    const double bh = m_uiBlendHeight;
    constexpr double kLimit = 1e12;
    for (double v : {uA * bw, uB * bw, vA * bh, vB * bh}) {
        // Written as a negation to catch NaN too; converting NaN, infinity or an out-of-range
        // value to an integer is undefined.
        if (!(std::fabs(v) < kLimit)) {
            return 0;
        }
    }
    const std::int64_t c0 = Trunc(uA * bw);
    std::int64_t c1 = Trunc(uB * bw);
    const std::int64_t r0 = Trunc(vA * bh);
    std::int64_t r1 = Trunc(vB * bh);
    if (c0 == c1 || m_kBlendValues.empty()) {
        return 0;
    }
    // Caps the range at one trip around the image: for a width of 4, columns 3 to 20 become 3 to
    // 6, read as 3, 0, 1, 2.
    c1 = std::min<std::int64_t>(c1, c0 + m_uiBlendWidth);
    r1 = std::min<std::int64_t>(r1, r0 + m_uiBlendHeight);
    // In C++ the remainder of a negative number is never positive, so n is added: -1 with n = 4
    // gives 3.
    const auto wrap = [](std::int64_t i, std::int64_t n) { return ((i % n) + n) % n; };
    std::uint32_t count = 0;
    for (std::int64_t r = r0; r < r1; ++r) {
        const std::int64_t row = wrap(r, m_uiBlendHeight);
        for (std::int64_t c = c0; c < c1; ++c) {
            const std::int64_t col = wrap(c, m_uiBlendWidth);
            if (m_kBlendValues[static_cast<std::size_t>(row * m_uiBlendWidth + col)] > threshold) {
                ++count;
            }
        }
    }
    return count;
}

// The description must load before the root is made, because the root is what IsLoaded tests.
// BuildBlocks lists the layers of each block for BuildBlockMeshes, which attaches its meshes to
// the root; UpdateProperties runs last so that the alpha property reaches them.
bool CRkTerrain::Load(std::string_view path) {
    if (!LoadDescription(path)) {
        return false;
    }
    NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty;
    alpha->SetFlags(kTerrainAlphaFlags);
    m_spRoot = new NiNode;
    m_spRoot->AddProperty(alpha);
    BuildBlocks();
    BuildBlockMeshes();
    m_spRoot->UpdateProperties();
    return true;
}

// Lays out the blocks, then enters each layer's index in the blocks its vertex range touches.
// Neighbouring blocks share their border vertices: with 16 quads a block, block 0 has vertices
// 0..16 and block 1 starts at 16.
void CRkTerrain::BuildBlocks() {
    m_kBlocks.clear();
    m_kBlocks.resize(static_cast<std::size_t>(m_uiBlocksAcross) * m_uiBlocksDown);
    for (std::uint32_t by = 0; by < m_uiBlocksDown; ++by) {
        for (std::uint32_t bx = 0; bx < m_uiBlocksAcross; ++bx) {
            BlockInfo& block = m_kBlocks[bx + static_cast<std::size_t>(by) * m_uiBlocksAcross];
            block.m_uiX0 = bx * m_uiQuadsWide;
            block.m_uiY0 = by * m_uiQuadsHigh;
            block.m_uiVerticesAcross = m_uiQuadsWide + 1;
            block.m_uiVerticesDown = m_uiQuadsHigh + 1;
            block.m_uiQuadsAcross = m_uiQuadsWide;
            block.m_uiQuadsDown = m_uiQuadsHigh;
        }
    }
    // With no blocks, the unsigned m_uiBlocksAcross - 1 or m_uiBlocksDown - 1 below would wrap
    // around.
    if (m_kBlocks.empty()) {
        return;
    }
    for (std::uint32_t k = 0; k < m_kLayers.size(); ++k) {
        const LayerInfo& layer = m_kLayers[k];
        const double sx = layer.m_fStartX;
        const double sy = layer.m_fStartY;
        const double ex = sx + layer.m_fWidth - 1.0;
        const double ey = sy + layer.m_fHeight - 1.0;
        if (sx > m_iWidth || ex < 0.0 || sy > m_iHeight || ey < 0.0) {
            continue;
        }
        // Blocks of the first and last vertex, clamped to the grid: with 16 quads a block, a layer
        // with start 20 and width 31 has vertices 20..50 and touches blocks 1 to 3.
        const std::int64_t bx0 = std::max<std::int64_t>(Trunc(sx / m_uiQuadsWide), 0);
        const std::int64_t bx1 = std::min<std::int64_t>(Trunc(ex / m_uiQuadsWide), m_uiBlocksAcross - 1);
        const std::int64_t by0 = std::max<std::int64_t>(Trunc(sy / m_uiQuadsHigh), 0);
        const std::int64_t by1 = std::min<std::int64_t>(Trunc(ey / m_uiQuadsHigh), m_uiBlocksDown - 1);
        for (std::int64_t by = by0; by <= by1; ++by) {
            for (std::int64_t bx = bx0; bx <= bx1; ++bx) {
                m_kBlocks[static_cast<std::size_t>(bx + by * m_uiBlocksAcross)].m_kLayers.insert(k);
            }
        }
    }
}

// Clips each layer to each block that lists it and has the overlap meshed. The sets run in
// ascending order, so within a block later layers are attached after the ones they blend over.
void CRkTerrain::BuildBlockMeshes() {
    for (BlockInfo& block : m_kBlocks) {
        for (std::uint32_t k : block.m_kLayers) {
            const LayerInfo& layer = m_kLayers[k];
            const std::int64_t lx0 = Trunc(layer.m_fStartX);
            const std::int64_t lx1 = Trunc(layer.m_fWidth - 1.0 + static_cast<double>(lx0));
            const std::int64_t ly0 = Trunc(layer.m_fStartY);
            const std::int64_t ly1 = Trunc(layer.m_fHeight - 1.0 + static_cast<double>(ly0));
            auto object = std::make_shared<CRkBlockObject>();
            // Points into m_kLayers, so that vector must not be resized or replaced while the
            // blocks are in use.
            object->m_pkLayer = &layer;
            const std::int64_t x0 = std::max<std::int64_t>(block.m_uiX0, lx0);
            const std::int64_t y0 = std::max<std::int64_t>(block.m_uiY0, ly0);
            const std::int64_t x1 = std::min<std::int64_t>(block.m_uiX0 + block.m_uiQuadsAcross, lx1);
            const std::int64_t y1 = std::min<std::int64_t>(block.m_uiY0 + block.m_uiQuadsDown, ly1);
            block.m_kObjects[k] = object;
            // BuildBlocks works with the untruncated start, so it can list a block too many: start
            // 12.5 and width 4.5 end at 16 there but at vertex 15 here. The object stays in the
            // map without a mesh.
            if (x1 < x0 || y1 < y0) {
                continue; // the layer ends before the block begins
            }
            object->m_uiX0 = static_cast<std::uint32_t>(x0);
            object->m_uiY0 = static_cast<std::uint32_t>(y0);
            object->m_uiX1 = static_cast<std::uint32_t>(x1);
            object->m_uiY1 = static_cast<std::uint32_t>(y1);
            BuildBlockMesh(*object);
        }
    }
}

// Makes the mesh of one layer in one block: collects the quads with blend pixels above the
// threshold, numbers their vertices as they are first met, then fills the arrays and attaches the
// shape to the root. Leaves m_spMesh null when no quad passes or the mesh is too large.
void CRkTerrain::BuildBlockMesh(CRkBlockObject& object) {
    const LayerInfo& layer = *object.m_pkLayer;
    const double sx = layer.m_fStartX;
    const double sy = layer.m_fStartY;
    // Blend coordinate per grid step, used for both axes. A layer 65 vertices wide with scale 1
    // has s = 1/64, so an image 256 pixels wide gives 4 pixel columns to a quad.
    const double s = layer.m_fUVScaleBlend / (layer.m_fWidth - 1.0);
    const double uS = s * (object.m_uiX0 - sx);
    const double vS = s * (object.m_uiY0 - sy);
    const std::uint32_t across = object.m_uiX1 - object.m_uiX0 + 1;
    const std::uint32_t down = object.m_uiY1 - object.m_uiY0 + 1;
    // Grid vertex of the range -> local index, at its first use.
    std::vector<std::uint32_t> local(static_cast<std::size_t>(across) * down, kNoLocalIndex);
    std::vector<std::uint32_t> grid; // local index -> grid vertex
    std::vector<std::uint32_t> indices;
    // y + 1 is compared because m_uiY1 - 1 would wrap around when m_uiY1 is 0.
    for (std::uint32_t y = object.m_uiY0; y + 1 <= object.m_uiY1; ++y) {
        for (std::uint32_t x = object.m_uiX0; x + 1 <= object.m_uiX1; ++x) {
            const double dx = x - object.m_uiX0;
            const double dy = y - object.m_uiY0;
            if (layer.CountCoveredPixels(static_cast<float>(uS + s * dx), static_cast<float>(vS + s * dy),
                                         static_cast<float>(uS + s * (dx + 1.0)),
                                         static_cast<float>(vS + s * (dy + 1.0)),
                                         m_fCoverageThreshold) == 0) {
                continue;
            }
            std::uint32_t corners[4];
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t cx = x + (k & 1);
                const std::uint32_t cy = y + (k >> 1);
                std::uint32_t& slot = local[(cy - object.m_uiY0) * static_cast<std::size_t>(across) +
                                            (cx - object.m_uiX0)];
                if (slot == kNoLocalIndex) {
                    slot = static_cast<std::uint32_t>(grid.size());
                    grid.push_back(cy * static_cast<std::uint32_t>(m_iWidth) + cx);
                }
                corners[k] = slot;
            }
            // Grid coordinates keep a quad's diagonal the same in every layer, so stacked layers
            // have matching surfaces.
            const int* split = TerrainQuadSplit(x, y);
            for (int k = 0; k < 6; ++k) {
                indices.push_back(corners[split[k]]);
            }
        }
    }
    if (grid.empty()) {
        return;
    }
    // Vertex and triangle counts are 16-bit.
    if (grid.size() > std::numeric_limits<std::uint16_t>::max() ||
        indices.size() / 3 > std::numeric_limits<std::uint16_t>::max()) {
        platform::Log(platform::LogLevel::Warning,
                      "terrain: a layer mesh of %zu vertices does not fit 16-bit indices, not drawn",
                      grid.size());
        return;
    }
    const auto n = static_cast<std::uint16_t>(grid.size());
    auto* positions = new NiPoint3[n];
    auto* normals = new NiPoint3[n];
    auto* colors = new NiColorA[n];
    // Two sets in one array: diffuse coordinates in 0..n-1, blend coordinates in n..2n-1.
    auto* textures = new NiPoint2[2 * static_cast<std::size_t>(n)];
    const float ud = layer.m_fUVScaleDiffuse != 0.0f ? layer.m_fUVScaleDiffuse : 1.0f;
    const std::uint8_t* image = m_spVertexColors ? m_spVertexColors->GetPixels() : nullptr;
    const std::uint32_t stride = m_spVertexColors ? m_spVertexColors->GetPixelStride() : 0;
    for (std::uint16_t i = 0; i < n; ++i) {
        const std::uint32_t g = grid[i];
        const std::uint32_t c = g % static_cast<std::uint32_t>(m_iWidth);
        const std::uint32_t r = g / static_cast<std::uint32_t>(m_iWidth);
        // The sum also goes back to the grid that GetHeight and BuildDecalMesh read; vertices
        // shared by layers or blocks just get the same sum again.
        m_kHeights[g] = m_kBaseHeights[g] + m_kExtraHeights[g];
        positions[i] = NiPoint3(static_cast<float>(c) * m_fCellWidth, static_cast<float>(r) * m_fCellHeight,
                                m_kHeights[g] * m_fHeightScale - m_fHeightOffset);
        if (image) {
            // Image rows are read in reverse of the grid's: with height 5, grid row 0 takes image
            // row 4. The image must be as large as the grid and have at least 3 bytes a pixel.
            const std::uint8_t* p =
                image + stride * ((static_cast<std::size_t>(m_iHeight) - r - 1) * m_iWidth + c);
            colors[i] = NiColorA(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f);
        } else {
            colors[i] = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
        }
        textures[i] = NiPoint2(static_cast<float>(c) / ud, static_cast<float>(r) / ud);
        textures[n + i] = NiPoint2(static_cast<float>(s * (c - sx)), static_cast<float>(s * (r - sy)));
    }
    auto* list = new std::uint16_t[indices.size()];
    std::transform(indices.begin(), indices.end(), list,
                   [](std::uint32_t v) { return static_cast<std::uint16_t>(v); });
    NiPointer<NiTriShape> mesh = new NiTriShape(n, positions, normals, colors, textures, 2, 0,
                                                static_cast<std::uint16_t>(indices.size() / 3), list);
    object.m_spMesh = mesh;

    auto* texturing = new NiTexturingProperty;
    auto* base = new NiTexturingProperty::Map(nullptr, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                              NiTexturingProperty::FILTER_BILERP_MIPNEAREST);
    texturing->SetBaseMap(base);
    // Shader map 0 is the diffuse texture and map 1 the blend image; wrapping lets coordinates
    // beyond 1 repeat.
    NiTexture* maps[2] = {layer.m_spDiffuse, layer.m_spBlend};
    for (unsigned int id = 0; id < 2; ++id) {
        auto* map = new NiTexturingProperty::ShaderMap;
        map->SetTexture(maps[id]);
        map->SetTextureIndex(1);
        map->SetClampMode(NiTexturingProperty::WRAP_S_WRAP_T);
        map->SetFilterMode(NiTexturingProperty::FILTER_BILERP);
        map->SetID(id);
        texturing->SetShaderMap(id, map);
    }
    mesh->AddProperty(texturing);
    NiShaderFactory::ApplyShaderByName(mesh, "RkTerrain", 0);
    // The normals array was passed unfilled; this works it out from the mesh's triangles.
    mesh->GetModelData()->CalculateNormals();
    m_spRoot->AttachChild(mesh, false);
}

} // namespace RkWdTerrain
