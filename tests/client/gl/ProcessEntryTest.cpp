// The whole program on the OpenGL device (offscreen video driver, llvmpipe): the process
// entry opens the window, runs frames and ends cleanly; a second copy stops at once; the
// message pump keeps to 100 frames a second and sleeps in the background.

#include "client/ProcessEntry.h"
#include "actors/ActionInfoSet.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableRegistry.h"
#include "gameapp/MainApp.h"
#include "platform/D3D9GlDevice.h"
#include "platform/D3D9Module.h"
#include "platform/SingleInstance.h"
#include "platform/WindowMessages.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoData.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/WindowFocus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>

namespace {

// The window gets the focus a desktop gives a new one: in the background every frame
// after the first would wait the background period (two seconds each).
void GiveEntryWindowFocus(MainApp& app) {
    app.SetLifeObserver([&app, given = false](const char*, int) mutable {
        GiveWindowFocusOnce(app.GetWindowReference(), given);
    });
}

class ProcessEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program starts on the demo data, as a fresh process would.
        ReleaseDataTables();
        ActionInfoSets::ReleaseAll();
        DataFileCheckList::Instance().Reset();
        std::string error;
        ASSERT_TRUE(WriteDemoDataCopy(m_kData.Root().string(), error)) << error;
        platform::PathResolver::Instance().ForgetListings();
        platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
    }
    void TearDown() override {
        platform::SetDirect3DBackEnd({});
        EXPECT_EQ(platform::GetGlD3D9ObjectCount(), 0u);
        ReleaseDataTables();
        ActionInfoSets::ReleaseAll();
    }
    ProcessEntryResult Run(std::uint32_t frames, std::vector<const char*> args = {}) {
        args.insert(args.begin(), "client");
        ProcessEntryOptions options;
        options.m_uiFrameLimit = frames;
        options.m_kLockFolder = m_kLockFolder;
        options.m_pfnBeforeInitialize = GiveEntryWindowFocus;
        return RunProcessEntry(static_cast<int>(args.size()), args.data(), options);
    }
    TestTempFolder m_kLock{"entry_lock"};
    std::string m_kLockFolder = m_kLock / "";
    TestDataRoot m_kData{"entry_data"};
};

TEST_F(ProcessEntryTest, OpensTheWindowRunsFramesAndEndsWithoutLeaks) {
    const ProcessEntryResult result = Run(3, {"-i", "10.1.2.3", "-app", "Entry test"});
    EXPECT_EQ(result.m_iExitCode, 0);
    EXPECT_TRUE(result.m_bCreated);
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_EQ(result.m_uiFrames, 3u);
    EXPECT_EQ(result.m_uiFinalObjects, result.m_uiInitialObjects);
    EXPECT_NE(result.m_kReport.find("Application has no object leaks."), std::string::npos)
        << result.m_kReport;
    EXPECT_EQ(GetMainApp(), nullptr);
}

TEST_F(ProcessEntryTest, SecondCopyStopsAtInitialize) {
    platform::SingleInstanceLock first;
    ASSERT_TRUE(first.Acquire(MainApp::kAppName, m_kLockFolder));
    const ProcessEntryResult result = Run(3);
    EXPECT_EQ(result.m_iExitCode, 0);
    EXPECT_TRUE(result.m_bCreated);
    EXPECT_FALSE(result.m_bInitialized);
    EXPECT_EQ(result.m_uiFrames, 0u);
    EXPECT_EQ(result.m_uiFinalObjects, result.m_uiInitialObjects);
}

// An engine application whose window counts as focused or not, as the test says.
class PacedApp : public NiApplication {
public:
    PacedApp() : NiApplication("paced", 320, 240) {}
    bool IsInBackground() const override { return m_bBackground; }
    bool m_bBackground = false;
};

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct PumpRun {
    std::uint32_t m_uiFrames;
    double m_dWall;
    double m_dCpu;
};

PumpRun Pump(PacedApp& app, double seconds) {
    const std::uint32_t frames = app.GetFrameCount();
    const double cpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    double wall = 0.0;
    while (wall < seconds) {
        EXPECT_TRUE(app.ProcessMessages());
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return {app.GetFrameCount() - frames, wall, CpuSeconds() - cpu};
}

TEST_F(ProcessEntryTest, AtMostOneHundredFramesASecondAndQuietInTheBackground) {
    platform::ClearWindowMessages();
    NiDX9Renderer::StartupLibrary();
    auto app = std::make_unique<PacedApp>();
    ASSERT_NE(app->CreateAppWindow(), nullptr);
    ASSERT_TRUE(app->Initialize()) << app->GetLastError();
    Pump(*app, 0.2); // warm-up: the driver compiles its first programs
    const PumpRun fore = Pump(*app, 1.0);
    // The limiter allows one frame per 10 ms of accumulated time.
    EXPECT_LE(fore.m_uiFrames, static_cast<std::uint32_t>(fore.m_dWall * 100.0) + 2);
    // However slowly a loaded machine draws, some frames come in a second.
    EXPECT_GT(fore.m_uiFrames, 0u) << "frames run at all";
    app->m_bBackground = true;
    Pump(*app, 0.2);
    const PumpRun back = Pump(*app, 1.5);
    EXPECT_LE(back.m_uiFrames, static_cast<std::uint32_t>(back.m_dWall * 5.0) + 2);
    // The pump sleeps between frames: far below one core (the benchmark measures 10 s
    // against 5 %; this bound only catches a spinning pump).
    EXPECT_LT(back.m_dCpu / back.m_dWall, 0.3) << back.m_dCpu << " s of " << back.m_dWall;
    std::printf("foreground %u frames in %.2f s, background %u frames, cpu %.1f %%\n",
                fore.m_uiFrames, fore.m_dWall, back.m_uiFrames, 100.0 * back.m_dCpu / back.m_dWall);
    app->Terminate();
    app.reset();
    NiDX9Renderer::ShutdownLibrary();
    platform::ClearWindowMessages();
}

} // namespace
