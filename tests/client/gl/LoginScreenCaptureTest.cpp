// The login screen as the player first sees it on the demo data: the window is read back
// after the third frame and compared with the reference picture
// (reference/LoginScreen.png, beside this file) with a per-channel tolerance, since
// llvmpipe versions round a little differently. A few pixels may differ more (the edit
// box's blinking caret). With LOGIN_SCREEN_WRITE_REFERENCE=1 the test writes the
// reference instead; a changed reference is a reviewed change.

#include "login/AccountFrameWork.h"
#include "tests/client/gl/CaptureRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kLoginShotTolerance = 24;
// At most this share of the pixels may differ by more than the tolerance.
constexpr double kLoginShotOutlierShare = 0.005;
constexpr unsigned kLoginShotFrames = 3;

TEST(LoginScreenCaptureTest, FirstShowingMatchesTheReference) {
    const char* pcReference = std::getenv("LOGIN_SCREEN_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set LOGIN_SCREEN_REFERENCE to the reference picture";
    CaptureRun run("login_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    CaptureShot shot;
    // The first showing of the run, whatever ran before in this process: the logo intro.
    AccountFrameWork::ResetShownBefore();
    const ProcessEntryResult result =
        run.Run({"client"}, kLoginShotFrames, [&shot](MainApp& app, unsigned frame) {
            if (frame == kLoginShotFrames) {
                shot = ReadBackWindow(app);
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    ASSERT_FALSE(shot.m_kRgb.empty());
    if (CaptureWriteAsked("LOGIN_SCREEN_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, shot, kLoginShotTolerance, kLoginShotOutlierShare);
}

} // namespace
