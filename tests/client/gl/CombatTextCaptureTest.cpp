// Floating combat texts and a result banner on the game screen: the game framework
// replaces the login screen on the demo data; the development server's combat-text
// scenario in its still form (its messages handed to the game framework as the zone
// connection would) brings its walking monster beside the player, and once the monster
// has faded in, a number floats over it (8/111), a healing number over the player (8/111
// with flag bit 0) and the first result banner shows (8/119). Half a second later, when
// the digits have risen and before they fade, the window is read back and compared with
// its reference picture (written instead when COMBAT_TEXT_WRITE_REFERENCE is "1"; a
// changed reference is a reviewed change).

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/RkFrameMgr.h"
#include "effects/TextEffMgr.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevCombatText.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using devserver::DevCombatText;
using devserver::DevReply;

constexpr unsigned kCombatSwitchFrame = 2;
constexpr unsigned kCombatWalkerFrame = 4;
constexpr unsigned kCombatFrameLimit = 3000;
// The digits have risen (0.3 s) and do not fade before 0.8 s; the banner is fully shown
// from 0.45 s.
constexpr float kCombatShotAge = 0.5f;
// A frame that comes later than this (a loaded machine) shows the digits fading: the texts
// are let go and sent again.
constexpr float kCombatShotLatest = 0.75f;
constexpr int kCombatTolerance = 24;
constexpr double kCombatOutlierShare = 0.01;

struct CombatSeen {
    bool m_bWalkerSent = false;
    bool m_bTextsSent = false;
    float m_fTextsTime = 0.0f;
    std::size_t m_uiTexts = 0;
    bool m_bBannerShown = false;
    CaptureShot m_kShot;
};

void CombatHand(GameFrameWork& game, const DevReply& reply) {
    game.OnPacket(reply.department, reply.command, static_cast<std::int32_t>(reply.payload.size()),
                  reply.payload.data());
}

bool CombatWalkerIn() {
    CharacterManager* chars = CharacterManager::GetInstance();
    Char* walker = chars ? chars->FindByHandle(DevCombatText::kWalkerHandle) : nullptr;
    return walker && chars->GetPendingLoadCount() == 0 && walker->GetRootNode() &&
           walker->GetRootNode()->GetFadeState() == WdFadeNode::FADE_NONE;
}

TEST(CombatTextCaptureTest, NumbersFloatOverTheWalkerAndThePlayerUnderAResultBanner) {
    const char* pcReference = std::getenv("COMBAT_TEXT_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set COMBAT_TEXT_REFERENCE to the reference picture";
    CaptureRun run("combat_text_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    // The digits rise and the banner comes by the frame, not by the machine's load.
    run.SetFrameClock(1.0 / 30.0);

    CombatSeen seen;
    const ProcessEntryResult result =
        run.Run({"client"}, kCombatFrameLimit, [&seen](MainApp& app, unsigned frame) {
            RkFrameMgr& manager = RkFrameMgr::Instance();
            auto* game = static_cast<GameFrameWork*>(manager.GetFrameWork(&GameFrameWork::ms_RTTI));
            if (frame == kCombatSwitchFrame && !manager.GetRunningList().IsEmpty()) {
                RkFrameCommand command;
                command.iCommand = RKFC_REPLACE;
                command.kRecord.pkId = manager.GetRunningList().GetHead();
                command.kRecord.pkSecondId = &GameFrameWork::ms_RTTI;
                manager.PostCommand(command);
            }
            if (!game || !game->IsRunning() || !g_pkMainChar || frame < kCombatWalkerFrame ||
                !seen.m_kShot.m_kRgb.empty()) {
                return;
            }
            if (!seen.m_bWalkerSent) {
                // The scenario's still scene around where the player stands.
                const NiPoint3 place = g_pkMainChar->GetRootNode()->GetTranslate();
                DevCombatText combat;
                const std::vector<DevReply> still = combat.Start(
                    1, static_cast<std::uint32_t>(std::max(place.x, 0.0f)),
                    static_cast<std::uint32_t>(std::max(place.y, 0.0f)), 0, 0);
                CombatHand(*game, still.front());
                seen.m_bWalkerSent = true;
                return;
            }
            if (!seen.m_bTextsSent) {
                if (!CombatWalkerIn()) {
                    return;
                }
                CombatHand(*game, DevCombatText::Number(DevCombatText::kWalkerHandle, 1234, false));
                CombatHand(*game, DevCombatText::Number(g_pkMainChar->GetHandle(), 56, true));
                CombatHand(*game, DevCombatText::Banner(0));
                seen.m_bTextsSent = true;
                seen.m_fTextsTime = g_fAppTime;
                return;
            }
            const float age = g_fAppTime - seen.m_fTextsTime;
            if (age < kCombatShotAge) {
                return;
            }
            const std::size_t texts =
                TextEffMgr::GetInstance() ? TextEffMgr::GetInstance()->GetTextCount() : 0;
            if (age > kCombatShotLatest) {
                // Too late for this showing: once its texts are gone, they come again.
                if (texts == 0) {
                    seen.m_bTextsSent = false;
                }
                return;
            }
            seen.m_uiTexts = texts;
            seen.m_kShot = ReadBackWindow(app);
            manager.RequestQuit(0);
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(seen.m_bWalkerSent);
    EXPECT_TRUE(seen.m_bTextsSent) << "the walker came and faded in";
    EXPECT_EQ(seen.m_uiTexts, 2u) << "a number over each";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("COMBAT_TEXT_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kCombatTolerance, kCombatOutlierShare);
}

} // namespace
