/*
 * Feeds department/command pairs to GameFrameWork::OnPacket and checks where each one ends up,
 * using both the table's own rows and a text extract of them. The extract's path comes from the
 * GAME_DISPATCH_TABLE variable, and without it the row-for-row test stops at its size check. The
 * fixture records Debug log lines and fills the text tables with one recognisable line per text
 * row. A test therefore learns which row ran from the log or from the last system message. The Lua
 * script manager, the tutorial and the account's character data are process-wide, so tests that
 * touch them put them back.
 */
#include "game/GameMessageTable.h"

#include "actors/ActorRecords.h"
#include "data/AccountCharData.h"
#include "game/GameFrameWork.h"
#include "game/ITask.h"
#include "platform/Log.h"
#include "script/LuaScriptMgr.h"
#include "script/Tutorial.h"
#include "tests/data/TextTableFiles.h"
#include "tests/support/TestVariable.h"

#include <gtest/gtest.h>

#include <lua5.2/lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One row of the table's text extract (tests/game/DispatchTable.txt).
struct DispatchFileRow {
    std::uint32_t uiDepartment = 0;
    std::uint32_t uiCommand = 0;
    std::string kKind;
    std::string kOperation; // handler and action rows
    std::string kTable;     // text rows
    std::uint32_t uiTextId = 0;
};

// Reads whitespace-separated fields: department, command, kind, then an operation for handler and
// action rows, or a table and id for text rows. A file that cannot be opened yields an empty
// vector, not an error, so callers that need rows must check the size.
std::vector<DispatchFileRow> ReadDispatchFile() {
    std::ifstream kIn(TestVariable("GAME_DISPATCH_TABLE"));
    std::vector<DispatchFileRow> kRows;
    std::string kLine;
    while (std::getline(kIn, kLine)) {
        if (kLine.empty() || kLine[0] == '#') {
            continue;
        }
        std::istringstream kFields(kLine);
        DispatchFileRow kRow;
        kFields >> kRow.uiDepartment >> kRow.uiCommand >> kRow.kKind;
        if (kRow.kKind == "handler" || kRow.kKind == "action") {
            kFields >> kRow.kOperation;
        } else if (kRow.kKind == "text") {
            std::string kId;
            kFields >> kRow.kTable >> kId;
            // The id is hexadecimal in the extract: "4AB3818E" becomes 0x4AB3818E. std::stoul
            // throws if the field holds no number, which ends the running test.
            kRow.uiTextId = static_cast<std::uint32_t>(std::stoul(kId, nullptr, 16));
        }
        kRows.push_back(kRow);
    }
    return kRows;
}

const char* DispatchKindName(GameMessageKind eKind) {
    switch (eKind) {
    case GameMessageKind::Handler:
        return "handler";
    case GameMessageKind::Action:
        return "action";
    case GameMessageKind::None:
        return "none";
    case GameMessageKind::Text:
        return "text";
    }
    // Reached only by a value outside the enumerators. The extract's kinds never equal "?" in a
    // correct file, so the comparison fails visibly.
    return "?";
}

// Gives an empty name for None, which equals the kTable that ReadDispatchFile leaves empty on rows
// that are not text.
const char* DispatchTableName(GameTextTable eTable) {
    switch (eTable) {
    case GameTextTable::TextData:
        return "TextData";
    case GameTextTable::TextData2:
        return "TextData2";
    case GameTextTable::TextData3:
        return "TextData3";
    case GameTextTable::None:
        break;
    }
    return "";
}

// A task that takes every message of one department.
class DispatchTakingTask : public ITask {
public:
    // The tests create this task with new and drop the pointer, so they rely on the ITask
    // constructor linking it into the tree whose root SetUp installs.
    explicit DispatchTakingTask(std::int32_t iDepartment) : m_iDepartment(iDepartment) {}
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t,
                  const void*) override {
        // Logged before the decision, so a test sees that the task was asked even when it does not
        // take the message.
        platform::Log(platform::LogLevel::Debug, "task saw %d/%d", iDepartment, iCommand);
        return iDepartment == m_iDepartment;
    }

