// The screen effects per frame at 640 x 480 on the OpenGL device over llvmpipe with two
// threads (what a machine without a graphics card pays): a frame of four blocks drawn
// through the chain with no effect, with glow, after-image, depth of field or haze (with
// a haze source of one square; the depth of field with the demo data's mask, as in the
// game). The smallest block moves every frame, so that "none" is a frame drawn and shown
// like the others, and every frame is drawn whole. Goals: glow
// within 5 ms of a frame, each other effect within 3 ms (compare with "none"). Beside the
// time a frame takes, "process_cpu_ms" is the CPU of all the process's threads a frame
// (the rasterizer's included): on a busy machine the time swings with the other work,
// the CPU much less. And the chain's own cost with nothing enabled, on the recording
// null device: within 0.05 ms of CPU a frame.

#include "bench/BenchBrief.h"
#include "effects/CHazeScreenEffect.h"
#include "effects/ScreenEffectMgr.h"
#include "effects/ScreenOverlayQuad.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/geometry/NiScreenElementsData.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/shaders/NiD3DXEffectShaderLibrary.h"
#include "platform/D3D9GlDevice.h"
#include "platform/D3D9NullDevice.h"
#include "platform/PathResolver.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoScreenEffects.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The CPU time of every thread of this process so far.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The demo data, made once for every benchmark.
const std::vector<DemoFile>& DemoFiles() {
    static const std::vector<DemoFile> files = BuildDemoData();
    return files;
}

constexpr std::uint32_t kScreenBenchWidth = 640;
constexpr std::uint32_t kScreenBenchHeight = 480;
// No effect: the chain leaves the frame alone.
constexpr std::int32_t kNoEffect = -1;

class ScreenEffectBenchRoom {
public:
    explicit ScreenEffectBenchRoom(bool bGl) {
        m_kRoot = std::filesystem::temp_directory_path() /
                  ("screen_effect_bench_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(m_kRoot / "shader");
        std::ofstream(m_kRoot / "shader" / kDemoScreenEffectsFile) << kDemoScreenEffects;
        // The depth of field's mask of the demo data, as in the game.
        for (const DemoFile& file : DemoFiles()) {
            if (file.m_kPath == "ResEffect/MaskMap01.dds") {
                std::filesystem::create_directories(m_kRoot / "ResEffect");
                std::ofstream(m_kRoot / "ResEffect" / "MaskMap01.dds", std::ios::binary)
                    .write(reinterpret_cast<const char*>(file.m_kBytes.data()),
                           static_cast<std::streamsize>(file.m_kBytes.size()));
            }
        }
        platform::PathResolver::Instance().SetDataRoot(m_kRoot.string());
        NiMainInit();
        NiGeometryInit();
        NiDX9Renderer::StartupLibrary();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        HWND hWindow = reinterpret_cast<HWND>(0x5000);
        if (bGl) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            setenv("LP_NUM_THREADS", "2", 0);
            m_hWindow = platform::CreateRenderWindow("bench", kScreenBenchWidth, kScreenBenchHeight);
            hWindow = m_hWindow;
            platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
        } else {
            auto modes = std::make_shared<platform::FakeDisplayModeSource>();
            const D3DDISPLAYMODE mode{kScreenBenchWidth, kScreenBenchHeight, 60, D3DFMT_X8R8G8B8};
            modes->AddAdapter(mode, {mode});
            platform::SetDirect3DBackEnd(platform::MakeNullDirect3DCreate9(platform::D3D9NullSetup{
                *platform::FindD3D9NullProfile("modern"), modes, nullptr}));
        }
        if (hWindow) {
            m_spRenderer = NiDX9Renderer::Create(0, 0, 0, hWindow, hWindow);
        }
        if (m_spRenderer && bGl) {
            // Every frame is drawn whole, as in a game whose camera moves: the device would
            // otherwise draw a frame without effects again only round the moved square, and
            // "none" would not be the frame the effects are compared with.
            platform::SetGlClippedRedraw(m_spRenderer->GetD3DDevice(), false);
            NiD3DXEffectShaderLibrary::StaticInit();
            m_bEffectLibrary = true;
            NiShaderFactory::SetLibraryCreateCallback(&LoadFXShaderLibrary);
            const char* folders[] = {"shader\\"};
            NiShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 1, folders, true);
        }
        const float blocks[4][7] = {{0.0f, 0.0f, 1.0f, 1.0f, 0.05f, 0.08f, 0.25f},
                                    {0.1f, 0.15f, 0.3f, 0.3f, 0.9f, 0.2f, 0.1f},
                                    {0.55f, 0.55f, 0.35f, 0.3f, 0.2f, 0.8f, 0.3f},
                                    {0.2f, 0.65f, 0.08f, 0.1f, 1.0f, 1.0f, 1.0f}};
        for (const auto& b : blocks) {
            NiPointer<NiScreenElements> quad = BuildOverlayQuad(0, 0);
            quad->GetScreenData()->SetRectangle(0, b[0], b[1], b[2], b[3]);
            SetOverlayQuadColor(*quad, NiColorA(b[4], b[5], b[6], 1.0f));
            quad->Update(0.0f);
            m_kScene.push_back(quad);
        }
    }

    ~ScreenEffectBenchRoom() {
        ScreenEffectMgr::Destroy();
        m_kScene.clear();
        m_spHazeScene = nullptr;
        m_spHazeCamera = nullptr;
        NiShaderFactory::ReleaseAllShaders();
        m_spRenderer = nullptr;
        if (m_bEffectLibrary) {
            NiD3DXEffectShaderLibrary::StaticShutdown();
        }
        NiImageConverter::SetImageConverter(nullptr);
        NiDX9Renderer::ShutdownLibrary();
        platform::SetDirect3DBackEnd({});
        if (m_hWindow) {
            platform::DestroyRenderWindow(m_hWindow);
        }
        NiGeometryShutdown();
        NiMainShutdown();
        std::error_code ignored;
        std::filesystem::remove_all(m_kRoot, ignored);
    }

    bool IsReady() const { return m_spRenderer != nullptr; }

    bool Enable(std::int32_t kind) {
        if (kind == kNoEffect) {
            return true;
        }
        CScreenEffect* effect = ScreenEffectMgr::GetInstance()->FindByKind(kind);
        if (!effect || !effect->SetEnabled(true)) {
            return false;
        }
        if (auto* haze = dynamic_cast<CHazeScreenEffect*>(effect)) {
            auto* positions = new NiPoint3[4]{NiPoint3(-0.5f, -0.5f, 0.0f), NiPoint3(0.5f, -0.5f, 0.0f),
                                              NiPoint3(0.5f, 0.5f, 0.0f), NiPoint3(-0.5f, 0.5f, 0.0f)};
            auto* coords = new NiPoint2[4]{NiPoint2(0.0f, 1.0f), NiPoint2(1.0f, 1.0f),
                                           NiPoint2(1.0f, 0.0f), NiPoint2(0.0f, 0.0f)};
            auto* triangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
            NiPointer<NiTriShape> square = new NiTriShape(
                new NiTriShapeData(4, positions, nullptr, nullptr, coords, 1, 0, 2, triangles));
            square->AddProperty(new NiTexturingProperty());
            m_spHazeScene = new NiNode;
            m_spHazeScene->AttachChild(square);
            m_spHazeScene->UpdateProperties();
            m_spHazeScene->Update(0.0f);
            m_spRenderer->PrecacheGeometry(square);
            m_spHazeCamera = new NiCamera;
            m_spHazeCamera->Update(0.0f);
            haze->SetHazeSource(m_spHazeScene, m_spHazeCamera);
        }
        return true;
    }

    // One whole frame: the blocks through the chain into the back buffer, presented.
    void Frame() {
        // The small square moves a step each frame, as things in a game do: the device
        // shows a frame it has seen before at almost no cost, which would make "none" no
        // measure of a frame.
        m_iFrame = (m_iFrame + 1) % 64;
        NiScreenElements& square = *m_kScene.back();
        square.GetScreenData()->SetRectangle(0, 0.2f + 0.01f * static_cast<float>(m_iFrame),
                                             0.65f, 0.08f, 0.1f);
        m_spRenderer->BeginFrame();
        m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(), 7);
        ScreenEffectMgr* effects = ScreenEffectMgr::GetInstance();
        effects->BeginScene();
        for (const auto& block : m_kScene) {
            DrawOverlayQuad(*block, m_spRenderer);
        }
        effects->ApplyEffects();
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
    }

    NiDX9Renderer* Renderer() const { return m_spRenderer; }

