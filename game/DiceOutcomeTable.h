#pragma once
// The three-dice game's rolls and what each one wins, worked out once on the client so the
// boards can show the winning bet kinds and the player's winnings; the server decides the
// real outcome.
//
// Bet kinds (also the command ids of the boards' bet buttons):
//   0 even, 1 odd, 2 big (11-17), 3 small (4-10)         -- never won by a triple
//   4-9   a given double (face + 3)
//   10-15 a given triple (face + 9), 16 any triple
//   17-30 a total of 4-17 (total + 13)                   -- a triple only by the triple rule
//   31-45 both faces of a pair: (1,2) (1,3) (1,4) (1,5) (1,6) (2,3) ... (5,6)
//   46-51 a single face shown by one or more dice (face + 45), paid by how many show it

#include <array>
#include <cstdint>

namespace DiceBetKind {
constexpr std::uint32_t kEven = 0;
constexpr std::uint32_t kOdd = 1;
constexpr std::uint32_t kBig = 2;
constexpr std::uint32_t kSmall = 3;
constexpr std::uint32_t kFirstDouble = 4;
constexpr std::uint32_t kFirstTriple = 10;
constexpr std::uint32_t kAnyTriple = 16;
constexpr std::uint32_t kFirstTotal = 17; // total 4
constexpr std::uint32_t kFirstPair = 31;
constexpr std::uint32_t kFirstSingle = 46;
constexpr std::uint32_t kCount = 52;
} // namespace DiceBetKind

// One roll's derived properties; 0xFF marks "none".
struct DiceOutcome {
    static constexpr std::uint8_t kNone = 0xFF;
    std::array<std::uint8_t, 3> m_aucDice{};
    std::uint8_t m_ucParity = kNone;  // 1 even, 2 odd
    std::uint8_t m_ucSize = kNone;    // 1 big (11-17), 2 small
    std::uint8_t m_ucDouble = kNone;  // the face shown by exactly two dice
    std::uint8_t m_ucTriple = kNone;  // the face of a triple
    std::uint8_t m_ucTotal = kNone;   // the total (a triple's only by the triple rule)
    std::uint8_t m_ucPairCount = 3;   // two-face combinations: 0 triple, 1 double, 3 otherwise
    std::array<std::array<std::uint8_t, 2>, 3> m_aaucPairs{}; // low face first
    std::uint8_t m_ucFaceCount = 3;   // different faces: 1, 2 or 3
    std::array<std::array<std::uint8_t, 2>, 3> m_aaucFaces{}; // (face, dice showing it)
};

// The kinds one roll wins, in the order they are found; a single-face kind carries the
// number of dice showing its face (0 for the others).
struct DiceWinningBets {
    static constexpr std::size_t kMax = 12;
    struct Entry {
        std::uint32_t m_uiKind = 0;
        std::uint8_t m_ucFaceCount = 0;
    };
    std::uint8_t m_ucCount = 0;
    std::array<Entry, kMax> m_akEntries{};
};

// The 216 ordered rolls, index 36 * (d1 - 1) + 6 * (d2 - 1) + (d3 - 1).
class DiceOutcomeTable {
public:
    static constexpr std::uint32_t kRollCount = 216;

    // False when a die is not 1-6.
    static bool IndexOf(const std::uint8_t aucDice[3], std::uint32_t& uiIndex);
    // False above 215.
    static bool DiceOf(std::uint32_t uiIndex, std::uint8_t aucDice[3]);

    // Fills every roll; with the triple rule a triple of 2, 3, 4 or 5 also wins its total.
    void Build(bool bTripleRule);
    // False for an index above 215 or a missing list; the list is emptied first.
    bool GetWinningBets(std::uint32_t uiIndex, DiceWinningBets* pkList) const;
    const DiceOutcome& Get(std::uint32_t uiIndex) const { return m_akOutcomes[uiIndex % kRollCount]; }

private:
    std::array<DiceOutcome, kRollCount> m_akOutcomes{};
};
