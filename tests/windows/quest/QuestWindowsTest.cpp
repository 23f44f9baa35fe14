// The quest window, the epic quest window, the quest tracker and the client quest model's
// reports, over quest tables written by the quest data writer and the demo layouts: the
// two tabs and their counts, the level order and the name sort, the action button's
// requests (give up through the box, accept and finish without the NPC: golden bytes), the
// description's rows and live counter, the tracker's monster places, the epic list's count
// in its title, the progress texts and the finish report's reward lines.

#include "windows/quest/CClientQuest.h"
#include "windows/quest/CQuestWin2.h"
#include "windows/quest/EpicQuestWin.h"
#include "windows/quest/NpcQuestWin.h"
#include "windows/quest/QuestFinishWin.h"
#include "windows/quest/QuestNewsWin.h"
#include "windows/quest/QuestStartItemWin.h"
#include "windows/quest/QuestHelperMapSource.h"
#include "windows/quest/QuestHelperMgr.h"
#include "windows/quest/RewardWin.h"

#include "actors/Char.h"
#include "app/AppServices.h"
#include "app/NetMgr.h"
#include "client/GameWindowFactory.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "data/ByteFields.h"
#include "data/CDataReader.h"
#include "data/DataTableRegistry.h"
#include "data/TextData.h"
#include "effects/SpriteEffect.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "game/GameServices.h"
#include "login/ZoneCharMessages.h"
#include "script/Tutorial.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/DialogTestSupport.h"
#include "tools/demodata/DemoWindowLayouts.h"
#include "tools/zrn/QuestDataWriter.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using QuestWinBytes = std::vector<std::uint8_t>;

// This id serves both as the target of the hunt's kill goal and as the monster in the reported
// kill, so the two stay in step. The boars are given as a bare 3 in the quest rows, and the finish
// notice's portrait check relies on that 3.
constexpr std::uint16_t kQuestWinWolf = 2;
constexpr std::uint16_t kQuestWinGuard = 20;
constexpr std::uint16_t kQuestWinStartItem = 77;
// Quests: 1 wolf hunt (level 1, in progress), 2 boar hunt (level 5, in progress, done
// without its NPC), 3 herbs (level 3, to take at its NPC), 4 epic trial (level 8, to take
// without the NPC), 5 an old epic (finished), 6 not listed and 7 started by an item (both
// never offered).
constexpr std::uint16_t kWolfHunt = 1, kBoarHunt = 2, kHerbs = 3, kTrial = 4, kOldEpic = 5;

// One quest-info row, field by field (the unity batch shares names, so it is this file's own).
class QuestWinRow {
public:
    // The id goes in first, at 0x04. The setters after it write into the same row and return it,
    // so calls can be chained and a later write to an offset replaces an earlier one, which quest
    // 6 uses to clear byte 24.
    explicit QuestWinRow(std::uint16_t id) : m_kRow(QuestInfoRow::kFixedSize) { m_kRow.U16(0x04, id); }
    QuestWinRow& NameDialog(std::uint32_t id) { return U32(0x08, id); }
    QuestWinRow& Kind(std::uint8_t kind) { return U8(0x11, kind); }
    // The byte at 0x1a is set along with the two limits behind it, just as StartNpc and Goal set a
    // leading byte before their values.
    QuestWinRow& Level(std::uint8_t min, std::uint8_t max) { return U8(0x1a, 1).U8(0x1b, min).U8(0x1c, max); }
    QuestWinRow& StartNpc(std::uint16_t npc) { return U8(0x1d, 1).U16(0x1e, npc); }
    // Goals lie 8 bytes apart from 0x5c. Goal 1, for example, has its leading byte at 0x64, its
    // target at 0x66, its kind at 0x68 and its count at 0x69.
    QuestWinRow& Goal(std::size_t j, std::uint8_t kind, std::uint16_t target, std::uint8_t count) {
        return U8(0x5c + 8 * j, 1).U16(0x5e + 8 * j, target).U8(0x60 + 8 * j, kind).U8(0x61 + 8 * j, count);
    }
    QuestWinRow& U8(std::size_t at, std::uint8_t v) {
        m_kRow.U8(at, v);
        return *this;
    }
    QuestWinRow& U16(std::size_t at, std::uint16_t v) {
        m_kRow.U16(at, v);
        return *this;
    }
    QuestWinRow& U32(std::size_t at, std::uint32_t v) {
        m_kRow.U32(at, v);
        return *this;
    }
    // Hands out the row itself and not a copy, so the reference is good only as long as this
    // QuestWinRow lives.
    const ZrnRowBuilder& Builder() const { return m_kRow; }

private:
    ZrnRowBuilder m_kRow;
};

QuestWinBytes QuestWinRows(const std::vector<QuestWinRow>& rows) {
    QuestDataWriter writer;
    for (const QuestWinRow& row : rows) {
        writer.AddRow(row.Builder());
    }
    return writer.Build();
}

// The quest table shared by the tests, apart from the two that write rows of their own. Changing a
// level, kind or goal here shifts the expected orders, tab counts and tracker links further down.
std::vector<QuestWinRow> QuestRows() {
    std::vector<QuestWinRow> rows;
    // The returned reference points into the vector, and the next emplace_back may move the rows.
    // Each use therefore finishes its chain within one statement and keeps nothing.
    const auto quest = [&rows](std::uint16_t id, std::uint8_t level) -> QuestWinRow& {
        rows.emplace_back(id);
        // Text ids follow from the quest id: quest 1 takes its name from dialog 101 and its
        // description from dialog 201. With an upper level of 250 no quest is ruled out for a
        // character of too high a level.
        return rows.back().NameDialog(100 + id).Level(level, 250).U8(24, 1).U32(12, 200 + id);
    };
    // Two goals: kill three wolves, then see the guard, a goal of kind 0 with no count. The
    // tracker makes a link for each, which is why it is expected to hold two for this quest.
    quest(kWolfHunt, 1).StartNpc(kQuestWinGuard).Goal(0, QuestInfoRow::kGoalKill, kQuestWinWolf, 3).Goal(1, 0, kQuestWinGuard, 0);
    // The same shape as the wolf hunt with one boar. Byte 88 is the difference that lets it be
    // finished without its NPC, so its action button stays usable at status 8 while the wolf
    // hunt's does not.
    quest(kBoarHunt, 5).StartNpc(kQuestWinGuard).Goal(0, QuestInfoRow::kGoalKill, 3, 1).Goal(1, 0, kQuestWinGuard, 0).U8(88, 1);
    quest(kHerbs, 3).StartNpc(kQuestWinGuard).Goal(0, 0, kQuestWinGuard, 0);
    // Kinds 6 and 7 are the two the epic window counts, here and in the next row. Byte 25 lets
    // this quest be accepted from the window, whereas the herbs, without it, show no action
    // button.
    quest(kTrial, 8).Kind(6).StartNpc(kQuestWinGuard).Goal(0, 0, kQuestWinGuard, 0).U8(25, 1);
    quest(kOldEpic, 2).Kind(7).StartNpc(kQuestWinGuard).Goal(0, 0, kQuestWinGuard, 0);
    // Clears byte 24, which the helper has just set, and this keeps the quest off the available
    // tab although its level 1 would fit.
    quest(6, 1).Goal(0, 0, kQuestWinGuard, 0).U8(24, 0);
    // Bytes 32 and 34 tie the quest to item 77. It stays out of the lists and is reached through
    // the start item window.
    quest(7, 1).Goal(0, 0, kQuestWinGuard, 0).U8(32, 1).U16(34, kQuestWinStartItem);
    return rows;
}

