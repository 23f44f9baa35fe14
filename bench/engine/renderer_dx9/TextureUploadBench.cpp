// Texture upload speed on the null device (real memory behind every lock, so the cost is
// the renderer's own: format choice, conversion, mip chain and level copies): a 1024 x 1024
// RGBA texture with its mip chain, given ready or built on upload, and the loading-screen
// picture (a 1024 x 768 32-bit TGA) loaded from its file through the image converter and
// read straight into a device texture.

#include "engine/core/NiSourceTexture.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/D3D9NullDevice.h"
#include "tests/support/TestTempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The renderer over the null device, made once for all benchmarks.
NiDX9Renderer* Renderer() {
    static NiDX9RendererPtr renderer = [] {
        NiDX9Renderer::StartupLibrary();
        auto modes = std::make_shared<platform::FakeDisplayModeSource>();
        const D3DDISPLAYMODE desktop{1024, 768, 60, D3DFMT_X8R8G8B8};
        modes->AddAdapter(desktop, {desktop});
        platform::SetDirect3DBackEnd(platform::MakeNullDirect3DCreate9(
            platform::D3D9NullSetup{*platform::FindD3D9NullProfile("modern"), modes, nullptr}));
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        HWND window = reinterpret_cast<HWND>(0x5000);
        return NiDX9RendererPtr(NiDX9Renderer::Create(0, 0, 0, window, window));
    }();
    return renderer;
}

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
    if (!Renderer()) {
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
    if (!Renderer()) {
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

} // namespace
