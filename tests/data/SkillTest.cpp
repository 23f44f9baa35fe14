/*
 * Checks skill and item-action cooldowns, the lists of learned skills, and the empower points
 * spent on them, all against the demo tables. The fixture loads those tables, replaces the client
 * clock with m_fNow and notes each call that would update an icon. Tests then start cooldowns,
 * learn skills or apply packed messages and look at the resulting records and sums. Records, lists
 * and points are process-wide, so TearDown empties them and takes the fixture's callbacks out of
 * the services.
 */
#include "data/DataServices.h"
#include "data/LearnedSkills.h"
#include "data/SkillCooldown.h"
#include "data/SkillEmpower.h"
#include "data/SkillTables.h"
#include "tests/data/DemoDataRoot.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// The demo skills: "Slash01"-"Slash03" (ids 1-3, 10 s, group 1, level k of the fourth
// empower kind takes k s off), "GroupStrike01" (id 10, shares group 5 with ids 11-13,
// 6 s), "Herbing" (20), "WoodCutting" (21); item actions 0 (1 s, no group), 1 and 2
// (3 s, group 1), 3 (5 s, group 2).
class SkillTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops tables that an earlier test may have left, so the loads below read the demo data.
        ReleaseDataTables();
        DemoDataRoot::Use();
        ASSERT_TRUE(LoadSkillTables());
        ASSERT_TRUE(ItemActionTab::Load("ResSystem\\ItemAction.zrn"));
        // Queries that take no time argument read this clock, so a test moves time by setting
        // m_fNow.
        GetDataServices().m_kApplicationTime = [this] { return m_fNow; };
        GetDataServices().m_kSetIconCoolTimeByKey = [this](std::uint16_t id, float now,
                                                           float length, float elapsed) {
            m_kKeyCalls.emplace_back(id, now, length, elapsed);
        };
        GetDataServices().m_kSetIconCoolTimeByGroup = [this](std::uint16_t id, float, float length,
                                                             float) {
            // Only id and length are kept, as the tests do not look at the other two values.
            m_kGroupCalls.emplace_back(id, length);
        };
    }
    void TearDown() override {
        ClearSkillLists();
        ClearNewSkillList();
        ClearEmpowerRequests();
        SetSkillPowerPoint(0);
        // The callbacks hold the fixture's address, so they are replaced by an empty set before
        // the fixture is destroyed.
        GetDataServices() = DataServices();
        ReleaseDataTables();
    }

    static int RecordsOf(std::uint16_t skillId) {
        int count = 0;
        // GetNext returns the entry at the position and moves the position on; it becomes null
        // after the last entry and ends the loop.
        for (auto pos = GetSkillCooldownList().GetHeadPos(); pos;) {
            count += GetSkillCooldownList().GetNext(pos)->m_usSkillId == skillId ? 1 : 0;
        }
        return count;
    }
    // Returns the first record of the skill, or null. A skill may have several, as the group tests
    // show, so use RecordsOf where the number matters.
    static const SkillUseRecord* RecordOf(std::uint16_t skillId) {
        for (auto pos = GetSkillCooldownList().GetHeadPos(); pos;) {
            const SkillUseRecord* record = GetSkillCooldownList().GetNext(pos);
            if (record->m_usSkillId == skillId) {
                return record;
            }
        }
        return nullptr;
    }
    // The four values are the steps of the four empower kinds. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    static void Learn(std::uint16_t id, std::vector<std::uint8_t> empower) {
        ASSERT_TRUE(AddLearnedSkill(id, empower.data(), 0));
    }

    float m_fNow = 100.0f;
    std::vector<std::tuple<std::uint16_t, float, float, float>> m_kKeyCalls;
    std::vector<std::pair<std::uint16_t, float>> m_kGroupCalls;
};

