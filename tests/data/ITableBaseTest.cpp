/*
 * Loads small table files through the table templates and checks what the one shared instance per
 * class then holds. A test writes a file under the fixture's data root, calls Load with its path
 * and reads rows through GetInstance. Two local classes cover tables with and without an id index.
 * Instances and the release log are static and can outlive a test, so the fixture releases its
 * tables after each one.
 */
#include "data/ITableBase.h"

#include "data/ActionViewTable.h"
#include "data/SmallIdTables.h"
#include "tests/data/DataTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both OnRelease overrides append here, so the order of the entries is the order of release. The
// log lives as long as the program.
std::vector<std::string>& ReleaseLog() {
    static std::vector<std::string> log;
    return log;
}

class PlainTab : public ITableBase<DataRow, PlainTab> {
public:
    static bool Load(std::string_view path) { return LoadTable(path, 44); }
    void OnRelease() override { ReleaseLog().push_back("plain"); }
};

class IdTab : public IIDTableBase<DataRow, IdTab> {
public:
    static bool Load(std::string_view path) { return LoadTable(path, 1193); }
    void OnRelease() override { ReleaseLog().push_back("id"); }
};

class ITableBaseTest : public ::testing::Test {
protected:
    // ActionViewLookupsBeforeLoadingFindNothing needs to start without an instance, so a table
    // class that a test here loads must also be released here.
    void TearDown() override {
        PlainTab::ReleaseInstance();
        IdTab::ReleaseInstance();
        ActionViewTable::ReleaseInstance();
        AttendRewardTab::ReleaseInstance();
        ColorInfoTable::ReleaseInstance();
    }
    DataTestRoot m_kRoot;
};

TEST_F(ITableBaseTest, IdIndexCoversIdsUpToTheLargest) {
    m_kRoot.Write("ResSystem/MobInfo.zrn", MakeIdTable(1193, {7, 3}));
    ASSERT_TRUE(IdTab::Load("ResSystem\\MobInfo.zrn"));
    const IdTab* table = IdTab::GetInstance();
    ASSERT_NE(table, nullptr);
    // The index has one cell for each id from 0 to the largest: ids 7 and 3 need 7 + 1 = 8 cells.
    EXPECT_EQ(table->GetIndexSize(), 8u);
    EXPECT_EQ(table->GetLargestId(), 7u);
    EXPECT_EQ(table->GetFilePath(), "ResSystem\\MobInfo.zrn");
    for (unsigned id : {0u, 1u, 2u, 4u, 5u, 6u, 8u, 100u, 0xFFFEu, 0xFFFFu}) {
        EXPECT_FALSE(table->GetRowById(static_cast<unsigned short>(id))) << id;
    }
    EXPECT_TRUE(table->GetRowById(3).IsSameRow(table->GetRow(1)));
    EXPECT_TRUE(table->GetRowById(7).IsSameRow(table->GetRow(0)));
}

// Rows 0 and 2 share id 5 and the lookup must give row 2. The value at offset 2 confirms it by
// content as well as by position.
TEST_F(ITableBaseTest, DuplicateIdsTakeTheLaterRow) {
    m_kRoot.Write("ResSystem/MobInfo.zrn", MakeIdTable(1193, {5, 1, 5}));
    ASSERT_TRUE(IdTab::Load("ResSystem/MobInfo.zrn"));
    EXPECT_TRUE(IdTab::GetInstance()->GetRowById(5).IsSameRow(IdTab::GetInstance()->GetRow(2)));
    EXPECT_EQ(IdTab::GetInstance()->GetRowById(5).U32(2), 2u);
}

TEST_F(ITableBaseTest, RowWithIdFFFFIsIndexedButNeverFound) {
    m_kRoot.Write("ResSystem/MobInfo.zrn", MakeIdTable(1193, {0xFFFF, 2}));
    ASSERT_TRUE(IdTab::Load("ResSystem/MobInfo.zrn"));
    // 0xFFFF + 1 = 65536 cells, one more than 16 bits can count, so the size needs a wider type.
    EXPECT_EQ(IdTab::GetInstance()->GetIndexSize(), 65536u);
    EXPECT_FALSE(IdTab::GetInstance()->GetRowById(0xFFFF));
    EXPECT_TRUE(IdTab::GetInstance()->GetRowById(2));
}

TEST_F(ITableBaseTest, IdTableWithoutRowsFailsAndKeepsNoOldIndex) {
    m_kRoot.Write("ResSystem/Full.zrn", MakeIdTable(1193, {1, 2}));
    m_kRoot.Write("ResSystem/Empty.zrn", MakeIdTable(1193, {}));
    ASSERT_TRUE(IdTab::Load("ResSystem/Full.zrn"));
    EXPECT_FALSE(IdTab::Load("ResSystem/Empty.zrn"));
    // The instance of the first load survives the failed one, so it can be dereferenced, but ids
    // of the old file must no longer resolve.
    EXPECT_FALSE(IdTab::GetInstance()->GetRowById(1));
    EXPECT_EQ(IdTab::GetInstance()->GetIndexSize(), 0u);
}