QuestWinBytes QuestWinDialogs() {
    ZrnWriter writer(0);
    // Each row is a four-byte id followed by 64 bytes of text, 68 in all. Only the wolf hunt and
    // the herbs get a description text, 201 and 203.
    writer.SetRowSize(68);
    const std::pair<std::uint32_t, const char*> texts[] = {
        {101, "Wolf hunt"}, {102, "Boar hunt"}, {103, "Herbs"},         {104, "Trial"},      {105, "Old epic"},
        {106, "Far"},       {107, "Item"},      {201, "Three wolves."}, {203, "Pick herbs."}};
    for (const auto& [id, text] : texts) {
        ZrnRowBuilder row(68);
        row.U32(0, id).Text(4, 64, text);
        writer.AddRow(row);
    }
    return writer.Build();
}

// A 32-byte record as the login lists carry it.
::QuestRecord QuestWinRecord(std::uint16_t quest, std::uint8_t status, std::uint8_t counter = 0) {
    ::QuestRecord record;
    record.SetQuestId(quest);
    record.SetStatus(status);
    // The counter belongs to goal 0, the kill goal of both hunts. A wolf hunt record made with
    // counter 1 therefore reads as 1/3 in the description.
    record.SetGoalCounter(0, counter);
    return record;
}

// The body of a request that carries just a quest id, low byte first: quest 4 becomes 4, 0.
QuestWinBytes QuestWinU16(std::uint16_t value) {
    QuestWinBytes body(2, 0);
    PutU16(body.data(), value);
    return body;
}

class QuestWindowsTest : public DialogTest {
protected:
    // Order matters here. The tables and texts are written before anything loads them, the quest
    // model is made anew after that, and the records go in before their states are worked out. The
    // framework is linked last, once its connections are attached.
    void SetUp() override {
        DialogTest::SetUp();
        m_kData.WriteBytes("ResSystem/QuestData.zrn", QuestWinRows(QuestRows()));
        m_kData.WriteBytes("ResSystem/QuestDialog.zrn", QuestWinDialogs());
        m_kData.WriteBytes("ResSystem/TextData.zrn",
                           MakeTextTable({{0x9FB2A8D8, "doing"}, {0xDA03E902, "done"}, {0x52210D1B, "finished %s"},
                                          {0x5A181220, "%d x %s"}, {0x5220FF1D, "points %d"}})
                               .Build());
        m_kData.WriteBytes("ResSystem/TextData2.zrn",
                           MakeTextTable({{0x3F4857B5, "open"},
                                          {CQuestWin2::kProgressTabText2, "doing (%d)"},
                                          {CQuestWin2::kAvailableTabText2, "open (%d)"},
                                          {CQuestWin2::kLevelCellText2, "Lv%d"},
                                          {EpicQuestWin::kCountTitle2, "epic %d/%d"}},
                                         TextData2::kTableId)
                               .Build());
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        // The demo layouts carry full paths. Those of the game menu folder go through WriteLayout,
        // which takes a bare name, and the others are written at their own path.
        for (const DemoWindowLayout& layout : DemoQuestLayouts()) {
            const std::string path = layout.m_pcPath;
            if (path.starts_with("ResMenu/Game/")) {
                // The prefix is 13 characters long and the extension with its dot is 4, so
                // "ResMenu/Game/Abc.xyz" would give "Abc".
                const std::string name = path.substr(13);
                WriteLayout(name.substr(0, name.size() - 4).c_str(), layout.m_kDescription.c_str());
            } else {
                std::string error;
                ASSERT_TRUE(WriteLayoutFile(layout.m_kDescription.c_str(), m_kData.Real(path), error)) << error;
            }
        }
        // The character data is shared by the whole process, so the old level is kept for
        // TearDown. At level 10 both the herbs (3) and the trial (8) are within reach.
        m_ucOldLevel = AccountCharData::Instance().GetLevel();
        AccountCharData::Instance().SetLevel(10);
        // Drops a model that an earlier test may have left, so that GetInstance reads the tables
        // written above.
        CClientQuest::Unload();
        m_pkQuests = CClientQuest::GetInstance();
        ASSERT_NE(m_pkQuests, nullptr);
        m_pkQuests->ClearRecords();
        // The starting point of most tests: the wolf hunt under way with one of three kills, the
        // boar hunt under way with none, and the old epic finished. The herbs and the trial have
        // no record and so count as available.
        for (const ::QuestRecord& record : {QuestWinRecord(kWolfHunt, 6, 1), QuestWinRecord(kBoarHunt, 6, 0), QuestWinRecord(kOldEpic, 2)}) {
            m_pkQuests->AddQuestRecord(record);
        }
        m_pkQuests->RefreshQuestStates();
        // A fatal assertion inside a helper leaves just that helper. The wrapper makes SetUp stop
        // as well, so that no connection is attached that was not made.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        m_pkQuests->SetFrameWork(&m_kGame);
    }
    // Undoes what outlives the fixture: the service hooks, the model, the tracker, the static
    // flags, the level, the sockets and the text tables. The windows go first, while the model and
    // the texts they were built on still exist.
    void TearDown() override {
        if (m_bWindowsMade) {
            DestroyGameTestWindows(m_kGame, m_kMgr);
            GetGameServices() = GameServices();
        }
        // The framework is a member of this fixture while the quest model is a shared instance, so
        // the link is cut before the fixture goes away.
        m_pkQuests->SetFrameWork(nullptr);
        ZoneCharMessages::SetQuestManager(nullptr);
        QuestHelperMgr::GetInstance()->Clear();
        QuestHelperMgr::DestroyInstance();
        CClientQuest::Unload();
        // These two flags are static and are not tied to the model's lifetime. Left raised, they
        // would make a later test see a change that it did not cause.
        CClientQuest::SetQuestWinChanged(false);
        Char::SetQuestMarksStale(false);
        AccountCharData::Instance().SetLevel(m_ucOldLevel);
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        DialogTest::TearDown();
    }
    // Makes the game's window set at the first call and returns the same quest window from then
    // on. Tests that don't need it skip the cost, and a test may change the records before its
    // first call. The result is null if the slot holds another class, so callers check it first.
    CQuestWin2* QuestWin() {
        if (!m_bWindowsMade) {
            GameServices& services = GetGameServices();
            // Only the quest window and its reward panel are real. Every other slot gets a plain
            // 100 by 40 window named after its class, so the set can be made without the layouts
            // of the rest of the game.
            services.m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
                if (request.m_eClass == GameWinClass::CQuestWin2 || request.m_eClass == GameWinClass::RewardWin) {
                    return MakeGameWindow(request);
                }
                return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
            };
            services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
            services.m_kWindowChild = GameWindowChild;
            EXPECT_TRUE(m_kGame.CreateWindows());
            m_bWindowsMade = true;
        }
        return dynamic_cast<CQuestWin2*>(m_kGame.GetWin(GameWinSlot::CQuestWin2));
    }
    // Returns what was sent to the zone since the last call and moves the mark on. A bare Zone()
    // therefore throws away earlier traffic, so that the next comparison holds exactly the
    // messages of the step under test.
    std::vector<GameTestBytes> Zone() {
        return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken);
    }
    static std::vector<std::string> Column(const SlideListWin* list, std::uint32_t column) {
        std::vector<std::string> texts;
        for (std::int32_t i = 0; i < list->GetRowCount(); ++i) {
            const char* text = list->GetCellText(i, column);
            // A cell without text becomes an empty string, since a std::string must not be built
            // from a null pointer.
            texts.emplace_back(text ? text : "");
        }
        return texts;
    }
    // Acts out a click in two steps: the list selects the row, then the window is told of it by
    // the command the list would send.
    static void Click(CQuestWin2* win, std::int32_t row) {
        win->GetQuestList()->SelectRow(row);
        win->OnCommand(CQuestWin2::CMD_ROW, row);
    }
    // Finds a row by the name in column 0, so a test does not depend on the sort order. A name
    // that is not listed gives -1.
    static std::int32_t RowOf(const SlideListWin* list, const std::string& name) {
        const std::vector<std::string> names = Column(list, 0);
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : static_cast<std::int32_t>(it - names.begin());
    }

    CClientQuest* m_pkQuests = nullptr;
    GameFrameWork m_kGame;
    GameTestBytes m_kLoginSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kZoneSent;
    // How far Zone() has read into m_kZoneSent. The buffer itself keeps growing and is not
    // cleared.
    std::size_t m_uiZoneTaken = 0;
    std::uint8_t m_ucOldLevel = 0;
    bool m_bWindowsMade = false;
};

