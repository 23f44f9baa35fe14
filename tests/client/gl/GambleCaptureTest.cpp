// The gamble house's windows on the game screen (the shared game, GameScreenCapture.h):
// the slot machine at the result of a spin (ten bets, three sevens on the top line, its
// lamp and cells lit, the 80 coins won on show; SlotMachineResult.png), its help over it
// (GBSlotHelp.png: the first rules of its seventeen) and its hall of fame with the first
// list (GBSlotRank.png: five players, two sharing the second rank, numbered as in a game),
// and the money windows (the money window with both balances at the right, the balance
// card moved to the left, the coin exchange previewing 7 coins on its money tab;
// GambleWindows.png), and the money window and the slot machine folded into their buttons
// (GambleFolded.png). Each is
// read back once it has settled and compared with its reference in GAMBLE_REFERENCE_DIR
// (written instead when GAMBLE_WRITE_REFERENCE is "1"). The balances are put back and every
// window closed afterwards; the machine ends as the server's end message would end it,
// without the end's notice.

#include "data/AccountCharData.h"
#include "game/GambleHouseMessages.h"
#include "game/GameFrameWork.h"
#include "game/MHDiceGameTask.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinMgr.h"
#include "ui/SlideListWin.h"
#include "windows/minihouse/CoinEditWin.h"
#include "windows/minihouse/CoinExchangeWin.h"
#include "windows/minihouse/GBSlotHelpWin.h"
#include "windows/minihouse/GBSlotRankWin.h"
#include "windows/minihouse/SlotMachineWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr unsigned kGambleFrameLimit = 1200;
constexpr unsigned kGambleSymbolsFrame = 90;
constexpr unsigned kGambleLightFrames = 75;
constexpr unsigned kGambleWindowsSettle = 20;
// The machine fades in over a second and its coins roll up: both are done by then.
constexpr unsigned kGambleMachineSettle = 45;
constexpr int kGambleTolerance = 24;
constexpr double kGambleOutlierShare = 0.02;

using GambleBytes = std::vector<std::uint8_t>;

bool GambleDeliver(std::int32_t department, std::int32_t command, const GambleBytes& body) {
    MHDiceGameTask* task = MHDiceGameTask::Find();
    return task && task->OnPacket(department, command, static_cast<std::int32_t>(body.size()), body.data());
}

