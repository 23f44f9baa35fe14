// Vertex packing over the null device: MB/s of packed vertex data for a stream of
// positions, normals, texture coordinates and colours (through a shader declaration,
// into a locked range and through the shadow lock of a chip; and the fixed-function
// packer), and dynamic-ring appends per frame.

#include "engine/core/NiGeometryData.h"
#include "engine/renderer_dx9/NiD3DGeometryGroupManager.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9ShaderDeclaration.h"
#include "engine/renderer_dx9/NiGeometryGroup.h"
#include "engine/renderer_dx9/NiVBSet.h"
#include "platform/D3D9NullDevice.h"
#include "platform/DisplayModeSource.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr std::uint16_t kVertices = 10000;

// A renderer on the null device (no call log: it would grow with every lock).
class PackingBenchRenderer {
public:
    PackingBenchRenderer() {
        NiDX9Renderer::StartupLibrary();
        auto modes = std::make_shared<platform::FakeDisplayModeSource>();
        const D3DDISPLAYMODE mode{1024, 768, 60, D3DFMT_X8R8G8B8};
        modes->AddAdapter(mode, {mode});
        platform::SetDirect3DBackEnd(platform::MakeNullDirect3DCreate9(
            platform::D3D9NullSetup{*platform::FindD3D9NullProfile("modern"), modes, nullptr}));
        const auto window = reinterpret_cast<HWND>(0x5000);
        m_spRenderer = NiDX9Renderer::Create(0, 0, 0, window, window);
    }
    ~PackingBenchRenderer() {
        m_spRenderer = nullptr;
        NiDX9Renderer::ShutdownLibrary();
        platform::SetDirect3DBackEnd({});
    }
    NiDX9Renderer* Get() const { return m_spRenderer; }

private:
    NiDX9RendererPtr m_spRenderer;
};

NiGeometryDataPtr MakeMesh() {
    auto* positions = new NiPoint3[kVertices];
    auto* normals = new NiPoint3[kVertices];
    auto* colours = new NiColorA[kVertices];
    auto* textures = new NiPoint2[kVertices];
    for (std::uint16_t i = 0; i < kVertices; ++i) {
        positions[i] = NiPoint3(float(i), float(i % 100), 1.0f);
        normals[i] = NiPoint3(0.0f, 0.0f, 1.0f);
        colours[i] = NiColorA(float(i % 256) / 255.0f, 0.5f, 0.25f, 1.0f);
        textures[i] = NiPoint2(float(i % 7) / 7.0f, float(i % 11) / 11.0f);
    }
    return new NiGeometryData(kVertices, positions, normals, colours, textures, 1, 0);
}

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
    PackingBenchRenderer renderer;
    NiDX9ShaderDeclarationPtr declaration = MakeDeclaration(renderer.Get());
    NiGeometryDataPtr mesh = MakeMesh();
    NiD3DGeometryGroupManager* groups = renderer.Get()->GetGeometryGroupManager();
    groups->AddObjectToGroup(renderer.Get()->GetDefaultGroup(), mesh);
    const std::uint32_t stride = declaration->GetVertexStride(0);
    std::vector<std::uint8_t> out(std::size_t{stride} * kVertices);
    for (auto _ : state) {
        declaration->PackVertexStream(mesh, nullptr, nullptr, NiD3DShaderDeclaration::DIRTY_ALL,
                                      nullptr, 0, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * stride * kVertices);
    groups->RemoveObjectFromGroup(mesh);
}
BENCHMARK(BM_DeclarationPackIntoLockedRange);

// Through the declaration into the geometry's own buffer: lock, shadow copy, unlock.
void BM_DeclarationPackThroughChip(benchmark::State& state) {
    PackingBenchRenderer renderer;
    NiDX9ShaderDeclarationPtr declaration = MakeDeclaration(renderer.Get());
    NiGeometryDataPtr mesh = MakeMesh();
    NiD3DGeometryGroupManager* groups = renderer.Get()->GetGeometryGroupManager();
    groups->AddObjectToGroup(renderer.Get()->GetDefaultGroup(), mesh);
    auto* buffer = static_cast<NiDX9GeometryBufferData*>(mesh->GetRendererData());
    buffer->SetVertexCount(kVertices);
    NiVBChip* chip = nullptr;
    for (auto _ : state) {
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
    PackingBenchRenderer renderer;
    NiGeometryDataPtr mesh = MakeMesh();
    NiD3DGeometryGroupManager* groups = renderer.Get()->GetGeometryGroupManager();
    groups->AddObjectToGroup(renderer.Get()->GetDefaultGroup(), mesh);
    NiDX9VertexBufferManager* manager = renderer.Get()->GetVBManager();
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
    PackingBenchRenderer renderer;
    const auto objects = static_cast<std::uint32_t>(state.range(0));
    NiD3DGeometryGroupManager* groups = renderer.Get()->GetGeometryGroupManager();
    NiGeometryGroup* dynamic = renderer.Get()->GetDynamicGroup();
    NiDX9VertexBufferManager* manager = renderer.Get()->GetVBManager();
    std::vector<NiGeometryDataPtr> meshes;
    for (std::uint32_t i = 0; i < objects; ++i) {
        NiGeometryDataPtr mesh =
            new NiGeometryData(4, new NiPoint3[4], nullptr, nullptr, nullptr, 0, 0);
        groups->AddObjectToGroup(dynamic, mesh);
        auto* buffer = static_cast<NiDX9GeometryBufferData*>(mesh->GetRendererData());
        buffer->SetStreamCount(1);
        buffer->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        buffer->SetVertexStride(0, 16);
        buffer->SetVertexCount(64); // 1 KB per object
        meshes.push_back(mesh);
    }
    for (auto _ : state) {
        for (NiGeometryData* mesh : meshes) {
            manager->AllocateBufferSpace(
                static_cast<NiDX9GeometryBufferData*>(mesh->GetRendererData()), 0);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * objects);
    for (NiGeometryData* mesh : meshes) {
        groups->RemoveObjectFromGroup(mesh);
    }
}
BENCHMARK(BM_DynamicRingAppendsPerFrame)->Arg(100)->Arg(1000);

} // namespace