TEST_F(QuestWindowsTest, TheTabsListTheirQuestsByLevelAndCountThem) {
    CQuestWin2* win = QuestWin();
    ASSERT_NE(win, nullptr);
    // The tab is chosen before the window opens, so the list and the first selection checked below
    // are those of the quests in progress.
    win->ShowTab(CQuestWin2::kProgressTab);
    m_kMgr.Open(win);
    EXPECT_EQ(Column(win->GetQuestList(), 0), (std::vector<std::string>{"Boar hunt", "Wolf hunt"}))
        << "highest level first";
    EXPECT_EQ(Column(win->GetQuestList(), 1), (std::vector<std::string>{"doing", "doing"}));
    EXPECT_EQ(Column(win->GetQuestList(), 2), (std::vector<std::string>{"Lv5", "Lv1"}));
    EXPECT_STREQ(win->GetTabCaption(1)->GetText(), "doing (2)");
    EXPECT_STREQ(win->GetTabCaption(2)->GetText(), "open (2)") << "never the far or item-started quests";
    EXPECT_EQ(win->GetSelected(), kBoarHunt) << "the window chose the first row";

    // The list started with the highest level first, so one press on the level header turns it
    // round: level 1 before level 5.
    win->OnCommand(CQuestWin2::CMD_SORT_LEVEL, 0);
    EXPECT_EQ(Column(win->GetQuestList(), 0), (std::vector<std::string>{"Wolf hunt", "Boar hunt"}));
    win->OnCommand(CQuestWin2::CMD_AVAILABLE_TAB, 0);
    // The turned order does not carry over to this tab: level 8 stands before level 3 again.
    EXPECT_EQ(Column(win->GetQuestList(), 0), (std::vector<std::string>{"Trial", "Herbs"}));
    win->OnCommand(CQuestWin2::CMD_SORT_NAME, 0);
    EXPECT_EQ(Column(win->GetQuestList(), 0), (std::vector<std::string>{"Herbs", "Trial"}));
    win->OnCommand(CQuestWin2::CMD_SORT_NAME, 0);
    EXPECT_EQ(Column(win->GetQuestList(), 0), (std::vector<std::string>{"Trial", "Herbs"})) << "pressed again: reversed";
}

