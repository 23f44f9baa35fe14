// Loading the demo shader folder into the binary shader library: the folder walk, the
// file reads and the library description, per folder.

#include "engine/shaders/NSBShaderLibrary.h"
#include "platform/PathResolver.h"
#include "tools/demodata/DemoShaders.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// Times the creation and the release of one library per pass; the folder with one binary shader
// and two vertex programs is written once, ahead of the loop, so writing it costs nothing in the
// result.
void BM_NSBLoadDemoShaderFolder(benchmark::State& state) {
    // The random suffix gives each run a folder of its own, so two runs at once do not overwrite
    // or remove each other's files.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("nsb_bench_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root / "shader");
    const std::vector<std::uint8_t> bytes = DemoBinaryShader();
    std::ofstream(root / "shader" / "RkDemoBlend.nsb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(root / "shader" / "RkLine.vsh") << kDemoLineProgram;
    std::ofstream(root / "shader" / "RkAniLine.vsh") << kDemoAniLineProgram;
    // Has to come before Create, which is given only the relative folder name.
    platform::PathResolver::Instance().SetDataRoot(root.string());
    const char* folders[] = {"shader\\"};
    for (auto _ : state) {
        NSBShaderLibraryPtr library = NSBShaderLibrary::Create(1, folders, true);
        benchmark::DoNotOptimize(library.Get());
        if (!library) {
            state.SkipWithError("no library");
            break;
        }
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_NSBLoadDemoShaderFolder);

} // namespace
