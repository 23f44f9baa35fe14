// Vertex packing over the null device: MB/s of packed vertex data for a stream of
// positions, normals, texture coordinates and colours (through a shader declaration,
// into a locked range and through the shadow lock of a chip; and the fixed-function
// packer), and dynamic-ring appends per frame.

#include "bench/BenchBrief.h"
#include "bench/BenchMedian.h"
#include "bench/engine/renderer_dx9/NullRendererBench.h"
#include "engine/core/NiGeometryData.h"
#include "engine/renderer_dx9/NiD3DGeometryGroupManager.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9ShaderDeclaration.h"
#include "engine/renderer_dx9/NiGeometryGroup.h"
#include "engine/renderer_dx9/NiVBSet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Has to fit 16 bits, like the loop counter in MakeMesh. At 36 bytes a vertex, one pack writes
// 360,000 bytes.
constexpr std::uint16_t kVertices = 10000;

using bench_renderer::NullRenderer;

// Fills every attribute the packers read, with values that mostly change from vertex to vertex, so
// a shifted or swapped field shows up in the byte comparison. Vertex 300, for example, gets
// position (300, 0, 1), red 44/255 and texture coordinates (6/7, 3/11).
NiGeometryDataPtr MakeMesh() {
    auto* positions = new NiPoint3[kVertices];
    auto* normals = new NiPoint3[kVertices];
    auto* colours = new NiColorA[kVertices];
    auto* textures = new NiPoint2[kVertices];
    for (std::uint16_t i = 0; i < kVertices; ++i) {
        positions[i] = NiPoint3(float(i), float(i % 100), 1.0f);
        normals[i] = NiPoint3(0.0f, 0.0f, 1.0f);
        // Red steps through all 256 byte levels, while 0.5 and 0.25 fall between two levels and so
        // exercise the rounding: they become 128 and 64.
        colours[i] = NiColorA(float(i % 256) / 255.0f, 0.5f, 0.25f, 1.0f);
        textures[i] = NiPoint2(float(i % 7) / 7.0f, float(i % 11) / 11.0f);
    }
    return new NiGeometryData(kVertices, positions, normals, colours, textures, 1, 0);
}

// Declares four entries in stream 0: 12 bytes of position, 12 of normal, 8 of texture coordinates
// and 4 of colour, 36 in all. PlainPack writes the same layout by hand, so a change to the entries
// or their order has to be made there too, or the comparison fails.
NiDX9ShaderDeclarationPtr MakeDeclaration(NiDX9Renderer* renderer) {
    NiDX9ShaderDeclarationPtr declaration = NiDX9ShaderDeclaration::Create(renderer, 4, 1);
    declaration->SetEntry(0, 0, NiD3DShaderDeclaration::IP_POSITION,
                          NiD3DShaderDeclaration::SPTYPE_FLOAT3, 0);
    declaration->SetEntry(1, 0, NiD3DShaderDeclaration::IP_NORMAL,
                          NiD3DShaderDeclaration::SPTYPE_FLOAT3, 0);
    declaration->SetEntry(2, 0, NiD3DShaderDeclaration::IP_TEXCOORD0,
                          NiD3DShaderDeclaration::SPTYPE_FLOAT2, 0);
    declaration->SetEntry(3, 0, NiD3DShaderDeclaration::IP_COLOR,
                          NiD3DShaderDeclaration::SPTYPE_UBYTECOLOR, 0);
    return declaration;
}

