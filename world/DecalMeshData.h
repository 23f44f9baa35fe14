#pragma once
// The mesh data of ground decals, shared by the decal builder's pieces and the terrain's
// decal mesh: dynamic triangle-list data with positions, colours and one set of texture
// coordinates (no normals), refilled every build, its buffers filed in the renderer's
// dynamic geometry group.

#include <cstdint>

class NiGeometry;
class NiTriShapeDynamicData;

// New data with room for the vertices and triangles: colours zeroed, index k = k, no
// vertex or triangle active, bound centre (0, 0, 0) radius 10.
NiTriShapeDynamicData* CreateDecalMeshData(std::uint16_t vertexCount, std::uint16_t triangleCount);
// Files the data in the renderer's dynamic group (nothing without a renderer).
void RegisterDecalMeshData(NiTriShapeDynamicData* data);
// The geometry takes the data over: the model bound becomes centre (0, 0, 0) radius 10,
// the geometry is updated at time 0, the old data leaves its group and the new one is
// filed.
void ReplaceDecalMeshData(NiGeometry* geometry, NiTriShapeDynamicData* data);
