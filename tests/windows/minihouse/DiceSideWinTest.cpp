// The dice table's side windows and the gamble games' hall of fame on the demo data,
// through the game screen's window set: the help text split into rows, the payout sheet
// and the help opening each other, the money report's parts, its accept request and its
// Escape, the folded board's swap, and the ranking rows with their medals.

#include "data/AccountCharData.h"
#include "data/MiniHouseTables.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "windows/minihouse/BettingBut.h"
#include "windows/minihouse/GBSlotRankWin.h"
#include "windows/minihouse/GambleDiceGameWin.h"
#include "windows/minihouse/MiniHouseDiceGameWin.h"
#include "windows/minihouse/ToggleBut.h"
#include "windows/minihouse/MHDiceRewardMoneyWin.h"
#include "windows/minihouse/mhDiceHelpWin.h"
#include "windows/minihouse/mhDiceRankWin.h"
#include "windows/minihouse/mhDiceRateSheetWin.h"
#include "windows/minihouse/mhMinimizeDiceGameWin.h"

#include "app/NetMgr.h"
#include "client/GameWindowFactory.h"
#include "client/ServiceHooks.h"
#include "data/TextData.h"
#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "game/ITask.h"
#include "game/MHDiceGameTask.h"
#include "app/AppServices.h"
#include "platform/PathResolver.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/DialogTestKeyboard.h"
#include "tests/ui/IconTestSupport.h"
#include "tests/ui/WinTestSupport.h"
#include "ui/ColumnBut.h"
#include "ui/RkSprData.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UiServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The classes the game screen builds for real in these tests; the factory in SetUp gives every
// other class a plain window. A class that SetUp casts to must be listed here, or its cast gives
// null and the fixture fails.
bool IsDiceSideClass(GameWinClass eClass) {
    switch (eClass) {
    case GameWinClass::mhMinimizeDiceGameWin:
    case GameWinClass::mhDiceHelpWin:
    case GameWinClass::mhDiceRateSheetWin:
    case GameWinClass::MHDiceRewardMoneyWin:
    case GameWinClass::mhDiceRankWin:
    case GameWinClass::GBSlotRankWin:
    case GameWinClass::MiniHouseDiceGameWin:
    case GameWinClass::GambleDiceGameWin:
        return true;
    default:
        return false;
    }
}

// A missing window and a window without text both read as the empty string, so a test can compare
// the result without a null check.
std::string DiceTextOf(const RkWinText* pkText) {
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

// A ranking entry as the messages carry it.
void AppendRankEntry(Bytes& kOut, const std::string& kName, std::uint32_t uiScore) {
    // The entry starts as zeros, so a name shorter than the field is followed by zero bytes. A
    // longer name is cut at kNameSize and cannot run into the score.
    Bytes kEntry(RankEntry::kSize, 0);
    std::memcpy(kEntry.data(), kName.data(), std::min(kName.size(), RankEntry::kNameSize));
    for (int i = 0; i < 4; ++i) {
        // The score goes out lowest byte first: 900 is 0x384 and becomes 84 03 00 00.
        kEntry[RankEntry::kNameSize + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(uiScore >> (8 * i));
    }
    kOut.insert(kOut.end(), kEntry.begin(), kEntry.end());
}

std::vector<RankEntry> RankEntries(std::initializer_list<std::uint32_t> kScores) {
    std::vector<RankEntry> kEntries;
    int i = 0;
    for (std::uint32_t uiScore : kScores) {
        // The names count from 1 in the order of the scores: player1, player2 and so on.
        kEntries.push_back({"player" + std::to_string(++i), uiScore});
    }
    return kEntries;
}

class DiceSideWinTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        // The board's effects and dice carry controllers and animation sets.
        NiAnimationInit();
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        // A failed ASSERT in a helper function leaves just that helper. The wrapper makes the
        // failure end SetUp as well.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        InstallGameServiceHooks();
        GameServices& services = GetGameServices();
        // The factory and the class query must be in place before CreateWindows, which makes the
        // windows through them.
        services.m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            if (IsDiceSideClass(request.m_eClass)) {
                return MakeGameWindow(request);
            }
            return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
        };
        services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
        ASSERT_TRUE(m_kGame.CreateWindows());
        // The root of the task tree is set before the dice task is created, and TearDown goes the
        // other way: the dice task first, then the tree, then the root pointer.
        m_spRoot = new ITask();
        ITask::SetRootTask(m_spRoot);
        MHDiceGameTask::Create(&m_kGame);
        m_pkHelp = dynamic_cast<mhDiceHelpWin*>(m_kGame.GetWin(GameWinSlot::MHDiceHelpWin));
        m_pkSheet = dynamic_cast<mhDiceRateSheetWin*>(m_kGame.GetWin(GameWinSlot::MHDiceRateSheetWin));
        m_pkReward = dynamic_cast<MHDiceRewardMoneyWin*>(m_kGame.GetWin(GameWinSlot::MHDiceRewardMoneyWin));
        m_pkExpect = dynamic_cast<MHDiceRewardMoneyWin*>(m_kGame.GetWin(GameWinSlot::MHDiceRewardMoneyWin2));
        m_pkMin = dynamic_cast<mhMinimizeDiceGameWin*>(m_kGame.GetWin(GameWinSlot::MHMinimizeDiceGameWin));
        m_pkRank = dynamic_cast<mhDiceRankWin*>(m_kGame.GetWin(GameWinSlot::MHDiceRankWin));
        m_pkSlotRank = dynamic_cast<GBSlotRankWin*>(m_kGame.GetWin(GameWinSlot::GBSlotRankWin));
        m_pkBoard = dynamic_cast<MiniHouseDiceGameWin*>(m_kGame.GetWin(GameWinSlot::MiniHouseDiceGameWin));
        m_pkGamble = dynamic_cast<GambleDiceGameWin*>(m_kGame.GetWin(GameWinSlot::GambleDiceGameWin));
        // A null pointer here is a fatal failure in SetUp, so googletest skips the test body and
        // the tests can use the pointers without a check. TearDown still runs.
        for (RkWin* pkWin : std::initializer_list<RkWin*>{m_pkHelp, m_pkSheet, m_pkReward, m_pkExpect, m_pkMin,
                                                         m_pkRank, m_pkSlotRank, m_pkBoard, m_pkGamble}) {
            ASSERT_NE(pkWin, nullptr);
        }
        // Takes away whatever the set-up sent, so the first Zone() of a test returns the test's
        // own messages.
        Zone();
    }
    // The order matters. The tasks go before the windows they speak to, the windows before the
    // texts and the animation library they were built with, and the base class last. The keyboard
    // is taken from the manager because it belongs to a test that has ended, and the Escape hook
    // is cleared because it holds a pointer to this fixture.
    void TearDown() override {
        MHDiceGameTask::Release();
        ITask::FinishTree(m_spRoot);
        ITask::SetRootTask(nullptr);
        m_kMgr.SetInputDevices(nullptr, nullptr);
        GetUiServices().m_kSetEscapeToGame = nullptr;
        DestroyGameTestWindows(m_kGame, m_kMgr);
        m_kMgr.ProcessRequests();
        RemoveServiceHooks();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        NiAnimationShutdown();
        IconTest::TearDown();
    }
    // Returns the messages sent since the last call and moves the mark m_uiZoneTaken past them. A
    // call whose result is dropped therefore serves to clear the list.
    std::vector<Bytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }
    bool IsOpen(const RkWin* pkWin) const { return m_kMgr.IsOpen(pkWin); }

    GameFrameWork m_kGame;
    NiPointer<ITask> m_spRoot;
    Bytes m_kLoginSent;
    Bytes m_kWorldSent;
    Bytes m_kZoneSent;
    std::size_t m_uiZoneTaken = 0;
    // The window pointers are borrowed from the game's slots. They are valid until TearDown
    // destroys the windows and must not be deleted here.
    mhDiceHelpWin* m_pkHelp = nullptr;
    mhDiceRateSheetWin* m_pkSheet = nullptr;
    MHDiceRewardMoneyWin* m_pkReward = nullptr;
    MHDiceRewardMoneyWin* m_pkExpect = nullptr;
    mhMinimizeDiceGameWin* m_pkMin = nullptr;
    mhDiceRankWin* m_pkRank = nullptr;
    GBSlotRankWin* m_pkSlotRank = nullptr;
    MiniHouseDiceGameWin* m_pkBoard = nullptr;
    GambleDiceGameWin* m_pkGamble = nullptr;
};

} // namespace

