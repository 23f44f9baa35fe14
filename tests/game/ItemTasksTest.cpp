#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "data/ItemAuthority.h"
#include "data/ItemInfoTab.h"
#include "data/DataServices.h"
#include "data/ItemTables.h"
#include "data/LearnedSkills.h"
#include "data/SkillCooldown.h"
#include "data/SkillTables.h"
#include "game/GatheringTask.h"
#include "game/GuildJoinReqTask.h"
#include "game/ItemUseTask.h"
#include "game/ProductTask.h"
#include "game/StatPointReqTask.h"
#include "tests/actors/RideTestModels.h"
#include "tests/game/ItemTestSupport.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using Calls = std::vector<std::string>;
using Messages = std::vector<GameTestBytes>;

// A messenger target that keeps the texts (25) and stat changes (29) the tasks send up.
class TaskTarget : public IDirectMessenger {
public:
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) override {
        if (uiId == 25) {
            m_kTexts.push_back(static_cast<const char*>(pvData));
        } else if (uiId == 29) {
            m_kStats.push_back(pvData ? *static_cast<std::uint8_t*>(pvData) : -1);
        }
    }
    Calls m_kTexts;
    std::vector<int> m_kStats;
};

class ItemTasksTest : public GameItemTest {
protected:
    void SetUp() override {
        GameItemTest::SetUp();
        m_pkOldRoot = ITask::GetRootTask();
        ITask::SetRootTask(nullptr);
        m_pkRoot = new ITask();
        ITask::SetRootTask(m_pkRoot);
        ItemUseTask::SetFrameWork(&m_kGame);
    }
    void TearDown() override {
        FinishAllTasks();
        m_kHeld.clear();
        StatPointReqTask::ReleaseCurrent();
        ITask::SetRootTask(m_pkOldRoot);
        m_pkRoot = nullptr;
        ItemUseTask::ResetInventoryState();
        ItemUseTask::SetFrameWork(nullptr);
        ClearSkillCooldowns();
        GetDataServices().m_kSpendFreeStatPoints = nullptr;
        GameItemTest::TearDown();
    }
    // Offers the message to the task tree, as the framework does first.
    bool Offer(std::int32_t department, std::int32_t command, const SightBytes& body) {
        return DispatchPacketToTasks(department, command, static_cast<std::int32_t>(body.size()), body.data());
    }
    template <class T> T* Started(T* pkTask) {
        m_kHeld.push_back(pkTask);
        pkTask->SetParentTarget(&m_kTarget);
        TickTasks(0.0f);
        return pkTask;
    }

    NiPointer<ITask> m_pkRoot;
    ITask* m_pkOldRoot = nullptr;
    std::vector<NiPointer<ITask>> m_kHeld;
    TaskTarget m_kTarget;
};

// ---- stat points -----------------------------------------------------------------------------

TEST_F(ItemTasksTest, OneStatPointRequestAtATime) {
    GetDataServices().m_kSpendFreeStatPoints = &StatPointReqTask::SpendFreePoints;
    AccountCharData& data = AccountCharData::Instance();
    data.SetFreeStatPoints(2);
    data.ClearSpentStatPoints();
    auto* task = Started(new StatPointReqTask());
    EXPECT_EQ(StatPointReqTask::GetCurrent(), task);
    EXPECT_TRUE(task->SendSpendReq(1));
    EXPECT_FALSE(task->SendSpendReq(2)); // one waits
    EXPECT_EQ(TakeSent(), (Messages{{0x5C, 0x10, 1}}));
    EXPECT_TRUE(Offer(4, 95, {1}));
    EXPECT_EQ(data.GetSpentStatPoints(1), 1);
    EXPECT_EQ(data.GetFreeStatPoints(), 1u);
    EXPECT_EQ(m_kTarget.m_kStats, (std::vector<int>{-1}));
    // A refusal prints its code; a take-back needs an item that allows it.
    EXPECT_TRUE(task->SendSpendReq(3));
    EXPECT_TRUE(Offer(4, 97, ItemU16(5)));
    EXPECT_EQ(m_kTarget.m_kTexts, (Calls{"err: 5"}));
    EXPECT_FALSE(task->SendResetReq(1));
    // A map change drops the waiting request.
    EXPECT_TRUE(task->SendSpendReq(3));
    StatPointReqTask::ClearPending();
    EXPECT_EQ(task->GetRequestState(), StatPointReqTask::NONE);
    // No free points: nothing.
    data.SetFreeStatPoints(0);
    EXPECT_FALSE(task->SendSpendReq(3));
    EXPECT_FALSE(Offer(5, 95, {1}));
    data.ClearSpentStatPoints();
}

// Taking a point back needs a reload item in the bag and a point spent on that stat: 4/98
// with the stat, and the answer 4/101 gives the point back.
TEST_F(ItemTasksTest, StatPointTakeBackCarriesTheStat) {
    GetDataServices().m_kSpendFreeStatPoints = &StatPointReqTask::SpendFreePoints;
    std::vector<ZrnRowBuilder> rows = {ItemTestRow(kItemPotion, "FreeStatusReloadOne", 24, 50)};
    m_pkTables->Write("ItemInfo", ItemInfoTab::kTableId, rows);
    ItemInfoTab::ReleaseInstance();
    ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
    AccountCharData& data = AccountCharData::Instance();
    data.SetFreeStatPoints(0);
    data.ClearSpentStatPoints();
    data.SpendStatPoints(2, 1);
    auto* task = Started(new StatPointReqTask());
    EXPECT_FALSE(task->SendResetReq(2)) << "no reload item";
    PutInBag(4, kItemPotion);
    EXPECT_FALSE(task->SendResetReq(3)) << "nothing spent on stat 3";
    EXPECT_TRUE(task->SendResetReq(2));
    EXPECT_FALSE(task->SendResetReq(2)) << "one waits";
    EXPECT_EQ(TakeSent(), (Messages{{0x62, 0x10, 2}}));
    EXPECT_TRUE(Offer(4, 101, {2}));
    EXPECT_EQ(data.GetSpentStatPoints(2), 0);
    EXPECT_EQ(task->GetRequestState(), StatPointReqTask::NONE);
    data.ClearSpentStatPoints();
}

