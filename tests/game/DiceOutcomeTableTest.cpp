// The dice rolls' winning bet kinds and the payout rates: the rolls that exercise every
// rule (doubles, triples with and without the triple rule, three different faces), the
// single-face kinds' slots by face count, and the stake limit.

#include "game/DiceOutcomeTable.h"
#include "game/DiceRateTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The winners as "kind" or "kind(count)" for the single-face kinds.
std::string Winners(const DiceOutcomeTable& table, std::uint8_t d1, std::uint8_t d2, std::uint8_t d3) {
    const std::uint8_t dice[3] = {d1, d2, d3};
    std::uint32_t index = 0;
    EXPECT_TRUE(DiceOutcomeTable::IndexOf(dice, index));
    DiceWinningBets list;
    EXPECT_TRUE(table.GetWinningBets(index, &list));
    std::string text;
    for (std::uint8_t i = 0; i < list.m_ucCount; ++i) {
        const auto& entry = list.m_akEntries[i];
        text += (text.empty() ? "" : " ") + std::to_string(entry.m_uiKind);
        if (entry.m_uiKind >= DiceBetKind::kFirstSingle) {
            text += "(" + std::to_string(entry.m_ucFaceCount) + ")";
        }
    }
    return text;
}

DiceRateTable FullRates() {
    DiceRateTable rates;
    for (std::uint32_t slot = 0; slot < DiceRateTable::kSlotCount; ++slot) {
        rates.SetRate(slot, static_cast<std::uint16_t>(100 * (slot + 1)));
    }
    return rates;
}

} // namespace

TEST(DiceOutcomeTable, RollsWinTheirKindsInOrder) {
    struct Case {
        std::uint8_t d1, d2, d3;
        bool tripleRule;
        const char* winners;
    };
    const std::vector<Case> cases = {
        {1, 1, 2, false, "0 3 4 17 31 46(2) 47(1)"},
        {2, 1, 1, false, "0 3 4 17 31 46(2) 47(1)"}, // the double's face found in any order
        {3, 3, 3, false, "12 16 48(3)"},
        {3, 3, 3, true, "12 16 22 48(3)"},
        {2, 2, 2, true, "11 16 19 47(3)"},
        {5, 5, 5, true, "14 16 28 50(3)"},
        {6, 6, 6, true, "15 16 51(3)"}, // a triple of six never wins a total
        {6, 6, 6, false, "15 16 51(3)"},
        {1, 1, 1, true, "10 16 46(3)"},
        {1, 2, 3, false, "0 3 19 31 32 36 46(1) 47(1) 48(1)"},
        {3, 2, 1, false, "0 3 19 31 32 36 46(1) 47(1) 48(1)"},
        {4, 5, 6, false, "1 2 28 43 44 45 49(1) 50(1) 51(1)"},
        {5, 6, 6, false, "1 2 9 30 45 50(1) 51(2)"},
    };
    DiceOutcomeTable plain;
    plain.Build(false);
    DiceOutcomeTable rule;
    rule.Build(true);
    for (const Case& c : cases) {
        EXPECT_EQ(Winners(c.tripleRule ? rule : plain, c.d1, c.d2, c.d3), c.winners)
            << int(c.d1) << "-" << int(c.d2) << "-" << int(c.d3) << (c.tripleRule ? " with the rule" : "");
    }
}

