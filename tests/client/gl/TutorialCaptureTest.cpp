// The demonstration's tutorial on the game screen: the game framework replaces the login
// screen on the demo data, and the tutorial's step 1 (4/278 with the step byte, handed to
// the game framework as the zone connection would, once the player stands at the map's
// entry point) loads the demo's tutorial script,
// which places a wolf beside the player, lays the golden mark on the ground ahead and
// opens its announcement box. Once the wolf has faded in and the mark has been laid, the
// window is read back and compared with its reference picture (written instead when
// TUTORIAL_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/RkFrameMgr.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "script/LuaScriptMgr.h"
#include "script/Tutorial.h"
#include "tests/client/gl/CaptureRun.h"
#include "ui/RkWinMgr.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr unsigned kTutorialSwitchFrame = 2;
constexpr unsigned kTutorialStartFrame = 4;
constexpr unsigned kTutorialFrameLimit = 3000;
// The wolf's handle in the demo's tutorial script.
constexpr std::uint16_t kTutorialWolf = 5000;
// The entry point of "Rou" in the demo data, and the frames the camera takes to follow.
constexpr float kTutorialEntryX = 3550.0f;
constexpr float kTutorialEntryY = 3634.0f;
constexpr int kTutorialSettleFrames = 5;
// Frames the mark is laid before the shot.
constexpr int kTutorialMarkFrames = 10;
constexpr int kTutorialTolerance = 24;
constexpr double kTutorialOutlierShare = 0.02;

struct TutorialSeen {
    int m_iStage = 0;
    int m_iSettleFrames = 0;
    int m_iMarkFrames = 0;
    bool m_bEnabled = false;
    bool m_bMarkShown = false;
    bool m_bBoxOpen = false;
    CaptureShot m_kShot;
};

Char* TutorialWolf() {
    CharacterManager* chars = CharacterManager::GetInstance();
    Char* wolf = chars ? chars->FindByHandle(kTutorialWolf) : nullptr;
    return wolf && chars->GetPendingLoadCount() == 0 && wolf->GetRootNode() &&
                   wolf->GetRootNode()->GetFadeState() == WdFadeNode::FADE_NONE
               ? wolf
               : nullptr;
}