TEST_F(QuestWindowsTest, TheActionButtonSendsTheRequestOfTheQuestsState) {
    CQuestWin2* win = QuestWin();
    ASSERT_NE(win, nullptr);
    win->ShowTab(CQuestWin2::kProgressTab);
    m_kMgr.Open(win);
    // Drops whatever opening the window may have sent, so the comparison after the box is answered
    // sees the give-up request alone.
    Zone();
    // Giving up asks first; the box's first button has the framework send 17/7.
    Click(win, RowOf(win->GetQuestList(), "Wolf hunt"));
    win->OnCommand(CQuestWin2::CMD_ACTION, 0);
    ASSERT_NE(win->GetConfirmBox(), nullptr);
    MsgBox* box = win->GetConfirmBox();
    win->OnCommand(CQuestWin2::CMD_ACTION, 0);
    EXPECT_EQ(win->GetConfirmBox(), box) << "one box at a time";
    box->PressButton1();
    // The box's answer waits in the framework's queue. Without this step nothing would have been
    // sent yet and the box would still be held.
    m_kGame.DispatchQueuedMessages();
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(17, 7, QuestWinU16(kWolfHunt))});
    EXPECT_EQ(win->GetConfirmBox(), nullptr) << "the answered box is let go";

    // A quest ready to finish without its NPC: 17/20.
    m_pkQuests->FindQuestRecord(kBoarHunt)->SetGoalCounter(0, 1);
    // The record is changed directly, with one boar of one killed and status 8. The click that
    // follows makes the window look at the quest again.
    m_pkQuests->FindQuestRecord(kBoarHunt)->SetStatus(8);
    Click(win, RowOf(win->GetQuestList(), "Boar hunt"));
    EXPECT_TRUE(win->GetActionButton()->IsEnabled());
    win->OnCommand(CQuestWin2::CMD_ACTION, 0);
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(17, 20, QuestWinU16(kBoarHunt))});

    // On the available tab only a quest taken without its NPC can be accepted.
    win->OnCommand(CQuestWin2::CMD_AVAILABLE_TAB, 0);
    Click(win, RowOf(win->GetQuestList(), "Herbs"));
    // Hidden and not merely disabled: the herbs can only be taken at the guard, so the window
    // offers no action at all.
    EXPECT_FALSE(win->GetActionButton()->IsShown());
    Click(win, RowOf(win->GetQuestList(), "Trial"));
    ASSERT_TRUE(win->GetActionButton()->IsShown());
    Zone();
    win->OnCommand(CQuestWin2::CMD_ACTION, 0);
    // Accepting uses the same 17/20 as finishing without the NPC. Only the quest id in the body
    // differs.
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(17, 20, QuestWinU16(kTrial))});
}

TEST_F(QuestWindowsTest, AQuestReadyOnlyAtItsNpcCoversTheActionButton) {
    // All three wolves are killed and the status is 8, but this quest's byte 88 is not set, so it
    // must be handed in at the guard. The record is changed before the window exists, and the
    // window is built on the finished state.
    m_pkQuests->FindQuestRecord(kWolfHunt)->SetGoalCounter(0, 3);
    m_pkQuests->FindQuestRecord(kWolfHunt)->SetStatus(8);
    CQuestWin2* win = QuestWin();
    ASSERT_NE(win, nullptr);
    win->ShowTab(CQuestWin2::kProgressTab);
    m_kMgr.Open(win);
    Click(win, RowOf(win->GetQuestList(), "Wolf hunt"));
    EXPECT_FALSE(win->GetActionButton()->IsEnabled());
    EXPECT_TRUE(win->GetActionCover()->IsShown());
    EXPECT_STREQ(win->GetActionCaption()->GetText(), "done");
}

TEST_F(QuestWindowsTest, TheDescriptionFollowsTheKillCounter) {
    CQuestWin2* win = QuestWin();
    ASSERT_NE(win, nullptr);
    win->ShowTab(CQuestWin2::kProgressTab);
    m_kMgr.Open(win);
    Click(win, RowOf(win->GetQuestList(), "Wolf hunt"));
    // Reads the rows anew at each call, so the checks after the kill see the rebuilt description
    // and not an earlier copy.
    const auto rows = [win] { return win->GetDescriptionRows(); };
    // Looks for a whole row that is equal to the text, wherever it stands. A change in the order
    // of the rows would go unnoticed here.
    const auto has = [](const std::vector<std::string>& all, const std::string& row) {
        return std::find(all.begin(), all.end(), row) != all.end();
    };
    EXPECT_TRUE(has(rows(), "Wolf hunt")) << "the title";
    EXPECT_TRUE(has(rows(), "Three wolves.")) << "the description text";
    const std::string wolf(GetMobInfo(kQuestWinWolf).GetDisplayName());
    EXPECT_TRUE(has(rows(), wolf + " 1/3"));
    // A kill reported by the server advances the counter; the window follows at its next
    // step.
    const QuestWinBytes kill = {1, static_cast<std::uint8_t>(kQuestWinWolf), 0, static_cast<std::uint8_t>(kWolfHunt), 0};
    // The message handler reaches the model through this pointer, so it must be set before the
    // message is routed. TearDown takes it away again.
    ZoneCharMessages::SetQuestManager(m_pkQuests);
    GameMessageTable::Route(m_kGame, 17, 13, static_cast<std::int32_t>(kill.size()), kill.data(), -1);
    // The handler only raises the flag. The window's Update rebuilds the text, going from 1/3 to
    // 2/3, and lowers the flag so that later frames have nothing to do.
    EXPECT_TRUE(CClientQuest::IsQuestWinChanged());
    win->Update(1.0f);
    EXPECT_TRUE(has(rows(), wolf + " 2/3"));
    EXPECT_FALSE(CClientQuest::IsQuestWinChanged());
}

// The reward panel lies over the description's last rows (its six trailing empty rows
// make room for it): a new description hides it, and it shows again only while the
// description's bar stands at its end.
TEST_F(QuestWindowsTest, TheRewardPanelWaitsForTheEndOfTheDescription) {
    CQuestWin2* win = QuestWin();
    ASSERT_NE(win, nullptr);
    RewardWin* reward = win->GetRewardWin();
    SlideBar* bar = win->GetDescriptionBar();
    ASSERT_NE(reward, nullptr);
    ASSERT_NE(bar, nullptr);
    win->ShowTab(CQuestWin2::kProgressTab);
    m_kMgr.Open(win);
    Click(win, RowOf(win->GetQuestList(), "Wolf hunt"));
    EXPECT_FALSE(reward->IsShown()) << "over the description's first rows";
    // The first step of the bar takes the description's range.
    win->OnCommand(CQuestWin2::CMD_DESC_BAR, 0);
    const std::int32_t range = bar->GetRange();
    // The steps below use the positions range - 1 and range - 2, so at least two positions are
    // needed. With a range of 2 they are 1 and 0.
    ASSERT_GT(range, 1) << "the description is longer than the list";
    EXPECT_FALSE(reward->IsShown());
    // SetPos moves only the bar, so each move is followed by the command that makes the window
    // look at it and show or hide the panel.
    bar->SetPos(range - 1);
    win->OnCommand(CQuestWin2::CMD_DESC_BAR, 0);
    EXPECT_TRUE(reward->IsShown()) << "at the end, under the last rows";
    EXPECT_EQ(reward->GetQuest(), win->GetSelected());
    bar->SetPos(range - 2);
    win->OnCommand(CQuestWin2::CMD_DESC_BAR, 0);
    EXPECT_FALSE(reward->IsShown());
    // Another quest's description starts at its top, the panel hidden again.
    bar->SetPos(range - 1);
    win->OnCommand(CQuestWin2::CMD_DESC_BAR, 0);
    ASSERT_TRUE(reward->IsShown());
    Click(win, RowOf(win->GetQuestList(), "Boar hunt"));
    EXPECT_FALSE(reward->IsShown());
    // The list is back at its first row although the bar stood at its end for the quest before.
    EXPECT_EQ(win->GetDescriptionList()->GetFirstVisible(), 0u);
}

