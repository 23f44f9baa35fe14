// The start-up parse of a shader folder of text shaders: 50 files of about 2 KB each,
// parsed and stored as binary files in the cache, and the parse of one file in memory.

#include "engine/shaders/NSFFileLoader.h"
#include "engine/shaders/NSFParser.h"
#include "platform/PathResolver.h"
#include "tools/demodata/DemoShaders.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// Swallows the parser's messages, so that printing them is not part of the measured time.
void DiscardNSFBenchOutput(const char*, std::size_t) {}

// The terrain shader under a name of its own, padded with a comment to `size` bytes.
std::string NSFBenchSource(int index, std::size_t size) {
    std::string text = kDemoTerrainShaderSource;
    const std::string name = "RkTerrain" + std::to_string(index);
    // The 9 is the length of "RkTerrain"; only its first occurrence is renamed, so index 7 gives
    // "RkTerrain7" there.
    text.replace(text.find("RkTerrain"), 9, name);
    if (text.size() < size) {
        // The 4 covers the "// " and the newline: a text of 1,500 bytes gets 3 + 544 + 1 more and
        // ends at exactly 2,048.
        text += "// " + std::string(size - text.size() - 4, '-') + "\n";
    }
    return text;
}

// Writes the 50 sources once, then parses the whole folder in each pass with the cache, the data
// root and the parser output redirected; the cache variable and the output function are put back
// afterwards.
void BM_NSFParseStartupFolder(benchmark::State& state) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("nsf_bench_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root / "shader");
    for (int i = 0; i < 50; ++i) {
        std::ofstream(root / "shader" / ("Shader" + std::to_string(i) + ".nsf"))
            << NSFBenchSource(i, 2048);
    }
    const char* previousCache = std::getenv("XDG_CACHE_HOME");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string savedCache = previousCache ? previousCache : "";
    // The cache lies under the scratch folder, so the user's own cache is left alone and
    // remove_all clears both together.
    setenv("XDG_CACHE_HOME", (root / "cache").string().c_str(), 1);
    platform::PathResolver::Instance().SetDataRoot(root.string());
    const NSFOutputFunction previous = SetNSFOutputFunction(&DiscardNSFBenchOutput);
    for (auto _ : state) {
        const std::uint32_t written = RunNSFParser(nullptr, nullptr, "shader\\", true);
        // Each pass must write all 50 again; a pass that did less work would otherwise show up as
        // a faster time.
        if (written != 50) {
            state.SkipWithError("not every shader was written");
            break;
        }
    }
    SetNSFOutputFunction(previous);
    // The pointer is only tested here, to tell a variable that was unset from one that was set but
    // empty.
    if (previousCache) {
        setenv("XDG_CACHE_HOME", savedCache.c_str(), 1);
    } else {
        unsetenv("XDG_CACHE_HOME");
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_NSFParseStartupFolder)->Unit(benchmark::kMillisecond);

void BM_NSFParseOneFileInMemory(benchmark::State& state) {
    const std::string text = NSFBenchSource(0, 2048);
    const NSFOutputFunction previous = SetNSFOutputFunction(&DiscardNSFBenchOutput);
    NiTPointerList<NSFParsedShader*> parsed;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NSFParseText("bench.nsf", text.data(), text.size(), parsed));
        // The list holds plain pointers, so the shaders are deleted by hand. GetNext moves the
        // position on before the delete, and RemoveAll then drops the stale pointers so the next
        // parse starts with an empty list.
        for (auto position = parsed.GetHeadPos(); position;) {
            delete parsed.GetNext(position);
        }
        parsed.RemoveAll();
    }
    SetNSFOutputFunction(previous);
    // Passes times text size lets the library report bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NSFParseOneFileInMemory);

} // namespace