private:
    std::int32_t m_iDepartment;
};

// Gives each test a root task, loaded text tables and a log recorder. Tests read results through
// OnPacket's return value, TakeLog and GetLastSystemMessage.
class GameMessageTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda captures this, so TearDown must put the previous sink back before the fixture
        // is destroyed. Only Debug lines are kept; other levels are swallowed during the test.
        m_kPreviousSink = platform::SetLogSink(
            [this](platform::LogLevel eLevel, std::string_view kText) {
                if (eLevel == platform::LogLevel::Debug) {
                    m_kLog.emplace_back(kText);
                }
            });
        m_spRoot = new ITask;
        ITask::SetRootTask(m_spRoot);
        std::vector<TextRowSpec> kTexts;
        std::vector<TextRowSpec> kTexts2;
        // Each text row's entry is "text " plus its id in decimal, so the message shown later
        // proves which id was looked up. Rows of TextData2 go to the second table and the others
        // to the first.
        for (const GameMessageRow& kRow : GameMessageTable::Rows()) {
            if (kRow.eKind == GameMessageKind::Text) {
                (kRow.eTable == GameTextTable::TextData2 ? kTexts2 : kTexts)
                    .push_back({kRow.uiTextId, "text " + std::to_string(kRow.uiTextId)});
            }
        }
        m_kRoot.Write("ResSystem/TextData.zrn", MakeTextTable(kTexts));
        m_kRoot.Write("ResSystem/TextData2.zrn", MakeTextTable(kTexts2));
        // A failed load is fatal here, and googletest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
    }
    void TearDown() override {
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        // The tree lets go of the root before the fixture drops its own reference to it.
        ITask::SetRootTask(nullptr);
        m_spRoot = nullptr;
        platform::SetLogSink(m_kPreviousSink);
    }
    // Empties the log as it returns it, so each call yields only the lines since the previous one.
    std::vector<std::string> TakeLog() { return std::exchange(m_kLog, {}); }

    DataTestRoot m_kRoot;
    platform::LogSink m_kPreviousSink;
    std::vector<std::string> m_kLog;
    NiPointer<ITask> m_spRoot;
    GameFrameWork m_kGame;
};

TEST_F(GameMessageTableTest, TableMatchesTheExtractRowForRow) {
    const std::vector<DispatchFileRow> kFile = ReadDispatchFile();
    // Fatal, because an empty extract would otherwise pass the loop below without comparing a row.
    ASSERT_EQ(kFile.size(), GameMessageTable::kRowCount) << "set GAME_DISPATCH_TABLE";
    std::map<std::uint32_t, std::uint32_t> kPerDepartment;
    for (const DispatchFileRow& kExpected : kFile) {
        SCOPED_TRACE(std::to_string(kExpected.uiDepartment) + "/" +
                     std::to_string(kExpected.uiCommand));
        ++kPerDepartment[kExpected.uiDepartment];
        const GameMessageRow* pkRow =
            GameMessageTable::Find(kExpected.uiDepartment, kExpected.uiCommand);
        ASSERT_NE(pkRow, nullptr);
        EXPECT_EQ(DispatchKindName(pkRow->eKind), kExpected.kKind);
        // A row without an operation has a null name, mapped to "" to match the empty field of the
        // extract. The next check requires a function pointer exactly when the extract names an
        // operation.
        EXPECT_EQ(pkRow->pcOperation ? pkRow->pcOperation : "", kExpected.kOperation);
        EXPECT_EQ(pkRow->pfnOperation != nullptr, !kExpected.kOperation.empty());
        EXPECT_EQ(DispatchTableName(pkRow->eTable), kExpected.kTable);
        EXPECT_EQ(pkRow->uiTextId, kExpected.uiTextId);
    }
    // The commands each department routes.
    const std::map<std::uint32_t, std::uint32_t> kCounts = {
        {2, 13},  {3, 4},   {4, 39},  {6, 19},  {7, 25},  {8, 53},  {9, 48},  {12, 51},
        {14, 22}, {15, 12}, {17, 11}, {18, 16}, {19, 25}, {20, 8},  {21, 17}, {22, 37},
        {23, 3},  {24, 3},  {25, 1},  {26, 15}, {27, 31}, {28, 3},  {29, 4},  {31, 5},
        {32, 3},  {35, 52}, {36, 8},  {37, 16}, {38, 3},  {41, 1},  {42, 4},  {44, 40},
        {45, 2},  {49, 6},  {51, 9},  {53, 5}};
    // Comparing whole maps also catches a department that is absent or extra. The counts add up to
    // 614, which must therefore equal kRowCount.
    EXPECT_EQ(kPerDepartment, kCounts);
}