TEST_F(QuestWindowsTest, TheEpicWindowCountsTheFinishedEpicQuests) {
    CQuestWin2* win = QuestWin();
    ASSERT_NE(win, nullptr);
    EpicQuestWin* epic = win->GetEpicQuestWin();
    ASSERT_NE(epic, nullptr);
    win->ShowTab(CQuestWin2::kProgressTab);
    // The same button opens the epic window in a mode that depends on the current tab: the
    // finished quests from the progress tab, the quests to take from the available tab.
    win->OnCommand(CQuestWin2::CMD_EPIC, 0);
    EXPECT_EQ(epic->GetMode(), EpicQuestWin::kFinishedMode);
    // One finished of two: the old epic out of the old epic and the trial, the two rows of kinds 7
    // and 6.
    EXPECT_EQ(epic->GetTitle(), "epic 1/2");
    EXPECT_EQ(Column(epic->GetQuestList(), 0), std::vector<std::string>{"Old epic"});
    EXPECT_FALSE(epic->GetAcceptButton()->IsShown());

    win->OnCommand(CQuestWin2::CMD_AVAILABLE_TAB, 0);
    win->OnCommand(CQuestWin2::CMD_EPIC, 0);
    EXPECT_EQ(epic->GetMode(), EpicQuestWin::kAvailableMode);
    // This mode lists the herbs too, although they are not an epic quest, with the highest level
    // first.
    EXPECT_EQ(Column(epic->GetQuestList(), 0), (std::vector<std::string>{"Trial", "Herbs"}));
    Zone();
    epic->GetQuestList()->SelectRow(0);
    epic->OnCommand(EpicQuestWin::CMD_ROW, 0);
    epic->OnCommand(EpicQuestWin::CMD_ACCEPT, 0);
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(17, 20, QuestWinU16(kTrial))});
}

TEST_F(QuestWindowsTest, TheTrackerFollowsTheQuestsBeingDone) {
    QuestHelperMgr* helper = QuestHelperMgr::GetInstance();
    // Fills the tracker from the model's records, so only the two quests in progress are found.
    // The herbs have no record.
    helper->Rebuild();
    ASSERT_NE(helper->FindQuest(kWolfHunt), nullptr);
    ASSERT_NE(helper->FindQuest(kBoarHunt), nullptr);
    EXPECT_EQ(helper->FindQuest(kHerbs), nullptr) << "not taken";
    // Every needed monster or NPC gets its link, with no place where none is known.
    const auto linksOf = [](std::uint16_t quest) {
        // Counts links by quest id, because a quest has one link for each goal and not one in all.
        return std::count_if(QuestHelperMgr::GetLinks().begin(), QuestHelperMgr::GetLinks().end(),
                             [quest](const QuestHelperMgr::QuestMC& link) { return link.m_pkQuest->GetQuestId() == quest; });
    };
    EXPECT_EQ(linksOf(kWolfHunt), 2) << "the wolf and the guard";
    EXPECT_TRUE(helper->HasLinksOf(kBoarHunt));
    const std::string& text = helper->BuildQuestText(*helper->FindQuest(kWolfHunt), kQuestWinWolf);
    EXPECT_NE(text.find("{color,yellow,Wolf hunt}"), std::string::npos);

    // The wolf hunt is already tracked, so this adds a second entry. Removing then takes one entry
    // away but every link of the quest, which is why the quest is still found with no link left.
    helper->AddQuest(kWolfHunt);
    helper->RemoveQuest(kWolfHunt);
    EXPECT_NE(helper->FindQuest(kWolfHunt), nullptr) << "the second entry stays";
    EXPECT_EQ(linksOf(kWolfHunt), 0) << "but no link of the quest";
    helper->AddQuest(999);
    EXPECT_EQ(helper->GetTracked().size(), 2u) << "an unknown quest changes nothing";
}

// The monster tooltip: built once per hovered monster; a hunt that has all its wolves
// (status 8) has no line for them any more.
TEST_F(QuestWindowsTest, TheMonsterTooltipIsBuiltOncePerHoverAndEndsWithTheHunt) {
    QuestHelperMgr* helper = QuestHelperMgr::GetInstance();
    helper->Rebuild();
    const std::string first = helper->BuildMobTooltip(100, kQuestWinWolf);
    EXPECT_NE(first.find("Wolf hunt"), std::string::npos) << first;
    // The third wolf is counted behind the tooltip's back. Monster 100 still gets the text built
    // before, and the change shows only when monster 101, of the same kind, is hovered.
    m_pkQuests->FindQuestRecord(kWolfHunt)->SetGoalCounter(0, 3);
    EXPECT_EQ(helper->BuildMobTooltip(100, kQuestWinWolf), first) << "the same monster: not built again";
    EXPECT_EQ(helper->BuildMobTooltip(101, kQuestWinWolf), "") << "the hunt needs no more wolves";
}