TEST(DiceOutcomeTable, IndexesAndBytesOfARoll) {
    const std::uint8_t dice[3] = {3, 5, 2};
    std::uint32_t index = 0;
    ASSERT_TRUE(DiceOutcomeTable::IndexOf(dice, index));
    EXPECT_EQ(index, 97u);
    std::uint8_t back[3] = {};
    ASSERT_TRUE(DiceOutcomeTable::DiceOf(215, back));
    EXPECT_EQ(std::vector<int>(back, back + 3), (std::vector<int>{6, 6, 6}));
    EXPECT_FALSE(DiceOutcomeTable::DiceOf(216, back));
    for (const std::vector<std::uint8_t>& bad : {std::vector<std::uint8_t>{0, 1, 1}, {1, 7, 1}, {1, 1, 255}}) {
        EXPECT_FALSE(DiceOutcomeTable::IndexOf(bad.data(), index)) << int(bad[0]) << int(bad[1]) << int(bad[2]);
    }

    DiceOutcomeTable table;
    table.Build(false);
    // 2-5-2: a double of 2 (its pair is d1 and the odd die), faces (2, 2) then (5, 1).
    ASSERT_TRUE(DiceOutcomeTable::IndexOf(std::array<std::uint8_t, 3>{2, 5, 2}.data(), index));
    const DiceOutcome& o = table.Get(index);
    EXPECT_EQ(o.m_ucDouble, 2);
    EXPECT_EQ(o.m_ucPairCount, 1);
    EXPECT_EQ(o.m_aaucPairs[0], (std::array<std::uint8_t, 2>{2, 5}));
    EXPECT_EQ(o.m_aaucFaces[0], (std::array<std::uint8_t, 2>{2, 2}));
    EXPECT_EQ(o.m_aaucFaces[1], (std::array<std::uint8_t, 2>{5, 1}));
    EXPECT_EQ(o.m_ucTotal, 9);
    EXPECT_EQ(o.m_ucParity, 2);
    EXPECT_EQ(o.m_ucSize, 2);

    DiceWinningBets list;
    list.m_ucCount = 5;
    EXPECT_FALSE(table.GetWinningBets(216, &list));
    EXPECT_FALSE(table.GetWinningBets(0, nullptr));
    ASSERT_TRUE(table.GetWinningBets(0, &list));
    EXPECT_EQ(list.m_ucCount, 3) << "the list is emptied first: 1-1-1 wins 10, 16 and 46";
}

TEST(DiceRateTable, PayoutsAndLimitsFollowTheSlots) {
    const DiceRateTable rates = FullRates();
    struct Case {
        std::uint32_t kind;
        std::uint8_t faces;
        std::uint32_t stake;
        std::uint64_t payout;
    };
    const std::vector<Case> cases = {
        {0, 0, 1000, 1000},      // slot 0, rate 100
        {3, 0, 1000, 2000},      // slot 1
        {17, 0, 10, 60},         // total 4: slot 5, rate 600
        {30, 0, 10, 60},         // total 17: slot 5
        {23, 0, 10, 110},        // total 10: slot 10
        {40, 0, 10, 120},        // a pair: slot 11
        {46, 1, 10, 130},        // one die: slot 12
        {46, 2, 10, 140},        // two dice: slot 13
        {51, 3, 10, 150},        // three dice: slot 14
        {46, 0, 10, 0},          // a face count of 0 or 4 pays nothing
        {46, 4, 10, 0},
        {52, 0, 10, 0},          // no such kind
        {0, 0, 4000000000u, 4000000000u}, // no 32-bit wrap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rates.GetPayout(c.kind, c.faces, c.stake), c.payout) << c.kind << " " << int(c.faces);
    }

    DiceRateTable two;
    for (std::uint32_t slot = 0; slot < DiceRateTable::kSlotCount; ++slot) {
        EXPECT_EQ(two.SetRate(slot, 200), slot + 1 == DiceRateTable::kSlotCount);
    }
    EXPECT_FALSE(two.SetRate(15, 200));
    EXPECT_EQ(two.GetMaxBet(0, 1000), 500u);
    EXPECT_EQ(two.GetMaxBet(46, 1000), 500u);
    EXPECT_EQ(two.GetMaxBet(52, 1000), 0u);
    // A bankroll of 50 million: the 32-bit product would have wrapped.
    EXPECT_EQ(two.GetMaxBet(0, 50000000), 25000000u);
    two.SetRate(4, 0);
    EXPECT_EQ(two.GetMaxBet(16, 1000), 0u) << "a rate of 0 allows no stake";
}

TEST(DiceRateTable, AnIncompleteTablePaysNothingOnItsMissingSlot) {
    DiceRateTable rates;
    for (std::uint32_t slot = 0; slot < DiceRateTable::kSlotCount; ++slot) {
        if (slot != 11) {
            rates.SetRate(slot, 300);
        }
    }
    EXPECT_FALSE(rates.IsComplete());
    EXPECT_EQ(rates.GetPayout(31, 0, 100), 0u);
    EXPECT_EQ(rates.GetMaxBet(31, 100), 0u);
    EXPECT_EQ(rates.GetPayout(0, 0, 100), 300u);
    rates.Reset();
    EXPECT_EQ(rates.GetPayout(0, 0, 100), 0u);
}
