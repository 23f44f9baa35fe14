// The gamble house's dice table in the dice task: the walk to a seat and the seat requests
// (golden bytes), the join answer by result, the stakes and their serials, the standing
// stakes in parts, the other players, the round with its leave rules, the hall-of-fame
// lists, and the house's messages that end either game or set the balances.

#include "game/MHDiceGameTask.h"

#include "actors/MainChar.h"
#include "game/GambleHouseMessages.h"
#include "tests/game/DiceTaskTestSupport.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Messages = DiceMessages;

constexpr std::uint16_t kGambleTableObject = 300;
constexpr std::uint32_t kGambleLimitText = 0x620EE2AE;

class MHDiceGambleTest : public MHDiceGameTaskTest {
protected:
    void SetUp() override {
        MHDiceGameTaskTest::SetUp();
        InstallGambleHouse(*m_spDice);
        AccountCharData::Instance().SetCoin(100000, 0);
        TakeBoard();
        m_kWinCalls.clear();
    }
    std::vector<TextRowSpec> DiceTexts() const override {
        std::vector<TextRowSpec> texts = MHDiceGameTaskTest::DiceTexts();
        texts.push_back({kGambleLimitText, "limit %d"});
        texts.push_back({0x236E0F79, "no seat (%d)"});
        // The refusals' texts (the rows of the mini-house table's codes serve both tables).
        texts.push_back({kErrorCodeTextIdBase + 7302, "seat refused"});
        texts.push_back({kErrorCodeTextIdBase + 7354, "stake refused"});
        texts.push_back({kErrorCodeTextIdBase + 7371, "take-back refused"});
        return texts;
    }
    // A department 47 message through the game screen (the task tree sees it first).
    void Gamble(std::uint32_t command, const GameTestBytes& body) {
        m_kGame.OnPacket(47, command, static_cast<std::int32_t>(body.size()), body.data());
    }
    // The gamble table's join answer: its result, state, limit, fee, the players seated.
    static GameTestBytes JoinBody(std::uint16_t result, std::uint32_t state, std::uint32_t limit, std::uint16_t fee,
                                  const std::vector<std::uint16_t>& seated, std::uint16_t number = 0,
                                  std::uint16_t left = 300) {
        GameTestBytes body = DiceU16(result);
        for (std::uint8_t i = 0; i < 21; ++i) {
            body.push_back(static_cast<std::uint8_t>(i / 3 + 1)); // rolls 1-1-1 (newest) to 7-7-7
        }
        body = DiceJoin({body, DiceU32(state), DiceU32(0), DiceU16(300), DiceU16(left), DiceU16(0), DiceU16(fee),
                         DiceU32(limit), DiceU32(0), DiceU16(number), {static_cast<std::uint8_t>(seated.size())}});
        for (std::uint16_t handle : seated) {
            body = DiceJoin({body, DiceU16(handle)});
        }
        return body;
    }
    void GambleJoin(std::uint32_t state, std::uint32_t limit = 500000, std::uint16_t fee = 0,
                    const std::vector<std::uint16_t>& seated = {kDiceOtherA, kDiceOtherB}) {
        Gamble(101, JoinBody(9744, state, limit, fee, seated));
        ASSERT_TRUE(m_spDice->IsInGame());
        ASSERT_EQ(m_spDice->GetGameState(), MHDiceGameTask::kStateGambleDice);
    }
    // An own stake (or take-back) answered with `result`; the serial it was sent under.
    std::uint16_t Stake(bool cancel, std::uint32_t kind, std::uint32_t amount, std::uint16_t result) {
        if (cancel) {
            m_spDice->SendGambleBetCancel(kind, amount);
        } else {
            m_spDice->SendGambleBet(kind, amount);
        }
        const Messages sent = TakeSent();
        EXPECT_EQ(sent.size(), 1u);
        const std::uint16_t serial = SerialOf(sent.back());
        Gamble(cancel ? 117 : 114, DiceJoin({DiceU16(result), DiceU16(serial)}));
        return serial;
    }
    // The serial of a stake request as sent (after the opcode, the kind and the amount).
    static std::uint16_t SerialOf(const GameTestBytes& sent) {
        return sent.size() < 12 ? 0 : static_cast<std::uint16_t>(sent[10] | sent[11] << 8);
    }
    std::vector<std::string> Announced() { return WinCallsOf("ShowAnnouncement"); }
    bool Open(GameWinSlot slot) const { return m_kMgr.IsOpen(m_kGame.GetWin(slot)); }
};

