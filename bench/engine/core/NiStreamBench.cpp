// Loading a large scene file: objects per second, beside the cost of merely reading the
// same bytes from memory (the floor any loader pays).

#include "engine/core/NiExtraDataKinds.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiMemStream.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr unsigned int kStreamObjects = 20000;

// A tree of named nodes, eight children each, one extra data on every tenth node:
// 20,000 objects.
std::vector<unsigned char> MakeFile() {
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
    NiStream stream;
    stream.InsertObject(root);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    stream.SaveToMemory(block, size);
    return std::vector<unsigned char>(block.get(), block.get() + size);
}

const std::vector<unsigned char>& File() {
    static const std::vector<unsigned char> file = [] {
        NiMainInit();
        return MakeFile();
    }();
    return file;
}

void BM_LoadSceneFile(benchmark::State& state) {
    const std::vector<unsigned char>& file = File();
    for (auto _ : state) {
        NiStream stream;
        const bool loaded = stream.LoadFromMemory(file.data(), static_cast<unsigned int>(file.size()));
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

} // namespace