TEST(DiceHelpRowsTest, EachLineIsARowAndABlankRow) {
    // Ten bytes fit a row.
    const auto fit = [](const char* pcText) { return static_cast<std::uint32_t>(std::min<std::size_t>(std::strlen(pcText), 10)); };
    struct Case {
        const char* m_pcText;
        std::vector<std::string> m_kRows;
    };
    // A text gives two rows for each of its lines, the line and a blank one. "ab", an empty line
    // and "cd" are three lines and so six rows, while an empty text has no line and gives no row.
    const Case cases[] = {
        {"abc\ndef", {"abc", "", "def", ""}},
        // A long line wraps at the fitting end.
        {"abcdefghijklmno", {"abcdefghij", "", "klmno", ""}},
        // A newline right at the fitting end goes with the line: no empty line follows.
        {"abcdefghij\nklm", {"abcdefghij", "", "klm", ""}},
        // Two newlines make an empty line of their own.
        {"ab\n\ncd", {"ab", "", "", "", "cd", ""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcText);
        EXPECT_EQ(mhDiceHelpWin::SplitRows(c.m_pcText, fit), c.m_kRows);
    }
    // Nothing fits: no row, and no endless loop.
    EXPECT_TRUE(mhDiceHelpWin::SplitRows("abc", [](const char*) { return 0u; }).empty());
}

TEST_F(DiceSideWinTest, TheHelpListsTheRulesAndOpensThePayoutSheet) {
    SlideListWin* pkList = m_pkHelp->GetList();
    ASSERT_NE(pkList, nullptr);
    ASSERT_GE(pkList->GetRowCount(), 20) << "ten paragraphs, each a row and a blank row at least";
    // The count is even because each row of text is followed by its blank row. The scroll bar's
    // range must be the same count, or the end of the list could not be reached.
    EXPECT_EQ(pkList->GetRowCount() % 2, 0);
    EXPECT_EQ(m_pkHelp->GetBar()->GetRange(), pkList->GetRowCount());
    const std::string kFirst = TextData2::GetText(mhDiceHelpWin::kHelpTexts[0]);
    // The row holds just as much of the paragraph as fits its width, so the test asks whether the
    // paragraph begins with the row: rfind from position 0 finds a match at 0 or none.
    EXPECT_EQ(kFirst.rfind(pkList->GetCellText(0, 0), 0), 0u) << "the first row starts the first paragraph";
    // Text stands on the even rows and the blanks on the odd ones, hence the start at 1 and the
    // step of 2.
    for (std::int32_t i = 1; i < pkList->GetRowCount(); i += 2) {
        EXPECT_STREQ(pkList->GetCellText(i, 0), "") << "row " << i;
    }

    // The help's second button closes it and shows the sheet; the sheet's first button
    // does the reverse; nothing is sent.
    m_kMgr.Open(m_pkHelp);
    m_pkHelp->OnCommand(mhDiceHelpWin::CMD_RATE_SHEET, 0);
    EXPECT_FALSE(IsOpen(m_pkHelp));
    EXPECT_TRUE(IsOpen(m_pkSheet));
    m_pkSheet->OnCommand(mhDiceRateSheetWin::CMD_HELP, 0);
    EXPECT_TRUE(IsOpen(m_pkHelp));
    EXPECT_FALSE(IsOpen(m_pkSheet));
    m_pkHelp->OnCommand(mhDiceHelpWin::CMD_CLOSE, 0);
    EXPECT_FALSE(IsOpen(m_pkHelp));
    EXPECT_TRUE(Zone().empty());
}

TEST_F(DiceSideWinTest, ThePayoutSheetShowsItsFifteenRows) {
    for (std::size_t i = 0; i < mhDiceRateSheetWin::kRowCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(DiceTextOf(m_pkSheet->GetCaseText(i)), TextData2::GetText(mhDiceRateSheetWin::kCaseTexts[i]));
        EXPECT_EQ(DiceTextOf(m_pkSheet->GetRateText(i)), TextData2::GetText(mhDiceRateSheetWin::kRateTexts[i]));
    }
    // The name is spelled the same way in the sheet's layout file, DiceGaemRateSheet.nif, so the
    // spelling is part of the data and has to stay.
    EXPECT_STREQ(m_pkSheet->GetName(), "DiceGaemRateSheet");
}

// The sheet's texts stand under their column heads: the kinds under the first, the payouts
// under the second and the number of cases under the third (the payouts stood under the
// cases' head and the number of cases under the share's).
TEST_F(DiceSideWinTest, ThePayoutSheetsTextsStandUnderTheirHeads) {
    // The text windows anywhere below the sheet, by their text.
    std::map<std::string, RkWin*> kByText;
    // A lambda cannot name itself, so a std::function held by reference does the recursion.
    // GetNextChildWin moves index on by itself and ends each level with null.
    const std::function<void(RkWin*)> collect = [&](RkWin* pkWin) {
        std::int32_t index = 0;
        while (RkWin* pkChild = pkWin->GetNextChildWin(index)) {
            if (const RkWinText* pkText = NiDynamicCast<RkWinText>(pkChild)) {
                // emplace keeps the first window found for a text and ignores later ones with the
                // same text.
                kByText.emplace(DiceTextOf(pkText), pkChild);
            }
            collect(pkChild);
        }
    };
    collect(m_pkSheet);
    // Gives the index of the head whose width holds the middle of the text, or -1 if there is
    // none. Screen positions are compared because the windows may sit under different parents, and
    // the middle is used so that a text wider or narrower than its head still counts. The right
    // edge is exclusive, so two heads that touch cannot both match.
    const auto columnOf = [&](RkWin* pkText) {
        std::int32_t x = 0, y = 0;
        pkText->GetScreenPos(x, y);
        const std::int32_t centre = x + pkText->GetWidth() / 2;
        for (std::size_t i = 0; i < mhDiceRateSheetWin::kHeadTexts.size(); ++i) {
            const auto found = kByText.find(TextData2::GetText(mhDiceRateSheetWin::kHeadTexts[i]));
            // A head that was not found is skipped. A text that belongs under it then ends as -1
            // and fails its check.
            if (found == kByText.end()) {
                continue;
            }
            std::int32_t hx = 0, hy = 0;
            found->second->GetScreenPos(hx, hy);
            if (centre >= hx && centre < hx + found->second->GetWidth()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    for (std::size_t i = 0; i < mhDiceRateSheetWin::kRowCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(columnOf(m_pkSheet->GetCaseText(i)), 0);
        EXPECT_EQ(columnOf(m_pkSheet->GetRateText(i)), 1);
    }
    // The number of cases is looked up by its text in the collected windows, as the sheet's row
    // getters used above cover the cases and the rates.
    const auto caseNum = kByText.find(TextData2::GetText(mhDiceRateSheetWin::kCaseNumText));
    ASSERT_NE(caseNum, kByText.end());
    EXPECT_EQ(columnOf(caseNum->second), 2);
}

// The demo table pays what its payout sheet tells: a rate text "1 : n" is a rate of
// (n + 1) x 100 in the table's row (the sheet's rows stand in the rate slots' order).
TEST_F(DiceSideWinTest, TheDemoTablePaysWhatItsPayoutSheetTells) {
    ASSERT_TRUE(DiceDividIndTab::Load("ResSystem\\DiceDividind.zrn"));
    const DiceDividIndTab* pkTable = DiceDividIndTab::GetInstance();
    ASSERT_NE(pkTable, nullptr);
    ASSERT_GE(pkTable->GetRowCount(), 1u);
    const DataRow kRates = pkTable->GetRow(0);
    ASSERT_TRUE(kRates);
    for (std::size_t i = 0; i < mhDiceRateSheetWin::kRowCount; ++i) {
        // The text is read from the window and not from the text table, so the check ties what the
        // player sees to what the table pays.
        const std::string kText = DiceTextOf(m_pkSheet->GetRateText(i));
        SCOPED_TRACE(kText);
        unsigned uiOne = 0, uiTimes = 0;
        // Both numbers must be read. With a text of another form uiTimes would stay 0 and the next
        // line would compare against a rate of 100.
        ASSERT_EQ(std::sscanf(kText.c_str(), "%u : %u", &uiOne, &uiTimes), 2);
        // U16 takes a byte offset, and each rate is two bytes wide, hence i * 2. A text "1 : 2"
        // expects (2 + 1) x 100 = 300, the stake itself being part of the payout.
        EXPECT_EQ(kRates.U16(i * 2), (uiTimes + 1) * 100) << "slot " << i;
    }
}

TEST_F(DiceSideWinTest, TheReportShowsTheMoneyPartsAndAcceptSendsTheSlotSetLast) {
    // Both reports are the same class in two forms: the reward has one text window, the expected
    // money has a second one, and the names differ.
    EXPECT_TRUE(m_pkReward->IsReward());
    EXPECT_FALSE(m_pkExpect->IsReward());
    EXPECT_STREQ(m_pkReward->GetName(), "MHDiceRewardMoneyWin");
    EXPECT_STREQ(m_pkExpect->GetName(), "MHDiceExpectMoneyWin");
    EXPECT_EQ(m_pkExpect->GetSecondTextWin() != nullptr, true);
    EXPECT_EQ(m_pkReward->GetSecondTextWin(), nullptr);
    const std::string kMain = DiceTextOf(m_pkReward->GetMainTextWin());
    // The reward's main text is three texts joined by line breaks.
    EXPECT_EQ(kMain, std::string(TextData2::GetText(0x96E6C0DE)) + "\n" + TextData2::GetText(0x889AABCD) + "\n" +
                         TextData2::GetText(0xA1737AE5));

    struct Case {
        std::uint64_t m_ullAmount;
        const char* m_apcParts[4]; // copper, silver, gold, gem
    };
    // Copper and silver run to 1000 and gold to 100, and the gems take the rest. 123456789012
    // leaves 12 copper, then 123456789 leaves 789 silver, then 123456 leaves 56 gold and 1234
    // gems.
    const Case cases[] = {
        {0, {"0", "0", "0", "0"}},
        {123456789012ull, {"12", "789", "56", "1234"}},
        // Above 32 bits: the parts of the whole amount.
        {0x1234567890ull, {"520", "493", "87", "781"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_ullAmount);
        m_pkExpect->SetMoney(c.m_ullAmount);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(m_pkExpect->GetMoneyText(static_cast<MHDiceRewardMoneyWin::MoneyPart>(i)), c.m_apcParts[i]);
        }
    }

    // The game screen's report of an item: the buy price the low half, the sell price the
    // high half of the amount; the slot set last is the one the accept request sends.
    m_kMgr.Open(m_pkReward);
    // 5000 in the low half and 0 in the high half make 5000 copper, which is 5 silver.
    m_pkReward->SetDiceReward(5000, 0, 7);
    EXPECT_EQ(m_pkReward->GetMoneyText(MHDiceRewardMoneyWin::SILVER), "5");
    // Each part stands over its own field: gem, gold, silver and copper from the left.
    std::vector<std::int32_t> kLefts;
    for (auto ePart : {MHDiceRewardMoneyWin::GEM, MHDiceRewardMoneyWin::GOLD, MHDiceRewardMoneyWin::SILVER,
                       MHDiceRewardMoneyWin::COPPER}) {
        ASSERT_NE(m_pkReward->GetMoneyTextWin(ePart), nullptr);
        kLefts.push_back(m_pkReward->GetMoneyTextWin(ePart)->GetX());
    }
    // is_sorted lets equal neighbours pass, so adjacent_find rules those out. Together they ask
    // for strictly rising positions, and two parts on the same field fail.
    EXPECT_TRUE(std::is_sorted(kLefts.begin(), kLefts.end()) && kLefts.front() < kLefts.back() &&
                std::adjacent_find(kLefts.begin(), kLefts.end()) == kLefts.end());
    // Replaces the 7 passed with the reward above. The request carries the slot in two bytes, the
    // low one first, so 0x0412 goes out as 12 04.
    m_pkReward->SetItemSlot(0x0412);
    m_pkReward->OnCommand(MHDiceRewardMoneyWin::CMD_ACCEPT, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(43, 15, {0x12, 0x04})}) << "through the dice task";
    // Closing a window can wait in the manager's queue. The queue is worked off before the check,
    // otherwise a close asked for by the accept command would go unseen.
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(IsOpen(m_pkReward)) << "accepting keeps the report";
    m_pkReward->OnCommand(MHDiceRewardMoneyWin::CMD_CANCEL, 0);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(IsOpen(m_pkReward));
    EXPECT_TRUE(Zone().empty());
}

TEST_F(DiceSideWinTest, EscapeClosesTheReportAndStaysFromTheGame) {
    NiPointer<DialogTestKeyboard> spKeys = new DialogTestKeyboard;
    // The manager reads its keys from this test keyboard. The mouse stays null, and TearDown takes
    // both away again.
    m_kMgr.SetInputDevices(spKeys, nullptr);
    GetUiServices().m_kSetEscapeToGame = [this](bool bEscape) { m_kGame.SetEscapeToGame(bEscape); };
    m_kMgr.Open(m_pkExpect);
    spKeys->Frame({});
    // The flag is raised by hand so that the check further down can see the window clear it.
    m_kGame.SetEscapeToGame(true);
    m_pkExpect->Update(0.0f);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(IsOpen(m_pkExpect)) << "no key, no close";
    spKeys->Frame({KEY_ESCAPE});
    m_pkExpect->Update(0.1f);
    // The report clears the flag in the same Update that sees the key, before the manager closes
    // the window. The order matters: the game must not act on the same Escape.
    EXPECT_FALSE(m_kGame.IsEscapeToGame());
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(IsOpen(m_pkExpect));
}

TEST_F(DiceSideWinTest, TheFoldedBoardSwapsWithTheBoard) {
    RkWin* pkBoard = m_kGame.GetWin(GameWinSlot::MiniHouseDiceGameWin);
    ASSERT_NE(pkBoard, nullptr);
    m_kMgr.Open(m_pkMin);
    // The folded window has one command, 0, and it works both ways. Sent while the folded window
    // is open it brings up the board, and sent again while the board is open it folds the board,
    // even though the folded window is closed at that moment.
    m_pkMin->OnCommand(0, 0);
    EXPECT_TRUE(IsOpen(pkBoard));
    EXPECT_FALSE(IsOpen(m_pkMin));
    m_pkMin->OnCommand(0, 0);
    EXPECT_FALSE(IsOpen(pkBoard));
    EXPECT_TRUE(IsOpen(m_pkMin));
}

TEST(DiceRankRowsTest, EqualScoresShareARankAndTheFirstThreeGetMedals) {
    const std::vector<RankEntry> kEntries = RankEntries({900, 900, 800, 700, 700, 500});
    struct Case {
        bool m_bInRound;
        bool m_bMedals;
        std::vector<std::string> m_kRanks;
        std::array<std::int32_t, 3> m_aiMedals;
    };
    // The scores 900, 900, 800, 700, 700, 500 get the ranks 1, 1, 2, 3, 3, 4: a shared rank leaves
    // no gap after it. With medals outside a round, the first three ranks stay blank for the
    // pictures, and the medal array holds the row after the last one of each medal: gold ends
    // before row 2, silver before 3, bronze before 5. In a round the ranks are written out and no
    // medal is given.
    const Case cases[] = {
        {false, true, {"", "", "", "", "", "4  "}, {2, 3, 5}},
        {true, true, {"1  ", "1  ", "2  ", "3  ", "3  ", "4  "}, {0, 0, 0}},
        {false, false, {"", "", "", "", "", ""}, {0, 0, 0}},
        {true, false, {"1  ", "1  ", "2  ", "3  ", "3  ", "4  "}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m_bInRound) + " " + std::to_string(c.m_bMedals));
        const RankRows kRows = GambleRankWin::BuildRows(kEntries, c.m_bInRound, c.m_bMedals);
        std::vector<std::string> kRanks;
        for (const RankRows::Row& kRow : kRows.m_kRows) {
            kRanks.push_back(kRow.m_kRank);
        }
        EXPECT_EQ(kRanks, c.m_kRanks);
        EXPECT_EQ(kRows.m_aiMedalRow, c.m_aiMedals);
        EXPECT_EQ(kRows.m_kRows.back().m_kScore, "500");
    }
    // No entries give no rows, so a caller must not use back() on the result without looking.
    EXPECT_TRUE(GambleRankWin::BuildRows({}, false, true).m_kRows.empty());
}

TEST(DiceRankRowsTest, ANameOfTwentyBytesIsWhole) {
    DiceRankEntry kFull;
    const std::string kTwenty = "exactly20bytesname!!";
    // Twenty characters are copied without a closing zero, so the conversion has to stop at the
    // end of the field and not search on for a terminator.
    std::copy(kTwenty.begin(), kTwenty.end(), kFull.m_acName.begin());
    // Above the largest signed 32-bit number, so a signed step on the way would change it.
    kFull.m_uiScore = 4000000000u;
    EXPECT_EQ(GambleRankWin::FromMessage(kFull).m_kName, kTwenty);
    EXPECT_EQ(GambleRankWin::FromMessage(kFull).m_uiScore, 4000000000u);
    DiceRankEntry kShort;
    // The name ends at the first zero byte, and the x behind it must not come along.
    kShort.m_acName = {'b', 'o', 0, 'x'};
    EXPECT_EQ(GambleRankWin::FromMessage(kShort).m_kName, "bo");
}

TEST_F(DiceSideWinTest, TheMiniHouseListFillsBothTabsAndMedalsTheFirstRanks) {
    // The mini house's answer (43/25) through the dice task: 3 entries for tab 1 and 6
    // for tab 2, the window brought up, the shown tab kept.
    Bytes kBody = {0x18, 0x1D, 3};
    for (std::uint32_t uiScore : {900u, 900u, 800u}) {
        AppendRankEntry(kBody, "first" + std::to_string(uiScore), uiScore);
    }
    // The first tab's block has a fixed size, filled up with zeros: 3 bytes of head and 480 of
    // entries. The second tab's count therefore stands at byte 483 however many entries the first
    // tab has.
    kBody.resize(483, 0);
    kBody.push_back(6);
    for (std::uint32_t uiScore : {900u, 900u, 800u, 700u, 700u, 500u}) {
        // The body grows with each entry, so its size gives each name of the second tab a number
        // of its own.
        AppendRankEntry(kBody, "second" + std::to_string(kBody.size()), uiScore);
    }
    GetDiceGameTask()->SetInGame(true);
    // Enters where a message of the server does, so the routing by 43/25 is tested along with the
    // reading of the body.
    m_kGame.OnPacket(43, 25, static_cast<std::int32_t>(kBody.size()), kBody.data());
    EXPECT_TRUE(IsOpen(m_pkRank));
    EXPECT_EQ(m_pkRank->GetEntries(1).size(), 3u);
    EXPECT_EQ(m_pkRank->GetEntries(1)[2].m_uiScore, 800u);
    EXPECT_EQ(m_pkRank->GetEntries(1)[0].m_kName, "first900");
    EXPECT_EQ(m_pkRank->GetEntries(2).size(), 6u);
    EXPECT_EQ(m_pkRank->GetCurrentTab(), 1) << "the shown tab stays";
    EXPECT_EQ(m_pkRank->GetList()->GetRowCount(), 3);

    // Tab 2 without a request: gold, gold, silver, bronze, bronze, then "4  ".
    m_pkRank->OnCommand(GambleRankWin::CMD_TAB2, 0);
    // Both lists came in the one answer, so changing the tab shows stored entries and asks the
    // server for nothing.
    EXPECT_TRUE(Zone().empty());
    EXPECT_EQ(m_pkRank->GetCurrentTab(), 2);
    EXPECT_TRUE(m_pkRank->GetTab(2)->IsSelected());
    EXPECT_FALSE(m_pkRank->GetTab(1)->IsSelected());
    SlideListWin* pkList = m_pkRank->GetList();
    ASSERT_EQ(pkList->GetRowCount(), 6);
    EXPECT_STREQ(pkList->GetCellText(5, 0), "4  ");
    EXPECT_STREQ(pkList->GetCellText(0, 2), "900");
    // The medals are placed by a direct call, since the test runs no frames of the window.
    m_pkRank->PlaceMedals();
    std::vector<int> kMedals;
    for (std::size_t c = 0; c < 7; ++c) {
        kMedals.push_back(m_pkRank->GetShownMedal(c));
    }
    // 1 is gold, 2 silver, 3 bronze and 0 no medal. Seven rows are asked for where six exist: row
    // 5 has rank 4 and row 6 is empty, so both give 0.
    EXPECT_EQ(kMedals, (std::vector<int>{1, 1, 2, 3, 3, 0, 0}));

    // An empty list: no row and no medal.
    m_pkRank->ShowList(2, {});
    EXPECT_EQ(pkList->GetRowCount(), 0);
    m_pkRank->PlaceMedals();
    EXPECT_EQ(m_pkRank->GetShownMedal(0), 0);
    EXPECT_EQ(m_pkRank->GetMedalRows(), (std::array<std::int32_t, 3>{0, 0, 0}));
}

TEST_F(DiceSideWinTest, AListForTheOtherTabSwitchesToItFirst) {
    // The window is closed and no tab was chosen before. ShowList opens it and makes the list's
    // own tab the current one, so the rows do not land under the wrong tab.
    m_pkSlotRank->ShowList(2, RankEntries({50, 40}));
    EXPECT_TRUE(IsOpen(m_pkSlotRank));
    EXPECT_EQ(m_pkSlotRank->GetCurrentTab(), 2);
    EXPECT_EQ(m_pkSlotRank->GetList()->GetRowCount(), 2);
    EXPECT_STREQ(m_pkSlotRank->GetList()->GetCellText(0, 0), "") << "the slot list shows no ranks outside a game";
    // The third head depends on the tab: tab 2 has the text shared by the ranking windows, and tab
    // 1 the one from this window's own kSpec.
    EXPECT_EQ(DiceTextOf(m_pkSlotRank->GetHead3()), TextData2::GetText(GambleRankWin::kHead3Text));
    m_pkSlotRank->OnCommand(GambleRankWin::CMD_TAB1, 0);
    EXPECT_EQ(DiceTextOf(m_pkSlotRank->GetHead3()), TextData2::GetText(GBSlotRankWin::kSpec.m_uiHead3Tab1Text));
    // No list has come for tab 1, so the change has to clear the rows of tab 2, and the next call
    // does the same for the medals.
    EXPECT_EQ(m_pkSlotRank->GetList()->GetRowCount(), 0);
    m_pkSlotRank->PlaceMedals();
    EXPECT_EQ(m_pkSlotRank->GetShownMedal(0), 0);
    m_pkSlotRank->OnCommand(GambleRankWin::CMD_CLOSE, 0);
    EXPECT_FALSE(IsOpen(m_pkSlotRank));
}

namespace {

// Global because the message box hook is a plain function pointer, which cannot carry a capture.
// The test clears it before use.
std::string g_kDiceReported;

// Takes the place of the message box, so a failed load does not stop the run to wait for a click.
// Each report is kept as text|caption; in the order of the calls.
int RecordDiceBox(const char* pcText, const char* pcCaption, unsigned int) {
    g_kDiceReported += std::string(pcText) + "|" + pcCaption + ";";
    return 0;
}

} // namespace

TEST_F(DiceSideWinTest, AMissingLayoutIsReportedAndMakesNothing) {
    NiMessageBoxFunction pkOld = NiMessageBoxHook;
    NiMessageBoxHook = &RecordDiceBox;
    g_kDiceReported.clear();
    platform::PathResolver::Instance().SetDataRoot("/nonexistent-dice-data");
    // The resolver keeps directory listings. Without this call it could still answer from those of
    // the demo data, and the files would not count as missing.
    platform::PathResolver::Instance().ForgetListings();
    EXPECT_EQ(mhDiceHelpWin::New(nullptr), nullptr);
    EXPECT_EQ(mhDiceRateSheetWin::New(nullptr), nullptr);
    EXPECT_EQ(mhDiceRankWin::New(nullptr), nullptr);
    EXPECT_EQ(mhMinimizeDiceGameWin::New(nullptr), nullptr);
    // The money report gives null as well but adds no entry of its own: five windows are asked for
    // and the expected text below has four reports.
    EXPECT_EQ(MHDiceRewardMoneyWin::New(nullptr, 1), nullptr);
    // The hook and the data root are put back before the last check. The checks between are EXPECT
    // and not ASSERT, so a failure cannot leave the function early and skip this.
    NiMessageBoxHook = pkOld;
    DemoDataRoot::Use();
    EXPECT_EQ(g_kDiceReported, "Game\\DiceGameHelp.nif load fail|LoadFail;"
                               "Game\\DiceGaemRateSheet.nif load fail|LoadFail;"
                               "Game\\DiceGameHallOfFame.nif load fail|LoadFail;"
                               "Game\\DiceGameMainMin.nif load fail|LoadFail;");
}

TEST_F(DiceSideWinTest, TheTableLimitDisablesTheChipsAboveIt) {
    struct Case {
        std::uint32_t m_uiLimit;
        const char* m_pcEnabled; // 100Copper, 1Siver, 10Siver, 100Siver, Gold, Max
    };
    // A chip is enabled when its value is no more than the limit. One silver is 1000, so 10 silver
    // need 10000 and are off at 9999, and 1000000 is just enough for gold. The first two chips and
    // Max stay on whatever the limit is, even at 0.
    const Case cases[] = {{9999, "110001"}, {10000, "111001"}, {1000000, "111111"}, {0, "110001"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_uiLimit);
        m_pkBoard->EnableChipsForLimit(c.m_uiLimit);
        std::string kEnabled;
        for (std::size_t i = 0; i < MiniHouseDiceGameWin::kChipCount; ++i) {
            kEnabled += m_pkBoard->GetChip(i)->IsEnabled() ? '1' : '0';
        }
        EXPECT_EQ(kEnabled, c.m_pcEnabled);
    }
    // A disabled chip shows its disabled frame.
    m_pkBoard->EnableChipsForLimit(9999);
    // Chip 4 is gold, which a limit of 9999 turns off.
    EXPECT_EQ(m_pkBoard->GetChip(4)->GetFrame(), 3);
}

TEST_F(DiceSideWinTest, SelectingTheSelectedChipIsSilent) {
    EXPECT_EQ(m_pkBoard->GetChipIndex(), 0) << "the first chip is selected at creation";
    EXPECT_FALSE(m_pkBoard->GetChip(0)->IsReleased());
    // Sounds are counted from here, as building the board may have played some already.
    const std::uint32_t uiSounds = m_kSound.GetInterfaceSoundCount();
    // Chip 0 is selected already, so the command must leave the count of sounds as it is. The next
    // one picks chip 3 and plays a single sound.
    m_pkBoard->OnCommand(MiniHouseDiceGameWin::CMD_FIRST_CHIP, 1);
    EXPECT_EQ(m_kSound.GetInterfaceSoundCount(), uiSounds);
    m_pkBoard->OnCommand(MiniHouseDiceGameWin::CMD_FIRST_CHIP + 3, 1);
    EXPECT_EQ(m_kSound.GetInterfaceSoundCount(), uiSounds + 1);
    EXPECT_EQ(m_kSound.GetLastInterfaceSound(), 41u);
    EXPECT_EQ(m_pkBoard->GetChipIndex(), 3);
    std::string kReleased;
    for (std::size_t i = 0; i < MiniHouseDiceGameWin::kChipCount; ++i) {
        kReleased += m_pkBoard->GetChip(i)->IsReleased() ? '1' : '0';
    }
    // One chip is held down at a time: picking chip 3 releases chip 0, and the single 0 stands at
    // index 3.
    EXPECT_EQ(kReleased, "111011");
}

TEST_F(DiceSideWinTest, TheCountdownTurnsRedAtTenSeconds) {
    struct Case {
        float m_fSeconds;
        const char* m_pcText;
        bool m_bRed;
    };
    // The seconds are cut to a whole number and the colour follows that number: 10.9 shows 10 and
    // is red already, while 11.0 is not. A negative time shows 0.
    const Case cases[] = {{11.0f, "11", false}, {10.0f, "10", true}, {10.9f, "10", true}, {-2.0f, "0", true},
                          {25.5f, "25", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_fSeconds);
        m_pkBoard->ShowCountdown(c.m_fSeconds, true);
        RkWinText* pkText = m_pkBoard->GetCountdown();
        EXPECT_TRUE(pkText->IsShown());
        EXPECT_EQ(DiceTextOf(pkText), c.m_pcText);
        EXPECT_EQ(m_pkBoard->IsCountdownRed(), c.m_bRed);
    }
    // With false the text is hidden, whatever the time is.
    m_pkBoard->ShowCountdown(3.0f, false);
    EXPECT_FALSE(m_pkBoard->GetCountdown()->IsShown());
}

TEST_F(DiceSideWinTest, TheHistoryKeepsSevenRolls) {
    // The flag clears the history and the dice given with it are not added, valid as they are.
    m_pkBoard->AddHistory({1, 2, 3}, true);
    EXPECT_EQ(m_pkBoard->GetHistoryCount(), 0u);
    m_pkBoard->AddHistory({1, 0, 3}, false);
    EXPECT_EQ(m_pkBoard->GetHistoryCount(), 0u) << "a roll with a 0 die adds nothing";
    // Each roll adds three numbers until the limit is reached, so the count is 3, 6, 9 and so on
    // up to 21, and the eighth roll leaves it there. The second die is i % 6 + 1 so that it is
    // never 0, which would have the roll refused.
    for (std::uint8_t i = 1; i <= 8; ++i) {
        m_pkBoard->AddHistory({i, static_cast<std::uint8_t>(i % 6 + 1), 6}, false);
        EXPECT_EQ(m_pkBoard->GetHistoryCount(), std::min<std::size_t>(3u * i, MiniHouseDiceGameWin::kHistoryLimit));
    }
    m_pkBoard->AddHistory({0, 0, 0}, true);
    EXPECT_EQ(m_pkBoard->GetHistoryCount(), 0u);
}

TEST_F(DiceSideWinTest, TheChaserAfterAllOnLightsNineSeventeenTwentyFiveAndOne) {
    // Collects the numbers of the lit lamps, counted from 1 as the board counts them.
    auto lit = [this] {
        std::vector<std::size_t> kLit;
        for (std::size_t n = 1; n <= MiniHouseDiceGameWin::kLightCount; ++n) {
            if (m_pkBoard->IsLightShown(n)) {
                kLit.push_back(n);
            }
        }
        return kLit;
    };
    // The three flags choose all on, the chaser and the alternating pattern. The lights move by
    // one step per call and not by time, so the test needs no clock.
    m_pkBoard->UpdateResultLights(true, false, false);
    EXPECT_EQ(lit().size(), 32u);
    m_pkBoard->UpdateResultLights(false, true, false);
    // Four of the 32 lights are lit, eight apart, and the next call moves each of them on by one.
    EXPECT_EQ(lit(), (std::vector<std::size_t>{1, 9, 17, 25}));
    m_pkBoard->UpdateResultLights(false, true, false);
    EXPECT_EQ(lit(), (std::vector<std::size_t>{2, 10, 18, 26}));
    // Alternate: odd and even lights take turns.
    m_pkBoard->UpdateResultLights(false, false, true);
    const std::vector<std::size_t> kFirst = lit();
    m_pkBoard->UpdateResultLights(false, false, true);
    const std::vector<std::size_t> kSecond = lit();
    ASSERT_EQ(kFirst.size(), 16u);
    ASSERT_EQ(kSecond.size(), 16u);
    // Which half comes first is left open. It is enough that the two calls start on lights of
    // different parity.
    EXPECT_NE(kFirst.front() % 2, kSecond.front() % 2);
}

TEST_F(DiceSideWinTest, TheRoundPlaysDiceThenResultThenCountUp) {
    m_pkBoard->ResetBoard();
    // Lets the board act as if the task were in this phase. The value -1 at the end gives the
    // phase back to the task.
    m_pkBoard->SetPhaseOverride(MHDiceGameTask::kResult);
    m_pkBoard->SetShownAmountTarget(123456);
    m_pkBoard->Update(0.0f);
    // Each die is given as its face times 100, so this throw shows 3, 5 and 2.
    m_pkBoard->ShowDiceThrow({300, 500, 200});
    const float fStep = 1.0f / 30.0f;
    float fDiceAt = -1.0f, fResultAt = -1.0f, fCountAt = -1.0f;
    std::vector<std::uint32_t> kShown;
    // Steps at 30 frames a second until the count-up has ended. The 400 frames, a good 13 seconds,
    // are there so that a count that never ends fails the test and does not hang it.
    for (int frame = 1; frame <= 400 && !m_pkBoard->IsCountFinished(); ++frame) {
        const float t = fStep * static_cast<float>(frame);
        m_pkBoard->Update(t);
        if (fDiceAt < 0 && m_pkBoard->IsDiceShown()) {
            fDiceAt = t;
        }
        if (fResultAt < 0 && m_pkBoard->IsResultDieShown(0)) {
            fResultAt = t;
        }
        // An amount is noted when it differs from the last one, so the list holds the steps of the
        // count and not one entry per frame.
        if (m_pkBoard->GetShownAmount() != 0 && (kShown.empty() || kShown.back() != m_pkBoard->GetShownAmount())) {
            if (fCountAt < 0) {
                fCountAt = t;
            }
            kShown.push_back(m_pkBoard->GetShownAmount());
        }
    }
    // The times are checked with some room because the board notices an event at the first frame
    // after it. The result and the count-up are measured from the fall of the dice, so a delay
    // there does not add up.
    EXPECT_NEAR(fDiceAt, 1.66f + 0.1f, 0.1f) << "the dice fall 1.66 s into the throw";
    EXPECT_NEAR(fResultAt - fDiceAt, 2.5f, 0.1f);
    EXPECT_NEAR(fCountAt - fDiceAt, 4.0f, 0.1f);
    // The count climbs digit by digit from the highest: one step of 100000, two of 10000, three of
    // 1000, four of 100 and five of 10. The last 6 come in one step.
    EXPECT_EQ(kShown, (std::vector<std::uint32_t>{100000, 110000, 120000, 121000, 122000, 123000, 123100, 123200,
                                                  123300, 123400, 123410, 123420, 123430, 123440, 123450, 123456}));
    // Eight digits with leading zeros, so 123456 starts with two of them.
    EXPECT_EQ(m_pkBoard->GetWinningsDigits(), (std::vector<std::int32_t>{0, 0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(m_kSound.GetLastInterfaceSound(), 44u) << "the final result sound without the jackpot";
    m_pkBoard->SetPhaseOverride(-1);
}

TEST_F(DiceSideWinTest, AWonTripleSetsTheJackpot) {
    struct Case {
        std::int32_t m_iKind;
        bool m_bWon;
        bool m_bUnstaked;
        bool m_bJackpot;
        std::int32_t m_iMode;
    };
    // A kind wins, loses or had no stake, and its button goes to MODE_WON, MODE_LOST or
    // MODE_FROZEN. The jackpot needs both a win and one of the triple kinds: kind 10 sets it when
    // won and not when lost, and kinds 0 and 19 win without it.
    const Case cases[] = {
        {10, true, false, true, BettingBut::MODE_WON},   {16, true, false, true, BettingBut::MODE_WON},
        {29, true, false, true, BettingBut::MODE_WON},   {0, true, false, false, BettingBut::MODE_WON},
        {19, true, false, false, BettingBut::MODE_WON},  {10, false, false, false, BettingBut::MODE_LOST},
        {12, false, true, false, BettingBut::MODE_FROZEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_iKind);
        m_pkBoard->ResetBoard();
        m_pkBoard->MarkBetResult(c.m_iKind, c.m_bWon, c.m_bUnstaked);
        EXPECT_EQ(m_pkBoard->IsJackpot(), c.m_bJackpot);
        EXPECT_EQ(m_pkBoard->GetBetButton(static_cast<std::size_t>(c.m_iKind))->GetMode(), c.m_iMode);
    }
    // The jackpot's fanfare replaces the final result sound.
    m_pkBoard->ResetBoard();
    m_pkBoard->MarkBetResult(10, true, false);
    m_pkBoard->SetPhaseOverride(MHDiceGameTask::kResult);
    m_pkBoard->SetShownAmountTarget(5000);
    m_pkBoard->Update(0.0f);
    m_pkBoard->ShowDiceThrow({100, 100, 100});
    std::vector<std::uint32_t> kSounds;
    GetAppServices().m_kPlayStaticSound = [&kSounds](int iKey, int) { kSounds.push_back(static_cast<std::uint32_t>(iKey)); };
    // 150 frames are 5 seconds. The dice fall after about 1.8 s and the result follows 2.5 s
    // later, so both sounds lie within them.
    for (int frame = 1; frame <= 150; ++frame) {
        m_pkBoard->Update(static_cast<float>(frame) / 30.0f);
    }
    // The list is compared whole, so 45 has to take the place of sound 44 and not play in addition
    // to it.
    EXPECT_EQ(kSounds, (std::vector<std::uint32_t>{43, 45}));
    // The banner plays over the board (an overlay under the windows would be hidden by
    // it), at the board's corner plus (540, -420): the overlay's y runs up from the foot.
    NiNode* pkJackpot = m_pkBoard->GetJackpotNode();
    ASSERT_NE(pkJackpot, nullptr);
    EXPECT_EQ(pkJackpot->GetParent(), m_kMgr.GetOverlay(RkWinMgr::OverlayLayer::OverWindows));
    EXPECT_EQ(pkJackpot->GetTranslate(), NiPoint3(static_cast<float>(m_pkBoard->GetX()) + 540.0f,
                                                  static_cast<float>(m_pkBoard->GetY()) - 420.0f, 1000.0f));
    EXPECT_FALSE(pkJackpot->GetAppCulled());
    // Hiding the board's inner node also takes the banner off the overlay. The banner hangs there
    // and not under the board, so it would stay on the screen otherwise.
    m_pkBoard->HideInnerNode();
    EXPECT_EQ(pkJackpot->GetParent(), nullptr);
    m_pkBoard->SetPhaseOverride(-1);
}

// The board fades in when the player joins: the bet buttons and the shares carry alphas of
// their own (a reset board's buttons are at 1, a lost one fades by itself), and without the
// board's alpha they would stand at full strength on a board still faint.
TEST_F(DiceSideWinTest, TheBoardsFadeReachesItsBetButtonsAndShares) {
    m_pkBoard->ResetBoard();
    m_pkBoard->SetBetShare(2, true, 3, false);
    m_pkBoard->MarkBetResult(5, false, false);
    BettingBut* pkLost = m_pkBoard->GetBetButton(5);
    // The first update gives the fade its starting time, and the second is half a second into it.
    pkLost->Update(0.0f);
    pkLost->Update(0.5f);
    // The button's own alpha has to be clearly below 1 here, or the product checked below could
    // not be told from the board's alpha alone. With 0.5 of its own and 0.25 from the board it
    // would be 0.125.
    ASSERT_LT(pkLost->GetButAlpha(), 0.6f);
    for (const float fBoard : {0.0f, 0.25f, 1.0f}) {
        SCOPED_TRACE(fBoard);
        m_pkBoard->SetAlpha(fBoard);
        EXPECT_FLOAT_EQ(m_pkBoard->GetBetButton(0)->GetAlpha(), fBoard);
        EXPECT_FLOAT_EQ(m_pkBoard->GetShare(2)->GetAlpha(), fBoard);
        EXPECT_FLOAT_EQ(pkLost->GetAlpha(), pkLost->GetButAlpha() * fBoard) << "its own fade times the board's";
    }
    m_pkBoard->ResetBoard();
    m_pkBoard->SetAlpha(0.5f);
    m_pkBoard->ResetBoard();
    EXPECT_FLOAT_EQ(m_pkBoard->GetBetButton(0)->GetAlpha(), 0.5f) << "a reset keeps the board's fade";
    m_pkBoard->SetAlpha(1.0f);
}

TEST_F(DiceSideWinTest, WhileBettingTheStakeDigitsFollowTheTarget) {
    m_pkBoard->ResetBoard();
    m_pkBoard->SetPhaseOverride(MHDiceGameTask::kBetting);
    m_pkBoard->SetShownAmountTarget(1203450);
    m_pkBoard->Update(0.0f);
    // The target 1203450 fills eight places, so one zero leads.
    EXPECT_EQ(m_pkBoard->GetStakeDigits(), (std::vector<std::int32_t>{0, 1, 2, 0, 3, 4, 5, 0}));
    // Once the betting is over the shown amount goes back to 0, since it is used again for the
    // winnings. The stake digits keep their value until the board is reset.
    m_pkBoard->SetPhaseOverride(MHDiceGameTask::kRolling);
    m_pkBoard->Update(0.1f);
    EXPECT_EQ(m_pkBoard->GetShownAmount(), 0u);
    EXPECT_EQ(m_pkBoard->GetStakeDigits(), (std::vector<std::int32_t>{0, 1, 2, 0, 3, 4, 5, 0})) << "the digits stay";
    m_pkBoard->ResetBoard();
    EXPECT_EQ(m_pkBoard->GetStakeDigits(), std::vector<std::int32_t>(8, 0));
    m_pkBoard->SetPhaseOverride(-1);
}

TEST_F(DiceSideWinTest, AStakedKindShowsItsSecondFrame) {
    BettingBut* pkBet = m_pkBoard->GetBetButton(12);
    ASSERT_NE(pkBet, nullptr);
    EXPECT_EQ(pkBet->GetFrameCount(), 4u);
    m_pkBoard->SetPhaseOverride(MHDiceGameTask::kBetting);
    m_pkBoard->SetBetButtonMode(12, BettingBut::MODE_STAKED, false);
    m_kMgr.Open(m_pkBoard);
    // The mouse is put well off the board. Over the button it would bring in the mouse-over look,
    // which shows frame 1 too, and the test could not tell the two apart.
    RkWin::ms_iMouseX = -100;
    RkWin::ms_iMouseY = -100;
    m_pkBoard->Update(0.0f);
    // An update and an input pass run after the mode is set, so the frame has to survive them and
    // not just hold right after the call.
    m_kMgr.ProcessInput(true);
    m_pkBoard->Update(0.1f);
    EXPECT_EQ(pkBet->GetFrame(), 1);
    m_pkBoard->SetBetButtonMode(12, BettingBut::MODE_NORMAL, false);
    // The change back shows at once, without another update.
    EXPECT_EQ(pkBet->GetFrame(), 0);
    m_pkBoard->SetPhaseOverride(-1);
}

TEST_F(DiceSideWinTest, TheGambleBoardCountsCoinsThroughTheTask) {
    MHDiceGameTask* pkTask = MHDiceGameTask::Find();
    ASSERT_NE(pkTask, nullptr);
    EXPECT_EQ(m_pkGamble->ChipCount(), GambleDiceGameWin::kChipCount);
    EXPECT_EQ(m_pkGamble->LeaveCommand(), GambleDiceGameWin::CMD_LEAVE);
    EXPECT_EQ(m_pkBoard->HelpCommand(), MiniHouseDiceGameWin::CMD_HELP);
    // At a gamble-house table the task speaks to the gamble board.
    pkTask->SetGameState(MHDiceGameTask::kStateGambleDice);
    // The view is what the task uses to reach a board. The static_cast makes both sides of the
    // comparison pointers to the interface, which may differ in address from the window itself.
    IDiceBoardView* pkView = pkTask->GetBoardView();
    ASSERT_EQ(pkView, static_cast<IDiceBoardView*>(m_pkGamble));
    struct Case {
        std::uint64_t m_ullLimit;
        const char* m_pcEnabled; // Coin01, Coin02, Coin03, Coin04, CoinMax
    };
    // The limits lie on both sides of two steps: Coin02 comes in at 500 and Coin04 at 10000.
    // Coin01 and CoinMax are on in every case.
    for (const Case& c : {Case{499, "10001"}, Case{500, "11001"}, Case{9999, "11101"}, Case{10000, "11111"}}) {
        SCOPED_TRACE(c.m_ullLimit);
        pkView->EnableChipsForLimit(c.m_ullLimit);
        std::string kEnabled;
        for (std::size_t i = 0; i < GambleDiceGameWin::kChipCount; ++i) {
            kEnabled += m_pkGamble->GetChip(i)->IsEnabled() ? '1' : '0';
        }
        EXPECT_EQ(kEnabled, c.m_pcEnabled);
    }
    // Coin02 has no disabled look: it shows its first frame; Coin03 its fourth.
    pkView->EnableChipsForLimit(499);
    EXPECT_EQ(m_pkGamble->GetChip(1)->GetFrame(), 0);
    EXPECT_EQ(m_pkGamble->GetChip(2)->GetFrame(), 3);
    // 64-bit amounts: twelve purse digits from the coin balance, seven stake digits.
    const std::uint64_t ullCoins = 987654321012ull;
    // The balance is passed as two 32-bit halves, the low one first.
    AccountCharData::Instance().SetCoin(static_cast<std::uint32_t>(ullCoins), static_cast<std::uint32_t>(ullCoins >> 32));
    pkView->ResetBoard();
    EXPECT_EQ(m_pkGamble->GetPurseDigits(), (std::vector<std::int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2}));
    EXPECT_EQ(m_pkGamble->GetStakeDigits(), std::vector<std::int32_t>(7, 0));
    m_pkGamble->SetPhaseOverride(MHDiceGameTask::kBetting);
    pkView->SetShownAmountTarget(5000001234ull);
    m_pkGamble->Update(0.0f);
    // 5000001234 does not fit in 32 bits, so a narrow variable on the way would show here.
    EXPECT_EQ(m_pkGamble->GetShownAmount(), 5000001234ull) << "not cut to 32 bits";
    // The stake has seven places and shows the last seven digits, 0001234. The leading 5 has no
    // place.
    EXPECT_EQ(m_pkGamble->GetStakeDigits(), (std::vector<std::int32_t>{0, 0, 0, 1, 2, 3, 4}));
    // During the betting the purse shows the balance less the stake: 987654321012 - 5000001234 =
    // 982654319778.
    EXPECT_EQ(m_pkGamble->GetPurseDigits(), (std::vector<std::int32_t>{9, 8, 2, 6, 5, 4, 3, 1, 9, 7, 7, 8}));
    // The mini-house board keeps 32-bit amounts.
    m_pkBoard->SetShownAmountTarget(5000001234ull);
    // The amount is cut to its low 32 bits: 5000001234 - 4294967296 = 705033938.
    EXPECT_EQ(m_pkBoard->GetAmountTarget(), 705033938ull);
    m_pkGamble->SetPhaseOverride(-1);
    // The coin balance lives in a singleton that outlasts this test, so it is set back to 0 for
    // the next one.
    AccountCharData::Instance().SetCoin(0, 0);
    pkTask->SetGameState(MHDiceGameTask::kStateNone);
}

TEST_F(DiceSideWinTest, TheBoardsSendTheirOwnLeaveAndHallOfFame) {
    m_kGame.OpenSlot(GameWinSlot::GambleDiceGameWin);
    // Drops what opening the board may have sent, so the next check sees the ranking request
    // alone.
    Zone();
    m_pkGamble->OnCommand(GambleDiceGameWin::CMD_RANKING, 1);
    // The two houses use different message groups for the same buttons: 47 for the gamble board
    // and 43 for the mini house. The bodies are empty.
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(47, 107, {})});
    m_pkGamble->OnCommand(GambleDiceGameWin::CMD_LEAVE, 1);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(47, 104, {})});
    m_pkGamble->OnCommand(GambleDiceGameWin::CMD_FIRST_CHIP + 4, 1);
    EXPECT_EQ(m_pkGamble->GetChipIndex(), 4);
    // The chip is kept in two places, the board and the task, and the command has to change both.
    EXPECT_EQ(MHDiceGameTask::Find()->GetChipIndex(), 4);
    // Help opens a window on the client, and the empty-bodied request expected next shows that it
    // sent no message.
    m_pkGamble->OnCommand(GambleDiceGameWin::CMD_HELP, 1);
    EXPECT_TRUE(IsOpen(m_pkHelp));
    m_pkBoard->OnCommand(MiniHouseDiceGameWin::CMD_RANKING, 1);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(43, 22, {})});
    m_pkBoard->OnCommand(MiniHouseDiceGameWin::CMD_LEAVE, 1);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(43, 5, {})});
    m_kGame.CloseSlot(GameWinSlot::GambleDiceGameWin);
}

