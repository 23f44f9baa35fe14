// The kingdom-quest list window and the vote window on layouts written by the layout
// writer, fed through the department-22 messages and sending through the game framework:
// the list (level tab, all tab, unknown ids of a status message skipped), the times, the
// sort, the details, joining and withdrawing (golden bytes), the vote's two modes, its
// reason pull-down, its count-down and the request's reason cut at 127 bytes.

#include "windows/quest/KingdomQuestPlayerListWin.h"
#include "windows/quest/KingdomQuestTeamList.h"
#include "windows/quest/KingdomQuestWin.h"
#include "windows/quest/VoteReasonWin.h"
#include "windows/quest/VoteWin.h"

#include "app/NetMgr.h"
#include "client/GameWindowFactory.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/GameInfoTables.h"
#include "data/SingleDataTable.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "game/GameServices.h"
#include "game/GameTrade.h"
#include "game/ServerCalendar.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/DialogTestSupport.h"
#include "ui/ColumnBut.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/EditWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// One node line of a layout file. The trailing newline matters: QuestLayout takes its text apart
// line by line when it has to leave a node out. The words "texture key" refer to the texture each
// layout declares under the name "key" in its second line.
std::string Quad(const std::string& name, int x, int y, int w, int h) {
    return "quad " + name + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
           std::to_string(h) + " texture key\n";
}

// A button is three quads over the same rectangle whose names end in the state, so "Ok" gives
// OkNor, OkClick and OkOver. Nodes with a number after the state need another builder.
std::string Button(const std::string& prefix, int x, int y, int w, int h) {
    std::string d;
    for (const char* state : {"Nor", "Click", "Over"}) {
        d += Quad(prefix + state, x, y, w, h);
    }
    return d;
}

// The list window's layout; `skip` leaves one node out.
std::string QuestLayout(const std::string& skip = "") {
    std::string d = "root NPCKDQuest\ntexture key file \"MainInterface.tga\" size 64 64\n";
    d += Quad("Frame", 0, 0, 600, 400) + Quad("Panel01", 4, 24, 592, 370) + Quad("Theme", 4, 4, 592, 18);
    d += Quad("IconSlot", 8, 4, 16, 16) + Quad("WinTitle", 30, 4, 400, 18);
    d += Button("Tab01", 10, 26, 80, 20) + Button("Tab02", 94, 26, 80, 20);
    // Four sort buttons, Title01 to Title04, at x 10, 90, 170 and 250; the column texts below
    // follow the same step of 80, two pixels further in.
    for (int i = 0; i < 4; ++i) {
        d += Button("Title0" + std::to_string(i + 1), 10 + 80 * i, 48, 80, 18);
    }
    d += Quad("SubText01", 10, 70, 330, 210) + Button("ColumnBar", 10, 70, 330, 20);
    for (int i = 0; i < 4; ++i) {
        d += Quad("Column0" + std::to_string(i + 1), 12 + 80 * i, 72, 76, 14);
    }
    d += Quad("SlideBar", 342, 70, 10, 210) + Button("SlideBar_UpBtn", 342, 58, 10, 10) +
         Button("SlideBar_DnBtn", 342, 282, 10, 10) + Quad("SlideBar_SlideBtnMiddle", 342, 70, 10, 20);
    d += Quad("SubText02", 360, 48, 220, 300) + Quad("ColumnBarNor01", 360, 48, 220, 18);
    d += Quad("Column05", 362, 50, 150, 14) + Quad("Column06", 514, 50, 60, 14);
    d += Quad("SlideBar01", 582, 48, 10, 300);
    // The second scroll bar's buttons carry their number after the state (SlideBar_UpBtnNor01), a
    // form Button cannot produce, so the names are put together here.
    for (const char* state : {"Nor", "Click", "Over"}) {
        d += Quad(std::string("SlideBar_UpBtn") + state + "01", 582, 36, 10, 10);
        d += Quad(std::string("SlideBar_DnBtn") + state + "01", 582, 350, 10, 10);
    }
    // The cancel button gets its Nor frame alone, and the join button an extra OkDisable quad on
    // the same rectangle as its three states.
    d += Button("Ok", 10, 362, 90, 26) + Quad("OkDisable", 10, 362, 90, 26) + Quad("CancelBtnNor", 110, 362, 90, 26);
    d += Button("PlayerListBtn", 360, 362, 100, 26) + Quad("panel02", 470, 362, 110, 26) +
         Quad("Time", 470, 364, 110, 22);
    d += Button("Cls", 580, 4, 16, 16);
    if (skip.empty()) {
        return d;
    }
    std::string kept;
    std::size_t at = 0;
    // Copies the layout line by line without the skipped node. Every line ends in a newline, so
    // find succeeds on each pass and the loop ends exactly at the end of the text.
    while (at < d.size()) {
        const std::size_t end = d.find('\n', at);
        const std::string line = d.substr(at, end - at + 1);
        // The space after the name makes the match exact: skipping "SlideBar" would leave
        // "SlideBar01" and "SlideBar_UpBtnNor" in place. Comparing the result of rfind at position
        // 0 with 0 tests for a prefix.
        if (line.rfind("quad " + skip + " ", 0) != 0) {
            kept += line;
        }
        at = end + 1;
    }
    return kept;
}

// The participant lists' layouts (in the list window's coordinates): one list, or the
// two team lists with their buttons and marks.
std::string ListLayout(bool teams) {
    // The root name must match the file name the fixture writes the layout under, so the flag
    // picks both the name here and the second list further down.
    std::string d = std::string("root ") + (teams ? "NPCKDQuest_TeamSelect" : "NPCKDQuest_TeamNone") +
                    "\ntexture key file \"MainInterface.tga\" size 64 64\n";
    // A button whose frames carry a number after the state ("ClsNor01").
    const auto numbered = [](const std::string& prefix, const std::string& n, int x, int y, int w, int h) {
        std::string quads;
        for (const char* state : {"Nor", "Click", "Over"}) {
            quads += Quad(prefix + state + n, x, y, w, h);
        }
        return quads;
    };
    d += Quad("Panel03", 300, 24, 300, 370) + numbered("Cls", "01", 580, 26, 16, 16) +
         Quad("JoinPlayerList", 310, 26, 200, 16);
    // Adds one complete list at x: three title buttons, three column texts, the object area, its
    // header bar and its scroll bar. `title` is the number of the first title button, and `n` is
    // the suffix of the header and scroll bar nodes.
    const auto list = [&d, &numbered](int x, int title, const std::string& n, const char* const (&columns)[3],
                                      const char* object, const char* slider) {
        for (int i = 0; i < 3; ++i) {
            char prefix[16];
            // Two digits with a leading zero: the first list, starting at 5, gets Title05 to
            // Title07, and the second, starting at 8, ends with Title10.
            std::snprintf(prefix, sizeof(prefix), "Title%02d", title + i);
            d += Button(prefix, x + 40 * i, 46, 38, 16);
            d += Quad(columns[i], x + 2 + 40 * i, 68, 36, 14);
        }
        // The object area is 120 wide, which holds the three columns at their step of 40; the
        // scroll bar stands two pixels to its right, at x + 122.
        d += Quad(object, x, 66, 120, 200) + numbered("ColumnBar", n, x, 66, 120, 18);
        d += numbered("SlideBar_UpBtn", n, x + 122, 54, 10, 10) + numbered("SlideBar_DnBtn", n, x + 122, 268, 10, 10);
        d += Quad("SlideBar" + n, x + 122, 66, 10, 200) + Quad(slider, x + 122, 66, 10, 20);
    };
    // The names are in left-to-right order, which is not their numeric order: Column09 is the
    // leftmost text of the first list.
    const char* const first[3] = {"Column09", "Column07", "Column08"};
    list(310, 5, "02", first, "Object01", "SlideBar_SlideBtnMiddle");
    if (teams) {
        const char* const second[3] = {"Column10", "Column11", "Column12"};
        list(450, 8, "03", second, "Object02", "SlideBar_SlideBtnMiddle01");
        // The blue button and mark stand under the left list at 310, the red ones under the right
        // list at 450. The team test relies on the same order, list 0 being blue and list 1 red.
        d += Button("Red", 450, 300, 80, 20) + Button("Blue", 310, 300, 80, 20);
        d += Quad("Red_Select", 450, 280, 16, 16) + Quad("Blue_Select", 310, 280, 16, 16);
    }
    return d + Button("Btn", 500, 360, 90, 24);
}

