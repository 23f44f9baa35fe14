// The start-up on the demo data, in process, on the OpenGL device (offscreen video
// driver): wall time from the start of Initialize to the first loading frame presented,
// and to the loading screen at 100 %. Goal for later: the login screen in under 1 s.

#include "actors/ActionInfoSet.h"
#include "bench/BenchBrief.h"
#include "client/ProcessEntry.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableRegistry.h"
#include "gameapp/MainApp.h"
#include "platform/D3D9GlDevice.h"
#include "platform/D3D9Module.h"
#include "platform/Log.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tests/support/DemoDataCopy.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Times are in seconds since m_kStart. The two flags are armed by one observer call and consumed
// by the next.
struct Marks {
    Clock::time_point m_kStart;
    double m_dFirstLoadingFrame = 0.0;
    double m_dFull = 0.0;
    bool m_bAfterTen = false;
    bool m_bAfterHundred = false;
};
// Global because the lambdas that write the marks capture nothing. The benchmark reads them once
// RunProcessEntry has returned.
Marks g_kMarks;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The last argument of setenv is 0, so a video driver already chosen in the environment stays in
// force.
void BM_StartupOnDemoData(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const TestTempFolder folder("startup_bench");
    const std::filesystem::path& root = folder.Path();
    std::string error;
    if (!WriteDemoDataCopy(root.string(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::PathResolver::Instance().SetDataRoot(root.string());
    const std::string lock = (root / "lock/").string();
    std::filesystem::create_directories(lock);
    // The empty sink drops log output during the runs; the previous one is put back after the
    // loop.
    platform::LogSink previous = platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
    double first = 0.0;
    double full = 0.0;
    for (auto _ : state) {
        // State kept in process from the run before is dropped here, so that each iteration loads
        // again. These calls count in the benchmark's own iteration time, but not in the two
        // counters.
        ReleaseDataTables();
        ActionInfoSets::ReleaseAll();
        DataFileCheckList::Instance().Reset();
        platform::PathResolver::Instance().ForgetListings();
        // Without this, a run that misses a loading point would add the previous run's time; now
        // it adds 0.
        g_kMarks = Marks();
        ProcessEntryOptions options;
        options.m_uiFrameLimit = 1;
        options.m_kLockFolder = lock;
        options.m_pfnBeforeInitialize = [](MainApp& app) {
            g_kMarks.m_kStart = Clock::now();
            app.SetLifeObserver([](const char* phase, int step) {
                const std::string name = phase;
                // The step after a loading point begins once its frame is presented.
                if (g_kMarks.m_bAfterTen) {
                    // The flags are tested before they are set below, so a mark is taken one call
                    // late: the call for loading step 10 only arms the flag, and the next call,
                    // whatever its phase, stores the time and disarms it.
                    g_kMarks.m_dFirstLoadingFrame = Since(g_kMarks.m_kStart);
                    g_kMarks.m_bAfterTen = false;
                }
                if (g_kMarks.m_bAfterHundred) {
                    g_kMarks.m_dFull = Since(g_kMarks.m_kStart);
                    g_kMarks.m_bAfterHundred = false;
                }
                if (name == "loading") {
                    g_kMarks.m_bAfterTen = step == 10;
                    g_kMarks.m_bAfterHundred = step == 100;
                }
            });
        };
        const char* args[] = {"client"};
        const ProcessEntryResult result = RunProcessEntry(1, args, options);
        // Leaves the loop instead of returning, so that the back end, the log sink and the tables
        // are still put back below.
        if (!result.m_bInitialized) {
            state.SkipWithError("the start-up failed");
            break;
        }
        first += g_kMarks.m_dFirstLoadingFrame;
        full += g_kMarks.m_dFull;
    }
    platform::SetDirect3DBackEnd({});
    platform::SetLogSink(previous);
    ReleaseDataTables();
    ActionInfoSets::ReleaseAll();
    const double runs = static_cast<double>(state.iterations());
    if (runs > 0) {
        // The sums are in seconds: 5 runs adding up to 2.0 s give 400 ms.
        state.counters["first_loading_frame_ms"] = first / runs * 1000.0;
        state.counters["loading_100_ms"] = full / runs * 1000.0;
    }
}
BENCHMARK(BM_StartupOnDemoData)->Unit(benchmark::kMillisecond)->Iterations(BenchAmount(5, 1));

} // namespace
