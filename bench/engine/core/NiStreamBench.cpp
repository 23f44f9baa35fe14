// Loading a large object-heavy scene file: objects per second, beside the cost of merely
// reading the same bytes from memory (the floor any loader pays); saving the same tree,
// which must be at least as fast as loading it; and the load rate such a file must reach
// (5 million objects a second). The mesh-heavy file is measured beside the geometry.

#include "bench/BenchBrief.h"
#include "bench/engine/core/NiStreamBenchSupport.h"
#include "engine/core/NiExtraDataKinds.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiMemStream.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr unsigned int kStreamObjects = 20000;

// A tree of named nodes, eight children each, one extra data on every tenth node:
// 20,000 objects.
NiPointer<NiNode> MakeTree() {
    NiPointer<NiNode> root = new NiNode;
    unsigned int made = 1;
    std::vector<NiNode*> parents = {root};
    for (unsigned int i = 0; made < kStreamObjects; ++i) {
        auto* node = new NiNode;
        node->SetName(("node" + std::to_string(i)).c_str());
        node->SetTranslate(NiPoint3(static_cast<float>(i), 1.0f, 2.0f));
        parents[i / 8]->AttachChild(node);
        parents.push_back(node);
        ++made;
        if (i % 10 == 0 && made < kStreamObjects) {
            node->AddExtraData("id", new NiIntegerExtraData(static_cast<int>(i)));
            ++made;
        }
    }
    return root;
}

// The tree as the loader reads it, and the tree itself for saving.
const NiPointer<NiNode>& Tree() {
    static const NiPointer<NiNode> tree = [] {
        // The engine's start-up as the program runs it (its heap policy included).
        NiSystemInit();
        NiMainInit();
        return MakeTree();
    }();
    return tree;
}

const std::vector<unsigned char>& File() {
    static const std::vector<unsigned char> file = NiBenchSaveToBytes(Tree());
    return file;
}

void BM_LoadSceneFile(benchmark::State& state) {
    const std::vector<unsigned char>& file = File();
    for (auto _ : state) {
        NiStream stream;
        const bool loaded =
            stream.LoadFromMemory(file.data(), static_cast<unsigned int>(file.size()));
        benchmark::DoNotOptimize(loaded);
    }
    state.SetItemsProcessed(state.iterations() * kStreamObjects);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);

// The floor: the same bytes read out of memory in 4-byte values, as the loader reads them.
void BM_ReadSameBytes(benchmark::State& state) {
    const std::vector<unsigned char>& file = File();
    for (auto _ : state) {
        NiMemStream stream(file.data(), static_cast<unsigned int>(file.size()));
        std::uint32_t value = 0;
        std::uint32_t sum = 0;
        while (stream.ReadUInt32(value)) {
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kStreamObjects);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_ReadSameBytes)->Unit(benchmark::kMillisecond);

void BM_SaveSceneFile(benchmark::State& state) {
    NiNode* root = Tree();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = NiBenchSaveToBytes(root).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kStreamObjects);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_SaveSceneFile)->Unit(benchmark::kMillisecond);

// Saving a whole tree to memory; the stream is made before the clock starts and the
// saved block freed after it stops, as for loading.
double NiStreamTimeSave(NiNode* root) {
    NiStream stream;
    stream.InsertObject(root);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    const auto start = NiBenchClock::now();
    benchmark::DoNotOptimize(stream.SaveToMemory(block, size));
    return NiBenchSecondsSince(start);
}

// Loading the file and saving the tree it describes, in turn in every iteration (medians):
// saving must take no longer than loading, and loading must reach 5 million objects a
// second. The tree saved is the one a load of the file makes, its objects laid out as a
// load lays them out. The hand-made tree of the same objects is saved too and shown: its
// nodes were allocated breadth first, between their names, so a save (which walks depth
// first) finds them scattered over the heap.
void BM_SaveAgainstLoad(benchmark::State& state) {
    const std::vector<unsigned char>& file = File();
    NiStream loader;
    if (!loader.LoadFromMemory(file.data(), static_cast<unsigned int>(file.size())) ||
        loader.GetObjectCount() != 1) {
        state.SkipWithError("the scene file did not load");
        return;
    }
    auto* loadedRoot = static_cast<NiNode*>(loader.GetObjectAt(0));
    NiNode* madeRoot = Tree();
    std::vector<double> loads;
    std::vector<double> saves;
    std::vector<double> madeSaves;
    for (auto _ : state) {
        {
            // The loaded tree is released after the clock stops: freeing is not loading.
            NiStream stream;
            const auto start = NiBenchClock::now();
            benchmark::DoNotOptimize(
                stream.LoadFromMemory(file.data(), static_cast<unsigned int>(file.size())));
            loads.push_back(NiBenchSecondsSince(start));
        }
        saves.push_back(NiStreamTimeSave(loadedRoot));
        madeSaves.push_back(NiStreamTimeSave(madeRoot));
        state.SetIterationTime(saves.back());
    }
    const double load = NiBenchMedian(loads);
    const double save = NiBenchMedian(saves);
    const double madeSave = NiBenchMedian(madeSaves);
    const double loadRate = kStreamObjects / load / 1e6;
    state.counters["load_M_objects_s"] = loadRate;
    state.counters["save_M_objects_s"] = kStreamObjects / save / 1e6;
    state.counters["x_load"] = save / load;
    state.counters["made_tree_x_load"] = madeSave / load;
    std::printf("%u objects: load %.2f ms (%.2f M objects/s), save %.2f ms (%.2f M objects/s), "
                "save x%.2f of load; the hand-made tree saves in %.2f ms (x%.2f of load)\n",
                kStreamObjects, load * 1000.0, loadRate, save * 1000.0, kStreamObjects / save / 1e6,
                save / load, madeSave * 1000.0, madeSave / load);
    if (save > load) {
        state.SkipWithError("saving is slower than loading");
    } else if (loadRate < 5.0) {
        state.SkipWithError("loading makes less than 5 million objects a second");
    }
}
BENCHMARK(BM_SaveAgainstLoad)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchAmount(30, 1));

} // namespace
