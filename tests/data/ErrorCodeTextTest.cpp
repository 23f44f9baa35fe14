/*
 * Tests the lookup from a 16-bit error code to the text shown for it, which comes from a fixed
 * string, a row in one of three text tables, a row used as a format, or a generic fallback. The
 * fixture writes small tables into a private data root and loads them, so an expected text can be
 * traced to a row written here. The tables, the SingleDataTable constants and the item name hook
 * are process-wide, so they are put back after each test. The last test needs no tables and walks
 * the code-to-row mapping itself.
 */
#include "data/ErrorCodeText.h"

#include "data/DataServices.h"
#include "data/SingleDataTable.h"
#include "tests/data/TextTableFiles.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class ErrorCodeTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No row is written for code 68, which is what gives it the empty text in
        // TableRowsAndSharedTexts.
        m_kRoot.Write("ResSystem/TextData.zrn",
                      MakeTextTable({{kGenericErrorTextId, "Failed"},
                                     {kErrorCodeTextIdBase + 66, "code 66"},
                                     {kErrorCodeTextIdBase + 1793, "shared 1793"}}));
        m_kRoot.Write("ResSystem/TextData2.zrn",
                      MakeTextTable({{kErrorCodeTextIdBase + 844, "shared 844"}}));
        m_kRoot.Write(
            "ResSystem/TextData3.zrn",
            MakeTextTable({{kErrorCodeTextIdBase + kLimitRandomOptionCode, "At most %d options"},
                           {kErrorCodeTextIdBase + kMixMinUpgradeCode, "%s needs %d"},
                           {kErrorCodeTextIdBase + kAddMixItemCode, "Needs [%s]"},
                           {kErrorCodeTextIdBase + 1242, "code 1242"}}));
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem/TextData3.zrn"));
        // Constants left by another test in the same process would otherwise appear in the
        // formatted texts.
        SingleDataTable::Clear();
    }
    void TearDown() override {
        // Assigning a default object drops the item name hook that the format test installs.
        GetDataServices() = DataServices();
        SingleDataTable::Clear();
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
    }
    DataTestRoot m_kRoot;
};

TEST_F(ErrorCodeTextTest, FixedRowsAndTheGenericFormat) {
    EXPECT_STREQ(GetErrorCodeText(67), "DB error");
    EXPECT_STREQ(GetErrorCodeText(70), "DB error");
    // These codes have an empty text of their own, so they must not fall through to the generic
    // "Failed: N".
    for (std::uint16_t code : {1822, 3275, 5313, 5314, 5315, 7009}) {
        EXPECT_STREQ(GetErrorCodeText(code), "") << code;
    }
    EXPECT_STREQ(GetErrorCodeText(1), "Failed: 1");
    EXPECT_STREQ(GetErrorCodeText(65535), "Failed: 65535");
    EXPECT_STREQ(GetErrorCodeText(0), "Failed: 0");
}

TEST_F(ErrorCodeTextTest, TableRowsAndSharedTexts) {
    EXPECT_STREQ(GetErrorCodeText(66), "code 66");
    EXPECT_STREQ(GetErrorCodeText(1242), "code 1242");
    EXPECT_STREQ(GetErrorCodeText(844), "shared 844");
    // 8196 leads to the row written for 844 in the second table, and 12585 to the one for 1793 in
    // the first.
    EXPECT_STREQ(GetErrorCodeText(8196), "shared 844");
    EXPECT_STREQ(GetErrorCodeText(12585), "shared 1793");
    // A listed code whose row the data lacks shows the empty text, not the generic one.
    EXPECT_STREQ(GetErrorCodeText(68), "");
}

TEST_F(ErrorCodeTextTest, FormatRowsTakeGameConstantsAndTheItemName) {
    ZrnWriter single(SingleDataTable::kTableId);
    single.SetRowSize(SingleDataTable::kRowSize);
    // A row is a 32-byte name followed by a u16 value, 34 bytes in all. The minimum upgrade
    // constant gets no row here, hence the 0 in its text below.
    single.AddRow(ZrnRowBuilder(34).Text(0, 32, "LimitRandomOption").U16(32, 4));
    single.AddRow(ZrnRowBuilder(34).Text(0, 32, "AddMixItem").U16(32, 1234));
    m_kRoot.Write("ResSystem/SingleData.zrn", single);
    ASSERT_TRUE(SingleDataTable::Load("ResSystem/SingleData.zrn"));

    EXPECT_STREQ(GetErrorCodeText(kLimitRandomOptionCode), "At most 4 options");
    // The data's format asks for a text first: the unmatched conversion stays literal.
    EXPECT_STREQ(GetErrorCodeText(kMixMinUpgradeCode), "%s needs 0");
    EXPECT_STREQ(GetErrorCodeText(kAddMixItemCode), "Needs []") << "no item model installed";
    GetDataServices().m_kItemNameById = [](std::uint16_t id) {
        return id == 1234 ? std::string("Mix Stone") : std::string();
    };
    EXPECT_STREQ(GetErrorCodeText(kAddMixItemCode), "Needs [Mix Stone]");
}

TEST(ErrorCodeTextRows, EveryListedCodeHasOneRowAndTheCountsMatch) {
    std::size_t perTable[4] = {};
    std::set<std::uint32_t> ids;
    // The counter is wider than the code: a 16-bit one would wrap from 65535 to 0 and the loop
    // would not end.
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        ErrorCodeTextRef ref;
        if (FindErrorCodeText(static_cast<std::uint16_t>(code), ref)) {
            ASSERT_GE(ref.m_ucTable, 1);
            ASSERT_LE(ref.m_ucTable, 3);
            ++perTable[ref.m_ucTable];
            // The table number is folded in so that equal text ids of different tables stay apart:
            // id 5 becomes 1000005 in table 1 and 2000005 in table 2.
            ids.insert(ref.m_uiTextId + 1000000u * ref.m_ucTable);
        }
    }
    EXPECT_EQ(perTable[1], 115u);
    EXPECT_EQ(perTable[2], 304u);
    EXPECT_EQ(perTable[3], 53u);
    // 472 looked-up codes, 2 fixed texts and 6 empty ones: 480 codes with a text. The
    // 61 groups fold 155 codes into 61 rows, leaving 378 distinct rows.
    EXPECT_EQ(perTable[1] + perTable[2] + perTable[3] + 2 + 6, 480u);
    EXPECT_EQ(ids.size(), 472u - 155u + 61u);
}

} // namespace
