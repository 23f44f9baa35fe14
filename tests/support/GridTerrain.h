#pragma once
// A small terrain for tests, loaded as a map's terrain is: the map generator writes its
// description and ".HTD" heights (a W x H grid of the given heights, no texture layers)
// below the data root as "GridTerrain/<name>.ini" and ".HTD", and the terrain loads them.

#include "tests/support/TestDataRoot.h"
#include "tools/mapgen/TerrainWriter.h"
#include "world/CRkTerrain.h"

#include <cstdint>
#include <string>
#include <vector>

inline bool LoadGridTerrain(RkWdTerrain::CRkTerrain& terrain, const TestDataRoot& root,
                            std::int32_t width, std::int32_t height, float cellWidth,
                            float cellHeight, const std::vector<float>& heights,
                            const std::string& name = "Grid") {
    mapgen::TerrainSpec spec;
    spec.m_kHeightFile = "GridTerrain\\" + name + ".HTD";
    spec.m_iWidth = width;
    spec.m_iHeight = height;
    spec.m_fCellWidth = cellWidth;
    spec.m_fCellHeight = cellHeight;
    root.WriteText("GridTerrain/" + name + ".ini", mapgen::WriteTerrainDescription(spec));
    root.WriteBytes("GridTerrain/" + name + ".HTD", mapgen::WriteHeightFile(heights));
    return terrain.Load("GridTerrain\\" + name + ".ini");
}