// The operations still waiting for their department's handlers; every other operation is
// built and logs, if anything, under its own name.
const std::set<std::string> kDispatchPendingOperations = {
#define GAME_PENDING(operation) #operation,
#include "game/GameMessagePending.inc"
#undef GAME_PENDING
};

// Every department's handlers are built: no operation of the table only logs.
TEST(GameMessagePendingTest, NoOperationWaits) {
    // googletest evaluates the streamed part only when the check fails, so begin() is not
    // dereferenced on an empty set.
    EXPECT_TRUE(kDispatchPendingOperations.empty()) << *kDispatchPendingOperations.begin() << " still waits";
}

TEST_F(GameMessageTableTest, EveryRowReachesItsOwnOperationOrInlineCase) {
    const std::uint8_t aucPayload[4] = {1, 2, 3, 4};
    // The loop runs real operations on a payload of 1, 2, 3, 4, and some write into the character
    // record shared by the process. The copy is written back at the end.
    const CharBaseRecord kBaseBefore = AccountCharData::Instance().GetMyCharInfo();
    for (const DispatchFileRow& kRow : ReadDispatchFile()) {
        SCOPED_TRACE(std::to_string(kRow.uiDepartment) + "/" + std::to_string(kRow.uiCommand));
        // The kingdom-quest member list answers 0 while its three windows are missing.
        const bool bMemberList = kRow.uiDepartment == 22 && kRow.uiCommand == 50;
        EXPECT_EQ(m_kGame.OnPacket(kRow.uiDepartment, kRow.uiCommand, 4, aucPayload), bMemberList ? 0 : 4);
        const std::vector<std::string> kLog = TakeLog();
        // A row may load a script or move the tutorial on; clearing both keeps one row's effects
        // out of the next.
        GetLuaScriptMgr()->RemoveAll();
        Tutorial::GetInstance()->Reset();
        if (kDispatchPendingOperations.count(kRow.kOperation)) {
            EXPECT_EQ(kLog, (std::vector<std::string>{kRow.kOperation +
                                                      ": 4 bytes, not handled yet"}));
        } else if (!kRow.kOperation.empty()) {
            for (const std::string& kLine : kLog) {
                // rfind with position 0 matches only at the start of the line. An operation that
                // logs nothing passes, but a line under another operation's name fails.
                EXPECT_EQ(kLine.rfind(kRow.kOperation + ":", 0), 0u) << kLine;
            }
        } else if (kRow.kKind == "text") {
            EXPECT_TRUE(kLog.empty());
            EXPECT_EQ(m_kGame.GetLastSystemMessage(), "text " + std::to_string(kRow.uiTextId));
        } else {
            EXPECT_TRUE(kLog.empty());
        }
    }
    // An empty message still reaches its handler.
    EXPECT_EQ(m_kGame.OnPacket(35, 4, 0, nullptr), 0);
    // A null body of length 0 gets as far as the handler's own length check, which logs the drop.
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"On_NC_MINIHOUSE_CREATE_ACK: 0 bytes do not hold its layout, dropped"}));
    AccountCharData::Instance().GetMyCharInfo() = kBaseBefore;
}

