// The dice boards on the game screen (the shared game, GameScreenCapture.h): the
// mini-house board while betting, with a stake of 12 silver 500 copper on three kinds and
// other players' shares on two (DiceBoardBetting.png); after a roll of 3-3-3 with the
// staked triple won, the other staked kinds lost and the rest frozen, the three dice at
// rest a second after they fell (DiceBoardDice.png) and the result half a second after it
// shows, with the result dice, their flashes and the jackpot banner over the board
// (DiceBoardResult.png), the winnings then counted up to 1 gold 250 silver; and the
// gamble-house board joined through the dice task, its coins, a 64-bit stake and a table
// limit of 499 that leaves two chips (GambleDiceBoard.png). Each is compared with its reference in DICE_WINDOWS_REFERENCE_DIR
// (written instead when DICE_BOARD_WRITE_REFERENCE is "1"). The boards are reset and
// closed afterwards.

#include "data/AccountCharData.h"
#include "data/DataServices.h"
#include "game/GameFrameWork.h"
#include "game/MHDiceGameTask.h"
#include "ui/RkWinMgr.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "windows/minihouse/BettingBut.h"
#include "windows/minihouse/GambleDiceGameWin.h"
#include "windows/minihouse/MiniHouseDiceGameWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr unsigned kDiceBoardFrameLimit = 900;
constexpr int kDiceBoardSettleFrames = 15;

struct DiceBoardSeen {
    int m_iStage = 0;
    int m_iFrames = 0;
    // When the dice and the result first showed (each shot waits from its own moment).
    float m_fDiceAt = -1.0f;
    float m_fResultAt = -1.0f;
    CaptureShot m_kBetting;
    CaptureShot m_kDice;
    CaptureShot m_kResult;
    CaptureShot m_kGamble;
    bool m_bCounted = false;
    bool m_bJackpot = false;
    bool m_bBannerOver = false;
};

} // namespace