TEST_F(DiceSideWinTest, TheBoardsTellWhatTheirAreasAndButtonsAre) {
    const auto text2 = [](std::uint32_t uiId) { return std::string(TextData2::GetText(uiId)); };
    const auto tip = [](const DiceGameWinBase* pkBoard, const char* pcNode) {
        const char* pcTip = pkBoard->GetTooltipOf(pcNode);
        return std::string(pcTip ? pcTip : "<none>");
    };
    // Both boards name these nodes alike and take the tips from the shared base class, so one loop
    // serves the two.
    for (const DiceGameWinBase* pkBoard : {static_cast<DiceGameWinBase*>(m_pkBoard), static_cast<DiceGameWinBase*>(m_pkGamble)}) {
        EXPECT_EQ(tip(pkBoard, "Tip_Betting"), text2(DiceGameWinBase::kBettingTip));
        EXPECT_EQ(tip(pkBoard, "Tip_Share"), text2(DiceGameWinBase::kShareTip));
        EXPECT_EQ(tip(pkBoard, "Tip_InvenMoney"), text2(DiceGameWinBase::kPurseTip));
        EXPECT_EQ(tip(pkBoard, "Ranking"), text2(DiceGameWinBase::kRankingTip));
        EXPECT_EQ(tip(pkBoard, "Help"), text2(DiceGameWinBase::kHelpTip));
        EXPECT_EQ(tip(pkBoard, "Exit"), text2(DiceGameWinBase::kExitTip));
        // If the texts were missing, comparisons of empty strings could pass and prove nothing.
        EXPECT_FALSE(text2(DiceGameWinBase::kBettingTip).empty()) << "the demo data has the texts";
    }
    const std::string kCopper = TextData::GetText(MiniHouseDiceGameWin::kCopperText);
    const std::string kSilver = TextData::GetText(MiniHouseDiceGameWin::kSilverText);
    EXPECT_EQ(tip(m_pkBoard, "100Copper"), "100 " + kCopper);
    // The node names are spelled Siver in the layouts, and the lookup needs them just so. The
    // number in the tip is the chip's count of coins, followed by the name of the coin.
    EXPECT_EQ(tip(m_pkBoard, "10Siver"), "10 " + kSilver);
    EXPECT_EQ(tip(m_pkBoard, "Max"), text2(DiceGameWinBase::kMaxChipTip));
    EXPECT_EQ(tip(m_pkGamble, "Coin02"), text2(0x4F1704F4));
    EXPECT_EQ(tip(m_pkGamble, "CoinMax"), text2(DiceGameWinBase::kMaxChipTip));
    // A bet button's tooltip is the task's text for its kind while the mouse is over it.
    BettingBut* pkBet = m_pkBoard->GetBetButton(19);
    m_pkBoard->SetPhaseOverride(MHDiceGameTask::kBetting);
    std::int32_t iX = 0, iY = 0;
    pkBet->GetScreenPos(iX, iY);
    // Two pixels inside the button's corner, so the mouse counts as over it. The update then asks
    // the task for the text of kind 19.
    RkWin::ms_iMouseX = iX + 2;
    RkWin::ms_iMouseY = iY + 2;
    m_pkBoard->Update(0.0f);
    EXPECT_EQ(std::string(pkBet->GetTooltipText() ? pkBet->GetTooltipText() : ""),
              MHDiceGameTask::Find()->GetBetTooltip(19));
    m_pkBoard->SetPhaseOverride(-1);
}

