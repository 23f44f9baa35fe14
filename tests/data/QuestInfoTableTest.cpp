/*
 * Checks how a quest table is filled from a binary file image and then queried by index, by quest
 * id and by NPC. One small image with three rows serves as the good input, and the failure cases
 * are damaged copies of it. The later tests build their rows through LoadQuests and look at the
 * NPC index and at quest names, which are read through the dialogue reader handed to the table's
 * constructor. A table given no reader still loads, but has no names.
 */
#include "data/QuestInfoTable.h"
#include "data/CDataReader.h"
#include "tests/data/DataTestFiles.h"
#include "tests/data/QuestFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The texts differ in length and the middle row has two empty ones, so a wrong offset or length
// shows up as a wrong text. Rows keep the order they are added in, which is why index 2 is quest
// 103.
std::vector<std::uint8_t> ThreeTextFile() {
    QuestDataWriter writer;
    writer.AddRow(QuestRow(101).Builder(), "alpha", "be", "gamma!");
    writer.AddRow(QuestRow(102).Builder(), "", "x", "");
    writer.AddRow(QuestRow(103).Builder(), "last A", "last B", "last C");
    return writer.Build();
}

class QuestInfoModes : public ::testing::TestWithParam<int> {};

TEST_P(QuestInfoModes, RowsTextsAndSizesAreTheSameInBothModes) {
    const std::vector<std::uint8_t> bytes = ThreeTextFile();
    QuestInfoTable table(nullptr);
    ASSERT_TRUE(table.LoadFromMemory(bytes.data(), bytes.size(), GetParam()));
    EXPECT_EQ(table.GetErrorCode(), QuestInfoTable::kErrorNone);
    ASSERT_EQ(table.GetCount(), 3u);
    // With three rows the last valid index is 2; an index equal to the count gives null.
    EXPECT_EQ(table.GetByIndex(3), nullptr);

    const QuestInfoRow* first = table.GetByIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTextA(), "alpha");
    EXPECT_EQ(first->GetTextB(), "be");
    EXPECT_EQ(first->GetTextC(), "gamma!");
    // A row's total size is its fixed part of 680 bytes plus the lengths of its three texts, here
    // 693.
    EXPECT_EQ(first->GetTotalSize(), 680u + 5 + 2 + 6);
    // The 32-bit text places hold offsets from the row, never addresses.
    EXPECT_EQ(first->U32(QuestInfoRow::kTextAPlaceOffset), 680u);
    // The texts follow each other without terminators: A starts at 680 and takes 5 bytes, so B
    // starts at 685 and, 2 bytes later, C at 687.
    EXPECT_EQ(first->U32(QuestInfoRow::kTextBPlaceOffset), 685u);
    EXPECT_EQ(first->U32(QuestInfoRow::kTextCPlaceOffset), 687u);

    const QuestInfoRow* last = table.Find(103);
    ASSERT_NE(last, nullptr);
    // Comparing pointers shows that both lookups hand out the same row object, not equal copies.
    EXPECT_EQ(last, table.GetByIndex(2));
    // The last row's text C ends exactly at the end of the file.
    EXPECT_EQ(last->GetTextC(), "last C");
    // Text B must be found although the text A before it takes no bytes.
    EXPECT_EQ(table.Find(102)->GetTextB(), "x");
    EXPECT_EQ(table.Find(104), nullptr);
}

INSTANTIATE_TEST_SUITE_P(QuestInfoTable, QuestInfoModes,
                         ::testing::Values(QuestInfoTable::kLoadByRow, QuestInfoTable::kLoadWhole));