TEST_F(GameScreenCapture, TheDiceBoardWhileBettingAndAfterTheRoll) {
    const char* pcDir = std::getenv("DICE_WINDOWS_REFERENCE_DIR");
    ASSERT_NE(pcDir, nullptr) << "set DICE_WINDOWS_REFERENCE_DIR to the reference folder";
    DiceBoardSeen seen;
    ASSERT_TRUE(Play(kDiceBoardFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned) {
        auto* board = dynamic_cast<MiniHouseDiceGameWin*>(game.GetWin(GameWinSlot::MiniHouseDiceGameWin));
        if (!board) {
            return;
        }
        ++seen.m_iFrames;
        if (seen.m_iStage == 0) {
            board->ResetBoard();
            board->AddHistory({1, 2, 3}, true);
            for (const auto& roll : {std::array<std::uint8_t, 3>{6, 5, 4}, {1, 1, 2}, {2, 4, 6}}) {
                board->AddHistory(roll, false);
            }
            board->SetPhaseOverride(MHDiceGameTask::kBetting);
            board->EnableChipsForLimit(100000);
            board->SelectChip(1);
            for (std::int32_t kind : {0, 12, 19}) {
                board->SetBetButtonMode(kind, BettingBut::MODE_STAKED, false);
            }
            board->SetBetShare(2, true, 4, false);
            board->SetBetShare(31, true, 1, false);
            board->SetShownAmountTarget(12500);
            board->ShowCountdown(8.4f, true);
            board->UpdateResultLights(true, false, false);
            game.OpenSlot(GameWinSlot::MiniHouseDiceGameWin);
            seen.m_iStage = 1;
            seen.m_iFrames = 0;
            return;
        }
        if (seen.m_iStage == 1) {
            if (seen.m_iFrames < kDiceBoardSettleFrames) {
                return;
            }
            seen.m_kBetting = ReadBackWindow(app);
            board->SetPhaseOverride(MHDiceGameTask::kResult);
            board->ShowCountdown(0.0f, false);
            for (std::int32_t kind = 0; kind < static_cast<std::int32_t>(MiniHouseDiceGameWin::kBetCount); ++kind) {
                const bool staked = kind == 0 || kind == 12 || kind == 19;
                board->MarkBetResult(kind, kind == 12, !staked);
            }
            board->SetShownAmountTarget(1250000);
            board->ShowDiceThrow({300, 300, 300});
            seen.m_iStage = 2;
            seen.m_iFrames = 0;
            return;
        }
        if (seen.m_iStage == 2) {
            // The dice at 1.66 s, the result at 2.5 s after them, the count from 4 s after them.
            board->UpdateResultLights(false, false, true);
            const float now = GetApplicationTime();
            if (board->IsDiceShown() && seen.m_fDiceAt < 0.0f) {
                seen.m_fDiceAt = now;
            }
            if (seen.m_kDice.m_kRgb.empty() && seen.m_fDiceAt >= 0.0f && now - seen.m_fDiceAt >= 1.2f) {
                seen.m_kDice = ReadBackWindow(app);
            }
            if (board->IsResultShown() && seen.m_fResultAt < 0.0f) {
                seen.m_fResultAt = now;
            }
            // Half a second on the banner has faded in (and the winnings wait for 4 s).
            if (seen.m_kResult.m_kRgb.empty() && seen.m_fResultAt >= 0.0f && now - seen.m_fResultAt >= 0.5f) {
                seen.m_kResult = ReadBackWindow(app);
                const RkWinMgr* windows = RkWinMgr::GetInstance();
                seen.m_bBannerOver = windows && board->GetJackpotNode() &&
                                     board->GetJackpotNode()->GetParent() ==
                                         windows->GetOverlay(RkWinMgr::OverlayLayer::OverWindows);
            }
            if (seen.m_kResult.m_kRgb.empty() || !board->IsCountFinished()) {
                return;
            }
            seen.m_bCounted = board->GetShownAmount() == 1250000;
            seen.m_bJackpot = board->IsJackpot();
            board->SetPhaseOverride(-1);
            board->ResetBoard();
            board->HideInnerNode();
            board->AddHistory({0, 0, 0}, true);
            board->ShowCountdown(0.0f, false);
            game.CloseSlot(GameWinSlot::MiniHouseDiceGameWin);
            // The gamble house's table through the dice task: the board it speaks to there.
            MHDiceGameTask* task = MHDiceGameTask::Find();
            auto* gamble = dynamic_cast<GambleDiceGameWin*>(game.GetWin(GameWinSlot::GambleDiceGameWin));
            if (!task || !gamble) {
                GameScreenCapture::EndCapture();
                return;
            }
            task->SetGameState(MHDiceGameTask::kStateGambleDice);
            AccountCharData::Instance().SetCoin(0xE9A88C44u, 0x2Du); // 197,193,665,604 coins
            IDiceBoardView* view = task->GetBoardView();
            view->ResetBoard();
            view->AddHistory({0, 0, 0}, true);
            view->AddHistory({5, 5, 1}, false);
            view->AddHistory({2, 3, 6}, false);
            gamble->SetPhaseOverride(MHDiceGameTask::kBetting);
            view->EnableChipsForLimit(499);
            view->SelectChip(0);
            view->SetBetButtonMode(17, BettingBut::MODE_STAKED, false);
            view->SetBetShare(17, true, 2, false);
            view->SetShownAmountTarget(4321098765ull);
            view->ShowCountdown(14.2f, true);
            view->UpdateResultLights(true, false, false);
            view->SetStakeText("GAMBLE 499");
            game.OpenSlot(GameWinSlot::GambleDiceGameWin);
            seen.m_iStage = 3;
            seen.m_iFrames = 0;
            return;
        }
        if (seen.m_iFrames < kDiceBoardSettleFrames) {
            return;
        }
        seen.m_kGamble = ReadBackWindow(app);
        auto* gamble = dynamic_cast<GambleDiceGameWin*>(game.GetWin(GameWinSlot::GambleDiceGameWin));
        if (gamble) {
            gamble->SetPhaseOverride(-1);
            gamble->ResetBoard();
            gamble->AddHistory({0, 0, 0}, true);
            gamble->ShowCountdown(0.0f, false);
        }
        AccountCharData::Instance().SetCoin(0, 0);
        if (MHDiceGameTask* task = MHDiceGameTask::Find()) {
            task->SetGameState(MHDiceGameTask::kStateNone);
        }
        game.CloseSlot(GameWinSlot::GambleDiceGameWin);
        GameScreenCapture::EndCapture();
    }));
    EXPECT_TRUE(seen.m_bCounted);
    EXPECT_TRUE(seen.m_bJackpot);
    EXPECT_TRUE(seen.m_bBannerOver) << "the jackpot banner over the board";
    const std::pair<const char*, const CaptureShot*> shots[] = {{"DiceBoardBetting.png", &seen.m_kBetting},
                                                                {"DiceBoardDice.png", &seen.m_kDice},
                                                                {"DiceBoardResult.png", &seen.m_kResult},
                                                                {"GambleDiceBoard.png", &seen.m_kGamble}};
    for (const auto& [name, shot] : shots) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(shot->m_kRgb.empty());
        const std::string path = std::string(pcDir) + "/" + name;
        if (CaptureWriteAsked("DICE_BOARD_WRITE_REFERENCE")) {
            ASSERT_TRUE(WriteCaptureReference(path, *shot));
        } else {
            ExpectNearReference(path, *shot, 24, 0.02);
        }
    }
    if (CaptureWriteAsked("DICE_BOARD_WRITE_REFERENCE")) {
        GTEST_SKIP() << "references written to " << pcDir;
    }
}