TEST(TutorialCaptureTest, StepOnePlacesAWolfAndLaysTheMark) {
    const char* pcReference = std::getenv("TUTORIAL_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set TUTORIAL_REFERENCE to the reference picture";
    TutorialSeen seen;
    CaptureRun run("tutorial_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();

    const ProcessEntryResult result =
        run.Run({"client"}, kTutorialFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, kTutorialSwitchFrame);
            if (!game || frame < kTutorialStartFrame || !seen.m_kShot.m_kRgb.empty()) {
                return;
            }
            Tutorial& tutorial = *Tutorial::GetInstance();
            switch (seen.m_iStage) {
            case 0:
                // The player stands at the entry point of "Rou", on its ground, as the
                // zone login would place it.
                g_pkMainChar->SetGroundPosition(kTutorialEntryX, kTutorialEntryY, 0);
                ++seen.m_iStage;
                return;
            case 1: {
                if (++seen.m_iSettleFrames < kTutorialSettleFrames) {
                    return;
                }
                const std::uint8_t step = 1;
                game->OnPacket(4, 278, 1, &step);
                seen.m_bEnabled = tutorial.m_bEnabled;
                ++seen.m_iStage;
                return;
            }
            case 2:
                if (!TutorialWolf()) {
                    return;
                }
                ++seen.m_iStage;
                return;
            default:
                if (++seen.m_iMarkFrames < kTutorialMarkFrames) {
                    return;
                }
                seen.m_bMarkShown = tutorial.GetMarkNode() &&
                                    !tutorial.GetMarkNode()->GetAppCulled() &&
                                    tutorial.GetMarkNode()->GetParent();
                seen.m_bBoxOpen = tutorial.GetBoxAnnounceWin() &&
                                  RkWinMgr::GetInstance()->IsOpen(tutorial.GetBoxAnnounceWin());
                seen.m_kShot = ReadBackWindow(app);
                RkFrameMgr::Instance().RequestQuit(0);
                return;
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(seen.m_bEnabled) << "the step enabled the tutorial";
    EXPECT_GE(seen.m_iStage, 3) << "the script placed its wolf";
    EXPECT_TRUE(seen.m_bMarkShown) << "the mark hangs in the scene, shown";
    EXPECT_TRUE(seen.m_bBoxOpen) << "the announcement box is open";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("TUTORIAL_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kTutorialTolerance, kTutorialOutlierShare);
}

// Step 2 of the demo's tutorial once the mark is laid: the bag opens with its recall
// scroll blinking, the character sheet opens on its free stat points, a free quick slot
// and the sheet's five raise buttons blink, a
// spark bursts at the player and the camera draws back. A few frames on, the window is
// read back and compared with its reference picture (written instead when
// TUTORIAL_BLINKS_WRITE_REFERENCE is "1").
TEST(TutorialCaptureTest, StepTwoBlinksTheBagItemAndAQuickSlot) {
    const char* pcReference = std::getenv("TUTORIAL_BLINKS_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set TUTORIAL_BLINKS_REFERENCE to the reference picture";
    TutorialSeen seen;
    std::uint32_t blinks = 0;
    bool bagOpen = false;
    bool sheetOpen = false;
    CaptureRun run("tutorial_blinks_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    // The blinks alternate by the engine clock: it steps a fixed frame at a time, so the
    // shot finds them in the same phase on any machine.
    run.SetFrameClock(1.0 / 30.0);

    const ProcessEntryResult result =
        run.Run({"client"}, kTutorialFrameLimit, [&](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, kTutorialSwitchFrame);
            if (!game || frame < kTutorialStartFrame || !seen.m_kShot.m_kRgb.empty()) {
                return;
            }
            Tutorial& tutorial = *Tutorial::GetInstance();
            switch (seen.m_iStage) {
            case 0:
                g_pkMainChar->SetGroundPosition(kTutorialEntryX, kTutorialEntryY, 0);
                ++seen.m_iStage;
                return;
            case 1: {
                if (++seen.m_iSettleFrames < kTutorialSettleFrames) {
                    return;
                }
                // The scenario's bag (the recall scroll in cell 3) and free stat points.
                const std::uint8_t scroll[] = {0x03, 0x24, 0x03, 0x24, 0x70, 0x00, 0x01, 0x00, 0x00, 0x00};
                game->OnPacket(12, 1, sizeof(scroll), scroll);
                const std::uint8_t points = 2;
                game->OnPacket(4, 91, 1, &points);
                const std::uint8_t step = 1;
                game->OnPacket(4, 278, 1, &step);
                ++seen.m_iStage;
                return;
            }
            case 2: {
                if (!TutorialWolf() || ++seen.m_iMarkFrames < kTutorialMarkFrames) {
                    return;
                }
                const std::uint8_t step = 2;
                game->OnPacket(4, 278, 1, &step);
                blinks = tutorial.GetBlinkCount();
                RkWin* bag = game->GetWin(GameWinSlot::InventoryWin);
                bagOpen = bag && RkWinMgr::GetInstance()->IsOpen(bag);
                RkWin* sheet = game->GetWin(GameWinSlot::CharInfoWin);
                sheetOpen = sheet && RkWinMgr::GetInstance()->IsOpen(sheet);
                seen.m_iMarkFrames = 0;
                ++seen.m_iStage;
                return;
            }
            default:
                if (++seen.m_iMarkFrames < kTutorialMarkFrames) {
                    return;
                }
                seen.m_kShot = ReadBackWindow(app);
                RkFrameMgr::Instance().RequestQuit(0);
                return;
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(bagOpen) << "step 2 opened the bag";
    EXPECT_TRUE(sheetOpen) << "step 2 opened the character sheet with its free points";
    EXPECT_EQ(blinks, 7u) << "the bag's scroll, a quick slot and the sheet's five raise buttons blink";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("TUTORIAL_BLINKS_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kTutorialTolerance, kTutorialOutlierShare);
}

} // namespace