private:
    std::filesystem::path m_kRoot;
    HWND m_hWindow = nullptr;
    NiDX9RendererPtr m_spRenderer;
    bool m_bEffectLibrary = false;
    std::vector<NiPointer<NiScreenElements>> m_kScene;
    NiNodePtr m_spHazeScene;
    NiCameraPtr m_spHazeCamera;
    int m_iFrame = 0;
};

void BM_ScreenEffectFrameGl(benchmark::State& state) {
    ScreenEffectBenchRoom room(true);
    if (!room.IsReady() || !room.Enable(static_cast<std::int32_t>(state.range(0)))) {
        state.SkipWithError("no OpenGL renderer or the effect stays off");
        return;
    }
    room.Frame();
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        room.Frame();
    }
    // The rasterizer's threads work for the frame too: the CPU of the whole process a
    // frame, which a loaded machine changes far less than the time a frame takes.
    state.counters["process_cpu_ms"] = benchmark::Counter(
        (ProcessCpuSeconds() - cpuBefore) * 1e3 / static_cast<double>(state.iterations()));
}
// Kinds: -1 none, 2 glow, 7 after-image, 6 depth of field, 1 haze.
BENCHMARK(BM_ScreenEffectFrameGl)
    ->ArgName("kind")
    ->Arg(kNoEffect)
    ->Arg(CPostProcessEffect::KIND_GLOW)
    ->Arg(CPostProcessEffect::KIND_AFTER_IMAGE)
    ->Arg(CPostProcessEffect::KIND_DEPTH_OF_FIELD)
    ->Arg(CPostProcessEffect::KIND_HAZE)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(BenchAmount(60, 2));

// BeginScene and ApplyEffects with nothing enabled, inside a frame of the null device.
void BM_ScreenEffectChainIdle(benchmark::State& state) {
    ScreenEffectBenchRoom room(false);
    if (!room.IsReady()) {
        state.SkipWithError("no renderer");
        return;
    }
    ScreenEffectMgr* effects = ScreenEffectMgr::GetInstance();
    NiDX9Renderer* renderer = room.Renderer();
    renderer->BeginFrame();
    renderer->BeginUsingRenderTargetGroup(renderer->GetDefaultRenderTargetGroup(), 7);
    for (auto _ : state) {
        effects->BeginScene();
        effects->ApplyEffects();
        benchmark::ClobberMemory();
    }
    renderer->EndUsingRenderTargetGroup();
    renderer->EndFrame();
    renderer->DisplayFrame();
}
BENCHMARK(BM_ScreenEffectChainIdle)->Unit(benchmark::kMicrosecond);

} // namespace