// ---- gathering -------------------------------------------------------------------------------

class GatheringTaskTest : public ItemTasksTest {
protected:
    void SetUp() override {
        ItemTasksTest::SetUp();
        ZrnRowBuilder herbing(600);
        herbing.U16(0, 500).Text(2, 32, "Herbing");
        m_pkTables->Write("ActiveSkill", ActSkillInfoTab::kTableId, {herbing});
        ActSkillInfoTab::ReleaseInstance();
        ASSERT_TRUE(ActSkillInfoTab::Load("ResSystem\\ActiveSkill.zrn"));
        BuildItemNameIndex();
        m_pkHerb = Manager().CreateMob(MOB_HERB, 300, NiPoint3(10, 10, 0), NiPoint3::UNIT_X, true, false);
        ASSERT_NE(m_pkHerb, nullptr);
    }
    void TearDown() override {
        GatherInfoTable::ReleaseInstance();
        ClearItemNameIndex();
        ItemTasksTest::TearDown();
    }
    // Gather rows of kind 0 (the herb's kind): skill 500, the tool, the shown item.
    void WriteGather(const char* tool) {
        ZrnRowBuilder row(200);
        row.U16(0, 500).U32(34, 0).Text(38, 32, tool).Text(134, 32, "RedPotion").U32(166, 4000);
        m_pkTables->Write("Gather", GatherInfoTable::kTableId, {row});
        GatherInfoTable::ReleaseInstance();
        ASSERT_TRUE(GatherInfoTable::Load("ResSystem\\Gather.zrn"));
    }
    void StartOn(GatheringTask& task) {
        Char* herb = m_pkHerb;
        task.OnMessage(GatheringTask::kStartMessage, &herb, nullptr);
    }
    Char* m_pkHerb = nullptr;
};

TEST_F(GatheringTaskTest, NoToolNeededStartsWithAnEmptyBag) {
    WriteGather("-");
    auto* task = Started(new GatheringTask());
    StartOn(*task);
    EXPECT_EQ(TakeSent(), (Messages{{0x2D, 0x20, 0x2C, 0x01}}));
    EXPECT_EQ(task->GetGatherState(), GatheringTask::START_REQUESTED);
    // Start again while one waits, cancel or bar end outside gathering: nothing.
    StartOn(*task);
    task->OnMessage(GatheringTask::kCancelMessage, nullptr, nullptr);
    task->OnMessage(GatheringTask::kBarEndMessage, nullptr, nullptr);
    EXPECT_TRUE(TakeSent().empty());
    // The server agrees: gathering; the bar's end completes it.
    EXPECT_TRUE(Offer(8, 46, ItemJoin({ItemU16(0xFFFF), ItemU16(300), ItemU16(2817)})));
    EXPECT_EQ(task->GetGatherState(), GatheringTask::GATHERING);
    task->OnMessage(GatheringTask::kBarEndMessage, nullptr, nullptr);
    EXPECT_EQ(TakeSent(), (Messages{{0x30, 0x20}}));
    EXPECT_EQ(task->GetGatherState(), GatheringTask::IDLE);
}

// Acting on a gathering object within reach hands it to the gathering task, which asks
// the server to gather it (a message that carries the actor itself would be read as
// a pointer to it).
TEST_F(GatheringTaskTest, ActingOnAGatheringObjectAsksToGatherIt) {
    WriteGather("-");
    auto* task = Started(new GatheringTask());
    ASSERT_NE(g_pkMainChar, nullptr);
    g_pkMainChar->SetPositionAndHeading(NiPoint3(30, 10, 0), -NiPoint3::UNIT_X);
    m_kGame.StartAttack(m_pkHerb);
    const Messages sent = TakeSent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (GameTestBytes{0x2D, 0x20, 0x2C, 0x01}));
    EXPECT_EQ(task->GetGatherState(), GatheringTask::START_REQUESTED);
}

// The gathering bar follows the task: the zone's agreement starts it with the row's time,
// its end closes it, a refusal resets it.
TEST_F(GatheringTaskTest, TheGatheringBarFollowsTheAnswers) {
    WriteGather("-");
    auto* task = Started(new GatheringTask());
    StartOn(*task);
    TakeWinCalls();
    EXPECT_TRUE(Offer(8, 46, ItemJoin({ItemU16(0xFFFF), ItemU16(300), ItemU16(2817)})));
    EXPECT_EQ(TakeWinCalls(), (Calls{"GatheringWin StartGatherBar 1000 4000"}));
    RkWin* pkBar = task->GetWindow();
    EXPECT_TRUE(m_kMgr.IsOpen(pkBar));
    EXPECT_TRUE(Offer(8, 51, ItemJoin({ItemU16(2817), ItemU16(300)})));
    EXPECT_EQ(TakeWinCalls(), (Calls{}));
    EXPECT_FALSE(m_kMgr.IsOpen(pkBar));
    EXPECT_EQ(task->GetGatherState(), GatheringTask::IDLE);
    StartOn(*task);
    EXPECT_TRUE(Offer(8, 46, ItemJoin({ItemU16(0xFFFF), ItemU16(300), ItemU16(2818)})));
    EXPECT_EQ(TakeWinCalls(), (Calls{"GatheringWin ResetGather 0"}));
    EXPECT_EQ(task->GetGatherState(), GatheringTask::IDLE);
}

