// The height files of a terrain come from the data folder: an ".HTD" file (and its "G"
// file) or an ".ASE" grid. Whatever their bytes, a load must either refuse them or give
// a grid of W x H heights that the meshes, the height query and the decals read inside.
// Input: grid width byte, grid height byte, kind byte (even: ".HTD", odd: ".ASE"), then
// the height file.

#include "engine/core/NiPoint3.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/TerrainFuzzSupport.h"
#include "tools/mapgen/TerrainWriter.h"
#include "world/CRkTerrain.h"
#include "world/DecalMeshData.h"

#include <cstdint>
#include <string>

namespace terrain_heights_target {

// Longest input: a 17 x 17 grid as an ".ASE" text.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

namespace {

void Prepare() {
    static const bool prepared = [] {
        fuzzing::InitTerrainEngine();
        const std::vector<std::uint8_t> blend = mapgen::WriteBlendImage(4, 4, std::vector<std::uint8_t>(16, 255));
        fuzzing::WriteFile(fuzzing::PrivateDataRoot() / "Map/Blend.tga", blend.data(), blend.size());
        return true;
    }();
    (void)prepared;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    Prepare();
    if (size < 3) {
        return 0;
    }
    mapgen::TerrainSpec spec;
    spec.m_iWidth = 2 + data[0] % 32;
    spec.m_iHeight = 2 + data[1] % 32;
    spec.m_iQuadsWide = 4;
    spec.m_iQuadsHigh = 4;
    spec.m_fCellWidth = 50.0f;
    spec.m_fCellHeight = 50.0f;
    const bool ase = (data[2] & 1) != 0;
    spec.m_kHeightFile = ase ? "Map\\Fuzz.ASE" : "Map\\Fuzz.HTD";
    mapgen::TerrainLayer layer;
    layer.m_kBlend = "Map\\Blend.tga";
    spec.m_kLayers.push_back(layer);
    const std::string text = mapgen::WriteTerrainDescription(spec);
    fuzzing::WriteFile(fuzzing::PrivateDataRoot() / "Map/Fuzz.ini",
                       reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const std::string file = ase ? "Map/Fuzz.ASE" : "Map/Fuzz.HTD";
    fuzzing::WriteFile(fuzzing::PrivateDataRoot() / file, data + 3, size - 3);
    if (!ase) {
        fuzzing::WriteFile(fuzzing::PrivateDataRoot() / "Map/Fuzz.HTDG", data + 3, size - 3);
    }
    RkWdTerrain::CRkTerrain terrain;
    if (!terrain.Load("Map\\Fuzz.ini")) {
        return 0;
    }
    fuzzing::Check(terrain.GetHeights().size() ==
                   static_cast<std::size_t>(spec.m_iWidth) * spec.m_iHeight);
    float z = 0.0f;
    NiPoint3 normal;
    (void)terrain.GetHeight(60.0f, 75.0f, z, &normal);
    NiPointer<NiTriShape> piece = new NiTriShape(CreateDecalMeshData(4, 2));
    (void)terrain.BuildDecalMesh(100.0f, 100.0f, 120.0f, 80.0f, piece);
    return 0;
}

} // namespace terrain_heights_target
