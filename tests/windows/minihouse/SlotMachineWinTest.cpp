// The slot machine, the money windows and the coin exchange on the demo data, fed through
// the dice task's packet operation as the server's department 47 would: the stake and its
// buttons, the spin request's body, a spin's course from the lever to the re-bet, the exit
// during a spin, the balances, the exchange's preview and requests.

#include "windows/minihouse/CoinEditWin.h"
#include "windows/minihouse/GBSlotHelpWin.h"
#include "windows/minihouse/GBSlotRankWin.h"
#include "windows/minihouse/CoinExchangeWin.h"
#include "windows/minihouse/GambleHouseCardWin.h"
#include "windows/minihouse/GambleWin.h"
#include "windows/minihouse/MiniSlotMachineWin.h"
#include "effects/PlacedEffect.h"
#include "windows/minihouse/SlotMachineWin.h"

#include "data/AccountCharData.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "game/GambleHouseMessages.h"
#include "game/GambleSeat.h"
#include "game/MHDiceGameTask.h"
#include "tests/windows/items/ItemWorkTestSupport.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/ColumnBut.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Messages = std::vector<Bytes>;

std::string SlotText2(std::uint32_t id) { return TextData2::GetText(id) ? TextData2::GetText(id) : "?"; }

// A text window's text; an empty one may have none.
std::string SlotShownText(const char* pcText) { return pcText ? pcText : ""; }

class SlotMachineWinTest : public ItemWorkTest {
protected:
    void BeforeWindows() override {
        ItemWorkTest::BeforeWindows();
        // The machine's effects are animated scenes.
        NiAnimationInit();
        GameServices& services = GetGameServices();
        services.m_kMakeWindow = [made = services.m_kMakeWindow](const GameWinRequest& request) -> RkWin* {
            switch (request.m_eClass) {
            case GameWinClass::SlotMachineWin:
            case GameWinClass::MiniSlotMachineWin:
            case GameWinClass::GambleWin:
            case GameWinClass::GambleMiniWin:
            case GameWinClass::GambleHouseCardWin:
            case GameWinClass::CoinExchangeWin:
            case GameWinClass::GBSlotHelpWin:
            case GameWinClass::GBSlotRankWin:
                return MakeGameWindow(request);
            default:
                return made(request);
            }
        };
    }
    void SetUp() override {
        ItemWorkTest::SetUp();
        m_spRoot = new ITask();
        ITask::SetRootTask(m_spRoot);
        MHDiceGameTask::Create(&m_kGame);
        m_spTask = GetDiceGameTask();
        ASSERT_NE(m_spTask, nullptr);
        InstallGambleHouse(*m_spTask);
        m_pkSlot = Win<SlotMachineWin>(GameWinSlot::SlotMachineWin);
        ASSERT_NE(m_pkSlot, nullptr);
    }
    void TearDown() override {
        m_spTask = nullptr;
        MHDiceGameTask::Release();
        ITask::FinishTree(m_spRoot);
        ITask::SetRootTask(nullptr);
        m_spRoot = nullptr;
        ItemWorkTest::TearDown();
        NiAnimationShutdown();
    }
    bool Deliver(std::int32_t department, std::int32_t command, const Bytes& body) {
        return m_spTask->OnPacket(department, command, static_cast<std::int32_t>(body.size()), body.data());
    }
    static Bytes U64(std::uint64_t value) {
        Bytes bytes;
        for (int i = 0; i < 8; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return bytes;
    }
    // The machine started with a bet unit of 10 and the coins.
    void Start(std::uint64_t coins) {
        Deliver(4, 222, [&] {
            Bytes body = U64(coins);
            const Bytes gamble = U64(1234567);
            body.insert(body.end(), gamble.begin(), gamble.end());
            return body;
        }());
        ASSERT_TRUE(Deliver(47, 201, {10, 0, 0xC0, 0x28}));
        m_kMgr.ProcessRequests();
        Zone();
    }
    void Bets(int count) {
        for (int i = 0; i < count; ++i) {
            m_pkSlot->AddBet(SlotMachineWin::kBetOne);
        }
    }
    void Frame(float time) {
        m_fNow = time;
        m_pkSlot->Update(time);
    }
    // Frames a tenth of a second apart up to `time`.
    void RunTo(float time) {
        while (m_fNow + 0.1f <= time + 1e-4f) {
            Frame(m_fNow + 0.1f);
        }
    }

    NiPointer<ITask> m_spRoot;
    NiPointer<MHDiceGameTask> m_spTask;
    SlotMachineWin* m_pkSlot = nullptr;
    float m_fNow = 100.0f;
};

TEST_F(SlotMachineWinTest, TheStartOpensTheMachineWithTheCoins) {
    Start(5000);
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkSlot));
    EXPECT_EQ(m_spTask->GetGameState(), MHDiceGameTask::kStateSlotMachine);
    EXPECT_TRUE(m_spTask->IsInGame());
    EXPECT_EQ(m_pkSlot->GetCoins(), 5000);
    EXPECT_EQ(m_pkSlot->GetShownCoins(), 0) << "the display rolls up from 0";
    EXPECT_EQ(m_pkSlot->GetSlotState(), SlotMachineWin::kNoBet);
    EXPECT_TRUE(m_pkSlot->IsButtonEnabled(SlotMachineWin::kBtnBetOne));
    EXPECT_FALSE(m_pkSlot->IsButtonEnabled(SlotMachineWin::kBtnSpin));
    // A wrong result code starts nothing.
    EndSlotGame(*m_spTask);
    EXPECT_TRUE(Deliver(47, 201, {10, 0, 0xC1, 0x28}));
    EXPECT_EQ(m_spTask->GetGameState(), MHDiceGameTask::kStateNone);
}

