/*
 * Builds the fixture on which dice task tests run, with windows that write down their calls
 * instead of drawing. SetUp writes and loads both dividend tables, swaps the window factory,
 * creates the windows and then starts the task. A test feeds server messages through Dice or Join,
 * the task reacts by calling its views, and each recorder appends a line of text to the one log in
 * m_kBoard. Because the windows share that log, it also keeps the order of calls across them.
 * Tests read it with BoardHas or empty it with TakeBoard.
 */
#pragma once
// The dice task's tests: a game screen whose dice windows (both boards, the hall of fame,
// the reward window) and gamble-house money windows record every call they get, the two
// tables' dividend rows, and the task made under a root task.

#include "data/AccountCharData.h"
#include "data/ErrorCodeText.h"
#include "data/MiniHouseTables.h"
#include "game/DiceGameWinViews.h"
#include "game/GambleWinViews.h"
#include "game/MHDiceGameTask.h"
#include "tests/game/ItemTestSupport.h"
#include "ui/RkWinFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using DiceMessages = std::vector<GameTestBytes>;


// The dice windows of the set: every call they get, as "<window> <call> <values>".
class DiceViewRecorder : public RkWin,
                         public IDiceBoardView,
                         public IDiceRankView,
                         public IDiceRewardMoneyView,
                         public IGambleBalanceView,
                         public ICoinExchangeView {
public:
    // The log is attached only after Create has succeeded, so view calls made during creation are
    // not recorded. If no window could be made, the result is null.
    static DiceViewRecorder* New(const char* pcName, std::vector<std::string>* pkLog) {
        DiceViewRecorder* win = NewRegisteredWindow<DiceViewRecorder>(
            [&](DiceViewRecorder& kWin) { return kWin.Create(0, 0, 100, 40, nullptr, pcName, 0); });
        if (win) {
            win->m_pkLog = pkLog;
        }
        return win;
    }
    void SetShownAmountTarget(std::uint64_t a) override { Log("SetShownAmountTarget", {a}); }
    // Signed values are widened to 64 bits before they are logged, so a share of -1 appears as
    // 18446744073709551615. Expected strings must use that form.
    void SetBetShare(std::uint32_t k, bool s, std::int32_t f, bool snd) override {
        Log("SetBetShare", {k, s, static_cast<std::uint64_t>(f), snd});
    }
    void UpdateResultLights(bool a, bool s, bool alt) override { Log("UpdateResultLights", {a, s, alt}); }
    void ShowBettingStart() override { Log("ShowBettingStart", {}); }
    void EnableChipsForLimit(std::uint64_t l) override { Log("EnableChipsForLimit", {l}); }
    void ResetBoard() override { Log("ResetBoard", {}); }
    void HideInnerNode() override { Log("HideInnerNode", {}); }
    void MarkBetResult(std::uint32_t k, bool w, bool u) override { Log("MarkBetResult", {k, w, u}); }
    // Negative seconds are logged as 0, because converting a negative float to an unsigned type is
    // undefined. Fractions are cut off: 2.9 is logged as 2.
    void ShowCountdown(float s, bool shown) override {
        Log("ShowCountdown", {static_cast<std::uint64_t>(s < 0 ? 0 : s), shown});
    }
    // Progress is logged in hundredths, rounded to the nearest: 0.256 becomes 26. A negative value
    // gets its own wording without a number, so a test can tell it from 0.
    void SetTimerProgress(float f) override {
        if (f < 0.0f) {
            Log("SetTimerProgress below 0", {});
        } else {
            Log("SetTimerProgress", {static_cast<std::uint64_t>(f * 100 + 0.5f)});
        }
    }
    void ShowDiceThrow(const std::array<std::uint32_t, 3>& v) override { Log("ShowDiceThrow", {v[0], v[1], v[2]}); }
    void SetBetButtonMode(std::uint32_t k, std::int32_t m, bool h) override {
        Log("SetBetButtonMode", {k, static_cast<std::uint64_t>(m), h});
    }
    void ThrowCoin(std::uint32_t k, std::int32_t c) override { Log("ThrowCoin", {k, static_cast<std::uint64_t>(c)}); }
    void AddHistory(const std::array<std::uint8_t, 3>& d, bool c) override { Log("AddHistory", {d[0], d[1], d[2], c}); }
    void SelectChip(std::int32_t i) override { Log("SelectChip", {static_cast<std::uint64_t>(i)}); }
    void SetStakeText(const char* t) override { Log("SetStakeText", {}, t); }
    // Each list gets its own brackets, so an empty one still shows: one entry Ann with 5 and an
    // empty second list give "[Ann=5 ][]". The blank after each entry is part of the text to
    // match.
    void SetAllEntries(const std::vector<DiceRankEntry>& a, const std::vector<DiceRankEntry>& b) override {
        std::string text;
        for (const auto* list : {&a, &b}) {
            text += "[";
            for (const DiceRankEntry& e : *list) {
                // The name is a fixed array that may be full without a closing zero, so strnlen
                // stops at its size.
                text += std::string(e.m_acName.data(), strnlen(e.m_acName.data(), e.m_acName.size())) + "=" +
                        std::to_string(e.m_uiScore) + " ";
            }
            text += "]";
        }
        Log("SetAllEntries", {}, text.c_str());
    }
    void ShowEntries(std::int32_t tab, const std::vector<DiceRankEntry>& entries) override {
        std::string text;
        for (const DiceRankEntry& e : entries) {
            text += std::string(e.m_acName.data(), strnlen(e.m_acName.data(), e.m_acName.size())) + "=" +
                    std::to_string(e.m_uiScore) + " ";
        }
        // The tab is remembered so that GetCurrentTab answers as a real window would after showing
        // this list.
        m_iTab = tab;
        Log("ShowEntries", {static_cast<std::uint64_t>(tab)}, text.c_str());
    }
    std::int32_t GetCurrentTab() const override { return m_iTab; }
    // Sets the tab without a log line, so a test can prepare the state without disturbing what it
    // checks.
    void SetCurrentTab(std::int32_t tab) { m_iTab = tab; }
    void Refresh() override { Log("Refresh", {}); }
    void EnableLeave(bool on) override { Log("EnableLeave", {on}); }
    void ShowGambleCoins(std::int64_t v) override { Log("ShowGambleCoins", {static_cast<std::uint64_t>(v)}); }
    void SetMoney(std::uint64_t a) override { Log("SetMoney", {a}); }
    void SetMainText(const char* t) override { Log("SetMainText", {}, t); }
    void SetSecondText(const char* t) override { Log("SetSecondText", {}, t); }
    void SetItemSlot(std::uint16_t s) override { Log("SetItemSlot", {s}); }

private:
    // Joins the window name, the call and the values with single blanks, then adds the text in
    // quotes. SetItemSlot(7) ends in "SetItemSlot 7". An empty text still adds '', while a null
    // text adds nothing.
    void Log(const char* call, std::initializer_list<std::uint64_t> values, const char* text = nullptr) {
        std::string entry = std::string(GetName()) + " " + call;
        for (std::uint64_t v : values) {
            entry += " " + std::to_string(v);
        }
        if (text) {
            entry += std::string(" '") + text + "'";
        }
        if (m_pkLog) {
            m_pkLog->push_back(entry);
        }
    }
    std::vector<std::string>* m_pkLog = nullptr;
    std::int32_t m_iTab = 1;
};