// A sprite draws every frame from its first frame's picture, so each frame of a bet
// button (the highlight drawn over it among them) and of a chip must be cut from that
// picture: a frame of another picture shows the first picture's whole sheet instead.
TEST_F(DiceSideWinTest, EveryFrameOfABetButtonOrChipIsCutFromOnePicture) {
    for (const char* pcLayout : {MiniHouseDiceGameWin::kLayoutFile, GambleDiceGameWin::kLayoutFile}) {
        SCOPED_TRACE(pcLayout);
        NiNodePtr spLayout;
        ASSERT_TRUE(RkWinFrame::LoadLayout(pcLayout, spLayout));
        std::vector<std::pair<std::string, std::vector<std::string>>> kSprites;
        // Walks the scene with a list of open nodes and no recursion. The order of the visits does
        // not matter, since each sprite is checked on its own.
        std::vector<NiAVObject*> kOpen = {spLayout};
        while (!kOpen.empty()) {
            NiAVObject* pkObject = kOpen.back();
            kOpen.pop_back();
            if (auto* pkNode = NiDynamicCast<NiNode>(pkObject)) {
                for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
                    // A node's child array can have empty places.
                    if (pkNode->GetAt(i)) {
                        kOpen.push_back(pkNode->GetAt(i));
                    }
                }
            }
            const std::string kName = pkObject->GetName() ? pkObject->GetName() : "";
            // A bet button's first frame is named bet_...Nor, and the other three add 02, 03 and
            // 04 to the whole name. More than 7 characters are asked for because "bet_" and "Nor"
            // alone make 7.
            if (kName.size() > 7 && kName.rfind("bet_", 0) == 0 && kName.compare(kName.size() - 3, 3, "Nor") == 0) {
                kSprites.push_back({kName, {kName + "02", kName + "03", kName + "04"}});
            } else if (kName.size() > 3 && kName.rfind("bet_", 0) != 0 &&
                       kName.compare(kName.size() - 3, 3, "Nor") == 0) {
                // A chip swaps the ending instead of adding to it: XNor goes with XClick and
                // XOver. XDisable is optional and is added when the layout has it, as a chip may
                // have no disabled look.
                const std::string kPrefix = kName.substr(0, kName.size() - 3);
                kSprites.push_back({kName, {kPrefix + "Click", kPrefix + "Over"}});
                if (spLayout->GetObjectByName((kPrefix + "Disable").c_str())) {
                    kSprites.back().second.push_back(kPrefix + "Disable");
                }
            }
        }
        // The sprites are found by name, so this count makes sure that the loop below has
        // something to compare and does not pass on an empty list.
        EXPECT_GE(kSprites.size(), 52u + 5u);
        const auto picture = [&spLayout](const std::string& kNode) -> NiSourceTexture* {
            std::int32_t x = 0, y = 0;
            RkSprDataPtr spData = CreateSprDataFromLayout(spLayout, kNode.c_str(), x, y);
            return spData ? spData->GetTexture() : nullptr;
        };
        for (const auto& [kFirst, kMore] : kSprites) {
            NiSourceTexture* pkPicture = picture(kFirst);
            ASSERT_NE(pkPicture, nullptr) << kFirst;
            for (const std::string& kFrame : kMore) {
                // The textures are compared by pointer: two frames share a picture when they refer
                // to the same texture object, and equal contents would not be enough.
                EXPECT_EQ(picture(kFrame), pkPicture) << kFrame << " is not cut from the picture of " << kFirst;
            }
        }
    }
}