// Each digit stands in its own place of its row, and the rows roll to their amounts.
TEST_F(SlotMachineWinTest, TheCoinAndStakeDigitsStandInTheirPlacesAndShowTheAmounts) {
    Start(5000);
    Bets(3);
    const auto expect = [](const auto& apkDigits, const std::string& kShown) {
        std::int32_t iPreviousX = -1;
        std::string kRead;
        for (RkWinSpr* pkDigit : apkDigits) {
            ASSERT_NE(pkDigit, nullptr);
            auto* pkPlace = dynamic_cast<RkWin*>(pkDigit->GetParent());
            ASSERT_NE(pkPlace, nullptr) << "each digit under its place";
            EXPECT_GT(pkPlace->GetX(), iPreviousX) << "the places run left to right";
            iPreviousX = pkPlace->GetX();
            kRead += static_cast<char>('0' + pkDigit->GetFrame());
        }
        EXPECT_EQ(kRead, kShown);
    };
    for (int i = 0; i < 40; ++i) {
        Frame(m_fNow + 0.1f);
    }
    expect(m_pkSlot->GetCoinDigits(), "000000004970");
    expect(m_pkSlot->GetBetDigits(), "00000030");
}

// Nine bets: two on line 0, one on each other; the unit amounts by unit.
TEST_F(SlotMachineWinTest, NineBetsSpinWithTheirLineCounts) {
    Start(5000);
    Bets(9);
    EXPECT_EQ(m_pkSlot->GetBetIndex(), 8);
    EXPECT_EQ(m_pkSlot->GetBetTotal(), 90);
    EXPECT_EQ(m_pkSlot->GetCoins(), 4910);
    EXPECT_TRUE(m_pkSlot->IsMarkerShown(8));
    EXPECT_FALSE(m_pkSlot->IsMarkerShown(9));
    EXPECT_EQ(m_pkSlot->GetSlotState(), SlotMachineWin::kReady);
    m_pkSlot->OnCommand(SlotMachineWin::CMD_SPIN, 0);
    EXPECT_EQ(Zone(), (Messages{Message(47, 204, {0x09, 0x0A, 0x09, 0x09})}));
    EXPECT_EQ(m_pkSlot->GetSlotState(), SlotMachineWin::kSpinRequested);
    // A refused spin keeps the stake.
    Deliver(47, 205, {0x00, 0x00});
    EXPECT_EQ(m_pkSlot->GetSlotState(), SlotMachineWin::kReady);
    EXPECT_EQ(m_pkSlot->GetBetIndex(), 8);
    Deliver(47, 216, {3, 0xF4, 0x01, 0xA0, 0x86, 0x01, 0x00, 0x64, 0x00, 0x20, 0x4E, 0, 0, 0x07, 0x00, 1, 0, 0, 0});
    EXPECT_EQ(SlotShownText(m_pkSlot->GetUnitAmountText(0)->GetText()), "100000");
    EXPECT_EQ(SlotShownText(m_pkSlot->GetUnitAmountText(1)->GetText()), "20000");
    EXPECT_EQ(SlotShownText(m_pkSlot->GetUnitAmountText(2)->GetText()), "") << "unit 7 is skipped";
}

TEST_F(SlotMachineWinTest, BetEightFillsUpToThirtyTwoWithinTheCoins) {
    const struct {
        std::uint64_t m_ulCoins;
        int m_iBefore;
        int m_iAdded;
    } kCases[] = {{5000, 24, 8}, {5000, 25, 7}, {30, 0, 3}, {5000, 32, 0}};
    for (const auto& c : kCases) {
        Start(c.m_ulCoins);
        Bets(c.m_iBefore);
        m_kGame.ShowSystemMessage("-");
        m_pkSlot->AddBet(SlotMachineWin::kBetEight);
        EXPECT_EQ(m_pkSlot->GetBetIndex() + 1, c.m_iBefore + c.m_iAdded) << c.m_iBefore;
        EXPECT_EQ(m_pkSlot->GetBetTotal(), 10 * (c.m_iBefore + c.m_iAdded)) << c.m_iBefore;
        if (c.m_iBefore == 32) {
            EXPECT_EQ(m_kGame.GetLastSystemMessage(), SlotText2(SlotMachineWin::kFullStakeText));
        }
        EndSlotGame(*m_spTask);
    }
    // Cancelling the only bet goes back to no bet; cancelling then does nothing.
    Start(5000);
    Bets(1);
    m_pkSlot->AddBet(SlotMachineWin::kCancelOne);
    EXPECT_EQ(m_pkSlot->GetSlotState(), SlotMachineWin::kNoBet);
    EXPECT_EQ(m_pkSlot->GetCoins(), 5000);
    m_pkSlot->AddBet(SlotMachineWin::kCancelOne);
    EXPECT_EQ(m_pkSlot->GetBetIndex(), -1);
}