TEST_F(ITableBaseTest, FailedLoadsLeaveTheInstanceWithoutStaleRows) {
    m_kRoot.Write("ResSystem/Good.zrn", MakeIdTable(1193, {1, 2, 3}));
    m_kRoot.Write("ResSystem/Wrong.zrn", MakeIdTable(1194, {1}));
    ASSERT_TRUE(IdTab::Load("ResSystem/Good.zrn"));
    // Wrong table id: loaded but unindexed, path unchanged.
    EXPECT_FALSE(IdTab::Load("ResSystem/Wrong.zrn"));
    ASSERT_NE(IdTab::GetInstance(), nullptr);
    // One row instead of three: the old rows were already replaced when the load failed, so a
    // non-null instance is no proof of a successful load.
    EXPECT_EQ(IdTab::GetInstance()->GetRowCount(), 1u);
    EXPECT_FALSE(IdTab::GetInstance()->GetRowById(1));
    EXPECT_EQ(IdTab::GetInstance()->GetFilePath(), "ResSystem/Good.zrn");
    // Missing file: empty.
    EXPECT_FALSE(IdTab::Load("ResSystem/Missing.zrn"));
    EXPECT_EQ(IdTab::GetInstance()->GetRowCount(), 0u);
    EXPECT_FALSE(IdTab::GetInstance()->GetRowById(2));
    // A second load reuses the instance.
    IdTab* before = IdTab::GetInstance();
    ASSERT_TRUE(IdTab::Load("ResSystem/Good.zrn"));
    EXPECT_EQ(IdTab::GetInstance(), before);
    EXPECT_TRUE(IdTab::GetInstance()->GetRowById(3));
}

TEST_F(ITableBaseTest, PlainTablesIgnoreTheRowRecordSize) {
    ZrnWriter writer = MakeIdTable(44, {1, 2});
    writer.SetRowSize(300);
    m_kRoot.Write("ResSystem/Plain.zrn", writer);
    EXPECT_TRUE(PlainTab::Load("ResSystem/Plain.zrn"));
    EXPECT_EQ(PlainTab::GetInstance()->GetRowCount(), 2u);
    m_kRoot.Write("ResSystem/Empty.zrn", MakeIdTable(44, {}));
    EXPECT_TRUE(PlainTab::Load("ResSystem/Empty.zrn")) << "a plain table may be empty";
}

TEST_F(ITableBaseTest, ActionViewIdIsTheFirstByte) {
    ZrnWriter writer(ActionViewTable::kTableId);
    // Bytes 0 and 1 read together as a little-endian id would give 0x012A = 298, while the first
    // byte alone gives 42. The text starts at offset 1 and so has to repeat the 0x01.
    writer.AddRow(ZrnRowBuilder(33).U8(0, 0x2A).U8(1, 0x01).Text(1, 32, "\x01wave"));
    writer.AddRow(ZrnRowBuilder(33).U8(0, 3).Text(1, 32, "bow"));
    m_kRoot.Write("ResSystem/ActionViewInfo.zrn", writer);
    ASSERT_TRUE(ActionViewTable::Load("ResSystem/ActionViewInfo.zrn"));
    const ActionViewTable* table = ActionViewTable::GetInstance();
    EXPECT_EQ(table->GetIndexSize(), 43u);
    EXPECT_EQ(table->GetRowById(42).GetId(), 42);
    EXPECT_FALSE(table->GetRowById(298));
    EXPECT_EQ(FindActionViewByName("bow").GetId(), 3);
    EXPECT_FALSE(FindActionViewByName("bo"));
    EXPECT_FALSE(FindActionViewByName(""));
    EXPECT_EQ(GetActionViewCount(), 2u);
}

TEST_F(ITableBaseTest, ActionViewLookupsBeforeLoadingFindNothing) {
    EXPECT_EQ(GetActionViewCount(), 0u);
    EXPECT_FALSE(FindActionViewByName("bow"));
}

TEST_F(ITableBaseTest, ColorInfoNeedsExactly55Rows) {
    // All rows carry id 1, so the number of rows decides the result, not the number of distinct
    // ids. 54 and 56 test both sides of the limit.
    for (std::size_t rows : {54u, 55u, 56u}) {
        m_kRoot.Write("ResSystem/ColorInfo.zrn",
                      MakeIdTable(ColorInfoTable::kTableId, std::vector<std::uint16_t>(rows, 1)));
        EXPECT_EQ(ColorInfoTable::Load("ResSystem/ColorInfo.zrn"), rows == 55) << rows;
    }
}

TEST_F(ITableBaseTest, AttendRewardIdIsTheFirstByte) {
    // 0x0102 is stored low byte first as 02 01, so the first byte gives id 2.
    m_kRoot.Write("ResSystem/AttendReward.zrn", MakeIdTable(AttendRewardTab::kTableId, {0x0102}));
    ASSERT_TRUE(AttendRewardTab::Load("ResSystem/AttendReward.zrn"));
    EXPECT_TRUE(AttendRewardTab::GetInstance()->GetRowById(2));
    EXPECT_FALSE(AttendRewardTab::GetInstance()->GetRowById(0x0102));
}

TEST_F(ITableBaseTest, TablesAreReleasedNewestFirst) {
    m_kRoot.Write("ResSystem/A.zrn", MakeIdTable(44, {1}));
    m_kRoot.Write("ResSystem/B.zrn", MakeIdTable(1193, {1}));
    // Tables go first and the log is cleared after them, because this release may itself add
    // entries.
    ReleaseDataTables();
    ReleaseLog().clear();
    ASSERT_TRUE(PlainTab::Load("ResSystem/A.zrn"));
    ASSERT_TRUE(IdTab::Load("ResSystem/B.zrn"));
    // A repeated load reuses the instance and keeps its place in the release order. If it counted
    // as newest, the log would read plain, id.
    ASSERT_TRUE(PlainTab::Load("ResSystem/A.zrn"));
    ReleaseDataTables();
    EXPECT_EQ(ReleaseLog(), (std::vector<std::string>{"id", "plain"}));
    EXPECT_EQ(PlainTab::GetInstance(), nullptr);
    EXPECT_EQ(IdTab::GetInstance(), nullptr);
    ReleaseDataTables();
    EXPECT_EQ(ReleaseLog().size(), 2u);
}

} // namespace
