/*
 * Exercises a party's state through its setters, the member list message and the add, remove and
 * rename calls, and reads each result back through the getters. Loot rules and the party setting
 * are set apart from the member list, so leaving keeps them and only a full clear resets them. The
 * list holds the other members: the main character is left out, whether the list comes from a
 * message or is built by single adds. Names are fixed 20-byte arrays, so expectations turn them
 * into text before comparing.
 */
#include "game/Party.h"

#include "data/AccountCharData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A party as the party messages leave it: a master, two members, loot rules.
class FilledParty : public Party {
public:
    // Deriving from Party lets the constructor write its fields directly. No member record is
    // written, so the count says 2 while the records stay as the base constructor left them.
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
    // Each pair holds at least one value of 4 or more, and the whole pair is refused. If (4, 0)
    // were taken by halves, one rule would become 0 instead of staying at 2 and 1.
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
    // The index is checked against the count, so record 0 is out of reach once the count is 0.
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


// The member list message: count byte, then {name[20], online, class} entries.
std::vector<std::uint8_t> PartyListMessage(std::uint8_t count,
                                           const std::vector<std::string>& names) {
    // The count byte is written as given and not taken from the names, which lets a case announce
    // 9 entries and carry only 2.
    std::vector<std::uint8_t> body{count};
    std::uint8_t cls = 1;
    for (const std::string& name : names) {
        const CharName bytes = MakeCharName(name);
        body.insert(body.end(), bytes.begin(), bytes.end());
        body.push_back(1);
        body.push_back(cls++);
    }
    return body;
}

std::string PartyMainName() {
    return std::string(AccountCharData::Instance().GetCharName());
}

TEST(Party, MemberListSkipsTheMainCharacterAndNeverOverflows) {
    const std::string self = PartyMainName();
    ASSERT_FALSE(self.empty());
    // m_uiMembers is the count expected after the main character's place is taken off and the
    // limit of five is applied. Eight entries give 7, cut to 5; three give 2 even when the main
    // character isn't among them.
    struct Case {
        const char* m_pcWhat;
        std::uint8_t m_ucCount;
        std::vector<std::string> m_kNames;
        std::uint32_t m_uiMembers;
        const char* m_pcFirst;
    } const cases[] = {
        {"self listed", 3, {"Boss", self, "Cid"}, 2, "Boss"},
        {"self missing still loses one", 3, {"Boss", "Bea", "Cid"}, 2, "Boss"},
        {"six entries fill all five records", 6, {"A", "B", self, "C", "D", "E"}, 5, "A"},
        {"eight entries keep five", 8, {"A", "B", "C", "D", "E", "F", "G", "H"}, 5, "A"},
        {"count larger than the body", 9, {"A", self}, 1, "A"},
    };
    for (const Case& c : cases) {
        Party party;
        const std::vector<std::uint8_t> body = PartyListMessage(c.m_ucCount, c.m_kNames);
        // The body length bounds the reading as well as the count byte: 9 announced entries with 2
        // present leave one member.
        party.SetMembers(body.data(), body.size());
        EXPECT_EQ(party.GetMemberCount(), c.m_uiMembers) << c.m_pcWhat;
        ASSERT_NE(party.GetMember(0), nullptr) << c.m_pcWhat;
        EXPECT_EQ(CharNameText(party.GetMember(0)->m_kName), c.m_pcFirst) << c.m_pcWhat;
        EXPECT_EQ(CharNameText(party.GetMasterName()), c.m_kNames[0]) << c.m_pcWhat;
        for (std::uint32_t i = 0; i < party.GetMemberCount(); ++i) {
            EXPECT_NE(CharNameText(party.GetMember(i)->m_kName), self) << c.m_pcWhat;
        }
        EXPECT_EQ(party.GetMember(c.m_uiMembers), nullptr) << c.m_pcWhat;
    }

    Party party;
    party.SetMasterName(MakeCharName("Old"));
    const std::uint8_t empty[] = {0};
    party.SetMembers(empty, sizeof(empty));
    EXPECT_EQ(party.GetMemberCount(), 0u);
    EXPECT_EQ(CharNameText(party.GetMasterName()), "Old") << "an empty list keeps the master";
}

TEST(Party, AddRemoveAndRenameKeepTheListContiguous) {
    Party party;
    EXPECT_EQ(party.AddMember(MakeCharName(PartyMainName()), 1), nullptr);
    ASSERT_NE(party.AddMember(MakeCharName("A"), 2), nullptr);
    EXPECT_TRUE(party.IsMainCharMaster()) << "the first member makes the main character master";
    EXPECT_TRUE(party.IsMainCharMasterFlag());
    party.AddMember(MakeCharName("B"), 3);
    party.AddMember(MakeCharName("C"), 4);
    party.AddMember(MakeCharName("D"), 5);
    // Single adds stop at four other members, while a list message can fill five records.
    EXPECT_EQ(party.AddMember(MakeCharName("E"), 6), nullptr) << "a fifth other member";
    ASSERT_EQ(party.GetMemberCount(), 4u);

    party.SetLootMasterName(MakeCharName("B"));
    party.SetInvitation(MakeCharName("B"), 12.5f);
    // B is also loot master and inviter, so renaming it has to update three stored names, not just
    // the member record.
    party.RenameMember(MakeCharName("B"), MakeCharName("Bee"));
    EXPECT_EQ(CharNameText(party.GetMember(1)->m_kName), "Bee");
    EXPECT_EQ(CharNameText(party.GetLootMasterName()), "Bee");
    EXPECT_EQ(CharNameText(party.GetInviterName()), "Bee");

    party.MarkMemberOffline(MakeCharName("C"));
    EXPECT_EQ(party.FindMember(MakeCharName("C"))->m_ucOnline, 0);
    // Removing index 0 moves the others up: Bee to 0, C to 1, D to 2. C's offline mark and D's
    // class 5 must travel with them.
    party.RemoveMember(MakeCharName("A"));
    ASSERT_EQ(party.GetMemberCount(), 3u);
    EXPECT_EQ(CharNameText(party.GetMember(0)->m_kName), "Bee");
    EXPECT_EQ(CharNameText(party.GetMember(1)->m_kName), "C");
    EXPECT_EQ(party.GetMember(1)->m_ucOnline, 0) << "records move up whole";
    EXPECT_EQ(party.GetMember(2)->m_ucClass, 5);

    // The changed byte lies beyond the one-letter text, so a comparison that stopped at the end of
    // the text would wrongly find C.
    CharName shadow = MakeCharName("C");
    shadow[10] = 'x';
    EXPECT_EQ(party.FindMember(shadow), nullptr) << "all 20 bytes are compared";
    party.RemoveMember(shadow);
    EXPECT_EQ(party.GetMemberCount(), 3u);

    // Emptying the list by removals resets neither the master nor the loot master, so Bee stays
    // loot master after being removed.
    for (const char* name : {"Bee", "C", "D"}) {
        party.RemoveMember(MakeCharName(name));
    }
    EXPECT_EQ(party.GetMemberCount(), 0u);
    EXPECT_EQ(CharNameText(party.GetMasterName()), PartyMainName());
    EXPECT_EQ(CharNameText(party.GetLootMasterName()), "Bee");
    party.SetMasterName(MakeCharName("Other"));
    EXPECT_FALSE(party.IsMainCharMaster());
    EXPECT_FALSE(party.IsMainCharMasterFlag());
}

} // namespace
