#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

#include <benchmark/benchmark.h>

namespace {

class Counted : public NiRefObject {};

// Taking and dropping a reference: the cost every smart-pointer copy pays.
void BM_NiPointerCopy(benchmark::State& state) {
    NiPointer<Counted> held = new Counted;
    for (auto _ : state) {
        NiPointer<Counted> copy = held;
        benchmark::DoNotOptimize(copy.Get());
    }
}
BENCHMARK(BM_NiPointerCopy);

} // namespace