// The lever, the reels, the stops in their order, the lights, the credit and the re-bet.
TEST_F(SlotMachineWinTest, ASpinRunsFromTheLeverToTheRebet) {
    Start(100);
    Bets(10);
    EXPECT_EQ(m_pkSlot->GetCoins(), 0);
    m_pkSlot->Spin();
    Zone();
    Deliver(47, 205, {0xCF, 0x28});
    EXPECT_EQ(m_pkSlot->GetSlotState(), SlotMachineWin::kSpinAccepted);
    EXPECT_TRUE(m_pkSlot->IsButtonEnabled(SlotMachineWin::kBtnStop));
    EXPECT_FALSE(m_pkSlot->IsButtonEnabled(SlotMachineWin::kBtnBetOne));
    Frame(10.0f);
    EXPECT_EQ(m_pkSlot->GetSlotState(), SlotMachineWin::kSpinning);
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(m_pkSlot->GetCell(k).GetPhase(), SlotReelCell::kSpinning);
    }
    // Stop only after two seconds.
    Frame(11.0f);
    m_pkSlot->OnCommand(SlotMachineWin::CMD_STOP, 0);
    EXPECT_TRUE(Zone().empty());
    Frame(12.5f);
    m_pkSlot->OnCommand(SlotMachineWin::CMD_STOP, 0);
    EXPECT_EQ(Zone(), (Messages{Message(47, 206, {0})}));
    // Symbols out of state 4 are not taken; in state 4 row by row.
    Deliver(47, 207, {0xD2, 0x28, 8, 7, 6, 5, 4, 3, 2, 1, 0});
    EXPECT_EQ(m_pkSlot->GetSlotState(), SlotMachineWin::kStopping);
    EXPECT_EQ(m_pkSlot->GetResult(0), 8u);
    EXPECT_EQ(m_pkSlot->GetResult(5), 3u);
    Deliver(47, 207, {0xD2, 0x28, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(m_pkSlot->GetResult(0), 8u);
    // One cell a second: 0, 3, 6, 1, 4, 7, 2, 5, 8.
    std::vector<std::size_t> order;
    float now = 13.0f;
    for (int frame = 0; frame < 200 && m_pkSlot->GetSlotState() == SlotMachineWin::kStopping; ++frame) {
        std::vector<bool> before(9);
        for (std::size_t k = 0; k < 9; ++k) {
            before[k] = m_pkSlot->GetCell(k).GetPhase() == SlotReelCell::kSpinning;
        }
        Frame(now += 0.1f);
        for (std::size_t k = 0; k < 9; ++k) {
            if (before[k] && m_pkSlot->GetCell(k).GetPhase() != SlotReelCell::kSpinning) {
                order.push_back(k);
            }
        }
    }
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 3, 6, 1, 4, 7, 2, 5, 8}));
    ASSERT_EQ(m_pkSlot->GetSlotState(), SlotMachineWin::kResult);
    EXPECT_EQ(Zone(), (Messages{Message(47, 208, {0})}));
    // The outcome: 70 coins on the top line (bit 0: highlight 1, cells 0 1 2).
    Deliver(47, 209, {0xD4, 0x28, 0, 0, 70, 0, 0, 0, 0x01, 0x00});
    EXPECT_EQ(m_pkSlot->GetWinAmount(), 70);
    const float outcome = m_fNow;
    RunTo(outcome + 1.3f);
    EXPECT_EQ(m_pkSlot->GetLineAlpha(0), 0.0f) << "no lights before 1.5 s";
    RunTo(outcome + 2.0f);
    EXPECT_GT(m_pkSlot->GetLineAlpha(0), 0.0f);
    EXPECT_EQ(m_pkSlot->GetLineAlpha(1), 0.0f);
    EXPECT_GT(m_pkSlot->GetCellAlpha(2), 0.0f);
    EXPECT_EQ(m_pkSlot->GetCellAlpha(3), 0.0f);
    // Credited at 5 s, re-bet at 6.5 s: 7 bets' worth of coins place 7 bets again.
    RunTo(outcome + 4.8f);
    EXPECT_EQ(m_pkSlot->GetCoins(), 0);
    RunTo(outcome + 5.5f);
    EXPECT_EQ(m_pkSlot->GetCoins(), 70);
    EXPECT_EQ(m_pkSlot->GetWinAmount(), 0);
    RunTo(outcome + 7.0f);
    EXPECT_EQ(m_pkSlot->GetSlotState(), SlotMachineWin::kReady);
    EXPECT_EQ(m_pkSlot->GetBetIndex(), 6);
    EXPECT_EQ(m_pkSlot->GetCoins(), 0);
    EXPECT_FALSE(m_pkSlot->IsBetPlaced()) << "a re-bet does not spin by itself";
}