// A cancel while gathering asks the server to stop (8/50, opcode alone) once; the cancel
// outside gathering was shown to send nothing above.
TEST_F(GatheringTaskTest, ACancelWhileGatheringAsksTheServerOnce) {
    WriteGather("-");
    auto* task = Started(new GatheringTask());
    StartOn(*task);
    EXPECT_TRUE(Offer(8, 46, ItemJoin({ItemU16(0xFFFF), ItemU16(300), ItemU16(2817)})));
    TakeSent();
    task->OnMessage(GatheringTask::kCancelMessage, nullptr, nullptr);
    task->OnMessage(GatheringTask::kCancelMessage, nullptr, nullptr);
    EXPECT_EQ(TakeSent(), (Messages{{0x32, 0x20}}));
    EXPECT_EQ(task->GetGatherState(), GatheringTask::CANCEL_REQUESTED);
}

// The player's way there: a click selects the gathering object, a second click acts on it.
TEST_F(GatheringTaskTest, ClickingAGatheringObjectTwiceGathersIt) {
    WriteGather("-");
    auto* task = Started(new GatheringTask());
    ASSERT_NE(g_pkMainChar, nullptr);
    g_pkMainChar->SetPositionAndHeading(NiPoint3(30, 10, 0), -NiPoint3::UNIT_X);
    m_kGame.ClickActor(m_pkHerb);
    EXPECT_EQ(g_pkMainChar->GetTargetChar(), m_pkHerb);
    float time = 0.0f;
    for (int i = 0; i < 10; ++i, time += 0.05f) {
        m_kGame.UpdateInteraction(time);
    }
    m_kGame.ClickActor(m_pkHerb);
    for (int i = 0; i < 10; ++i, time += 0.05f) {
        m_kGame.UpdateInteraction(time);
    }
    EXPECT_EQ(task->GetGatherState(), GatheringTask::START_REQUESTED);
}

TEST_F(GatheringTaskTest, AToolBeyondTheOpenPagesIsRefused) {
    WriteGather("Hammer");
    WriteTexts({{GatheringTask::kToolLockedText, "tool locked"}, {GatheringTask::kNoToolText, "no tool"}});
    auto* task = Started(new GatheringTask());
    StartOn(*task);
    EXPECT_EQ(m_kTarget.m_kTexts, (Calls{"1:no tool"}));
    PutInBag(100, kItemTool); // beyond the 48 open slots
    StartOn(*task);
    EXPECT_EQ(m_kTarget.m_kTexts.back(), "1:tool locked");
    EXPECT_TRUE(TakeSent().empty());
    PutInBag(3, kItemTool);
    ItemContainer::Instance().StoreItem(9, nullptr, 100);
    StartOn(*task);
    EXPECT_EQ(TakeSent().size(), 1u);
}

// ---- production ------------------------------------------------------------------------------

TEST_F(ItemTasksTest, ProductionStartsRefusesAndEnds) {
    WriteTexts({{ProductTask::kRefusedText, "refused"}, {ProductTask::kFailedText, "failed"}});
    std::vector<std::string> effects;
    GetItemServices().m_kPlayEffectAtActor = [&](const char* name, Char*) { effects.push_back(name); };
    auto* task = Started(new ProductTask());
    std::uint16_t id = 0x0203;
    task->OnMessage(ProductTask::kStartMessage, &id, nullptr);
    EXPECT_EQ(TakeSent(), (Messages{{0x35, 0x20, 3, 2}}));
    EXPECT_TRUE(Offer(8, 54, {}));
    EXPECT_EQ(m_kTarget.m_kTexts, (Calls{"1:refused"}));
    EXPECT_TRUE(Offer(8, 59, ItemJoin({ItemU16(0), ItemU16(2817)})));
    EXPECT_TRUE(Offer(8, 59, ItemJoin({ItemU16(0), ItemU16(2818)})));
    EXPECT_EQ(effects, (Calls{"PrdctSucc", "PrdctFail"}));
    EXPECT_EQ(m_kTarget.m_kTexts.back(), "1:failed");
    task->OnMessage(ProductTask::kCancelMessage, nullptr, nullptr);
    EXPECT_EQ(TakeSent(), (Messages{{0x39, 0x20}}));
    EXPECT_FALSE(Offer(8, 61, {}));
}

// ---- guild join ------------------------------------------------------------------------------

// The production window and the production bar follow the task: the recipe is selected,
// the bar runs for the recipe skill's cast time, a product finishes the bar and refreshes
// the window, which goes on while it has more to make and is ready again after the last
// one; a refusal clears the bar and makes the window ready.
TEST_F(ItemTasksTest, ProductionDrivesItsWindowAndItsBar) {
    ZrnRowBuilder brew(600);
    brew.U16(0, 20100).Text(2, 32, "Brew").U32(203, 4000);
    m_pkTables->Write("ActiveSkill", ActSkillInfoTab::kTableId, {brew});
    ActSkillInfoTab::ReleaseInstance();
    ASSERT_TRUE(ActSkillInfoTab::Load("ResSystem\\ActiveSkill.zrn"));
    auto* task = Started(new ProductTask());
    TakeWinCalls();
    std::uint16_t id = 20100;
    task->OnMessage(ProductTask::kSelectMessage, &id, nullptr);
    task->OnMessage(ProductTask::kStartMessage, &id, nullptr);
    EXPECT_EQ(TakeWinCalls(), (Calls{"ProductionWin SelectRecipe 20100", "CastingProgressWin StartBar 4000"}));
    EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::CastingProgressWin)));
    const Calls product = {"CastingProgressWin FinishBar 0", "ProductionWin RefreshSelection 0",
                           "ProductionWin OnResult 1"};
    const std::string ready = "ProductionWin SetReady " + std::to_string(0xD8FAF1F6u);
    m_iWinAnswer = 1; // more to make
    EXPECT_TRUE(Offer(8, 59, ItemJoin({ItemU16(0), ItemU16(2817)})));
    EXPECT_EQ(TakeWinCalls(), product);
    m_iWinAnswer = 0; // the last one
    EXPECT_TRUE(Offer(8, 59, ItemJoin({ItemU16(0), ItemU16(2817)})));
    Calls last = product;
    last.push_back(ready);
    EXPECT_EQ(TakeWinCalls(), last);
    EXPECT_TRUE(Offer(8, 54, {}));
    EXPECT_EQ(TakeWinCalls(), (Calls{"CastingProgressWin ClearTimer 0", ready}));
    ActSkillInfoTab::ReleaseInstance();
}

