// The game screen's table look-ups over small tables of our own writer, and its value
// helpers.

#include "game/GameLookups.h"

#include "data/DataFileCheckList.h"
#include "data/ItemTables.h"
#include "data/SmallIdTables.h"
#include "data/WorldTables.h"
#include "engine/core/NiPoint3.h"
#include "tests/support/TestDataRoot.h"
#include "tools/zrn/ZrnWriter.h"

#include <gtest/gtest.h>

namespace {

// Builds small tables row by row, saves them under the test's data root and loads them through the
// real table classes, so that the look-ups run over bytes the test chose. The loaded tables live
// in singletons that outlast a test, so TearDown releases the ones the tests load, and SetUp
// resets the shared check list before the next load. The helper tests at the end need no table and
// therefore do without this fixture.
class GameLookupsTest : public ::testing::Test {
protected:
    void SetUp() override { DataFileCheckList::Instance().Reset(); }
    void TearDown() override {
        ColorInfoTable::ReleaseInstance();
        DamageEffectTab::ReleaseInstance();
        AbnormalStateInfoTab::ReleaseInstance();
        SubAbStateInfoTab::ReleaseInstance();
    }
    // Saves and loads in one step, with the table id taken from the class. A failed ASSERT_TRUE
    // leaves this function but not the calling test, so the look-ups after it still run and fail
    // too.
    template <class Tab> void Write(const char* file, const std::vector<ZrnRowBuilder>& rows) {
        ZrnWriter writer(Tab::kTableId);
        for (const ZrnRowBuilder& row : rows) {
            writer.AddRow(row);
        }
        m_kData.WriteBytes(std::string("ResSystem/") + file, writer.Build());
        ASSERT_TRUE(Tab::Load(std::string("ResSystem/") + file));
    }
    TestDataRoot m_kData{"game_lookups"};
};

TEST_F(GameLookupsTest, ColorInfoRowsAndMagentaBeyondTheTable) {
    // Has to come before Write, because the table then stays loaded until TearDown.
    EXPECT_EQ(GetColorInfo(0), kMissingColor) << "no table loaded";
    std::vector<ZrnRowBuilder> rows;
    for (std::uint8_t i = 0; i < ColorInfoTable::kColorCount; ++i) {
        // Row 3 holds 3, 6 and 7 at offsets 4 to 6, which become the first three colour parts; the
        // 255 expected below is not in the row.
        rows.push_back(ZrnRowBuilder(8).U8(4, i).U8(5, static_cast<std::uint8_t>(i * 2)).U8(6, 7));
    }
    Write<ColorInfoTable>("ColorInfo.zrn", rows);
    EXPECT_EQ(GetColorInfo(3), (GameColor{3, 6, 7, 255}));
    EXPECT_EQ(GetColorInfo(54), (GameColor{54, 108, 7, 255}));
    EXPECT_EQ(GetColorInfo(55), kMissingColor);
    // The largest index checks that a huge value is not wrapped round into the table.
    EXPECT_EQ(GetColorInfo(0xFFFFFFFF), kMissingColor);
}

TEST_F(GameLookupsTest, ScansMatchTheirKeyFieldsAndRefuseEmptyNames) {
    // Two rows share a name and differ in the byte at 38, so a match needs both. The third row has
    // an empty name, which a plain text comparison would find for an empty search.
    Write<DamageEffectTab>("DamageEffect.zrn",
                           {ZrnRowBuilder(40).U16(0, 1).Text(6, 32, "Slash").U8(38, 0),
                            ZrnRowBuilder(40).U16(0, 2).Text(6, 32, "Slash").U8(38, 2),
                            ZrnRowBuilder(40).U16(0, 3).Text(6, 32, "").U8(38, 0)});
    EXPECT_EQ(FindDamageEffect("Slash", 2).U16(0), 2);
    EXPECT_EQ(FindDamageEffect("Slash", 0).U16(0), 1);
    EXPECT_FALSE(FindDamageEffect("Slash", 1));
    EXPECT_FALSE(FindDamageEffect("", 0)) << "an empty name never matches the empty row";
    EXPECT_FALSE(FindDamageEffect("Slas", 0));
    EXPECT_EQ(GetDamageEffectCount(), 3u);

    // 0x10007 cut to 16 bits is 7, so key 7 finds the row with id 5, while GetAbState goes by the
    // id at offset 0.
    Write<AbnormalStateInfoTab>("AbState.zrn", {ZrnRowBuilder(40).U16(0, 5).U32(34, 0x10007),
                                                ZrnRowBuilder(40).U16(0, 6).U32(34, 8)});
    EXPECT_EQ(FindAbStateByKey(7).U16(0), 5) << "the key field is compared as 16 bits";
    EXPECT_EQ(GetAbState(6).U32(34), 8u);
    EXPECT_FALSE(GetAbState(9));

    Write<SubAbStateInfoTab>("SubAbState.zrn", {ZrnRowBuilder(40).U16(0, 1).Text(2, 32, "Stun")});
    EXPECT_EQ(FindSubAbStateByName("Stun").U16(0), 1);
    EXPECT_FALSE(FindSubAbStateByName(""));
    EXPECT_EQ(GetSubAbStateCount(), 1u);
    EXPECT_EQ(GetMobViewInfoCount(), 0u) << "a table not loaded counts 0";
}

TEST(GameHelpers, ClassLinesFollowTheLowByte) {
    // The cases sit on the edges of the lines: 5 still belongs to base 1 and 6 starts its own. 28
    // belongs to base 0 and not to 26, and 0x105 counts as 5.
    struct Case {
        std::uint32_t m_uiClass, m_uiBase;
        bool m_bResult;
    } const cases[] = {{0, 0, false},     {0, 1, false},   {1, 1, true},     {5, 1, true},
                       {6, 1, false},     {6, 6, true},    {15, 11, true},   {20, 16, true},
                       {25, 21, true},    {26, 26, true},  {27, 26, true},   {28, 0, true},
                       {28, 26, false},   {255, 0, true},  {0x105, 1, true}, {0x100, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsClassOfBase(c.m_uiClass, c.m_uiBase), c.m_bResult)
            << c.m_uiClass << " of " << c.m_uiBase;
    }
}

TEST(GameHelpers, ShortNamesAndSixteenByteNamesAreCutOrRefused) {
    // Filled beforehand so that a refused text can be seen to leave the old name in place.
    CharName name = MakeCharName("Keep");
    EXPECT_FALSE(CharNameFromShortText("abcdefghijklmnopqrs", name)) << "19 characters";
    EXPECT_EQ(CharNameText(name), "Keep");
    EXPECT_TRUE(CharNameFromShortText("abcdefghijklmnopqr", name));
    EXPECT_EQ(CharNameText(name), "abcdefghijklmnopqr");
    EXPECT_EQ(name[18], 0);
    EXPECT_EQ(name[19], 0);

    Name16 pet;
    // The text has 18 characters and is cut to 16.
    pet.Set("Whiskers-the-third");
    EXPECT_EQ(pet.Text(), "Whiskers-the-thi");
    pet.Set("Rex");
    EXPECT_EQ(pet.Text(), "Rex");
    // Byte 5 held the e of Whiskers before, so a Set that copied just the new letters would leave
    // it there.
    EXPECT_EQ(pet.m_aucBytes[5], 0) << "the rest is zero-filled again";

    EXPECT_FLOAT_EQ(LengthSquared(NiPoint3(1.0f, 2.0f, 3.0f)), 14.0f);
    // Pairs of an input and the kind expected for it; the neighbours 9, 10 and 11 give three
    // different kinds.
    const std::uint32_t kinds[][2] = {{9, 0}, {21, 0}, {10, 2}, {0, 1}, {11, 1}};
    for (const auto& kind : kinds) {
        EXPECT_EQ(GetGatherKind(kind[0]), kind[1]) << kind[0];
    }
}

} // namespace
