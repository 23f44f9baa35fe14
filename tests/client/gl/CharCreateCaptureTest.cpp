// The character creation screen on the demo data: the whole program starts, the login
// screen hands over to the creation screen after its first frame (as the character select
// screen does for a free slot), and the window is read back once the stat chart is grown and
// compared with the reference picture (reference/CharCreate.png, beside this file) with a
// per-channel tolerance, since llvmpipe versions round a little differently. A few pixels
// may differ more (the name box's blinking caret, the preview's greeting). With
// CHAR_CREATE_WRITE_REFERENCE=1 the test writes the reference instead; a changed
// reference is a reviewed change.

#include "login/CharCreateClassWin.h"
#include "login/CharCreateFrameWork.h"
#include "login/CharCreateInfoWin.h"
#include "tests/client/gl/CaptureRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kCharCreateShotTolerance = 24;
constexpr double kCharCreateShotOutlierShare = 0.01;
// The shot waits for the stat chart, which grows over its first second (30 frames of the
// capture clock), to stand whole.
constexpr unsigned kCharCreateShotFrames = 40;

TEST(CharCreateCaptureTest, CreationScreenMatchesTheReference) {
    const char* pcReference = std::getenv("CHAR_CREATE_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set CHAR_CREATE_REFERENCE to the reference picture";
    CaptureRun run("char_create_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    CaptureShot shot;
    bool bScreenRan = false;
    const ProcessEntryResult result = run.Run(
        {"client"}, kCharCreateShotFrames, [&](MainApp& app, unsigned frame) {
            CharCreateFrameWork* pkCreate = CaptureScreenOnFrame<CharCreateFrameWork>(frame, 1);
            if (frame == kCharCreateShotFrames) {
                bScreenRan = pkCreate != nullptr;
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

// What the player picks, one step at a time, and the reference of the screen after it:
// the classes the class window offers (the sentinel stays locked without a level-60
// character), then the fighter's looks arrows one by one, each on top of the last.
struct CharCreatePick {
    const char* m_pcReference;
    bool m_bClass;          // a class button (its command), else a looks arrow
    std::int32_t m_iCommand;
};
const CharCreatePick kCharCreatePicks[] = {
    {"CharCreateArcher.png", true, 1},
    {"CharCreateCleric.png", true, 2},
    {"CharCreateMage.png", true, 3},
    {"CharCreateJoker.png", true, 4},
    {"CharCreateFighter.png", true, 0},
    {"CharCreateFace.png", false, CharCreateInfoWin::CMD_FACE_RIGHT},
    {"CharCreateHair.png", false, CharCreateInfoWin::CMD_HAIR_RIGHT},
    {"CharCreateColor.png", false, CharCreateInfoWin::CMD_COLOR_RIGHT},
    {"CharCreateGender.png", false, CharCreateInfoWin::CMD_GENDER_RIGHT},
};
// Frames from a pick to its picture: the preview is built again, its greeting plays and
// the stat chart has grown to the class's shape.
constexpr unsigned kCharCreatePickFrames = 36;

// Every class and every looks arrow shows on the preview and the stat chart: the screen
// after each pick is compared with its reference (CharCreate<pick>.png, written instead
// with CHAR_CREATE_WRITE_REFERENCE=1, beside CharCreate.png).
TEST(CharCreateCaptureTest, EachClassAndLooksArrowShowsOnThePreview) {
    const char* pcReference = std::getenv("CHAR_CREATE_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set CHAR_CREATE_REFERENCE to the reference picture";
    CaptureRun run("char_create_picks");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    // The engine clock steps a fixed frame at a time: the poses stand where they stood.
    run.SetFrameClock(1.0 / 30.0);
    constexpr std::size_t kPicks = std::size(kCharCreatePicks);
    std::vector<CaptureShot> shots(kPicks);
    const unsigned kFrames = 2 + static_cast<unsigned>(kPicks + 1) * kCharCreatePickFrames;
    const ProcessEntryResult result = run.Run({"client"}, kFrames, [&](MainApp& app, unsigned frame) {
        CharCreateFrameWork* pkCreate = CaptureScreenOnFrame<CharCreateFrameWork>(frame, 1);
        if (!pkCreate || frame < 2 + kCharCreatePickFrames) {
            return;
        }
        const unsigned step = (frame - 2) / kCharCreatePickFrames - 1;
        const unsigned at = (frame - 2) % kCharCreatePickFrames;
        if (step >= kPicks) {
            return;
        }
        if (at == 0) {
            const CharCreatePick& pick = kCharCreatePicks[step];
            if (pick.m_bClass && pkCreate->GetClassWin()) {
                pkCreate->GetClassWin()->OnCommand(pick.m_iCommand, 0);
            } else if (!pick.m_bClass && pkCreate->GetInfoWin()) {
                pkCreate->GetInfoWin()->OnCommand(pick.m_iCommand, 0);
            }
        } else if (at == kCharCreatePickFrames - 1) {
            shots[step] = ReadBackWindow(app);
        }
    });
    ASSERT_TRUE(result.m_bInitialized);
    const bool bWrite = CaptureWriteAsked("CHAR_CREATE_WRITE_REFERENCE");
    for (std::size_t i = 0; i < kPicks; ++i) {
        SCOPED_TRACE(kCharCreatePicks[i].m_pcReference);
        ASSERT_FALSE(shots[i].m_kRgb.empty()) << "the creation screen did not reach this pick";
        const std::string kPath =
            std::filesystem::path(pcReference).replace_filename(kCharCreatePicks[i].m_pcReference).string();
        if (bWrite) {
            ASSERT_TRUE(WriteCaptureReference(kPath, shots[i]));
            continue;
        }
        ExpectNearReference(kPath, shots[i], kCharCreateShotTolerance, kCharCreateShotOutlierShare);
    }
    // Two pictures in a row that are alike would mean a pick that changed nothing.
    for (std::size_t i = 1; i < kPicks; ++i) {
        EXPECT_NE(shots[i].m_kRgb, shots[i - 1].m_kRgb) << kCharCreatePicks[i].m_pcReference;
    }
    if (bWrite) {
        GTEST_SKIP() << "references written beside " << pcReference;
    }
}

} // namespace