// 18/29 replaces the value of a learned passive skill; it is taken either way, and a
// short body changes nothing.
TEST_F(ItemTasksTest, PassiveValuesReachOnlyLearnedSkills) {
    ClearSkillLists();
    Started(new ProductTask());
    ASSERT_TRUE(AddPassiveSkill(29100));
    EXPECT_TRUE(Offer(18, 29, ItemJoin({ItemU16(29100), ItemU32(0x01020304)})));
    EXPECT_EQ(FindPassiveSkill(29100)->m_uiValue, 0x01020304u);
    EXPECT_TRUE(Offer(18, 29, ItemJoin({ItemU16(29101), ItemU32(7)})));
    EXPECT_EQ(FindPassiveSkill(29101), nullptr) << "not learned: not added";
    EXPECT_TRUE(Offer(18, 29, ItemJoin({ItemU16(29100), ItemU16(9)})));
    EXPECT_EQ(FindPassiveSkill(29100)->m_uiValue, 0x01020304u);
    EXPECT_FALSE(Offer(18, 28, ItemJoin({ItemU16(29100), ItemU32(7)})));
    ClearSkillLists();
}

TEST_F(ItemTasksTest, GuildJoinSendsTheStoredNameAndEndsWithTheAnswer) {
    ASSERT_NO_FATAL_FAILURE(ConnectWorldNet());
    TakeSent();
    GuildJoinReqTask* task = GuildJoinReqTask::GetInstance();
    m_kHeld.push_back(task);
    task->SetGuildName("Knights");
    TickTasks(0.0f);
    // 29/9 on the world manager's connection: the name in 20 zero-padded bytes.
    GameTestBytes join = {0x09, 0x74, 'K', 'n', 'i', 'g', 'h', 't', 's'};
    join.resize(2 + 20, 0);
    EXPECT_EQ(TakeSent(), (Messages{join}));
    EXPECT_EQ(std::string(task->GetGuildName()), "Knights");
    const GuildJoinReqTask::JoinAnswer named = GuildJoinReqTask::AnswerOf(3282);
    EXPECT_TRUE(named.m_bBox);
    EXPECT_TRUE(named.m_bWithName);
    EXPECT_EQ(named.m_uiText, 0x2A140234u);
    EXPECT_FALSE(GuildJoinReqTask::AnswerOf(7122).m_bBox);
    EXPECT_EQ(GuildJoinReqTask::AnswerOf(1).m_ucTable, 0);
    // The answer ends the task; during a dice game it stays.
    GetItemServices().m_kIsInDiceGame = [] { return true; };
    SightBytes answer(20, 0);
    answer.push_back(0xD2); // 3282
    answer.push_back(0x0C);
    EXPECT_TRUE(Offer(29, 10, answer));
    EXPECT_NE(task->GetState(), ITask::STATE_DONE);
    GetItemServices().m_kIsInDiceGame = nullptr;
    EXPECT_TRUE(Offer(29, 10, answer));
    EXPECT_EQ(task->GetState(), ITask::STATE_DONE);
}

// Every answer of the guild join: a box or a system line, from which table, with the
// guild's name or without; codes outside the table show nothing.
TEST_F(ItemTasksTest, GuildJoinAnswersFollowTheirTable) {
    struct Case {
        std::uint16_t m_usCode;
        std::uint8_t m_ucTable;
        std::uint32_t m_uiText;
        bool m_bBox;
        bool m_bWithName;
    };
    const Case cases[] = {
        {3280, 1, 0x7DDDB5F7, true, false}, {3281, 1, 0x7DDDB5F7, true, false},
        {3283, 1, 0x7DDDB5F7, true, false}, {3282, 1, 0x2A140234, true, true},
        {3284, 1, 0xC4C9EA1F, true, false}, {3285, 1, 0xBDBBBE16, true, true},
        {3286, 1, 0xB1DBBE52, true, false}, {6352, 2, 0x6ECEA7F9, true, true},
        {7112, 2, 0xF68B4770, true, false}, {7120, 2, 0x55F0B0D4, true, false},
        {7122, 2, 0x08597E70, false, false}, {7257, 2, 0x7FE7AEF4, false, false},
        {7258, 2, 0xD388523C, false, false}, {3279, 0, 0, false, false},
        {3287, 0, 0, false, false},         {0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_usCode);
        const GuildJoinReqTask::JoinAnswer answer = GuildJoinReqTask::AnswerOf(c.m_usCode);
        EXPECT_EQ(answer.m_ucTable, c.m_ucTable);
        EXPECT_EQ(answer.m_uiText, c.m_uiText);
        EXPECT_EQ(answer.m_bBox, c.m_bBox);
        EXPECT_EQ(answer.m_bWithName, c.m_bWithName);
    }
}

// ---- item use --------------------------------------------------------------------------------