// The vote window's layout, used for both of its modes. It holds the two name lines, the reason
// button with its arrow button, the pull-down area with four entries, the text box and the two
// answer buttons.
std::string VoteLayout() {
    std::string d = "root KQVote\ntexture key file \"MainInterface.tga\" size 64 64\n";
    d += Quad("Frame", 0, 0, 300, 276) + Quad("Panel01", 4, 24, 292, 246) + Quad("Theme", 4, 4, 292, 18);
    d += Quad("WinTitle", 20, 4, 260, 18) + Button("Cls", 278, 4, 16, 16);
    d += Quad("User", 16, 32, 80, 18) + Quad("Text01", 100, 32, 184, 18);
    d += Quad("TargetName", 16, 54, 80, 18) + Quad("Text02", 100, 54, 184, 18);
    d += Button("Reason", 100, 76, 164, 20) + Button("Reason01", 266, 76, 18, 20);
    d += Quad("Text04", 16, 102, 268, 84) + Quad("Text07", 16, 192, 268, 18);
    d += Quad("ReasonPulldown", 100, 96, 164, 80);
    // The entries start at y 98, 117, 136 and 155 and are 18 high, so the last one ends at 173,
    // inside the pull-down area that reaches from 96 to 176. There are as many entries as
    // WriteTables writes vote reasons.
    for (int i = 0; i < 4; ++i) {
        d += Button("Text_ReasonList0" + std::to_string(i + 1), 102, 98 + 19 * i, 160, 18);
    }
    d += Button("Btn01", 40, 236, 100, 26) + Button("Btn02", 160, 236, 100, 26);
    return d;
}

// A name in the fixed 20-byte field the messages use, filled up with zeros. A name of 20 bytes or
// more would be cut to 20 and leave no zero at the end, so the tests keep their names short.
Bytes Name20(const std::string& name) {
    Bytes bytes(name.begin(), name.end());
    bytes.resize(20, 0);
    return bytes;
}

// The fields of a quest record that the tests vary; QuestRecord fills in the rest with fixed
// values.
struct QuestSpec {
    std::uint32_t m_uiId;
    // Picks the state text, which is looked up at kFirstStateText plus this number: 2 is "open", 3
    // "closing" and 4 "running" in the test's text table. Joining marks a quest in state 2 alone.
    std::uint8_t m_ucState;
    // Shown in the list's second column and compared as a number when that column is sorted.
    std::uint16_t m_usValue;
    // The key into the description, vote and team tables. It is separate from the quest id: quest
    // 11 uses data 0, quest 12 data 1 and quest 13 data 5.
    std::uint16_t m_usDataIndex;
    std::string m_kName;
    // With -1 the record has no start time, and the hour and minute below do not show in the time
    // column.
    std::int32_t m_iStartMark;
    int m_iHour;
    int m_iMinute;
    // In minutes, added to the start to get the end: 21:40 with 30 gives the 22:10 in the details.
    std::uint16_t m_usDuration;
    // The level range, both ends included in the record. The level tab compares it with the
    // character's level, so 30 to 40 hides a quest from a level-29 player.
    std::uint8_t m_ucLowest;
    std::uint8_t m_ucHighest;
};

// A 141-byte record as 22/29 carries it.
Bytes QuestRecord(const QuestSpec& s) {
    // Starts from zeros so that bytes no spec field covers have a known value. All offsets below
    // are positions in the packed record, which is why numbers are put in byte by byte and not
    // through a struct.
    Bytes r(KingdomQuestPlayerList::kMergeEntrySize, 0);
    PutU32(r.data(), s.m_uiId);
    r[4] = s.m_ucState;
    PutU16(r.data() + 5, s.m_usValue);
    PutU16(r.data() + 7, s.m_usDataIndex);
    // The name has the bytes from 9 up to 73, where the next number starts. The copy does not
    // check the length, so a spec's name must stay below 64 bytes to keep a closing zero.
    std::copy(s.m_kName.begin(), s.m_kName.end(), r.begin() + 9);
    // This 30 comes out as "prize 30" in the details, while the 5 and 40 written at 119 and 121
    // come out as "5 of 40". The details test depends on all three.
    PutU16(r.data() + 73, 30);
    PutU32(r.data() + 75, static_cast<std::uint32_t>(s.m_iStartMark));
    // The start time is a block of nine 32-bit numbers from 79 to 114, laid out like the C
    // library's tm: seconds first, then minutes at +4 and hours at +8. The duration follows
    // directly at 115.
    PutU32(r.data() + 79 + 4, static_cast<std::uint32_t>(s.m_iMinute));
    PutU32(r.data() + 79 + 8, static_cast<std::uint32_t>(s.m_iHour));
    PutU16(r.data() + 115, s.m_usDuration);
    r[117] = s.m_ucLowest;
    r[118] = s.m_ucHighest;
    PutU16(r.data() + 119, 5);
    PutU16(r.data() + 121, 40);
    return r;
}

// The body of 22/29: a 16-bit count followed by that many records without gaps. The count is taken
// from the vector, so the two cannot disagree.
Bytes QuestList(const std::vector<QuestSpec>& specs) {
    Bytes list(2, 0);
    PutU16(list.data(), static_cast<std::uint16_t>(specs.size()));
    for (const QuestSpec& s : specs) {
        const Bytes r = QuestRecord(s);
        list.insert(list.end(), r.begin(), r.end());
    }
    return list;
}

// The body of the messages that carry a single number, such as a quest id or a vote answer. It
// also serves as the id inside longer bodies.
Bytes U32Body(std::uint32_t value) {
    Bytes body(4, 0);
    PutU32(body.data(), value);
    return body;
}

// Quests 11 (joinable, levels 1-60), 12 (levels 30-40, running) and 13 (no start time,
// joinable): the level tab of a level-29 player shows 11 and 13.
const std::vector<QuestSpec> kThreeQuests = {
    {11, 2, 7, 0, "Ruins", 0, 21, 40, 30, 1, 60},
    {12, 4, 30, 1, "Hunt", 0, 23, 50, 20, 30, 40},
    {13, 2, 100, 5, "Vault", -1, 0, 0, 0, 1, 60},
};

