// Texture upload speed on the null device (real memory behind every lock, so the cost is
// the renderer's own: format choice, conversion, mip chain and level copies): a 1024 x 1024
// RGBA texture with its mip chain, given ready or built on upload, and the loading-screen
// picture (a 1024 x 768 32-bit TGA) loaded from its file through the image converter and
// read straight into a device texture.

#include "bench/BenchBrief.h"
#include "bench/BenchMedian.h"
#include "bench/engine/renderer_dx9/NullRendererBench.h"
#include "engine/core/NiSourceTexture.h"
#include "tests/support/TestTempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench_renderer::NullRenderer;

NiTexture::FormatPrefs Prefs(std::uint32_t mip) {
    NiTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = 2; // 32-bit colour
    prefs.m_eAlphaFmt = 2;    // smooth alpha
    prefs.m_eMipMapped = mip;
    return prefs;
}

NiPixelDataPtr Picture(std::uint32_t width, std::uint32_t height, const NiPixelFormat& format,
                       std::uint32_t levels) {
    NiPixelDataPtr image = new NiPixelData(width, height, format, levels, 1);
    for (std::uint32_t level = 0; level < image->GetNumMipmapLevels(); ++level) {
        std::uint8_t* bytes = image->GetPixels(level, 0);
        for (std::uint32_t i = 0; i < image->GetSizeInBytes(level); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 7 + level);
        }
    }
    return image;
}

void Upload(benchmark::State& state, const NiPixelDataPtr& image, std::uint32_t mip) {
    const NullRenderer renderer(true);
    if (!renderer.Get()) {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state) {
        NiSourceTexturePtr texture = NiSourceTexture::CreateFromPixelData(image, Prefs(mip));
        benchmark::DoNotOptimize(texture->GetRendererData());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            image->GetTotalSizeInBytes());
}

// The chain comes with the image, already in the device's format.
void BM_UploadRgba1024ReadyChain(benchmark::State& state) {
    static const NiPixelDataPtr image = Picture(1024, 1024, NiPixelFormat::BGRA8888, 0);
    Upload(state, image, NiTexture::MIP_YES);
}
BENCHMARK(BM_UploadRgba1024ReadyChain)->Unit(benchmark::kMillisecond);

// One RGBA level: converted and the chain built on upload.
void BM_UploadRgba1024BuiltChain(benchmark::State& state) {
    static const NiPixelDataPtr image = Picture(1024, 1024, NiPixelFormat::RGBA32, 1);
    Upload(state, image, NiTexture::MIP_YES);
}
BENCHMARK(BM_UploadRgba1024BuiltChain)->Unit(benchmark::kMillisecond);

using TextureUploadClock = std::chrono::steady_clock;

double TextureUploadSecondsSince(TextureUploadClock::time_point start) {
    return std::chrono::duration<double>(TextureUploadClock::now() - start).count();
}

// Times of a path and of what it is held against, taken in turn in every iteration; the
// medians keep a stray slow round (the machine is shared) from deciding the ratio.
struct TextureUploadTimes {
    std::vector<double> m_kPath;
    std::vector<double> m_kPeer;

    double PathMs() const { return BenchMedian(m_kPath) * 1000.0; }
    double PeerMs() const { return BenchMedian(m_kPeer) * 1000.0; }
    double Ratio() const { return PeerMs() > 0.0 ? PathMs() / PeerMs() : 0.0; }
};

// The plain C peer of a chain built on upload: the top level's channels swapped from RGBA
// to BGRA into a buffer, then each level box-filtered from the one above, in buffers kept
// from one call to the next.
void PlainMipChain(const std::uint8_t* rgba, std::uint32_t size, std::vector<std::uint8_t>& chain) {
    std::size_t total = 0;
    for (std::uint32_t side = size; side > 0; side /= 2) {
        total += std::size_t{side} * side * 4;
    }
    chain.resize(total);
    std::uint8_t* level = chain.data();
    for (std::size_t i = 0; i < std::size_t{size} * size; ++i) {
        level[4 * i + 0] = rgba[4 * i + 2];
        level[4 * i + 1] = rgba[4 * i + 1];
        level[4 * i + 2] = rgba[4 * i + 0];
        level[4 * i + 3] = rgba[4 * i + 3];
    }
    for (std::uint32_t side = size; side > 1; side /= 2) {
        std::uint8_t* next = level + std::size_t{side} * side * 4;
        const std::uint32_t half = side / 2;
        for (std::uint32_t y = 0; y < half; ++y) {
            const std::uint8_t* top = level + std::size_t{2 * y} * side * 4;
            const std::uint8_t* bottom = top + std::size_t{side} * 4;
            for (std::uint32_t x = 0; x < half * 4; ++x) {
                const std::uint32_t at = (x / 4) * 8 + x % 4;
                next[std::size_t{y} * half * 4 + x] = static_cast<std::uint8_t>(
                    (top[at] + top[at + 4] + bottom[at] + bottom[at + 4]) >> 2);
            }
        }
        level = next;
    }
}

