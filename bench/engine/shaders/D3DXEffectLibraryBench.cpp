// Start-up cost of the demo effect folder: the effect library made over the folder, which
// walks it, reads "RkDemoEffect.fx" through our front end and compiles every program of
// its passes (HLSL through glslang and SPIRV-Cross) for the device, per folder. The second
// benchmark is the same without a device (the effect compiler, as before the renderer
// exists).

#include "bench/engine/renderer_dx9/NullRendererBench.h"
#include "engine/shaders/NiD3DXEffectFactory.h"
#include "engine/shaders/NiD3DXEffectFile.h"
#include "engine/shaders/NiD3DXEffectShaderLibrary.h"
#include "platform/PathResolver.h"
#include "tools/demodata/DemoEffects.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

std::filesystem::path WriteEffectBenchFolder() {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("fx_bench_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root / "shader");
    std::ofstream(root / "shader" / kDemoEffectFile) << kDemoEffect;
    platform::PathResolver::Instance().SetDataRoot(root.string());
    return root;
}

void BM_D3DXEffectLoadDemoFolder(benchmark::State& state) {
    bench_renderer::NullRenderer renderer(false);
    if (!renderer.Get()) {
        state.SkipWithError("no renderer");
        return;
    }
    const std::filesystem::path root = WriteEffectBenchFolder();
    NiD3DXEffectShaderLibrary::StaticInit();
    const char* folders[] = {"shader\\"};
    for (auto _ : state) {
        NiD3DXEffectShaderLibrary* library =
            NiD3DXEffectShaderLibrary::Create(renderer.Get(), 1, folders, true);
        benchmark::DoNotOptimize(library ? library->GetFiles().size() : 0u);
        if (!library) {
            state.SkipWithError("no library");
            break;
        }
        delete library;
    }
    NiD3DXEffectShaderLibrary::StaticShutdown();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_D3DXEffectLoadDemoFolder)->Unit(benchmark::kMillisecond);

void BM_D3DXEffectCompileDemoFileWithoutDevice(benchmark::State& state) {
    const std::filesystem::path root = WriteEffectBenchFolder();
    const std::vector<std::string> files = FindEffectFiles("shader", false);
    if (files.size() != 1) {
        state.SkipWithError("no effect file");
        std::filesystem::remove_all(root);
        return;
    }
    NiD3DXEffectShaderLibrary::StaticInit();
    for (auto _ : state) {
        NiD3DXEffectFile* file = nullptr;
        if (!NiD3DXEffectFactory::CompileEffectFile(files[0].c_str(), file)) {
            state.SkipWithError("does not compile");
            break;
        }
        benchmark::DoNotOptimize(file->IsParsed());
        delete file;
    }
    NiD3DXEffectShaderLibrary::StaticShutdown();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_D3DXEffectCompileDemoFileWithoutDevice)->Unit(benchmark::kMillisecond);

} // namespace