// The fixture all tests here share. SetUp writes texts, tables and layouts to disk, loads the
// tables and connects a game framework to test sockets. Tests then push server messages in through
// Route, drive the windows with OnCommand and Update, and read what was sent back through World.
// The game's window set is made on first use by QuestWin or SlotVoteWin, so tests that build a
// window directly do without it.
class KingdomQuestWindowsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        WriteTexts();
        WriteTables();
        WriteLayout("NPCKDQuest", QuestLayout().c_str());
        WriteLayout("KQVote", VoteLayout().c_str());
        WriteLayout("NPCKDQuest_TeamNone", ListLayout(false).c_str());
        WriteLayout("NPCKDQuest_TeamSelect", ListLayout(true).c_str());
        // The sort directions outlive a window, so without this reset a sort in one test would
        // decide whether the next test's first click sorts up or down.
        KingdomQuestWin::ResetSortDirections();
        ServerCalendar::Instance().Clear();
        // The account data is shared by the whole test program. The old name and level are kept
        // here and put back in TearDown.
        m_kOldName = std::string(AccountCharData::Instance().GetCharName());
        m_ucOldLevel = AccountCharData::Instance().GetLevel();
        AccountCharData::Instance().SetCharName("Me");
        // Level 29 lies just below quest 12's lowest level of 30, so the level tab has one quest
        // to hide.
        AccountCharData::Instance().SetLevel(29);
        // A fatal failure inside the helper would otherwise leave just the helper; the macro makes
        // SetUp stop too, before the connections are attached.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
    }
    void TearDown() override {
        // The windows go first, while the game, the dialog manager and the tables they were built
        // with still exist; then the global services lose the functions MakeGameWindows put in.
        // Tests that made no window set skip both.
        if (m_bWindowsMade) {
            DestroyGameTestWindows(m_kGame, m_kMgr);
            GetGameServices() = GameServices();
        }
        AccountCharData::Instance().SetCharName(m_kOldName);
        AccountCharData::Instance().SetLevel(m_ucOldLevel);
        // The test of the current quest fills the character slots; emptying them keeps its quest
        // id from showing up in later tests.
        AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
        ServerCalendar::Instance().Clear();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        // The release functions share one signature, so their addresses can stand in one list and
        // be called in turn. SingleDataTable is emptied by a differently named function and is
        // handled on its own.
        for (auto release : {&TextData::ReleaseInstance, &TextData2::ReleaseInstance, &KQDescTable::ReleaseInstance,
                             &KQIsVoteTable::ReleaseInstance, &KQVoteDescTable::ReleaseInstance,
                             &KQTeamTable::ReleaseInstance}) {
            release();
        }
        SingleDataTable::Clear();
        DialogTest::TearDown();
    }
    // Writes and loads the two text tables. The texts are short and all different, so an expected
    // string in a test also proves which entry and which arguments were used.
    void WriteTexts() {
        m_kData.WriteBytes("ResSystem/TextData.zrn", MakeTextTable({{KingdomQuestWin::kFirstStateText + 2, "open"},
                                                                    {KingdomQuestWin::kFirstStateText + 3, "closing"},
                                                                    {KingdomQuestWin::kFirstStateText + 4, "running"},
                                                                    {KingdomQuestWin::kDetailNameText, "quest %s"},
                                                                    {KingdomQuestWin::kDetailEndValueText, "prize %d"},
                                                                    {KingdomQuestWin::kDetailLevelText, "levels %d-%d"},
                                                                    {KingdomQuestWin::kDetailLevelValueText, "%d of %d"},
                                                                    {KingdomQuestWin::kDetailMembersText, "members"},
                                                                    {KingdomQuestWin::kDetailDescText, "about"},
                                                                    {KingdomQuestWin::kClockText, "%02d:%02d"}})
                                                         .Build());
        m_kData.WriteBytes("ResSystem/TextData2.zrn",
                           MakeTextTable({{KingdomQuestWin::kDetailEndText2, "ends %02d:%02d"},
                                          {VoteWin::kRequestAcceptText, "ask"},
                                          {VoteWin::kRequestRefuseText, "drop"},
                                          {VoteWin::kVotingAcceptText, "yes"},
                                          {VoteWin::kVotingRefuseText, "no"},
                                          {VoteWin::kRemainingText, "%d s left"}},
                                         TextData2::kTableId)
                               .Build());
        // Loading is asserted because the windows' captions, states and formats come from these
        // entries.
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
    }
    void WriteTables() {
        ZrnWriter desc(KQDescTable::kTableId);
        desc.SetRowSize(64);
        // The rows have no key column: a quest finds its description by position, data 0 the first
        // row and data 1 the second. Data 5 lies beyond the end, which gives the "not found" case.
        // The line break in the first text tests the splitting into lines.
        for (const char* text : {"Hold the ruins.\nThirty minutes.", "Hunt the most."}) {
            ZrnRowBuilder row(64);
            row.Text(0, 64, text);
            desc.AddRow(row);
        }
        m_kData.WriteBytes("ResSystem/KingdomQuestDesc.zrn", desc.Build());
        ZrnWriter votes(KQIsVoteTable::kTableId);
        votes.SetRowSize(3);
        // Quest data 0 allows votes, 1 does not; 5 has no row.
        for (const auto& [index, flag] : {std::pair<std::uint16_t, std::uint8_t>{0, 1}, {1, 0}}) {
            // Three bytes per row: the quest data index in the first two and the vote flag in the
            // third.
            ZrnRowBuilder row(3);
            row.U16(0, index).U8(2, flag);
            votes.AddRow(row);
        }
        m_kData.WriteBytes("ResSystem/KQIsVote.zrn", votes.Build());
        ZrnWriter reasons(KQVoteDescTable::kTableId);
        reasons.SetRowSize(200);
        // The ids count from 1, while the vote window's reason index counts from 0: index 2 is the
        // row with id 3, "short3" and "long reason 3". The short text fills the reason button and
        // the long one the text box.
        for (std::uint8_t id = 1; id <= 4; ++id) {
            ZrnRowBuilder row(200);
            row.U8(0, id).Text(1, 64, "short" + std::to_string(id)).Text(65, 100, "long reason " + std::to_string(id));
            reasons.AddRow(row);
        }
        m_kData.WriteBytes("ResSystem/KQVoteDesc.zrn", reasons.Build());
        ASSERT_TRUE(KQDescTable::Load("ResSystem/KingdomQuestDesc.zrn"));
        ASSERT_TRUE(KQIsVoteTable::Load("ResSystem/KQIsVote.zrn"));
        ASSERT_TRUE(KQVoteDescTable::Load("ResSystem/KQVoteDesc.zrn"));
        // Quest data 1 has two teams; 0 and 5 (no row) one list.
        ZrnWriter teams(KQTeamTable::kTableId);
        teams.SetRowSize(6);
        for (const auto& [index, mode] : {std::pair<std::uint16_t, std::uint16_t>{0, 1}, {1, 2}}) {
            ZrnRowBuilder row(6);
            // The index stands at 0 and the mode at 4. Mode 2 makes the participant button open
            // the team list, mode 1 the single list.
            row.U16(0, index).U16(4, mode);
            teams.AddRow(row);
        }
        m_kData.WriteBytes("ResSystem/KQTeam.zrn", teams.Build());
        ASSERT_TRUE(KQTeamTable::Load("ResSystem/KQTeam.zrn"));
        ZrnWriter constants(SingleDataTable::kTableId);
        constants.SetRowSize(SingleDataTable::kRowSize);
        ZrnRowBuilder cooldown(SingleDataTable::kRowSize);
        // The participant list's refresh cooldown, set to 10. The test of that list steps the
        // frame time from 100 to 111 before it expects a second request to go out.
        cooldown.Text(0, 32, "KQPlayerList_ResetListCoolTime").U16(32, 10);
        constants.AddRow(cooldown);
        m_kData.WriteBytes("ResSystem/SingleData.zrn", constants.Build());
        ASSERT_TRUE(SingleDataTable::Load("ResSystem/SingleData.zrn"));
    }

    // Delivers a message as if the server had sent it, with the department fixed at 22; the tests
    // name just the command and the body.
    void Route(std::uint32_t command, const Bytes& body) {
        GameMessageTable::Route(m_kGame, 22, command, static_cast<std::int32_t>(body.size()), body.data(), -1);
    }
    // The messages sent to the world server since the last call. Tests also call it and drop the
    // result, so that the next check sees nothing but what the step under test sent.
    std::vector<GameTestBytes> World() {
        return GameTestNewMessages(m_kWorldSent, m_uiWorldTaken);
    }
    // One column's texts from top to bottom. A cell without text becomes an empty string, which
    // lets blank spacer rows be compared like the others.
    static std::vector<std::string> Column(const SlideListWin* list, std::uint32_t column) {
        std::vector<std::string> texts;
        for (std::int32_t i = 0; i < list->GetRowCount(); ++i) {
            const char* text = list->GetCellText(i, column);
            texts.emplace_back(text ? text : "");
        }
        return texts;
    }
    // The row showing the quest name, -1 when none.
    static std::int32_t RowOf(const SlideListWin* list, const std::string& name) {
        // Column 0 holds the quest name. Tests look rows up by name because the order depends on
        // the sort and the tab, so a fixed row number would tie them to both.
        const std::vector<std::string> names = Column(list, 0);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) {
                return static_cast<std::int32_t>(i);
            }
        }
        return -1;
    }
    // A row clicked: selected, then the window hears the row command.
    static void Click(KingdomQuestWin* win, std::int32_t row) {
        // The row goes through unchecked, so a name RowOf did not find would select -1. The quest
        // has to be on the tab shown at that moment.
        win->GetQuestList()->SelectRow(row);
        win->OnCommand(KingdomQuestWin::CMD_ROW, row);
    }
    // The game screen's window set with the real list and vote windows in their slots
    // (every other window a plain one), answering the set's steps as the program does.
    void MakeGameWindows() {
        GameServices& services = GetGameServices();
        // Decides for each window the set asks for: the quest list and vote windows are really
        // built, the others become empty 100 by 40 windows named after their class. That way no
        // further layout files are needed.
        services.m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            if (request.m_eClass == GameWinClass::KingdomQuestWin || request.m_eClass == GameWinClass::VoteWin) {
                return MakeGameWindow(request);
            }
            return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
        };
        services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
        services.m_kWindowChild = GameWindowChild;
        // A failure here returns with the flag still false, so TearDown does not try to take down
        // a set that was not finished.
        ASSERT_TRUE(m_kGame.CreateWindows());
        m_bWindowsMade = true;
    }
    // Makes the window set on the first call and returns the same window afterwards. An assertion
    // failing inside MakeGameWindows does not stop the calling test, and the cast gives null for a
    // missing or different window, so callers must check the result.
    KingdomQuestWin* QuestWin() {
        if (!m_bWindowsMade) {
            MakeGameWindows();
        }
        return dynamic_cast<KingdomQuestWin*>(m_kGame.GetWin(GameWinSlot::KingdomQuestWin));
    }
    // The list window open on the all tab with the three quests, the named one chosen
    // (its requests taken).
    KingdomQuestWin* ShowQuest(const std::string& name) {
        // Reached through the slot and not built separately, so messages routed through the game
        // arrive at the window the test looks at.
        KingdomQuestWin* win = QuestWin();
        if (!win) {
            return nullptr;
        }
        Route(29, QuestList(kThreeQuests));
        // The all tab is needed because "Hunt" starts at level 30 and is hidden on the level tab
        // of a level-29 character.
        win->OnCommand(KingdomQuestWin::CMD_ALL_TAB, 0);
        m_kMgr.Open(win);
        // Gives the window a first frame time of 100. Tests that use ShowQuest or do the same
        // themselves count their lock and cooldown times from there.
        win->Update(100.0f);
        Click(win, RowOf(win->GetQuestList(), name));
        // Drops what opening the window and choosing the quest sent, so the caller's first check
        // starts from nothing.
        World();
        return win;
    }
    VoteWin* SlotVoteWin() {
        if (!m_bWindowsMade) {
            MakeGameWindows();
        }
        return dynamic_cast<VoteWin*>(m_kGame.GetWin(GameWinSlot::VoteWin));
    }

    GameFrameWork m_kGame;
    GameTestBytes m_kLoginSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kZoneSent;
    // How many of the messages in m_kWorldSent World has already handed out.
    std::size_t m_uiWorldTaken = 0;
    std::string m_kOldName;
    std::uint8_t m_ucOldLevel = 0;
    // Set once the full window set exists; QuestWin and SlotVoteWin look at it to avoid a second
    // set, and TearDown to know whether there is one to destroy.
    bool m_bWindowsMade = false;
};

