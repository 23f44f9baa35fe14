#pragma once
// The two triangles of a terrain grid quad, shared by the block meshes, the height query
// and the decal mesh. Corners: c0 = (x, y), c1 = (x + 1, y), c2 = (x, y + 1),
// c3 = (x + 1, y + 1); a quad with x + y even is split along c1-c2, an odd one along c0-c3.

namespace RkWdTerrain {

inline constexpr int kTerrainSplitEven[6] = {0, 1, 2, 2, 1, 3};
inline constexpr int kTerrainSplitOdd[6] = {0, 1, 3, 0, 3, 2};

inline const int* TerrainQuadSplit(long long x, long long y) {
    return (x + y) % 2 == 0 ? kTerrainSplitEven : kTerrainSplitOdd;
}

} // namespace RkWdTerrain
