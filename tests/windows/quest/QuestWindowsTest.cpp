// The quest window, the epic quest window, the quest tracker and the client quest model's
// reports, over quest tables written by the quest data writer and the demo layouts: the
// two tabs and their counts, the level order and the name sort, the action button's
// requests (give up through the box, accept and finish without the NPC: golden bytes), the
// description's rows and live counter, the tracker's monster places, the epic list's count
// in its title, the progress texts and the finish report's reward lines.

#include "windows/quest/CClientQuest.h"
#include "windows/quest/CQuestWin2.h"
#include "windows/quest/EpicQuestWin.h"
#include "windows/quest/QuestHelperMgr.h"

#include "actors/Char.h"
#include "app/NetMgr.h"
#include "client/GameWindowFactory.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "data/ByteFields.h"
#include "data/CDataReader.h"
#include "data/DataTableRegistry.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "game/GameServices.h"
#include "login/ZoneCharMessages.h"
#include "tools/zrn/QuestDataWriter.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/DialogTestSupport.h"
#include "tools/demodata/DemoWindowLayouts.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using QuestWinBytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kQuestWinWolf = 2;
constexpr std::uint16_t kQuestWinGuard = 20;
// Quests: 1 wolf hunt (level 1, in progress), 2 boar hunt (level 5, in progress, done
// without its NPC), 3 herbs (level 3, to take at its NPC), 4 epic trial (level 8, to take
// without the NPC), 5 an old epic (finished), 6 not listed and 7 started by an item (both
// never offered).
constexpr std::uint16_t kWolfHunt = 1, kBoarHunt = 2, kHerbs = 3, kTrial = 4, kOldEpic = 5;