TEST_F(SlotMachineWinTest, TheMachineStopsItselfAndSpinsAfterABetByHand) {
    Start(5000);
    Bets(1);
    Frame(0.0f);
    Frame(31.0f);
    Frame(31.5f);
    EXPECT_EQ(Zone(), (Messages{Message(47, 204, {0x00, 0x01, 0x00, 0x00})}));
    Deliver(47, 205, {0xCF, 0x28});
    Frame(40.0f);
    Frame(45.0f);
    Frame(50.1f);
    EXPECT_TRUE(Zone().empty());
    Frame(51.0f);
    EXPECT_EQ(Zone(), (Messages{Message(47, 206, {0})})) << "the automatic stop after 10 s";
    Frame(52.0f);
    EXPECT_TRUE(Zone().empty()) << "sent once";
}

// Exit during a spin only marks the exit (a second press cancels it); it is sent once the
// machine is back to betting.
TEST_F(SlotMachineWinTest, ExitDuringASpinWaitsForItsEnd) {
    Start(5000);
    Bets(2);
    m_pkSlot->OnCommand(SlotMachineWin::CMD_EXIT, 0);
    EXPECT_EQ(Zone(), (Messages{Message(47, 202, {0})})) << "no spin: sent at once";
    m_pkSlot->Spin();
    Zone();
    m_pkSlot->OnCommand(SlotMachineWin::CMD_EXIT, 0);
    m_pkSlot->OnCommand(SlotMachineWin::CMD_EXIT, 0);
    EXPECT_FALSE(m_spTask->GetGamble().m_bSlotExitPending);
    m_pkSlot->OnCommand(SlotMachineWin::CMD_EXIT, 0);
    EXPECT_TRUE(m_spTask->GetGamble().m_bSlotExitPending);
    EXPECT_TRUE(Zone().empty());
    // A refused spin keeps the stake; cleared, the machine is back to no bet, where each
    // frame asks to leave until the end arrives.
    Deliver(47, 205, {0, 0});
    EXPECT_TRUE(Zone().empty());
    m_pkSlot->OnCommand(SlotMachineWin::CMD_RESET, 0);
    Frame(1.0f);
    Frame(1.1f);
    EXPECT_EQ(Zone(), (Messages{Message(47, 202, {0}), Message(47, 202, {0})}));
    // The end closes the machine and tells the player.
    EXPECT_TRUE(Deliver(47, 203, {0xC8, 0x28}));
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkSlot));
    EXPECT_EQ(m_spTask->GetGameState(), MHDiceGameTask::kStateNone);
    EXPECT_FALSE(m_spTask->IsInGame());
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), SlotText2(0xd905313c));
}

TEST_F(SlotMachineWinTest, TheBalancesReachTheMoneyWindowsAndTheLeaveClosesThem) {
    auto* gamble = Win<GambleWin>(GameWinSlot::GambleWin);
    auto* card = Win<GambleHouseCardWin>(GameWinSlot::GambleHouseCardWin);
    ASSERT_NE(gamble, nullptr);
    ASSERT_NE(card, nullptr);
    Bytes both = U64(5000);
    const Bytes gambleCoins = U64(1234567890123);
    both.insert(both.end(), gambleCoins.begin(), gambleCoins.end());
    EXPECT_TRUE(Deliver(4, 222, both));
    EXPECT_EQ(AccountCharData::Instance().GetCoin(), 5000u);
    EXPECT_EQ(AccountCharData::Instance().GetGBCoin(), 1234567890123u);
    EXPECT_EQ(SlotShownText(gamble->GetBalances().m_pkCoins->GetText()), "5,000");
    EXPECT_EQ(SlotShownText(gamble->GetBalances().m_pkGambleCoins->GetText()), "1234,567,890,123");
    EXPECT_TRUE(Deliver(47, 4, U64(999)));
    EXPECT_EQ(SlotShownText(card->GetBalances().m_pkCoins->GetText()), "999");
    // Too short a body changes nothing, and is still the house's.
    EXPECT_TRUE(Deliver(47, 5, {1, 2, 3}));
    EXPECT_EQ(AccountCharData::Instance().GetGBCoin(), 1234567890123u);
    // The card toggles on 10264 only.
    Deliver(47, 14, {0x00, 0x00});
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(card));
    Deliver(47, 14, {0x18, 0x28});
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(card));
    // The leave button asks; the answer closes both money windows and the exchange and
    // ends the slot machine.
    m_kGame.SwapGambleWin(false);
    m_kMgr.ProcessRequests();
    ASSERT_TRUE(m_kMgr.IsOpen(gamble));
    gamble->OnCommand(GambleWin::CMD_LEAVE, 0);
    EXPECT_EQ(Zone(), (Messages{Message(47, 2, {})}));
    Start(100);
    EXPECT_TRUE(Deliver(47, 3, {0x00, 0x28}));
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(gamble));
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkSlot));
    EXPECT_EQ(m_spTask->GetGameState(), MHDiceGameTask::kStateNone);
    // Other departments pass on to the message table.
    EXPECT_FALSE(Deliver(12, 1, {}));
    EXPECT_FALSE(Deliver(47, 999, {}));
}