TEST_F(KingdomQuestWindowsTest, TheListWindowNeedsItsNodes) {
    // One name from each kind of node: frames, areas, a column text, a scroll bar and single
    // button states. For a button, one missing state of the three is enough to make creation fail.
    for (const char* missing : {"Frame", "Panel01", "SubText01", "SubText02", "Column03", "SlideBar01", "OkNor",
                                "Tab02Nor", "CancelBtnNor", "Time"}) {
        // Overwrites the layout SetUp wrote, so each pass tests exactly one missing node. The
        // window is made directly, without the game's window set.
        WriteLayout("NPCKDQuest", QuestLayout(missing).c_str());
        EXPECT_EQ(KingdomQuestWin::New(&m_kGame), nullptr) << missing;
    }
}

TEST_F(KingdomQuestWindowsTest, TimesShowTheStartAndTheEndWithOneCarry) {
    const struct {
        std::int32_t m_iMark;
        int m_iHour, m_iMinute;
        std::uint16_t m_usDuration;
        const char* m_pcText;
    } cases[] = {
        {-1, 21, 40, 30, "02:05"},          // no start time
        {0, 21, 40, 15, "21:40 ~ 21:55"},   // no carry
        {0, 23, 50, 20, "23:50 ~ 24:10"},   // hour 24 stays
        {0, 24, 50, 20, "24:50 ~ 01:10"},   // hour 25 shows 1
        {0, 10, 40, 90, "10:40 ~ 11:10"},   // one carry only
    };
    for (const auto& c : cases) {
        // The id, state and levels are the same in each case, so the differences come from the
        // mark, the start and the duration. For 23:50 plus 20 the minutes reach 70, which becomes
        // 10 with the hour going to 24; from 24:50 the hour reaches 25 and shows as 01.
        const Bytes record = QuestRecord({1, 2, 0, 0, "q", c.m_iMark, c.m_iHour, c.m_iMinute, c.m_usDuration, 1, 1});
        EXPECT_EQ(KingdomQuestWin::TimeText(record.data()), c.m_pcText);
    }
}

// 22/29 fills the list; the level tab hides what the player's level is outside of; 22/31
// updates known ids and skips unknown ones; 22/30 removes.
TEST_F(KingdomQuestWindowsTest, TheListFollowsTheQuestMessagesAndTheLevelTab) {
    KingdomQuestWin* win = QuestWin();
    ASSERT_NE(win, nullptr);
    Route(29, QuestList(kThreeQuests));
    SlideListWin* list = win->GetQuestList();
    // The window starts on the level tab without any command: 29 lies inside 1 to 60 but below
    // quest 12's 30.
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"Ruins", "Vault"}));
    win->OnCommand(KingdomQuestWin::CMD_ALL_TAB, 0);
    EXPECT_FALSE(win->IsLevelTab());
    // Asserted and not just expected, because the checks below read cells of rows that have to
    // exist.
    ASSERT_EQ(list->GetRowCount(), 3);
    EXPECT_EQ(list->GetCellText(RowOf(list, "Hunt"), 1), std::string("30"));
    EXPECT_EQ(list->GetCellText(RowOf(list, "Hunt"), 2), std::string("23:50 ~ 24:10"));
    EXPECT_EQ(list->GetCellText(RowOf(list, "Hunt"), 3), std::string("running"));
    EXPECT_EQ(list->GetCellText(RowOf(list, "Vault"), 2), std::string("02:05"));

    // Quest 99 is not listed: skipped; quest 11 takes its new state and value.
    Bytes status(2, 0);
    // The body is a count and then seven bytes per quest: id, state and value. The unknown quest
    // 99 comes first on purpose, so an update that stopped there would leave quest 11 unchanged
    // and fail the checks below.
    PutU16(status.data(), 2);
    for (const auto& [id, state, value] : {std::tuple<std::uint32_t, std::uint8_t, std::uint16_t>{99, 4, 1},
                                           {11, 3, 8}}) {
        Bytes entry(7, 0);
        PutU32(entry.data(), id);
        entry[4] = state;
        PutU16(entry.data() + 5, value);
        status.insert(status.end(), entry.begin(), entry.end());
    }
    Route(31, status);
    // Still three rows: the unknown id was not added as a new quest either.
    ASSERT_EQ(list->GetRowCount(), 3);
    EXPECT_EQ(list->GetCellText(RowOf(list, "Ruins"), 1), std::string("8"));
    EXPECT_EQ(list->GetCellText(RowOf(list, "Ruins"), 3), std::string("closing"));

    // A removal carries a count and then bare 32-bit ids.
    Bytes removal(2, 0);
    PutU16(removal.data(), 1);
    const Bytes id = U32Body(12);
    removal.insert(removal.end(), id.begin(), id.end());
    Route(30, removal);
    // The list is still on the all tab, so "Hunt" is gone because it was removed and not because
    // of its level.
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"Ruins", "Vault"}));
}