TEST_F(GameMessageTableTest, ALeaveRefusalReportsALaterLossOfTheZoneAgain) {
    m_kGame.SetLeaving(true);
    // The flag is set by hand first, and an empty 3/21 is enough to clear it.
    EXPECT_EQ(m_kGame.OnPacket(3, 21, 0, nullptr), 0);
    EXPECT_FALSE(m_kGame.IsLeaving());
}

TEST_F(GameMessageTableTest, BuiltActionsTakeWholeBodiesAndDropShortOnes) {
    CharBaseRecord& kBase = AccountCharData::Instance().GetMyCharInfo();
    const CharBaseRecord kBaseBefore = kBase;
    // 7 is a marker: if the short body were partly copied, it would change.
    kBase.SetU32(54, 7);
    const std::uint8_t aucValue[4] = {0x78, 0x56, 0x34, 0x12};
    // The result is the length passed in even when the body is dropped, so the log and the record
    // tell a drop from a success.
    EXPECT_EQ(m_kGame.OnPacket(4, 111, 3, aucValue), 3);
    EXPECT_EQ(kBase.U32(54), 7u) << "a short body changes nothing";
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "On_NC_CHAR_CHARINFO54_CMD: 3 bytes do not hold its layout, dropped"}));
    EXPECT_EQ(m_kGame.OnPacket(4, 111, 4, aucValue), 4);
    // The four bytes are read little-endian: 78 56 34 12 gives 0x12345678.
    EXPECT_EQ(kBase.U32(54), 0x12345678u);
    kBase = kBaseBefore;

    // Single records shorter than their layout are dropped before any look-up.
    const std::vector<std::uint8_t> kShort(MoverRecord::kSize - 1, 0);
    struct Case {
        std::uint32_t uiCommand;
        std::int32_t iLength;
        const char* pcOperation;
    };
    for (const Case& kCase : {Case{26, MoverRecord::kSize - 1, "On_NC_BRIEFINFO_MOVER_CMD"},
                              Case{28, PetRecord::kSize - 1, "On_NC_BRIEFINFO_PET_CMD"}}) {
        // Each length is one byte below the record's size, the largest body that must still be
        // refused.
        EXPECT_EQ(m_kGame.OnPacket(7, kCase.uiCommand, kCase.iLength, kShort.data()),
                  kCase.iLength);
        EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                                 std::string(kCase.pcOperation) + ": " +
                                 std::to_string(kCase.iLength) +
                                 " bytes do not hold its layout, dropped"}));
    }
}

TEST_F(GameMessageTableTest, TheTutorialStepLoadsTheScriptFirstAndCallsUpdateStep) {
    // The script appends every call to one global string, so the string shows both the number and
    // the order of the calls.
    m_kRoot.WriteText(
        "LuaScript/Tutorial/Tutorial.script",
        "steps = '' function UpdateStep(kind, step) steps = steps .. kind .. step .. ';' end");
    LuaScriptMgr* pkManager = GetLuaScriptMgr();
    pkManager->RemoveAll();
    Tutorial::GetInstance()->Reset();
    EXPECT_EQ(m_kGame.OnPacket(4, 278, 0, nullptr), 0);
    EXPECT_EQ(pkManager->GetScript(LuaScriptMgr::TUTORIAL), nullptr) << "an empty body is dropped";
    // Discards the line logged for the dropped empty body.
    TakeLog();
    const std::uint8_t aucSeven[1] = {7};
    const std::uint8_t aucNine[1] = {9};
    EXPECT_EQ(m_kGame.OnPacket(4, 278, 1, aucSeven), 1);
    EXPECT_TRUE(Tutorial::GetInstance()->m_bEnabled);
    // The second message must reuse the loaded script. Loading it again would reset steps to ''
    // and leave only "Tutorial9;".
    EXPECT_EQ(m_kGame.OnPacket(4, 278, 1, aucNine), 1);
    LuaScript* pkScript = pkManager->GetScript(LuaScriptMgr::TUTORIAL);
    ASSERT_NE(pkScript, nullptr);
    lua_getglobal(pkScript->GetState(), "steps");
    EXPECT_STREQ(lua_tostring(pkScript->GetState(), -1), "Tutorial7;Tutorial9;");
    // Pops the string that lua_getglobal pushed; setting the top to -2 removes one value.
    lua_settop(pkScript->GetState(), -2);
    pkManager->RemoveAll();
    Tutorial::GetInstance()->Reset();
}