TEST_F(SlotMachineWinTest, TheExchangePreviewsAndSendsTheTypedAmount) {
    auto* exchange = Win<CoinExchangeWin>(GameWinSlot::CoinExchangeWin);
    ASSERT_NE(exchange, nullptr);
    ASSERT_NE(exchange->GetEditBox(), nullptr);
    EXPECT_TRUE(Deliver(47, 12, {}));
    m_kMgr.ProcessRequests();
    ASSERT_TRUE(m_kMgr.IsOpen(exchange));
    EXPECT_TRUE(exchange->IsCoinTab());
    // The demo's row: 100 copper a coin, a fee of 5 per mille on the money tab.
    exchange->OnCommand(CoinExchangeWin::CMD_MONEY_TAB, 0);
    EXPECT_FALSE(exchange->IsChangeEnabled());
    // Typed and not yet entered: the frame previews it.
    exchange->GetEditBox()->SetText("7");
    exchange->Update(1.0f);
    EXPECT_EQ(SlotShownText(exchange->GetMoneyText(0)->GetText()), "697");
    EXPECT_EQ(SlotShownText(exchange->GetMoneyText(2)->GetText()), "0");
    EXPECT_TRUE(exchange->IsChangeEnabled());
    exchange->OnCommand(CoinExchangeWin::CMD_CHANGE, 0);
    EXPECT_EQ(Zone(), (Messages{Message(47, 19, {7, 0, 0, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(exchange->GetEditBox()->GetValue(), 7);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(exchange));
    EXPECT_EQ(Zone(), (Messages{Message(8, 11, {})})) << "closing tells the server the NPC's menu is closed";
    // Each opening starts empty; an empty amount asks for one and sends nothing.
    Deliver(47, 12, {});
    m_kMgr.ProcessRequests();
    EXPECT_EQ(exchange->GetEditBox()->GetValue(), 0);
    exchange->OnCommand(CoinExchangeWin::CMD_COIN_TAB, 0);
    exchange->OnCommand(CoinExchangeWin::CMD_CHANGE, 0);
    EXPECT_TRUE(Zone().empty());
    EXPECT_TRUE(m_kMgr.IsOpen(exchange));
    // Entered: the amount shows grouped and the preview follows (3000000 copper: 3 gold).
    exchange->GetEditBox()->SetText("30000");
    exchange->OnEditNotify(0, 0);
    EXPECT_EQ(SlotShownText(exchange->GetEditBox()->GetValueText()->GetText()), "30,000");
    EXPECT_EQ(SlotShownText(exchange->GetMoneyText(2)->GetText()), "3");
    exchange->GetEditBox()->DropFocus(true);
    exchange->OnCommand(CoinExchangeWin::CMD_CHANGE, 0);
    EXPECT_EQ(Zone(), (Messages{Message(47, 15, {0x30, 0x75, 0, 0, 0, 0, 0, 0})}));
    m_kMgr.ProcessRequests();
    Zone();
    // The gamble-coin messages show in its balance.
    EXPECT_TRUE(Deliver(47, 5, U64(1000)));
    EXPECT_EQ(SlotShownText(exchange->GetBalanceText()->GetText()), "1,000");
}

// The seat requests: {object, seat, heading}; the dice table's only with its rate table
// and outside a game, the slot machine's always. The seat message of an unknown object
// leaves the task as it was.
// The lever: at rest from the start; a spin pulls it (the resting one hides) until the
// pull has run, and a machine ended mid-pull stands at rest again. The result plays the
// effect of what was won.
TEST_F(SlotMachineWinTest, TheLeverIsPulledForASpinAndTheResultPlaysItsEffect) {
    PlacedEffect* pkIdle = m_pkSlot->GetEffect(SlotMachineWin::kLeverIdle);
    PlacedEffect* pkPull = m_pkSlot->GetEffect(SlotMachineWin::kLeverAction);
    ASSERT_NE(pkIdle, nullptr);
    ASSERT_NE(pkPull, nullptr);
    for (std::size_t i = 0; i < SlotMachineWin::kEffectCount; ++i) {
        EXPECT_NE(m_pkSlot->GetEffect(static_cast<SlotMachineWin::Effect>(i)), nullptr) << SlotMachineWin::kEffectFiles[i];
    }
    EXPECT_TRUE(pkIdle->IsShown());
    EXPECT_EQ(pkIdle->GetRoot()->GetParent(), m_pkSlot->GetEffectAnchor());
    const auto pull = [this] {
        Bets(1);
        m_pkSlot->Spin();
        Deliver(47, 205, {0xCF, 0x28});
        Frame(m_fNow + 0.1f);
    };
    Start(5000);
    pull();
    EXPECT_TRUE(pkPull->IsPlaying());
    EXPECT_FALSE(pkIdle->IsShown());
    RunTo(m_fNow + 1.5f);
    EXPECT_FALSE(pkPull->IsPlaying()) << "the pull has run";
    EXPECT_EQ(pkPull->GetRoot()->GetParent(), nullptr);
    EXPECT_TRUE(pkIdle->IsShown());

    // Ended mid-pull by the server: at rest again.
    EndSlotGame(*m_spTask, false);
    Start(5000);
    pull();
    ASSERT_TRUE(pkPull->IsPlaying());
    Deliver(47, 203, {0xC8, 0x28});
    EXPECT_FALSE(pkPull->IsPlaying());
    EXPECT_TRUE(pkIdle->IsShown());

    // Which result plays which effect.
    using S = SlotMachineWin;
    const struct {
        std::uint8_t m_ucLines;
        std::uint8_t m_ucFlags;
        S::Effect m_eEffect;
    } kResults[] = {{0x01, 0, S::kOneLine}, {0x80, 0, S::kOneLine}, {0, 1, S::kAllLines}, {0x01, 1, S::kAllLines},
                    {0, 2, S::kCentre},     {0x01, 2, S::kOneLine}, {0, 4, S::kJackpot},  {0xFF, 7, S::kJackpot},
                    {0, 0, S::kEffectCount}};
    for (const auto& c : kResults) {
        EXPECT_EQ(S::ResultEffect(c.m_ucLines, c.m_ucFlags), c.m_eEffect)
            << int(c.m_ucLines) << " " << int(c.m_ucFlags);
    }
}

TEST_F(SlotMachineWinTest, MinFoldsTheMachineAndTheFoldedButtonKeepsItRunning) {
    auto* pkFolded = Win<MiniSlotMachineWin>(GameWinSlot::MiniSlotMachineWin);
    ASSERT_NE(pkFolded, nullptr);
    // Without a running machine there is nothing to fold.
    m_pkSlot->OnCommand(SlotMachineWin::CMD_MIN, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(pkFolded));
    Start(5000);
    Bets(1);
    m_pkSlot->OnCommand(SlotMachineWin::CMD_MIN, 0);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkSlot));
    EXPECT_TRUE(m_kMgr.IsOpen(pkFolded));
    // Folded, the machine still spins by itself 30 s after the bet.
    pkFolded->Update(0.0f);
    pkFolded->Update(31.0f);
    pkFolded->Update(31.5f);
    EXPECT_EQ(m_pkSlot->GetSlotState(), SlotMachineWin::kSpinRequested);
    pkFolded->OnCommand(0, 0);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkSlot));
    EXPECT_FALSE(m_kMgr.IsOpen(pkFolded));
}

