// A fight on the game screen: the game framework replaces the login screen on the demo
// data; the development server's fight scenario (tools/devserver/scenarios/fight.txt, its
// timers run on their own clock and its messages handed to the game framework as the zone
// connection would) brings its monster beside the player (placed next to wherever the
// player stands). Once the monster has faded in, the monster's first blow and its end
// arrive, then the player's first swing with its hit; when that hit has landed on the
// swing's hit key the player's attack ends. Half a second after the hit, with both numbers
// floating (one over the player, one over the monster), the window is read back and
// compared with its reference picture (written instead when FIGHT_WRITE_REFERENCE is "1";
// a changed reference is a reviewed change).

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/RkFrameMgr.h"
#include "effects/TextEffMgr.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"
#include "ui/RkWinText.h"
#include "windows/character/StatusWin.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kFightSwitchFrame = 2;
constexpr unsigned kFightStartFrame = 4;
constexpr unsigned kFightFrameLimit = 3000;
constexpr std::uint16_t kFightMonster = 3100;
// The scenario's moments: the monster appears; its first blow; its end of attack with the
// player's first swing; the player's end of attack.
constexpr long long kFightMonsterMs = 1000;
constexpr long long kFightMonsterBlowMs = 4000;
constexpr long long kFightPlayerSwingMs = 5000;
constexpr long long kFightPlayerEndMs = 5900;
constexpr float kFightMonsterOffsetX = 60.0f;
constexpr float kFightMonsterOffsetY = 40.0f;
constexpr float kFightShotAge = 0.5f;
constexpr int kFightTolerance = 24;
constexpr double kFightOutlierShare = 0.02;

struct FightSeen {
    DevScenario m_kScript;
    int m_iStage = 0;
    float m_fHitTime = 0.0f;
    std::size_t m_uiTexts = 0;
    bool m_bMonsterDamaged = false;
    CaptureShot m_kShot;
};

// Hands the script's messages due by `ms`; the monster's entry is placed beside the player.
void FightHand(GameFrameWork& game, DevScenario& script, long long ms) {
    HandScriptMessages(game, script, ms, [](devserver::DevReply& message) {
        if (message.department == 7 && message.command == 8) {
            PlaceBesidePlayer(message.payload, 5, kFightMonsterOffsetX, kFightMonsterOffsetY);
        }
        return true;
    });
}

Char* FightMonster() {
    return CaptureActorIn(kFightMonster);
}