// One quest-info row, field by field (the unity batch shares names, so it is this file's own).
class QuestWinRow {
public:
    explicit QuestWinRow(std::uint16_t id) : m_kRow(QuestInfoRow::kFixedSize) { m_kRow.U16(0x04, id); }
    QuestWinRow& NameDialog(std::uint32_t id) { return U32(0x08, id); }
    QuestWinRow& Kind(std::uint8_t kind) { return U8(0x11, kind); }
    QuestWinRow& Level(std::uint8_t min, std::uint8_t max) { return U8(0x1a, 1).U8(0x1b, min).U8(0x1c, max); }
    QuestWinRow& StartNpc(std::uint16_t npc) { return U8(0x1d, 1).U16(0x1e, npc); }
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

std::vector<QuestWinRow> QuestRows() {
    std::vector<QuestWinRow> rows;
    const auto quest = [&rows](std::uint16_t id, std::uint8_t level) -> QuestWinRow& {
        rows.emplace_back(id);
        return rows.back().NameDialog(100 + id).Level(level, 250).U8(24, 1).U32(12, 200 + id);
    };
    quest(kWolfHunt, 1).StartNpc(kQuestWinGuard).Goal(0, QuestInfoRow::kGoalKill, kQuestWinWolf, 3).Goal(1, 0, kQuestWinGuard, 0);
    quest(kBoarHunt, 5).StartNpc(kQuestWinGuard).Goal(0, QuestInfoRow::kGoalKill, 3, 1).Goal(1, 0, kQuestWinGuard, 0).U8(88, 1);
    quest(kHerbs, 3).StartNpc(kQuestWinGuard).Goal(0, 0, kQuestWinGuard, 0);
    quest(kTrial, 8).Kind(6).StartNpc(kQuestWinGuard).Goal(0, 0, kQuestWinGuard, 0).U8(25, 1);
    quest(kOldEpic, 2).Kind(7).StartNpc(kQuestWinGuard).Goal(0, 0, kQuestWinGuard, 0);
    quest(6, 1).Goal(0, 0, kQuestWinGuard, 0).U8(24, 0);
    quest(7, 1).Goal(0, 0, kQuestWinGuard, 0).U8(32, 1);
    return rows;
}

QuestWinBytes QuestWinDialogs() {
    ZrnWriter writer(0);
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
    record.SetGoalCounter(0, counter);
    return record;
}

QuestWinBytes QuestWinU16(std::uint16_t value) {
    QuestWinBytes body(2, 0);
    PutU16(body.data(), value);
    return body;
}

class QuestWindowsTest : public DialogTest {
protected:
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
        for (const DemoWindowLayout& layout : DemoQuestLayouts()) {
            const std::string name = std::string(layout.m_pcPath).substr(13);
            WriteLayout(name.substr(0, name.size() - 4).c_str(), layout.m_kDescription.c_str());
        }
        m_ucOldLevel = AccountCharData::Instance().GetLevel();
        AccountCharData::Instance().SetLevel(10);
        CClientQuest::Unload();
        m_pkQuests = CClientQuest::GetInstance();
        ASSERT_NE(m_pkQuests, nullptr);
        m_pkQuests->ClearRecords();
        for (const ::QuestRecord& record : {QuestWinRecord(kWolfHunt, 6, 1), QuestWinRecord(kBoarHunt, 6, 0), QuestWinRecord(kOldEpic, 2)}) {
            m_pkQuests->AddQuestRecord(record);
        }
        m_pkQuests->RefreshQuestStates();
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        m_pkQuests->SetFrameWork(&m_kGame);
    }
    void TearDown() override {
        if (m_bWindowsMade) {
            DestroyGameTestWindows(m_kGame, m_kMgr);
            GetGameServices() = GameServices();
        }
        m_pkQuests->SetFrameWork(nullptr);
        ZoneCharMessages::SetQuestManager(nullptr);
        QuestHelperMgr::GetInstance()->Clear();
        QuestHelperMgr::DestroyInstance();
        CClientQuest::Unload();
        CClientQuest::SetQuestWinChanged(false);
        Char::SetQuestMarksStale(false);
        AccountCharData::Instance().SetLevel(m_ucOldLevel);
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        DialogTest::TearDown();
    }
    CQuestWin2* QuestWin() {
        if (!m_bWindowsMade) {
            GameServices& services = GetGameServices();
            services.m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
                if (request.m_eClass == GameWinClass::CQuestWin2) {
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
    std::vector<GameTestBytes> Zone() {
        return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken);
    }
    static std::vector<std::string> Column(const SlideListWin* list, std::uint32_t column) {
        std::vector<std::string> texts;
        for (std::int32_t i = 0; i < list->GetRowCount(); ++i) {
            const char* text = list->GetCellText(i, column);
            texts.emplace_back(text ? text : "");
        }
        return texts;
    }
    static void Click(CQuestWin2* win, std::int32_t row) {
        win->GetQuestList()->SelectRow(row);
        win->OnCommand(CQuestWin2::CMD_ROW, row);
    }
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
    std::size_t m_uiZoneTaken = 0;
    std::uint8_t m_ucOldLevel = 0;
    bool m_bWindowsMade = false;
};

TEST_F(QuestWindowsTest, TheTabsListTheirQuestsByLevelAndCountThem) {
    CQuestWin2* win = QuestWin();
    ASSERT_NE(win, nullptr);
    win->ShowTab(CQuestWin2::kProgressTab);
    m_kMgr.Open(win);
    EXPECT_EQ(Column(win->GetQuestList(), 0), (std::vector<std::string>{"Boar hunt", "Wolf hunt"}))
        << "highest level first";
    EXPECT_EQ(Column(win->GetQuestList(), 1), (std::vector<std::string>{"doing", "doing"}));
    EXPECT_EQ(Column(win->GetQuestList(), 2), (std::vector<std::string>{"Lv5", "Lv1"}));
    EXPECT_STREQ(win->GetTabCaption(1)->GetText(), "doing (2)");
    EXPECT_STREQ(win->GetTabCaption(2)->GetText(), "open (2)") << "never the far or item-started quests";
    EXPECT_EQ(win->GetSelected(), kBoarHunt) << "the window chose the first row";

    win->OnCommand(CQuestWin2::CMD_SORT_LEVEL, 0);
    EXPECT_EQ(Column(win->GetQuestList(), 0), (std::vector<std::string>{"Wolf hunt", "Boar hunt"}));
    win->OnCommand(CQuestWin2::CMD_AVAILABLE_TAB, 0);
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
    Zone();
    // Giving up asks first; the box's first button has the framework send 17/7.
    Click(win, RowOf(win->GetQuestList(), "Wolf hunt"));
    win->OnCommand(CQuestWin2::CMD_ACTION, 0);
    ASSERT_NE(win->GetConfirmBox(), nullptr);
    MsgBox* box = win->GetConfirmBox();
    win->OnCommand(CQuestWin2::CMD_ACTION, 0);
    EXPECT_EQ(win->GetConfirmBox(), box) << "one box at a time";
    box->PressButton1();
    m_kGame.DispatchQueuedMessages();
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(17, 7, QuestWinU16(kWolfHunt))});
    EXPECT_EQ(win->GetConfirmBox(), nullptr) << "the answered box is let go";

