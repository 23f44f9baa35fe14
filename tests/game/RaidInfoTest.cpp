// The expedition model: members by party index and slot, party numbers, moves between and
// inside parties, the leaders' roles following removals and renames; and the community
// lists' limits.

#include "game/RaidInfo.h"

#include "data/AccountCharData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The model learns which member is the player from the name in the AccountCharData singleton. The
// fixture therefore sets that name to "Me" and puts the old one back afterwards, so that other
// tests in the same process keep theirs.
class RaidInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Me");
    }
    void TearDown() override { AccountCharData::Instance().SetCharName(m_kOldName); }
    // The names of a party's list in slot order.
    std::vector<std::string> Names(std::uint32_t uiParty) const {
        std::vector<std::string> kNames;
        for (std::uint32_t i = 0; i < m_kRaid.GetPartySize(uiParty); ++i) {
            kNames.emplace_back(CharNameText(m_kRaid.GetMemberAt(uiParty, i)->m_kName));
        }
        return kNames;
    }
    // The party number is derived from the index, 10 for party 0 and 11 for party 1, so repeated
    // calls for one party agree on it. A failed ASSERT leaves only this helper; the calling test
    // runs on.
    void Add(std::uint32_t uiParty, std::uint32_t uiSlot, const char* pcName) {
        ASSERT_TRUE(m_kRaid.AddMember(static_cast<std::int16_t>(10 + uiParty), uiParty, uiSlot, MakeCharName(pcName)));
    }

    RaidInfo m_kRaid;
    std::string m_kOldName;
};

TEST_F(RaidInfoTest, APartyTakesItsNumberFromItsFirstSlotOnly) {
    // Slot 1 of an empty party is refused because the party has no number yet; the same member
    // goes in at slot 0 and brings number 5 with it.
    EXPECT_FALSE(m_kRaid.AddMember(5, 0, 1, MakeCharName("A")));
    EXPECT_TRUE(m_kRaid.AddMember(5, 0, 0, MakeCharName("A")));
    // Number 6 does not match the party's 5, so B is refused here and accepted on the next line
    // with 5.
    EXPECT_FALSE(m_kRaid.AddMember(6, 0, 1, MakeCharName("B")));
    EXPECT_TRUE(m_kRaid.AddMember(5, 0, 1, MakeCharName("B")));
    // Party index 4 and slot 5 are out of range, and the refused C must leave no trace in the
    // total of 2 below.
    EXPECT_FALSE(m_kRaid.AddMember(5, 4, 0, MakeCharName("C")));
    EXPECT_FALSE(m_kRaid.AddMember(5, 0, 5, MakeCharName("C")));
    EXPECT_EQ(m_kRaid.GetPartyNumber(0), 5);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(m_kRaid.TotalMembers(), 2u);
}

TEST_F(RaidInfoTest, MovesSwapOrAppend) {
    Add(0, 0, "A");
    Add(0, 1, "B");
    Add(0, 2, "Me");
    Add(1, 0, "C");
    EXPECT_EQ(m_kRaid.GetMyParty(), 0);
    // Between parties onto a member: swapped.
    EXPECT_TRUE(m_kRaid.MoveMember(0, 2, 1, 0));
    // C takes over slot 2, exactly where "Me" stood, and the player's party follows the name to
    // party 1.
    EXPECT_EQ(Names(0), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Names(1), (std::vector<std::string>{"Me"}));
    EXPECT_EQ(m_kRaid.GetMyParty(), 1);
    // Onto an empty slot of another party: to the end of its list.
    EXPECT_TRUE(m_kRaid.MoveMember(0, 0, 1, 4));
    // The gap A leaves is closed, so B moves up from slot 1 to slot 0. The target slot 4 is not
    // kept either: A lands in slot 1, right behind "Me".
    EXPECT_EQ(Names(0), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(Names(1), (std::vector<std::string>{"Me", "A"}));
    // Inside one party: swapped, or moved to its end.
    EXPECT_TRUE(m_kRaid.MoveMember(1, 0, 1, 1));
    EXPECT_EQ(Names(1), (std::vector<std::string>{"A", "Me"}));
    EXPECT_TRUE(m_kRaid.MoveMember(0, 0, 0, 4));
    EXPECT_EQ(Names(0), (std::vector<std::string>{"C", "B"}));
    // Out of range or from an empty slot: nothing moves.
    EXPECT_FALSE(m_kRaid.MoveMember(0, 3, 1, 0));
    EXPECT_FALSE(m_kRaid.MoveMember(4, 0, 1, 0));
    EXPECT_FALSE(m_kRaid.MoveMember(0, 0, 1, 5));
    EXPECT_EQ(m_kRaid.TotalMembers(), 4u);
}

TEST_F(RaidInfoTest, ARemovedLootMasterHandsTheLootToTheMaster) {
    Add(0, 0, "A");
    Add(0, 1, "B");
    m_kRaid.SetMaster(MakeCharName("A"));
    m_kRaid.SetLootMaster(MakeCharName("B"));
    m_kRaid.SetSubMaster(MakeCharName("B"), true);
    // B holds two roles at once, so one removal has to clear both: the loot falls back to A, the
    // master, and the sub master entry goes.
    EXPECT_TRUE(m_kRaid.RemoveMember(0, 1));
    EXPECT_EQ(m_kRaid.GetLootMaster(), MakeCharName("A"));
    EXPECT_FALSE(m_kRaid.IsSubMaster(MakeCharName("B")));
    EXPECT_FALSE(m_kRaid.RemoveMember(0, 1));
    EXPECT_FALSE(m_kRaid.RemoveMember(7, 0));
}

TEST_F(RaidInfoTest, AtMostFourSubMastersEachOnce) {
    // The second A must not use up a place: A, B, C and D fill the four, and E comes too late. If
    // the duplicate counted, D would be missing.
    for (const char* pcName : {"A", "B", "A", "C", "D", "E"}) {
        m_kRaid.SetSubMaster(MakeCharName(pcName), true);
    }
    EXPECT_TRUE(m_kRaid.IsSubMaster(MakeCharName("D")));
    EXPECT_FALSE(m_kRaid.IsSubMaster(MakeCharName("E")));
    // The list is still full, so the player is refused until B gives up a place.
    m_kRaid.SetSubMaster(MakeCharName("Me"), true);
    EXPECT_FALSE(m_kRaid.IsMainCharSubLeader());
    m_kRaid.SetSubMaster(MakeCharName("B"), false);
    m_kRaid.SetSubMaster(MakeCharName("Me"), true);
    EXPECT_TRUE(m_kRaid.IsMainCharSubLeader());
}

TEST_F(RaidInfoTest, ResetForgetsEverythingAndShowsNoticesAgain) {
    Add(2, 0, "A");
    m_kRaid.SetMaster(MakeCharName("Me"));
    m_kRaid.SetNoticeShown(false);
    m_kRaid.SetLootRules(2, 3);
    m_kRaid.SetLootRules(4, 0); // refused whole
    // The first argument of SetLootRules is the second rule and the second argument the first
    // rule, hence 2 and 3 in this order.
    EXPECT_EQ(m_kRaid.GetSecondLootRule(), 2);
    EXPECT_EQ(m_kRaid.GetFirstLootRule(), 3);
    m_kRaid.Reset();
    EXPECT_FALSE(m_kRaid.IsActive());
    EXPECT_FALSE(m_kRaid.IsMainCharLeader());
    EXPECT_TRUE(m_kRaid.IsNoticeShown());
    EXPECT_EQ(m_kRaid.GetPartyNumber(2), RaidInfo::kNoParty);
}

} // namespace
