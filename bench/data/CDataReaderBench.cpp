// Loading a table set (about 50 MB in 40 files, half of them scrambled) against the floor
// of reading the same files and computing their MD5 digests alone. The load adds the
// path lookup, the unscramble, the row walk and the check-list registration; the target
// is to stay within 1.3 times the floor.

#include "bench/BenchBrief.h"
#include "bench/BenchMedian.h"
#include "data/CDataReader.h"
#include "data/CMD5Checksum.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tools/zrn/ZrnWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFileCount = 40;
constexpr std::size_t kRowsPerFile = 5000;

// m_kFolder must stay declared before m_kRoot, which is initialised from it. The two path lists
// run in parallel: index f names the same file in both.
struct TableSet {
    TestTempFolder m_kFolder{"bench_tables"};
    std::filesystem::path m_kRoot = m_kFolder.Path();
    std::vector<std::string> m_kDataPaths; // "ResSystem\BenchNN.zrn"
    std::vector<std::string> m_kDiskPaths;
    std::size_t m_uiBytes = 0;

    TableSet() {
        std::filesystem::create_directories(m_kRoot / "ResSystem");
        // A fixed seed gives the same rows in every process, so results from different runs can be
        // compared.
        std::uint32_t seed = 12345;
        for (int f = 0; f < kFileCount; ++f) {
            ZrnWriter writer(1000 + static_cast<std::uint32_t>(f));
            // Odd file numbers are scrambled: 1, 3, up to 39, which is 20 of the 40.
            writer.SetScrambled(f % 2 == 1);
            writer.AddColumn("id", zrn::kColumnU16, 0, 2);
            for (std::size_t r = 0; r < kRowsPerFile; ++r) {
                seed = seed * 1103515245u + 12345u;
                // The sum above wraps at 32 bits by design. The size comes from the upper half, as
                // the low bits of such a generator repeat quickly. Rows are 100 to 399 bytes,
                // about 250 on average, so 40 files of 5000 rows come to about 50 MB.
                const std::size_t size = 100 + (seed >> 16) % 300;
                ZrnRowBuilder row(size);
                row.U16(0, static_cast<std::uint16_t>(r));
                // The filling starts at byte 2, behind the 16-bit id. Ids run from 0 to 4999, so
                // they fit and don't repeat within a file.
                for (std::size_t b = 2; b < size; b += 4) {
                    seed = seed * 1103515245u + 12345u;
                    row.U32(b, seed);
                }
                writer.AddRow(row);
            }
            const std::string name = "Bench" + std::to_string(f) + ".zrn";
            const std::string disk = (m_kRoot / "ResSystem" / name).string();
            writer.WriteFile(disk);
            m_kDataPaths.push_back("ResSystem\\" + name);
            m_kDiskPaths.push_back(disk);
            m_uiBytes += std::filesystem::file_size(disk);
        }
        platform::PathResolver::Instance().SetDataRoot(m_kRoot.string());
    }
};

// Built on the first call and shared by the three benchmarks. Each calls it ahead of its timed
// loop, so writing the files is never measured. The folder lives until the process ends.
TableSet& Tables() {
    static TableSet set;
    return set;
}

