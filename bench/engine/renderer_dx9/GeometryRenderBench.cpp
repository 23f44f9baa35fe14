// Geometry through the shader pass loop on the recording null device (calls not logged):
// 10,000 textured, lit shapes per frame with a one-pass shader (states, one texture
// stage, a directional light), reported as geometries per millisecond; and a skinned
// mesh deformed on the CPU every frame, as on a device without vertex blending,
// reported as vertices per millisecond. A release build on the shared 8-core machine:
// about 3,300 geometries/ms (a 10,000-shape frame in 3.0 ms); about 47,000-53,000
// skinned vertices/ms (two bones, positions and normals).

#include "bench/engine/renderer_dx9/NullRendererBench.h"
#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/renderer_dx9/NiD3DShader.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/D3D9NullDevice.h"
#include "platform/D3D9States.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using bench_renderer::MakeQuad;
using bench_renderer::NullRenderer;

// Builds a shader of one pass and one stage whose colour is the texture multiplied by the
// interpolated diffuse. The texture may be null, as the skinned benchmark passes it. The stage and
// pass are complete before Initialize runs, so a new state belongs above that call.
NiD3DShaderPtr MakeShader(NiDX9Renderer* renderer, NiTexture* texture) {
    NiD3DShaderPtr shader = new NiD3DShader;
    NiD3DPass* pass = NiD3DPass::CreateFromPool();
    NiD3DTextureStage* stage = NiD3DTextureStage::CreateFromPool();
    stage->SetTexture(texture);
    NiD3DTextureStageGroup* group = stage->GetTextureStageGroup();
    group->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
    group->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE, false);
    group->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
    stage->SetFilterMode(2);
    pass->SetStage(0, stage);
    // CreateFromPool's reference is given up only after the pass holds the stage; released before
    // SetStage, the stage could go back to the pool while still needed. The pass is handed to the
    // shader in the same way.
    stage->DecRefCount();
    shader->SetPass(0, pass);
    pass->DecRefCount();
    shader->SetUpdateRenderStates(true);
    shader->SetUpdateLights(true);
    shader->Initialize(renderer);
    return shader;
}

void BM_TexturedLitShapesThroughThePassLoop(benchmark::State& state) {
    constexpr int kShapes = 10000;
    // Declared first so that it is destroyed last: the shapes, texture and shader below drop their
    // references before its destructor shuts the engine libraries down.
    NullRenderer renderer(true);
    NiPixelDataPtr image = new NiPixelData(64, 64, NiPixelFormat::RGBA32, 0, 1);
    NiTexture::FormatPrefs prefs;
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromPixelData(image, prefs);
    NiD3DShaderPtr shader = MakeShader(renderer.Get(), texture);
    renderer.Get()->SetDefaultShader(shader);
    NiPointer<NiPropertyState> properties = new NiPropertyState;
    NiPointer<NiDynamicEffectState> effects = new NiDynamicEffectState;
    NiPointer<NiDirectionalLight> light = new NiDirectionalLight;
    effects->AddEffect(light);
    std::vector<NiPointer<NiTriShape>> shapes;
    for (int i = 0; i < kShapes; ++i) {
        shapes.push_back(MakeQuad(float(i)));
    }
    // On failure RenderFrames has already marked the run as skipped, so no counter is set.
    if (!renderer.RenderFrames(state, shapes, properties, effects)) {
        return;
    }
    // The rate divides by seconds, so the factor 1/1000 turns it into a rate per millisecond:
    // 10,000 shapes in a 3.0 ms frame give 10 / 0.003, about 3,333.
    state.counters["geometries_per_ms"] = benchmark::Counter(
        double(kShapes) * double(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TexturedLitShapesThroughThePassLoop)->Unit(benchmark::kMillisecond);

void BM_SoftwareSkinnedMesh(benchmark::State& state) {
    const auto vertices = static_cast<std::uint16_t>(state.range(0));
    // False sets the device's vertex blend matrices to 0, which is what leaves the deforming to
    // the CPU.
    NullRenderer renderer(false);
    NiD3DShaderPtr shader = MakeShader(renderer.Get(), nullptr);
    renderer.Get()->SetDefaultShader(shader);
    NiPointer<NiPropertyState> properties = new NiPropertyState;
    // A bar of `vertices` vertices along x, half on each of two bones with blended weights.
    auto* positions = new NiPoint3[vertices];
    auto* normals = new NiPoint3[vertices];
    // Each vertex after the second closes one more triangle, so 1,000 vertices give 998 triangles
    // and 2,994 indices. The count has to be at least 3, and small enough for 16-bit indices.
    const auto triangles = static_cast<std::uint16_t>(vertices - 2);
    auto* list = new std::uint16_t[3u * triangles];
    for (std::uint16_t i = 0; i < vertices; ++i) {
        // Integer division pairs the vertices into a zigzag: (0,0), (0,1), (1,0), (1,1) and so on.
        positions[i] = NiPoint3(float(i / 2), float(i % 2), 0.0f);
        normals[i] = NiPoint3(0, 0, 1);
    }
    for (std::uint16_t t = 0; t < triangles; ++t) {
        // A strip written out as a list, without swapping indices, so the winding alternates from
        // one triangle to the next.
        list[3 * t] = t;
        list[3 * t + 1] = static_cast<std::uint16_t>(t + 1);
        list[3 * t + 2] = static_cast<std::uint16_t>(t + 2);
    }
    NiPointer<NiTriShape> shape = new NiTriShape(
        new NiTriShapeData(vertices, positions, normals, nullptr, nullptr, 0, 0, triangles, list));
    std::vector<NiSkinData::BoneData> bones(2);
    std::vector<NiSkinData::BoneVertData> first;
    std::vector<NiSkinData::BoneVertData> second;
    for (std::uint16_t i = 0; i < vertices; ++i) {
        // The two weights of a vertex add up to 1: of 1,000 vertices, number 250 has about 0.25 on
        // the second bone and 0.75 on the first. Both bones list every vertex, even at weight 0,
        // so the work stays at two bones per vertex.
        const float w = float(i) / float(vertices - 1);
        first.push_back({i, 1.0f - w});
        second.push_back({i, w});
    }
    bones[0].SetWeights(first);
    bones[1].SetWeights(second);
    NiNodePtr root = new NiNode;
    NiNodePtr boneA = new NiNode;
    NiNodePtr boneB = new NiNode;
    NiTransform bent;
    bent.m_kRotate.MakeZRotation(0.3f);
    // Only the second bone is turned, by 0.3 radians. The world transform is set directly, since
    // no scene update runs here to derive it.
    boneB->SetWorldTransform(bent);
    NiSkinInstancePtr skin = new NiSkinInstance(new NiSkinData(NiTransform(), std::move(bones)),
                                                root, {boneA.Get(), boneB.Get()});
    shape->SetSkinInstance(skin);
    // Unlike RenderFrames, no untimed frame comes first, so work done once at the first draw
    // counts in the first iteration.
    for (auto _ : state) {
        renderer.Begin();
        renderer.Get()->RenderShape(shape, properties, nullptr);
        renderer.End();
    }
    state.counters["vertices_per_ms"] = benchmark::Counter(
        double(vertices) * double(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SoftwareSkinnedMesh)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
