/*
 * Checks which moves between item locations are allowed for each belong type. The fixture loads a
 * table of six types; CanMove takes the flags of a type, which decide the move table that applies,
 * and returns 1 or 0 with a reason code written through a pointer. An item that binds on use is
 * judged as type 0 until it is bound. The answers depend on the loaded table, so it must be loaded
 * before the first question.
 */
#include "data/ItemAuthority.h"

#include "data/DataTableRegistry.h"
#include "data/ItemLocation.h"
#include "tests/data/DataTestFiles.h"

#include <gtest/gtest.h>

namespace {

// Belong types by their flag bytes 4-9.
enum BelongType : std::uint32_t {
    kFree = 0,       // nothing set
    kTableTwo = 1,   // bytes 5, 7, 8
    kTableThree = 2, // bytes 5, 8
    kByte7Only = 3,  // byte 7
    kBindOnUse = 4,  // byte 4 (judged as type 0 until bound), 5, 7, 8
    kByte6 = 5,      // byte 6
    kMissing = 99,
};

class ItemAuthorityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Row n holds the flags of type n, so the order must follow the enum, and column b lands
        // in byte 4 + b. Row 1 has ones in columns 1, 3 and 4, which sets bytes 5, 7 and 8.
        const std::uint8_t flags[][6] = {
            {0, 0, 0, 0, 0, 0}, {0, 1, 0, 1, 1, 0}, {0, 1, 0, 0, 1, 0},
            {0, 0, 0, 1, 0, 0}, {1, 1, 0, 1, 1, 0}, {0, 0, 1, 0, 0, 0},
        };
        ZrnWriter writer(BelongTypeInfoTab::kTableId);
        for (std::uint32_t type = 0; type < 6; ++type) {
            ZrnRowBuilder row(16);
            row.U32(0, type);
            for (int b = 0; b < 6; ++b) {
                row.U8(4 + static_cast<std::size_t>(b), flags[type][b]);
            }
            writer.AddRow(row);
        }
        m_kRoot.Write("ResSystem/BelongTypeInfo.zrn", writer);
        ASSERT_TRUE(BelongTypeInfoTab::Load("ResSystem\\BelongTypeInfo.zrn"));
    }
    void TearDown() override { ReleaseDataTables(); }

    static int Move(std::uint32_t type, bool bound, int from, int to, int* reason) {
        return ItemAuthority::Instance().CanMove(type, bound, from, to, reason);
    }

    DataTestRoot m_kRoot;
};

struct MoveCase {
    std::uint32_t m_uiType;
    bool m_bBound;
    int m_iFrom;
    int m_iTo;
    int m_iAnswer;
    int m_iReason;
};

TEST_F(ItemAuthorityTest, MovesByTableAndReason) {
    using namespace ItemLocation;
    // Reason 1 comes from the second table, 2 from the third and 3 from the first. Reason 0 does
    // not mean allowed: a refusal by byte 7 and a missing type give it too, so the answer must be
    // read as well.
    const MoveCase cases[] = {
        {kTableTwo, true, kBag, kStorage, 0, 1},      // the second table refuses storage
        {kTableThree, true, kBag, kStorage, 1, 0},    // the third table allows it
        {kTableThree, true, kEquipment, kStorage, 0, 2},
        {kTableTwo, true, kEquipment, kStorage, 0, 1},
        {kFree, true, kEquipment, kStorage, 0, 3},    // the first table refuses too
        {kFree, true, kBag, kStorage, 1, 0},
        {kByte7Only, true, kBag, kStorage, 0, 0},     // byte 7 bars kinds 0 and 6
        {kByte7Only, true, kBag, kGuildAcademyStorage, 0, 0},
        {kByte7Only, true, kBag, kMiniHouse, 1, 0},
        {kByte7Only, true, kBag, 1, 0, 3},
        {kBindOnUse, true, kBag, kStorage, 0, 1},     // bound: its own entry
        {kBindOnUse, false, kBag, kStorage, 1, 0},    // not yet: judged as type 0
        {kMissing, true, kBag, kBag, 0, 0},
    };
    for (const MoveCase& c : cases) {
        // Starts at a value that is no reason code, so a 0 afterwards proves that CanMove wrote
        // it, on success too.
        int reason = -7;
        EXPECT_EQ(Move(c.m_uiType, c.m_bBound, c.m_iFrom, c.m_iTo, &reason), c.m_iAnswer)
            << c.m_uiType << " " << c.m_iFrom << "->" << c.m_iTo;
        EXPECT_EQ(reason, c.m_iReason) << c.m_uiType << " " << c.m_iFrom << "->" << c.m_iTo;
    }
    // Kind 17 and a missing reason pointer answer 0 and touch nothing.
    int reason = -7;
    EXPECT_EQ(Move(kFree, true, 17, kBag, &reason), 0);
    EXPECT_EQ(Move(kFree, true, kBag, 17, &reason), 0);
    EXPECT_EQ(reason, -7);
    // A null pointer turns the call into a refusal, so callers must pass one even if they ignore
    // the reason.
    EXPECT_EQ(Move(kFree, true, kBag, kBag, nullptr), 0);
}

