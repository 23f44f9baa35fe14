// The login screen as the player first sees it on the demo data: the window is read back
// after the third frame and compared with the reference picture
// (reference/LoginScreen.png, beside this file) with a per-channel tolerance, since
// llvmpipe versions round a little differently. A few pixels may differ more (the edit
// box's blinking caret). With LOGIN_SCREEN_WRITE_REFERENCE=1 the test writes the
// reference instead; a changed reference is a reviewed change.

#include "actors/ActionInfoSet.h"
#include "app/MainApp.h"
#include "client/ProcessEntry.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableRegistry.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiRenderer.h"
#include "engine/devices/NiPNGWriter.h"
#include "login/AccountFrameWork.h"
#include "platform/D3D9GlDevice.h"
#include "platform/D3D9Module.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kLoginShotTolerance = 24;
// At most this share of the pixels may differ by more than the tolerance.
constexpr double kLoginShotOutlierShare = 0.005;
constexpr unsigned kLoginShotFrames = 3;

struct LoginShot {
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::vector<std::uint8_t> m_kRgb;
};
LoginShot g_kLoginShot;

TEST(LoginScreenCaptureTest, FirstShowingMatchesTheReference) {
    const char* pcReference = std::getenv("LOGIN_SCREEN_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set LOGIN_SCREEN_REFERENCE to the reference picture";
    ReleaseDataTables();
    ActionInfoSets::ReleaseAll();
    DataFileCheckList::Instance().Reset();
    TestDataRoot data("login_capture");
    std::string error;
    ASSERT_TRUE(WriteDemoData(data.Root().string(), {}, error)) << error;
    platform::PathResolver::Instance().ForgetListings();
    platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());

    const std::string lock = (data.Root() / "lock/").string();
    std::filesystem::create_directories(lock);
    ProcessEntryOptions options;
    options.m_uiFrameLimit = kLoginShotFrames;
    options.m_kLockFolder = lock;
    options.m_pfnBeforeInitialize = [](MainApp& app) {
        app.SetLifeObserver([&app](const char* phase, int step) {
            static unsigned frames = 0;
            if (std::string(phase) == "frame" && step == 13 && ++frames == kLoginShotFrames &&
                app.GetRenderer()) {
                // Only the bytes leave: the engine's objects must be gone when it ends.
                if (NiPixelDataPtr spShot = app.GetRenderer()->TakeScreenShot(nullptr)) {
                    g_kLoginShot.m_uiWidth = spShot->GetWidth();
                    g_kLoginShot.m_uiHeight = spShot->GetHeight();
                    g_kLoginShot.m_kRgb = ScreenShotRgb(*spShot);
                }
            }
        });
    };
    // The first showing of the run, whatever ran before in this process: the logo intro.
    AccountFrameWork::ResetShownBefore();
    const char* args[] = {"client"};
    const ProcessEntryResult result = RunProcessEntry(1, args, options);
    platform::SetDirect3DBackEnd({});
    ReleaseDataTables();
    ActionInfoSets::ReleaseAll();
    ASSERT_TRUE(result.m_bInitialized);
    const LoginShot kShot = g_kLoginShot;
    ASSERT_FALSE(kShot.m_kRgb.empty());
    const std::vector<std::uint8_t>& rgb = kShot.m_kRgb;

    const char* pcWrite = std::getenv("LOGIN_SCREEN_WRITE_REFERENCE");
    if (pcWrite && std::string(pcWrite) == "1") {
        ASSERT_TRUE(NiWritePNGFile(pcReference, kShot.m_uiWidth, kShot.m_uiHeight, rgb));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    std::uint32_t w = 0, h = 0;
    std::vector<std::uint8_t> want;
    ASSERT_TRUE(ReadReferencePicture(pcReference, w, h, want)) << pcReference;
    ASSERT_EQ(w, kShot.m_uiWidth);
    ASSERT_EQ(h, kShot.m_uiHeight);
    const std::size_t outliers = CountPixelsOffReference(want, rgb, kLoginShotTolerance);
    const double share = static_cast<double>(outliers) / (double(w) * h);
    EXPECT_LE(share, kLoginShotOutlierShare) << outliers << " pixels differ";
}

} // namespace