GambleBytes GambleBalances(std::uint64_t coins, std::uint64_t gambleCoins) {
    GambleBytes body;
    for (std::uint64_t value : {coins, gambleCoins}) {
        for (int i = 0; i < 8; ++i) {
            body.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    return body;
}

struct GambleSeen {
    unsigned m_uiResultFrame = 0;
    std::int32_t m_iState = -1;
    std::int64_t m_lWin = 0;
    std::string m_kCopper;
    CaptureShot m_kShot;
};

// The slot machine's first hall-of-fame list (47/218): the count, then 24-byte rows.
GambleBytes GambleRankList() {
    const struct {
        const char* m_pcName;
        std::uint32_t m_uiScore;
    } rows[] = {{"Rosalind", 98000}, {"Bertram", 54000}, {"Celia", 54000}, {"Orlando", 12000}, {"Audrey", 800}};
    GambleBytes body{static_cast<std::uint8_t>(std::size(rows))};
    for (const auto& row : rows) {
        GambleBytes entry(24, 0);
        std::memcpy(entry.data(), row.m_pcName, std::strlen(row.m_pcName));
        for (int i = 0; i < 4; ++i) {
            entry[20 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(row.m_uiScore >> (8 * i));
        }
        body.insert(body.end(), entry.begin(), entry.end());
    }
    return body;
}

std::string GambleReference(const char* name) {
    const char* dir = std::getenv("GAMBLE_REFERENCE_DIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

void GambleCompare(const char* name, const CaptureShot& shot) {
    ASSERT_FALSE(shot.m_kRgb.empty());
    if (CaptureWriteAsked("GAMBLE_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(GambleReference(name), shot));
        return;
    }
    ExpectNearReference(GambleReference(name), shot, kGambleTolerance, kGambleOutlierShare);
}

} // namespace

TEST_F(GameScreenCapture, TheSlotMachineShowsAWonLine) {
    ASSERT_NE(std::getenv("GAMBLE_REFERENCE_DIR"), nullptr) << "set GAMBLE_REFERENCE_DIR to the references";
    const std::uint64_t coins = AccountCharData::Instance().GetCoin();
    const std::uint64_t gambleCoins = AccountCharData::Instance().GetGBCoin();
    GambleSeen seen;
    ASSERT_TRUE(Play(kGambleFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned frame) {
        auto* slot = dynamic_cast<SlotMachineWin*>(game.GetWin(GameWinSlot::SlotMachineWin));
        if (!slot || !MHDiceGameTask::Find()) {
            GameScreenCapture::EndCapture();
            return;
        }
        if (frame == 1) {
            GambleDeliver(4, 222, GambleBalances(5000, 1234567));
            GambleDeliver(47, 201, {10, 0, 0xC0, 0x28});
            GambleDeliver(47, 216, {3, 0xF4, 0x01, 0xA0, 0x86, 0x01, 0x00, 0x64, 0x00, 0x20, 0x4E, 0x00, 0x00, 0x0A,
                                    0x00, 0x88, 0x13, 0x00, 0x00});
            for (int i = 0; i < 10; ++i) {
                slot->OnCommand(SlotMachineWin::CMD_BET_ONE, 0);
            }
            slot->OnCommand(SlotMachineWin::CMD_SPIN, 0);
            GambleDeliver(47, 205, {0xCF, 0x28});
            return;
        }
        if (frame == kGambleSymbolsFrame) {
            GambleDeliver(47, 207, {0xD2, 0x28, 1, 1, 1, 4, 6, 2, 3, 7, 5});
            return;
        }
        if (!seen.m_uiResultFrame) {
            if (slot->GetSlotState() == SlotMachineWin::kResult) {
                seen.m_uiResultFrame = frame;
                GambleDeliver(47, 209, {0xD4, 0x28, 0, 0, 80, 0, 0, 0, 0x01, 0x00});
            }
            return;
        }
        if (frame < seen.m_uiResultFrame + kGambleLightFrames) {
            return;
        }
        seen.m_iState = slot->GetSlotState();
        seen.m_lWin = slot->GetWinAmount();
        seen.m_kShot = ReadBackWindow(app);
        // Ended as the end message would, without its notice (which would stay on screen).
        EndSlotGame(*MHDiceGameTask::Find(), false);
        GameScreenCapture::EndCapture();
    }));
    GambleDeliver(4, 222, GambleBalances(coins, gambleCoins));
    EXPECT_EQ(seen.m_iState, SlotMachineWin::kResult);
    EXPECT_EQ(seen.m_lWin, 80);
    GambleCompare("SlotMachineResult.png", seen.m_kShot);
}

TEST_F(GameScreenCapture, TheSlotMachinesHelpAndHallOfFame) {
    ASSERT_NE(std::getenv("GAMBLE_REFERENCE_DIR"), nullptr) << "set GAMBLE_REFERENCE_DIR to the references";
    const std::uint64_t coins = AccountCharData::Instance().GetCoin();
    const std::uint64_t gambleCoins = AccountCharData::Instance().GetGBCoin();
    struct {
        CaptureShot m_kHelp;
        CaptureShot m_kRank;
        bool m_bHelpShown = false;
        std::int32_t m_iRankRows = 0;
        unsigned m_uiRankFrame = 0;
    } seen;
    ASSERT_TRUE(Play(kGambleFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned frame) {
        auto* slot = dynamic_cast<SlotMachineWin*>(game.GetWin(GameWinSlot::SlotMachineWin));
        auto* help = dynamic_cast<GBSlotHelpWin*>(game.GetWin(GameWinSlot::GBSlotHelpWin));
        auto* rank = dynamic_cast<GBSlotRankWin*>(game.GetWin(GameWinSlot::GBSlotRankWin));
        if (!slot || !help || !rank || !MHDiceGameTask::Find()) {
            GameScreenCapture::EndCapture();
            return;
        }
        if (frame == 1) {
            GambleDeliver(4, 222, GambleBalances(5000, 1234567));
            GambleDeliver(47, 201, {10, 0, 0xC0, 0x28});
            // A bet at once: the machine asks for none (its notice would stay on screen).
            slot->OnCommand(SlotMachineWin::CMD_BET_ONE, 0);
            slot->OnCommand(SlotMachineWin::CMD_HELP, 0);
            return;
        }
        if (frame == kGambleMachineSettle) {
            seen.m_bHelpShown = RkWinMgr::GetInstance()->IsOpen(help) && help->IsShown();
            seen.m_kHelp = ReadBackWindow(app);
            RkWinMgr::GetInstance()->Close(help);
            GambleDeliver(47, 218, GambleRankList());
            seen.m_uiRankFrame = frame;
            return;
        }
        if (!seen.m_uiRankFrame || frame < seen.m_uiRankFrame + kGambleWindowsSettle) {
            return;
        }
        seen.m_iRankRows = rank->GetList() ? rank->GetList()->GetRowCount() : 0;
        seen.m_kRank = ReadBackWindow(app);
        // Ended as the end message would, without its notice; the lists emptied again.
        EndSlotGame(*MHDiceGameTask::Find(), false);
        rank->SetEntries(1, {});
        rank->Refresh();
        GameScreenCapture::EndCapture();
    }));
    GambleDeliver(4, 222, GambleBalances(coins, gambleCoins));
    EXPECT_TRUE(seen.m_bHelpShown);
    EXPECT_EQ(seen.m_iRankRows, 5);
    GambleCompare("GBSlotHelp.png", seen.m_kHelp);
    GambleCompare("GBSlotRank.png", seen.m_kRank);
}

TEST_F(GameScreenCapture, TheGambleMoneyWindowsShowTheBalancesAndTheExchange) {
    ASSERT_NE(std::getenv("GAMBLE_REFERENCE_DIR"), nullptr) << "set GAMBLE_REFERENCE_DIR to the references";
    const std::uint64_t coins = AccountCharData::Instance().GetCoin();
    const std::uint64_t gambleCoins = AccountCharData::Instance().GetGBCoin();
    GambleSeen seen;
    ASSERT_TRUE(Play(kGambleFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned frame) {
        auto* exchange = dynamic_cast<CoinExchangeWin*>(game.GetWin(GameWinSlot::CoinExchangeWin));
        RkWin* card = game.GetWin(GameWinSlot::GambleHouseCardWin);
        if (!exchange || !card || !exchange->GetEditBox()) {
            GameScreenCapture::EndCapture();
            return;
        }
        if (frame == 1) {
            GambleDeliver(4, 222, GambleBalances(5000, 1234567));
            game.SwapGambleWin(false);
            GambleDeliver(47, 14, {0x18, 0x28});
            card->SetPos(40, 300);
            GambleDeliver(47, 12, {});
            return;
        }
        if (frame == 2) {
            exchange->OnCommand(CoinExchangeWin::CMD_MONEY_TAB, 0);
            exchange->GetEditBox()->SetText("7");
            exchange->OnEditNotify(0, 0);
            exchange->GetEditBox()->DropFocus(true);
            return;
        }
        if (frame < kGambleWindowsSettle) {
            return;
        }
        seen.m_kCopper = exchange->GetMoneyText(0) ? exchange->GetMoneyText(0)->GetText() : "";
        seen.m_kShot = ReadBackWindow(app);
        GambleDeliver(47, 3, {0x00, 0x28});
        GambleDeliver(47, 14, {0x18, 0x28});
        card->AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
        GameScreenCapture::EndCapture();
    }));
    GambleDeliver(4, 222, GambleBalances(coins, gambleCoins));
    EXPECT_EQ(seen.m_kCopper, "697");
    GambleCompare("GambleWindows.png", seen.m_kShot);
}

TEST_F(GameScreenCapture, TheFoldedMoneyWindowAndSlotMachine) {
    ASSERT_NE(std::getenv("GAMBLE_REFERENCE_DIR"), nullptr) << "set GAMBLE_REFERENCE_DIR to the references";
    const std::uint64_t coins = AccountCharData::Instance().GetCoin();
    const std::uint64_t gambleCoins = AccountCharData::Instance().GetGBCoin();
    struct {
        bool m_bFolded = false;
        CaptureShot m_kShot;
    } seen;
    ASSERT_TRUE(Play(kGambleFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned frame) {
        auto* slot = dynamic_cast<SlotMachineWin*>(game.GetWin(GameWinSlot::SlotMachineWin));
        RkWin* money = game.GetWin(GameWinSlot::GambleWin);
        RkWin* moneyFolded = game.GetWin(GameWinSlot::GambleMiniWin);
        RkWin* slotFolded = game.GetWin(GameWinSlot::MiniSlotMachineWin);
        if (!slot || !money || !moneyFolded || !slotFolded || !MHDiceGameTask::Find()) {
            GameScreenCapture::EndCapture();
            return;
        }
        if (frame == 1) {
            GambleDeliver(4, 222, GambleBalances(5000, 1234567));
            game.SwapGambleWin(false);
            game.SwapGambleWin(false);
            GambleDeliver(47, 201, {10, 0, 0xC0, 0x28});
            slot->OnCommand(SlotMachineWin::CMD_BET_ONE, 0);
            return;
        }
        if (frame == kGambleMachineSettle) {
            slot->OnCommand(SlotMachineWin::CMD_MIN, 0);
            return;
        }
        if (frame < kGambleMachineSettle + kGambleWindowsSettle) {
            return;
        }
        RkWinMgr* mgr = RkWinMgr::GetInstance();
        seen.m_bFolded = mgr->IsOpen(moneyFolded) && !mgr->IsOpen(money) && mgr->IsOpen(slotFolded) &&
                         !slot->IsShown();
        seen.m_kShot = ReadBackWindow(app);
        EndSlotGame(*MHDiceGameTask::Find(), false);
        GambleDeliver(47, 3, {0x00, 0x28});
        GameScreenCapture::EndCapture();
    }));
    GambleDeliver(4, 222, GambleBalances(coins, gambleCoins));
    EXPECT_TRUE(seen.m_bFolded);
    GambleCompare("GambleFolded.png", seen.m_kShot);
}