TEST_F(KingdomQuestWindowsTest, AColumnSortsAscendingFirstThenDescending) {
    KingdomQuestWin* win = QuestWin();
    ASSERT_NE(win, nullptr);
    Route(29, QuestList(kThreeQuests));
    win->OnCommand(KingdomQuestWin::CMD_ALL_TAB, 0);
    SlideListWin* list = win->GetQuestList();
    // The value column compares numbers: 7 < 30 < 100.
    win->OnCommand(KingdomQuestWin::CMD_SORT_FIRST + 1, 0);
    // A comparison as text would give 100, 30, 7 here, the exact reverse, so this order proves
    // that the values are compared as numbers.
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"7", "30", "100"}));
    win->OnCommand(KingdomQuestWin::CMD_SORT_FIRST + 1, 0);
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"100", "30", "7"}));
    // Column 1 was last sorted downwards, yet the first click on column 0 sorts upwards.
    win->OnCommand(KingdomQuestWin::CMD_SORT_FIRST, 0);
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"Hunt", "Ruins", "Vault"}));
    EXPECT_EQ(win->GetSortColumn(), 0);
}

// Selecting asks for the participants (22/3); the details name the quest, its end, its
// levels, the participants 22/4 named and the description, line by line.
TEST_F(KingdomQuestWindowsTest, ASelectedQuestShowsItsDetails) {
    KingdomQuestWin* win = QuestWin();
    ASSERT_NE(win, nullptr);
    Route(29, QuestList(kThreeQuests));
    // Throws away anything sent so far, so the next check sees the click's own request.
    World();
    Click(win, RowOf(win->GetQuestList(), "Ruins"));
    EXPECT_EQ(World(), std::vector<GameTestBytes>{GameTestMessage(22, 3, U32Body(11))});
    Bytes names = U32Body(11);
    // Between the quest id and the names stand three bytes; the 2 agrees with the two 20-byte
    // names that follow.
    names.insert(names.end(), {0, 2, 0});
    for (const char* name : {"Ann", "Bob"}) {
        const Bytes n = Name20(name);
        names.insert(names.end(), n.begin(), n.end());
    }
    Route(4, names);
    EXPECT_EQ(win->GetShownQuestId(), 11);
    // The end is 21:40 plus 30 minutes. The names are joined into one line, while the description
    // is split at its line break; both are indented, and empty rows separate the sections.
    EXPECT_EQ(Column(win->GetDetailList(), 0),
              (std::vector<std::string>{"quest Ruins", "", "ends 22:10", "levels 1-60", "members", "  Ann, Bob", "",
                                        "about", "   Hold the ruins.", "   Thirty minutes."}));
    EXPECT_EQ(win->GetDetailList()->GetCellText(2, 1), std::string("prize 30"));
    EXPECT_EQ(win->GetDetailList()->GetCellText(3, 1), std::string("5 of 40"));
    // Quest data 5 has no description row.
    Click(win, RowOf(win->GetQuestList(), "Vault"));
    // The number in the message is the quest data index, 5, and not the quest id, 13.
    EXPECT_EQ(Column(win->GetDetailList(), 0).back(), "5 KQDesc Not Found");
}

// Join marks only an open quest (state 2) and names the mark; the button stays locked for
// five shown seconds; cancel withdraws the mark; the shown window asks for the list every
// six seconds.
TEST_F(KingdomQuestWindowsTest, JoinCancelAndRefreshSendTheirRequests) {
    KingdomQuestWin* win = QuestWin();
    ASSERT_NE(win, nullptr);
    Route(29, QuestList(kThreeQuests));
    win->OnCommand(KingdomQuestWin::CMD_ALL_TAB, 0);
    // The window is opened because the periodic request for the list belongs to the shown window.
    m_kMgr.Open(win);
    // Sets the frame time the lock is measured from: the join below happens at 100, so five
    // seconds end at 105. That is why 104 is still locked and 105.5 is not.
    win->Update(100.0f);
    World();
    SlideListWin* list = win->GetQuestList();

    // A running quest (state 4) is not marked: the request names no quest.
    Click(win, RowOf(list, "Hunt"));
    World();
    win->OnCommand(KingdomQuestWin::CMD_JOIN, 0);
    // A join without a mark still sends its request, with all bits set in place of an id, and it
    // locks the button like any other join.
    EXPECT_EQ(World(), std::vector<GameTestBytes>{GameTestMessage(22, 5, U32Body(0xFFFFFFFF))});
    EXPECT_TRUE(win->IsJoinLocked());
    EXPECT_FALSE(win->GetJoinBut()->IsEnabled());
    win->OnCommand(KingdomQuestWin::CMD_JOIN, 0);
    EXPECT_TRUE(World().empty()) << "locked";
    win->Update(104.0f);
    EXPECT_TRUE(win->IsJoinLocked());
    win->Update(105.5f);
    EXPECT_FALSE(win->IsJoinLocked());
    EXPECT_TRUE(win->GetJoinBut()->IsEnabled());
    // The updates above cover more than five seconds and may have brought a periodic list request,
    // which would disturb the next check.
    World();

    Click(win, RowOf(list, "Ruins"));
    World();
    win->OnCommand(KingdomQuestWin::CMD_JOIN, 0);
    EXPECT_EQ(World(), std::vector<GameTestBytes>{GameTestMessage(22, 5, U32Body(11))});
    // The mark is kept in the game's own state and not in the window. The window's current quest
    // and the cancel command both go by it.
    EXPECT_EQ(m_kGame.GetKingdomQuests().m_uiJoinedQuest, 11u);
    EXPECT_EQ(win->GetCurrentQuestId(), 11);
    win->OnCommand(KingdomQuestWin::CMD_CANCEL, 0);
    EXPECT_EQ(World(), std::vector<GameTestBytes>{GameTestMessage(22, 7, U32Body(11))});
    // Withdrawing clears the mark at once, without waiting for an answer, so the second cancel has
    // nothing to send.
    EXPECT_EQ(m_kGame.GetKingdomQuests().m_uiJoinedQuest, KingdomQuestState::kNoQuest);
    win->OnCommand(KingdomQuestWin::CMD_CANCEL, 0);
    EXPECT_TRUE(World().empty()) << "nothing marked";

    // The sent messages are read after both updates: together they must bring exactly one list
    // request, although the second comes 1.5 seconds after the first.
    win->Update(111.0f);
    win->Update(112.5f);
    EXPECT_EQ(World(), std::vector<GameTestBytes>{GameTestMessage(22, 27, {0})});
}

