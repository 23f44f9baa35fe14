// The name menu's facts that the client's services add: the expedition as RaidInfo keeps
// it and the dice table as its task knows it (also for the item tasks' question).

#include "client/ServiceHooks.h"

#include "data/AccountCharData.h"
#include "data/CharName.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "game/ItemServices.h"
#include "game/MHDiceGameTask.h"
#include "game/NameMenu.h"
#include "game/RaidInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class NameMenuFactsHook : public ::testing::Test {
protected:
    void SetUp() override {
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Me");
        InstallServiceHooks();
        m_spRoot = new ITask();
        ITask::SetRootTask(m_spRoot);
        MHDiceGameTask::Create(&m_kGame);
    }
    void TearDown() override {
        MHDiceGameTask::Release();
        ITask::FinishTree(m_spRoot);
        ITask::SetRootTask(nullptr);
        m_spRoot = nullptr;
        RemoveServiceHooks();
        AccountCharData::Instance().SetCharName(m_kOldName);
    }
    static NameMenuFacts Facts(const char* name) {
        NameMenuFacts facts;
        GetGameServices().m_kFillNameMenuFacts(name, facts);
        return facts;
    }

    std::string m_kOldName;
    NiPointer<ITask> m_spRoot;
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
    std::vector<std::uint8_t> entries(RaidInfo::kPartyCount * RaidInfo::kSlotCount * RaidInfo::kInfoEntrySize, 0);
    const char* names[] = {"Me", "Bo", "Cy"};
    for (std::size_t i = 0; i < 3; ++i) {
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
