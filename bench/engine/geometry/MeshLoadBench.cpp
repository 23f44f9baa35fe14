// Loading a mesh-heavy scene file: 32 triangle meshes of 16,384 vertices each (positions,
// normals, colours, one texture set, 32,766 triangles), about 32 MB. Reported in bytes a
// second beside a plain copy of the same bytes into fresh memory measured in the same run
// (what any loader that keeps its own arrays pays at least); the goal is 1 GB a second.

#include "bench/BenchBrief.h"
#include "bench/engine/core/NiStreamBenchSupport.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiSystem.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr unsigned int kMeshLoadShapes = 32;
constexpr std::uint16_t kMeshLoadGrid = 128; // vertices per side: 16,384 a mesh

// A grid mesh, every array filled, as a model exporter writes one.
NiTriShape* MakeGridShape(unsigned int index) {
    constexpr std::uint16_t n = kMeshLoadGrid;
    constexpr std::uint16_t vertexCount = n * n;
    constexpr std::uint16_t triangleCount = 2 * (n - 1) * (n - 1);
    auto* vertices = new NiPoint3[vertexCount];
    auto* normals = new NiPoint3[vertexCount];
    auto* colors = new NiColorA[vertexCount];
    auto* textures = new NiPoint2[vertexCount];
    for (std::uint16_t y = 0; y < n; ++y) {
        for (std::uint16_t x = 0; x < n; ++x) {
            const std::uint16_t v = static_cast<std::uint16_t>(y * n + x);
            vertices[v] =
                NiPoint3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(index));
            normals[v] = NiPoint3(0.0f, 0.0f, 1.0f);
            colors[v] = NiColorA(x / 128.0f, y / 128.0f, 0.5f, 1.0f);
            textures[v] = NiPoint2(x / 127.0f, y / 127.0f);
        }
    }
    auto* triangles = new std::uint16_t[3u * triangleCount];
    unsigned int t = 0;
    for (std::uint16_t y = 0; y + 1 < n; ++y) {
        for (std::uint16_t x = 0; x + 1 < n; ++x) {
            const auto v = static_cast<std::uint16_t>(y * n + x);
            const std::uint16_t quad[6] = {v,
                                           static_cast<std::uint16_t>(v + 1),
                                           static_cast<std::uint16_t>(v + n),
                                           static_cast<std::uint16_t>(v + 1),
                                           static_cast<std::uint16_t>(v + n + 1),
                                           static_cast<std::uint16_t>(v + n)};
            std::memcpy(triangles + t, quad, sizeof(quad));
            t += 6;
        }
    }
    return new NiTriShape(vertexCount, vertices, normals, colors, textures, 1, 0, triangleCount,
                          triangles);
}

const std::vector<unsigned char>& MeshFile() {
    static const std::vector<unsigned char> file = [] {
        NiSystemInit();
        NiMainInit();
        NiGeometryInit();
        NiNodePtr root = new NiNode;
        for (unsigned int i = 0; i < kMeshLoadShapes; ++i) {
            root->AttachChild(MakeGridShape(i));
        }
        return NiBenchSaveToBytes(root);
    }();
    return file;
}

// Loading the file and copying its bytes in turn in every iteration (medians); the
// loaded scene and the copy are freed after the clock stops.
void BM_LoadMeshFile(benchmark::State& state) {
    const std::vector<unsigned char>& file = MeshFile();
    const auto size = static_cast<unsigned int>(file.size());
    std::vector<double> loads;
    std::vector<double> copies;
    for (auto _ : state) {
        {
            NiStream stream;
            const auto start = NiBenchClock::now();
            const bool loaded = stream.LoadFromMemory(file.data(), size);
            loads.push_back(NiBenchSecondsSince(start));
            if (!loaded || stream.GetObjectCount() != 1) {
                state.SkipWithError("the mesh file did not load");
                return;
            }
        }
        state.SetIterationTime(loads.back());
        std::unique_ptr<unsigned char[]> copy;
        const auto start = NiBenchClock::now();
        copy.reset(new unsigned char[size]);
        std::memcpy(copy.get(), file.data(), size);
        benchmark::DoNotOptimize(copy.get());
        copies.push_back(NiBenchSecondsSince(start));
    }
    const double load = NiBenchMedian(loads);
    const double copy = NiBenchMedian(copies);
    const double rate = size / load / 1e9;
    state.counters["load_GB_s"] = rate;
    state.counters["copy_GB_s"] = size / copy / 1e9;
    state.counters["x_copy"] = load / copy;
    std::printf("%.1f MB of meshes: load %.2f ms (%.2f GB/s), plain copy %.2f ms (%.2f GB/s), "
                "load x%.2f of the copy\n",
                size / 1e6, load * 1000.0, rate, copy * 1000.0, size / copy / 1e9, load / copy);
    if (rate < 1.0) {
        state.SkipWithError("loading meshes makes less than 1 GB a second");
    }
}
BENCHMARK(BM_LoadMeshFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchAmount(20, 2));

} // namespace