// The tracker as the full map reads it: its links as targets (a finished hunt of more than
// one target left off the map), a quest's name for its list, the hover text, whether a
// target is still to be done, and a forgotten hover that builds the tooltip anew.
TEST_F(QuestWindowsTest, TheFullMapReadsTheTrackersTargetsAndTexts) {
    QuestHelperMgr* helper = QuestHelperMgr::GetInstance();
    helper->Rebuild();
    QuestMapSource& source = QuestHelperMapSource::Instance();
    std::vector<QuestMapTarget> targets;
    source.GetTargets(targets);
    // One target for each link, in the order in which the quests were tracked, so target 0 is the
    // wolf of the wolf hunt. The checks on targets[0] below rest on that order.
    ASSERT_EQ(targets.size(), QuestHelperMgr::GetLinks().size());
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets[0].m_usQuest, kWolfHunt);
    EXPECT_FALSE(targets[0].m_kPlace) << "no place known for the wolf";
    EXPECT_FALSE(targets[0].m_bLeftOff);
    QuestMapLines lines;
    source.GetLines(kWolfHunt, lines);
    EXPECT_EQ(lines.m_kName, "Wolf hunt");
    EXPECT_NE(source.GetTargetText(kWolfHunt, kQuestWinWolf).find("{color,yellow,Wolf hunt}"), std::string::npos);
    // An unknown quest gives an empty text and, below, a target that is not open. The map can ask
    // without checking first.
    EXPECT_TRUE(source.GetTargetText(999, kQuestWinWolf).empty());
    EXPECT_TRUE(source.IsTargetOpen(kWolfHunt, kQuestWinWolf));
    EXPECT_FALSE(source.IsTargetOpen(999, kQuestWinWolf));

    const std::string first = helper->BuildMobTooltip(100, kQuestWinWolf);
    m_pkQuests->FindQuestRecord(kWolfHunt)->SetGoalCounter(0, 3);
    EXPECT_FALSE(source.IsTargetOpen(kWolfHunt, kQuestWinWolf)) << "all three wolves";
    // Without this the same monster would get the stored text again, as in the tooltip test above.
    source.ForgetHoveredMob();
    EXPECT_NE(helper->BuildMobTooltip(100, kQuestWinWolf), first) << "built anew for the same monster";
    // Finished (status 8), the hunt's targets leave the map.
    m_pkQuests->FindQuestRecord(kWolfHunt)->SetStatus(8);
    // The vector is filled afresh and not added to, so target 0 is still the wolf, now left off
    // because its quest is ready and has more than one target.
    source.GetTargets(targets);
    EXPECT_TRUE(targets[0].m_bLeftOff);
}

TEST_F(QuestWindowsTest, ProgressAnnouncesCountAgainstTarget) {
    const struct {
        std::uint32_t m_uiCount, m_uiTarget;
        const char* m_pcText;
    } cases[] = {{1, 3, "Wolf 1/3 33%"}, {2, 0, "Wolf 2/0 0%"}, {0, 5, "Wolf 0/5 0%"}, {5, 4, "Wolf 5/4 125%"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CClientQuest::FormatProgress("Wolf", c.m_uiCount, c.m_uiTarget), c.m_pcText);
    }
    // Before the game screen links itself the flags are still raised.
    m_pkQuests->SetFrameWork(nullptr);
    // Both flags are lowered first, so the checks below can only see what this progress report
    // raises.
    CClientQuest::SetQuestWinChanged(false);
    Char::SetQuestMarksStale(false);
    m_pkQuests->OnItemProgress(kWolfHunt, 1, 1, 2);
    EXPECT_TRUE(CClientQuest::IsQuestWinChanged());
    EXPECT_TRUE(CClientQuest::IsQuestChanged());
}

TEST_F(QuestWindowsTest, TheFinishReportShowsTheChosenRewardOnce) {
    // Fixed rewards at 0 (points) and selectable ones at 3 and 4 (points 30 and 40).
    QuestWinRow row(50);
    const auto reward = [&row](std::size_t position, std::uint8_t mode, std::uint32_t points) {
        // Rewards lie 12 bytes apart from 516: the mode, then the kind (4 for points), then the
        // amount at 520. Position 3 thus uses 552, 553 and 556.
        row.U8(516 + 12 * position, mode).U8(517 + 12 * position, 4).U32(520 + 12 * position, points);
    };
    reward(0, 1, 10);
    reward(3, 2, 30);
    reward(4, 2, 40);
    CDataReader names;
    // A table of its own, loaded from memory, so the model's quests are left alone. Its name
    // reader is empty because point rewards need no names.
    QuestInfoTable table(&names);
    const QuestWinBytes bytes = QuestWinRows({row});
    ASSERT_TRUE(table.LoadFromMemory(bytes.data(), bytes.size(), QuestInfoTable::kLoadWhole));
    const QuestInfoRow& info = *table.Find(50);
    // The choice is the reward's position in the row and not its place among the selectable ones.
    // Choosing 4 gives the fixed 10 points and the 40, while the 30 at position 3 is left out.
    EXPECT_EQ(CClientQuest::RewardLines(info, 4), (std::vector<std::string>{"points 10", "points 40"}));
    // With no choice made, only the fixed rewards are listed.
    EXPECT_EQ(CClientQuest::RewardLines(info, -1), std::vector<std::string>{"points 10"});

    m_pkQuests->StoreRewardChoice(50, 3);
    EXPECT_EQ(m_pkQuests->TakeRewardChoice(50), 3);
    EXPECT_EQ(m_pkQuests->TakeRewardChoice(50), -1) << "used up by the first finish";
}

TEST_F(QuestWindowsTest, AGiveUpReplyGivesTheQuestUpAndListsItAgain) {
    ZoneCharMessages::SetQuestManager(m_pkQuests);
    // A copy and not a pointer, because the reply changes the record and the old finish count is
    // needed for the comparison.
    const ::QuestRecord before = *m_pkQuests->FindQuestRecord(kWolfHunt);
    QuestWinBytes reply(4, 0);
    PutU16(reply.data(), kWolfHunt);
    PutU16(reply.data() + 2, 2881);
    GameMessageTable::Route(m_kGame, 17, 8, static_cast<std::int32_t>(reply.size()), reply.data(), -1);
    const ::QuestRecord* after = m_pkQuests->FindQuestRecord(kWolfHunt);
    // The record is kept and its status changed. It is not removed, so the quest is still known by
    // its id.
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetStatus(), QUEST_KNOWN_BY_ID);
    EXPECT_EQ(after->GetFinishCount(), before.GetFinishCount()) << "given up, not finished";
}

