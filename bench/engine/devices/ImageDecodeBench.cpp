// Image decoding speed: a 1024 x 1024 RGBA PNG through our reader against libpng alone
// decoding the same file into a plain buffer (the reader should cost at most 1.1 times
// as much), and DXT1/DXT5 decompression of a 1024 x 1024 texture in megapixels per
// second.

#include "bench/BenchBrief.h"
#include "engine/core/NiMemStream.h"
#include "engine/devices/NiDXTDecoder.h"
#include "engine/devices/NiPNGReader.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr std::uint32_t kSize = 1024;

using Bytes = std::vector<std::uint8_t>;

// libpng calls this for each run of encoded bytes; the io pointer is the address of the Bytes
// given to png_set_write_fn, so that vector must outlive the writing.
void AppendToBytes(png_structp png, png_bytep data, std::size_t size) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Appending to a vector leaves nothing to flush. Passing nullptr instead would make libpng install
// its default flush, which treats the io pointer as a FILE*.
void NoFlush(png_structp) {}

// A photograph-like RGBA image: smooth gradients with a little noise, so the file
// compresses about as well as a game texture does.
const Bytes& TestPng() {
    // The image is made and encoded once, on the first call. The benchmarks fetch it before their
    // loops, so encoding is never timed.
    static const Bytes file = [] {
        // The fixed seed gives the same noise, and so the same pixels, on every run.
        std::mt19937 random(42);
        Bytes rows(std::size_t{kSize} * kSize * 4);
        for (std::uint32_t y = 0; y < kSize; ++y) {
            for (std::uint32_t x = 0; x < kSize; ++x) {
                std::uint8_t* p = &rows[(std::size_t{y} * kSize + x) * 4];
                const unsigned int noise = random() & 7;
                // One noise value from 0 to 7 is shared by the three colours. The mask lets the
                // brightest values wrap: x = 1023 with noise 7 gives 255 + 7 = 262, stored as 6.
                p[0] = static_cast<std::uint8_t>((x / 4 + noise) & 0xFF);
                p[1] = static_cast<std::uint8_t>((y / 4 + noise) & 0xFF);
                p[2] = static_cast<std::uint8_t>(((x + y) / 8 + noise) & 0xFF);
                // Alpha stays between 192 and 255, since the masked term is at most 63.
                p[3] = static_cast<std::uint8_t>(255 - ((x ^ y) & 0x3F));
            }
        }
        Bytes out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(png, &out, &AppendToBytes, &NoFlush);
        png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (std::uint32_t y = 0; y < kSize; ++y) {
            png_write_row(png, &rows[std::size_t{y} * kSize * 4]);
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return out;
    }();
    return file;
}

// A read position over bytes owned elsewhere. m_uiAt counts the bytes already handed out and never
// passes the size of the vector.
struct MemoryReader {
    const Bytes* m_pkBytes;
    std::size_t m_uiAt;
};

void ReadFromMemory(png_structp png, png_bytep out, std::size_t size) {
    auto* source = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // The callback has no return value to report a short read with. png_error does not return: it
    // jumps to the setjmp in DecodeWithLibpng, so the copy below is not reached.
    if (source->m_uiAt + size > source->m_pkBytes->size()) {
        png_error(png, "short");
    }
    std::memcpy(out, source->m_pkBytes->data() + source->m_uiAt, size);
    source->m_uiAt += size;
}

// libpng alone: the same file into a plain RGBA buffer.
bool DecodeWithLibpng(const Bytes& file, Bytes& pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    MemoryReader source{&file, 0};
    // setjmp returns 0 when first called, and decoding goes on below. An error raised later by
    // libpng comes back here with a nonzero value, and the structs are released before false is
    // returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, &ReadFromMemory);
    png_read_info(png, info);
    // No transformations are requested, so rows keep the layout of the file: 8-bit RGBA at 1024
    // pixels makes 4,096 bytes a row and 4,194,304 bytes in all.
    png_read_update_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    const std::uint32_t height = png_get_image_height(png, info);
    // The caller passes the same vector each time, so after the first decode the size already fits
    // and no allocation is timed.
    pixels.resize(rowBytes * height);
    std::vector<png_bytep> rows(height);
    for (std::uint32_t y = 0; y < height; ++y) {
        // The row pointers are taken only after the resize, which may move the storage.
        rows[y] = pixels.data() + y * rowBytes;
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void BM_PngLibpngAlone(benchmark::State& state) {
    const Bytes& file = TestPng();
    Bytes pixels;
    for (auto _ : state) {
        if (!DecodeWithLibpng(file, pixels)) {
            state.SkipWithError("libpng failed");
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    // The counter is given the megapixels of one iteration; the library multiplies by the
    // iterations and divides by the time. One image is 1.048576 MP, so 100 iterations in 0.5 s
    // show about 209.7.
    state.counters["MP/s"] = benchmark::Counter(double(kSize) * kSize / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PngLibpngAlone)->Unit(benchmark::kMillisecond);

void BM_PngReader(benchmark::State& state) {
    const Bytes& file = TestPng();
    NiPNGReader reader;
    for (auto _ : state) {
        // Reading uses up the stream, so each iteration opens a new one over the same bytes, while
        // the reader itself is reused.
        NiMemStream stream(file.data(), static_cast<unsigned int>(file.size()));
        NiPixelDataPtr image = reader.ReadFile(stream, nullptr);
        if (!image) {
            state.SkipWithError("reader failed");
        }
        benchmark::DoNotOptimize(image.operator->());
    }
    state.counters["MP/s"] = benchmark::Counter(double(kSize) * kSize / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PngReader)->Unit(benchmark::kMillisecond);

// Both decodes in turn, so the ratio our reader / libpng alone is measured under the
// same conditions; the target is at most 1.1.
void BM_PngReaderOverLibpng(benchmark::State& state) {
    const Bytes& file = TestPng();
    NiPNGReader reader;
    Bytes pixels;
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        // The benchmark's own clock covers both decodes together, so each half is timed by hand.
        // Making the stream counts towards the reader; the image pointer lets go only at the end
        // of the iteration, after the last clock reading.
        const auto start = std::chrono::steady_clock::now();
        NiMemStream stream(file.data(), static_cast<unsigned int>(file.size()));
        NiPixelDataPtr image = reader.ReadFile(stream, nullptr);
        benchmark::DoNotOptimize(image.operator->());
        const auto middle = std::chrono::steady_clock::now();
        DecodeWithLibpng(file, pixels);
        benchmark::DoNotOptimize(pixels.data());
        const auto end = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        theirs += std::chrono::duration<double>(end - middle).count();
    }
    // This is a ratio of total times, not a mean of ratios, so one odd iteration weighs only by
    // its length. With no time recorded it reports 0 instead of dividing by zero.
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_PngReaderOverLibpng)->Unit(benchmark::kMillisecond)->MinTime(BenchAmount(2.0, 0.01));

// A texture of random blocks: every colour and alpha mode appears.
NiPixelDataPtr RandomBlocks(const NiPixelFormat& format) {
    // The format decides how many bytes are filled: a DXT1 level of this size is 256 x 256 blocks
    // of 8 bytes, 524,288 in all, and a DXT5 level is twice that.
    NiPixelDataPtr data = new NiPixelData(kSize, kSize, format, 1, 1);
    std::mt19937 random(7);
    std::uint8_t* bytes = data->GetPixels(0, 0);
    for (std::uint32_t i = 0; i < data->GetSizeInBytes(0); ++i) {
        bytes[i] = static_cast<std::uint8_t>(random());
    }
    return data;
}

// The shared body of the two level benchmarks. Blocks and output buffer are made before the loop,
// so only decompression is timed.
void DxtLevel(benchmark::State& state, const NiPixelFormat& format) {
    NiPixelDataPtr blocks = RandomBlocks(format);
    NiDXTDecoder decoder;
    std::vector<std::uint8_t> rgba(std::size_t{kSize} * kSize * 4);
    for (auto _ : state) {
        decoder.DecompressLevel(format.GetFormat(), blocks->GetPixels(0, 0), kSize, kSize,
                                rgba.data());
        benchmark::DoNotOptimize(rgba.data());
    }
    state.counters["MP/s"] = benchmark::Counter(double(kSize) * kSize / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Dxt1Decompress(benchmark::State& state) {
    DxtLevel(state, NiPixelFormat::DXT1);
}
BENCHMARK(BM_Dxt1Decompress)->Unit(benchmark::kMillisecond);

// A DXT5 block carries 8 bytes of alpha beside its 8 bytes of colour, so each pixel takes more
// decoding than in DXT1.
void BM_Dxt5Decompress(benchmark::State& state) {
    DxtLevel(state, NiPixelFormat::DXT5);
}
BENCHMARK(BM_Dxt5Decompress)->Unit(benchmark::kMillisecond);

// The converter's path: new RGBA32 pixel data made and filled.
void BM_Dxt5DecompressToPixelData(benchmark::State& state) {
    NiPixelDataPtr blocks = RandomBlocks(NiPixelFormat::DXT5);
    NiDXTDecoder decoder;
    for (auto _ : state) {
        // The new image is made and let go inside the timed loop, so unlike in DxtLevel the cost
        // of its memory is part of the result.
        NiPixelDataPtr rgba = decoder.Decompress(*blocks);
        benchmark::DoNotOptimize(rgba.operator->());
    }
    state.counters["MP/s"] = benchmark::Counter(double(kSize) * kSize / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Dxt5DecompressToPixelData)->Unit(benchmark::kMillisecond);

} // namespace
