/*
 * Writes small .zrn tables into a test data root, loads them and checks the lookups by name, id or
 * level built on them. The main interest is in the edges: repeated keys, text that fills its field
 * without a terminator, missing rows, and files that are refused. Tables and indexes are reached
 * through static functions and shared instances, so what one test loads stays until it is cleared
 * or loaded again. The tables differ on purpose-visible points, such as whether the first or the
 * last of two equal keys wins, so a rule seen in one test does not carry over to another.
 */
#include "data/CharacterTitleTable.h"
#include "data/ItemMixDataTab.h"
#include "data/ItemViewDummyIndex.h"
#include "data/ProduceNameIndex.h"
#include "data/RowScanTables.h"
#include "data/SingleDataTable.h"
#include "data/WeaponTitleTable.h"
#include "tests/data/DataTestFiles.h"

#include <gtest/gtest.h>

namespace {

class NameIndexTest : public ::testing::Test {
protected:
    // The dummy and produce indexes are emptied before the tables they were built from are
    // released, so no index entry outlives its table.
    void TearDown() override {
        SingleDataTable::Clear();
        ItemMixDataTab::Instance().Clear();
        ItemViewDummyIndex::Instance().Clear();
        ClearProduceNameIndex();
        ItemViewDummyTab::ReleaseInstance();
        ProduceInfoTable::ReleaseInstance();
        CharClass::ReleaseInstance();
        MapInfoTab::ReleaseInstance();
        PetMainTab::ReleaseInstance();
    }
    DataTestRoot m_kRoot;
};

// A row is a 32-byte name and a 16-bit value, 34 bytes. The rowSize argument changes only the size
// set on the writer, not the rows built here, which lets a test write a mismatching table.
ZrnWriter SingleData(const std::vector<std::pair<std::string, std::uint16_t>>& rows,
                     std::uint32_t rowSize = 34) {
    ZrnWriter writer(SingleDataTable::kTableId);
    writer.SetRowSize(rowSize);
    for (const auto& [name, value] : rows) {
        writer.AddRow(ZrnRowBuilder(34).Text(0, 32, name).U16(32, value));
    }
    return writer;
}

TEST_F(NameIndexTest, SingleDataLaterRowsWinAndUnknownNamesAreAdded) {
    m_kRoot.Write("ResSystem/SingleData.zrn",
                  SingleData({{"Grade6", 3}, {"FriendUsePoint", 9}, {"Grade6", 5}}));
    ASSERT_TRUE(SingleDataTable::Load("ResSystem/SingleData.zrn"));
    EXPECT_EQ(SingleDataTable::GetValue("Grade6"), 5);
    EXPECT_EQ(SingleDataTable::GetValue("FriendUsePoint"), 9);
    // Contains has to be asked first: GetValue adds an unknown name with value 0, which is why the
    // same question gives true two lines later.
    EXPECT_FALSE(SingleDataTable::Contains("MixMinUpgrade"));
    EXPECT_EQ(SingleDataTable::GetValue("MixMinUpgrade"), 0);
    EXPECT_TRUE(SingleDataTable::Contains("MixMinUpgrade"));
    EXPECT_EQ(SingleDataTable::GetValue("grade6"), 0) << "names are case-sensitive";
}

TEST_F(NameIndexTest, SingleDataChecksTableIdAndRowSize) {
    m_kRoot.Write("ResSystem/A.zrn", SingleData({{"Grade6", 3}}, 36));
    EXPECT_FALSE(SingleDataTable::Load("ResSystem/A.zrn"));
    ZrnWriter wrongId = SingleData({{"Grade6", 3}});
    wrongId.SetTableId(8);
    m_kRoot.Write("ResSystem/B.zrn", wrongId);
    EXPECT_FALSE(SingleDataTable::Load("ResSystem/B.zrn"));
    EXPECT_FALSE(SingleDataTable::Load("ResSystem/Missing.zrn"));
    // Asked with Contains because GetValue would add the name. A refused file leaves none of its
    // names behind.
    EXPECT_FALSE(SingleDataTable::Contains("Grade6"));
}

TEST_F(NameIndexTest, ItemMixKeysAreUnique) {
    ZrnWriter writer(ItemMixDataTab::kTableId);
    writer.SetRowSize(64);
    writer.AddRow(ZrnRowBuilder(64).Text(0, 32, "MixA").Text(32, 32, "first text"));
    // 32 characters fill the field and leave no room for a terminator, so the text returned must
    // end at the field's size.
    writer.AddRow(ZrnRowBuilder(64).Text(0, 32, "MixB").Text(32, 32, std::string(32, 'x')));
    m_kRoot.Write("ResSystem/ItemMix.zrn", writer);
    ItemMixDataTab& table = ItemMixDataTab::Instance();
    ASSERT_TRUE(table.Load("ResSystem/ItemMix.zrn"));
    EXPECT_STREQ(table.Find("MixA"), "first text");
    EXPECT_EQ(std::string(table.Find("MixB")), std::string(32, 'x'))
        << "a full field stays inside its row";
    EXPECT_EQ(table.Find("MixC"), nullptr);

    // The writer keeps its earlier rows, so the file now holds MixA, MixB, MixA. The load fails at
    // the repeat but does not roll back the rows before it.
    writer.AddRow(ZrnRowBuilder(64).Text(0, 32, "MixA").Text(32, 32, "again"));
    m_kRoot.Write("ResSystem/ItemMix.zrn", writer);
    EXPECT_FALSE(table.Load("ResSystem/ItemMix.zrn"));
    EXPECT_STREQ(table.Find("MixA"), "first text") << "the keys before the repeat stay";

    ZrnWriter empty(ItemMixDataTab::kTableId);
    empty.SetRowSize(64);
    // A table without rows loads successfully and replaces the earlier keys.
    m_kRoot.Write("ResSystem/ItemMix.zrn", empty);
    EXPECT_TRUE(table.Load("ResSystem/ItemMix.zrn"));
    EXPECT_EQ(table.GetCount(), 0u);
}

// Each tuple is item id, level and threshold, stored at offsets 0, 2 and 35.
ZrnWriter
WeaponTitles(const std::vector<std::tuple<std::uint16_t, std::uint8_t, std::uint32_t>>& rows) {
    ZrnWriter writer(WeaponTitleTable::kTableId);
    writer.SetRowSize(64);
    for (const auto& [item, level, threshold] : rows) {
        writer.AddRow(ZrnRowBuilder(64).U16(0, item).U8(2, level).U32(35, threshold));
    }
    return writer;
}

// The index gives each item ten slots, at item * 10 + level. Item 7 has levels 0, 1, 2 and 4; the
// missing level 3 ends any walk over its levels, while level 4 can still be fetched directly.
TEST_F(NameIndexTest, WeaponTitleLevelsWalkUntilAGap) {
    m_kRoot.Write("ResSystem/WeaponTitleData.zrn",
                  WeaponTitles({{7, 0, 10}, {7, 1, 20}, {7, 2, 30}, {7, 4, 50}, {3, 0, 5}}));
    WeaponTitleTable& table = WeaponTitleTable::Instance();
    ASSERT_TRUE(LoadWeaponTitleData("ResSystem/WeaponTitleData.zrn"));
    // The highest slot used is 7 * 10 + 4 = 74, so the index has 75 entries.
    EXPECT_EQ(table.GetIndexSize(), 75u);
    EXPECT_EQ(table.GetTopLevel(7), 2);
    // The thresholds are 10, 20 and 30: 25 is past the first two and lands on level 2, 5 stays at
    // level 0, and 35, above them all, stays at the top level reached before the gap.
    EXPECT_EQ(table.GetLevelForValue(7, 25), 2);
    EXPECT_EQ(table.GetLevelForValue(7, 5), 0);
    EXPECT_EQ(table.GetLevelForValue(7, 35), 2);
    EXPECT_EQ(table.GetLevelForValue(3, 100), 0);
    // Item 8 would start at slot 80, past the end of the index; item 5 below lies inside it but
    // has no level 0 row. Both give -1.
    EXPECT_EQ(table.GetLevelForValue(8, 1), -1);
    EXPECT_EQ(table.GetTopLevel(5), -1);
    EXPECT_EQ(table.GetTopLevel(60000), -1);
    // Row numbers count from 1, so number 1 is level 0, and 0 and 11 fall outside the ten levels.
    EXPECT_EQ(table.GetRowByNumber(7, 1).U8(2), 0);
    EXPECT_FALSE(table.GetRowByNumber(7, 0));
    EXPECT_FALSE(table.GetRowByNumber(7, 11));
    EXPECT_EQ(table.GetRow(7, 4).U32(35), 50u);
    EXPECT_FALSE(table.GetRow(7, 3));
    EXPECT_FALSE(table.GetRow(0, -1));
    // 6 * 10 + 10 = 70 is also the slot of item 7, level 0.
    EXPECT_EQ(table.GetRow(6, 10).U8(2), 0) << "levels past 9 reach the next item's slots";
    // Starts at a value neither call should leave, so both the level found and the -1 for a miss
    // are seen to be written.
    int level = 9;
    EXPECT_EQ(table.FindLevelRow(7, 25, level).U32(35), 30u);
    EXPECT_EQ(level, 2);
    EXPECT_FALSE(table.FindLevelRow(8, 25, level));
    EXPECT_EQ(level, -1);
}

TEST_F(NameIndexTest, WeaponTitleAllTenLevelsAndBadLevels) {
    std::vector<std::tuple<std::uint16_t, std::uint8_t, std::uint32_t>> rows;
    for (std::uint8_t level = 0; level < 10; ++level) {
        // Thresholds run from 10 to 100, so 1000 lies above them all and yields the last level, 9.
        rows.emplace_back(1, level, 10u * (level + 1));
    }
    m_kRoot.Write("ResSystem/W.zrn", WeaponTitles(rows));
    WeaponTitleTable& table = WeaponTitleTable::Instance();
    ASSERT_TRUE(LoadWeaponTitleData("ResSystem/W.zrn"));
    EXPECT_EQ(table.GetTopLevel(1), 9);
    EXPECT_EQ(table.GetLevelForValue(1, 1000), 9);

    // Level 10 of item 1 would take slot 20, which belongs to item 2. The load is refused and the
    // index ends up empty, losing the levels loaded before.
    rows.emplace_back(1, 10, 0);
    m_kRoot.Write("ResSystem/W.zrn", WeaponTitles(rows));
    EXPECT_FALSE(LoadWeaponTitleData("ResSystem/W.zrn"));
    EXPECT_EQ(table.GetIndexSize(), 0u);
    EXPECT_EQ(table.GetTopLevel(1), -1);

    m_kRoot.Write("ResSystem/W.zrn", WeaponTitles({}));
    EXPECT_TRUE(LoadWeaponTitleData("ResSystem/W.zrn"));
    EXPECT_EQ(table.GetIndexSize(), 0u);
}

TEST_F(NameIndexTest, CharacterTitleNamesByRowAndLevel) {
    ZrnWriter writer(CharacterTitleTable::kTableId);
    writer.SetRowSize(172);
    // Names are 40 bytes each from offset 12, so level 3 starts at 12 + 3 * 40 = 132 and ends with
    // the row at 172. Level 2, at 92, is left blank and reads as empty text.
    writer.AddRow(ZrnRowBuilder(172)
                      .Text(12, 40, "Novice")
                      .Text(52, 40, "Adept")
                      .Text(132, 40, std::string(40, 'M')));
    m_kRoot.Write("ResSystem/CharacterTitleData.zrn", writer);
    CharacterTitleTable& table = CharacterTitleTable::Instance();
    ASSERT_TRUE(table.Load("ResSystem/CharacterTitleData.zrn"));
    EXPECT_EQ(table.GetTitleName(0, 0), "Novice");
    EXPECT_EQ(table.GetTitleName(256, 1), "Adept") << "row numbers are taken modulo 256";
    EXPECT_EQ(table.GetTitleName(0, 2), "");
    EXPECT_EQ(table.GetTitleName(0, 3), std::string(40, 'M'));
    // Level 4 would begin at 172, past the row's end. It gives empty text, as do a negative level
    // and a row that does not exist.
    EXPECT_EQ(table.GetTitleName(0, 4), "");
    EXPECT_EQ(table.GetTitleName(0, -1), "");
    EXPECT_EQ(table.GetTitleName(1, 0), "");
}

TEST_F(NameIndexTest, ItemViewDummyRowsByNameInFileOrder) {
    ZrnWriter writer(ItemViewDummyTab::kTableId);
    for (std::uint8_t i = 0; i < 3; ++i) {
        // Byte 33 records the file order. Byte 32 alternates between 0 and 1 to show that rows of
        // one name stay together whatever it holds.
        writer.AddRow(ZrnRowBuilder(40).Text(0, 32, "Sword").U8(32, i % 2).U8(33, i));
    }
    writer.AddRow(ZrnRowBuilder(40).Text(0, 32, "Shield").U8(32, 1));
    m_kRoot.Write("ResSystem/ItemViewDummy.zrn", writer);
    ASSERT_TRUE(LoadItemViewDummy("ResSystem/ItemViewDummy.zrn"));
    const auto* swords = ItemViewDummyIndex::Instance().Find("Sword");
    ASSERT_NE(swords, nullptr);
    ASSERT_EQ(swords->size(), 3u);
    for (std::uint8_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*swords)[i].U8(33), i);
    }
    EXPECT_EQ(ItemViewDummyIndex::Instance().GetNameCount(), 2u);
    EXPECT_EQ(ItemViewDummyIndex::Instance().Find("Bow"), nullptr);

    // The only change to the file is this row, with 2 in byte 32 where the earlier rows have 0 or
    // 1; the load is then refused.
    writer.AddRow(ZrnRowBuilder(40).Text(0, 32, "Bow").U8(32, 2));
    m_kRoot.Write("ResSystem/ItemViewDummy.zrn", writer);
    EXPECT_FALSE(LoadItemViewDummy("ResSystem/ItemViewDummy.zrn"));
}