// The current quest is the mark, else the one the own character's record names; its
// KQIsVote row decides the vote.
TEST_F(KingdomQuestWindowsTest, TheCurrentQuestDecidesWhetherVotesAreAllowed) {
    KingdomQuestWin* win = QuestWin();
    ASSERT_NE(win, nullptr);
    Route(29, QuestList(kThreeQuests));
    // With neither a mark nor a character record there is no current quest, and voting is refused.
    EXPECT_EQ(win->GetCurrentQuestId(), KingdomQuestWin::kNoQuest);
    EXPECT_FALSE(win->CurrentQuestAllowsVote());
    CharSlotInfo slot;
    // The record's name has to equal the account's character name from SetUp, as that is how the
    // own character is found among the slots.
    slot.SetText(4, 20, "Me");
    const struct {
        std::uint32_t m_uiQuest;
        bool m_bAllowed;
    } cases[] = {{11, true}, {12, false}, {13, false} /* no row */, {77, false} /* not listed */};
    for (const auto& c : cases) {
        slot.SetU32(91, c.m_uiQuest);
        AccountCharData::Instance().SetCharSlots(slot.Bytes(), CharSlotInfo::kSize, 1);
        EXPECT_EQ(win->GetCurrentQuestId(), static_cast<std::int32_t>(c.m_uiQuest));
        EXPECT_EQ(win->CurrentQuestAllowsVote(), c.m_bAllowed) << c.m_uiQuest;
    }
    // The mark comes first.
    m_kGame.MarkJoinedKQ(11);
    EXPECT_EQ(win->GetCurrentQuestId(), 11);
    EXPECT_TRUE(win->CurrentQuestAllowsVote());
}

TEST_F(KingdomQuestWindowsTest, TheVoteWindowNeedsTheFirstReason) {
    // Replaces the four reasons SetUp loaded with a table that has no rows. The layout stays
    // complete, so the missing first reason is the one thing that can stop the window.
    ZrnWriter empty(KQVoteDescTable::kTableId);
    empty.SetRowSize(200);
    m_kData.WriteBytes("ResSystem/KQVoteDesc.zrn", empty.Build());
    ASSERT_TRUE(KQVoteDescTable::Load("ResSystem/KQVoteDesc.zrn"));
    EXPECT_EQ(VoteWin::New(&m_kGame), nullptr);
}

// Request mode: the first reason preset, another picked from the pull-down, the box
// emptied once for the player's own text; OK sends 22/39 with the target, the reason
// index and the text cut at 127 bytes between characters.
TEST_F(KingdomQuestWindowsTest, ARequestSendsTheTargetTheReasonAndItsText) {
    // Built directly and not taken from the game's slot, so the test owns it and destroys it at
    // the end.
    VoteWin* vote = VoteWin::New(&m_kGame);
    ASSERT_NE(vote, nullptr);
    vote->SetUserName("Me");
    vote->SetTargetName("Rook");
    // Switching to request mode fills in the first reason: its short text on the button and its
    // long text in the box.
    vote->SetMode(true);
    EXPECT_EQ(vote->GetReasonText(), "short1");
    EXPECT_EQ(vote->GetReasonEditText(), "long reason 1");
    EXPECT_EQ(vote->GetAcceptCaption()->GetText(), std::string("ask"));
    vote->OnCommand(VoteWin::CMD_REASON_LIST, 0);
    EXPECT_TRUE(vote->GetReasonList()->IsShown());
    // The pull-down is a window of its own; its command carries the index counted from 0, closes
    // it and passes the choice on to the vote window.
    vote->GetReasonList()->OnCommand(VoteReasonWin::CMD_REASON, 2);
    EXPECT_FALSE(vote->GetReasonList()->IsShown());
    EXPECT_EQ(vote->GetReasonIndex(), 2);
    EXPECT_EQ(vote->GetReasonText(), "short3");
    EXPECT_EQ(vote->GetReasonEditText(), "long reason 3");

    // The box holds 120 bytes, cut between characters; the request's cut at 127 bytes
    // (tested with the request) never bites on what the box holds.
    std::string hangul;
    Bytes hangulSent;
    for (int i = 0; i < 70; ++i) {
        // One two-byte Korean character. Seventy of them make 140 bytes, more than the box takes,
        // so the text has to be cut.
        hangul += "\xB0\xA1";
    }
    // Up to here 59 characters, 118 bytes, which both expected texts share. The copy for the odd
    // case is taken before the sixtieth character is added.
    for (int i = 0; i < 59; ++i) {
        hangulSent.insert(hangulSent.end(), {0xB0, 0xA1});
    }
    Bytes oddSent = hangulSent;
    // One byte in front shifts each character: 1 + 118 is 119, and a further character would end
    // at 121, past the 120 bytes. The text is therefore sent with 119 bytes and not with half a
    // character.
    oddSent.insert(oddSent.begin(), 'x');
    // Without the extra byte sixty characters fit exactly, 120 bytes.
    hangulSent.insert(hangulSent.end(), {0xB0, 0xA1});
    const struct {
        bool m_bOwnText;
        std::string m_kText;
        Bytes m_kSent;
    } cases[] = {
        {false, "", Bytes{'l', 'o', 'n', 'g', ' ', 'r', 'e', 'a', 's', 'o', 'n', ' ', '3'}},
        {true, std::string(200, 'y'), Bytes(120, 'y')},
        {true, hangul, hangulSent},
        {true, "x" + hangul, oddSent},
    };
    for (const auto& c : cases) {
        // Accepting closes the window, so each case opens it again.
        m_kMgr.Open(vote);
        if (c.m_bOwnText) {
            // Stands for the first click into the box, which removes the table's text so the
            // player can write his own. From then on the window no longer counts its content as
            // table text.
            vote->OnCommand(VoteWin::CMD_REASON_EDIT, 0);
            EXPECT_EQ(vote->GetReasonEditText(), "");
            EXPECT_FALSE(vote->HoldsTableText());
            vote->GetReasonEdit()->SetText(c.m_kText.c_str());
        }
        World();
        vote->OnCommand(VoteWin::CMD_ACCEPT, 0);
        // The request's body: the target in 20 bytes, the reason index, a length byte and the text
        // without a closing zero.
        Bytes body = Name20("Rook");
        body.push_back(2);
        body.push_back(static_cast<std::uint8_t>(c.m_kSent.size()));
        body.insert(body.end(), c.m_kSent.begin(), c.m_kSent.end());
        EXPECT_EQ(World(), std::vector<GameTestBytes>{GameTestMessage(22, 39, body)}) << c.m_kText.size();
        EXPECT_FALSE(m_kMgr.IsOpen(vote));
        // Puts the window back for the next case. SetMode returns to the first reason and the
        // table text, so the reason at index 2 must be picked again.
        vote->SetMode(true);
        vote->GetReasonList()->OnCommand(VoteReasonWin::CMD_REASON, 2);
    }
    // Refusing a request sends nothing.
    m_kMgr.Open(vote);
    vote->OnCommand(VoteWin::CMD_REFUSE, 0);
    EXPECT_TRUE(World().empty());
    EXPECT_FALSE(m_kMgr.IsOpen(vote));
    m_kMgr.Destroy(vote);
}