TEST_F(SkillTest, OneRecordPerSkillRestartsInPlace) {
    StartSkillCooldown(1, 100.0f, 0.0f, 0.0f);
    // The arguments are id, current time, time already elapsed and length. The start becomes 104 -
    // 1 = 103, and a length of 0 means the skill's own 10 s.
    StartSkillCooldown(1, 104.0f, 1.0f, 0.0f);
    EXPECT_EQ(GetSkillCooldownCount(), 1);
    const SkillUseRecord* record = RecordOf(1);
    ASSERT_NE(record, nullptr);
    EXPECT_DOUBLE_EQ(record->m_dStart, 103.0);
    EXPECT_DOUBLE_EQ(record->m_dLength, 10.0);
    EXPECT_EQ(record->m_uiGroup, 1u);
    // 0xFFFF marks a record that belongs to a skill and not to an item action.
    EXPECT_EQ(record->m_usItemActionId, 0xFFFF);
    // The icon is told on each start, also when the record is only restarted.
    ASSERT_EQ(m_kKeyCalls.size(), 2u);
    EXPECT_EQ(m_kKeyCalls[1], std::make_tuple(std::uint16_t{1}, 104.0f, 10.0f, 1.0f));
    StartSkillCooldown(999, 100.0f, 0.0f, 0.0f); // no row: nothing
    EXPECT_EQ(GetSkillCooldownCount(), 1);
}

TEST_F(SkillTest, GroupSharingSkillsStartEveryOtherMember) {
    StartSkillCooldown(10, 100.0f, 0.0f, 0.0f);
    // The skill's own record plus one each for 11, 12 and 13.
    EXPECT_EQ(GetSkillCooldownCount(), 4);
    for (std::uint16_t member : {11, 12, 13}) {
        ASSERT_NE(RecordOf(member), nullptr);
        EXPECT_DOUBLE_EQ(RecordOf(member)->m_dLength, 6.0);
        EXPECT_EQ(RecordOf(member)->m_uiGroup, 5u);
    }
    // Each start adds the members again; the starter keeps its one record.
    StartSkillCooldown(10, 101.0f, 0.0f, 0.0f);
    // The second start reuses the record of skill 10 and adds three more: 4 + 3 = 7.
    EXPECT_EQ(GetSkillCooldownCount(), 7);
    EXPECT_EQ(RecordsOf(10), 1);
    EXPECT_EQ(RecordsOf(12), 2);
    // A member without the share flag starts only itself.
    ClearSkillCooldowns();
    StartSkillCooldown(11, 100.0f, 0.0f, 0.0f);
    EXPECT_EQ(GetSkillCooldownCount(), 1);
}

TEST_F(SkillTest, RecordsExpireExactlyAtTheirLength) {
    StartSkillCooldown(1, 0.0f, 0.0f, 10.0f);
    int cleared = 0;
    // Stands for the number of icons whose marks were cleared. The variable is captured by
    // reference, so changing it later changes what the callback returns.
    GetDataServices().m_kClearIconCoolingMarks = [&] { return cleared; };
    ExpireSkillCooldowns(9.99f);
    EXPECT_EQ(GetSkillCooldownCount(), 1);
    // Elapsed time equal to the length already counts as expired; at 9.99 s the record was still
    // there.
    ExpireSkillCooldowns(10.0f);
    EXPECT_EQ(GetSkillCooldownCount(), 0);
    // With icons whose marks were cleared, the running records are shown again.
    StartSkillCooldown(2, 0.0f, 0.0f, 50.0f);
    m_kKeyCalls.clear();
    // The record has run 20 of 50 s and stays. As no marks were cleared, the icon is not shown
    // again.
    ExpireSkillCooldowns(20.0f);
    EXPECT_TRUE(m_kKeyCalls.empty());
    cleared = 2;
    ExpireSkillCooldowns(20.0f);
    EXPECT_EQ(m_kKeyCalls.size(), 1u);
}

TEST_F(SkillTest, CooldownQueriesCountAsOverSlightlyEarly) {
    // With a length of 10 s, a start at 10.2 leaves 0.2 s, which counts as over, while a start at
    // 10.4 leaves 0.4 s, which does not.
    m_fNow = 20.0f;
    StartSkillCooldown(1, 10.2f, 0.0f, 10.0f); // 9.8 s ago
    EXPECT_TRUE(IsSkillCooldownOver(1));
    StartSkillCooldown(1, 10.4f, 0.0f, 10.0f); // 9.6 s ago
    EXPECT_FALSE(IsSkillCooldownOver(1));
    // The remaining time is reported as it is, without the allowance the query above makes.
    EXPECT_NEAR(GetSkillCooldownRemaining(1), 0.4f, 1e-4);
    EXPECT_TRUE(IsSkillCooldownOver(2));
    EXPECT_TRUE(IsSkillCooldownOver(999)); // no row: ready
    EXPECT_EQ(GetSkillCooldownRemaining(2), 0.0f);
    StopSkillCooldown(1);
    EXPECT_TRUE(IsSkillCooldownOver(1));
}

