// The input-method bus's frame step while nothing happens (the goal is under 20 µs a
// frame): with a bus (the scripted service on a private bus) and without one.

#include "platform/ImeBus.h"
#include "platform/KeyboardFocus.h"
#include "tests/support/PrivateImeBus.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ImeBusIdlePoll(benchmark::State& state) {
    PrivateImeBus bus;
    if (!bus.Start() || !platform::StartImeBus(bus.GetAddress())) {
        state.SkipWithError(bus.GetError().empty() ? "no input context" : bus.GetError().c_str());
        return;
    }
    platform::SetImeBusFocus(true);
    for (auto _ : state) {
        platform::PollImeBus();
    }
    platform::StopImeBus();
}
BENCHMARK(BM_ImeBusIdlePoll)->Unit(benchmark::kMicrosecond);

void BM_ImeBusPollWithoutBus(benchmark::State& state) {
    platform::StopImeBus();
    for (auto _ : state) {
        platform::PollImeBus();
    }
}
BENCHMARK(BM_ImeBusPollWithoutBus)->Unit(benchmark::kMicrosecond);

} // namespace