    // A quest ready to finish without its NPC: 17/20.
    m_pkQuests->FindQuestRecord(kBoarHunt)->SetGoalCounter(0, 1);
    m_pkQuests->FindQuestRecord(kBoarHunt)->SetStatus(8);
    Click(win, RowOf(win->GetQuestList(), "Boar hunt"));
    EXPECT_TRUE(win->GetActionButton()->IsEnabled());
    win->OnCommand(CQuestWin2::CMD_ACTION, 0);
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(17, 20, QuestWinU16(kBoarHunt))});

    // On the available tab only a quest taken without its NPC can be accepted.
    win->OnCommand(CQuestWin2::CMD_AVAILABLE_TAB, 0);
    Click(win, RowOf(win->GetQuestList(), "Herbs"));
    EXPECT_FALSE(win->GetActionButton()->IsShown());
    Click(win, RowOf(win->GetQuestList(), "Trial"));
    ASSERT_TRUE(win->GetActionButton()->IsShown());
    Zone();
    win->OnCommand(CQuestWin2::CMD_ACTION, 0);
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(17, 20, QuestWinU16(kTrial))});
}

TEST_F(QuestWindowsTest, AQuestReadyOnlyAtItsNpcCoversTheActionButton) {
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
    const auto rows = [win] { return win->GetDescriptionRows(); };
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
    ZoneCharMessages::SetQuestManager(m_pkQuests);
    GameMessageTable::Route(m_kGame, 17, 13, static_cast<std::int32_t>(kill.size()), kill.data(), -1);
    EXPECT_TRUE(CClientQuest::IsQuestWinChanged());
    win->Update(1.0f);
    EXPECT_TRUE(has(rows(), wolf + " 2/3"));
    EXPECT_FALSE(CClientQuest::IsQuestWinChanged());
}

TEST_F(QuestWindowsTest, TheEpicWindowCountsTheFinishedEpicQuests) {
    CQuestWin2* win = QuestWin();
    ASSERT_NE(win, nullptr);
    EpicQuestWin* epic = win->GetEpicQuestWin();
    ASSERT_NE(epic, nullptr);
    win->ShowTab(CQuestWin2::kProgressTab);
    win->OnCommand(CQuestWin2::CMD_EPIC, 0);
    EXPECT_EQ(epic->GetMode(), EpicQuestWin::kFinishedMode);
    EXPECT_EQ(epic->GetTitle(), "epic 1/2");
    EXPECT_EQ(Column(epic->GetQuestList(), 0), std::vector<std::string>{"Old epic"});
    EXPECT_FALSE(epic->GetAcceptButton()->IsShown());

    win->OnCommand(CQuestWin2::CMD_AVAILABLE_TAB, 0);
    win->OnCommand(CQuestWin2::CMD_EPIC, 0);
    EXPECT_EQ(epic->GetMode(), EpicQuestWin::kAvailableMode);
    EXPECT_EQ(Column(epic->GetQuestList(), 0), (std::vector<std::string>{"Trial", "Herbs"}));
    Zone();
    epic->GetQuestList()->SelectRow(0);
    epic->OnCommand(EpicQuestWin::CMD_ROW, 0);
    epic->OnCommand(EpicQuestWin::CMD_ACCEPT, 0);
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(17, 20, QuestWinU16(kTrial))});
}