TEST_F(ItemAuthorityTest, MoveTablesAsBuilt) {
    const ItemAuthority& authority = ItemAuthority::Instance();
    // From the bag: the first table allows 0 and 6, the second neither, the third only 6.
    EXPECT_EQ(authority.GetFirstTableCell(9, 0), 1);
    EXPECT_EQ(authority.GetSecondTableCell(9, 6), 0);
    EXPECT_EQ(authority.GetThirdTableCell(9, 6), 1);
    EXPECT_EQ(authority.GetThirdTableCell(9, 0), 0);
    // The sum is the number of allowed moves, 24 in all. It catches an added or lost cell, but not
    // one that moved elsewhere in the table.
    int allowed = 0;
    for (int from = 0; from < CItemAuthorityBase::kKinds; ++from) {
        for (int to = 0; to < CItemAuthorityBase::kKinds; ++to) {
            allowed += authority.GetFirstTableCell(from, to);
        }
    }
    EXPECT_EQ(allowed, 2 + 1 + 1 + 1 + 1 + 2 + 1 + 10 + 1 + 1 + 1 + 1 + 1);
    for (int from : {1, 7, 10, 11}) {
        for (int to = 0; to < CItemAuthorityBase::kKinds; ++to) {
            EXPECT_EQ(authority.GetFirstTableCell(from, to) + authority.GetSecondTableCell(from, to) +
                          authority.GetThirdTableCell(from, to),
                      0);
        }
    }
}

TEST_F(ItemAuthorityTest, FlagQueries) {
    const ItemAuthority& a = ItemAuthority::Instance();
    EXPECT_EQ(a.GetAuthorityValue(kBindOnUse), 1);
    EXPECT_EQ(a.GetAuthorityValue(kMissing), 0);
    EXPECT_TRUE(a.CheckAuthority(kTableThree));
    EXPECT_FALSE(a.CheckAuthority(kByte7Only));
    EXPECT_TRUE(a.HasBytes5And7And8(kTableTwo));
    EXPECT_FALSE(a.HasBytes5And7And8(kTableThree));
    EXPECT_TRUE(a.IsByte6Clear(kFree));
    EXPECT_FALSE(a.IsByte6Clear(kByte6));
    // A missing type answers false to the "clear" and "empty" queries, so false does not prove
    // that a flag is set.
    EXPECT_FALSE(a.IsByte6Clear(kMissing));
    EXPECT_TRUE(a.IsEntryEmpty(kFree));
    EXPECT_FALSE(a.IsEntryEmpty(kByte6));
    EXPECT_FALSE(a.IsEntryEmpty(kMissing));
    EXPECT_TRUE(a.IsByte8Clear(kBindOnUse, false)); // judged by type 0
    EXPECT_FALSE(a.IsByte8Clear(kBindOnUse, true));
    EXPECT_FALSE(a.IsByte8Clear(kMissing, true));
    // Bytes 5, 7 and 8 also meet the third table's condition, bytes 5 and 8. The second table must
    // therefore take precedence: from 9 to 6 it refuses what the third allows.
    EXPECT_TRUE(a.UsesThirdTable(kTableTwo, true));
    EXPECT_FALSE(a.UsesSecondTable(kTableThree, true));
    EXPECT_TRUE(a.MayMoveWithFirstTable(kFree, true, 9, 6));
    EXPECT_FALSE(a.MayMoveWithFirstTable(kMissing, true, 9, 9));
}

TEST(ItemAuthorityWithoutTypeZeroTest, AnswersAsForAMissingEntry) {
    DataTestRoot root;
    ZrnWriter writer(BelongTypeInfoTab::kTableId);
    // Type 4 is the only entry. Unbound it is judged by type 0, which is absent, so the answer is
    // 0; bound, its own bytes 5 and 8 lead to the third table.
    writer.AddRow(ZrnRowBuilder(16).U32(0, 4).U8(4, 1).U8(5, 1).U8(8, 1));
    root.Write("ResSystem/BelongTypeInfo.zrn", writer);
    ASSERT_TRUE(BelongTypeInfoTab::Load("ResSystem\\BelongTypeInfo.zrn"));
    int reason = -1;
    EXPECT_EQ(ItemAuthority::Instance().CanMove(4, false, 9, 9, &reason), 0);
    EXPECT_EQ(reason, 0);
    EXPECT_EQ(ItemAuthority::Instance().CanMove(4, true, 9, 9, &reason), 1);
    // No fixture releases the table here, and a leftover one without type 0 could reach later
    // tests.
    ReleaseDataTables();
}

} // namespace