TEST_F(SkillTest, RemainingTimeStartsOrStretchesARecord) {
    m_fNow = 50.0f;
    // Without a record, one starts now with the given time as its length, not the 10 s of the row.
    SetSkillCooldownRemaining(1, 5.0f);
    ASSERT_NE(RecordOf(1), nullptr);
    EXPECT_DOUBLE_EQ(RecordOf(1)->m_dStart, 50.0);
    EXPECT_DOUBLE_EQ(RecordOf(1)->m_dLength, 5.0);
    m_fNow = 52.0f;
    // The record has run 2 s, so 5 s more make a length of 7. The start stays at 50, which keeps
    // the elapsed time right.
    SetSkillCooldownRemaining(1, 5.0f);
    EXPECT_DOUBLE_EQ(RecordOf(1)->m_dLength, 7.0);
    EXPECT_NEAR(GetSkillCooldownRemaining(1), 5.0f, 1e-5);
    // An item action without a record starts with its row length less the remaining.
    SetItemActionCooldownRemaining(3, 2.0f);
    EXPECT_NEAR(GetItemActionCooldownRemaining(3), 2.0f, 1e-5);
}

TEST_F(SkillTest, EndingSkillCooldownsKeepsItemActionCooldowns) {
    m_fNow = 30.0f;
    StartSkillCooldown(1, 20.0f, 0.0f, 60.0f);
    StartSkillCooldown(2, 25.0f, 0.0f, 60.0f);
    // A length of 0 takes the row's 5 s, so at time 30 this action still has 3 s to go.
    StartItemActionCooldown(3, 28.0f, 0.0f, 0.0f);
    EndSkillCooldowns();
    EXPECT_TRUE(IsSkillCooldownOver(1));
    EXPECT_TRUE(IsSkillCooldownOver(2));
    EXPECT_FALSE(IsItemActionCooldownOver(3));
    // The two ended skill records are gone after this pass, while the item action's record is
    // still running and survives it.
    ExpireSkillCooldowns(m_fNow);
    EXPECT_EQ(RecordOf(1), nullptr);
    EXPECT_EQ(RecordOf(2), nullptr);
    EXPECT_EQ(GetSkillCooldownCount(), 1) << "the item action's record stays";
}

TEST_F(SkillTest, ItemActionsShareTheirCooldownGroup) {
    m_fNow = 10.0f;
    StartItemActionCooldown(1, 10.0f, 0.0f, 0.0f);
    EXPECT_EQ(GetSkillCooldownCount(), 2); // action 2 shares group 1
    EXPECT_FALSE(IsItemActionCooldownOver(1));
    EXPECT_FALSE(IsItemActionCooldownOver(2));
    EXPECT_TRUE(IsItemActionCooldownOver(3));
    EXPECT_TRUE(IsItemActionCooldownOver(0));
    // An unknown item action counts as not ready, the opposite of an unknown skill, which counts
    // as ready.
    EXPECT_FALSE(IsItemActionCooldownOver(77)); // no row
    // Group 0 is the action's own record only.
    StartItemActionCooldown(0, 10.0f, 0.0f, 0.0f);
    EXPECT_EQ(GetSkillCooldownCount(), 3);
    EXPECT_FALSE(IsItemActionCooldownOver(0));
    // A skill record of group 1 is no item-action record of group 1.
    ClearSkillCooldowns();
    // Skill 1 is in skill group 1 and item action 1 in item group 1. The equal numbers must not be
    // mixed up.
    StartSkillCooldown(1, 10.0f, 0.0f, 0.0f);
    EXPECT_TRUE(IsItemActionCooldownOver(1));
    // The icon refresh shows skill records by key and item records by group only.
    StartItemActionCooldown(3, 10.0f, 0.0f, 0.0f);
    // The starts made icon calls of their own, so these are cleared to leave only those of the
    // refresh.
    m_kKeyCalls.clear();
    m_kGroupCalls.clear();
    UpdateSkillCooldowns();
    ASSERT_EQ(m_kKeyCalls.size(), 1u);
    EXPECT_EQ(std::get<0>(m_kKeyCalls[0]), 1);
    ASSERT_EQ(m_kGroupCalls.size(), 1u);
    EXPECT_EQ(m_kGroupCalls[0].first, 3);
}