TEST_F(QuestWindowsTest, TheTrackerFollowsTheQuestsBeingDone) {
    QuestHelperMgr* helper = QuestHelperMgr::GetInstance();
    helper->Rebuild();
    ASSERT_NE(helper->FindQuest(kWolfHunt), nullptr);
    ASSERT_NE(helper->FindQuest(kBoarHunt), nullptr);
    EXPECT_EQ(helper->FindQuest(kHerbs), nullptr) << "not taken";
    // Every needed monster or NPC gets its link, with no place where none is known.
    const auto linksOf = [](std::uint16_t quest) {
        return std::count_if(QuestHelperMgr::GetLinks().begin(), QuestHelperMgr::GetLinks().end(),
                             [quest](const QuestHelperMgr::QuestMC& link) { return link.m_pkQuest->GetQuestId() == quest; });
    };
    EXPECT_EQ(linksOf(kWolfHunt), 2) << "the wolf and the guard";
    EXPECT_TRUE(helper->HasLinksOf(kBoarHunt));
    const std::string& text = helper->BuildQuestText(*helper->FindQuest(kWolfHunt), kQuestWinWolf);
    EXPECT_NE(text.find("{color,yellow,Wolf hunt}"), std::string::npos);

    helper->AddQuest(kWolfHunt);
    helper->RemoveQuest(kWolfHunt);
    EXPECT_NE(helper->FindQuest(kWolfHunt), nullptr) << "the second entry stays";
    EXPECT_EQ(linksOf(kWolfHunt), 0) << "but no link of the quest";
    helper->AddQuest(999);
    EXPECT_EQ(helper->GetTracked().size(), 2u) << "an unknown quest changes nothing";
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
        row.U8(516 + 12 * position, mode).U8(517 + 12 * position, 4).U32(520 + 12 * position, points);
    };
    reward(0, 1, 10);
    reward(3, 2, 30);
    reward(4, 2, 40);
    CDataReader names;
    QuestInfoTable table(&names);
    const QuestWinBytes bytes = QuestWinRows({row});
    ASSERT_TRUE(table.LoadFromMemory(bytes.data(), bytes.size(), QuestInfoTable::kLoadWhole));
    const QuestInfoRow& info = *table.Find(50);
    EXPECT_EQ(CClientQuest::RewardLines(info, 4), (std::vector<std::string>{"points 10", "points 40"}));
    EXPECT_EQ(CClientQuest::RewardLines(info, -1), std::vector<std::string>{"points 10"});

    m_pkQuests->StoreRewardChoice(50, 3);
    EXPECT_EQ(m_pkQuests->TakeRewardChoice(50), 3);
    EXPECT_EQ(m_pkQuests->TakeRewardChoice(50), -1) << "used up by the first finish";
}

TEST_F(QuestWindowsTest, AGiveUpReplyGivesTheQuestUpAndListsItAgain) {
    ZoneCharMessages::SetQuestManager(m_pkQuests);
    const ::QuestRecord before = *m_pkQuests->FindQuestRecord(kWolfHunt);
    QuestWinBytes reply(4, 0);
    PutU16(reply.data(), kWolfHunt);
    PutU16(reply.data() + 2, 2881);
    GameMessageTable::Route(m_kGame, 17, 8, static_cast<std::int32_t>(reply.size()), reply.data(), -1);
    const ::QuestRecord* after = m_pkQuests->FindQuestRecord(kWolfHunt);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetStatus(), QUEST_KNOWN_BY_ID);
    EXPECT_EQ(after->GetFinishCount(), before.GetFinishCount()) << "given up, not finished";
}

} // namespace