// The finish notice: both quests that became ready in one look get a button and the later
// one's NPC its portrait; a click opens the quest window at the newest and moves on; a
// quest finished (or given up) and taken again is announced again.
TEST_F(QuestWindowsTest, TheFinishNoticeStacksTheReadyQuestsAndOpensTheNewest) {
    // Called for its effect: the notice opens the quest window when clicked, so the window must
    // exist by then.
    QuestWin();
    QuestFinishWin* win = QuestFinishWin::New(&m_kGame);
    ASSERT_NE(win, nullptr);
    m_kMgr.Open(win);
    // Looking for ready quests and showing them are two steps. UpdateFinishableQuests fills the
    // pending list, and Update shows or hides the window by it.
    win->UpdateFinishableQuests();
    win->Update(0.0f);
    EXPECT_TRUE(win->GetPending().empty());
    EXPECT_FALSE(win->IsShown()) << "nothing to hand in";

    m_pkQuests->FindQuestRecord(kWolfHunt)->SetGoalCounter(0, 3);
    m_pkQuests->FindQuestRecord(kBoarHunt)->SetGoalCounter(0, 1);
    win->UpdateFinishableQuests();
    win->Update(0.0f);
    EXPECT_EQ(win->GetPending(), (std::vector<std::uint16_t>{kWolfHunt, kBoarHunt}));
    // The portrait comes from the target of the quest's first goal, 3 for the boar hunt and 2 for
    // the wolf hunt, and not from the guard who gives both quests.
    EXPECT_EQ(win->GetPortraitNpc(), 3) << "the later quest's NPC";
    EXPECT_TRUE(win->IsShown());
    for (std::size_t i = 0; i < QuestFinishWin::kButtonCount; ++i) {
        EXPECT_EQ(win->GetQuestButton(i)->IsShown(), i < 2) << i;
    }
    win->UpdateFinishableQuests();
    EXPECT_EQ(win->GetPending().size(), 2u) << "each quest once";

    win->OnCommand(QuestFinishWin::CMD_OPEN_NEXT, 0);
    EXPECT_EQ(win->GetLastOpened(), kBoarHunt);
    EXPECT_EQ(QuestWin()->GetSelected(), kBoarHunt);
    EXPECT_TRUE(QuestWin()->IsShown());
    EXPECT_EQ(win->GetPortraitNpc(), kQuestWinWolf) << "the next one's NPC";
    win->OnCommand(QuestFinishWin::CMD_OPEN_NEXT, 0);
    win->Update(0.0f);
    EXPECT_FALSE(win->IsShown()) << "hidden at the next frame";

    // Handed in, then taken again and ready again: announced again.
    m_pkQuests->FindQuestRecord(kWolfHunt)->SetStatus(2);
    // The notice must look once while the quest is finished, so that it forgets having announced
    // it. The kill counter still stands at 3, so status 6 alone makes the quest ready again.
    win->UpdateFinishableQuests();
    m_pkQuests->FindQuestRecord(kWolfHunt)->SetStatus(6);
    win->UpdateFinishableQuests();
    EXPECT_EQ(win->GetPending(), std::vector<std::uint16_t>{kWolfHunt});
    m_kMgr.Close(win);
    // The window was made here by New and is not part of the game's window set, so the test
    // destroys it itself.
    m_kMgr.Destroy(win);
}

TEST_F(QuestWindowsTest, TheFinishNoticeShowsTenButtonsAtMostAndWaitsForTheTutorial) {
    std::vector<QuestWinRow> rows;
    // Eleven quests, ids 60 to 70, one more than there are buttons.
    for (std::uint16_t id = 60; id < 71; ++id) {
        rows.emplace_back(id);
        // A kill goal with a count of 0 is met from the start, so each of these quests is ready as
        // soon as its record is added.
        rows.back().NameDialog(101).Level(1, 250).U8(24, 1).Goal(0, QuestInfoRow::kGoalKill, kQuestWinWolf, 0);
    }
    m_kData.WriteBytes("ResSystem/QuestData.zrn", QuestWinRows(rows));
    CClientQuest::Unload();
    // Unload ends the model that SetUp stored, so the pointer must be taken again. TearDown uses
    // it too.
    m_pkQuests = CClientQuest::GetInstance();
    ASSERT_NE(m_pkQuests, nullptr);
    for (std::uint16_t id = 60; id < 71; ++id) {
        m_pkQuests->AddQuestRecord(QuestWinRecord(id, 6));
    }
    QuestFinishWin* win = QuestFinishWin::New(&m_kGame);
    ASSERT_NE(win, nullptr);
    Tutorial::GetInstance()->m_bEnabled = true;
    win->UpdateFinishableQuests();
    EXPECT_TRUE(win->GetPending().empty()) << "not while the tutorial runs";
    // The tutorial is a shared instance, so the flag has to go down again for the tests that
    // follow, as well as for the next check.
    Tutorial::GetInstance()->m_bEnabled = false;
    win->UpdateFinishableQuests();
    win->Update(0.0f);
    // The pending list keeps all eleven. Only the buttons stop at their number, so the quest left
    // over can move up once another is opened.
    EXPECT_EQ(win->GetPending().size(), 11u);
    for (std::size_t i = 0; i < QuestFinishWin::kButtonCount; ++i) {
        EXPECT_TRUE(win->GetQuestButton(i)->IsShown()) << i;
    }
    m_kMgr.Destroy(win);
}

// The NPC quest window: built from the menu folder's own layout; its button closes it, its
// tabs do nothing.
TEST_F(QuestWindowsTest, TheNpcQuestWindowClosesByItsButton) {
    NpcQuestWin* win = NpcQuestWin::New(&m_kGame);
    ASSERT_NE(win, nullptr);
    m_kMgr.Open(win);
    win->OnCommand(NpcQuestWin::CMD_TAB1, 0);
    win->OnCommand(NpcQuestWin::CMD_TAB2, 0);
    // Closing is a request that the manager carries out here. Processing the requests before the
    // check makes sure that a close asked for by a tab would show.
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(win));
    win->OnCommand(NpcQuestWin::CMD_CLOSE, 0);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(win));
    m_kMgr.Destroy(win);
}

// Needs no fixture, since the function is static and works on its argument alone.
TEST(QuestFinishWinFaces, FaceKindsNameTheClassLinesFirstClasses) {
    // Kinds 0 to 3 go up in steps of five from 1, so kind 3 gives 16. Kind 4 stands for the
    // character's own face, and 6 and 99 show that other values fall back to 64.
    const std::pair<std::uint32_t, std::int32_t> cases[] = {
        {0, 1}, {1, 6}, {2, 11}, {3, 16}, {4, QuestFinishWin::kOwnFace}, {6, 64}, {99, 64}};
    for (const auto& [kind, cls] : cases) {
        EXPECT_EQ(QuestFinishWin::FaceClassOfKind(kind), cls) << kind;
    }
}

