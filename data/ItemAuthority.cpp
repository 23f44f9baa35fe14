/*
 * Decides whether an item may move between two location kinds, using the flag bytes of its belong
 * type and three fixed tables. CanMove finds the entry that applies, lets its bytes 5, 7 and 8
 * select a table, and reads one cell. The base class holds the tables and rules but finds no
 * entries, so by itself it refuses every move; ItemAuthority supplies entries by overriding
 * GetEntry.
 */
#include "data/ItemAuthority.h"

#include <initializer_list>

namespace {

// Kinds listed here must stay within 0 to 16, since the constructor uses them as indexes without a
// check. The three lists differ only for kind 9: the second table bars moves to 0 and 6, the third
// only to 0.
struct MoveRow {
    int m_iFrom;
    std::initializer_list<int> m_kFirst;
    std::initializer_list<int> m_kSecond;
    std::initializer_list<int> m_kThird;
};

// From kind -> the kinds each table allows. Rows 1, 7, 10 and 11 allow nothing.
const MoveRow kMoveRows[] = {
    {0, {0, 9}, {0, 9}, {0, 9}},
    {2, {9}, {9}, {9}},
    {3, {3}, {3}, {3}},
    {4, {9}, {9}, {9}},
    {5, {9}, {9}, {9}},
    {6, {6, 9}, {6, 9}, {6, 9}},
    {8, {9}, {9}, {9}},
    {9,
     {0, 3, 6, 8, 9, 12, 13, 14, 15, 16},
     {3, 8, 9, 12, 13, 14, 15, 16},
     {3, 6, 8, 9, 12, 13, 14, 15, 16}},
    {12, {12}, {12}, {12}},
    {13, {13}, {13}, {13}},
    {14, {14}, {14}, {14}},
    {15, {15}, {15}, {15}},
    {16, {16}, {16}, {16}},
};

// GetByte gives 0 outside 4 to 9, so a number out of that range makes the result false.
bool AllSet(const BelongTypeInfo& entry, std::initializer_list<int> bytes) {
    for (int n : bytes) {
        if (entry.GetByte(n) == 0) {
            return false;
        }
    }
    return true;
}

} // namespace

// Cells start at 0 from the member initialisers, so a pair that no row lists stays refused.
CItemAuthorityBase::CItemAuthorityBase() {
    for (const MoveRow& row : kMoveRows) {
        for (int to : row.m_kFirst) {
            m_aaucFirst[row.m_iFrom][to] = 1;
        }
        for (int to : row.m_kSecond) {
            m_aaucSecond[row.m_iFrom][to] = 1;
        }
        for (int to : row.m_kThird) {
            m_aaucThird[row.m_iFrom][to] = 1;
        }
    }
}

// Byte 4 of entry 0 is not looked at in turn, so the switch happens at most once.
BelongTypeInfo CItemAuthorityBase::GetEffectiveEntry(std::uint32_t t, bool f) const {
    const BelongTypeInfo entry = GetEntry(t);
    if (entry && entry.GetByte(4) != 0 && !f) {
        return GetEntry(0);
    }
    return entry;
}

std::uint8_t CItemAuthorityBase::GetAuthorityValue(std::uint32_t t) const {
    const BelongTypeInfo entry = GetEntry(t);
    return entry ? entry.GetByte(4) : 0;
}

bool CItemAuthorityBase::CheckAuthority(std::uint32_t t) const {
    const BelongTypeInfo entry = GetEntry(t);
    return entry && AllSet(entry, {5, 8});
}

bool CItemAuthorityBase::HasBytes5And7And8(std::uint32_t t) const {
    const BelongTypeInfo entry = GetEntry(t);
    return entry && AllSet(entry, {5, 7, 8});
}

bool CItemAuthorityBase::IsByte6Clear(std::uint32_t t) const {
    const BelongTypeInfo entry = GetEntry(t);
    return entry && entry.GetByte(6) == 0;
}

// False also covers a missing entry, so it does not prove that a flag is set.
bool CItemAuthorityBase::IsEntryEmpty(std::uint32_t t) const {
    const BelongTypeInfo entry = GetEntry(t);
    if (!entry) {
        return false;
    }
    for (int n = 4; n <= 9; ++n) {
        if (entry.GetByte(n) != 0) {
            return false;
        }
    }
    return true;
}

bool CItemAuthorityBase::IsByte8Clear(std::uint32_t t, bool f) const {
    if (!GetEntry(t)) {
        return false;
    }
    const BelongTypeInfo entry = GetEffectiveEntry(t, f);
    return entry && entry.GetByte(8) == 0;
}

bool CItemAuthorityBase::UsesSecondTable(std::uint32_t t, bool f) const {
    if (!GetEntry(t)) {
        return false;
    }
    const BelongTypeInfo entry = GetEffectiveEntry(t, f);
    return entry && AllSet(entry, {5, 7, 8});
}

bool CItemAuthorityBase::UsesThirdTable(std::uint32_t t, bool f) const {
    if (!GetEntry(t)) {
        return false;
    }
    const BelongTypeInfo entry = GetEffectiveEntry(t, f);
    return entry && AllSet(entry, {5, 8});
}

bool CItemAuthorityBase::MayMoveWithFirstTable(std::uint32_t t, bool f, int from, int to) const {
    if (!GetEntry(t)) {
        return false;
    }
    const BelongTypeInfo entry = GetEffectiveEntry(t, f);
    if (!entry) {
        return false;
    }
    if (entry.GetByte(7) == 0) {
        return true;
    }
    return from != 0 && from != 6 && to != 0 && to != 6;
}

std::uint8_t CItemAuthorityBase::CanMove(std::uint32_t t, bool f, int from, int to,
                                         int* reason) const {
    if (!reason || from < 0 || from >= kKinds || to < 0 || to >= kKinds) {
        return 0;
    }
    *reason = 0;
    // Must come before the third-table test, because an entry with bytes 5, 7 and 8 set passes
    // that one too. From 9 to 6 this gives 0 with reason 1, while the third table would allow the
    // move.
    if (UsesSecondTable(t, f)) {
        const std::uint8_t cell = m_aaucSecond[from][to];
        if (cell == 0) {
            *reason = 1;
        }
        return cell;
    }
    if (UsesThirdTable(t, f)) {
        const std::uint8_t cell = m_aaucThird[from][to];
        if (cell == 0) {
            *reason = 2;
        }
        return cell;
    }
    // Reached when byte 5 or 8 is clear or no entry applies; a refusal here leaves the reason at
    // 0.
    if (!MayMoveWithFirstTable(t, f, from, to)) {
        return 0;
    }
    const std::uint8_t cell = m_aaucFirst[from][to];
    if (cell == 0) {
        *reason = 3;
    }
    return cell;
}

ItemAuthority& ItemAuthority::Instance() {
    static ItemAuthority authority;
    return authority;
}

BelongTypeInfo ItemAuthority::GetEntry(std::uint32_t belongType) const {
    const BelongTypeInfoTab* table = BelongTypeInfoTab::GetInstance();
    if (!table) {
        return {};
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const BelongTypeInfo row = table->GetRow(i);
        // Has comes first so that the type is read only from a row that holds its four bytes.
        if (row.Has(0, 4) && row.GetBelongType() == belongType) {
            return row;
        }
    }
    return {};
}