TEST_F(SkillTest, EmpowerSumsFollowTheLearnedChain) {
    Learn(1, {1, 0, 0, 2});
    Learn(2, {0, 1, 0, 1});
    // The levels are added up by kind: {1, 0, 0, 2} and {0, 1, 0, 1} give {1, 1, 0, 3}. The result
    // is the same whichever level of the chain is asked for, and level 3 need not be learned.
    EXPECT_EQ(SumSkillEmpower(3), (EmpowerSums{1, 1, 0, 3}));
    EXPECT_EQ(SumSkillEmpower(1), (EmpowerSums{1, 1, 0, 3}));
    EXPECT_EQ(GetEmpoweredCooldown(3), 7000u); // 10 s less 3 s for level 3
    EXPECT_EQ(GetEmpoweredValue160(2), 90u);    // 100 less 10 for level 1
    int next = 0;
    // Returns the first id of the chain and sets next to the id after its last level: ids 1 to 3
    // give 1 and 4.
    EXPECT_EQ(GetSkillChain(2, &next), 1);
    EXPECT_EQ(next, 4);
    // An unknown skill gives 0xFFFF, and next is set to 1.
    EXPECT_EQ(GetSkillChain(999, &next), 0xFFFF);
    EXPECT_EQ(next, 1);
    // A gap in the learned levels ends the sum.
    ClearSkillLists();
    Learn(1, {0, 0, 0, 1});
    Learn(3, {0, 0, 0, 4});
    // Level 2 is not learned, so the 4 steps on level 3 are not counted.
    EXPECT_EQ(SumSkillEmpower(3), (EmpowerSums{0, 0, 0, 1}));
    EXPECT_EQ(SumSkillEmpower(20000), (EmpowerSums{}));
    // The default cooldown length of a start takes the reduction.
    StartSkillCooldown(1, 0.0f, 0.0f, 0.0f);
    // The row's 10 s less 1 s for the one learned step of the fourth kind.
    EXPECT_DOUBLE_EQ(RecordOf(1)->m_dLength, 9.0);
}

TEST_F(SkillTest, EmpowerRequestsApplyWhenAccepted) {
    Learn(1, {0, 0, 0, 0});
    SetSkillPowerPoint(10);
    // One byte per kind, the first kind in the lowest byte. The request costs 1 + 2 = 3 points.
    AddEmpowerRequest(1, 0x02000001); // steps {1, 0, 0, 2}
    AddEmpowerRequest(1, 0x00000100);
    // Each result settles one request, the oldest for this skill: 10 - 3 leaves 7 points and the
    // second request stays in the list.
    ApplyEmpowerResult(1);
    const ActiveSkillEntry* entry = FindActiveSkill(1);
    EXPECT_EQ(entry->m_aucEmpower[0], 1);
    EXPECT_EQ(entry->m_aucEmpower[3], 2);
    EXPECT_EQ(GetSkillPowerPoint(), 7u);
    EXPECT_EQ(GetActiveSkillEmpower(1), 0x02000001u);
    ASSERT_EQ(GetEmpowerRequestList().size(), 1u);
    // Takes the waiting request away without touching the points.
    CancelEmpowerRequest(1);
    EXPECT_TRUE(GetEmpowerRequestList().empty());
    ApplyEmpowerResult(1); // no request: nothing
    EXPECT_EQ(GetSkillPowerPoint(), 7u);
    // Four times 9 steps cost 36 points, more than the 7 left, so the total stops at 0.
    AddEmpowerRequest(1, 0x09090909);
    ApplyEmpowerResult(1);
    EXPECT_EQ(GetSkillPowerPoint(), 0u); // never below 0
}