// Through the declaration into memory the caller locked.
void BM_DeclarationPackIntoLockedRange(benchmark::State& state) {
    NullRenderer renderer(true);
    NiDX9ShaderDeclarationPtr declaration = MakeDeclaration(renderer.Get());
    NiGeometryDataPtr mesh = MakeMesh();
    NiD3DGeometryGroupManager* groups = renderer.Get()->GetGeometryGroupManager();
    // Joining a group is what gives the mesh its renderer data, so it comes before any packing;
    // the mesh leaves the group again while the renderer is still alive.
    groups->AddObjectToGroup(renderer.Get()->GetDefaultGroup(), mesh);
    const std::uint32_t stride = declaration->GetVertexStride(0);
    std::vector<std::uint8_t> out(std::size_t{stride} * kVertices);
    for (auto _ : state) {
        // The mesh never changes between iterations, so DIRTY_ALL asks for the whole vertex each
        // time. The output pointer sends the bytes to the caller's memory, and no chip is passed
        // in.
        declaration->PackVertexStream(mesh, nullptr, nullptr, NiD3DShaderDeclaration::DIRTY_ALL,
                                      nullptr, 0, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * stride * kVertices);
    groups->RemoveObjectFromGroup(mesh);
}
BENCHMARK(BM_DeclarationPackIntoLockedRange);

// The plain C packer of the same layout: position, normal, texture coordinates and the
// colour as A R G B bytes, vertex after vertex.
void PlainPack(const NiGeometryData& mesh, std::uint8_t* out) {
    const NiPoint3* positions = mesh.GetVertices();
    const NiPoint3* normals = mesh.GetNormals();
    const NiPoint2* textures = mesh.GetTextures();
    const NiColorA* colours = mesh.GetColors();
    // Clamps to 0..1, then rounds to the nearest level by adding a half before the cast cuts the
    // fraction off: 0.5 gives 128.0, so 128, and 0.25 gives 64.25, so 64.
    auto byte = [](float value) {
        const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
        return static_cast<std::uint32_t>(clamped * 255.0f + 0.5f);
    };
    // The step of 36 is the sum of the four copies below, whose sizes count on points of tightly
    // packed floats.
    for (std::uint32_t i = 0; i < mesh.GetVertexCount(); ++i, out += 36) {
        std::memcpy(out, &positions[i], 12);
        std::memcpy(out + 12, &normals[i], 12);
        std::memcpy(out + 24, &textures[i], 8);
        // Alpha goes into the highest byte and blue into the lowest. Vertex 0, with red 0, green
        // 0.5, blue 0.25 and alpha 1, becomes 0xFF008040, which a little-endian machine stores as
        // 40 80 00 FF.
        const std::uint32_t colour = byte(colours[i].a) << 24 | byte(colours[i].r) << 16 |
                                     byte(colours[i].g) << 8 | byte(colours[i].b);
        std::memcpy(out + 32, &colour, 4);
    }
}

// The declaration's packing against the plain packer, in turn in every iteration: within
// 1.5 times its time (medians).
void BM_DeclarationPackAgainstPlainPacker(benchmark::State& state) {
    NullRenderer renderer(true);
    NiDX9ShaderDeclarationPtr declaration = MakeDeclaration(renderer.Get());
    NiGeometryDataPtr mesh = MakeMesh();
    NiD3DGeometryGroupManager* groups = renderer.Get()->GetGeometryGroupManager();
    groups->AddObjectToGroup(renderer.Get()->GetDefaultGroup(), mesh);
    const std::uint32_t stride = declaration->GetVertexStride(0);
    std::vector<std::uint8_t> out(std::size_t{stride} * kVertices);
    std::vector<std::uint8_t> plain(std::size_t{36} * kVertices);
    std::vector<double> packs;
    std::vector<double> plains;
    for (auto _ : state) {
        // Each packer is timed by itself within the same iteration, so a slow spell of the machine
        // tends to hit both and the ratio suffers less.
        auto start = std::chrono::steady_clock::now();
        declaration->PackVertexStream(mesh, nullptr, nullptr, NiD3DShaderDeclaration::DIRTY_ALL,
                                      nullptr, 0, out.data());
        benchmark::DoNotOptimize(out.data());
        packs.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        start = std::chrono::steady_clock::now();
        PlainPack(*mesh, plain.data());
        benchmark::DoNotOptimize(plain.data());
        plains.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Under UseManualTime only this value counts as the iteration's time, which keeps the
        // plain packer out of the reported figure.
        state.SetIterationTime(packs.back());
    }
    groups->RemoveObjectFromGroup(mesh);
    const double pack = BenchMedian(packs);
    const double peer = BenchMedian(plains);
    const double ratio = peer > 0.0 ? pack / peer : 0.0;
    const double bytes = static_cast<double>(stride) * kVertices;
    // Bytes per second scaled to units of 1e9: 360,000 bytes in 0.1 ms would read as 3.6.
    state.counters["GB_s"] = bytes / pack / 1e9;
    state.counters["plain_GB_s"] = bytes / peer / 1e9;
    state.counters["x_plain"] = ratio;
    std::printf("vertex packing: declaration %.2f GB/s, plain packer %.2f GB/s, x%.2f (medians)\n",
                bytes / pack / 1e9, bytes / peer / 1e9, ratio);
    // Checked before the ratio, because the times can only be compared when both packers did the
    // same work. The buffers hold the output of the last iteration.
    if (std::memcmp(out.data(), plain.data(), plain.size()) != 0) {
        state.SkipWithError("the plain packer's bytes differ: not the same layout");
    } else if (ratio > 1.5) {
        state.SkipWithError("packing takes more than 1.5 times the plain packer");
    }
}
BENCHMARK(BM_DeclarationPackAgainstPlainPacker)->UseManualTime()->Iterations(BenchAmount(2000, 20));

// Through the declaration into the geometry's own buffer: lock, shadow copy, unlock.
void BM_DeclarationPackThroughChip(benchmark::State& state) {
    NullRenderer renderer(true);
    NiDX9ShaderDeclarationPtr declaration = MakeDeclaration(renderer.Get());
    NiGeometryDataPtr mesh = MakeMesh();
    NiD3DGeometryGroupManager* groups = renderer.Get()->GetGeometryGroupManager();
    groups->AddObjectToGroup(renderer.Get()->GetDefaultGroup(), mesh);
    // Valid only after AddObjectToGroup, which attaches the renderer data cast here.
    auto* buffer = static_cast<NiDX9GeometryBufferData*>(mesh->GetRendererData());
    buffer->SetVertexCount(kVertices);
    NiVBChip* chip = nullptr;
    for (auto _ : state) {
        // The first call passes a null chip, and each later one hands back the chip returned
        // before it, so the geometry's existing buffer space can be used again. The null output
        // pointer makes the pack lock that buffer itself.
        chip = declaration->PackVertexStream(mesh, nullptr, nullptr,
                                             NiD3DShaderDeclaration::DIRTY_ALL, chip, 0, nullptr);
        benchmark::DoNotOptimize(chip);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            declaration->GetVertexStride(0) * kVertices);
    groups->RemoveObjectFromGroup(mesh);
}
BENCHMARK(BM_DeclarationPackThroughChip);

// The fixed-function packer (position, normal, diffuse colour, one texture set).
void BM_FixedFunctionPackVertices(benchmark::State& state) {
    NullRenderer renderer(true);
    NiGeometryDataPtr mesh = MakeMesh();
    NiD3DGeometryGroupManager* groups = renderer.Get()->GetGeometryGroupManager();
    groups->AddObjectToGroup(renderer.Get()->GetDefaultGroup(), mesh);
    NiDX9VertexBufferManager* manager = renderer.Get()->GetVBManager();
    // The size is again 36 bytes, but Direct3D's fixed-function order puts the diffuse colour
    // before the texture coordinates, so these bytes can't be compared with PlainPack's.
    std::vector<std::uint8_t> out(std::size_t{36} * kVertices);
    for (auto _ : state) {
        manager->PackVertices(mesh, nullptr, NiDX9VertexBufferManager::DIRTY_ALL, nullptr,
                              out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 36 * kVertices);
    groups->RemoveObjectFromGroup(mesh);
}
BENCHMARK(BM_FixedFunctionPackVertices);

// Dynamic geometry: per frame every object takes new space in the ring of its layout
// (appends with no-overwrite, discarding when full). Reported as appends per second.
void BM_DynamicRingAppendsPerFrame(benchmark::State& state) {
    NullRenderer renderer(true);
    const auto objects = static_cast<std::uint32_t>(state.range(0));
    NiD3DGeometryGroupManager* groups = renderer.Get()->GetGeometryGroupManager();
    NiGeometryGroup* dynamic = renderer.Get()->GetDynamicGroup();
    NiDX9VertexBufferManager* manager = renderer.Get()->GetVBManager();
    std::vector<NiGeometryDataPtr> meshes;
    for (std::uint32_t i = 0; i < objects; ++i) {
        // The four points only serve to make a valid mesh. No vertices are written in this
        // benchmark, and the space requested is described by the buffer data set below.
        NiGeometryDataPtr mesh =
            new NiGeometryData(4, new NiPoint3[4], nullptr, nullptr, nullptr, 0, 0);
        groups->AddObjectToGroup(dynamic, mesh);
        auto* buffer = static_cast<NiDX9GeometryBufferData*>(mesh->GetRendererData());
        buffer->SetStreamCount(1);
        // A position of 12 bytes and a diffuse colour of 4 make the stride of 16 set next, so the
        // two have to change together. All objects share this format, and with it one ring.
        buffer->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        buffer->SetVertexStride(0, 16);
        buffer->SetVertexCount(64); // 1 KB per object
        meshes.push_back(mesh);
    }
    // One iteration stands for one frame's allocations. At 64 x 16 = 1,024 bytes each, 1,000
    // objects take 1,024,000 bytes, and only finding the space is timed, not filling it.
    for (auto _ : state) {
        for (NiGeometryData* mesh : meshes) {
            manager->AllocateBufferSpace(
                static_cast<NiDX9GeometryBufferData*>(mesh->GetRendererData()), 0);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * objects);
    // The objects leave the dynamic group while the renderer and its group manager still exist;
    // both go when the function returns.
    for (NiGeometryData* mesh : meshes) {
        groups->RemoveObjectFromGroup(mesh);
    }
}
BENCHMARK(BM_DynamicRingAppendsPerFrame)->Arg(100)->Arg(1000);

} // namespace
