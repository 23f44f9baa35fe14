// The render-state manager's caches over the recording null device: 10,000 sets of which
// only some change the state. Reported per run: the device calls forwarded for the 10,000
// sets, which must equal the real changes (the run fails otherwise), and the time per set.
// Render states, texture-stage states, sampler states, and a whole property state applied
// again and again (after the first time nothing reaches the device). The "ns_per_set"
// counter prints with the unit "s": its number is nanoseconds.

#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiPropertyState.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/D3D9NullDevice.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kSets = 10000;

// A renderer on the null device's "modern" profile for the length of one benchmark.
class StateBenchRenderer {
public:
    StateBenchRenderer() {
        NiMainInit();
        NiDX9Renderer::StartupLibrary();
        auto modes = std::make_shared<platform::FakeDisplayModeSource>();
        const D3DDISPLAYMODE mode{1024, 768, 60, D3DFMT_X8R8G8B8};
        modes->AddAdapter(mode, {mode});
        platform::SetDirect3DBackEnd(platform::MakeNullDirect3DCreate9(
            platform::D3D9NullSetup{*platform::FindD3D9NullProfile("modern"), modes, m_spLog}));
        const auto window = reinterpret_cast<HWND>(0x5000);
        m_spRenderer = NiDX9Renderer::Create(0, 0, 0, window, window);
        m_spLog->Clear();
    }
    ~StateBenchRenderer() {
        m_spRenderer = nullptr;
        NiDX9Renderer::ShutdownLibrary();
        platform::SetDirect3DBackEnd({});
        NiMainShutdown();
    }
    NiDX9RenderState* State() const {
        return m_spRenderer ? m_spRenderer->GetRenderState() : nullptr;
    }
    // Device calls since the last call, and forgets them.
    std::size_t TakeCalls() {
        const std::size_t calls = m_spLog->GetLines().size();
        m_spLog->Clear();
        return calls;
    }

private:
    std::shared_ptr<platform::D3D9CallLog> m_spLog = std::make_shared<platform::D3D9CallLog>();
    NiDX9RendererPtr m_spRenderer;
};

// Values where one set in `period` differs from the one before (the first always does).
std::vector<std::uint32_t> Values(std::uint32_t period, std::uint32_t& changes) {
    std::vector<std::uint32_t> values(kSets);
    changes = 0;
    std::uint32_t value = 1000;
    for (std::uint32_t i = 0; i < kSets; ++i) {
        if (i % period == 0) {
            ++value;
            ++changes;
        }
        values[i] = value;
    }
    return values;
}

template <class Set> void RunSets(benchmark::State& state, Set set) {
    StateBenchRenderer renderer;
    NiDX9RenderState* rs = renderer.State();
    if (!rs) {
        state.SkipWithError("no renderer");
        return;
    }
    std::uint32_t changes = 0;
    const std::vector<std::uint32_t> values =
        Values(static_cast<std::uint32_t>(state.range(0)), changes);
    std::size_t forwarded = 0;
    for (auto _ : state) {
        for (std::uint32_t value : values) {
            set(rs, value);
        }
        forwarded = renderer.TakeCalls();
        // Start the next run from another value so its first set is a change again.
        set(rs, 0);
        renderer.TakeCalls();
        if (forwarded != changes) {
            state.SkipWithError("device calls differ from the real changes");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSets);
    state.counters["forwarded_per_10k"] = static_cast<double>(forwarded);
    state.counters["changes_per_10k"] = static_cast<double>(changes);
    state.counters["ns_per_set"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSets * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RenderStateSets(benchmark::State& state) {
    RunSets(state, [](NiDX9RenderState* rs, std::uint32_t value) {
        rs->SetRenderState(D3DRS_ALPHAREF, value);
    });
}
BENCHMARK(BM_RenderStateSets)->Arg(1)->Arg(100)->Arg(10000);

void BM_TextureStageStateSets(benchmark::State& state) {
    RunSets(state, [](NiDX9RenderState* rs, std::uint32_t value) {
        rs->SetTextureStageState(3, D3DTSS_BUMPENVLSCALE, value);
    });
}
BENCHMARK(BM_TextureStageStateSets)->Arg(100)->Arg(10000);

void BM_SamplerStateSets(benchmark::State& state) {
    RunSets(state, [](NiDX9RenderState* rs, std::uint32_t value) {
        rs->SetSamplerState(5, 7, value, true); // mip bias, with the saved value kept
    });
}
BENCHMARK(BM_SamplerStateSets)->Arg(100)->Arg(10000);

// A whole property state (nine properties, about twenty states) applied over and over:
// after the first application nothing reaches the device.
void BM_ApplyPropertyState(benchmark::State& state) {
    StateBenchRenderer renderer;
    NiDX9RenderState* rs = renderer.State();
    if (!rs) {
        state.SkipWithError("no renderer");
        return;
    }
    NiPointer<NiPropertyState> properties = new NiPropertyState;
    rs->ApplyPropertyState(properties);
    renderer.TakeCalls();
    for (auto _ : state) {
        rs->ApplyPropertyState(properties);
    }
    if (renderer.TakeCalls() != 0) {
        state.SkipWithError("a repeated property state reached the device");
    }
    state.counters["ns_per_apply"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ApplyPropertyState);

} // namespace
