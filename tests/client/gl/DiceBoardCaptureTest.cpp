// The mini-house dice board on the game screen (the shared game, GameScreenCapture.h):
// while betting, with a stake of 12 silver 500 copper on three kinds and other players'
// shares on two (DiceBoardBetting.png), and after a roll of 3-3-3 with the staked triple
// won, the other staked kinds lost, the rest frozen, the result dice shown and the winnings
// counted up to 1 gold 250 silver (DiceBoardResult.png). Each is compared with its
// reference in DICE_WINDOWS_REFERENCE_DIR (written instead when
// DICE_BOARD_WRITE_REFERENCE is "1"). The board is reset and closed afterwards.

#include "game/GameFrameWork.h"
#include "game/MHDiceGameTask.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "windows/minihouse/BettingBut.h"
#include "windows/minihouse/MiniHouseDiceGameWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr unsigned kDiceBoardFrameLimit = 600;
constexpr int kDiceBoardSettleFrames = 15;

struct DiceBoardSeen {
    int m_iStage = 0;
    int m_iFrames = 0;
    CaptureShot m_kBetting;
    CaptureShot m_kResult;
    bool m_bCounted = false;
    bool m_bJackpot = false;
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
        // The dice at 1.66 s, the result at 2.5 s after them, the count from 4 s after them.
        if (!board->IsCountFinished() || seen.m_iFrames < 240) {
            board->UpdateResultLights(false, false, true);
            return;
        }
        seen.m_bCounted = board->GetShownAmount() == 1250000;
        seen.m_bJackpot = board->IsJackpot();
        seen.m_kResult = ReadBackWindow(app);
        board->SetPhaseOverride(-1);
        board->ResetBoard();
        board->AddHistory({0, 0, 0}, true);
        board->ShowCountdown(0.0f, false);
        game.CloseSlot(GameWinSlot::MiniHouseDiceGameWin);
        GameScreenCapture::EndCapture();
    }));
    EXPECT_TRUE(seen.m_bCounted);
    EXPECT_TRUE(seen.m_bJackpot);
    const std::pair<const char*, const CaptureShot*> shots[] = {{"DiceBoardBetting.png", &seen.m_kBetting},
                                                                {"DiceBoardResult.png", &seen.m_kResult}};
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