TEST_F(DiceSideWinTest, TheThrownDiceComeToRestShowingTheirFaces) {
    // Stops here if an effect is missing, because the dice, flashes and win scene checked below
    // would not exist.
    ASSERT_TRUE(m_pkBoard->HasEffects()) << "the demo data has every effect of the board";
    m_pkBoard->ResetBoard();
    m_pkBoard->SetPhaseOverride(MHDiceGameTask::kResult);
    m_pkBoard->SetShownAmountTarget(1000);
    m_pkBoard->Update(0.0f);
    m_pkBoard->ShowDiceThrow({300, 500, 200});
    EXPECT_TRUE(m_pkBoard->IsThrowPlaying());
    const float fStep = 1.0f / 30.0f;
    float t = 0.0f;
    // The dice appear about 1.8 s into the throw. The 3 s bound ends the loop if they do not.
    while (!m_pkBoard->IsDiceShown() && t < 3.0f) {
        t += fStep;
        m_pkBoard->Update(t);
    }
    ASSERT_TRUE(m_pkBoard->IsDiceShown());
    // A die's sequence is its thrown value plus its place counted from 1: 300 + 1, 500 + 2, 200 +
    // 3. Each die thus has its own movement for the same face.
    const std::uint16_t ausSequences[3] = {301, 502, 203};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(m_pkBoard->IsDieModelShown(i));
        EXPECT_EQ(m_pkBoard->GetDieActor(i)->GetSequence(), ausSequences[i]);
        ASSERT_NE(m_pkBoard->GetDieManager(i), nullptr);
        EXPECT_EQ(m_pkBoard->GetDieManager(i)->GetTargetSequenceID(), ausSequences[i]);
    }
    // A second and a bit later each die lies still with its face toward the camera (which
    // looks along +z: the face's normal points along -z) over its result die.
    for (int frame = 0; frame < 40; ++frame) {
        t += fStep;
        m_pkBoard->Update(t);
    }
    // The normal of each face in the die's own space, by face number; entry 0 is a filler.
    // Opposite faces add up to 7, so 1 and 6, 2 and 5, 3 and 4 have opposite normals.
    const NiPoint3 akNormals[7] = {{}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    const int aiFaces[3] = {3, 5, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        NiAVObject* pkDie = m_pkBoard->GetDieManager(i)->GetNIFRoot()->GetObjectByName("Die");
        ASSERT_NE(pkDie, nullptr);
        // The die's world rotation turns the normal of the thrown face into the scene, where it
        // has to point at the camera.
        const NiPoint3 kNormal = pkDie->GetWorldRotate() * akNormals[aiFaces[i]];
        EXPECT_NEAR(kNormal.z, -1.0f, 0.05f);
        const NiPoint3 kLayer = m_pkBoard->GetEffectLayerNode()->GetWorldTranslate();
        // Measured from the effect layer, so the place of the board on the screen drops out. The
        // dice lie 50 apart, at x 348, 398 and 448.
        const NiPoint3 kAt = pkDie->GetWorldTranslate() - kLayer;
        EXPECT_NEAR(kAt.x, 348.0f + 50.0f * static_cast<float>(i), 2.0f);
        EXPECT_NEAR(kAt.y, 98.0f, 2.0f);
    }
    // 2.5 s after they fell the dice give way to the result dice, each with its flash, and
    // the win effect plays (the target is not 0, no jackpot).
    while (!m_pkBoard->IsResultShown() && t < 10.0f) {
        t += fStep;
        m_pkBoard->Update(t);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(m_pkBoard->IsDieModelShown(i));
        EXPECT_TRUE(m_pkBoard->IsResultDieShown(i));
    }
    EXPECT_EQ(m_pkBoard->GetPlayingResultFlashes(), 3u);
    EXPECT_TRUE(m_pkBoard->IsWinPlaying());
    // Leaving the table takes everything off the board.
    m_pkBoard->HideInnerNode();
    EXPECT_EQ(m_pkBoard->GetPlayingResultFlashes(), 0u);
    EXPECT_FALSE(m_pkBoard->IsWinPlaying());
    EXPECT_FALSE(m_pkBoard->IsResultDieShown(0));
    m_pkBoard->SetPhaseOverride(-1);
}