// The same upload against the plain loop, measured in turn in every iteration: the chain
// built on upload must stay within twice the loop's time.
void BM_BuiltChainAgainstPlainLoop(benchmark::State& state) {
    static const NiPixelDataPtr image = Picture(1024, 1024, NiPixelFormat::RGBA32, 1);
    const NullRenderer renderer(true);
    if (!renderer.Get()) {
        state.SkipWithError("no renderer");
        return;
    }
    // One round of each first: the steady state is measured, not the heap's first growth.
    std::vector<std::uint8_t> chain;
    PlainMipChain(image->GetPixels(0, 0), 1024, chain);
    NiSourceTexture::CreateFromPixelData(image, Prefs(NiTexture::MIP_YES));
    TextureUploadTimes times;
    for (auto _ : state) {
        auto start = TextureUploadClock::now();
        {
            NiSourceTexturePtr texture =
                NiSourceTexture::CreateFromPixelData(image, Prefs(NiTexture::MIP_YES));
            benchmark::DoNotOptimize(texture->GetRendererData());
        }
        times.m_kPath.push_back(TextureUploadSecondsSince(start));
        start = TextureUploadClock::now();
        PlainMipChain(image->GetPixels(0, 0), 1024, chain);
        benchmark::DoNotOptimize(chain.data());
        times.m_kPeer.push_back(TextureUploadSecondsSince(start));
        state.SetIterationTime(times.m_kPath.back());
    }
    state.counters["peer_ms"] = times.PeerMs();
    state.counters["x_peer"] = times.Ratio();
    std::printf("mip chain built on upload: %.2f ms, plain loop %.2f ms, x%.2f (medians)\n",
                times.PathMs(), times.PeerMs(), times.Ratio());
    if (times.Ratio() > 2.0) {
        state.SkipWithError("the chain built on upload takes more than twice the plain loop");
    }
}
BENCHMARK(BM_BuiltChainAgainstPlainLoop)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchAmount(40, 1));

// "loading\NowLoading.TGA": 1024 x 768, 32 bits, bottom-up, in a folder of its own that
// goes at exit (after the path naming the file).
const std::string& LoadingScreenFile() {
    static const TestTempFolder folder("bench-texture");
    static const std::string path = [] {
        const std::string file = folder / "NowLoading.tga";
        std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 3, 32, 8};
        for (std::uint32_t i = 0; i < 1024u * 768u; ++i) {
            const std::uint32_t x = i % 1024;
            const std::uint32_t y = i / 1024;
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                       static_cast<std::uint8_t>(x + y), 0xFF});
        }
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return file;
    }();
    return path;
}

void LoadTga(benchmark::State& state, bool loadDirectly) {
    const NullRenderer renderer(true);
    if (!renderer.Get()) {
        state.SkipWithError("no renderer");
        return;
    }
    const std::string& file = LoadingScreenFile();
    for (auto _ : state) {
        NiSourceTexturePtr texture =
            NiSourceTexture::CreateFromFile(file.c_str(), Prefs(NiTexture::MIP_NO), loadDirectly);
        benchmark::DoNotOptimize(texture->GetRendererData());
    }
}

void BM_LoadLoadingScreenTga(benchmark::State& state) {
    LoadTga(state, false);
}
BENCHMARK(BM_LoadLoadingScreenTga)->Unit(benchmark::kMillisecond);

void BM_LoadLoadingScreenTgaDirectly(benchmark::State& state) {
    LoadTga(state, true);
}
BENCHMARK(BM_LoadLoadingScreenTgaDirectly)->Unit(benchmark::kMillisecond);

// Both ways in turn in every iteration (which one goes first alternates, so that neither
// always finds the other's leftovers in the caches): reading straight into the device
// texture must not be slower than going through the image converter.
void BM_LoadDirectlyAgainstConverter(benchmark::State& state) {
    const NullRenderer renderer(true);
    if (!renderer.Get()) {
        state.SkipWithError("no renderer");
        return;
    }
    const std::string& file = LoadingScreenFile();
    for (const bool directly : {true, false}) {
        NiSourceTexturePtr warm =
            NiSourceTexture::CreateFromFile(file.c_str(), Prefs(NiTexture::MIP_NO), directly);
    }
    TextureUploadTimes times;
    for (auto _ : state) {
        const bool directFirst = times.m_kPath.size() % 2 == 0;
        for (const bool directly : {directFirst, !directFirst}) {
            const auto start = TextureUploadClock::now();
            NiSourceTexturePtr texture =
                NiSourceTexture::CreateFromFile(file.c_str(), Prefs(NiTexture::MIP_NO), directly);
            benchmark::DoNotOptimize(texture->GetRendererData());
            texture = nullptr;
            (directly ? times.m_kPath : times.m_kPeer).push_back(TextureUploadSecondsSince(start));
        }
        state.SetIterationTime(times.m_kPath.back());
    }
    state.counters["converter_ms"] = times.PeerMs();
    state.counters["x_converter"] = times.Ratio();
    std::printf("loading picture read directly: %.2f ms, through the converter %.2f ms, x%.2f "
                "(medians)\n",
                times.PathMs(), times.PeerMs(), times.Ratio());
    if (times.Ratio() > 1.0) {
        state.SkipWithError("reading directly is slower than going through the converter");
    }
}
BENCHMARK(BM_LoadDirectlyAgainstConverter)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchAmount(40, 1));

} // namespace
