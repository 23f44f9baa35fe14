// The toon outline's skinned constant map: the cost of one SetShaderConstants (six
// constants, the view-projection transform and twenty bone matrices) and the registers a
// draw uploads.

#include "bench/engine/renderer_dx9/NullRendererBench.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/renderer_dx9/NiD3DShaderConstantManager.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMap.h"
#include "engine/renderer_dx9/NiD3DShaderProgramCreator.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/shaders/WdRkCatoonShader.h"
#include "tools/demodata/DemoShaders.h"

#include <cstring>

namespace {

// Builds the program, the shader and a skinned triangle once, measures the register range of a
// single call, then times repeated calls with the same arguments. The loop does not commit, so the
// upload to the device is outside the measured time.
void BM_ToonSkinnedSetShaderConstants(benchmark::State& state) {
    bench_renderer::NullRenderer renderer(true);
    if (!renderer.Get()) {
        state.SkipWithError("no renderer");
        return;
    }
    // The creator is chosen by file extension, although the program text comes from memory and not
    // from a file.
    NiD3DShaderProgramCreator* creator = NiD3DShaderProgramFactory::FindCreatorForFile("vsh");
    NiPointer<NiD3DVertexShader> program = creator->CreateVertexShaderFromBuffer(
        kDemoAniLineProgram, static_cast<std::uint32_t>(std::strlen(kDemoAniLineProgram)),
        "RkAniLine", nullptr, nullptr, nullptr, 0, false);
    NiPointer<WdRkCatoonShader> shader = new WdRkCatoonShader("shader\\");
    if (!program || !shader->Initialize(renderer.Get())) {
        state.SkipWithError("no program");
        return;
    }
    // A skinned geometry makes the shader build its skinned map.
    auto* positions = new NiPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    auto* list = new std::uint16_t[3]{0, 1, 2};
    NiPointer<NiTriShape> shape =
        new NiTriShape(new NiTriShapeData(3, positions, nullptr, nullptr, nullptr, 0, 0, 1, list));
    NiPointer<NiSkinInstance> skin = new NiSkinInstance;
    // The skin must be attached before SetupGeometry, and GetSkinnedMap called after it, because
    // the map is built during that setup.
    shape->SetSkinInstance(skin);
    shader->SetupGeometry(shape);
    NiD3DShaderConstantMap* map = shader->GetSkinnedMap();
    NiD3DShaderConstantManager* constants =
        renderer.Get()->GetRenderState()->GetShaderConstantManager();
    const NiTransform world;
    const NiBound bound;
    // Commits whatever is pending, so that the dirty range read below comes from the one
    // SetShaderConstants call.
    constants->CommitShaderConstants();
    map->SetShaderConstants(program, shape, nullptr, nullptr, nullptr, nullptr, nullptr, world,
                            bound, 0, false);
    // The width of the dirty range, end minus first: a range from 10 to 80 would count as 70
    // registers, including any untouched ones in between.
    const std::uint32_t registers =
        constants->GetDirtyEnd(NiD3DShaderConstantManager::VERTEX_FLOAT) -
        constants->GetDirtyFirst(NiD3DShaderConstantManager::VERTEX_FLOAT);
    // Commits the probe call's registers too, so the loop does not start with them pending.
    constants->CommitShaderConstants();
    for (auto _ : state) {
        benchmark::DoNotOptimize(map->SetShaderConstants(program, shape, nullptr, nullptr, nullptr,
                                                         nullptr, nullptr, world, bound, 0,
                                                         false));
    }
    state.counters["registers_per_draw"] = static_cast<double>(registers);
    // Lets go of the shader and the program while the renderer they were set up with still exists.
    shader = nullptr;
    program = nullptr;
}
BENCHMARK(BM_ToonSkinnedSetShaderConstants)->Unit(benchmark::kMicrosecond);

} // namespace