// A hall-of-fame list as the server sends it: the count, then 24-byte rows.
Bytes SlotRankList(const std::vector<std::pair<std::string, std::uint32_t>>& kRows) {
    Bytes kBody{static_cast<std::uint8_t>(kRows.size())};
    for (const auto& [kName, uiScore] : kRows) {
        Bytes kRow(24, 0);
        std::copy_n(kName.begin(), std::min<std::size_t>(kName.size(), 20), kRow.begin());
        for (int i = 0; i < 4; ++i) {
            kRow[20 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(uiScore >> (8 * i));
        }
        kBody.insert(kBody.end(), kRow.begin(), kRow.end());
    }
    return kBody;
}

TEST_F(SlotMachineWinTest, TheHelpButtonOpensTheSlotMachinesOwnHelp) {
    auto* pkHelp = Win<GBSlotHelpWin>(GameWinSlot::GBSlotHelpWin);
    ASSERT_NE(pkHelp, nullptr) << "the factory makes the slot machine's help";
    EXPECT_STREQ(pkHelp->GetName(), "SlotHelp");
    SlideListWin* pkList = pkHelp->GetList();
    ASSERT_NE(pkList, nullptr);
    ASSERT_GE(pkList->GetRowCount(), 34) << "seventeen paragraphs, each a row and a blank row at least";
    EXPECT_EQ(pkHelp->GetBar()->GetRange(), pkList->GetRowCount());
    const std::string kFirst = SlotText2(GBSlotHelpWin::kHelpTexts[0]);
    ASSERT_NE(kFirst, "?");
    EXPECT_EQ(kFirst.rfind(pkList->GetCellText(0, 0), 0), 0u) << "the first row starts the first paragraph";
    const std::string kLast = SlotText2(GBSlotHelpWin::kHelpTexts[16]);
    EXPECT_NE(kLast.find(pkList->GetCellText(pkList->GetRowCount() - 2, 0)), std::string::npos)
        << "the last paragraph ends the list";

    Start(5000);
    m_pkSlot->OnCommand(SlotMachineWin::CMD_HELP, 0);
    EXPECT_TRUE(m_kMgr.IsOpen(pkHelp));
    // Its command 2 is the scroll bar (there is no button to a rate sheet): the list
    // follows the bar and nothing else opens or closes.
    pkHelp->GetBar()->SetPos(4);
    pkHelp->OnCommand(GBSlotHelpWin::CMD_SCROLL, 0);
    EXPECT_EQ(pkList->GetFirstVisible(), 4u);
    EXPECT_TRUE(m_kMgr.IsOpen(pkHelp));
    EXPECT_FALSE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::MHDiceRateSheetWin)));
    pkHelp->OnCommand(GBSlotHelpWin::CMD_CLOSE, 0);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(pkHelp));
    EXPECT_TRUE(Zone().empty());
}