TEST(QuestInfoTable, LoadFailuresKeepTheirErrorCodeAndLeaveNothing) {
    const std::vector<std::uint8_t> good = ThreeTextFile();
    std::vector<std::uint8_t> version5 = good;
    // The first header byte carries the version; the byte at offset 2 carries the row count, which
    // the next case raises from 3 to 4 without adding a row.
    version5[0] = 5;
    std::vector<std::uint8_t> moreRowsThanFile = good;
    moreRowsThanFile[2] = 4;
    // Keeps the 4 header bytes and 600 of the first row's 680 fixed bytes.
    const std::vector<std::uint8_t> cutInFixedPart(good.begin(), good.begin() + 4 + 600);
    // The start works out to good.begin(), so the copy lacks just the final byte, the last
    // character of "last C".
    const std::vector<std::uint8_t> cutInLastText(good.end() - good.size(), good.end() - 1);
    // A text length that runs past the end of the file.
    std::vector<std::uint8_t> hugeText = good;
    // Two bytes of 0xFF make the first row's text A at least 65535 bytes long, while the whole
    // image is only about 2 KB.
    hugeText[4 + QuestInfoRow::kTextALengthOffset] = 0xFF;
    hugeText[4 + QuestInfoRow::kTextALengthOffset + 1] = 0xFF;

    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int error;
    } cases[] = {
        {"empty", {}, QuestInfoTable::kErrorHeader},
        {"three bytes", {6, 0, 1}, QuestInfoTable::kErrorHeader},
        {"version 5", version5, QuestInfoTable::kErrorVersion},
        {"four rows announced", moreRowsThanFile, QuestInfoTable::kErrorRow},
        {"fixed part cut", cutInFixedPart, QuestInfoTable::kErrorRow},
        {"last text cut", cutInLastText, QuestInfoTable::kErrorRow},
        {"text past the end", hugeText, QuestInfoTable::kErrorRow},
    };
    for (const auto& c : cases) {
        for (int mode : {QuestInfoTable::kLoadByRow, QuestInfoTable::kLoadWhole}) {
            QuestInfoTable table(nullptr);
            // The good image goes in first, so the checks below prove that a failed load drops
            // rows already held. On a fresh table they would pass without proving that.
            ASSERT_TRUE(table.LoadFromMemory(good.data(), good.size(), mode));
            EXPECT_FALSE(table.LoadFromMemory(c.bytes.data(), c.bytes.size(), mode)) << c.name;
            EXPECT_EQ(table.GetErrorCode(), c.error) << c.name;
            EXPECT_EQ(table.GetCount(), 0u) << c.name;
            EXPECT_EQ(table.GetByIndex(0), nullptr) << c.name;
            EXPECT_EQ(table.Find(101), nullptr) << c.name;
            std::vector<const QuestInfoRow*> rows;
            // The good rows have no start NPC and so were indexed under 0xFFFF; a false result
            // shows that the NPC index was emptied along with the rows.
            EXPECT_FALSE(table.GetNpcQuestRows(0xFFFF, rows)) << c.name;
        }
    }
}

TEST(QuestInfoTable, LoadsFromTheDataFolderAndReportsAMissingFile) {
    DataTestRoot root;
    QuestInfoTable table(nullptr);
    // A table that was never loaded reports the open error, the same code as for a missing file.
    EXPECT_EQ(table.GetErrorCode(), QuestInfoTable::kErrorOpen) << "before any load";
    EXPECT_FALSE(table.Load("ResSystem\\QuestData.zrn", QuestInfoTable::kLoadWhole));
    EXPECT_EQ(table.GetErrorCode(), QuestInfoTable::kErrorOpen);

    // The file is stored under another letter case and with a forward slash, so the load below
    // succeeds only if the path lookup evens out both.
    root.WriteBytes("ResSystem/QUESTDATA.ZRN", ThreeTextFile());
    ASSERT_TRUE(table.Load("ResSystem\\QuestData.zrn", QuestInfoTable::kLoadWhole));
    EXPECT_EQ(table.GetCount(), 3u);
    // Mode 2 is neither of the two load modes. It is refused before the old rows are dropped,
    // unlike a load that fails on bad data.
    EXPECT_FALSE(table.Load("ResSystem\\QuestData.zrn", 2)) << "unknown mode";
    EXPECT_EQ(table.GetCount(), 3u) << "an unknown mode changes nothing";
}

