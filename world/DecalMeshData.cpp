/*
 * Creates, files and swaps the dynamic triangle data a decal geometry draws from. Creation only
 * allocates and fills in defaults; the data reaches the renderer's dynamic group through
 * RegisterDecalMeshData, which ReplaceDecalMeshData calls as its last step. Creation and
 * replacement set the same starting bound, so the mesh has a nonzero extent before real vertices
 * are written.
 */
#include "world/DecalMeshData.h"

#include "engine/core/NiBound.h"
#include "engine/core/NiColor.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiPoint2.h"
#include "engine/core/NiPoint3.h"
#include "engine/geometry/NiGeometryGroupManager.h"
#include "engine/geometry/NiTriShapeData.h"

#include <algorithm>

namespace {

constexpr float kDecalMeshStartRadius = 10.0f;

} // namespace

NiTriShapeDynamicData* CreateDecalMeshData(std::uint16_t vertexCount,
                                           std::uint16_t triangleCount) {
    auto* positions = new NiPoint3[vertexCount];
    auto* colors = new NiColorA[vertexCount];
    std::fill(colors, colors + vertexCount, NiColorA(0.0f, 0.0f, 0.0f, 0.0f));
    auto* textures = new NiPoint2[vertexCount];
    const std::uint32_t indexCount = std::uint32_t{triangleCount} * 3u;
    auto* indices = new std::uint16_t[indexCount];
    // Triangles share no vertices: triangle 2 uses vertices 6, 7 and 8. Index k fits 16 bits up to
    // 21845 triangles.
    for (std::uint32_t k = 0; k < indexCount; ++k) {
        indices[k] = static_cast<std::uint16_t>(k);
    }
    auto* data = new NiTriShapeDynamicData(vertexCount, positions, nullptr, colors, textures, 1, 0,
                                           triangleCount, indices, 0, 0);
    data->SetBound(NiBound(NiPoint3(0.0f, 0.0f, 0.0f), kDecalMeshStartRadius));
    return data;
}

void RegisterDecalMeshData(NiTriShapeDynamicData* data) {
    NiGeometryGroupManager* manager = NiGeometryGroupManager::GetManager();
    if (!manager || !data) {
        return;
    }
    if (NiGeometryGroup* group = manager->CreateGroup(NiGeometryGroupManager::DYNAMIC)) {
        manager->AddObjectToGroup(group, data);
    }
}

void ReplaceDecalMeshData(NiGeometry* geometry, NiTriShapeDynamicData* data) {
    NiGeometryData* old = geometry->GetModelData();
    // The old data leaves its group while the geometry still holds it; after SetModelData the raw
    // pointer is not used again.
    if (old) {
        if (NiGeometryGroupManager* manager = NiGeometryGroupManager::GetManager()) {
            manager->RemoveObjectFromGroup(old, nullptr);
        }
    }
    geometry->SetModelData(data);
    data->SetBound(NiBound(NiPoint3(0.0f, 0.0f, 0.0f), kDecalMeshStartRadius));
    geometry->Update(0.0f);
    RegisterDecalMeshData(data);
}