TEST(FightCaptureTest, ThePlayerAndAMonsterTradeBlows) {
    const char* pcReference = std::getenv("FIGHT_REFERENCE");
    const char* pcScript = std::getenv("FIGHT_SCENARIO");
    ASSERT_NE(pcReference, nullptr) << "set FIGHT_REFERENCE to the reference picture";
    ASSERT_NE(pcScript, nullptr) << "set FIGHT_SCENARIO to the fight scenario";
    FightSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    CaptureRun run("fight_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    // The game clock steps a fixed frame at a time: on a loaded machine a slow frame would
    // otherwise let the numbers fade before they are counted.
    run.SetFrameClock(1.0 / 30.0);

    const ProcessEntryResult result =
        run.Run({"client"}, kFightFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, kFightSwitchFrame);
            if (!game || frame < kFightStartFrame || !seen.m_kShot.m_kRgb.empty()) {
                return;
            }
            TextEffMgr* texts = TextEffMgr::GetInstance();
            switch (seen.m_iStage) {
            case 0:
                seen.m_kScript.Start(1, 0);
                FightHand(*game, seen.m_kScript, kFightMonsterMs);
                ++seen.m_iStage;
                return;
            case 1:
                if (!FightMonster()) {
                    return;
                }
                FightHand(*game, seen.m_kScript, kFightMonsterBlowMs);
                FightHand(*game, seen.m_kScript, kFightPlayerSwingMs);
                ++seen.m_iStage;
                return;
            case 2:
                // The player's hit lands on its swing's hit key.
                if (FightMonster() && FightMonster()->GetHP() == 2000 - 140) {
                    seen.m_bMonsterDamaged = true;
                }
                if (g_pkMainChar->GetQueuedCount() > 0 &&
                    !g_pkMainChar->GetOldestSequence()->m_kDamage.IsEmpty()) {
                    return;
                }
                seen.m_fHitTime = g_fAppTime;
                FightHand(*game, seen.m_kScript, kFightPlayerEndMs);
                ++seen.m_iStage;
                return;
            default:
                // The most numbers seen at once after the hit: on a slow machine a frame may
                // come after the first number has faded.
                seen.m_uiTexts = std::max(seen.m_uiTexts, texts ? texts->GetTextCount() : std::size_t{0});
                if (g_fAppTime - seen.m_fHitTime < kFightShotAge) {
                    return;
                }
                seen.m_kShot = ReadBackWindow(app);
                RkFrameMgr::Instance().RequestQuit(0);
                return;
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_GE(seen.m_iStage, 3) << "the monster came and the player's hit landed";
    EXPECT_TRUE(seen.m_bMonsterDamaged);
    EXPECT_EQ(seen.m_uiTexts, 2u) << "a number over each";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("FIGHT_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kFightTolerance, kFightOutlierShare);
}

// The whole fight as the player reads it: the script's own clock and the game's step
// together, 200 ms a frame (the script's times are whole tenths of a second, so a frame
// hands over at most two tenths' messages, in their order; no picture is taken, and each
// frame drawn is most of the cost). The character falls only when the messages have
// taken its HP to 0: when the death menu (4/77) comes, its HP and the status window's
// number read 0, and it lies dead; before that it stands alive through the fight and the
// level-up.
TEST(FightCaptureTest, TheCharacterDiesOnlyWhenItsHPReachesZero) {
    const char* pcScript = std::getenv("FIGHT_SCENARIO");
    ASSERT_NE(pcScript, nullptr) << "set FIGHT_SCENARIO to the fight scenario";
    DevScenario script;
    std::string error;
    ASSERT_TRUE(script.LoadFile(pcScript, error)) << error;
    CaptureRun run("fight_death");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    constexpr long long kStepMs = 200;
    constexpr long long kEndMs = 36000;
    run.SetFrameClock(static_cast<double>(kStepMs) / 1000.0);
    long long ms = 0;
    int stage = 0;
    int deathMenus = 0;
    std::vector<std::string> deadBefore;
    std::int32_t hpAtMenu = -1;
    std::string shownAtMenu;
    bool aliveAtMenu = true;
    const ProcessEntryResult result =
        run.Run({"client"}, kFightFrameLimit, [&](MainApp&, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, kFightSwitchFrame);
            if (!game || frame < kFightStartFrame || stage == 2) {
                return;
            }
            if (stage == 0) {
                script.Start(1, 0);
                ms = kFightMonsterMs;
                FightHand(*game, script, ms);
                ++stage;
                return;
            }
            if (!FightMonster()) {
                return;
            }
            ms += kStepMs;
            if (!g_pkMainChar->IsAlive() && g_pkMainChar->GetHP() > 0) {
                deadBefore.push_back(std::to_string(ms) + " ms, HP " + std::to_string(g_pkMainChar->GetHP()));
            }
            HandScriptMessages(*game, script, ms, [&](devserver::DevReply& message) {
                if (message.department == 7 && message.command == 8) {
                    PlaceBesidePlayer(message.payload, 5, kFightMonsterOffsetX, kFightMonsterOffsetY);
                }
                if (message.department == 4 && message.command == 77 && deathMenus++ == 0) {
                    hpAtMenu = g_pkMainChar->GetHP();
                    aliveAtMenu = g_pkMainChar->IsAlive();
                    auto* status = dynamic_cast<StatusWin*>(game->GetWin(GameWinSlot::StatusWin));
                    RkWinText* text = status ? status->GetHPText() : nullptr;
                    shownAtMenu = text && text->GetText() ? text->GetText() : "";
                }
                return true;
            });
            if (ms >= kEndMs) {
                ++stage;
                RkFrameMgr::Instance().RequestQuit(0);
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    ASSERT_EQ(stage, 2) << "the fight ran to its end (" << ms << " ms)";
    EXPECT_EQ(deathMenus, 1);
    EXPECT_EQ(deadBefore, std::vector<std::string>{}) << "dead with HP left";
    EXPECT_EQ(hpAtMenu, 0) << "the death menu came at HP " << hpAtMenu;
    EXPECT_FALSE(aliveAtMenu);
    EXPECT_EQ(shownAtMenu.substr(0, 2), "0/") << shownAtMenu;
}

} // namespace
