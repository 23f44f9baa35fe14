// Container hot paths: pooled list add/remove against heap nodes and std::list, and
// string-map look-ups against std::unordered_map. Times are per operation.

#include "engine/core/NiTPointerList.h"
#include "engine/core/NiTStringMap.h"

#include <benchmark/benchmark.h>

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// One operation = one add plus one remove, over a list kept `range(0)` long, so the
// pool's free list and the list links are both exercised.
template <class List> void ListAddRemove(benchmark::State& state) {
    List list;
    int values[64] = {};
    for (int64_t i = 0; i < state.range(0); ++i) {
        list.AddTail(&values[i % 64]);
    }
    int64_t i = 0;
    for (auto _ : state) {
        list.AddTail(&values[i++ & 63]);
        benchmark::DoNotOptimize(list.RemoveHead());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_NiTPointerListAddRemove(benchmark::State& state) {
    ListAddRemove<NiTPointerList<int*>>(state);
}
void BM_NiTListAddRemove(benchmark::State& state) {
    ListAddRemove<NiTList<int*>>(state);
}

void BM_StdListAddRemove(benchmark::State& state) {
    std::list<int*> list;
    int values[64] = {};
    for (int64_t i = 0; i < state.range(0); ++i) {
        list.push_back(&values[i % 64]);
    }
    int64_t i = 0;
    for (auto _ : state) {
        list.push_back(&values[i++ & 63]);
        benchmark::DoNotOptimize(list.front());
        list.pop_front();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_NiTPointerListAddRemove)->Arg(16)->Arg(4096);
BENCHMARK(BM_NiTListAddRemove)->Arg(16)->Arg(4096);
BENCHMARK(BM_StdListAddRemove)->Arg(16)->Arg(4096);

// Class-name-like keys, as the loader registry and the scene look-ups use.
std::vector<std::string> MakeKeys(int64_t count) {
    std::vector<std::string> keys;
    for (int64_t i = 0; i < count; ++i) {
        keys.push_back("NiClassName" + std::to_string(i * 7919));
    }
    return keys;
}

// One operation = one successful look-up; keys are distinct buffers from the stored ones.
void BM_NiTStringMapLookup(benchmark::State& state) {
    const std::vector<std::string> keys = MakeKeys(state.range(0));
    NiTStringPointerMap<int> map(static_cast<unsigned int>(state.range(1)));
    for (size_t i = 0; i < keys.size(); ++i) {
        map.SetAt(keys[i].c_str(), static_cast<int>(i));
    }
    const std::vector<std::string> probes = keys;
    size_t i = 0;
    for (auto _ : state) {
        int value = 0;
        benchmark::DoNotOptimize(map.Lookup(probes[i].c_str(), value));
        benchmark::DoNotOptimize(value);
        i = (i + 1) % probes.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StdUnorderedMapLookup(benchmark::State& state) {
    const std::vector<std::string> keys = MakeKeys(state.range(0));
    std::unordered_map<std::string, int> map;
    for (size_t i = 0; i < keys.size(); ++i) {
        map.emplace(keys[i], static_cast<int>(i));
    }
    const std::vector<std::string> probes = keys;
    size_t i = 0;
    for (auto _ : state) {
        auto found = map.find(probes[i]);
        benchmark::DoNotOptimize(found);
        i = (i + 1) % probes.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// 37 buckets is the usual size; with many keys the fixed bucket count shows.
BENCHMARK(BM_NiTStringMapLookup)->Args({30, 37})->Args({500, 37})->Args({500, 521});
BENCHMARK(BM_StdUnorderedMapLookup)->Arg(30)->Arg(500);

} // namespace