void BM_LoadAndDigestTableSet(benchmark::State& state) {
    TableSet& set = Tables();
    // The readers outlive the loop, so from the second iteration on each one loads its file over
    // an earlier load.
    std::vector<std::unique_ptr<CDataReader>> readers;
    for (int f = 0; f < kFileCount; ++f) {
        readers.push_back(std::make_unique<CDataReader>());
    }
    for (auto _ : state) {
        for (int f = 0; f < kFileCount; ++f) {
            if (!readers[f]->Load(set.m_kDataPaths[f])) {
                state.SkipWithError("load failed");
                return;
            }
            // Makes the digest count as used, so the compiler can't drop the work behind it.
            benchmark::DoNotOptimize(readers[f]->GetDigest().data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * set.m_uiBytes));
}
// Real time, because CPU time would leave out the waiting for the disk.
BENCHMARK(BM_LoadAndDigestTableSet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAndMd5Only(benchmark::State& state) {
    TableSet& set = Tables();
    // One buffer per file, kept between iterations: the sizes don't change, so only the first
    // iteration has to allocate.
    std::vector<std::vector<std::uint8_t>> buffers(kFileCount);
    for (auto _ : state) {
        for (int f = 0; f < kFileCount; ++f) {
            std::FILE* file = std::fopen(set.m_kDiskPaths[f].c_str(), "rb");
            std::fseek(file, 0, SEEK_END);
            const long size = std::ftell(file);
            std::fseek(file, 0, SEEK_SET);
            buffers[f].resize(static_cast<std::size_t>(size));
            const std::size_t read = std::fread(buffers[f].data(), 1, buffers[f].size(), file);
            std::fclose(file);
            const std::string digest = ComputeMD5Hex(buffers[f].data(), read);
            benchmark::DoNotOptimize(digest.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * set.m_uiBytes));
}
BENCHMARK(BM_ReadAndMd5Only)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both in turn in every iteration, after a round of each: the table set's load must stay
// within 1.3 times reading and digesting the same files (medians).
void BM_LoadAgainstReadAndMd5(benchmark::State& state) {
    TableSet& set = Tables();
    std::vector<std::unique_ptr<CDataReader>> readers;
    for (int f = 0; f < kFileCount; ++f) {
        readers.push_back(std::make_unique<CDataReader>());
    }
    std::vector<std::vector<std::uint8_t>> buffers(kFileCount);
    // Stops at the first table that fails; the callers then skip the benchmark, since a partial
    // load has no meaningful time.
    auto load = [&] {
        for (int f = 0; f < kFileCount; ++f) {
            if (!readers[f]->Load(set.m_kDataPaths[f])) {
                return false;
            }
            benchmark::DoNotOptimize(readers[f]->GetDigest().data());
        }
        return true;
    };
    auto readAndDigest = [&] {
        for (int f = 0; f < kFileCount; ++f) {
            std::FILE* file = std::fopen(set.m_kDiskPaths[f].c_str(), "rb");
            if (!file) {
                continue;
            }
            std::fseek(file, 0, SEEK_END);
            buffers[f].resize(static_cast<std::size_t>(std::ftell(file)));
            std::fseek(file, 0, SEEK_SET);
            const std::size_t read = std::fread(buffers[f].data(), 1, buffers[f].size(), file);
            std::fclose(file);
            benchmark::DoNotOptimize(ComputeMD5Hex(buffers[f].data(), read).data());
        }
    };
    // This untimed round of both fills the page cache and sizes the buffers, so the first measured
    // iteration doesn't pay for them.
    if (!load()) {
        state.SkipWithError("load failed");
        return;
    }
    readAndDigest();
    std::vector<double> loads;
    std::vector<double> floors;
    for (auto _ : state) {
        // Load and floor are timed back to back in the same iteration, so a slow spell of the
        // machine tends to hit both and disturbs their ratio less.
        auto start = std::chrono::steady_clock::now();
        if (!load()) {
            state.SkipWithError("load failed");
            return;
        }
        loads.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        start = std::chrono::steady_clock::now();
        readAndDigest();
        floors.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Only the load is reported as iteration time, which is why the benchmark is registered
        // with UseManualTime; the floor shows up in the counters alone.
        state.SetIterationTime(loads.back());
    }
    const double loaded = BenchMedian(loads);
    const double floor = BenchMedian(floors);
    // A floor of 0 gives a ratio of 0 instead of a division by zero, and that passes the limit
    // below.
    const double ratio = floor > 0.0 ? loaded / floor : 0.0;
    state.counters["read_md5_ms"] = floor * 1000.0;
    state.counters["x_read_md5"] = ratio;
    std::printf("%d tables, %.1f MB: load %.1f ms, read + MD5 %.1f ms, x%.2f (medians)\n",
                kFileCount, static_cast<double>(set.m_uiBytes) / 1e6, loaded * 1000.0,
                floor * 1000.0, ratio);
    // Checked after the printf, so the figures appear even when the run is marked as failed. With
    // a floor of 100 ms, a load of 120 ms gives 1.2 and passes, while 140 ms gives 1.4 and fails.
    if (ratio > 1.3) {
        state.SkipWithError("loading takes more than 1.3 times reading and digesting");
    }
}
BENCHMARK(BM_LoadAgainstReadAndMd5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchAmount(15, 1));

} // namespace
