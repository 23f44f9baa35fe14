#include "game/Party.h"

#include <gtest/gtest.h>

namespace {

// A party as the party messages leave it: a master, two members, loot rules.
class FilledParty : public Party {
public:
    FilledParty() {
        m_kMasterName = MakeCharName("Leader");
        m_uiMemberCount = 2;
        m_ucMainCharIsMaster = 1;
        m_ucInvitationPending = 1;
        SetLootRules(1, 2);
        SetPartySetting(7);
    }
};

TEST(Party, LootRulesNeedBothBelowFour) {
    Party party;
    EXPECT_EQ(party.GetPartySetting(), 1u);
    party.SetLootRules(3, 3);
    EXPECT_EQ(party.GetLootRule(0), 3u);
    EXPECT_EQ(party.GetLootRule(1), 3u);
    party.SetLootRules(1, 2);
    EXPECT_EQ(party.GetLootRule(0), 2u) << "the rule given second comes first";
    EXPECT_EQ(party.GetLootRule(1), 1u);
    party.SetLootRules(4, 0);
    party.SetLootRules(0, 4);
    party.SetLootRules(255, 255);
    EXPECT_EQ(party.GetLootRule(0), 2u);
    EXPECT_EQ(party.GetLootRule(1), 1u);
}

TEST(Party, LeavingKeepsNamesRulesAndSetting) {
    FilledParty party;
    ASSERT_TRUE(party.IsMainCharMasterFlag());
    party.LeaveParty();
    EXPECT_EQ(party.GetMemberCount(), 0u);
    EXPECT_EQ(party.GetMember(0), nullptr);
    EXPECT_FALSE(party.IsMainCharMasterFlag());
    EXPECT_EQ(CharNameText(party.GetMasterName()), "Leader");
    EXPECT_EQ(party.GetLootRule(0), 2u);
    EXPECT_EQ(party.GetPartySetting(), 7u);

    party.Clear();
    EXPECT_EQ(CharNameText(party.GetMasterName()), "");
    EXPECT_EQ(party.GetLootRule(0), 0u);
    EXPECT_EQ(party.GetLootRule(1), 0u);
    EXPECT_EQ(party.GetPartySetting(), 1u);
}

} // namespace