inline constexpr std::uint16_t kDiceOtherA = 20;
inline constexpr std::uint16_t kDiceOtherB = 21;

// Low byte first, like the other number helpers here: 7296 is 0x1C80 and becomes 0x80, 0x1C.
inline GameTestBytes DiceU16(std::uint16_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}
inline GameTestBytes DiceU32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}
inline GameTestBytes DiceJoin(std::initializer_list<GameTestBytes> parts) {
    GameTestBytes all;
    for (const GameTestBytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}
// A bet or withdrawal request's body.
inline GameTestBytes DiceBetBody(std::uint32_t position, std::uint32_t amount, std::uint16_t number) {
    // Ten bytes in this order: position (4), amount (4), number (2).
    return DiceJoin({DiceU32(position), DiceU32(amount), DiceU16(number)});
}

class MHDiceGameTaskTest : public GameItemTest {
protected:
    // The order matters: the tables are written before they are loaded, the factory is replaced
    // before the windows are created, and the root task is set before the dice task is made.
    void SetUp() override {
        GameItemTest::SetUp();
        WriteTexts(DiceTexts());
        // The mini house: every dividend 200 (twice the stake) but the pairs' 500. The
        // gamble house: every dividend 250 but the pairs' 400.
        for (const bool gamble : {false, true}) {
            ZrnWriter dividends(gamble ? GBDiceDividIndTab::kTableId : DiceDividIndTab::kTableId);
            ZrnRowBuilder row(32);
            for (std::size_t i = 0; i < MHDiceGameTask::kDividendCount; ++i) {
                // Each dividend takes two bytes, so entry i sits at offset i * 2 and the pairs'
                // entry 11 at offset 22. The two tables differ in every entry, so a payout shows
                // which one was used.
                row.U16(i * 2, gamble ? (i == 11 ? 400 : 250) : (i == 11 ? 500 : 200));
            }
            dividends.AddRow(row);
            m_pkTables->Root().WriteBytes(gamble ? "ResSystem/GBDICEDividind.zrn" : "ResSystem/DiceDividind.zrn",
                                          dividends.Build());
        }
        ASSERT_TRUE(DiceDividIndTab::Load("ResSystem\\DiceDividind.zrn"));
        ASSERT_TRUE(GBDiceDividIndTab::Load("ResSystem\\GBDICEDividind.zrn"));

        // The dice windows speak the dice views; the rest of the set is recorded as usual.
        m_kGame.DestroyWindows();
        // The existing windows are gone by now, so CreateWindows below makes the whole set through
        // this factory. It captures the fixture and hands out a pointer to m_kBoard, so both must
        // outlive the windows' calls.
        GetGameServices().m_kMakeWindow = [this](const GameWinRequest& request) -> RkWin* {
            const char* name = GameWinClassName(request.m_eClass);
            switch (request.m_eClass) {
            case GameWinClass::MiniHouseDiceGameWin:
            case GameWinClass::GambleDiceGameWin:
            case GameWinClass::mhDiceRankWin:
            case GameWinClass::MHDiceRewardMoneyWin:
            case GameWinClass::GambleWin:
            case GameWinClass::GambleHouseCardWin:
            case GameWinClass::CoinExchangeWin:
                return DiceViewRecorder::New(name, &m_kBoard);
            default:
                return RecordingGameWin::New(name, [this](const RecordedViewCall& call) { return OnViewCall(call); });
            }
        };
        ASSERT_TRUE(m_kGame.CreateWindows());

        m_spRoot = new ITask();
        ITask::SetRootTask(m_spRoot);
        MHDiceGameTask::Create(&m_kGame);
        m_spDice = GetDiceGameTask();
        ASSERT_NE(m_spDice, nullptr);
        m_spDice->OnStart();
        ASSERT_TRUE(m_spDice->IsJoinEnabled());
        AccountCharData::Instance().SetMoney(1000000);
        // Drops what was sent during start-up, so a test sees only its own requests. m_kBoard is
        // not emptied here; call TakeBoard first when earlier calls would matter.
        TakeSent();
    }
    void TearDown() override {
        // The fixture lets go of its own reference before the task is released and the tree is
        // finished. The root is unset only after that.
        m_spDice = nullptr;
        MHDiceGameTask::Release();
        ITask::FinishTree(m_spRoot);
        ITask::SetRootTask(nullptr);
        m_spRoot = nullptr;
        // The Ctrl state, money, coins and tables are shared by the whole process, so they are put
        // back here or the next test would start with them.
        RkWin::ms_bCtrlDown = false;
        AccountCharData::Instance().SetMoney(0);
        DiceDividIndTab::ReleaseInstance();
        GBDiceDividIndTab::ReleaseInstance();
        AccountCharData::Instance().SetCoin(0, 0);
        AccountCharData::Instance().SetGBCoin(0, 0);
        GameItemTest::TearDown();
    }
    // A department 43 message through the game screen (the task tree sees it first).
    void Dice(std::uint32_t command, const GameTestBytes& body) {
        m_kGame.OnPacket(43, command, static_cast<std::int32_t>(body.size()), body.data());
    }
    // The join answer: phase, betting time and remaining time (tenths), fee, bankroll, the
    // seated players.
    void Join(std::uint32_t phase, std::uint32_t bankroll, std::uint16_t fee = 0,
              const std::vector<std::uint16_t>& seated = {}, std::uint16_t betting = 300, std::uint16_t left = 300) {
        GameTestBytes body = DiceU16(7296);
        // The 21 bytes run through 1 to 6 again and again, ending in 3, so each is a valid die
        // face.
        for (std::uint8_t i = 0; i < 21; ++i) {
            body.push_back(static_cast<std::uint8_t>(i % 6 + 1));
        }
        // The fields must keep this order and width. With the two leading parts they make 50
        // bytes, and each seated player adds 2, so two players give 54. The count is a single
        // byte, which limits the list to 255.
        body = DiceJoin({body, DiceU32(phase), DiceU32(0), DiceU16(betting), DiceU16(left), DiceU16(0), DiceU16(fee),
                         DiceU32(bankroll), DiceU32(0), DiceU16(0), {static_cast<std::uint8_t>(seated.size())}});
        for (std::uint16_t handle : seated) {
            body = DiceJoin({body, DiceU16(handle)});
        }
        Dice(2, body);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(m_spDice->IsInGame());
    }
    // The texts the tests read (each in all three tables, marked "1:", "2:", "3:").
    virtual std::vector<TextRowSpec> DiceTexts() const {
        // SetUp calls this, so a derived fixture can override it to supply other texts before the
        // task exists.
        return {{MHDiceGameTask::kLeaveAtRoundEndText, "after this round"},
                    {0x8AA5ACB9, "no bets"},
                    {0x47351B29, "left the table"},
                    {0x7D8E7F83, "stake %s"},
                    {0x88AF99F5, "c"},
                    {0x98B595EF, "s"},
                    {0x47A395A3, "g"}};
    }
    // Returns the log and leaves it empty, so the next check sees only later calls.
    std::vector<std::string> TakeBoard() { return std::exchange(m_kBoard, {}); }
    // Matches a whole entry, window name and values included, and leaves the log as it is.
    bool BoardHas(const std::string& call) const {
        return std::find(m_kBoard.begin(), m_kBoard.end(), call) != m_kBoard.end();
    }

    NiPointer<ITask> m_spRoot;
    NiPointer<MHDiceGameTask> m_spDice;
    std::vector<std::string> m_kBoard;
};

