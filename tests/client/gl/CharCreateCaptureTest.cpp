// The character creation screen on the demo data: the whole program starts, the login
// screen hands over to the creation screen after its first frame (as the character select
// screen does for a free slot), and the window is read back a few frames later and
// compared with the reference picture (reference/CharCreate.png, beside this file) with a
// per-channel tolerance, since llvmpipe versions round a little differently. A few pixels
// may differ more (the name box's blinking caret, the preview's greeting). With
// CHAR_CREATE_WRITE_REFERENCE=1 the test writes the reference instead; a changed
// reference is a reviewed change.

#include "app/RkFrameMgr.h"
#include "login/AccountFrameWork.h"
#include "login/CharCreateFrameWork.h"
#include "tests/client/gl/CaptureRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kCharCreateShotTolerance = 24;
constexpr double kCharCreateShotOutlierShare = 0.01;
constexpr unsigned kCharCreateShotFrames = 6;

TEST(CharCreateCaptureTest, CreationScreenMatchesTheReference) {
    const char* pcReference = std::getenv("CHAR_CREATE_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set CHAR_CREATE_REFERENCE to the reference picture";
    CaptureRun run("char_create_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    CaptureShot shot;
    bool bScreenRan = false;
    const ProcessEntryResult result = run.Run(
        {"client"}, kCharCreateShotFrames, [&](MainApp& app, unsigned frame) {
            if (frame == 1) {
                RkFrameCommand kSwitch;
                kSwitch.iCommand = RKFC_REPLACE;
                kSwitch.kRecord.pkId = &AccountFrameWork::ms_RTTI;
                kSwitch.kRecord.pkSecondId = &CharCreateFrameWork::ms_RTTI;
                RkFrameMgr::Instance().PostCommand(kSwitch);
            }
            if (frame == kCharCreateShotFrames) {
                bScreenRan = RkFrameMgr::Instance().IsRunning(&CharCreateFrameWork::ms_RTTI);
                shot = ReadBackWindow(app);
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    ASSERT_TRUE(bScreenRan) << "the creation screen did not start";
    ASSERT_FALSE(shot.m_kRgb.empty());
    if (CaptureWriteAsked("CHAR_CREATE_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, shot, kCharCreateShotTolerance, kCharCreateShotOutlierShare);
}

} // namespace