TEST_F(SlotMachineWinTest, TheRankingListsArriveOneTabAtATimeWhileThePlayerPlays) {
    auto* pkRank = Win<GBSlotRankWin>(GameWinSlot::GBSlotRankWin);
    ASSERT_NE(pkRank, nullptr);
    const Bytes kFirst = SlotRankList({{"Ann", 900}, {"Bob", 900}, {"Cid", 700}});
    // Outside the slot machine the lists are taken and dropped.
    EXPECT_TRUE(Deliver(47, 218, kFirst));
    EXPECT_FALSE(m_kMgr.IsOpen(pkRank));
    EXPECT_TRUE(pkRank->GetEntries(1).empty());

    Start(5000);
    m_pkSlot->OnCommand(SlotMachineWin::CMD_RANKING, 0);
    EXPECT_EQ(Zone(), (Messages{Message(47, 217, {0})}));
    EXPECT_TRUE(Deliver(47, 218, kFirst));
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(pkRank));
    EXPECT_EQ(pkRank->GetCurrentTab(), 1);
    SlideListWin* pkList = pkRank->GetList();
    ASSERT_NE(pkList, nullptr);
    ASSERT_EQ(pkList->GetRowCount(), 3);
    // In the game every rank is numbered; equal scores share one.
    EXPECT_STREQ(pkList->GetCellText(0, 0), "1  ");
    EXPECT_STREQ(pkList->GetCellText(1, 0), "1  ");
    EXPECT_STREQ(pkList->GetCellText(2, 0), "2  ");
    EXPECT_STREQ(pkList->GetCellText(1, 1), "Bob");
    EXPECT_STREQ(pkList->GetCellText(2, 2), "700");
    EXPECT_EQ(SlotShownText(pkRank->GetHead3()->GetText()), SlotText2(0xD75E3C3E));

    // The second tab's button asks for its list (one byte); the list switches the tab.
    pkRank->OnCommand(GambleRankWin::CMD_TAB2, 0);
    EXPECT_EQ(Zone(), (Messages{Message(47, 219, {0})}));
    EXPECT_EQ(pkRank->GetCurrentTab(), 1) << "the tab switches when its list arrives";
    EXPECT_TRUE(Deliver(47, 220, SlotRankList({{"Dee", 12}})));
    EXPECT_EQ(pkRank->GetCurrentTab(), 2);
    ASSERT_EQ(pkList->GetRowCount(), 1);
    EXPECT_STREQ(pkList->GetCellText(0, 1), "Dee");
    EXPECT_EQ(SlotShownText(pkRank->GetHead3()->GetText()), SlotText2(0xF7402742));
    EXPECT_EQ(pkRank->GetEntries(1).size(), 3u) << "the first tab keeps its list";

    // A body shorter than its count, or without one, changes nothing.
    Bytes kShort = SlotRankList({{"Eve", 1}, {"Fay", 2}});
    kShort.pop_back();
    for (const Bytes& kBad : {kShort, Bytes{}}) {
        EXPECT_TRUE(Deliver(47, 218, kBad));
        EXPECT_EQ(pkRank->GetCurrentTab(), 2);
        EXPECT_EQ(pkList->GetRowCount(), 1);
    }
    // The machine's end closes its hall of fame and its help.
    m_pkSlot->OnCommand(SlotMachineWin::CMD_HELP, 0);
    Deliver(47, 203, {0xC8, 0x28});
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(pkRank));
    EXPECT_FALSE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::GBSlotHelpWin)));
}

TEST_F(SlotMachineWinTest, TheSeatRequestsCarryTheObjectTheSeatAndTheHeading) {
    SendGambleSit(*m_spTask, true, 0x1234, 2);
    EXPECT_EQ(Zone(), (Messages{Message(47, 200, {0x34, 0x12, 2, 0})}));
    SendGambleSit(*m_spTask, false, 0x1234, 1);
    EXPECT_TRUE(Zone().empty()) << "the rate table is not read yet";
    m_spTask->OnStart();
    ASSERT_TRUE(m_spTask->IsJoinEnabled());
    SendGambleSit(*m_spTask, false, 0x1234, 1);
    EXPECT_EQ(Zone(), (Messages{Message(47, 100, {0x34, 0x12, 1, 0})}));
    m_spTask->SetInGame(true);
    SendGambleSit(*m_spTask, false, 0x1234, 1);
    EXPECT_TRUE(Zone().empty()) << "not while in a game";
    m_spTask->SetInGame(false);
    EXPECT_TRUE(Deliver(47, 24, {0x00, 0x26, 0x34, 0x12, 2, 0, 0, 0, 0}));
    EXPECT_EQ(m_spTask->GetGameState(), MHDiceGameTask::kStateNone);
}

