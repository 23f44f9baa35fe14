// Movie playback: one 640 x 480 picture decoded, converted and drawn into a window (the
// goal is under 4 ms), and the decoding and conversion alone. The movie is written once
// with the same libraries: moving colour bands, so every picture differs.

#include "platform/D3D9GlDevice.h"
#include "platform/MovieDecoder.h"
#include "platform/MovieView.h"
#include "tests/support/TestTempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// Two benchmarks pull pictures from one looping movie file: the first stops once the decoder holds
// the converted pixels, the second also draws them, so the gap between the two is the cost of
// drawing. Both go through NextPicture, which reopens the file when the decoder has no further
// picture. Both call BenchMovie before their timed loop, which keeps the writing of the file out
// of the measurement.
constexpr int kBenchMovieWidth = 640;
constexpr int kBenchMovieHeight = 480;
// A small count means frequent restarts: with 24 pictures read back, iterations 1, 25, 49 and so
// on also pay for opening the file.
constexpr int kBenchMoviePictures = 24;

void PaintBands(int frame, std::uint8_t* bgra, int width, int height, void*) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are packed without padding, four bytes a pixel: at width 640, pixel (2, 1)
            // starts at byte (640 + 2) * 4 = 2568.
            std::uint8_t* p = bgra + (static_cast<std::size_t>(y) * width + x) * 4;
            // The mask wraps the ramp every 256 pixels, and each frame shifts it by 8: x = 250 in
            // frame 3 gives 274, stored as 18.
            p[0] = static_cast<std::uint8_t>((x + frame * 8) & 0xFF);
            p[1] = static_cast<std::uint8_t>((y * 2 + frame * 4) & 0xFF);
            p[2] = static_cast<std::uint8_t>(((x ^ y) + frame * 16) & 0xFF);
            p[3] = 255;
        }
    }
}

// The movie file, written once per run.
const std::string& BenchMovie() {
    static TestTempFolder folder("movie_bench");
    // Runs on the first call only; a failed write leaves an empty path, which the benchmarks test
    // for before they start.
    static const std::string path = [] {
        const std::string file = (folder.Path() / "bench.avi").string();
        std::string error;
        return platform::WriteMovieFile(file, kBenchMovieWidth, kBenchMovieHeight, 24,
                                        kBenchMoviePictures, &PaintBands, nullptr, error)
                   ? file
                   : std::string();
    }();
    return path;
}

// The next picture, starting the movie again at its end.
bool NextPicture(std::unique_ptr<platform::MovieDecoder>& movie, std::string& error) {
    // Anything but a picture, be it the end or a failure, leads to one reopening; if that yields
    // no picture either, the caller gets false.
    if (movie && movie->Next() == platform::MovieDecoder::Step::Picture) {
        return true;
    }
    movie = platform::MovieDecoder::Open(BenchMovie(), error);
    return movie && movie->Next() == platform::MovieDecoder::Step::Picture;
}

void BM_MoviePictureDecodedAndConverted(benchmark::State& state) {
    std::string error;
    std::unique_ptr<platform::MovieDecoder> movie;
    if (BenchMovie().empty()) {
        state.SkipWithError("no movie could be written");
        return;
    }
    for (auto _ : state) {
        if (!NextPicture(movie, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(movie->GetPixels());
    }
}
BENCHMARK(BM_MoviePictureDecodedAndConverted)->Unit(benchmark::kMillisecond);

void BM_MoviePictureDecodedConvertedAndDrawn(benchmark::State& state) {
    // The last argument 0 keeps a driver already set in the environment; this has to come before
    // the window is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    HWND window = platform::CreateRenderWindow("movie bench", kBenchMovieWidth, kBenchMovieHeight);
    std::string error;
    std::unique_ptr<platform::MovieView> view =
        window ? platform::MovieView::Create(window, error) : nullptr;
    if (!view || BenchMovie().empty()) {
        state.SkipWithError(window ? error.c_str() : "no window");
        platform::DestroyRenderWindow(window);
        return;
    }
    view->Show(true);
    std::unique_ptr<platform::MovieDecoder> movie;
    for (auto _ : state) {
        if (!NextPicture(movie, error)) {
            state.SkipWithError(error.c_str());
            // Leaves the loop instead of returning, so the view and the window are still taken
            // down below.
            break;
        }
        view->Draw(movie->GetPixels(), movie->GetOutputWidth(), movie->GetOutputHeight(),
                   movie->GetStride(), true);
    }
    // The view was created on this window, so it goes first.
    view.reset();
    platform::DestroyRenderWindow(window);
}
BENCHMARK(BM_MoviePictureDecodedConvertedAndDrawn)->Unit(benchmark::kMillisecond);

} // namespace