// The gamble table's join answer, by its result.
TEST_F(MHDiceGambleTest, TheJoinAnswerByResult) {
    GambleJoin(1, 2000, 30, {kDiceOtherA, kDiceOtherB});
    EXPECT_EQ(m_spDice->GetPlayers().size(), 3u);
    EXPECT_EQ(m_spDice->GetPopularityDenominator(), 3);
    EXPECT_EQ(m_spDice->GetBankroll(), 2000u);
    EXPECT_EQ(m_spDice->GetFee(), 30);
    EXPECT_EQ(m_spDice->GetGambleCoins(), 100000u) << "the coins noted at joining";
    EXPECT_TRUE(m_spDice->IsInRound());
    EXPECT_TRUE(Open(GameWinSlot::GambleDiceGameWin));
    EXPECT_FALSE(Open(GameWinSlot::MiniHouseDiceGameWin));
    const std::vector<std::string> board = TakeBoard();
    ASSERT_GE(board.size(), 8u);
    // The history emptied, then the seven rolls oldest first.
    EXPECT_EQ(board[0], "GambleDiceGameWin AddHistory 0 0 0 1");
    EXPECT_EQ(board[1], "GambleDiceGameWin AddHistory 7 7 7 0");
    EXPECT_EQ(board[7], "GambleDiceGameWin AddHistory 1 1 1 0");
    for (const char* call : {"GambleDiceGameWin SetStakeText '2:limit 2000'", "GambleDiceGameWin SelectChip 0",
                             "GambleDiceGameWin EnableChipsForLimit 2000", "GambleDiceGameWin UpdateResultLights 1 0 0"}) {
        EXPECT_NE(std::find(board.begin(), board.end(), call), board.end()) << call;
    }

    // The refusals: the code's text announced, the information box, the code printed, or
    // nothing; none seats the player.
    struct Case {
        std::uint16_t result;
        const char* line;      // the last system line
        const char* announced; // a part of the announcement
    };
    // (9754's box asks the window set for its layout, which this fixture has not: here it
    // only must not seat the player nor print anything.)
    const std::vector<Case> cases = {
        {9755, "", "seat refused"}, {9754, "", nullptr}, {9749, "9749", nullptr},
        {9751, "9751", nullptr},    {9745, "", nullptr}, {9744 + 1000, "", nullptr},
    };
    for (const Case& c : cases) {
        Gamble(105, DiceU16(9760));
        ASSERT_FALSE(m_spDice->IsInGame());
        m_kGame.ShowSystemMessage("");
        m_kWinCalls.clear();
        Gamble(101, JoinBody(c.result, 0, 1000, 0, {}, 42));
        EXPECT_FALSE(m_spDice->IsInGame()) << c.result;
        EXPECT_EQ(LastMessage(), c.line) << c.result;
        const std::vector<std::string> announced = Announced();
        if (c.announced) {
            ASSERT_EQ(announced.size(), 1u) << c.result;
            EXPECT_NE(announced[0].find(c.announced), std::string::npos) << announced[0];
        } else {
            EXPECT_TRUE(announced.empty()) << c.result;
        }
    }
    // The timer bar by the betting time already gone (a remaining time above the betting
    // time counts as none gone); joining while the dice roll sits the round out.
    struct Timer {
        std::uint32_t state;
        std::uint16_t left;
        const char* progress;
        bool late;
    };
    for (const Timer& c : {Timer{1, 150, "GambleDiceGameWin SetTimerProgress 50", false},
                           Timer{1, 400, "GambleDiceGameWin SetTimerProgress 0", false},
                           Timer{2, 150, "GambleDiceGameWin SetTimerProgress 0", true},
                           Timer{3, 0, "GambleDiceGameWin SetTimerProgress 0", true}}) {
        TakeBoard();
        Gamble(101, JoinBody(9744, c.state, 1000, 0, {}, 0, c.left));
        EXPECT_TRUE(BoardHas(c.progress)) << c.state << " " << c.left;
        EXPECT_EQ(m_spDice->IsLateJoin(), c.late) << c.state;
    }
    Gamble(101, JoinBody(9744, 4, 1000, 0, {}));
    EXPECT_EQ(m_spDice->GetPhase(), MHDiceGameTask::kResult) << "a state the board does not know is dropped";
    // A seat at the table while the slot machine runs is not taken.
    m_spDice->SetInGame(true);
    m_spDice->SetGameState(MHDiceGameTask::kStateSlotMachine);
    Gamble(101, JoinBody(9744, 0, 1000, 0, {}));
    EXPECT_EQ(m_spDice->GetGameState(), MHDiceGameTask::kStateSlotMachine);
}