// The machine on the smallest screen the program runs at (800 x 600), with the always-shown
// game windows beside it: the minimap in the top-right corner and the money window at the
// right edge. The machine the player sat down at lies on the screen and in front of both,
// drawn over them and taking the mouse where they overlap, and it comes to the front again
// when the player clicks it after a click on one of them.
class SlotMachineSmallScreenTest : public SlotMachineWinTest {
protected:
    void BeforeWindows() override {
        SlotMachineWinTest::BeforeWindows();
        RkWin::ms_uiScreenWidth = 800;
        RkWin::ms_uiScreenHeight = 600;
        RkWin::ms_iScreenRight = 799;
        RkWin::ms_iScreenBottom = 599;
        GameServices& services = GetGameServices();
        services.m_kMakeWindow = [made = services.m_kMakeWindow](const GameWinRequest& request) -> RkWin* {
            return request.m_eClass == GameWinClass::MiniMapWin ? MakeGameWindow(request) : made(request);
        };
    }
    // The mouse let go, on the same screen.
    static void LetGo() {
        ResetWinInput();
        RkWin::ms_uiScreenWidth = 800;
        RkWin::ms_uiScreenHeight = 600;
        RkWin::ms_iScreenRight = 799;
        RkWin::ms_iScreenBottom = 599;
    }
    // The index of the window among the UI root's children: later ones draw over earlier ones.
    int DrawIndex(const RkWin* pkWin) const {
        NiNode* pkRoot = m_kMgr.GetRoot();
        for (unsigned int i = 0; pkRoot && i < pkRoot->GetArrayCount(); ++i) {
            if (pkRoot->GetAt(i) == pkWin) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // The front-most open window that holds the screen point, as the mouse step asks them.
    RkWin* WindowAt(std::int32_t x, std::int32_t y) const {
        const std::vector<RkWin*> kOpen = m_kMgr.GetOpenWindows();
        for (auto it = kOpen.rbegin(); it != kOpen.rend(); ++it) {
            if ((*it)->IsShown() && (*it)->IsInside(x, y)) {
                return *it;
            }
        }
        return nullptr;
    }
};

TEST_F(SlotMachineSmallScreenTest, TheMachineStandsOnTheScreenInFrontOfTheMinimapAndTheMoneyWindow) {
    RkWin* pkMiniMap = m_kGame.GetWin(GameWinSlot::MiniMapWin);
    auto* pkMoney = Win<GambleWin>(GameWinSlot::GambleWin);
    ASSERT_NE(pkMiniMap, nullptr);
    ASSERT_NE(pkMoney, nullptr);
    ASSERT_TRUE(m_kMgr.IsOpen(pkMiniMap));
    m_kGame.SwapGambleWin(false); // entering the gamble house opens the money window
    ASSERT_TRUE(m_kMgr.IsOpen(pkMoney));
    Start(5000);
    ASSERT_TRUE(m_kMgr.IsOpen(m_pkSlot));

    // Where their layouts put them on this screen.
    EXPECT_EQ(pkMiniMap->GetX() + pkMiniMap->GetWidth(), 800) << "the minimap in the top-right corner";
    EXPECT_EQ(pkMiniMap->GetY(), 0);
    EXPECT_NEAR(pkMoney->GetX() + pkMoney->GetWidth(), 800, 1) << "the money window at the right edge";
    EXPECT_EQ(pkMoney->GetY(), 180);
    RECT kMachine{};
    m_pkSlot->GetScreenRect(kMachine);
    EXPECT_GE(kMachine.left, 0);
    EXPECT_GE(kMachine.top, 0);
    EXPECT_LT(kMachine.right, 800);
    EXPECT_LT(kMachine.bottom, 600);
    EXPECT_NEAR((kMachine.left + kMachine.right) / 2, 400, 8) << "centred";

    // In front of both: drawn after them and the first asked for the mouse.
    EXPECT_EQ(m_kMgr.GetTopWindow(), m_pkSlot);
    EXPECT_GT(DrawIndex(m_pkSlot), DrawIndex(pkMiniMap));
    EXPECT_GT(DrawIndex(m_pkSlot), DrawIndex(pkMoney));
    // The overlaps: the machine's top-right corner lies over the minimap's lower part, its
    // right side over the money window.
    for (RkWin* pkUnder : {pkMiniMap, static_cast<RkWin*>(pkMoney)}) {
        RECT kUnder{};
        pkUnder->GetScreenRect(kUnder);
        const std::int32_t x = std::max(kUnder.left, kMachine.left) + 2;
        const std::int32_t y = std::max(kUnder.top, kMachine.top) + 2;
        ASSERT_TRUE(pkUnder->IsInside(x, y) && m_pkSlot->IsInside(x, y)) << pkUnder->GetName();
        EXPECT_EQ(WindowAt(x, y), m_pkSlot) << "over " << pkUnder->GetName();
    }

    // A click on the money window brings it forward; one on the machine brings the machine back.
    for (RkWin* pkClicked : {static_cast<RkWin*>(pkMoney), pkMiniMap}) {
        RECT kRect{};
        pkClicked->GetScreenRect(kRect);
        RkWin::ms_iMouseX = kRect.right - 3;
        RkWin::ms_iMouseY = kRect.top + 3;
        ASSERT_FALSE(m_pkSlot->IsInside(RkWin::ms_iMouseX, RkWin::ms_iMouseY));
        PressLeft();
        m_kMgr.ProcessInput(false);
        EXPECT_EQ(m_kMgr.GetTopWindow(), pkClicked);
        LetGo();
        RkWin::ms_iMouseX = kMachine.left + 10;
        RkWin::ms_iMouseY = kMachine.bottom - 10;
        PressLeft();
        m_kMgr.ProcessInput(false);
        EXPECT_EQ(m_kMgr.GetTopWindow(), m_pkSlot) << "after a click on " << pkClicked->GetName();
        EXPECT_GT(DrawIndex(m_pkSlot), DrawIndex(pkClicked));
        LetGo();
    }
}

} // namespace
