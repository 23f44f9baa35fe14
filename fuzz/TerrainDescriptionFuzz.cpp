// A map's terrain description comes from the data folder: whatever its text, loading it
// must refuse bad sizes before allocating, skip bad keys and layers, and leave a terrain
// whose grid, layers and meshes stay inside their arrays. The files it names are the
// map generator's demo terrain.

#include "engine/core/NiNode.h"
#include "engine/core/NiPoint3.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/TerrainFuzzSupport.h"
#include "tools/mapgen/TerrainWriter.h"
#include "world/CRkTerrain.h"

#include <cstdint>
#include <string>

namespace terrain_description_target {

// Longest input: a description of a few dozen layers.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

namespace {

void Prepare() {
    static const bool prepared = [] {
        fuzzing::InitTerrainEngine();
        for (const mapgen::MapFile& file : mapgen::DemoTerrainFiles("Map\\Demo\\Terrain.ini")) {
            fuzzing::WriteFile(fuzzing::PrivateDataRoot() / mapgen::ToFolderPath(file.m_kPath),
                               file.m_kBytes.data(), file.m_kBytes.size());
        }
        return true;
    }();
    (void)prepared;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    Prepare();
    fuzzing::WriteFile(fuzzing::PrivateDataRoot() / "Map/Fuzz.ini", data, size);
    RkWdTerrain::CRkTerrain terrain;
    if (!terrain.Load("Map\\Fuzz.ini")) {
        fuzzing::Check(!terrain.IsLoaded());
        return 0;
    }
    const std::int32_t w = terrain.GetWidth();
    const std::int32_t h = terrain.GetHeight();
    fuzzing::Check(w >= 2 && h >= 2 && w <= RkWdTerrain::CRkTerrain::kMaxGridSide);
    fuzzing::Check(terrain.GetHeights().size() == static_cast<std::size_t>(w) * h);
    fuzzing::Check(terrain.GetExtraHeights().size() == terrain.GetHeights().size());
    fuzzing::Check(terrain.GetBlocks().size() ==
                   static_cast<std::size_t>(terrain.GetBlocksAcross()) * terrain.GetBlocksDown());
    for (const RkWdTerrain::LayerInfo& layer : terrain.GetLayers()) {
        fuzzing::Check(layer.m_kBlendValues.size() ==
                       static_cast<std::size_t>(layer.m_uiBlendWidth) * layer.m_uiBlendHeight);
    }
    float z = 0.0f;
    NiPoint3 normal;
    for (float f : {0.0f, 0.37f, 0.5f, 0.99f}) {
        if (terrain.GetHeight(f * (w - 1) * terrain.GetCellWidth(),
                              f * (h - 1) * terrain.GetCellHeight(), z, &normal)) {
            fuzzing::Check(normal.z >= 0.0f);
        }
    }
    return 0;
}

} // namespace terrain_description_target