// 47/24: the object's "Avatar%.2d" node of seat + 1 gives the seat, 1.5 times its offset
// out; the frame then watches the walk: close enough sends the seat request with the
// heading toward the object, too far gives up.
TEST_F(MHDiceGambleTest, TheWalkToASeatAndTheSeatRequests) {
    const NiPoint3 object(500.0f, 500.0f, 0.0f);
    Send(8, BriefMob(kGambleTableObject, MOB_NPC));
    Char* table = Manager().FindByHandle(kGambleTableObject);
    ASSERT_NE(table, nullptr);
    table->SetPositionAndHeading(object, NiPoint3::UNIT_Y);
    // The model turned a quarter about the vertical axis: its seat nodes turn with it.
    NiNode* model = table->GetNodeA();
    model->SetRotate(NiMatrix3(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    for (const auto& [name, offset] : {std::pair{"Avatar01", NiPoint3(0.0f, -40.0f, 0.0f)},
                                       std::pair{"Avatar02", NiPoint3(20.0f, 0.0f, 0.0f)}}) {
        NiPointer<NiNode> node = new NiNode;
        node->SetName(name);
        node->SetTranslate(offset);
        model->AttachChild(node);
    }
    table->GetRootNode()->Update(0.0f);
    const NiPoint3 turned = model->GetWorldRotate() * NiPoint3::UNIT_X;
    ASSERT_NEAR(turned.y, 1.0f, 1e-5f);
    // Seat 1: "Avatar02", 1.5 times (20, 0) turned with the model.
    const NiPoint3 seat = object + NiPoint3(0.0f, 30.0f, 0.0f);

    struct Case {
        std::uint32_t kind;     // 1 dice table, 2 slot machine
        float away;             // the player's distance north of the seat
        std::int32_t walking;   // the state while walking
        std::int32_t after;     // the state after a frame
        Messages sent;
    };
    // North of the object the player faces south: half of 180 degrees.
    const std::vector<Case> cases = {
        {1, 4.9f, MHDiceGameTask::kStateWalkToDice, MHDiceGameTask::kStateNone,
         {GameTestMessage(47, 100, {0x2C, 0x01, 1, 90})}},
        {1, 150.0f, MHDiceGameTask::kStateWalkToDice, MHDiceGameTask::kStateWalkToDice, {}},
        {1, 201.0f, MHDiceGameTask::kStateWalkToDice, MHDiceGameTask::kStateNone, {}},
        {2, 29.0f, MHDiceGameTask::kStateWalkToSlot, MHDiceGameTask::kStateNone,
         {GameTestMessage(47, 200, {0x2C, 0x01, 1, 90})}},
        {2, 250.0f, MHDiceGameTask::kStateWalkToSlot, MHDiceGameTask::kStateWalkToSlot, {}},
        {2, 301.0f, MHDiceGameTask::kStateWalkToSlot, MHDiceGameTask::kStateNone, {}},
    };
    for (const Case& c : cases) {
        m_spDice->SetGameState(MHDiceGameTask::kStateNone);
        g_pkMainChar->SetPositionAndHeading(seat + NiPoint3(0.0f, c.away, 0.0f), NiPoint3::UNIT_Y);
        Gamble(24, DiceJoin({DiceU16(9728), DiceU16(kGambleTableObject), DiceU32(c.kind), {1}}));
        ASSERT_EQ(m_spDice->GetGameState(), c.walking) << c.kind << " " << c.away;
        EXPECT_NEAR(m_spDice->GetWalkTarget()[0], seat.x, 1e-3f);
        EXPECT_NEAR(m_spDice->GetWalkTarget()[1], seat.y, 1e-3f);
        EXPECT_EQ(g_pkMainChar->GetAutoMoveKind(), 1);
        EXPECT_EQ(m_spDice->GetWalkTargetHandle(), kGambleTableObject);
        TakeSent();
        m_spDice->Update(1.0f);
        EXPECT_EQ(m_spDice->GetGameState(), c.after) << c.kind << " " << c.away;
        EXPECT_EQ(TakeSent(), c.sent) << c.kind << " " << c.away;
    }

    // Nothing happens for another result, an unknown object, a seat without its node, or a
    // game kind that is neither (the walk starts, the state stays).
    m_spDice->SetGameState(MHDiceGameTask::kStateNone);
    for (const GameTestBytes& body : {DiceJoin({DiceU16(9729), DiceU16(kGambleTableObject), DiceU32(1), {1}}),
                                      DiceJoin({DiceU16(9728), DiceU16(301), DiceU32(1), {1}}),
                                      DiceJoin({DiceU16(9728), DiceU16(kGambleTableObject), DiceU32(1), {2}}),
                                      DiceJoin({DiceU16(9728), DiceU16(kGambleTableObject), DiceU32(3), {1}}),
                                      DiceJoin({DiceU16(9728), DiceU16(kGambleTableObject), DiceU32(1)})}) {
        Gamble(24, body);
        EXPECT_EQ(m_spDice->GetGameState(), MHDiceGameTask::kStateNone);
    }
    // Seated at the table already: no 47/100 (the slot machine's 47/200 still goes).
    m_spDice->SetInGame(true);
    g_pkMainChar->SetPositionAndHeading(object + NiPoint3(-100.0f, -100.0f, 0.0f), NiPoint3::UNIT_Y);
    m_spDice->SendSitDiceTable(kGambleTableObject, 0);
    m_spDice->SendSitSlotMachine(kGambleTableObject, 0);
    EXPECT_EQ(TakeSent(), (Messages{GameTestMessage(47, 200, {0x2C, 0x01, 0, 22})})) << "south-west of it: north-east";
    // An object that is not known: no heading to turn to, the slot machine's request still goes.
    m_spDice->SendSitSlotMachine(301, 2);
    EXPECT_EQ(TakeSent(), (Messages{GameTestMessage(47, 200, {0x2D, 0x01, 2, 0})}));
}

// The stakes go out {kind, amount, serial} with the serials one after the other; a serial
// that comes round again while its stake is still unanswered is skipped.
TEST_F(MHDiceGambleTest, StakesCarryConsecutiveSerialsAndSkipOnesStillPending) {
    GambleJoin(0);
    m_spDice->SendGambleBet(4, 100);
    m_spDice->SendGambleBetCancel(4, 50);
    EXPECT_EQ(TakeSent(), (Messages{GameTestMessage(47, 113, DiceBetBody(4, 100, 0)),
                                    GameTestMessage(47, 116, DiceBetBody(4, 50, 1))}));
    Gamble(114, DiceJoin({DiceU16(1), DiceU16(0)}));
    Gamble(117, DiceJoin({DiceU16(1), DiceU16(1)}));
    // The board's clicks: the chips' steps of the gamble house, capped by the coins noted
    // at joining (the board notes them again when reset); the take-backs by the chip.
    struct Case {
        std::int32_t chip;
        std::uint64_t noted;
        std::uint32_t own;
        std::uint32_t asked, takenBack;
    };
    const std::vector<Case> cases = {
        {0, 100000, 0, 100, 0},   {1, 100000, 0, 500, 0},   {3, 100000, 0, 10000, 0},
        {1, 300, 0, 300, 0},      {2, 100000, 1500, 1000, 1000}, {4, 100000, 1500, 18500, 1500},
    };
    for (const Case& c : cases) {
        GambleJoin(1, 50000); // a dividend of 250: at most 20000 a kind, the rest of the coins
        AccountCharData::Instance().SetCoin(200000, 0);
        m_spDice->SetGambleCoins(c.noted);
        m_spDice->SetChipIndex(c.chip);
        if (c.own != 0) {
            Stake(false, 2, c.own, 9776);
        }
        TakeSent();
        m_spDice->PlaceBet(2);
        m_spDice->CancelBet(2);
        const Messages sent = TakeSent();
        ASSERT_EQ(sent.size(), c.takenBack ? 2u : 1u) << c.chip;
        EXPECT_EQ(sent[0], GameTestMessage(47, 113, DiceBetBody(2, c.asked, SerialOf(sent[0])))) << c.chip;
        if (c.takenBack) {
            EXPECT_EQ(sent[1], GameTestMessage(47, 116, DiceBetBody(2, c.takenBack, SerialOf(sent[1])))) << c.chip;
        }
    }
    // The limit of a kind: 50000 * 100 / 250 coins, the pairs' at 400.
    EXPECT_EQ(m_spDice->GetPositionLimit(2), 20000u);
    EXPECT_EQ(m_spDice->GetPositionLimit(31), 12500u);
    // No stakes once betting has closed.
    Gamble(119, DiceU16(9824));
    TakeSent();
    m_spDice->PlaceBet(3);
    EXPECT_TRUE(TakeSent().empty());

    // Two requests before any answer: consecutive serials. The first stays unanswered; the
    // others are answered (with a code that changes nothing) until the counter has come
    // round to the first's serial, which is then skipped.
    GambleJoin(0);
    m_spDice->SendGambleBet(4, 100);
    m_spDice->SendGambleBetCancel(4, 50);
    const Messages two = TakeSent();
    ASSERT_EQ(two.size(), 2u);
    const std::uint16_t first = SerialOf(two[0]);
    ASSERT_EQ(SerialOf(two[1]), static_cast<std::uint16_t>(first + 1));
    m_spDice->OnPacket(47, 117, 4, DiceJoin({DiceU16(1), DiceU16(SerialOf(two[1]))}).data());
    for (std::uint32_t step = 2; step <= 0xFFFF; ++step) {
        m_spDice->SendGambleBet(4, 1);
        const auto serial = static_cast<std::uint16_t>(first + step);
        m_spDice->OnPacket(47, 114, 4, DiceJoin({DiceU16(1), DiceU16(serial)}).data());
    }
    ASSERT_EQ(m_spDice->GetPending().size(), 1u);
    m_spDice->SendGambleBet(5, 200);
    // (The messages sent are read once, here: reading them is what takes long.)
    EXPECT_EQ(TakeSent().back(), GameTestMessage(47, 113, DiceBetBody(5, 200, static_cast<std::uint16_t>(first + 1))));
    EXPECT_EQ(m_spDice->GetPending().size(), 2u);
    EXPECT_EQ(m_spDice->GetOwnBet(4), 0u) << "refused stakes add nothing";
}

// The own stakes change only on the answers; the others' stakes and take-backs about the
// own handle are ignored; the last stake taken back returns the table to waiting with all
// lights on.
TEST_F(MHDiceGambleTest, StakesAnswersOthersAndTheLastStakeBack) {
    GambleJoin(0);
    TakeBoard();
    Stake(false, 6, 300, 9776);
    EXPECT_EQ(m_spDice->GetOwnBet(6), 300u);
    EXPECT_EQ(m_spDice->GetPhase(), MHDiceGameTask::kBetting);
    EXPECT_EQ(TakeBoard(), (std::vector<std::string>{"GambleDiceGameWin SetBetButtonMode 6 1 0",
                                                     "GambleDiceGameWin ThrowCoin 6 0",
                                                     "GambleDiceGameWin SetShownAmountTarget 300"}));
    // Refusals: the code's text, or the code printed; the pending stake goes either way.
    struct Refusal {
        std::uint16_t code;
        const char* line;
    };
    for (const Refusal& c : {Refusal{9787, "stake refused"}, Refusal{9782, "9782"}, Refusal{9783, "9783"},
                             Refusal{9786, "9786"}}) {
        Stake(false, 6, 100, c.code);
        EXPECT_NE(LastMessage().find(c.line), std::string::npos) << c.code << ": " << LastMessage();
    }
    EXPECT_EQ(m_spDice->GetOwnBet(6), 300u);
    EXPECT_TRUE(m_spDice->GetPending().empty());
    // An answer with an unknown serial changes nothing.
    Gamble(114, DiceJoin({DiceU16(9776), DiceU16(77)}));
    EXPECT_EQ(m_spDice->GetOwnBet(6), 300u);

    // The own handle in the others' messages is ignored; an unknown handle too.
    Gamble(115, DiceJoin({DiceU16(kOwnHandle), DiceU32(6), DiceU32(1000)}));
    Gamble(118, DiceJoin({DiceU16(kOwnHandle), DiceU32(6), DiceU32(300)}));
    Gamble(115, DiceJoin({DiceU16(99), DiceU32(6), DiceU32(1000)}));
    EXPECT_EQ(m_spDice->GetOwnBet(6), 300u);
    EXPECT_EQ(m_spDice->GetTotalBet(6), 300u);
    // Another player's stake: two of three players on the kind share 0.67 (frame 3).
    TakeBoard();
    Gamble(115, DiceJoin({DiceU16(kDiceOtherA), DiceU32(6), DiceU32(1000)}));
    EXPECT_EQ(TakeBoard(), (std::vector<std::string>{"GambleDiceGameWin SetBetShare 6 1 3 0"}));
    // A stake stays at the most 32 bits hold instead of wrapping round.
    Gamble(115, DiceJoin({DiceU16(kDiceOtherB), DiceU32(7), DiceU32(0xFFFFFFF0u)}));
    Gamble(115, DiceJoin({DiceU16(kDiceOtherB), DiceU32(7), DiceU32(0x20)}));
    EXPECT_EQ(m_spDice->GetPlayers().at(kDiceOtherB).m_auiBets[7], 0xFFFFFFFFu);
    EXPECT_EQ(m_spDice->GetTotalBet(7), 0xFFFFFFFFu);
    Gamble(118, DiceJoin({DiceU16(kDiceOtherB), DiceU32(7), DiceU32(0xFFFFFFFFu)}));
    Gamble(118, DiceJoin({DiceU16(kDiceOtherA), DiceU32(6), DiceU32(1000)}));
    EXPECT_EQ(m_spDice->GetPhase(), MHDiceGameTask::kBetting) << "the own stake stands";

    // The own take-back: the button back to normal; it was the last stake on the table.
    TakeBoard();
    m_kWinCalls.clear();
    Stake(true, 6, 300, 9792);
    EXPECT_EQ(m_spDice->GetOwnBet(6), 0u);
    EXPECT_EQ(m_spDice->GetPhase(), MHDiceGameTask::kWaiting);
    EXPECT_EQ(LastMessage(), "2:no bets");
    EXPECT_EQ(Announced().size(), 1u);
    const std::vector<std::string> board = TakeBoard();
    for (const char* call : {"GambleDiceGameWin SetBetButtonMode 6 0 0", "GambleDiceGameWin UpdateResultLights 1 0 0",
                             "GambleDiceGameWin SetBetShare 6 0 0 0"}) {
        EXPECT_NE(std::find(board.begin(), board.end(), call), board.end()) << call;
    }
    // Take-back refusals.
    Stake(false, 6, 300, 9776);
    for (std::uint16_t code : {9802, 9799, 9800}) {
        m_kGame.ShowSystemMessage("");
        m_kWinCalls.clear();
        Stake(true, 6, 100, code);
        const bool printed = code != 9802;
        EXPECT_EQ(LastMessage(), printed ? std::to_string(code) : "") << code;
        EXPECT_EQ(Announced().size(), printed ? 0u : 1u) << code;
    }
    EXPECT_EQ(m_spDice->GetOwnBet(6), 300u);
}

// 47/103 comes in at most two parts: a first part opens the list (unless it is also the
// last), a last part closes it; parts out of turn are ignored, and a count past the body
// drops the part.
TEST_F(MHDiceGambleTest, TheStandingStakesInParts) {
    GambleJoin(1);
    const auto part = [](std::uint8_t flags, std::uint32_t kind, std::uint32_t amount, std::uint16_t count = 1) {
        return DiceJoin({{flags}, DiceU16(count), DiceU16(kDiceOtherA), DiceU32(kind), DiceU32(amount)});
    };
    struct Case {
        GameTestBytes body;
        std::uint32_t kind, stake;
    };
    const std::vector<Case> cases = {
        {part(1, 0, 100), 0, 100},  // a first part: applied, the list open
        {part(1, 1, 100), 1, 0},    // another first part while open: ignored
        {part(0, 2, 100), 2, 0},    // neither bit: ignored
        {part(2, 3, 100), 3, 100},  // the last part: applied, the list closed
        {part(2, 4, 100), 4, 0},    // a last part with no list open: ignored
        {part(3, 5, 100), 5, 100},  // a whole list in one part
        {part(3, 8, 100, 2), 8, 0}, // its count runs past the body
        {part(3, 9, 0), 9, 0},      // a stake of 0 adds nothing
        {part(3, 52, 100), 52, 0},  // past the last kind
    };
    for (const Case& c : cases) {
        Gamble(103, c.body);
        const auto& bets = m_spDice->GetPlayers().at(kDiceOtherA).m_auiBets;
        EXPECT_EQ(c.kind < bets.size() ? bets[c.kind] : 0u, c.stake) << c.kind;
    }
}

// A round at the gamble table with its leave rules: with a stake during betting a question
// (its yes sends 47/104); during the dice the player is marked and 47/104 follows the
// round's end; 47/105 ends the game.
TEST_F(MHDiceGambleTest, TheRoundAndTheLeaveRules) {
    GambleJoin(0, 500000, 50);
    Stake(false, 0, 500, 9776); // even
    Stake(false, 31, 100, 9776); // the pair 1-2
    TakeSent();
    // (The question is a box of the window set, which this fixture cannot make: its
    // answers come here as the box would send them.)
    m_spDice->RequestLeaveGambleDice();
    EXPECT_TRUE(TakeSent().empty()) << "a stake stands: the question first";
    for (const int answer : {1, 0}) {
        int given = answer;
        m_spDice->OnMessage(27, &given, nullptr);
    }
    EXPECT_EQ(TakeSent(), (Messages{GameTestMessage(47, 104)})) << "no, then yes";

    // Betting runs: the money window's leave button goes off; betting closes.
    m_kWinCalls.clear();
    TakeBoard();
    for (float t = 0.0f; t < 0.5f; t += 0.1f) {
        m_spDice->Update(50.0f + t);
    }
    EXPECT_NE(std::find(m_kBoard.begin(), m_kBoard.end(), "GambleWin EnableLeave 0"), m_kBoard.end());
    Gamble(119, DiceU16(9823));
    EXPECT_EQ(m_spDice->GetPhase(), MHDiceGameTask::kBetting) << "another code changes nothing";
    Gamble(119, DiceU16(9824));
    EXPECT_EQ(m_spDice->GetPhase(), MHDiceGameTask::kRolling);
    m_spDice->RequestLeaveGambleDice();
    EXPECT_EQ(LastMessage(), "2:after this round");
    EXPECT_TRUE(m_spDice->GetPlayers().at(kOwnHandle).m_bLeaving);
    EXPECT_TRUE(TakeSent().empty());

    // The roll 1-2-5 wins even and the pair 1-2: 500 and 100 at 250 and 400 make 1650,
    // less 50 per mille (82).
    TakeBoard();
    Gamble(123, DiceJoin({DiceU16(9840), {1, 2, 5}}));
    EXPECT_EQ(m_spDice->GetPhase(), MHDiceGameTask::kResult);
    EXPECT_EQ(TakeBoard(), (std::vector<std::string>{"GambleDiceGameWin ShowDiceThrow 100 200 500"}));
    auto* rank = dynamic_cast<DiceViewRecorder*>(m_kGame.GetWin(GameWinSlot::MHDiceRankWin));
    ASSERT_NE(rank, nullptr);
    m_kMgr.Open(rank);
    rank->SetCurrentTab(2);
    for (float t = 0.0f; t < 4.0f; t += 0.1f) {
        m_spDice->Update(50.5f + t);
    }
    EXPECT_EQ(m_spDice->GetWinnings(), 1568u);
    EXPECT_TRUE(BoardHas("GambleDiceGameWin SetShownAmountTarget 1568"));
    EXPECT_TRUE(BoardHas("GambleDiceGameWin MarkBetResult 0 1 0"));
    EXPECT_TRUE(BoardHas("GambleDiceGameWin MarkBetResult 31 1 0"));
    EXPECT_TRUE(BoardHas("GambleDiceGameWin MarkBetResult 1 0 1"));
    EXPECT_EQ(TakeSent(), (Messages{GameTestMessage(47, 111)})) << "the hall of fame's second tab asks again";

    // The winners announced in coins; the round ends and the marked player leaves.
    m_kWinCalls.clear();
    Gamble(127, DiceJoin({{2}, DiceU16(kDiceOtherA), DiceU32(0), DiceU16(99), DiceU32(5)}));
    EXPECT_TRUE(Announced().empty()) << "nothing won, or nobody known";
    TakeBoard();
    Gamble(128, DiceJoin({DiceU32(0), {1, 2, 5}}));
    EXPECT_EQ(TakeSent(), (Messages{GameTestMessage(47, 104)}));
    EXPECT_EQ(m_spDice->GetOwnTotal(), 0u);
    EXPECT_TRUE(BoardHas("GambleDiceGameWin AddHistory 1 2 5 0"));
    EXPECT_TRUE(BoardHas("GambleDiceGameWin ResetBoard"));
    EXPECT_TRUE(BoardHas("GambleWin EnableLeave 1"));
    EXPECT_TRUE(m_spDice->IsInGame());

    // The table's answer lets the player go.
    Gamble(105, DiceU16(9761));
    EXPECT_TRUE(m_spDice->IsInGame());
    Gamble(105, DiceU16(9760));
    EXPECT_FALSE(m_spDice->IsInGame());
    EXPECT_EQ(m_spDice->GetGameState(), MHDiceGameTask::kStateNone);
    EXPECT_FALSE(Open(GameWinSlot::GambleDiceGameWin));
    EXPECT_FALSE(m_kMgr.IsOpen(rank));
    EXPECT_EQ(LastMessage(), "2:left the table");
    EXPECT_FALSE(m_spDice->LeaveGambleGame()) << "no game runs";
}

// The hall-of-fame lists come one tab at a time and only while the player sits at a
// gamble table.
TEST_F(MHDiceGambleTest, TheHallOfFameListsOnlyWhileSeated) {
    const auto list = [](std::uint16_t result, std::vector<std::pair<const char*, std::uint32_t>> rows,
                         std::size_t cut = 0) {
        GameTestBytes body = DiceJoin({DiceU16(result), {static_cast<std::uint8_t>(rows.size())}});
        for (const auto& [name, score] : rows) {
            GameTestBytes entry(20, 0);
            std::memcpy(entry.data(), name, std::strlen(name));
            body = DiceJoin({body, entry, DiceU32(score)});
        }
        body.resize(body.size() - cut);
        return body;
    };
    const GameTestBytes first = list(9872, {{"Ann", 900}, {"TwentyBytesLongName!", 800}});
    Gamble(110, first);
    Join(0, 1000); // the mini-house table
    Gamble(110, first);
    for (const std::string& call : TakeBoard()) {
        EXPECT_EQ(call.find("ShowEntries"), std::string::npos) << call;
    }
    EXPECT_FALSE(Open(GameWinSlot::MHDiceRankWin));
    Dice(6, DiceU16(7312));

    GambleJoin(0);
    TakeBoard();
    Gamble(110, first);
    EXPECT_TRUE(Open(GameWinSlot::MHDiceRankWin));
    Gamble(112, list(9888, {{"Bob", 5}}));
    Gamble(112, list(9888, {}));
    // Wrong codes, each other's codes and counts past the body are dropped.
    Gamble(110, list(9888, {{"X", 1}}));
    Gamble(112, list(9872, {{"X", 1}}));
    Gamble(110, list(9872, {{"Cut", 1}}, 1));
    Gamble(112, DiceU16(9888));
    EXPECT_EQ(TakeBoard(), (std::vector<std::string>{"mhDiceRankWin ShowEntries 1 'Ann=900 TwentyBytesLongName!=800 '",
                                                     "mhDiceRankWin ShowEntries 2 'Bob=5 '",
                                                     "mhDiceRankWin ShowEntries 2 ''"}));
    // The board's hall-of-fame requests at the gamble table.
    TakeSent();
    m_spDice->RequestRank();
    m_spDice->RequestRankList();
    EXPECT_EQ(TakeSent(), (Messages{GameTestMessage(47, 107), GameTestMessage(47, 111)}));
}

// The house's messages: leaving it ends either game and closes the money windows; the
// balances, one at a time or both at once.
TEST_F(MHDiceGambleTest, LeavingTheHouseEndsEitherGameAndTheBalancesArrive) {
    struct Leave {
        bool slotMachine;
    };
    for (const Leave c : {Leave{false}, Leave{true}}) {
        if (c.slotMachine) {
            Gamble(201, DiceJoin({DiceU16(10), DiceU16(10432)}));
            ASSERT_EQ(m_spDice->GetGameState(), MHDiceGameTask::kStateSlotMachine);
        } else {
            GambleJoin(1);
        }
        for (GameWinSlot slot : {GameWinSlot::GambleWin, GameWinSlot::CoinExchangeWin}) {
            m_kMgr.Open(m_kGame.GetWin(slot));
        }
        Gamble(3, DiceU16(10241));
        EXPECT_TRUE(m_spDice->IsInGame()) << "another code changes nothing";
        Gamble(3, DiceU16(10240));
        EXPECT_FALSE(m_spDice->IsInGame()) << c.slotMachine;
        EXPECT_EQ(m_spDice->GetGameState(), MHDiceGameTask::kStateNone) << c.slotMachine;
        for (GameWinSlot slot : {GameWinSlot::GambleWin, GameWinSlot::GambleMiniWin, GameWinSlot::CoinExchangeWin,
                                 GameWinSlot::GambleDiceGameWin}) {
            EXPECT_FALSE(Open(slot)) << c.slotMachine;
        }
    }

    struct Balance {
        std::uint32_t department, command;
        GameTestBytes body;
        std::uint64_t coins, gambleCoins;
        std::vector<std::string> calls;
    };
    const std::vector<Balance> cases = {
        {4, 222, DiceJoin({DiceU32(5), DiceU32(1), DiceU32(7), DiceU32(2)}), 0x100000005ull, 0x200000007ull,
         {"GambleWin Refresh", "GambleHouseCardWin Refresh", "CoinExchangeWin ShowGambleCoins 8589934599"}},
        {47, 4, DiceJoin({DiceU32(11), DiceU32(0)}), 11, 0x200000007ull,
         {"GambleWin Refresh", "GambleHouseCardWin Refresh"}},
        {47, 5, DiceJoin({DiceU32(12), DiceU32(0)}), 11, 12,
         {"GambleWin Refresh", "GambleHouseCardWin Refresh", "CoinExchangeWin ShowGambleCoins 12"}},
        {4, 222, DiceJoin({DiceU32(5), DiceU32(1), DiceU32(7)}), 11, 12, {}}, // cut short
    };
    for (const Balance& c : cases) {
        TakeBoard();
        m_kGame.OnPacket(c.department, c.command, static_cast<std::int32_t>(c.body.size()), c.body.data());
        EXPECT_EQ(AccountCharData::Instance().GetCoin(), c.coins) << c.department << "/" << c.command;
        EXPECT_EQ(AccountCharData::Instance().GetGBCoin(), c.gambleCoins) << c.department << "/" << c.command;
        EXPECT_EQ(TakeBoard(), c.calls) << c.department << "/" << c.command;
    }
}

} // namespace
