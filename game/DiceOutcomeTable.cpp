/*
 * Works out all 216 ordered rolls of three dice once, then answers which bet kinds a roll wins.
 * IndexOf and DiceOf convert between three dice and an index and undo each other; Build uses
 * DiceOf to give each entry its dice and derives the rest from them. GetWinningBets only reads
 * what Build stored, so Build must run first: on an unbuilt table a valid index gives true and an
 * empty list.
 */
#include "game/DiceOutcomeTable.h"

#include <utility>

namespace {

// The pair kinds 31-45 in order: (1,2) (1,3) ... (5,6).
constexpr std::array<std::array<std::uint8_t, 2>, 15> kDicePairKinds = {{
    {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 3}, {2, 4}, {2, 5},
    {2, 6}, {3, 4}, {3, 5}, {3, 6}, {4, 5}, {4, 6}, {5, 6},
}};

// Build stores pairs in roll order, so (5,2) is turned into (2,5) to match the low-first order of
// the pair kinds.
void OrderLowFirst(std::array<std::uint8_t, 2>& pair) {
    if (pair[0] > pair[1]) {
        std::swap(pair[0], pair[1]);
    }
}

// A winner beyond kMax is dropped without notice. The fullest roll, three different faces, wins 9
// kinds: parity, size, total, three pairs and three faces.
void AddWinner(DiceWinningBets& list, std::uint32_t kind, std::uint8_t faceCount = 0) {
    if (list.m_ucCount < DiceWinningBets::kMax) {
        list.m_akEntries[list.m_ucCount++] = {kind, faceCount};
    }
}

} // namespace

bool DiceOutcomeTable::IndexOf(const std::uint8_t aucDice[3], std::uint32_t& uiIndex) {
    for (int i = 0; i < 3; ++i) {
        if (aucDice[i] < 1 || aucDice[i] > 6) {
            return false;
        }
    }
    // The first die weighs most: (2,5,5) gives 36 + 24 + 4 = 64. On a bad die uiIndex is left as
    // it was.
    uiIndex = 36u * (aucDice[0] - 1u) + 6u * (aucDice[1] - 1u) + (aucDice[2] - 1u);
    return true;
}

bool DiceOutcomeTable::DiceOf(std::uint32_t uiIndex, std::uint8_t aucDice[3]) {
    if (uiIndex >= kRollCount) {
        return false;
    }
    aucDice[0] = static_cast<std::uint8_t>(uiIndex / 36 % 6 + 1);
    aucDice[1] = static_cast<std::uint8_t>(uiIndex / 6 % 6 + 1);
    aucDice[2] = static_cast<std::uint8_t>(uiIndex % 6 + 1);
    return true;
}

void DiceOutcomeTable::Build(bool bTripleRule) {
    for (std::uint32_t index = 0; index < kRollCount; ++index) {
        DiceOutcome& o = m_akOutcomes[index];
        // Starting from a fresh outcome keeps values of an earlier Build, perhaps with the other
        // triple rule, from lingering.
        o = DiceOutcome{};
        DiceOf(index, o.m_aucDice.data());
        const std::uint8_t d1 = o.m_aucDice[0], d2 = o.m_aucDice[1], d3 = o.m_aucDice[2];

        // The equal pairs among (d1, d2), (d2, d3), (d3, d1); the last one found names
        // the matched face.
        int pairs = 0;
        std::uint8_t matched = 0;
        const std::array<std::array<std::uint8_t, 2>, 3> checks = {{{d1, d2}, {d2, d3}, {d3, d1}}};
        for (const auto& check : checks) {
            if (check[0] == check[1]) {
                ++pairs;
                matched = check[0];
            }
        }
        // Two equal pairs would force the third, so the count is 0, 1 or 3 and the last branch
        // means three different faces.
        if (pairs == 1) {
            o.m_ucDouble = matched;
            o.m_ucFaceCount = 2;
            o.m_ucPairCount = 1;
            // Takes d1 and the first die that differs from it: (4,4,1) gives {4,1}, sorted below
            // to {1,4}.
            o.m_aaucPairs[0] = {d1, d2 == d1 ? d3 : d2};
        } else if (pairs == 3) {
            o.m_ucTriple = matched;
            o.m_ucFaceCount = 1;
            o.m_ucPairCount = 0;
        } else {
            o.m_aaucPairs = {{{d1, d2}, {d1, d3}, {d2, d3}}};
        }
        for (auto& pair : o.m_aaucPairs) {
            OrderLowFirst(pair);
        }

        if (o.m_ucFaceCount == 1) {
            o.m_aaucFaces[0] = {d1, 3};
        } else if (o.m_ucFaceCount == 2) {
            const std::uint8_t single = d1 == matched ? (d2 == matched ? d3 : d2) : d1;
            o.m_aaucFaces[0] = {matched, 2};
            o.m_aaucFaces[1] = {single, 1};
        } else {
            o.m_aaucFaces = {{{d1, 1}, {d2, 1}, {d3, 1}}};
        }

        const std::uint8_t total = static_cast<std::uint8_t>(d1 + d2 + d3);
        if (pairs != 3) {
            o.m_ucTotal = total;
            o.m_ucParity = total % 2 == 0 ? 1 : 2;
            o.m_ucSize = total >= 11 && total <= 17 ? 1 : 2;
        } else if (bTripleRule && d1 >= 2 && d1 <= 5) {
            o.m_ucTotal = total;
        }
    }
}

bool DiceOutcomeTable::GetWinningBets(std::uint32_t uiIndex, DiceWinningBets* pkList) const {
    if (uiIndex >= kRollCount || !pkList) {
        return false;
    }
    DiceWinningBets& list = *pkList;
    list = DiceWinningBets{};
    const DiceOutcome& o = m_akOutcomes[uiIndex];
    if (o.m_ucParity == 1 || o.m_ucParity == 2) {
        AddWinner(list, o.m_ucParity == 1 ? DiceBetKind::kEven : DiceBetKind::kOdd);
    }
    if (o.m_ucSize == 1 || o.m_ucSize == 2) {
        AddWinner(list, o.m_ucSize == 1 ? DiceBetKind::kBig : DiceBetKind::kSmall);
    }
    // The stored bytes read as signed: 0xFF is "none".
    if (static_cast<std::int8_t>(o.m_ucDouble) > 0) {
        AddWinner(list, o.m_ucDouble + 3u);
    }
    if (static_cast<std::int8_t>(o.m_ucTriple) > 0) {
        AddWinner(list, o.m_ucTriple + 9u);
        AddWinner(list, DiceBetKind::kAnyTriple);
    }
    if (static_cast<std::int8_t>(o.m_ucTotal) > 0) {
        AddWinner(list, o.m_ucTotal + 13u);
    }
    const auto shows = [&o](std::uint8_t face) {
        std::uint8_t count = 0;
        for (std::uint8_t die : o.m_aucDice) {
            count = static_cast<std::uint8_t>(count + (die == face ? 1 : 0));
        }
        return count;
    };
    // A triple shows one face, so no pair of different faces can match and the search is skipped.
    if (o.m_ucTriple == DiceOutcome::kNone) {
        for (std::size_t i = 0; i < kDicePairKinds.size(); ++i) {
            if (shows(kDicePairKinds[i][0]) > 0 && shows(kDicePairKinds[i][1]) > 0) {
                AddWinner(list, DiceBetKind::kFirstPair + static_cast<std::uint32_t>(i));
            }
        }
    }
    for (std::uint8_t face = 1; face <= 6; ++face) {
        if (const std::uint8_t count = shows(face); count > 0) {
            AddWinner(list, face + 45u, count);
        }
    }
    return true;
}
