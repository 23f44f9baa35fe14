// The name menu's facts that the client's services add: the expedition as RaidInfo keeps
// it (members, roles, the loot master and the gain method), the dice table as its task
// knows it (also for the item tasks' question) and the own guild's rank.

#include "client/ServiceHooks.h"

#include "data/AccountCharData.h"
#include "data/CharName.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "game/ItemServices.h"
#include "game/MHDiceGameTask.h"
#include "game/NameMenu.h"
#include "game/RaidInfo.h"
#include "tests/windows/guild/GuildTestSupport.h"
#include "windows/guild/GuildTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks what the name menu is told about a character once the client's hooks answer. The fixture
// sets the own name to "Me", installs the hooks and puts up a fresh task tree with a dice task.
// Each test then changes the expedition, the dice flag or the guild and asks again through Facts.
// A test's RaidInfo is a plain local that is not handed to the hook; the hook finds it by itself.
// The own name is shared state, so TearDown must put it back.
class NameMenuFactsHook : public ::testing::Test {
protected:
    // The old name is saved before "Me" replaces it, since AccountCharData is one shared instance
    // that outlives the test. The root task is set before the dice task is created, so a tree
    // already stands at that point.
    void SetUp() override {
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Me");
        InstallServiceHooks();
        m_spRoot = new ITask();
        ITask::SetRootTask(m_spRoot);
        MHDiceGameTask::Create(&m_kGame);
    }
    // Takes things down in the reverse order: the dice task goes while the tree still stands, and
    // the static root is cleared before the fixture drops its own reference.
    void TearDown() override {
        MHDiceGameTask::Release();
        ITask::FinishTree(m_spRoot);
        ITask::SetRootTask(nullptr);
        m_spRoot = nullptr;
        RemoveServiceHooks();
        AccountCharData::Instance().SetCharName(m_kOldName);
    }
    // Starts from a default record on each call, so no fact is carried over from an earlier
    // question.
    static NameMenuFacts Facts(const char* name) {
        NameMenuFacts facts;
        GetGameServices().m_kFillNameMenuFacts(name, facts);
        return facts;
    }

    std::string m_kOldName;
    NiPointer<ITask> m_spRoot;
    // The dice task and the guild task are given this object's address, so both must be released
    // before the fixture is destroyed.
    GameFrameWork m_kGame;
};

} // namespace

TEST_F(NameMenuFactsHook, TheExpeditionAndTheDiceTableAnswer) {
    ASSERT_TRUE(GetGameServices().m_kFillNameMenuFacts);
    // No expedition, not at the table.
    NameMenuFacts none = Facts("Bo");
    EXPECT_FALSE(none.m_bExpeditionActive);
    EXPECT_FALSE(none.m_bInDiceGame);
    EXPECT_FALSE(GetItemServices().m_kIsInDiceGame());

    RaidInfo raid;
    // Load takes a bare pointer without a length, so the buffer spans all parties and slots even
    // though three entries are used.
    std::vector<std::uint8_t> entries(RaidInfo::kPartyCount * RaidInfo::kSlotCount * RaidInfo::kInfoEntrySize, 0);
    const char* names[] = {"Me", "Bo", "Cy"};
    for (std::size_t i = 0; i < 3; ++i) {
        // Copies the letters without a terminator; the zeroed buffer supplies it. "Cy" (i = 2)
        // starts at 2 * kInfoEntrySize.
        std::memcpy(entries.data() + i * RaidInfo::kInfoEntrySize, names[i], std::strlen(names[i]));
        entries[i * RaidInfo::kInfoEntrySize + 20] = 1;
    }
    raid.Load(entries.data());
    raid.SetMaster(MakeCharName("Me"));
    raid.SetSubMaster(MakeCharName("Cy"), true);
    struct Case {
        const char* m_pcName;
        bool m_bMember;
        bool m_bAssistant;
    };
    // The leader and assistant facts speak of the own character and stay the same in all three
    // cases, while the member facts follow the name asked for.
    for (const Case& c : {Case{"Bo", true, false}, Case{"Cy", true, true}, Case{"Dee", false, false}}) {
        const NameMenuFacts facts = Facts(c.m_pcName);
        EXPECT_TRUE(facts.m_bExpeditionActive) << c.m_pcName;
        EXPECT_TRUE(facts.m_bExpeditionLeader) << c.m_pcName;
        EXPECT_FALSE(facts.m_bExpeditionAssistant) << c.m_pcName;
        EXPECT_EQ(facts.m_bExpeditionMember, c.m_bMember) << c.m_pcName;
        EXPECT_EQ(facts.m_bMemberIsAssistant, c.m_bAssistant) << c.m_pcName;
    }

    GetDiceGameTask()->SetInGame(true);
    EXPECT_TRUE(Facts("Bo").m_bInDiceGame);
    EXPECT_TRUE(GetItemServices().m_kIsInDiceGame());
    EXPECT_TRUE(m_kGame.IsInDiceGame());
}