TEST_F(GameMessageTableTest, TradeTextRowShowsItsTextWithoutReadingThePayload) {
    // 19/14 reads no byte: a null payload with a length is safe.
    EXPECT_EQ(m_kGame.OnPacket(19, 14, 0, nullptr), 0);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "text " + std::to_string(0x4AB3818Eu));
    const std::uint8_t aucPayload[7] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(m_kGame.OnPacket(19, 14, 7, aucPayload), 7);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "text " + std::to_string(0x4AB3818Eu));
}

TEST_F(GameMessageTableTest, UnroutedPairsGiveTheTaskTreesResult) {
    const std::uint8_t aucPayload[3] = {};
    std::size_t uiUnrouted = 0;
    // An opcode packs the department into the upper 6 bits and the command into the lower 10, so
    // 35/4 is 35 * 1024 + 4 = 35844. The loop thus covers 64 departments of 1024 commands.
    for (std::uint32_t uiOpcode = 0; uiOpcode < 0x10000; ++uiOpcode) {
        if (GameMessageTable::Find(uiOpcode >> 10, uiOpcode & 0x3FF)) {
            continue;
        }
        ++uiUnrouted;
        // Fatal, so a general failure reports one opcode and not tens of thousands.
        ASSERT_EQ(m_kGame.OnPacket(uiOpcode >> 10, uiOpcode & 0x3FF, 3, aucPayload), 0)
            << uiOpcode;
    }
    EXPECT_EQ(uiUnrouted, 0x10000 - GameMessageTable::kRowCount);
    EXPECT_TRUE(TakeLog().empty()) << "nothing runs and nothing is logged";
    // Department 64 does not fit in 6 bits, so the loop above cannot reach it.
    EXPECT_EQ(m_kGame.OnPacket(64, 0, 3, aucPayload), 0);

    // With a task that takes department 43 (not in the table) the result is the length.
    new DispatchTakingTask(43);
    EXPECT_EQ(m_kGame.OnPacket(43, 1, 3, aucPayload), 3);
    // The task is asked about 2/17 as well but declines it, and an unrouted pair that no task
    // takes gives 0.
    EXPECT_EQ(m_kGame.OnPacket(2, 17, 3, aucPayload), 0);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"task saw 43/1", "task saw 2/17"}));
}

TEST_F(GameMessageTableTest, MessageTakenByATaskStillReachesItsRow) {
    new DispatchTakingTask(35);
    // A body too short for the row's layout: the row's own log shows it was reached.
    const std::uint8_t aucPayload[2] = {1, 0};
    // Only one of the two bytes is announced, and the handler's log must quote that length.
    EXPECT_EQ(m_kGame.OnPacket(35, 4, 1, aucPayload), 1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"task saw 35/4",
                                                   "On_NC_MINIHOUSE_CREATE_ACK: 1 bytes do not hold "
                                                   "its layout, dropped"}));
    // A row of kind none takes it too.
    new DispatchTakingTask(27);
    // Both tasks are now in the tree and both log the message, hence the same line twice. The row
    // itself logs nothing.
    EXPECT_EQ(m_kGame.OnPacket(27, 2, 2, aucPayload), 2);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"task saw 27/2", "task saw 27/2"}));
}

} // namespace