TEST_F(DiceSideWinTest, WonKindsFlashInTurnAndACoinFallsOnAStake) {
    m_pkBoard->ResetBoard();
    m_pkBoard->MarkBetResult(0, true, false);
    m_pkBoard->MarkBetResult(19, true, false);
    m_pkBoard->MarkBetResult(3, false, false);
    // Of the three marked kinds the two won ones take a flash each, and the lost one takes none.
    // The flashes are handed out in turn, so the next free one is number 2.
    EXPECT_EQ(m_pkBoard->GetPlayingButtonFlashes(), 2u);
    EXPECT_EQ(m_pkBoard->GetNextFlash(), 2);
    m_pkBoard->ResetBoard();
    // The reset starts the turn over, so that the next round begins with the first flash again.
    EXPECT_EQ(m_pkBoard->GetNextFlash(), 0);
    m_pkBoard->ThrowCoin(12, 0);
    EXPECT_TRUE(m_pkBoard->IsCoinPlaying());
    EXPECT_EQ(m_kSound.GetLastInterfaceSound(), 35u);
    // The coin's scene runs for its keys and leaves.
    m_pkBoard->Update(0.0f);
    // Two seconds at most. The loop ends early once the coin's scene has run out, and the check
    // after it tells the two endings apart.
    for (int frame = 1; frame <= 60 && m_pkBoard->IsCoinPlaying(); ++frame) {
        m_pkBoard->Update(static_cast<float>(frame) / 30.0f);
    }
    EXPECT_FALSE(m_pkBoard->IsCoinPlaying());
}

