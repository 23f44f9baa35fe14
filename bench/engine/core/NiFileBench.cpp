// Sequential reading of a file of several MB through NiFile (32 KB buffer, as the NIF
// stream uses) beside the same reads done with read(2). The goal is NiFile within 1.2x
// of read(); for 4-byte requests the fair baseline is read() into a 32 KB buffer of the
// caller's, from which the values are then copied (plain read() per value is shown too).

#include "bench/BenchBrief.h"
#include "engine/core/NiFile.h"
#include "platform/SystemFile.h"
#include "tests/support/TestTempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Read four bytes at a time, the whole file takes two million calls: a brief run reads less.
const unsigned int kFileSize = BenchAmount(8u * 1024 * 1024, 256u * 1024);
constexpr unsigned int kBufferSize = 32 * 1024;

// The file read by every benchmark, written once and removed at exit.
class BenchFileHolder {
public:
    BenchFileHolder() : m_kFolder("nifile_bench"), m_kPath(m_kFolder / "bench.bin") {
        std::vector<char> bytes(kFileSize);
        for (unsigned int i = 0; i < kFileSize; ++i) {
            bytes[i] = static_cast<char>((i * 2654435761u) >> 24);
        }
        std::ofstream(m_kPath, std::ios::binary).write(bytes.data(), kFileSize);
    }
    const std::string& Path() const { return m_kPath; }

private:
    TestTempFolder m_kFolder;
    std::string m_kPath;
};

const std::string& BenchFile() {
    static const BenchFileHolder holder;
    return holder.Path();
}

// Sums the bytes taken, so no read can be optimised away.
std::uint32_t Mix(std::uint32_t sum, const unsigned char* bytes, unsigned int n) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, n < 4 ? n : 4);
    return sum * 31 + value;
}

void BM_NiFileRead(benchmark::State& state) {
    const auto request = static_cast<unsigned int>(state.range(0));
    std::vector<unsigned char> chunk(request);
    for (auto _ : state) {
        NiFile file(BenchFile().c_str(), NiFile::READ_ONLY, kBufferSize);
        std::uint32_t sum = 0;
        unsigned int got = 0;
        while ((got = file.Read(chunk.data(), request)) > 0) {
            sum = Mix(sum, chunk.data(), got);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_NiFileRead)->Arg(4)->Arg(4096)->Arg(65536);

void BM_PosixRead(benchmark::State& state) {
    const auto request = static_cast<unsigned int>(state.range(0));
    std::vector<unsigned char> chunk(request);
    for (auto _ : state) {
        const int descriptor =
            platform::OpenSystemFile(BenchFile(), platform::SystemFileMode::Read);
        std::uint32_t sum = 0;
        std::ptrdiff_t got = 0;
        while ((got = platform::ReadSomeSystemFile(descriptor, chunk.data(), request)) > 0) {
            sum = Mix(sum, chunk.data(), static_cast<unsigned int>(got));
        }
        platform::CloseSystemFile(descriptor);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_PosixRead)->Arg(4)->Arg(4096)->Arg(65536);

// read() into the caller's own 32 KB buffer, values copied out of it: what a program
// reading small values would write by hand.
void BM_PosixReadUserBuffer(benchmark::State& state) {
    const auto request = static_cast<unsigned int>(state.range(0));
    std::vector<unsigned char> buffer(kBufferSize);
    std::vector<unsigned char> chunk(request);
    for (auto _ : state) {
        const int descriptor =
            platform::OpenSystemFile(BenchFile(), platform::SystemFileMode::Read);
        std::uint32_t sum = 0;
        std::ptrdiff_t filled = 0;
        while ((filled = platform::ReadSomeSystemFile(descriptor, buffer.data(), kBufferSize)) >
               0) {
            for (std::ptrdiff_t offset = 0; offset < filled; offset += request) {
                const auto n =
                    static_cast<unsigned int>(std::min<std::ptrdiff_t>(request, filled - offset));
                std::memcpy(chunk.data(), buffer.data() + offset, n);
                sum = Mix(sum, chunk.data(), n);
            }
        }
        platform::CloseSystemFile(descriptor);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_PosixReadUserBuffer)->Arg(4);

} // namespace