// 22/41 opens the window in voting mode (the names kept while it is open); agreeing and
// refusing send 22/42 with 1 and 2 and are remembered for 22/43.
TEST_F(KingdomQuestWindowsTest, AVoteNoticeOpensVotingModeAndTheAnswersAreSent) {
    VoteWin* vote = SlotVoteWin();
    ASSERT_NE(vote, nullptr);
    // The notice starts with the two 20-byte names. The reason index follows at 40, zeros fill up
    // to 77, and then come a length byte and the text. The resize depends on the names being full
    // fields.
    Bytes notice = Name20("Talker");
    const Bytes target = Name20("Rook");
    notice.insert(notice.end(), target.begin(), target.end());
    // Index 1, which is the row with id 2 and therefore "short2".
    notice.push_back(1);
    notice.resize(77, 0);
    notice.push_back(3);
    notice.insert(notice.end(), {'a', 'f', 'k'});
    const struct {
        std::int32_t m_iCommand;
        std::uint32_t m_uiAnswer;
    } cases[] = {{VoteWin::CMD_ACCEPT, 1}, {VoteWin::CMD_REFUSE, 2}};
    for (const auto& c : cases) {
        Route(41, notice);
        EXPECT_TRUE(m_kMgr.IsOpen(vote));
        EXPECT_FALSE(vote->IsRequest());
        EXPECT_EQ(vote->GetUserName(), "Talker");
        EXPECT_EQ(vote->GetTargetName(), "Rook");
        EXPECT_EQ(vote->GetReasonText(), "short2");
        // In voting mode the box shows the text that came with the notice, not the table's long
        // reason.
        EXPECT_EQ(vote->GetReasonEditText(), "afk");
        EXPECT_EQ(vote->GetAcceptCaption()->GetText(), std::string("yes"));
        EXPECT_EQ(vote->GetRefuseCaption()->GetText(), std::string("no"));
        // A second notice while open keeps the names shown.
        Bytes other = notice;
        // Overwrites just the first five letters of "Talker", leaving "Otherr" in the field; any
        // change of the name shown would be noticed.
        std::copy_n("Other", 5, other.begin());
        Route(41, other);
        EXPECT_EQ(vote->GetUserName(), "Talker");
        World();
        vote->OnCommand(c.m_iCommand, 0);
        EXPECT_EQ(World(), std::vector<GameTestBytes>{GameTestMessage(22, 42, U32Body(c.m_uiAnswer))});
        // The answer is remembered as it was sent, 1 for agreeing and 2 for refusing.
        EXPECT_EQ(vote->GetAnswerSent(), static_cast<std::int32_t>(c.m_uiAnswer));
        // The answer closes the window, so the next case's notice counts as a new one and sets its
        // names again.
        EXPECT_FALSE(m_kMgr.IsOpen(vote));
    }
}

// The count-down runs against the server's calendar time plus the frame seconds since it
// came: it shows the seconds left, and an end already past closes the window unvoted.
TEST_F(KingdomQuestWindowsTest, TheCountDownShowsTheSecondsLeftAndClosesAtTheEnd) {
    VoteWin* vote = VoteWin::New(&m_kGame);
    ASSERT_NE(vote, nullptr);
    // Server time 2026-12-17 21:00:00, arrived at frame time 50.
    const std::int32_t now[9] = {0, 0, 21, 17, 11, 126, 4, 350, 0};
    // Nine 32-bit numbers take 36 bytes; the calendar message has one byte more, left at zero,
    // which the end time does not have.
    Bytes calendar(37, 0);
    for (int i = 0; i < 9; ++i) {
        PutU32(calendar.data() + 4 * i, static_cast<std::uint32_t>(now[i]));
    }
    ServerCalendar::Instance().Read(calendar.data(), 50.0f, 0.0);
    Bytes end(36, 0);
    // The end is the same moment with the seconds changed, so the whole vote lasts 40 seconds,
    // from frame time 50 to 90.
    std::copy(calendar.begin(), calendar.begin() + 36, end.begin());
    PutU32(end.data(), 40); // 21:00:40
    vote->SetEndTime(end.data());
    vote->SetMode(false);
    m_kMgr.Open(vote);
    vote->Update(60.0f);
    // Frame time 60 is ten seconds after the calendar came, so 30 of the 40 seconds are left.
    EXPECT_EQ(vote->GetRemainingText(), "30 s left");
    vote->Update(89.5f);
    // After 39.5 seconds half a second remains, and it still shows as 1.
    EXPECT_EQ(vote->GetRemainingText(), "1 s left");
    EXPECT_TRUE(m_kMgr.IsOpen(vote));
    World();
    // Exactly 40 seconds have passed: reaching the end is enough to close the window, it need not
    // be exceeded.
    vote->Update(90.0f);
    EXPECT_FALSE(m_kMgr.IsOpen(vote));
    EXPECT_FALSE(vote->IsTimerRunning());
    EXPECT_TRUE(World().empty()) << "no vote at the end";
    EXPECT_EQ(vote->GetAnswerSent(), VoteWin::kNoAnswer);
    m_kMgr.Destroy(vote);
}

} // namespace

// ---- the participant lists ------------------------------------------------------------------

namespace {

// A 23-byte participant record: level, class, name, team.
Bytes Member(std::uint8_t level, const std::string& name, std::uint8_t team) {
    // The class byte at 1 stays zero, as no test looks at it. The name field runs from 2 to 21,
    // directly before the team.
    Bytes r(KingdomQuestListBase::kRecordSize, 0);
    r[0] = level;
    std::copy(name.begin(), name.end(), r.begin() + 2);
    r[22] = team;
    return r;
}

// 22/50 with result 12568 and the records.
Bytes MemberList(const std::vector<Bytes>& members, std::uint16_t result = 12568) {
    // A 16-bit result, a count in one byte, then the records. The single byte limits a list to 255
    // participants.
    Bytes body(3, 0);
    PutU16(body.data(), result);
    body[2] = static_cast<std::uint8_t>(members.size());
    for (const Bytes& m : members) {
        body.insert(body.end(), m.begin(), m.end());
    }
    return body;
}

// The body of 22/57: whose team changed, and to which one.
Bytes NameTeam(const std::string& name, std::uint8_t team) {
    Bytes body = Name20(name);
    body.push_back(team);
    return body;
}

} // namespace

TEST_F(KingdomQuestWindowsTest, TheListsAreTheWindowsChildrenAndStandInTheGameSlots) {
    KingdomQuestWin* win = QuestWin();
    ASSERT_NE(win, nullptr);
    ASSERT_NE(win->GetPlayerList(), nullptr);
    ASSERT_NE(win->GetTeamList(), nullptr);
    EXPECT_EQ(m_kGame.GetWin(GameWinSlot::KingdomQuestPlayerList), win->GetPlayerList());
    EXPECT_EQ(m_kGame.GetWin(GameWinSlot::KingdomQuestTeamList), win->GetTeamList());
    // Both lists are made together with the window but stay hidden until the participant button
    // asks for one.
    EXPECT_FALSE(win->GetPlayerList()->IsShown());
    EXPECT_FALSE(win->GetTeamList()->IsShown());
    // A list whose layout lacks its header node is not made.
    WriteLayout("NPCKDQuest_TeamNone", "root NPCKDQuest_TeamNone\nquad Panel03 0 0 10 10\n");
    // The parent window is valid here, so the refusal comes from the layout.
    EXPECT_EQ(KingdomQuestPlayerListWin::New(win, 0, 0), nullptr);
}