TEST_F(NameMenuFactsHook, TheLootMasterAndTheGainMethodAnswerTheSecondNameAndTheMode) {
    RaidInfo raid;
    std::vector<std::uint8_t> entries(RaidInfo::kPartyCount * RaidInfo::kSlotCount * RaidInfo::kInfoEntrySize, 0);
    const char* names[] = {"Me", "Bo", "Cy"};
    for (std::size_t i = 0; i < 3; ++i) {
        std::memcpy(entries.data() + i * RaidInfo::kInfoEntrySize, names[i], std::strlen(names[i]));
    }
    raid.Load(entries.data());
    raid.SetMaster(MakeCharName("Me"));
    raid.SetLootMaster(MakeCharName("Bo"));
    struct Case {
        std::uint8_t m_ucGainMethod;
        const char* m_pcName;
        bool m_bSecondName;
        bool m_bModeTwo;
    };
    // Methods 1 and 3 lie on both sides of 2, so the mode must match exactly. The second name
    // follows the loot master alone: "Bo" keeps it under method 1.
    for (const Case& c : {Case{2, "Bo", true, true}, Case{2, "Cy", false, true},
                          Case{1, "Bo", true, false}, Case{3, "Cy", false, false}}) {
        SCOPED_TRACE(std::string(c.m_pcName) + " " + std::to_string(c.m_ucGainMethod));
        raid.SetLootRules(0, c.m_ucGainMethod);
        const NameMenuFacts facts = Facts(c.m_pcName);
        EXPECT_EQ(facts.m_bExpeditionSecondName, c.m_bSecondName);
        EXPECT_EQ(facts.m_bExpeditionModeTwo, c.m_bModeTwo);
    }
    // The leader's menu of a member offers the loot master's role only under the loot
    // master's gain method and only to another than the present loot master.
    const auto offered = [](const NameMenuFacts& facts) {
        const std::vector<std::int32_t> tags = BuildNameMenuTags(facts, NameMenuKind::Short);
        return std::find(tags.begin(), tags.end(), 1025) != tags.end();
    };
    raid.SetLootRules(0, RaidInfo::kLootMasterRule);
    EXPECT_TRUE(offered(Facts("Cy")));
    EXPECT_FALSE(offered(Facts("Bo")));
    // "Cy" was offered the role a moment ago, so the changed method alone must withdraw it.
    raid.SetLootRules(0, 1);
    EXPECT_FALSE(offered(Facts("Cy")));
}

TEST_F(NameMenuFactsHook, TheGuildInvitationFollowsTheOwnGrade) {
    EXPECT_FALSE(Facts("Bo").m_bGuildRankZero) << "no guild task";
    GuildTask* guild = GuildTask::New(&m_kGame);
    ASSERT_NE(guild, nullptr);
    TickTasks(0.0f);
    const auto take = &GuildTaskTree::Take;
    EXPECT_FALSE(Facts("Bo").m_bGuildRankZero) << "in no guild";
    take(4, 18, GuildDataMessage(77, "Lions"));
    EXPECT_FALSE(Facts("Bo").m_bGuildRankZero) << "not yet listed";
    // "Bo" has grade 0 here and the answer is still false, which shows that the own grade counts
    // and not that of the name asked for.
    take(29, 27, MemberPage(0, {{"Bo", 0}, {"Me", 1}}));
    EXPECT_FALSE(Facts("Bo").m_bGuildRankZero) << "grade 1";
    take(29, 57, MemberMessage("Me", {0}));
    EXPECT_TRUE(Facts("Bo").m_bGuildRankZero) << "the master";
    take(29, 48, {});
    EXPECT_FALSE(Facts("Bo").m_bGuildRankZero) << "left the guild";
    // TearDown releases the dice task but not this one, so the test does it while the tree and the
    // game object still exist.
    GuildTask::Release();
}