TEST_F(DiceSideWinTest, TheBettingStartBannerPlaysOnlyWhileBetsAreTaken) {
    ASSERT_NE(m_pkBoard->GetBettingStartNode(), nullptr);
    m_pkBoard->SetPhaseOverride(MHDiceGameTask::kRolling);
    m_pkBoard->ShowBettingStart();
    // A banner without a parent is in no scene and so is not drawn. In the rolling phase the call
    // must leave it that way.
    EXPECT_EQ(m_pkBoard->GetBettingStartNode()->GetParent(), nullptr);
    m_pkBoard->SetPhaseOverride(MHDiceGameTask::kWaiting);
    // The same call in the waiting phase hangs the banner on the overlay and plays its sound.
    m_pkBoard->ShowBettingStart();
    EXPECT_EQ(m_pkBoard->GetBettingStartNode()->GetParent(), m_kMgr.GetOverlay(RkWinMgr::OverlayLayer::OverWindows))
        << "over the board, not under it";
    EXPECT_EQ(m_kSound.GetLastInterfaceSound(), 34u);
    m_pkBoard->HideInnerNode();
    EXPECT_EQ(m_pkBoard->GetBettingStartNode()->GetParent(), nullptr);
    m_pkBoard->SetPhaseOverride(-1);
}

