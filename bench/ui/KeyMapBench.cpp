// The key map's per-frame dispatch: 100 bindings (keys with and without modifiers, held
// and edge triggers, mouse buttons) looked at every frame against a keyboard and a mouse
// whose state changes from frame to frame, the fired actions queued to a framework and
// drained.

#include "app/RkFrameWork.h"
#include "engine/devices/NiInputKeyboard.h"
#include "engine/devices/NiInputMouse.h"
#include "ui/KeyMap.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

class KeyMapBenchKeyboard : public NiInputKeyboard {
public:
    // Two frames: every third key code from `first` held, then from `first` + 1.
    explicit KeyMapBenchKeyboard(std::uint32_t uiFirst) : NiInputKeyboard(nullptr) {
        for (std::uint32_t uiFrame = 0; uiFrame < 2; ++uiFrame) {
            StorePreviousState();
            for (std::uint32_t uiKey = 1; uiKey < 128; ++uiKey) {
                SetKey(uiKey, (uiKey + uiFirst + uiFrame) % 3 == 0);
            }
        }
    }
};

class KeyMapBenchMouse : public NiInputMouse {
public:
    // Even buttons went down with Alt held, odd ones were released (or the other way).
    explicit KeyMapBenchMouse(std::uint32_t uiPhase) : NiInputMouse(nullptr) {
        for (std::uint32_t i = 0; i < BUTTON_COUNT; ++i) {
            if ((uiPhase + i) % 2 == 0) {
                m_akButtons[i].Press(255, 0x400);
            } else {
                m_akButtons[i].Press(255, 0);
                m_akButtons[i].Release();
            }
        }
    }
};

class KeyMapBenchFrameWork : public RkFrameWork {
public:
    void HandleMessage(std::int32_t, std::intptr_t, std::intptr_t) override { ++m_uiActions; }
    std::uint64_t m_uiActions = 0;
};

void BM_KeyMapDispatch(benchmark::State& state) {
    KeyMapBenchFrameWork kOwner;
    KeyMapPtr spMap = new KeyMap;
    spMap->SetOwner(&kOwner);
    const auto iBindings = static_cast<std::int32_t>(state.range(0));
    for (std::int32_t i = 0; i < iBindings; ++i) {
        if (i % 10 == 9) {
            spMap->SetMouseBinding(i, i % 8, i % 3, i % 20 == 9 ? 4 : 0, 0);
        } else {
            spMap->SetKey(i, 1 + i % 100, i % 3, i % 4 == 0 ? 0x40u : 0u, i % 2);
        }
    }
    // The input of three different frames, prepared once, taken in turn.
    NiPointer<KeyMapBenchKeyboard> aspKeyboards[3] = {
        new KeyMapBenchKeyboard(0), new KeyMapBenchKeyboard(1), new KeyMapBenchKeyboard(2)};
    NiPointer<KeyMapBenchMouse> aspMice[2] = {new KeyMapBenchMouse(0), new KeyMapBenchMouse(1)};
    std::uint32_t uiFrame = 0;
    for (auto _ : state) {
        spMap->Update(aspKeyboards[uiFrame % 3], aspMice[uiFrame % 2]);
        kOwner.DispatchQueuedMessages();
        ++uiFrame;
    }
    benchmark::DoNotOptimize(kOwner.m_uiActions);
    state.counters["actions/frame"] =
        benchmark::Counter(static_cast<double>(kOwner.m_uiActions) / static_cast<double>(uiFrame));
}
BENCHMARK(BM_KeyMapDispatch)->Arg(100);

} // namespace