class ItemUseTaskTest : public ItemTasksTest {
protected:
    void SetUp() override {
        ItemTasksTest::SetUp();
        ZrnRowBuilder instant(600), cast(600);
        instant.U16(0, 600).Text(2, 32, "Heal01");
        cast.U16(0, 601).Text(2, 32, "Port01").U32(203, 2000);
        m_pkTables->Write("ActiveSkill", ActSkillInfoTab::kTableId, {instant, cast});
        ActSkillInfoTab::ReleaseInstance();
        ASSERT_TRUE(ActSkillInfoTab::Load("ResSystem\\ActiveSkill.zrn"));
        std::vector<ZrnRowBuilder> rows = {
            ItemTestRow(200, "Armour", 6, 5), ItemTestRow(201, "HealScroll", 1, 5),
            ItemTestRow(202, "PortScroll", 1, 5), ItemTestRow(203, "Bomb", 35, 5),
            ItemTestRow(204, "NameStone", 1, 5), ItemTestRow(205, "FullArmour", 6, 1),
            ItemTestRow(206, "Hay", 22, 5),       ItemTestRow(207, "Oats", 22, 5),
            ItemTestRow(208, "MVault01", 1, 5),   ItemTestRow(209, "EndureKit", 1, 5),
            ItemTestRow(210, "Ring(Bound)", 1, 5), ItemTestRow(211, "BoundArmour", 6, 1),
            ItemTestRow(212, "GuildStone", 1, 5),  ItemTestRow(213, "TendStone", 1, 5),
            ItemTestRow(214, "Ring02", 1, 5),
            // Use kind field 4 without a view row: the elixir, plain and with the confirm
            // flag, and wearables named like it or not quite.
            ItemTestRow(215, "Elixir(Rare)", 1, 5), ItemTestRow(216, "Elixir(Old)", 6, 1),
            ItemTestRow(217, "Elixirs", 6, 1),      ItemTestRow(218, "Elixir(Rare)", 1, 5),
            ItemTestRow(219, "Elixir", 6, 1)};
        rows[15].U32(199, 4);
        rows[18].U32(199, 4).U32(243, 1);
        rows[0].U32(195, 1);
        rows[5].U32(195, 1);
        rows[1].Text(310, 32, "Heal01");
        rows[2].Text(310, 32, "Port01");
        rows[3].Text(310, 32, "Heal01");
        rows[8].U32(254, 30); // the vault key asks 30 LP
        // The repair kit (use class 2) and the guild stones ask before their use (use kind
        // field 4, confirm flag set); the ring and the armour bind on use (authority kind 7).
        for (std::size_t i : {9u, 12u, 13u}) {
            rows[i].U32(199, 4).U32(243, 1);
        }
        rows[9].U32(195, 2);
        rows[10].U32(274, 7);
        rows[11].U32(274, 7);
        m_pkTables->Write("ItemInfo", ItemInfoTab::kTableId, rows);
        ItemInfoTab::ReleaseInstance();
        ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
        std::vector<ZrnRowBuilder> views;
        for (const auto& [id, name] : {std::pair{209, "Kit"}, std::pair{212, "GuildName"},
                                       std::pair{213, "GuildTendency"}, std::pair{214, "ProposeRing"}}) {
            ZrnRowBuilder view(250);
            view.U16(0, static_cast<std::uint16_t>(id)).Text(2, 32, name);
            views.push_back(view);
        }
        m_pkTables->Write("ItemViewInfo", ItemViewInfoTab::kTableId, views);
        ASSERT_TRUE(ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn"));
        ZrnRowBuilder bindOnUse(16);
        bindOnUse.U32(0, 7).U8(4, 1);
        m_pkTables->Write("BelongTypeInfo", BelongTypeInfoTab::kTableId, {bindOnUse});
        ASSERT_TRUE(BelongTypeInfoTab::Load("ResSystem\\BelongTypeInfo.zrn"));
    }
    // The box the use asked is answered (0 yes, 1 no).
    void Answer(ItemUseTask* task, int answer) {
        task->OnMessage(ItemUseTask::kBoxAnswerMessage, &answer, nullptr);
    }
    ItemUseTask* Use(std::int32_t slot) {
        m_spHeld = nullptr; // the last use, finished, goes first
        TickTasks(0.0f);
        ItemUseTask* task = ItemUseTask::GetInstance();
        m_spHeld = task; // a use that finishes at once is released on the same tick
        task->SetItemSlot(slot);
        task->SetParentTarget(&m_kTarget);
        TickTasks(0.0f);
        return task;
    }
    void TearDown() override {
        m_spHeld = nullptr;
        FieldScene::Instance().GetMiniHouse().SetRole(0);
        FieldScene::Instance().GetMiniHouse().SetMode(0);
        FieldScene::Instance().GetMiniHouse().SetMouseMode(0);
        ItemViewInfoTab::ReleaseInstance();
        BelongTypeInfoTab::ReleaseInstance();
        ItemTasksTest::TearDown();
    }
    NiPointer<ITask> m_spHeld;
};

TEST_F(ItemUseTaskTest, EquipmentIsRepairedWhenWornAndConfirmedWhenFull) {
    WriteTexts({{ItemUseTask::kConfirmText, "use %s?"}});
    PutInBag(0, 200);
    // Count 1 of 5: worn: the repair selection starts.
    ItemUseTask* task = Use(0);
    EXPECT_EQ(ItemUseTask::GetInventoryState(), ItemUseTask::INV_REPAIR);
    EXPECT_TRUE(ItemUseTask::IsRepairSelecting());
    EXPECT_EQ(task->GetState(), ITask::STATE_DONE);
    TickTasks(0.0f);
    ItemUseTask::ResetInventoryState();
    // Full (count equal to the maximum): a confirmation box first.
    PutInBag(5, 205);
    task = Use(5);
    EXPECT_EQ(task->GetUseKind(), ItemUseTask::USE_CONFIRM);
    EXPECT_EQ(task->GetBoxText(), "1:use FullArmour?");
    EXPECT_EQ(ItemUseTask::GetInventoryState(), ItemUseTask::INV_IDLE);
}

TEST_F(ItemUseTaskTest, SkillItemsCastOnceAndStopWhenWalking) {
    PutInBag(1, 201);
    PutInBag(2, 202);
    // Cast time 0: 12/21 at once, no bar; a second 12/26 starts the cooldown once.
    ItemUseTask* task = Use(1);
    EXPECT_EQ(task->GetUseKind(), ItemUseTask::USE_INSTANT_SKILL);
    EXPECT_EQ(task->GetCastBar(), nullptr);
    EXPECT_EQ(TakeSent(), (Messages{{0x15, 0x30, 1, 9}}));
    EXPECT_TRUE(Offer(12, 26, {}));
    EXPECT_EQ(GetSkillCooldownCount(), 1);
    ClearSkillCooldowns();
    EXPECT_TRUE(Offer(12, 26, {}));
    EXPECT_EQ(GetSkillCooldownCount(), 0) << "the second 12/26 starts nothing";
    EXPECT_TRUE(Offer(12, 22, ItemU16(1792)));
    EXPECT_EQ(task->GetState(), ITask::STATE_DONE);
    TickTasks(0.0f);
    // A cast: the bar; walking sends 12/25 and ends the use.
    task = Use(2);
    EXPECT_EQ(task->GetUseKind(), ItemUseTask::USE_CAST_SKILL);
    EXPECT_NE(task->GetCastBar(), nullptr);
    TakeSent();
    g_pkMainChar->SetPositionAndHeading(NiPoint3(0, 0, 0), NiPoint3::UNIT_X);
    g_pkMainChar->MoveTo(NiPoint3(500, 0, 0), true, NiPoint3(0, 0, 0), false);
    TickTasks(0.1f);
    ASSERT_TRUE(g_pkMainChar->IsMoving());
    EXPECT_EQ(TakeSent(), (Messages{{0x19, 0x30}}));
    EXPECT_EQ(task->GetState(), ITask::STATE_DONE);
}

TEST_F(ItemUseTaskTest, Class35HandsOverToTheSkillPathAndState8IsIgnored) {
    PutInBag(3, 203);
    ItemUseTask* task = Use(3);
    EXPECT_EQ(task->GetState(), ITask::STATE_DONE);
    EXPECT_TRUE(g_pkMainChar->HasItemSkill());
    EXPECT_EQ(g_pkMainChar->GetItemSkillSlot(), 3);
    EXPECT_EQ(g_pkMainChar->GetPendingSkill(), 600);
    EXPECT_EQ(g_pkMainChar->GetInteraction(), 4);
    g_pkMainChar->SetItemSkill(false, 0);
    g_pkMainChar->ClearPendingSkill();
    TickTasks(0.0f);
    // The inventory in item-on-item state 8: nothing happens.
    ItemUseTask::SetInventoryState(ItemUseTask::INV_ITEM_ON_ITEM);
    PutInBag(4, 204);
    TakeSent();
    task = Use(4);
    EXPECT_EQ(task->GetState(), ITask::STATE_DONE);
    EXPECT_TRUE(TakeSent().empty());
    // 45/16: the name item use.
    ItemUseTask::SendNameItemUse(7);
    EXPECT_EQ(TakeSent(), (Messages{{0x10, 0xB4, 7}}));
}

// Feed for the ride pet under the player: the ride's own feed goes to the server; another
// feed, a ride that takes none, or a ride without feed are refused with their texts;
// without a ride the item is used as any other.
TEST_F(ItemUseTaskTest, RideFeedOnlyWhatTheRideEats) {
    WriteTexts({{ItemUseTask::kNoFoodText, "no feed"}, {ItemUseTask::kWrongFoodText, "wrong feed"}});
    WriteRideTestModel(m_pkTables->Root(), "Horse", {{"#Chair", 30.0f}}, RideTestClips(100300));
    std::vector<ZrnRowBuilder> rides;
    for (const auto& [id, noFeed, feed] : {std::tuple{5, 0, "Hay"}, std::tuple{6, 1, "Hay"}, std::tuple{7, 0, "-"}}) {
        ZrnRowBuilder ride(272);
        ride.U16(0, static_cast<std::uint16_t>(id)).Text(98, 32, "Horse").Text(164, 32, "-")
            .U16(130, static_cast<std::uint16_t>(noFeed)).Text(132, 32, feed);
        rides.push_back(ride);
    }
    m_pkTables->Write("Riding", RidePetTable::kTableId, rides);
    ASSERT_TRUE(RidePetTable::Load("ResSystem\\Riding.zrn"));
    PutInBag(6, 206);
    PutInBag(7, 207);
    struct Case {
        std::uint16_t m_usRide; // 0: not riding
        std::int32_t m_iSlot;
        const char* m_pcText;   // null: sent
    };
    const Case cases[] = {
        {5, 6, nullptr}, {5, 7, "1:wrong feed"}, {6, 6, "1:no feed"}, {7, 6, "1:no feed"}, {0, 7, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ride " << c.m_usRide << ", slot " << c.m_iSlot);
        if (c.m_usRide != 0) {
            g_pkMainChar->Mount(c.m_usRide);
            ASSERT_NE(g_pkMainChar->GetRideModel(), nullptr);
        } else {
            g_pkMainChar->Dismount();
        }
        TakeSent();
        m_kTarget.m_kTexts.clear();
        Use(c.m_iSlot);
        if (c.m_pcText) {
            EXPECT_TRUE(TakeSent().empty());
            EXPECT_EQ(m_kTarget.m_kTexts, (Calls{c.m_pcText}));
        } else {
            EXPECT_EQ(TakeSent(), (Messages{{0x15, 0x30, static_cast<std::uint8_t>(c.m_iSlot), 9}}));
            EXPECT_TRUE(m_kTarget.m_kTexts.empty());
        }
        Offer(12, 22, ItemU16(1792));
        TickTasks(0.0f);
    }
    g_pkMainChar->Dismount();
    RidePetTable::ReleaseInstance();
}

// The mystery vault's key needs the LP its row asks; with them its use answers the vault
// (16/37 with 0) before the use itself goes out.
TEST_F(ItemUseTaskTest, TheVaultKeyNeedsItsLpAndAnswersTheVault) {
    WriteTexts({{ItemUseTask::kVaultLpText, "needs %u LP"}});
    PutInBag(8, 208);
    AccountCharData::Instance().SetLP(29);
    Use(8);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(m_kTarget.m_kTexts, (Calls{"2:needs 30 LP"}));
    TickTasks(0.0f);
    AccountCharData::Instance().SetLP(30);
    Use(8);
    EXPECT_EQ(TakeSent(), (Messages{{0x25, 0x40, 0}, {0x15, 0x30, 8, 9}}));
    Offer(12, 22, ItemU16(1792));
    AccountCharData::Instance().SetLP(0);
}

// The mini house's repair kit: the owner's kit goes to the repair window at once and, once
// confirmed, puts the room into its repair mode; a visitor is told that he may not repair;
// "no" gives the kit back.
TEST_F(ItemUseTaskTest, TheRepairKitRepairsOnlyInTheOwnersHouse) {
    WriteTexts({{ItemUseTask::kRepairKitText, "not here"}, {ItemUseTask::kConfirmText, "use %s?"}});
    PutInBag(9, 209);
    MiniHouseRoom& room = FieldScene::Instance().GetMiniHouse();
    struct Case {
        int m_iRole;
        int m_iAnswer;
        Calls m_kOnStart;  // the repair window and inventory calls at the start
        Calls m_kOnAnswer; // and after the answer
        const char* m_pcText;
        int m_iMode;       // the room's edit mode afterwards
    };
    const Calls kTaken = {"mhRepairObjWin TakeRepairSlot 9", "InventoryWin DimAllSlots 0"};
    const Case cases[] = {
        {MiniHouseRoom::kRoleOwner, 0, kTaken, kTaken, nullptr, 2},
        {MiniHouseRoom::kRoleOwner, 1, kTaken, {"mhRepairObjWin TakeRepairSlot 0", "InventoryWin UndimAllSlots 0"}, nullptr, 0},
        {MiniHouseRoom::kRoleVisitor, 0, {}, {}, "2:not here", 0},
    };
    // The repair window's calls and the inventory's dimming, in order.
    const auto repairCalls = [this] {
        Calls calls;
        for (const std::string& call : TakeWinCalls()) {
            if (call.rfind("mhRepairObjWin", 0) == 0 || call.find("imAllSlots") != std::string::npos) {
                calls.push_back(call);
            }
        }
        return calls;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "role " << c.m_iRole << ", answer " << c.m_iAnswer);
        room.SetRole(c.m_iRole);
        room.SetMouseMode(0);
        m_kTarget.m_kTexts.clear();
        TakeWinCalls();
        ItemUseTask* task = Use(9);
        EXPECT_EQ(task->GetBoxText(), "1:use EndureKit?");
        EXPECT_EQ(repairCalls(), c.m_kOnStart);
        TakeSent();
        Answer(task, c.m_iAnswer);
        EXPECT_EQ(repairCalls(), c.m_kOnAnswer);
        EXPECT_TRUE(TakeSent().empty()) << "the kit itself sends nothing";
        EXPECT_EQ(m_kTarget.m_kTexts, c.m_pcText ? Calls{c.m_pcText} : Calls{});
        // The kit puts the room into its repair pick (edit mode 2), not its placing mode.
        EXPECT_EQ(room.GetMouseMode(), c.m_iMode);
        EXPECT_EQ(room.GetMode(), 0);
        EXPECT_EQ(task->GetState(), ITask::STATE_DONE);
        TickTasks(0.0f);
    }
}

// An item that binds on use asks first while unbound (its name cut before the bracket);
// a bound one is used at once.
TEST_F(ItemUseTaskTest, AnUnboundItemAsksBeforeItBinds) {
    WriteTexts({{ItemUseTask::kBindText, "bind %s?"}});
    PutInBag(10, 210);
    PutInBag(11, 211, 1);
    ItemUseTask* task = Use(10);
    EXPECT_EQ(task->GetUseKind(), ItemUseTask::USE_BIND_CONFIRM);
    EXPECT_EQ(task->GetBoxText(), "2:bind Ring?");
    TakeSent();
    Answer(task, 0);
    EXPECT_EQ(TakeSent(), (Messages{{0x0F, 0x30, 10}})) << "yes: the use request (12/15)";
    TickTasks(0.0f);
    task = Use(11);
    EXPECT_EQ(task->GetBoxText(), "");
    EXPECT_EQ(TakeSent(), (Messages{{0x15, 0x30, 11, 9}}));
    Offer(12, 22, ItemU16(1792));
}

// The guild stones open their dialogs; the dialogs' answers go out as the guild requests.
TEST_F(ItemUseTaskTest, GuildStonesOpenTheirDialogsAndSendTheAnswers) {
    WriteTexts({{ItemUseTask::kGuildNameTitle, "rename"}, {ItemUseTask::kGuildNameMessage, "new name"},
                {ItemUseTask::kTendencyTitle, "tendency"}, {ItemUseTask::kTendencyLines[0], "a"},
                {ItemUseTask::kTendencyLines[1], "b"}, {ItemUseTask::kTendencyLines[2], "c"},
                {ItemUseTask::kGuildNameLongText, "too long"}});
    Calls opened;
    std::function<void(const std::string&)> onName;
    std::function<void(std::int32_t)> onChoice;
    ItemServices& services = GetItemServices();
    services.m_kOpenGuildNameWin = [&](const char* title, const char* message, std::function<void(const std::string&)> on) {
        opened.push_back(std::string(title) + " / " + message);
        onName = std::move(on);
        return true;
    };
    services.m_kOpenGuildTendencyWin = [&](const char* title, const char* const* lines, std::function<void(std::int32_t)> on) {
        opened.push_back(std::string(title) + " / " + lines[0] + lines[1] + lines[2]);
        onChoice = std::move(on);
        return true;
    };
    PutInBag(12, 212);
    PutInBag(13, 213);
    Answer(Use(12), 0);
    TickTasks(0.0f);
    Answer(Use(13), 0);
    EXPECT_EQ(opened, (Calls{"2:rename / 2:new name", "2:tendency / 2:a2:b2:c"}));
    ASSERT_TRUE(onName && onChoice);
    TakeSent();
    // The name: 16 bytes at most, zero-filled, then the stone's slot.
    onName("Lions");
    GameTestBytes name = {0xAC, 0x74, 'L', 'i', 'o', 'n', 's'};
    name.resize(2 + 16, 0);
    name.push_back(12);
    EXPECT_EQ(TakeSent(), (Messages{name}));
    onName("SixteenLettersAB");
    ASSERT_EQ(TakeSent().size(), 1u);
    struct Refused {
        const char* m_pcName;
        const char* m_pcText;
    };
    for (const Refused& r : {Refused{"SeventeenLettersA", "1:too long"}, Refused{" Lions", "-"},
                             Refused{"Lions ", "-"}, Refused{"", "-"}}) {
        SCOPED_TRACE(r.m_pcName);
        m_kGame.ShowSystemMessage("-");
        onName(r.m_pcName);
        EXPECT_TRUE(TakeSent().empty());
        EXPECT_EQ(LastMessage(), r.m_pcText);
    }
    // The choice: 1 for the first propensity, 0 for the second.
    onChoice(1);
    onChoice(2);
    EXPECT_EQ(TakeSent(), (Messages{{0xB4, 0x74, 13, 1}, {0xB4, 0x74, 13, 0}}));
}

// An item of use kind 4 asks before its use, by its name cut before "(": with the text of
// a worn item's name when one of the thirty equipment cells holds an item of that cut name,
// else with the plain question; with the confirm flag set it asks by its full name. While
// the skill path holds an item use of its own, it asks nothing and goes to the server.
TEST_F(ItemUseTaskTest, UseKind4AsksByTheNamesOfTheWornItems) {
    WriteTexts({{ItemUseTask::kConfirmText, "use %s?"}, {ItemUseTask::kWornNameText, "again %s?"}});
    struct Case {
        const char* m_pcWhat;
        std::uint16_t m_usUsed;
        std::vector<std::pair<std::uint8_t, std::uint16_t>> m_kWorn; // cell, item
        std::uint16_t m_usBagged;                                     // 0: none
        const char* m_pcBox;
    };
    const Case cases[] = {
        {"nothing worn", 215, {}, 0, "1:use Elixir?"},
        {"worn in cell 0 with another suffix", 215, {{0, 216}}, 0, "1:again Elixir?"},
        {"worn uncut in the last cell", 215, {{29, 219}}, 0, "1:again Elixir?"},
        {"a longer name worn", 215, {{3, 217}}, 0, "1:use Elixir?"},
        {"the name only in the bag", 215, {}, 216, "1:use Elixir?"},
        {"two worn, the second matches", 215, {{3, 217}, {7, 216}}, 0, "1:again Elixir?"},
        {"confirm flag: the full name", 218, {{0, 216}}, 0, "1:use Elixir(Rare)?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcWhat);
        ItemContainer::Instance().ClearAll();
        PutInBag(0, c.m_usUsed);
        for (const auto& [cell, id] : c.m_kWorn) {
            Send(12, 2, ItemJoin({{0, 0, cell}, PackedRecord(id)}));
            ASSERT_NE(ItemContainer::Instance().GetEquipItem(cell), nullptr);
        }
        if (c.m_usBagged) {
            PutInBag(1, c.m_usBagged);
        }
        TakeSent();
        ItemUseTask* task = Use(0);
        EXPECT_EQ(task->GetUseKind(), ItemUseTask::USE_CONFIRM);
        EXPECT_EQ(task->GetBoxText(), c.m_pcBox);
        EXPECT_TRUE(TakeSent().empty());
        Answer(task, 1);
        TickTasks(0.0f);
    }
    // The pending item flag of the skill path: no question, the use request at once.
    ItemContainer::Instance().ClearAll();
    PutInBag(0, 215);
    Send(12, 2, ItemJoin({{0, 0, 0}, PackedRecord(216)}));
    g_pkMainChar->SetItemSkill(true, 4);
    TakeSent();
    ItemUseTask* task = Use(0);
    EXPECT_EQ(task->GetBoxText(), "");
    EXPECT_EQ(TakeSent(), (Messages{{0x15, 0x30, 0, 9}}));
    g_pkMainChar->SetItemSkill(false, 0);
    Offer(12, 22, ItemU16(1792));
}

// The ring is offered to the player in the target; with an NPC, a mob or no target
// nothing is asked.
TEST_F(ItemUseTaskTest, TheRingIsOfferedOnlyToAPlayerInTheTarget) {
    WriteTexts({{ItemUseTask::kProposeText, "marry %s?"}});
    PutInBag(14, 214);
    Char* ann = Manager().CreatePlayer(CharTestPlayerRecord(40, "Ann"));
    ASSERT_NE(ann, nullptr);
    g_pkMainChar->SetTargetHandle(40);
    ItemUseTask* task = Use(14);
    EXPECT_EQ(task->GetBoxText(), "1:marry Ann?");
    EXPECT_EQ(task->GetState(), ITask::STATE_RUNNING);
    Answer(task, 1);
    TickTasks(0.0f);
    g_pkMainChar->SetTargetHandle(0xFFFF);
    TakeSent();
    task = Use(14);
    EXPECT_EQ(task->GetBoxText(), "");
    EXPECT_EQ(task->GetState(), ITask::STATE_DONE);
    EXPECT_TRUE(TakeSent().empty());
}

} // namespace

// While a trade runs (from 19/9 to its end) every item use is refused with its text and
// sends nothing; once the trade ends the item is used again.
TEST_F(ItemUseTaskTest, NoItemIsUsedWhileATradeRuns) {
    WriteTexts({{ItemUseTask::kTradeOpenText, "trading"}});
    PutInBag(1, 201);
    const SightBytes partner = ItemU16(9000);
    m_kGame.OnPacket(19, 9, static_cast<std::int32_t>(partner.size()), partner.data());
    TakeSent();
    ItemUseTask* task = Use(1);
    EXPECT_EQ(m_kTarget.m_kTexts, (Calls{"1:trading"}));
    EXPECT_EQ(task->GetState(), ITask::STATE_DONE);
    EXPECT_EQ(TakeSent(), Messages{});
    m_kGame.OnPacket(19, 11, 0, nullptr);
    task = Use(1);
    EXPECT_EQ(task->GetUseKind(), ItemUseTask::USE_INSTANT_SKILL);
    EXPECT_EQ(TakeSent(), (Messages{{0x15, 0x30, 1, 9}}));
}
