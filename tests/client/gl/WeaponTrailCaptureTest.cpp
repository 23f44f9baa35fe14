// The sword's trail on the game screen: the game framework replaces the login screen on the
// demo data; the demo sword comes into the bag and is worn (12/1 and 12/2 as the items
// scenario sends them), the fight scenario's monster stands beside the player, and the
// player's first swing arrives as the development server answers an attack (9/71 with its
// hit, handed to the game framework as the zone connection would). The swing plays its
// action and the sword leaves its ribbon; a fixed number of frames into the swing (the
// engine clock steps a fixed frame at a time) the window is read back and compared with its
// reference picture (written instead when WEAPON_TRAIL_WRITE_REFERENCE is "1"; a changed
// reference is a reviewed change).

#include "actors/Char.h"
#include "actors/MainChar.h"
#include "app/RkFrameMgr.h"
#include "effects/AfterImgEff.h"
#include "effects/AfterImgShape.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kTrailSwitchFrame = 2;
constexpr unsigned kTrailStartFrame = 4;
constexpr unsigned kTrailFrameLimit = 3000;
constexpr std::uint16_t kTrailMonster = 3100;
// The fight scenario's moments: the monster appears; its first blow; the player's first
// swing.
constexpr long long kTrailMonsterMs = 1000;
constexpr long long kTrailMonsterBlowMs = 4000;
constexpr long long kTrailSwingMs = 5000;
constexpr float kTrailMonsterOffsetX = 60.0f;
constexpr float kTrailMonsterOffsetY = 40.0f;
// Frames (of 1/30 s) for the worn sword to settle, and into the swing before the shot.
constexpr int kTrailWornFrames = 10;
constexpr int kTrailSwingFrames = 12;
constexpr int kTrailTolerance = 24;
constexpr double kTrailOutlierShare = 0.02;

// The demo sword into bag cell 2, then worn in equipment cell 10 (the items scenario's
// bodies).
constexpr const char* kTrailSwordScript =
    "after 0 send 12/1 022402248f00000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000\n"
    "after 0 send 12/2 00000a8f0000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000\n";

struct TrailSeen {
    DevScenario m_kSword;
    DevScenario m_kFight;
    int m_iStage = 0;
    int m_iFrames = 0;
    bool m_bSwordWorn = false;
    bool m_bTrailShown = false;
    int m_iTrailPoints = 0;
    CaptureShot m_kShot;
};

// The fight's messages due by `ms`, as the fight capture hands them: the monster's entry is
// placed beside the player.
void TrailHand(GameFrameWork& game, DevScenario& script, long long ms) {
    HandScriptMessages(game, script, ms, [](devserver::DevReply& message) {
        if (message.department == 7 && message.command == 8) {
            PlaceBesidePlayer(message.payload, 5, kTrailMonsterOffsetX, kTrailMonsterOffsetY);
        }
        return true;
    });
}

bool SwordInHand() {
    NiNode* link = g_pkMainChar->GetShape().GetLink(CharShape::LINK_WEAPON);
    return link && link->GetObjectByName("DemoSwordMesh") != nullptr;
}

// The demo class models' attacks swing the weapon link: the blade's tip sweeps far enough
// between frames for the ribbon (a sample ages out every 0.009 s) to keep a band of samples.
TEST(WeaponTrailCaptureTest, TheSwungSwordLeavesItsTrail) {
    const char* pcReference = std::getenv("WEAPON_TRAIL_REFERENCE");
    const char* pcScript = std::getenv("FIGHT_SCENARIO");
    ASSERT_NE(pcReference, nullptr) << "set WEAPON_TRAIL_REFERENCE to the reference picture";
    ASSERT_NE(pcScript, nullptr) << "set FIGHT_SCENARIO to the fight scenario";
    TrailSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kSword.Load(kTrailSwordScript, error)) << error;
    ASSERT_TRUE(seen.m_kFight.LoadFile(pcScript, error)) << error;
    CaptureRun run("weapon_trail_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    run.SetFrameClock(1.0 / 30.0);

    const ProcessEntryResult result =
        run.Run({"client"}, kTrailFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, kTrailSwitchFrame);
            if (!game || frame < kTrailStartFrame || !seen.m_kShot.m_kRgb.empty()) {
                return;
            }
            switch (seen.m_iStage) {
            case 0:
                seen.m_kSword.Start(1, 0);
                HandScriptMessages(*game, seen.m_kSword, 0);
                seen.m_kFight.Start(1, 0);
                TrailHand(*game, seen.m_kFight, kTrailMonsterMs);
                ++seen.m_iStage;
                return;
            case 1:
                if (!CaptureActorIn(kTrailMonster) || !SwordInHand() ||
                    ++seen.m_iFrames < kTrailWornFrames) {
                    return;
                }
                seen.m_bSwordWorn = true;
                TrailHand(*game, seen.m_kFight, kTrailMonsterBlowMs);
                TrailHand(*game, seen.m_kFight, kTrailSwingMs);
                seen.m_iFrames = 0;
                ++seen.m_iStage;
                return;
            default: {
                if (++seen.m_iFrames < kTrailSwingFrames) {
                    return;
                }
                auto* trail = static_cast<AfterImgEff*>(g_pkMainChar->GetWeaponTrail());
                seen.m_bTrailShown = trail && trail->IsVisible();
                seen.m_iTrailPoints = trail && trail->GetShape() ? trail->GetShape()->GetCount() : 0;
                seen.m_kShot = ReadBackWindow(app);
                RkFrameMgr::Instance().RequestQuit(0);
                return;
            }
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(seen.m_bSwordWorn) << "the sword hangs at the weapon link beside the monster";
    EXPECT_TRUE(seen.m_bTrailShown) << "the swing showed the sword's trail";
    EXPECT_GT(seen.m_iTrailPoints, 2) << "the ribbon has samples to draw";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("WEAPON_TRAIL_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kTrailTolerance, kTrailOutlierShare);
}

} // namespace
