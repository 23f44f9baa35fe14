// The terrain of a large map (257 x 257 vertices, blocks of 16 x 16 quads, three layers):
// loading it with every block mesh (goal: below 100 ms), the height query under the
// characters (goal: above 100,000 calls a second) and the ground-decal mesh of one blob
// shadow once its data is large enough (goal: below 20 microseconds, no allocation).

#include "engine/core/NiImageConverter.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiPoint3.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tools/mapgen/TerrainWriter.h"
#include "world/CRkTerrain.h"
#include "world/DecalMeshData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Writes one set of terrain files and measures three uses of it: a full load, height queries and
// rebuilding a decal mesh. The files are made on the first call of Files() and shared by the
// benchmarks, which call it before their timed loops so that writing is not measured. The load
// benchmark makes a new terrain per iteration, while the other two load once and reuse it. With
// 257 vertices a side there are 256 quads, or 16 blocks of 16.
constexpr std::int32_t kSide = 257;

// The terrain's files in a private data folder, removed at exit.
class BenchTerrainFiles {
public:
    BenchTerrainFiles() {
        NiMainInit();
        NiGeometryInit();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        m_kFolder = m_kTemp.Path();
        // Relative names such as Map\Large.ini resolve against this root, so it must be set before
        // a terrain is loaded.
        platform::PathResolver::Instance().SetDataRoot(m_kFolder.string());
        mapgen::TerrainSpec spec;
        spec.m_iWidth = kSide;
        spec.m_iHeight = kSide;
        spec.m_kHeightFile = "Map\\Large.HTD";
        const char* names[3] = {"Grass", "Rock", "Sand"};
        for (int k = 0; k < 3; ++k) {
            mapgen::TerrainLayer layer;
            layer.m_kDiffuse = std::string("Map\\") + names[k] + ".dds";
            layer.m_kBlend = std::string("Map\\") + names[k] + ".tga";
            spec.m_kLayers.push_back(layer);
            Write(layer.m_kDiffuse, mapgen::WriteDiffuseTexture(64, 0x406020 + k * 0x202020, 0x305018));
            // Each later layer shows in bands, so every block holds partial meshes.
            std::vector<std::uint8_t> values(256 * 256);
            for (std::size_t i = 0; i < values.size(); ++i) {
                // Bands are 24, 40 and 56 pixels wide for the three layers and the same in every
                // row: the first layer has 255 in columns 0 to 23, 0 in columns 24 to 47, and so
                // on.
                values[i] = ((i % 256) / (24 + 16 * k)) % 2 == 0 ? 255 : 0;
            }
            Write(layer.m_kBlend, mapgen::WriteBlendImage(256, 256, values));
        }
        const std::string text = mapgen::WriteTerrainDescription(spec);
        Write("Map\\Large.ini", std::vector<std::uint8_t>(text.begin(), text.end()));
        const std::vector<float> hill = mapgen::HillHeights(kSide, kSide, 800.0f);
        Write(spec.m_kHeightFile, mapgen::WriteHeightFile(hill));
        // A companion file named after the height file with a G added, holding 1.0 for every
        // vertex.
        Write(spec.m_kHeightFile + "G", mapgen::WriteHeightFile(std::vector<float>(hill.size(), 1.0f)));
    }

private:
    void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path full = m_kFolder / mapgen::ToFolderPath(path);
        // An output stream does not create missing folders, so they have to exist before the file
        // is opened.
        std::filesystem::create_directories(full.parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement.
        std::ofstream(full, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    TestTempFolder m_kTemp{"terrain_bench"};
    std::filesystem::path m_kFolder;
};

const BenchTerrainFiles& Files() {
    // Built on the first call and kept until the program exits, so later benchmarks find the same
    // folder and data root.
    static const BenchTerrainFiles files;
    return files;
}

void BM_TerrainLoad(benchmark::State& state) {
    Files();
    for (auto _ : state) {
        // Lives for one iteration, so the measured time covers tearing the terrain down as well as
        // loading it.
        RkWdTerrain::CRkTerrain terrain;
        if (!terrain.Load("Map\\Large.ini")) {
            state.SkipWithError("the terrain did not load");
            return;
        }
        benchmark::DoNotOptimize(terrain.GetRoot());
    }
}
BENCHMARK(BM_TerrainLoad)->Unit(benchmark::kMillisecond);

void BM_TerrainGetHeight(benchmark::State& state) {
    Files();
    RkWdTerrain::CRkTerrain terrain;
    if (!terrain.Load("Map\\Large.ini")) {
        state.SkipWithError("the terrain did not load");
        return;
    }
    float x = 0.0f;
    float z = 0.0f;
    NiPoint3 normal;
    for (auto _ : state) {
        // Walks a falling diagonal: the first query is at (97.3, 25502.7). Past 25000, x returns
        // to 3, so x stays below 25098 and the second coordinate above 502.
        x = x > 25000.0f ? 3.0f : x + 97.3f;
        benchmark::DoNotOptimize(terrain.GetHeight(x, 25600.0f - x, z, &normal));
        benchmark::DoNotOptimize(z);
    }
    // One item per call makes the report show calls a second, the unit of the goal.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TerrainGetHeight);

void BM_TerrainShadowDecal(benchmark::State& state) {
    Files();
    RkWdTerrain::CRkTerrain terrain;
    if (!terrain.Load("Map\\Large.ini")) {
        state.SkipWithError("the terrain did not load");
        return;
    }
    // The same shape is passed to every call, so storage grown by the first build can serve the
    // later ones.
    NiPointer<NiTriShape> piece = new NiTriShape(CreateDecalMeshData(24, 8));
    terrain.BuildDecalMesh(1000.0f, 1000.0f, 50.0f, 50.0f, piece); // warmed: large enough
    float x = 1000.0f;
    for (auto _ : state) {
        // Shifts the decal 37 units along x and half that along y, so successive builds cover
        // different ground; past 20000 it starts again at 1000.
        x = x > 20000.0f ? 1000.0f : x + 37.0f;
        benchmark::DoNotOptimize(terrain.BuildDecalMesh(x, x * 0.5f, 50.0f, 50.0f, piece));
    }
}
BENCHMARK(BM_TerrainShadowDecal)->Unit(benchmark::kMicrosecond);

} // namespace
