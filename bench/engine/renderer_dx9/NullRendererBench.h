#pragma once
// What the renderer benchmarks share: a renderer on the recording null device (1024 x 768,
// the "modern" profile, with or without vertex blending) and a textured unit quad.

#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiSystem.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/D3D9NullDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace bench_renderer {

class NullRenderer {
public:
    explicit NullRenderer(bool vertexBlending) {
        // The engine's start-up as the program runs it (its heap policy included).
        NiSystemInit();
        NiMainInit();
        NiDX9Renderer::StartupLibrary();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        auto modes = std::make_shared<platform::FakeDisplayModeSource>();
        const D3DDISPLAYMODE mode{1024, 768, 60, D3DFMT_X8R8G8B8};
        modes->AddAdapter(mode, {mode});
        platform::D3D9NullProfile profile = *platform::FindD3D9NullProfile("modern");
        if (!vertexBlending) {
            profile.m_kCaps.MaxVertexBlendMatrices = 0;
        }
        platform::SetDirect3DBackEnd(
            platform::MakeNullDirect3DCreate9(platform::D3D9NullSetup{profile, modes, nullptr}));
        const auto window = reinterpret_cast<HWND>(0x5000);
        m_spRenderer = NiDX9Renderer::Create(0, 0, 0, window, window);
    }
    ~NullRenderer() {
        m_spRenderer = nullptr;
        NiImageConverter::SetImageConverter(nullptr);
        NiDX9Renderer::ShutdownLibrary();
        platform::SetDirect3DBackEnd({});
        NiMainShutdown();
        NiSystemShutdown();
    }
    NiDX9Renderer* Get() const { return m_spRenderer; }
    bool Begin() {
        return m_spRenderer->BeginFrame() && m_spRenderer->BeginUsingRenderTargetGroup(
                                                 m_spRenderer->GetDefaultRenderTargetGroup(), 0);
    }
    void End() {
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
    }
    // One frame of the shapes first (it packs them), then one frame per iteration; false
    // (the benchmark skipped) when no frame can begin.
    bool RenderFrames(benchmark::State& state, const std::vector<NiPointer<NiTriShape>>& shapes,
                      NiPropertyState* properties, NiDynamicEffectState* effects) {
        if (!Begin()) {
            state.SkipWithError("no frame");
            return false;
        }
        RenderShapes(shapes, properties, effects);
        End();
        for (auto _ : state) {
            Begin();
            RenderShapes(shapes, properties, effects);
            End();
        }
        return true;
    }

private:
    void RenderShapes(const std::vector<NiPointer<NiTriShape>>& shapes, NiPropertyState* properties,
                      NiDynamicEffectState* effects) {
        for (const auto& shape : shapes) {
            m_spRenderer->RenderShape(shape, properties, effects);
        }
    }

    NiDX9RendererPtr m_spRenderer;
};

// One timed frame an iteration: `update` (time), then `render` () inside a frame of the
// renderer, the clock going on by a sixtieth of a second from `time`. The mean frame goes
// into the counters "frame_ms" and "goal_ratio" (against the goal in milliseconds).
template <class Update, class Render>
void TimeFrames(benchmark::State& state, NullRenderer& renderer, float time, double goalMs,
                Update update, Render render) {
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        update(time);
        if (renderer.Begin()) {
            render();
            renderer.End();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        time += 1.0f / 60.0f;
    }
    const double frameMs = 1000.0 * seconds / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["goal_ratio"] = frameMs / goalMs;
}

inline NiPointer<NiTriShape> MakeQuad(float x) {
    auto* positions = new NiPoint3[4]{{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}, {x + 1, 1, 0}};
    auto* normals = new NiPoint3[4]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    auto* uvs = new NiPoint2[4]{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    auto* list = new std::uint16_t[6]{0, 1, 2, 2, 1, 3};
    auto* data = new NiTriShapeData(4, positions, normals, nullptr, uvs, 1, 0, 2, list);
    data->SetConsistency(NiGeometryData::STATIC);
    return new NiTriShape(data);
}

} // namespace bench_renderer