TEST_F(NameIndexTest, ProduceNamesCollectTheirKinds) {
    ZrnWriter writer(ProduceInfoTable::kTableId);
    const auto recipe = [](std::uint32_t kind, std::vector<std::string> names) {
        ZrnRowBuilder row(426);
        for (int k = 0; k < 8; ++k) {
            // Eight 36-byte names from 134 end at 422, where the kind begins. Unused places hold
            // "-", which the index leaves out.
            row.Text(134 + 36 * k, 36, k < static_cast<int>(names.size()) ? names[k] : "-");
        }
        row.U32(422, kind);
        return row;
    };
    writer.AddRow(recipe(1, {"Iron Ore", "Coal"}));
    writer.AddRow(recipe(3, {"Iron Ore"}));
    writer.AddRow(recipe(9, {"Strange"}));
    m_kRoot.Write("ResSystem/Produce.zrn", writer);
    ASSERT_TRUE(ProduceInfoTable::Load("ResSystem/Produce.zrn"));
    // The index is built from the loaded table, so this has to follow the load.
    BuildProduceNameIndex();
    const ProduceNameRecord* ore = FindProduceName("Iron Ore");
    ASSERT_NE(ore, nullptr);
    EXPECT_EQ(ore->m_kName, "Iron Ore");
    // Each kind sets the flag at its own position: the recipes of kinds 1 and 3 both name the ore,
    // so places 1 and 3 are set.
    EXPECT_EQ(ore->m_aucKinds, (std::array<std::uint8_t, 8>{0, 1, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(FindProduceName("Coal")->m_aucKinds[1], 1);
    EXPECT_EQ(FindProduceName("-"), nullptr);
    ASSERT_NE(FindProduceName("Strange"), nullptr);
    // Kind 9 has no place among the eight flags; the name is indexed all the same, with no flag
    // set.
    EXPECT_EQ(FindProduceName("Strange")->m_aucKinds, (std::array<std::uint8_t, 8>{}));
    AddProduceName("", 2);
    ASSERT_NE(FindProduceName(""), nullptr) << "the empty text is indexed";
}

TEST_F(NameIndexTest, RowScans) {
    ZrnWriter classes(CharClass::kTableId);
    // Ids are the row index plus one, which keeps 0 free as the answer for a name not found.
    // Class27 is the 28th row with id 28; Class28 is in the file but beyond the rows searched.
    for (std::uint8_t i = 0; i < 30; ++i) {
        classes.AddRow(ZrnRowBuilder(40)
                           .U8(0, static_cast<std::uint8_t>(i + 1))
                           .Text(5, 20, "Class" + std::to_string(i)));
    }
    m_kRoot.Write("ResSystem/ClassName.zrn", classes);
    EXPECT_EQ(CharClass::FindClassIdByName("Class0"), 0) << "not loaded";
    ASSERT_TRUE(CharClass::Load("ResSystem/ClassName.zrn"));
    EXPECT_EQ(CharClass::FindClassIdByName("Class0"), 1);
    EXPECT_EQ(CharClass::FindClassIdByName("Class27"), 28);
    EXPECT_EQ(CharClass::FindClassIdByName("Class28"), 0) << "only the first 28 rows";
    EXPECT_EQ(CharClass::FindClassIdByName("class0"), 0);

    ZrnWriter maps(MapInfoTab::kTableId);
    maps.AddRow(ZrnRowBuilder(20).U16(0, 1).Text(2, 12, "Town"));
    // The name fills its 12 bytes, and the 'x' follows directly at offset 14. A comparison running
    // past the field would match "TwelveChars!x" instead of the name.
    maps.AddRow(ZrnRowBuilder(20).U16(0, 2).Text(2, 12, "TwelveChars!").U8(14, 'x'));
    // This row is built only 10 bytes long and ends inside the name field; it still counts as a
    // row.
    maps.AddRow(ZrnRowBuilder(10).U16(0, 3));
    m_kRoot.Write("ResSystem/MapInfo.zrn", maps);
    EXPECT_EQ(GetMapInfoRowCount(), 0u);
    ASSERT_TRUE(MapInfoTab::Load("ResSystem/MapInfo.zrn"));
    EXPECT_EQ(GetMapInfoRowCount(), 3u);
    EXPECT_EQ(FindMapInfoRow("Town").U16(0), 1);
    EXPECT_EQ(FindMapInfoRow("TwelveChars!").U16(0), 2);
    // A prefix of a stored name is no match.
    EXPECT_FALSE(FindMapInfoRow("Tow"));
    EXPECT_FALSE(FindMapInfoRow("TwelveChars!x"));
    EXPECT_TRUE(MapInfoTab::GetInstance()->GetRowById(2));

    ZrnWriter pets(PetMainTab::kTableId);
    // Two rows share one id, and the lookup returns the first, unlike the single data table, where
    // the last wins.
    pets.AddRow(ZrnRowBuilder(8).U32(0, 0xDEADBEEF).U32(4, 1));
    pets.AddRow(ZrnRowBuilder(8).U32(0, 0xDEADBEEF).U32(4, 2));
    m_kRoot.Write("ResSystem/PupMain.zrn", pets);
    // Before the load the lookup gives an empty row, the same answer as for an unknown id.
    EXPECT_FALSE(FindPupMainRow(0xDEADBEEF));
    ASSERT_TRUE(PetMainTab::Load("ResSystem/PupMain.zrn"));
    EXPECT_EQ(FindPupMainRow(0xDEADBEEF).U32(4), 1u);
    EXPECT_FALSE(FindPupMainRow(0));
}

} // namespace