TEST_F(KingdomQuestWindowsTest, TheParticipantListShowsTheOwnCharacterFirstAndKeepsItsCooldown) {
    KingdomQuestWin* win = ShowQuest("Ruins");
    ASSERT_NE(win, nullptr);
    KingdomQuestPlayerListWin* players = win->GetPlayerList();

    // Quest data 0 has one list: the button shows it and asks for quest 11.
    win->OnCommand(KingdomQuestWin::CMD_PLAYER_LIST, 0);
    EXPECT_TRUE(players->IsShown());
    EXPECT_FALSE(win->GetTeamList()->IsShown());
    EXPECT_EQ(World(), std::vector<GameTestBytes>{GameTestMessage(22, 49, U32Body(11))});

    // The first record has no team: every record goes to this list, teams or not.
    Route(50, MemberList({Member(31, "Ann", 2), Member(29, "Me", 1), Member(40, "Bob", 0)}));
    // The records came as Ann, Me, Bob. The own character moves to the front and the others keep
    // the order of the message; the level column below moves along with the names.
    EXPECT_EQ(Column(players->GetList(), 2), (std::vector<std::string>{"Me", "Ann", "Bob"}));
    EXPECT_EQ(Column(players->GetList(), 0), (std::vector<std::string>{"29", "31", "40"}));
    // The rows show: the first row control carries the own character's name, shown.
    ASSERT_GE(players->GetList()->GetRowControlCount(), 3u);
    ColumnBut* first = players->GetList()->GetRowControl(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsShown());
    std::int32_t rowX = 0, rowY = 0, listX = 0, listY = 0;
    // Both positions are turned into screen coordinates, since a row and its list do not share an
    // origin and their own positions could not be compared.
    first->ClientToScreen(rowX, rowY);
    players->GetList()->ClientToScreen(listX, listY);
    EXPECT_GE(rowX, listX) << "the rows lie inside the list";
    EXPECT_LT(rowX, listX + players->GetList()->GetWidth());
    EXPECT_GE(rowY, listY);
    ASSERT_NE(first->GetColumnText(2), nullptr);
    EXPECT_STREQ(first->GetColumnText(2)->GetText(), "Me");
    EXPECT_TRUE(players->HasPlayer("Bob"));
    EXPECT_FALSE(players->HasPlayer("Carl"));
    // Other code reaches the participants through this interface on the quest window's slot, and
    // the quest window passes the question on to its lists. A null name counts as not found.
    IKingdomQuestPlayersView* view =
        m_kGame.GetView<IKingdomQuestPlayersView>(GameWinSlot::KingdomQuestWin);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->HasQuestPlayer("Ann"));
    EXPECT_FALSE(view->HasQuestPlayer("Carl"));
    EXPECT_FALSE(view->HasQuestPlayer(nullptr));

    // The answer took the cooldown: a refresh asks nothing until it runs out.
    EXPECT_FALSE(players->IsCooldownReady());
    players->OnCommand(KingdomQuestPlayerListWin::CMD_REFRESH, 0);
    EXPECT_TRUE(World().empty());
    players->Update(105.0f);
    players->Update(111.0f);
    ASSERT_TRUE(players->IsCooldownReady());
    players->OnCommand(KingdomQuestPlayerListWin::CMD_REFRESH, 0);
    EXPECT_EQ(World(), std::vector<GameTestBytes>{GameTestMessage(22, 49, U32Body(11))});

    // A right click on a row hands its name to the player menu.
    const std::uint32_t queued = m_kGame.GetQueuedMessageCount();
    players->GetList()->SelectRow(2);
    players->OnCommand(KingdomQuestPlayerListWin::CMD_ROW, 2);
    EXPECT_STREQ(players->GetChosenName(), "Bob");
    EXPECT_EQ(m_kGame.GetQueuedMessageCount(), queued + 1);

    // Result 12569 empties the list; other results change nothing.
    Route(50, MemberList({Member(1, "Zed", 2)}, 12000));
    // The three earlier participants are still there and "Zed" was not taken, so the result is
    // checked before the records are used.
    EXPECT_EQ(players->GetList()->GetRowCount(), 3);
    Route(50, MemberList({}, 12569));
    EXPECT_EQ(players->GetList()->GetRowCount(), 0);

    // The close button hides the list; the window's button shows it again.
    players->OnCommand(KingdomQuestPlayerListWin::CMD_CLOSE, 0);
    EXPECT_FALSE(players->IsShown());
}

TEST_F(KingdomQuestWindowsTest, TheTeamListsSplitTheTeamsAndFollowTheMoves) {
    KingdomQuestWin* win = ShowQuest("Hunt");
    ASSERT_NE(win, nullptr);
    // "Hunt" uses quest data 1, whose team mode is 2.
    KingdomQuestTeamList* teams = win->GetTeamList();

    // Quest data 1 has two teams: the team list shows.
    win->OnCommand(KingdomQuestWin::CMD_PLAYER_LIST, 0);
    EXPECT_TRUE(teams->IsShown());
    EXPECT_FALSE(win->GetPlayerList()->IsShown());
    EXPECT_EQ(World(), std::vector<GameTestBytes>{GameTestMessage(22, 49, U32Body(12))});

    // Blue (team 1) on the left, red (0) on the right; the own character first, its team
    // marked; a record of another team goes nowhere.
    Route(50, MemberList({Member(10, "Ann", 1), Member(100, "Bob", 0), Member(9, "Cid", 0), Member(29, "Me", 0),
                          Member(5, "Odd", 7)}));
    // "Odd" with team 7 is in neither list, so the row counts later in the test add up to four and
    // not five.
    EXPECT_EQ(Column(teams->GetList(0), 2), std::vector<std::string>{"Ann"});
    // The own character came fourth in the message but stands first, before Bob and Cid in their
    // original order.
    EXPECT_EQ(Column(teams->GetList(1), 2), (std::vector<std::string>{"Me", "Bob", "Cid"}));
    EXPECT_TRUE(teams->GetRedMark()->IsShown());
    EXPECT_FALSE(teams->GetBlueMark()->IsShown());

    // The red list's first column sorts as numbers: 9 before 29 before 100.
    teams->OnCommand(KingdomQuestTeamList::CMD_SORT, 3);
    // Sort commands count the columns across both lists, three per list, so 3 is the red list's
    // first. As text "100" would come before "29". The own character with level 29 gives up its
    // place at the top once a sort is chosen.
    EXPECT_EQ(Column(teams->GetList(1), 0), (std::vector<std::string>{"9", "29", "100"}));
    teams->OnCommand(KingdomQuestTeamList::CMD_SORT, 3);
    EXPECT_EQ(Column(teams->GetList(1), 0), (std::vector<std::string>{"100", "29", "9"}));

    // Another participant changes team: the row moves with its level.
    Route(57, NameTeam("Bob", 1));
    EXPECT_EQ(Column(teams->GetList(0), 2), (std::vector<std::string>{"Ann", "Bob"}));
    // Bob's level of 100 is not part of message 22/57; it comes from the row he leaves in the red
    // list.
    EXPECT_EQ(Column(teams->GetList(0), 0), (std::vector<std::string>{"10", "100"}));
    Route(57, NameTeam("Nobody", 1));
    // Two rows in each list: a name found in neither list moves nothing and adds nothing.
    EXPECT_EQ(teams->GetList(0)->GetRowCount() + teams->GetList(1)->GetRowCount(), 4);

    // The team buttons ask; the answer moves the own character and marks its team.
    teams->OnCommand(KingdomQuestTeamList::CMD_BLUE, 0);
    teams->OnCommand(KingdomQuestTeamList::CMD_RED, 0);
    // The buttons send the wanted team as one byte, 1 for blue and 0 for red. The lists wait for
    // the server's answer.
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(22, 55, Bytes{1}), GameTestMessage(22, 55, Bytes{0})}));
    // The answer carries a 16-bit result and the team, but no name: it concerns the own character.
    Bytes chosen(3, 0);
    PutU16(chosen.data(), 12784);
    chosen[2] = 1;
    Route(56, chosen);
    // Entering the blue list, the own character goes to the front, before Ann and Bob who were
    // already there.
    EXPECT_EQ(Column(teams->GetList(0), 2), (std::vector<std::string>{"Me", "Ann", "Bob"}));
    EXPECT_TRUE(teams->GetBlueMark()->IsShown());
    EXPECT_FALSE(teams->GetRedMark()->IsShown());

    // A new quest shown while a list is open: both lists emptied, the list asked again
    // once the cooldown allows.
    teams->Clear();
    // The mark belongs to the own character's row, so it has to go when the lists are emptied.
    EXPECT_FALSE(teams->GetBlueMark()->IsShown());
    EXPECT_EQ(teams->GetList(0)->GetRowCount(), 0);
}