// A row is filed under its start NPC and also under the target of each used report or visit goal.
// The target of a kill goal is no NPC for the index, even when its number equals one.
TEST(QuestInfoTable, NpcIndexTakesStartNpcsAndReportAndVisitGoals) {
    QuestInfoTable table(nullptr);
    ASSERT_TRUE(
        LoadQuests(table, {
                              QuestRow(1).StartNpc(500),
                              QuestRow(2), // no start NPC: indexed under 0xFFFF
                              QuestRow(3)
                                  .StartNpc(500)
                                  .Goal(0, QuestInfoRow::kGoalVisit, 600, 1)
                                  .Goal(1, QuestInfoRow::kGoalVisit, 600, 1),
                              QuestRow(4)
                                  .Goal(0, QuestInfoRow::kGoalKill, 500, 3)
                                  .Goal(2, QuestInfoRow::kGoalReport, 700, 0),
                              QuestRow(5).Goal(0, QuestInfoRow::kGoalReport, 800, 0, /*used*/ 0),
                          }));
    const auto questsOf = [&table](std::uint16_t npc) {
        std::vector<const QuestInfoRow*> rows;
        const bool found = table.GetNpcQuestRows(npc, rows);
        std::vector<std::uint16_t> ids;
        for (const QuestInfoRow* row : rows) {
            ids.push_back(row->GetQuestId());
        }
        // For a vector that starts empty, the return value is true exactly when at least one row
        // was added.
        EXPECT_EQ(found, !ids.empty());
        return ids;
    };
    // Quest 4 is missing here although its kill goal has target 500.
    EXPECT_EQ(questsOf(500), (std::vector<std::uint16_t>{1, 3}));
    // Quest 4 is listed here for want of a start NPC and again under 700 for its report goal.
    EXPECT_EQ(questsOf(0xFFFF), (std::vector<std::uint16_t>{2, 4, 5}));
    // The index does not merge duplicates, so a caller that needs each quest once has to filter
    // the result.
    EXPECT_EQ(questsOf(600), (std::vector<std::uint16_t>{3, 3})) << "two visit goals, twice";
    EXPECT_EQ(questsOf(700), (std::vector<std::uint16_t>{4}));
    EXPECT_TRUE(questsOf(800).empty()) << "an unused goal is not indexed";

    // Starts with one null entry; quests 1 and 3 are added behind it, which makes three.
    std::vector<const QuestInfoRow*> rows(1, nullptr);
    table.GetNpcQuestRows(500, rows);
    EXPECT_EQ(rows.size(), 3u) << "rows are appended";
}

TEST(QuestInfoTable, QuestNamesComeFromTheDialogueTable) {
    ZrnWriter dialog(1);
    // Id 7 appears twice with different texts, to show which row wins, and id 8 is left out for
    // the failed lookup below.
    for (const auto& [id, text] : std::vector<std::pair<std::uint32_t, std::string>>{
             {7, "First quest"}, {9, "Second"}, {7, "shadowed"}}) {
        ZrnRowBuilder row(4);
        row.U32(0, id).Text(4, text.size() + 1, text);
        dialog.AddRow(row);
    }
    const std::vector<std::uint8_t> dialogBytes = dialog.Build();
    CDataReader reader;
    ASSERT_TRUE(reader.LoadFromMemory(dialogBytes.data(), dialogBytes.size(), ""));

    // The table is given the reader's address. The reader is declared first, so it is destroyed
    // after the table.
    QuestInfoTable table(&reader);
    ASSERT_TRUE(LoadQuests(table, {QuestRow(1).NameDialog(7), QuestRow(2).NameDialog(8)}));
    EXPECT_EQ(table.GetQuestName(1), "First quest") << "the first matching row";
    EXPECT_EQ(table.GetQuestName(2), "") << "no dialogue with that id";
    EXPECT_EQ(table.GetQuestName(3), "") << "no quest row";
    EXPECT_EQ(table.FindDialogText(9), "Second");

    QuestInfoTable withoutDialog(nullptr);
    ASSERT_TRUE(LoadQuests(withoutDialog, {QuestRow(1).NameDialog(7)}));
    EXPECT_EQ(withoutDialog.GetQuestName(1), "");
}

} // namespace
