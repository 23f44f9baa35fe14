// The overhead boards on the game screen: the game framework replaces the login screen on
// the demo data; the combat-text scenario's still walker (a monster) comes beside the
// player. Once it has faded in, the player opens a private store (its sign replaces its
// name) and the walker says a line long enough for three lines in its bubble, in the chat
// colours 1 and 2 (after the welcome line has gone). Thirty frames later (frame clock),
// with the pointer resting on the sign
// so that it is drawn grey, the window is read back and compared with its reference
// picture (written instead when BOARDS_WRITE_REFERENCE is "1"; a changed reference is a
// reviewed change).

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/RkFrameMgr.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevCombatText.h"
#include "platform/SdlInputInjection.h"
#include "windows/social/boards/ScreenBoardManager.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using devserver::DevCombatText;
using devserver::DevReply;

constexpr unsigned kBoardsSwitchFrame = 2;
constexpr unsigned kBoardsWalkerFrame = 4;
constexpr unsigned kBoardsFrameLimit = 3000;
// Frames from the line to the picture: the boards have been placed and drawn again.
constexpr unsigned kBoardsShotFrames = 30;
// The welcome line over the player's head is gone after ten seconds (frame clock): the
// line is spoken twelve seconds after the walker was sent, a frame standing for a third of
// a second meanwhile (the boards drawn in that wait are not in the picture).
constexpr unsigned kBoardsWelcomeFrames = 12 * 30;
constexpr unsigned kBoardsWelcomeStep = 10;
constexpr double kBoardsFrameSeconds = 1.0 / 30.0;
constexpr int kBoardsTolerance = 24;
constexpr double kBoardsOutlierShare = 0.01;
constexpr const char* kBoardsLine =
    "Stay back, traveller: this road and its well are mine!";

struct BoardsSeen {
    bool m_bWalkerSent = false;
    unsigned m_uiWalkerFrame = 0;
    std::unique_ptr<platform::SdlInputSession> m_pkInput;
    unsigned m_uiSpokenFrame = 0;
    bool m_bSpoken = false;
    std::size_t m_uiSpeechLines = 0;
    bool m_bSignGrey = false;
    bool m_bWalkerNamed = false;
    CaptureShot m_kShot;
};

bool BoardsWalkerIn() {
    CharacterManager* chars = CharacterManager::GetInstance();
    Char* walker = chars ? chars->FindByHandle(DevCombatText::kWalkerHandle) : nullptr;
    return walker && chars->GetPendingLoadCount() == 0 && walker->GetRootNode() &&
           walker->GetRootNode()->GetFadeState() == WdFadeNode::FADE_NONE;
}

TEST(BoardsCaptureTest, NamesASpeechBubbleAndAHighlightedStoreSign) {
    const char* pcReference = std::getenv("BOARDS_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set BOARDS_REFERENCE to the reference picture";
    CaptureRun run("boards_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    run.SetFrameClock(kBoardsFrameSeconds);

    BoardsSeen seen;
    const ProcessEntryResult result =
        run.Run({"client"}, kBoardsFrameLimit, [&seen](MainApp& app, unsigned frame) {
            RkFrameMgr& manager = RkFrameMgr::Instance();
            auto* game = static_cast<GameFrameWork*>(manager.GetFrameWork(&GameFrameWork::ms_RTTI));
            if (frame == kBoardsSwitchFrame && !manager.GetRunningList().IsEmpty()) {
                RkFrameCommand command;
                command.iCommand = RKFC_REPLACE;
                command.kRecord.pkId = manager.GetRunningList().GetHead();
                command.kRecord.pkSecondId = &GameFrameWork::ms_RTTI;
                manager.PostCommand(command);
            }
            if (!game || !game->IsRunning() || !g_pkMainChar || frame < kBoardsWalkerFrame ||
                !seen.m_kShot.m_kRgb.empty()) {
                return;
            }
            ScreenBoardManager* boards = ScreenBoardManager::GetInstance();
            if (!seen.m_bWalkerSent) {
                const NiPoint3 place = g_pkMainChar->GetRootNode()->GetTranslate();
                DevCombatText combat;
                const std::vector<DevReply> still = combat.Start(
                    1, static_cast<std::uint32_t>(std::max(place.x, 0.0f)),
                    static_cast<std::uint32_t>(std::max(place.y, 0.0f)), 0, 0);
                const DevReply& reply = still.front();
                game->OnPacket(reply.department, reply.command,
                               static_cast<std::int32_t>(reply.payload.size()),
                               reply.payload.data());
                seen.m_bWalkerSent = true;
                seen.m_uiWalkerFrame = frame;
                seen.m_pkInput = CaptureFocusedInput(app);
                CaptureRun::SetRunningFrameStep(kBoardsWelcomeStep * kBoardsFrameSeconds);
                return;
            }
            if (!seen.m_bSpoken) {
                if (!BoardsWalkerIn() ||
                    frame < seen.m_uiWalkerFrame + kBoardsWelcomeFrames / kBoardsWelcomeStep) {
                    return;
                }
                CaptureRun::SetRunningFrameStep(kBoardsFrameSeconds);
                g_pkMainChar->ChangeState(true, ScreenBoardManager::kStoreMode);
                g_pkMainChar->SetStoreSign("Fine swords", 0, true);
                Char* walker =
                    CharacterManager::GetInstance()->FindByHandle(DevCombatText::kWalkerHandle);
                game->ShowSpeech(*walker, kBoardsLine, 1, 2);
                seen.m_bSpoken = true;
                seen.m_uiSpokenFrame = frame;
                return;
            }
            // The mouse rests on the sign's frame (placed by the last update).
            const PrivateStoreBD* sign =
                boards ? boards->FindPrivateStoreBoard(g_pkMainChar->GetHandle()) : nullptr;
            if (sign && sign->IsShown() && seen.m_pkInput) {
                seen.m_pkInput->MovePointer(
                    static_cast<int>(sign->GetScreenPosition().x) + sign->GetLayout().m_iFrameLeft + 3,
                    static_cast<int>(sign->GetScreenPosition().y) + sign->GetLayout().m_iFrameTop + 3);
            }
            if (frame < seen.m_uiSpokenFrame + kBoardsShotFrames) {
                return;
            }
            const SpeechBD* bubble = boards ? boards->FindSpeech(DevCombatText::kWalkerHandle) : nullptr;
            seen.m_uiSpeechLines = bubble ? static_cast<std::size_t>(bubble->GetLayout().m_iLineCount) : 0;
            seen.m_bSignGrey = sign && boards->GetHighlightedSign() == sign &&
                               sign->GetTextColour() == PrivateStoreBD::kHighlightColour;
            seen.m_bWalkerNamed = boards && boards->FindCharBoard(DevCombatText::kWalkerHandle);
            seen.m_kShot = ReadBackWindow(app);
            manager.RequestQuit(0);
        });
    seen.m_pkInput.reset();
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(seen.m_bSpoken) << "the walker came and faded in";
    EXPECT_EQ(seen.m_uiSpeechLines, 3u);
    EXPECT_TRUE(seen.m_bSignGrey) << "the sign under the mouse is drawn grey";
    EXPECT_TRUE(seen.m_bWalkerNamed);
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("BOARDS_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kBoardsTolerance, kBoardsOutlierShare);
}

} // namespace
