// The dice table's side windows on the game screen (the shared game, GameScreenCapture.h):
// the help with its rules (DiceHelp.png), the payout sheet (DiceRateSheet.png), the folded
// board's captioned button (DiceBoardFolded.png), the money
// report of a dice-table item of 12 gold 345 silver 678 copper (DiceReward.png) and the
// hall of fame with six players, two sharing the gold medal (DiceHallOfFame.png). Each is
// read back once it has settled and compared with its reference in
// DICE_WINDOWS_REFERENCE_DIR (written instead when DICE_WINDOWS_WRITE_REFERENCE is "1"; a
// changed reference is a reviewed change). Each window is closed again after its shot.

#include "game/GameFrameWork.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "windows/minihouse/MHDiceRewardMoneyWin.h"
#include "windows/minihouse/mhDiceRankWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr unsigned kDiceWinFrameLimit = 600;
// Frames a window settles before its shot. The family's later captures see the HUD's blinking
// counters at the phase the family's length gives them (the slot machine's result among
// them): five windows of 13 frames keep about the length four of 16 had.
constexpr int kDiceWinSettleFrames = 12;

struct DiceWinStep {
    const char* m_pcShot;
    GameWinSlot m_eSlot;
    std::function<void(GameFrameWork&)> m_kFill;
};

struct DiceWinSeen {
    std::size_t m_uiStep = 0;
    int m_iFrames = -1;
    std::vector<bool> m_abShown;
    std::vector<CaptureShot> m_akShots;
};

std::vector<RankEntry> DiceCaptureRanks() {
    const char* names[] = {"Rosalind", "Bertram", "Celia", "Orlando", "Jaques", "Audrey"};
    const std::uint32_t scores[] = {900000, 900000, 800000, 700000, 700000, 500000};
    std::vector<RankEntry> entries;
    for (std::size_t i = 0; i < 6; ++i) {
        entries.push_back({names[i], scores[i]});
    }
    return entries;
}

} // namespace

TEST_F(GameScreenCapture, TheDiceTablesSideWindows) {
    const char* pcDir = std::getenv("DICE_WINDOWS_REFERENCE_DIR");
    ASSERT_NE(pcDir, nullptr) << "set DICE_WINDOWS_REFERENCE_DIR to the reference folder";
    const std::vector<DiceWinStep> steps = {
        {"DiceHelp.png", GameWinSlot::MHDiceHelpWin, nullptr},
        {"DiceRateSheet.png", GameWinSlot::MHDiceRateSheetWin, nullptr},
        {"DiceBoardFolded.png", GameWinSlot::MHMinimizeDiceGameWin, nullptr},
        {"DiceReward.png", GameWinSlot::MHDiceRewardMoneyWin,
         [](GameFrameWork& game) {
             if (auto* report = dynamic_cast<MHDiceRewardMoneyWin*>(game.GetWin(GameWinSlot::MHDiceRewardMoneyWin))) {
                 report->SetMoney(12345678);
             }
         }},
        {"DiceHallOfFame.png", GameWinSlot::MHDiceRankWin,
         [](GameFrameWork& game) {
             if (auto* rank = dynamic_cast<mhDiceRankWin*>(game.GetWin(GameWinSlot::MHDiceRankWin))) {
                 rank->SetEntries(1, DiceCaptureRanks());
                 rank->ShowTab(1);
             }
         }},
    };
    DiceWinSeen seen;
    ASSERT_TRUE(Play(kDiceWinFrameLimit, [&](MainApp& app, GameFrameWork& game, unsigned) {
        if (seen.m_uiStep >= steps.size()) {
            return;
        }
        const DiceWinStep& step = steps[seen.m_uiStep];
        if (seen.m_iFrames < 0) {
            if (step.m_kFill) {
                step.m_kFill(game);
            }
            game.OpenSlot(step.m_eSlot);
            seen.m_iFrames = 0;
            return;
        }
        if (++seen.m_iFrames < kDiceWinSettleFrames) {
            return;
        }
        RkWin* win = game.GetWin(step.m_eSlot);
        seen.m_abShown.push_back(win && win->IsShown());
        seen.m_akShots.push_back(ReadBackWindow(app));
        game.CloseSlot(step.m_eSlot);
        seen.m_iFrames = -1;
        if (++seen.m_uiStep == steps.size()) {
            if (auto* rank = dynamic_cast<mhDiceRankWin*>(game.GetWin(GameWinSlot::MHDiceRankWin))) {
                rank->SetEntries(1, {});
                rank->Refresh();
            }
            GameScreenCapture::EndCapture();
        }
    }));
    ASSERT_EQ(seen.m_akShots.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].m_pcShot);
        EXPECT_TRUE(seen.m_abShown[i]);
        ASSERT_FALSE(seen.m_akShots[i].m_kRgb.empty());
        const std::string path = std::string(pcDir) + "/" + steps[i].m_pcShot;
        if (CaptureWriteAsked("DICE_WINDOWS_WRITE_REFERENCE")) {
            ASSERT_TRUE(WriteCaptureReference(path, seen.m_akShots[i]));
        } else {
            ExpectNearReference(path, seen.m_akShots[i], 24, 0.02);
        }
    }
    if (CaptureWriteAsked("DICE_WINDOWS_WRITE_REFERENCE")) {
        GTEST_SKIP() << "references written to " << pcDir;
    }
}