// The mouse resting over a board presses nothing: a window opened after the board (the
// hall of fame its button asked for) stays in front of it, and the board holds no capture;
// a click on the board brings it forward.
TEST_F(DiceSideWinTest, AHoveredBoardStaysBehindAWindowOpenedAfterIt) {
    for (DiceGameWinBase* pkBoard : std::initializer_list<DiceGameWinBase*>{m_pkBoard, m_pkGamble}) {
        m_kMgr.Open(pkBoard);
        m_kMgr.Open(m_pkRank);
        ASSERT_EQ(m_kMgr.GetTopWindow(), m_pkRank);
        // A point of the board the hall of fame does not cover.
        std::int32_t x = 0, y = 0;
        pkBoard->GetScreenPos(x, y);
        std::int32_t rx = 0, ry = 0;
        m_pkRank->GetScreenPos(rx, ry);
        // A point close to the lower left corner of the board. The check below makes sure that the
        // hall of fame does not reach it, or the mouse would be over the wrong window.
        const std::int32_t mx = x + 4;
        const std::int32_t my = y + pkBoard->GetHeight() - 4;
        ASSERT_FALSE(m_pkRank->IsInside(mx, my));
        // Several frames, because a board that raised itself or took the capture under a resting
        // mouse might do so a frame late.
        for (int frame = 0; frame < 3; ++frame) {
            ResetWinInput(mx, my);
            m_kMgr.ProcessInput(false);
            EXPECT_EQ(m_kMgr.GetTopWindow(), m_pkRank) << "frame " << frame;
            EXPECT_EQ(RkWin::ms_pkCaptureWin, nullptr) << "frame " << frame;
        }
        ResetWinInput(mx, my);
        PressLeft();
        m_kMgr.ProcessInput(false);
        EXPECT_EQ(m_kMgr.GetTopWindow(), pkBoard);
        // A frame without the button pressed ends the click before the windows are closed, so no
        // press is carried into the pass for the second board.
        ResetWinInput();
        m_kMgr.ProcessInput(false);
        m_kMgr.Close(m_pkRank);
        m_kGame.CloseSlot(pkBoard == m_pkBoard ? GameWinSlot::MiniHouseDiceGameWin : GameWinSlot::GambleDiceGameWin);
        m_kMgr.ProcessRequests();
    }
}

TEST_F(DiceSideWinTest, AnAnnouncementComesInFrontOfTheBoard) {
    MHDiceGameTask* pkTask = MHDiceGameTask::Find();
    RkWin* pkAnnounce = m_kGame.GetWin(GameWinSlot::AnnounceWin);
    ASSERT_NE(pkAnnounce, nullptr);
    // Opened in this order the board covers the announcement, which the ASSERT confirms. The later
    // check then shows that the announcement was brought forward.
    m_kMgr.Open(pkAnnounce);
    m_kMgr.Open(m_pkBoard);
    ASSERT_EQ(m_kMgr.GetTopWindow(), m_pkBoard);
    // Leaving while the dice roll is announced: the player leaves at the round's end.
    pkTask->SetPhase(MHDiceGameTask::kRolling);
    // During the roll the request does not take the player out at once. It marks the leaving for
    // the end of the round and raises the announcement window that says so.
    pkTask->RequestExit();
    EXPECT_TRUE(pkTask->IsLeavingAtRoundEnd());
    EXPECT_EQ(m_kMgr.GetTopWindow(), pkAnnounce);
    pkTask->SetPhase(MHDiceGameTask::kWaiting);
}