// The news notice: a quest that becomes available joins once and starts the flash and its
// sound at the next frame; a click stops the flash showing until new news; a character
// whose every available quest lies more than 150 levels below closes it.
TEST_F(QuestWindowsTest, TheNewsNoticeAnnouncesEachNewQuestOnce) {
    QuestWin();
    std::vector<int> sounds;
    // The hook holds a reference to the local vector, so it is taken away at the end of the test,
    // before the vector is gone.
    GetAppServices().m_kPlayStaticSound = [&sounds](int key, int) { sounds.push_back(key); };
    QuestNewsWin* win = QuestNewsWin::New(&m_kGame);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->UpdateNews(10));
    // The herbs and the trial, for a character of level 10. The hunts have records already, and
    // quests 6 and 7 are not offered.
    EXPECT_EQ(win->GetNews(), (std::set<std::uint16_t>{kHerbs, kTrial}));
    EXPECT_FALSE(win->UpdateNews(10)) << "nothing new";
    m_kMgr.Open(win);
    win->Update(1.0f);
    win->Update(1.1f);
    // Two frames have passed, but the flash and its sound start just once for the news.
    EXPECT_EQ(win->GetPlayCount(), 1);
    EXPECT_EQ(sounds, std::vector<int>{QuestNewsWin::kNewsSoundKey});
    EXPECT_TRUE(win->GetNotice()->IsShown());

    win->OnCommand(QuestNewsWin::CMD_NOTICE, 0);
    win->Update(1.2f);
    EXPECT_TRUE(win->IsClicked());
    EXPECT_TRUE(QuestWin()->IsShown()) << "the quest window on its available tab";
    ASSERT_NE(win->GetEffect()->GetRoot(), nullptr);
    EXPECT_TRUE(win->GetEffect()->GetRoot()->GetAppCulled()) << "the flash waits for news";

    // Herbs is taken and given up again: news again, even after the click.
    m_pkQuests->AddQuestRecord(QuestWinRecord(kHerbs, 6));
    // Taking a quest makes it leave the available ones, and this is not news. That it was seen to
    // leave is what makes it news when its record is removed.
    EXPECT_FALSE(win->UpdateNews(10));
    m_pkQuests->RemoveQuestRecord(kHerbs);
    EXPECT_TRUE(win->UpdateNews(10));
    win->Update(1.3f);
    win->Update(1.4f);
    EXPECT_EQ(win->GetPlayCount(), 2);
    EXPECT_FALSE(win->IsClicked());

    // At level 200 the limit lies at 50, and the highest quest here is level 8. The next Update
    // finds this by itself, closes the notice and empties its news.
    AccountCharData::Instance().SetLevel(200);
    win->Update(1.5f);
    EXPECT_FALSE(win->IsShown()) << "every quest is more than 150 levels below";
    EXPECT_TRUE(win->GetNews().empty());
    GetAppServices().m_kPlayStaticSound = nullptr;
    m_kMgr.Destroy(win);
}

// An item that starts a quest shows it; accepting sends 17/20 with the quest once.
TEST_F(QuestWindowsTest, AQuestItemShowsItsQuestAndAcceptingTakesIt) {
    QuestStartItemWin* win = QuestStartItemWin::New(&m_kGame);
    ASSERT_NE(win, nullptr);
    // Item 78 starts no quest, so the call returns false and the window stays hidden.
    EXPECT_FALSE(win->ShowItemQuests(kQuestWinStartItem + 1));
    EXPECT_FALSE(win->IsShown());
    ASSERT_TRUE(win->ShowItemQuests(kQuestWinStartItem));
    // Quest 7, which the lists leave out, is found by the item named in its row.
    EXPECT_EQ(win->GetQuest(), 7);
    EXPECT_TRUE(win->IsShown());
    EXPECT_GT(win->GetDescription()->GetRowCount(), 0);
    Zone();
    win->OnCommand(QuestStartItemWin::CMD_ACCEPT, 0);
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(17, 20, {7, 0})}));
    EXPECT_FALSE(win->IsShown());
    ASSERT_TRUE(win->ShowItemQuests(kQuestWinStartItem));
    win->OnCommand(QuestStartItemWin::CMD_CLOSE, 0);
    // Dismissing forgets the quest, with -1 for none, and sends nothing.
    EXPECT_EQ(win->GetQuest(), -1);
    EXPECT_TRUE(Zone().empty()) << "dismissing sends nothing";
    m_kMgr.Destroy(win);
}

// The start item window borrows the quest window's reward panel while it is open: hidden
// under its description until the description is scrolled to its end, and back under the
// quest window's description however the window closes.
TEST_F(QuestWindowsTest, TheStartItemWindowBorrowsTheRewardPanelAndGivesItBack) {
    CQuestWin2* quests = QuestWin();
    ASSERT_NE(quests, nullptr);
    RewardWin* reward = quests->GetRewardWin();
    ASSERT_NE(reward, nullptr) << "the game screen hands the panel to the quest window";
    EXPECT_EQ(reward->GetParentWin(), quests);
    SlideListWin* desc = quests->GetDescriptionList();
    EXPECT_EQ(reward->GetX(), desc->GetX());
    // The panel's lower edge lies 8 below that of the description list, so it covers the list's
    // last rows.
    EXPECT_EQ(reward->GetY() + reward->GetHeight(), desc->GetY() + desc->GetHeight() + 8);

    QuestStartItemWin* win = QuestStartItemWin::New(&m_kGame);
    ASSERT_NE(win, nullptr);
    enum class Close { Accept, Dismiss, FromOutside };
    // The same window goes through all three ways in turn, so each round also proves that the one
    // before left the panel fit to be borrowed again.
    for (const Close way : {Close::Accept, Close::Dismiss, Close::FromOutside}) {
        ASSERT_TRUE(win->ShowItemQuests(kQuestWinStartItem));
        EXPECT_EQ(win->GetBorrowedRewardWin(), reward);
        EXPECT_EQ(reward->GetParentWin(), win);
        EXPECT_EQ(reward->GetQuest(), 7);
        EXPECT_FALSE(reward->IsShown()) << "hidden until the description's end";
        win->OnCommand(QuestStartItemWin::CMD_SCROLL, 0);
        EXPECT_TRUE(reward->IsShown()) << "a description without scrolling stands at its end";
        switch (way) {
        case Close::Accept:
            win->OnCommand(QuestStartItemWin::CMD_ACCEPT, 0);
            break;
        case Close::Dismiss:
            win->OnCommand(QuestStartItemWin::CMD_CLOSE, 0);
            break;
        case Close::FromOutside:
            // Closed through the manager, without any of the window's commands. Giving the panel
            // back must therefore hang on the closing itself and not on the buttons.
            m_kMgr.Close(win);
            break;
        }
        EXPECT_FALSE(win->IsShown());
        EXPECT_EQ(win->GetBorrowedRewardWin(), nullptr);
        EXPECT_EQ(reward->GetParentWin(), quests);
        EXPECT_TRUE(reward->IsShown());
        EXPECT_EQ(reward->GetQuest(), quests->GetSelected()) << "the quest window's own quest again";
    }
    m_kMgr.Destroy(win);
}

} // namespace
