// A ground skill aimed on the game screen: the game framework replaces the login screen on
// the demo data; the development server's commands scenario
// (tools/devserver/scenarios/commands.txt, its timers run on their own clock and its
// messages handed to the game framework as the zone connection would) teaches the player
// the ground skill "FlameRing01". The skill is used as a quick slot would use it; it waits
// for its point, and the mouse is moved over the ground in front of the player, where the
// ring of the skill's area follows it. The window is then read back and compared with its
// reference picture (written instead when GROUND_SKILL_WRITE_REFERENCE is "1"; a changed
// reference is a reviewed change).

#include "actors/MainChar.h"
#include "app/RkFrameMgr.h"
#include "data/LearnedSkills.h"
#include "game/GameFrameWork.h"
#include "platform/SdlInputInjection.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"
#include "world/CMagicCircleController.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kGroundSwitchFrame = 2;
constexpr unsigned kGroundStartFrame = 4;
constexpr unsigned kGroundFrameLimit = 3000;
constexpr std::uint16_t kGroundSkill = 40;
// The scenario's moment: the skill is learned.
constexpr long long kGroundLearnedMs = 1000;
// The entry point of "Rou" in the demo data.
constexpr float kGroundEntryX = 3550.0f;
constexpr float kGroundEntryY = 3634.0f;
constexpr int kGroundPlaceFrames = 5;
constexpr int kGroundSettleFrames = 20;
// The pointer over the ground, below and right of the player (window pixels).
constexpr int kGroundPointerX = 600;
constexpr int kGroundPointerY = 500;
constexpr int kGroundTolerance = 24;
constexpr double kGroundOutlierShare = 0.02;

struct GroundSeen {
    DevScenario m_kScript;
    std::unique_ptr<platform::SdlInputSession> m_pkInput;
    int m_iStage = 0;
    int m_iFrames = 0;
    bool m_bLearned = false;
    bool m_bWaiting = false;
    bool m_bRingShown = false;
    std::string m_kMessage;
    int m_iMode = -1;
    CaptureShot m_kShot;
};

TEST(GroundSkillCaptureTest, TheRingOfAnAimedGroundSkillFollowsThePointer) {
    const char* pcReference = std::getenv("GROUND_SKILL_REFERENCE");
    const char* pcScript = std::getenv("COMMANDS_SCENARIO");
    ASSERT_NE(pcReference, nullptr) << "set GROUND_SKILL_REFERENCE to the reference picture";
    ASSERT_NE(pcScript, nullptr) << "set COMMANDS_SCENARIO to the commands scenario";
    GroundSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    CaptureRun run("ground_skill_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();

    const ProcessEntryResult result =
        run.Run({"client"}, kGroundFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, kGroundSwitchFrame);
            if (!game || frame < kGroundStartFrame || !seen.m_kShot.m_kRgb.empty()) {
                return;
            }
            switch (seen.m_iStage) {
            case 0:
                // The player stands at the entry point of "Rou", on its ground.
                if (seen.m_iFrames++ == 0) {
                    g_pkMainChar->SetGroundPosition(kGroundEntryX, kGroundEntryY, 0);
                    seen.m_pkInput = CaptureFocusedInput(app);
                }
                if (seen.m_iFrames < kGroundPlaceFrames) {
                    return;
                }
                seen.m_kScript.Start(1, 0);
                HandScriptMessages(*game, seen.m_kScript, kGroundLearnedMs, {});
                seen.m_bLearned = HasActiveSkill(kGroundSkill);
                // As a quick slot uses a skill: pending, then the skill mode.
                g_pkMainChar->SetPendingSkill(kGroundSkill);
                g_pkMainChar->RequestInteraction(4);
                seen.m_iFrames = 0;
                ++seen.m_iStage;
                return;
            case 1:
                seen.m_bWaiting = game->GetSkillCastState() == 1;
                if (seen.m_pkInput) {
                    seen.m_pkInput->MovePointer(kGroundPointerX, kGroundPointerY);
                }
                ++seen.m_iStage;
                return;
            default: {
                if (++seen.m_iFrames < kGroundSettleFrames) {
                    return;
                }
                const CMagicCircleController* ring = FieldScene::Instance().GetSkillAreaMark();
                seen.m_bRingShown = ring && ring->IsActive() && game->GetSkillCastState() == 1;
                seen.m_kMessage = game->GetLastSystemMessage();
                seen.m_iMode = g_pkMainChar->GetInteraction();
                seen.m_kShot = ReadBackWindow(app);
                RkFrameMgr::Instance().RequestQuit(0);
                return;
            }
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(seen.m_bLearned) << "the scenario taught the ground skill";
    EXPECT_TRUE(seen.m_bWaiting) << "the skill waits for its point; last message: " << seen.m_kMessage
                                 << ", mode " << seen.m_iMode;
    EXPECT_TRUE(seen.m_bRingShown) << "the ring follows the pointer over the ground";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("GROUND_SKILL_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kGroundTolerance, kGroundOutlierShare);
}

} // namespace
