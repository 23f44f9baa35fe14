// The character creation screen on the demo data: the whole program starts, the login
// screen hands over to the creation screen after its first frame (as the character select
// screen does for a free slot), and the window is read back a few frames later and
// compared with the reference picture (reference/CharCreate.png, beside this file) with a
// per-channel tolerance, since llvmpipe versions round a little differently. A few pixels
// may differ more (the name box's blinking caret, the preview's greeting). With
// CHAR_CREATE_WRITE_REFERENCE=1 the test writes the reference instead; a changed
// reference is a reviewed change.

#include "actors/ActionInfoSet.h"
#include "app/MainApp.h"
#include "app/RkFrameMgr.h"
#include "client/ProcessEntry.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableRegistry.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiRenderer.h"
#include "engine/devices/NiPNGWriter.h"
#include "login/AccountFrameWork.h"
#include "login/CharCreateFrameWork.h"
#include "platform/D3D9GlDevice.h"
#include "platform/D3D9Module.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kCharCreateShotTolerance = 24;
constexpr double kCharCreateShotOutlierShare = 0.01;
constexpr unsigned kCharCreateShotFrames = 6;

struct CharCreateShot {
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::vector<std::uint8_t> m_kRgb;
    bool m_bScreenRan = false;
};
CharCreateShot g_kCharCreateShot;

TEST(CharCreateCaptureTest, CreationScreenMatchesTheReference) {
    const char* pcReference = std::getenv("CHAR_CREATE_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set CHAR_CREATE_REFERENCE to the reference picture";
    ReleaseDataTables();
    ActionInfoSets::ReleaseAll();
    DataFileCheckList::Instance().Reset();
    TestDataRoot data("char_create_capture");
    std::string error;
    ASSERT_TRUE(WriteDemoData(data.Root().string(), {}, error)) << error;
    platform::PathResolver::Instance().ForgetListings();
    platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());

    const std::string lock = (data.Root() / "lock/").string();
    std::filesystem::create_directories(lock);
    ProcessEntryOptions options;
    options.m_uiFrameLimit = kCharCreateShotFrames;
    options.m_kLockFolder = lock;
    options.m_pfnBeforeInitialize = [](MainApp& app) {
        app.SetLifeObserver([&app](const char* phase, int step) {
            static unsigned frames = 0;
            if (std::string(phase) != "frame" || step != 13) {
                return;
            }
            ++frames;
            if (frames == 1) {
                RkFrameCommand kSwitch;
                kSwitch.iCommand = RKFC_REPLACE;
                kSwitch.kRecord.pkId = &AccountFrameWork::ms_RTTI;
                kSwitch.kRecord.pkSecondId = &CharCreateFrameWork::ms_RTTI;
                RkFrameMgr::Instance().PostCommand(kSwitch);
            }
            if (frames == kCharCreateShotFrames && app.GetRenderer()) {
                g_kCharCreateShot.m_bScreenRan =
                    RkFrameMgr::Instance().IsRunning(&CharCreateFrameWork::ms_RTTI);
                // Only the bytes leave: the engine's objects must be gone when it ends.
                if (NiPixelDataPtr spShot = app.GetRenderer()->TakeScreenShot(nullptr)) {
                    g_kCharCreateShot.m_uiWidth = spShot->GetWidth();
                    g_kCharCreateShot.m_uiHeight = spShot->GetHeight();
                    g_kCharCreateShot.m_kRgb = ScreenShotRgb(*spShot);
                }
            }
        });
    };
    const char* args[] = {"client"};
    const ProcessEntryResult result = RunProcessEntry(1, args, options);
    platform::SetDirect3DBackEnd({});
    ReleaseDataTables();
    ActionInfoSets::ReleaseAll();
    ASSERT_TRUE(result.m_bInitialized);
    const CharCreateShot kShot = g_kCharCreateShot;
    ASSERT_TRUE(kShot.m_bScreenRan) << "the creation screen did not start";
    ASSERT_FALSE(kShot.m_kRgb.empty());

    const char* pcWrite = std::getenv("CHAR_CREATE_WRITE_REFERENCE");
    if (pcWrite && std::string(pcWrite) == "1") {
        ASSERT_TRUE(NiWritePNGFile(pcReference, kShot.m_uiWidth, kShot.m_uiHeight, kShot.m_kRgb));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    std::uint32_t w = 0, h = 0;
    std::vector<std::uint8_t> want;
    ASSERT_TRUE(ReadReferencePicture(pcReference, w, h, want)) << pcReference;
    ASSERT_EQ(w, kShot.m_uiWidth);
    ASSERT_EQ(h, kShot.m_uiHeight);
    const std::size_t outliers =
        CountPixelsOffReference(want, kShot.m_kRgb, kCharCreateShotTolerance);
    const double share = static_cast<double>(outliers) / (double(w) * h);
    EXPECT_LE(share, kCharCreateShotOutlierShare) << outliers << " pixels differ";
}

} // namespace