// Builds a list message with a 10-byte head: points, flags, the 16-bit value 0x1234 with its low
// byte first, four zero bytes and a 16-bit entry count. The high count byte is fixed at 0, so at
// most 255 entries can be announced.
std::vector<std::uint8_t> SkillList(std::uint8_t points, std::uint8_t flags,
                                    const std::vector<std::vector<std::uint8_t>>& entries) {
    std::vector<std::uint8_t> bytes = {points, flags, 0x34, 0x12, 0, 0, 0, 0,
                                       static_cast<std::uint8_t>(entries.size()), 0};
    for (const auto& entry : entries) {
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    return bytes;
}

// One 12-byte entry, low bytes first: id, remaining seconds, two bytes of packed empower steps and
// a 32-bit value.
std::vector<std::uint8_t> SkillEntry(std::uint16_t id, std::uint32_t remaining, std::uint8_t a,
                                     std::uint8_t b, std::uint32_t value = 0) {
    return {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
            static_cast<std::uint8_t>(remaining), static_cast<std::uint8_t>(remaining >> 8),
            static_cast<std::uint8_t>(remaining >> 16), static_cast<std::uint8_t>(remaining >> 24),
            a, b, static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

TEST_F(SkillTest, SkillListMessageLearnsAndResumesCooldowns) {
    int refreshes = 0;
    GetDataServices().m_kRefreshSkillIcons = [&] { ++refreshes; };
    Learn(13, {});
    // A long-running record for a learned skill, so the clearing done by the message's flag can be
    // seen.
    StartSkillCooldown(13, 0.0f, 0.0f, 100.0f);
    m_fNow = 200.0f;
    const auto message = SkillList(9, 1,
                                   {SkillEntry(11, 3, 0, 0), SkillEntry(12, 60, 0, 0),
                                    SkillEntry(2, 0, 0x21, 0x43), SkillEntry(20500, 0, 0, 0, 7)});
    ASSERT_TRUE(ApplySkillListPacket(message.data(), message.size()));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(GetSkillPowerPoint(), 9u);
    EXPECT_EQ(GetSkillListValue(), 0x1234);
    EXPECT_EQ(GetSkillWinValueC(), 5u);
    EXPECT_FALSE(HasActiveSkill(13)); // the flag cleared the lists and records first
    EXPECT_EQ(RecordOf(13), nullptr);
    // 3 s left of 6 s: started 3 s ago; more left than the whole cooldown: elapsed 0.
    ASSERT_NE(RecordOf(11), nullptr);
    EXPECT_DOUBLE_EQ(RecordOf(11)->m_dStart, 197.0);
    EXPECT_DOUBLE_EQ(RecordOf(12)->m_dStart, 200.0);
    // Each packed byte holds two steps, the lower half first: 0x21 and 0x43 unpack to 1, 2, 3, 4.
    EXPECT_EQ(GetActiveSkillEmpower(2), 0x04030201u);
    ASSERT_NE(FindPassiveSkill(20500), nullptr);
    // Id 20500 goes to the passive list, which keeps the 32-bit value.
    EXPECT_EQ(FindPassiveSkill(20500)->m_uiValue, 7u);
    // Entries past the message are dropped; a message without its head changes nothing.
    auto cut = SkillList(1, 0, {SkillEntry(1, 0, 0, 0)});
    // The only entry is one byte short and is dropped, yet the message as a whole is still
    // accepted.
    cut.pop_back();
    ASSERT_TRUE(ApplySkillListPacket(cut.data(), cut.size()));
    EXPECT_FALSE(HasActiveSkill(1));
    // Nine bytes are one less than the head.
    EXPECT_FALSE(ApplySkillListPacket(cut.data(), 9));
}

TEST_F(SkillTest, SkillListRemainingOfTenSecondsSkill) {
    const auto message = SkillList(0, 0, {SkillEntry(1, 3, 0, 0)});
    m_fNow = 40.0f;
    ASSERT_TRUE(ApplySkillListPacket(message.data(), message.size()));
    ASSERT_NE(RecordOf(1), nullptr);
    // With 3 of 10 s left, 7 s have passed, so the record starts at 33.
    EXPECT_DOUBLE_EQ(RecordOf(1)->GetElapsed(40.0), 7.0);
}

TEST_F(SkillTest, LearnedSkillsByIdRange) {
    EXPECT_TRUE(AddLearnedSkill(20500, nullptr, 7));
    EXPECT_TRUE(AddLearnedSkill(29203, nullptr, 1)); // accepted, stored nowhere
    EXPECT_TRUE(AddLearnedSkill(29207, nullptr, 2));
    EXPECT_TRUE(AddLearnedSkill(15, nullptr, 0));
    // Ids 20500 and 29207 are stored as passive and 15 as active; 29203 adds to neither count.
    EXPECT_EQ(GetPassiveSkillCount(), 2);
    EXPECT_EQ(GetActiveSkillCount(), 1);
    // A null step pointer stores four zeros.
    EXPECT_EQ(GetActiveSkillEmpower(15), 0u);
    EXPECT_EQ(GetPassiveSkillEntry(0)->m_uiValue, 7u);
    EXPECT_TRUE(IsGatheringSkill(20500)); // any learned passive id
    EXPECT_TRUE(IsGatheringSkill(20));    // "Herbing"
    EXPECT_FALSE(IsGatheringSkill(1));
    // Only the passive 20500 is a candidate so far, and it does not count as a learned gathering
    // skill, although the query by id accepts it.
    EXPECT_FALSE(HasLearnedGatheringSkill());
    AddLearnedSkill(29101, nullptr, 0);
    AddLearnedSkill(29104, nullptr, 0);
    EXPECT_TRUE(HasLearnedGatheringSkill());
    EXPECT_EQ(CountLearnedGatheringSkills(), 2);
    EXPECT_TRUE(IsActiveSkillFlagSet(1));
    EXPECT_FALSE(IsActiveSkillFlagSet(10));
    // Removing takes every entry of the id and counts each.
    AddLearnedSkill(15, nullptr, 0);
    EXPECT_TRUE(RemoveActiveSkill(15));
    EXPECT_EQ(GetActiveSkillCount(), 0);
    EXPECT_FALSE(RemoveActiveSkill(15));
    EXPECT_TRUE(RemovePassiveSkill(20500));
    EXPECT_EQ(FindPassiveSkill(20500), nullptr);
}

TEST_F(SkillTest, ListsHoldThreeThousandEntries) {
    for (int i = 0; i < kLearnedSkillCapacity; ++i) {
        ASSERT_TRUE(AddLearnedSkill(static_cast<std::uint16_t>(i % 20000), nullptr, 0));
    }
    // Id 5 is already in the list, but that does not help: a full list takes no further entry.
    EXPECT_FALSE(AddLearnedSkill(5, nullptr, 0));
    EXPECT_FALSE(AddLearnedSkill(20001, nullptr, 0)); // a full active list refuses all
    EXPECT_EQ(GetPassiveSkillCount(), 0);

    // Low byte first, 0x0BB9 is 3001, one more than the list holds.
    std::vector<std::uint8_t> message = {0xB9, 0x0B}; // 3001 ids announced
    for (int i = 0; i < 3001; ++i) {
        // Only the low byte is written, so the ids repeat after 255; here only their number
        // matters.
        message.push_back(static_cast<std::uint8_t>(i));
        message.push_back(0);
    }
    SetNewSkillList(message.data(), message.size());
    EXPECT_EQ(GetNewSkillCount(), kLearnedSkillCapacity);
    // One past the last stored entry gives the no-skill id.
    EXPECT_EQ(GetNewSkill(kLearnedSkillCapacity), kNoSkillId);
    // Seven bytes are the 2-byte count and two and a half ids. The odd byte is ignored, and the
    // new list replaces the old one even though the count still says 3001.
    SetNewSkillList(message.data(), 7); // two whole ids
    EXPECT_EQ(GetNewSkillCount(), 2);
    EXPECT_TRUE(HasNewSkill(1));
    EXPECT_TRUE(RemoveNewSkill(1));
    // The list held ids 0 and 1. After 1 is removed, id 0 is still first and the second place is
    // empty again.
    EXPECT_EQ(GetNewSkill(0), 0);
    EXPECT_EQ(GetNewSkill(1), kNoSkillId);
}

TEST(SkillIdRangeTest, Ranges) {
    // These checks sit on the edges of the id ranges: 29000 belongs to its range and 29100 does
    // not, and 29998 is still a passive id while 29999 is not.
    EXPECT_TRUE(IsSkillInRange29000(29000));
    EXPECT_FALSE(IsSkillInRange29000(29100));
    EXPECT_TRUE(IsPassiveSkillSpecialRange(29199));
    EXPECT_TRUE(IsPassiveSkillId(29998));
    EXPECT_FALSE(IsPassiveSkillId(29999));
    EXPECT_TRUE(IsSkill29206(29206));
}

TEST_F(SkillTest, MiniRoomSkillByItsViewRow) {
    EXPECT_TRUE(IsMiniRoomSkill(50));
    EXPECT_FALSE(IsMiniRoomSkill(1));
    // View rows are also found by name; an empty name must match none.
    EXPECT_TRUE(FindActSkillViewInfoByName("Slash02"));
    EXPECT_FALSE(FindActSkillViewInfoByName(""));
    EXPECT_EQ(PasSkillViewInfoTab::GetInstance()->GetNoId(), 0xFFFF);
}

} // namespace

// The skill-power window's change spread over the chain "Slash01"-"Slash03" (ids 1-3) and
// the one-level chain of "GroupStrike01" (id 10; id 11 breaks the numbering).
TEST_F(SkillTest, EmpowerChangesSpreadOverTheChain) {
    struct Case {
        const char* m_pcName;
        // Holds the skill id, the steps added and the steps taken, with four bits per kind and the
        // first kind lowest: 0x1002 is two of the first kind and one of the fourth.
        SkillEmpowerChange m_kChange;
        // Taking starts at the chain's first level, whichever level is named. For {2, 0, 0x4000},
        // level 1 gives the 2 it holds and level 2 the other 2. For 0x9000 the two learned levels
        // give 2 + 3, and the remaining 4 are dropped.
        std::vector<SkillEmpowerChange> m_kExpected;
    };
    const Case cases[] = {
        {"adding goes to the first level only", {3, 0x1002, 0}, {{1, 0x1002, 0}}},
        {"taking spills to the next levels", {2, 0, 0x4000}, {{1, 0, 0x2000}, {2, 0, 0x2000}}},
        {"added only in the first level's request",
         {3, 0x0002, 0x3000},
         {{1, 0x0002, 0x2000}, {2, 0, 0x1000}}},
        {"beyond the chain is dropped", {1, 0, 0x9000}, {{1, 0, 0x2000}, {2, 0, 0x3000}}},
        {"a level holding none gives none", {1, 0, 0x0010}, {{2, 0, 0x0010}}},
        {"a broken numbering ends the chain", {10, 0, 0x3000}, {{10, 0, 0x1000}}},
        {"an added and a taken count of one kind cancel", {1, 0x0001, 0x0001}, {}},
        {"a skill without a row", {999, 0x0001, 0}, {}},
        {"nothing changed", {2, 0, 0}, {}},
    };
    Learn(1, {0, 0, 0, 2});
    Learn(2, {0, 1, 0, 3});
    Learn(10, {0, 0, 0, 1});
    // Skill 11 has enough steps to give, but it is not part of skill 10's chain, so taking 3 from
    // skill 10 yields only its own 1.
    Learn(11, {0, 0, 0, 5});
    for (const Case& c : cases) {
        EXPECT_EQ(DistributeSkillEmpower(c.m_kChange), c.m_kExpected) << c.m_pcName;
    }
    // Widens each four-bit count to a signed byte, added minus taken: 2, 0, 1 and -3, the last
    // stored as 0xFD in the top byte.
    EXPECT_EQ(EmpowerChangeSteps({1, 0x0102, 0x3000}), 0xFD010002u);
}

TEST_F(SkillTest, ReadyReportedSkillStaysReady) {
    // No record and no time left: nothing starts (a length of 0 would take the row's).
    SetSkillCooldownRemaining(1, 0.0f);
    EXPECT_EQ(RecordOf(1), nullptr);
    SetSkillCooldownRemaining(1, 5.0f);
    m_fNow = 102.0f;
    // The record from time 100 has run 2 s. Being told that no time is left must end it there, not
    // restart it with the row's 10 s.
    SetSkillCooldownRemaining(1, 0.0f);
    ASSERT_NE(RecordOf(1), nullptr);
    EXPECT_TRUE(IsSkillCooldownOver(1));
}
