// The start-up table loading (every table of the catalogue, its indexes and the class
// action sets) of the demo data and of a set scaled to realistic sizes (20,000 item rows,
// 200 more rows in every other table), against the floor of reading the same files.
// The counter "x_read" is the loading time as a multiple of that floor; "x_read_md5" as a
// multiple of reading and digesting every file (the check list needs the digests of the
// largest tables, ItemInfo and ItemViewInfo among them, so MD5 is most of the cost). The
// loading adds the path lookups, the row walks, the id and name indexes.

#include "actors/ActionInfoSet.h"
#include "data/CMD5Checksum.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "data/DataTableRegistry.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tools/demodata/DemoData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct DataSet {
    TestTempFolder m_kFolder;
    std::filesystem::path m_kRoot = m_kFolder.Path();
    std::vector<std::string> m_kDiskPaths;
    std::size_t m_uiBytes = 0;

    DataSet(const char* name, const DemoDataOptions& options)
        : m_kFolder(std::string("bench_") + name) {
        std::string error;
        WriteDemoData(m_kRoot.string(), options, error);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_kRoot)) {
            if (entry.is_regular_file()) {
                m_kDiskPaths.push_back(entry.path().string());
                m_uiBytes += entry.file_size();
            }
        }
    }
    // Reads every file whole (and digests it when asked); the seconds it took.
    double ReadAll(bool digest = false) const {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::uint8_t> buffer;
        for (const std::string& path : m_kDiskPaths) {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            if (!file) {
                continue;
            }
            std::fseek(file, 0, SEEK_END);
            buffer.resize(static_cast<std::size_t>(std::ftell(file)));
            std::fseek(file, 0, SEEK_SET);
            benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
            std::fclose(file);
            if (digest) {
                benchmark::DoNotOptimize(ComputeMD5Hex(buffer.data(), buffer.size()));
            }
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

DataSet& Demo() {
    static DataSet set("demo", {});
    return set;
}

DataSet& Scaled() {
    DemoDataOptions options;
    options.m_uiExtraItemRows = 20000;
    options.m_uiExtraRows = 200;
    static DataSet set("scaled", options);
    return set;
}

void LoadTables(benchmark::State& state, const DataSet& set) {
    platform::PathResolver::Instance().SetDataRoot(set.m_kRoot.string());
    platform::PathResolver::Instance().ForgetListings();
    double loadSeconds = 0.0;
    double readSeconds = 0.0;
    double digestSeconds = 0.0;
    for (auto _ : state) {
        DataFileCheckList::Instance().Reset();
        const auto start = std::chrono::steady_clock::now();
        if (!LoadDataTables({})) {
            state.SkipWithError("loading failed");
            return;
        }
        loadSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        readSeconds += set.ReadAll();
        digestSeconds += set.ReadAll(true);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * set.m_uiBytes));
    state.counters["files"] = static_cast<double>(set.m_kDiskPaths.size());
    state.counters["x_read"] = readSeconds > 0.0 ? loadSeconds / readSeconds : 0.0;
    state.counters["x_read_md5"] = digestSeconds > 0.0 ? loadSeconds / digestSeconds : 0.0;
    ReleaseDataTables();
    ActionInfoSets::ReleaseAll();
}

void BM_LoadDataTablesDemo(benchmark::State& state) {
    LoadTables(state, Demo());
}
BENCHMARK(BM_LoadDataTablesDemo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadDataTablesScaled(benchmark::State& state) {
    LoadTables(state, Scaled());
}
BENCHMARK(BM_LoadDataTablesScaled)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadFilesScaled(benchmark::State& state) {
    const DataSet& set = Scaled();
    for (auto _ : state) {
        benchmark::DoNotOptimize(set.ReadAll());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * set.m_uiBytes));
}
BENCHMARK(BM_ReadFilesScaled)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
