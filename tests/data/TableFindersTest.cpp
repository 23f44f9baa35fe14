// The row finders of the action views, the riding rows and the places where mobs stand:
// by id index, by key, by name and by mob id, each empty before its table is loaded.

#include "data/ActionViewTable.h"
#include "data/ActorTables.h"
#include "data/WorldTables.h"
#include "tests/data/DataTestFiles.h"

#include <gtest/gtest.h>

namespace {

// The tables are shared instances that outlive a single test, so they are released after each one.
// Without that, the test that expects empty tables would depend on the running order. TearDown
// runs before m_kRoot is destroyed, so the tables go first.
class TableFindersTest : public ::testing::Test {
protected:
    void TearDown() override {
        ActionViewTable::ReleaseInstance();
        RidePetTable::ReleaseInstance();
        MobCoordinateTab::ReleaseInstance();
    }
    DataTestRoot m_kRoot;
};

TEST_F(TableFindersTest, NothingIsFoundBeforeTheTablesAreLoaded) {
    EXPECT_FALSE(GetActionViewInfo(1));
    EXPECT_FALSE(FindActionViewInfoByKey(0));
    EXPECT_FALSE(FindRidingInfoByName("Horse"));
    EXPECT_EQ(GetRidingCount(), 0u);
    EXPECT_EQ(GetMobCoordinateCount(), 0u);
    // An unknown mob gives the row count, which is 0 while nothing is loaded. Index 0 is therefore
    // no sign of success by itself.
    EXPECT_EQ(FindMobCoordinateIndex(4), 0u);
    EXPECT_FALSE(GetMobCoordinateRow(0));
}

TEST_F(TableFindersTest, ActionViewsByIdAndByActionKey) {
    ZrnWriter writer(ActionViewTable::kTableId);
    struct Row {
        std::uint8_t m_ucId;
        std::int32_t m_iKey;
    };
    // The ids leave gaps, so an id differs from its row position, and two rows share the key
    // 120000.
    for (const Row& row : {Row{2, 120000}, Row{7, -5}, Row{9, 120000}}) {
        // The key at 105 and the loop code at 109 are four bytes each and end the 113-byte row
        // exactly.
        writer.AddRow(ZrnRowBuilder(113).U8(0, row.m_ucId).I32(105, row.m_iKey).I32(109, 77));
    }
    m_kRoot.Write("ResSystem/ActionViewInfo.zrn", writer);
    ASSERT_TRUE(ActionViewTable::Load("ResSystem/ActionViewInfo.zrn"));

    EXPECT_EQ(GetActionViewInfo(7).GetId(), 7);
    EXPECT_EQ(GetActionViewInfo(7).GetLoopCode(), 77);
    // Tries below the first id, inside a gap, just past the last id and the largest 16-bit value.
    for (std::uint16_t missing : {0, 3, 10, 0xFFFF}) {
        EXPECT_FALSE(GetActionViewInfo(missing)) << missing;
    }
    EXPECT_EQ(FindActionViewInfoByKey(120000).GetId(), 2) << "the first row of the key";
    EXPECT_EQ(FindActionViewInfoByKey(-5).GetId(), 7);
    EXPECT_FALSE(FindActionViewInfoByKey(0));
}

TEST_F(TableFindersTest, ShortActionViewRowsHaveNoKey) {
    ZrnWriter writer(ActionViewTable::kTableId);
    // One id byte and 32 bytes of text make 33, so the row ends well before the key at offset 105.
    writer.AddRow(ZrnRowBuilder(33).U8(0, 1).Text(1, 32, "bow"));
    m_kRoot.Write("ResSystem/ActionViewInfo.zrn", writer);
    ASSERT_TRUE(ActionViewTable::Load("ResSystem/ActionViewInfo.zrn"));
    EXPECT_TRUE(GetActionViewInfo(1));
    // Searches for 0 because a missing key taken as zero would match here. The row itself is still
    // found by its id.
    EXPECT_FALSE(FindActionViewInfoByKey(0)) << "no key is read past the row";
}

TEST_F(TableFindersTest, RidingRowsByTheirFullName) {
    ZrnWriter writer(RidePetTable::kTableId);
    writer.AddRow(ZrnRowBuilder(130).U16(0, 11).Text(2, 32, "Horse"));
    writer.AddRow(ZrnRowBuilder(130).U16(0, 12).Text(2, 32, "HorseBlack"));
    m_kRoot.Write("ResSystem/Riding.zrn", writer);
    ASSERT_TRUE(RidePetTable::Load("ResSystem/Riding.zrn"));
    EXPECT_EQ(GetRidingCount(), 2u);
    // "Horse" stands earlier in the table and is a prefix of this name, so a prefix match would
    // return 11 instead of 12.
    EXPECT_EQ(FindRidingInfoByName("HorseBlack").U16(0), 12);
    EXPECT_EQ(FindRidingInfoByName("Horse").U16(0), 11);
    EXPECT_FALSE(FindRidingInfoByName("Hors"));
    EXPECT_FALSE(FindRidingInfoByName(""));
}

TEST_F(TableFindersTest, MobPlacesByMobId) {
    ZrnWriter writer(MobCoordinateTab::kTableId);
    for (std::uint16_t mob : {4, 9, 9}) {
        // The number at offset 16 is the mob id times 100, so 400 identifies the row of mob 4.
        writer.AddRow(
            ZrnRowBuilder(68).U16(0, 1).U16(2, mob).Text(4, 12, "Eld").U32(16, mob * 100u));
    }
    m_kRoot.Write("ResSystem/MobCoordinate.zrn", writer);
    ASSERT_TRUE(MobCoordinateTab::Load("ResSystem/MobCoordinate.zrn"));
    EXPECT_EQ(GetMobCoordinateCount(), 3u);
    EXPECT_EQ(FindMobCoordinateIndex(9), 1u) << "the first row of the mob";
    // A caller must compare the result with the count before using it: 3 is one past the last row,
    // and GetMobCoordinateRow(3) yields an empty row.
    EXPECT_EQ(FindMobCoordinateIndex(5), 3u) << "none: the count";
    EXPECT_EQ(GetMobCoordinateRow(0).U32(16), 400u);
    EXPECT_EQ(GetMobCoordinateRow(0).Text(4, 12), "Eld");
    EXPECT_FALSE(GetMobCoordinateRow(3));
}

} // namespace
