// The start-up table loading (every table of the catalogue, its indexes and the class
// action sets) of the demo data and of a set scaled to realistic sizes (20,000 item rows,
// 200 more rows in every other table), against the floor of reading the same files.
// The counter "x_read" is the loading time as a multiple of that floor; "x_read_md5" as a
// multiple of reading and digesting every file (the check list needs the digests of the
// largest tables, ItemInfo and ItemViewInfo among them, so MD5 is most of the cost). The
// loading adds the path lookups, the row walks, the id and name indexes.

#include "actors/ActionInfoSet.h"
#include "bench/BenchMedian.h"
#include "data/CDataReader.h"
#include "data/CMD5Checksum.h"
#include "data/DataFileCheckList.h"
#include "data/DataServices.h"
#include "data/DataTableCatalogue.h"
#include "data/DataTableRegistry.h"
#include "data/PreparedTableFiles.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tools/demodata/DemoData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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
    // Reads every file whole (and digests it when asked) into one buffer kept between
    // calls, as the loader keeps its own; the seconds it took.
    double ReadAll(bool digest = false) const {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::uint8_t>& buffer = m_kBuffer;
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

    mutable std::vector<std::uint8_t> m_kBuffer;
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

// Every iteration loads the tables and then reads the same files, plain and digested,
// each measured on its own; the counters are ratios of the medians. A first round of
// each warms the page cache and the buffers, so that no ratio carries a first read.
void LoadTables(benchmark::State& state, const DataSet& set) {
    // The class action sets load at their step, as the client installs it.
    GetDataServices().m_kLoadClassActionSets = &ActionInfoSets::LoadClassSets;
    platform::PathResolver::Instance().SetDataRoot(set.m_kRoot.string());
    platform::PathResolver::Instance().ForgetListings();
    DataFileCheckList::Instance().Reset();
    if (!LoadDataTables({})) {
        state.SkipWithError("loading failed");
        return;
    }
    set.ReadAll();
    set.ReadAll(true);
    std::vector<double> loads;
    std::vector<double> reads;
    std::vector<double> digests;
    for (auto _ : state) {
        DataFileCheckList::Instance().Reset();
        const auto start = std::chrono::steady_clock::now();
        if (!LoadDataTables({})) {
            state.SkipWithError("loading failed");
            return;
        }
        loads.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        reads.push_back(set.ReadAll());
        digests.push_back(set.ReadAll(true));
        state.ResumeTiming();
    }
    const double load = BenchMedian(loads);
    const double read = BenchMedian(reads);
    const double digest = BenchMedian(digests);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * set.m_uiBytes));
    state.counters["files"] = static_cast<double>(set.m_kDiskPaths.size());
    state.counters["read_ms"] = read * 1000.0;
    state.counters["read_md5_ms"] = digest * 1000.0;
    state.counters["x_read"] = read > 0.0 ? load / read : 0.0;
    state.counters["x_read_md5"] = digest > 0.0 ? load / digest : 0.0;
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

// The loading as the start-up runs it with the files read ahead on its worker: only the
// loads' own work is timed (the layout checks, rows, indexes); reading, unscrambling and
// digesting the files ("prepare_ms") happens beside the window on the worker.
void LoadPreparedTables(benchmark::State& state, const DataSet& set) {
    GetDataServices().m_kLoadClassActionSets = &ActionInfoSets::LoadClassSets;
    platform::PathResolver::Instance().SetDataRoot(set.m_kRoot.string());
    platform::PathResolver::Instance().ForgetListings();
    const std::vector<std::string> paths = GetDataTableFilePaths();
    std::vector<double> prepares;
    for (auto _ : state) {
        state.PauseTiming();
        DataFileCheckList::Instance().Reset();
        const auto start = std::chrono::steady_clock::now();
        PreparedTableFiles files;
        files.Prepare(paths);
        prepares.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        PreparedTableFiles* const previous = CDataReader::SetPreparedFiles(&files);
        state.ResumeTiming();
        const bool loaded = LoadDataTables({});
        state.PauseTiming();
        CDataReader::SetPreparedFiles(previous);
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("loading failed");
            return;
        }
    }
    state.counters["prepare_ms"] = BenchMedian(prepares) * 1000.0;
    ReleaseDataTables();
    ActionInfoSets::ReleaseAll();
}

void BM_LoadPreparedTablesDemo(benchmark::State& state) {
    LoadPreparedTables(state, Demo());
}
BENCHMARK(BM_LoadPreparedTablesDemo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadPreparedTablesScaled(benchmark::State& state) {
    LoadPreparedTables(state, Scaled());
}
BENCHMARK(BM_LoadPreparedTablesScaled)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadFilesScaled(benchmark::State& state) {
    const DataSet& set = Scaled();
    for (auto _ : state) {
        benchmark::DoNotOptimize(set.ReadAll());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * set.m_uiBytes));
}
BENCHMARK(BM_ReadFilesScaled)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
