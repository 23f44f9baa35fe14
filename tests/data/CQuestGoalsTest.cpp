/*
 * Plays game events against a small quest table and checks how goals, statuses and NPC marks
 * follow. Each test loads its quest rows, gives a TestQuest records in chosen statuses, reports
 * kills, items, moves or talks, and then compares the stored status with the notifications
 * collected in m_kLog. An event's return value tells whether it counted for some goal, which is
 * not the same as the quest changing status. Time comes from a fake clock that is set before any
 * quest object exists, as constructing one already stamps the current second.
 */
#include "data/CQuest.h"
#include "tests/data/FakeWallClock.h"
#include "tests/data/QuestFixtures.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;
constexpr std::int64_t kGoalsNow = 1700000000;

// Holds the clock and the quest table that each test's TestQuest works on. The table starts empty
// and has to be filled through Load before records are put in.
class QuestGoals : public ::testing::Test {
protected:
    QuestGoals() : m_kClock(kGoalsNow), m_kTable(nullptr) {}
    void Load(const std::vector<QuestRow>& rows) { ASSERT_TRUE(LoadQuests(m_kTable, rows)); }
    // The record must exist, since the result of the lookup is used without a null test.
    std::uint8_t StatusOf(TestQuest& quest, std::uint16_t id) {
        return quest.FindQuestRecord(id)->GetStatus();
    }

    FakeWallClock m_kClock;
    QuestInfoTable m_kTable;
};

TEST_F(QuestGoals, KillCountsStopAtTheGoal) {
    Load({QuestRow(1)
              .Goal(0, QuestInfoRow::kGoalKill, 300, 2)
              .Goal(1, QuestInfoRow::kGoalKill, 300, 1)
              .Goal(2, QuestInfoRow::kGoalKill, 301, 0, /*used*/ 2),
          QuestRow(2).Goal(0, QuestInfoRow::kGoalKill, 300, 5)});
    TestQuest quest(&m_kTable);
    quest.Put(1, QUEST_IN_PROGRESS);
    quest.Put(2, QUEST_FINISHED);

    EXPECT_TRUE(quest.OnMobKilled(300, 1));
    // An entry reads quest, mob, new count and needed count. One kill moves both goals for mob
    // 300, and the second goal is full at once with 1 of 1.
    EXPECT_EQ(quest.m_kLog, (Log{"kill 1 300 1 2", "kill 1 300 1 1"})) << "both goals count";
    EXPECT_EQ(StatusOf(quest, 1), QUEST_IN_PROGRESS);
    quest.m_kLog.clear();

    EXPECT_TRUE(quest.OnMobKilled(300, 1));
    // Only the goal that still needed a kill is reported. It reaches 2 of 2 and the quest becomes
    // completable, so the third goal, with its switch of 2, does not hold it back.
    EXPECT_EQ(quest.m_kLog, (Log{"kill 1 300 2 2", "completable 1"}));
    EXPECT_EQ(StatusOf(quest, 1), QUEST_COMPLETABLE);
    EXPECT_EQ(quest.FindQuestRecord(1)->GetGoalCounter(0), 2);
    quest.m_kLog.clear();

    // Status 8 is not 6: a further kill changes nothing and notifies nothing.
    EXPECT_FALSE(quest.OnMobKilled(300, 1));
    // Setting the status back gets past the status test, so the next call shows that the full
    // counters refuse a kill on their own.
    quest.FindQuestRecord(1)->SetStatus(QUEST_IN_PROGRESS);
    EXPECT_FALSE(quest.OnMobKilled(300, 1)) << "every goal at its count";
    EXPECT_EQ(quest.FindQuestRecord(1)->GetGoalCounter(0), 2);
    EXPECT_FALSE(quest.OnMobKilled(301, 1)) << "a switch of 2 is not an event goal";
    EXPECT_FALSE(quest.OnMobKilled(300, 2)) << "a finished quest";
    EXPECT_FALSE(quest.OnMobKilled(300, 9)) << "no record";
    EXPECT_TRUE(quest.m_kLog.empty());
}

TEST_F(QuestGoals, MobKillMessageCountsEachEntry) {
    Load({QuestRow(1).Goal(0, QuestInfoRow::kGoalKill, 300, 3)});
    TestQuest quest(&m_kTable);
    quest.Put(1, QUEST_IN_PROGRESS);
    // One byte gives the number of entries, then each takes four: the mob as 2C 01, low byte
    // first, which is 0x012C or 300, and the quest as 01 00. Two equal entries count as two kills.
    const std::uint8_t message[] = {2, 0x2C, 0x01, 1, 0, 0x2C, 0x01, 1, 0};
    EXPECT_TRUE(quest.ApplyMobKills(message, sizeof(message)));
    EXPECT_EQ(quest.FindQuestRecord(1)->GetGoalCounter(0), 2);
}

TEST_F(QuestGoals, TimersActOncePerSecond) {
    Load({QuestRow(1).Timer(60), QuestRow(2).Timer(60), QuestRow(3)});
    TestQuest quest(&m_kTable);
    quest.Put(1, QUEST_IN_PROGRESS);
    quest.FindQuestRecord(1)->SetTimerValue(30);
    quest.Put(2, QUEST_IN_PROGRESS);
    quest.FindQuestRecord(2)->SetTimerValue(61); // above the limit: not counted
    quest.Put(3, QUEST_IN_PROGRESS);

    EXPECT_FALSE(quest.UpdateTimers()) << "the same second as the construction";
    // Three seconds pass between the calls, and all of them are taken off in one step: 30 becomes
    // 27.
    m_kClock.Advance(3);
    EXPECT_TRUE(quest.UpdateTimers());
    EXPECT_EQ(quest.FindQuestRecord(1)->GetTimerValue(), 27);
    EXPECT_EQ(quest.FindQuestRecord(2)->GetTimerValue(), 61);
    EXPECT_FALSE(quest.UpdateTimers()) << "twice within a second acts once";
    // Quest 2 is above its limit and quest 3 has no timer, so neither appears. Quest 1 has no
    // other goal, so a running timer within its limit makes it completable.
    EXPECT_EQ(quest.m_kLog, (Log{"timer 1 27 60", "completable 1"}));
    EXPECT_EQ(StatusOf(quest, 1), QUEST_COMPLETABLE);

    // Counting down past zero wraps in 16 bits, which ends the count and fails the goal.
    quest.FindQuestRecord(1)->SetStatus(QUEST_IN_PROGRESS);
    quest.FindQuestRecord(1)->SetTimerValue(1);
    m_kClock.Advance(2);
    quest.m_kLog.clear();
    EXPECT_TRUE(quest.UpdateTimers());
    // 1 minus 2 seconds wraps to 65535, far above the limit of 60. The timer then counts as
    // stopped, like the value 61 of quest 2 earlier.
    EXPECT_EQ(quest.FindQuestRecord(1)->GetTimerValue(), 0xFFFF);
    EXPECT_EQ(StatusOf(quest, 1), QUEST_IN_PROGRESS);
    m_kClock.Advance(1);
    EXPECT_FALSE(quest.UpdateTimers()) << "a new second, but no timer within its limit";

    // ClearRecords stamps the time too.
    m_kClock.Advance(1);
    quest.ClearRecords();
    EXPECT_FALSE(quest.UpdateTimers());
}

TEST_F(QuestGoals, ItemGoalsCompleteAndFallBack) {
    Load({QuestRow(1).ItemGoal(0, 900, 3), QuestRow(2).ItemGoal(4, 900, 1)});
    TestQuest quest(&m_kTable);
    quest.Put(1, QUEST_IN_PROGRESS);
    quest.Put(2, QUEST_FINISHED);

    // The number of items held is set before each event, so it agrees with the count that the
    // event reports.
    quest.m_kItems[900] = 2;
    // Two of three items count as progress, so the call returns true although the status stays the
    // same.
    EXPECT_TRUE(quest.OnItemGained(900, 2));
    EXPECT_EQ(StatusOf(quest, 1), QUEST_IN_PROGRESS);
    quest.m_kItems[900] = 3;
    EXPECT_TRUE(quest.OnItemGained(900, 3));
    EXPECT_EQ(StatusOf(quest, 1), QUEST_COMPLETABLE);
    EXPECT_EQ(quest.m_kLog, (Log{"item 1 900 2 3", "item 1 900 3 3", "completable 1"}));
    EXPECT_FALSE(quest.OnItemGained(901, 1));
    quest.m_kLog.clear();

    quest.m_kItems[900] = 2;
    // Holding 2 of 3 no longer meets the goal, so a completable quest falls back to in progress.
    EXPECT_TRUE(quest.OnItemLost(900, 2));
    EXPECT_EQ(StatusOf(quest, 1), QUEST_IN_PROGRESS);
    EXPECT_EQ(quest.m_kLog, (Log{"itemlost 1 900 2 3", "incomplete 1", "itemlost 2 900 2 1"}))
        << "records of any status hear of the loss";
    EXPECT_EQ(StatusOf(quest, 2), QUEST_FINISHED) << "2 >= 1: not re-derived";
}

TEST_F(QuestGoals, LocationNpcRaceClassAndLevelGoals) {
    Load({QuestRow(1).LocationGoal(4, 0, 0, 2), QuestRow(2).NpcGoal(70),
          QuestRow(3).RaceGoal(2).ClassGoal(5), QuestRow(4).LevelGoal(30)});
    TestQuest quest(&m_kTable);
    // All four quests start in progress, so each event can only complete the quest whose goal it
    // meets.
    for (std::uint16_t id : {1, 2, 3, 4}) {
        quest.Put(id, QUEST_IN_PROGRESS);
    }
    quest.m_bHasPosition = true;
    quest.m_usMap = 4;
    quest.m_iX = 3;
    quest.m_iY = 3; // 6 -> 2
    EXPECT_TRUE(quest.OnPlayerMoved());
    EXPECT_TRUE(quest.FindQuestRecord(1)->GetGoalFlags() & QuestRecord::kLocationReached);
    EXPECT_EQ(StatusOf(quest, 1), QUEST_COMPLETABLE) << "the player still stands there";
    // The flag set by the first arrival keeps the same goal from being reported again.
    EXPECT_FALSE(quest.OnPlayerMoved()) << "already reached";

    EXPECT_FALSE(quest.CheckNpcTalk(71));
    // Asking does not fulfil the goal; it only adds "request 70" to the log. OnNpcGoal has to
    // follow to record the talk and complete the quest.
    EXPECT_TRUE(quest.CheckNpcTalk(70));
    EXPECT_TRUE(quest.OnNpcGoal(70));
    EXPECT_FALSE(quest.CheckNpcTalk(70)) << "the talk happened";
    EXPECT_FALSE(quest.OnNpcGoal(70));
    EXPECT_EQ(StatusOf(quest, 2), QUEST_COMPLETABLE);

    quest.m_ucRace = 2;
    quest.m_ucClass = 4;
    // The race goal is met and counts, but with class 4 the quest still lacks its second goal, so
    // the status waits for the class event below.
    EXPECT_TRUE(quest.OnRaceGoal(2));
    EXPECT_EQ(StatusOf(quest, 3), QUEST_IN_PROGRESS) << "the class goal is not met";
    quest.m_ucClass = 5;
    EXPECT_TRUE(quest.OnClassGoal(5));
    EXPECT_EQ(StatusOf(quest, 3), QUEST_COMPLETABLE);
    EXPECT_FALSE(quest.OnClassGoal(6));

    quest.m_ucLevel = 30;
    EXPECT_TRUE(quest.OnPlayerLevel(30));
    EXPECT_EQ(StatusOf(quest, 4), QUEST_IN_PROGRESS) << "the level step does not refresh";
    EXPECT_FALSE(quest.OnPlayerLevel(29));
    // The level event only reports the progress, so completing the quest takes this separate
    // refresh.
    quest.RefreshAllStatuses();
    EXPECT_EQ(StatusOf(quest, 4), QUEST_COMPLETABLE);

    EXPECT_EQ(quest.m_kLog,
              (Log{"place 1 4", "completable 1", "request 70", "npc 2 70", "completable 2",
                   "race 3 2", "class 3 5", "completable 3", "level 4 30 30"}));
    // A quest without a record gives 0 from the refresh.
    EXPECT_EQ(quest.RefreshStatus(99), 0);
}

TEST_F(QuestGoals, NpcMarkPrefersReadyToReportThenAcceptable) {
    constexpr std::uint16_t kNpc = 40;
    Load({
        QuestRow(1).StartNpc(kNpc).Level(10, 50),                               // 5
        QuestRow(2).StartNpc(kNpc).Goal(0, QuestInfoRow::kGoalReport, kNpc, 0), // 8
        QuestRow(3).StartNpc(kNpc).Level(1, 50),                                // 9
        QuestRow(4).StartNpc(41).Goal(0, QuestInfoRow::kGoalVisit, kNpc, 1),    // 6 (visit)
        QuestRow(5).StartNpc(41),                                               // other NPC
    });
    TestQuest quest(&m_kTable);
    quest.m_ucLevel = 12; // quests 2 and 3 are too easy (0 + 5 < 12, 1 + 5 < 12), 1 is not
    // Quests 2 and 4 are judged by their records. The others have none, so their status has to
    // come from the quest row and the player's level.
    quest.Put(2, QUEST_IN_PROGRESS);
    quest.Put(4, QUEST_IN_PROGRESS);

    NpcQuestEntry mark;
    mark.m_usNpcId = kNpc;
    quest.SelectNpcQuestMark(mark, QUEST_IN_PROGRESS, quest.m_ucLevel);
    // Quest 2 was stored as in progress, but its only goal is to report to this NPC, so the mark
    // shows it as completable.
    EXPECT_EQ(mark.m_uiStatus, QUEST_COMPLETABLE);
    EXPECT_EQ(mark.m_pkRow, m_kTable.Find(2));
    EXPECT_EQ(mark.m_iMinLevel, -1) << "no level switch";

    quest.RemoveQuestRecord(2);
    // The same mark is passed in again with the old result still in it; the selection starts over
    // and does not keep the better status it had found before.
    quest.SelectNpcQuestMark(mark, QUEST_IN_PROGRESS, quest.m_ucLevel);
    EXPECT_EQ(mark.m_uiStatus, QUEST_ACCEPTABLE) << "5 is preferred to 9 and to 6";
    EXPECT_EQ(mark.m_pkRow, m_kTable.Find(1));
    EXPECT_EQ(mark.m_iMinLevel, 10);

    NpcQuestEntry entry;
    entry.m_usNpcId = kNpc;
    entry.m_pkRow = m_kTable.Find(3);
    // The second argument is the player's level and the third switches the level test on. The same
    // quest is too easy at level 20, acceptable at 6, and acceptable at 20 once the test is off.
    EXPECT_TRUE(quest.EvaluateNpcQuest(entry, 20, 1));
    EXPECT_EQ(entry.m_uiStatus, QUEST_TOO_EASY) << "1 + 5 < 20";
    EXPECT_TRUE(quest.EvaluateNpcQuest(entry, 6, 1));
    EXPECT_EQ(entry.m_uiStatus, QUEST_ACCEPTABLE) << "1 + 5 is not below 6";
    EXPECT_TRUE(quest.EvaluateNpcQuest(entry, 20, 0));
    EXPECT_EQ(entry.m_uiStatus, QUEST_ACCEPTABLE) << "no level test";
    entry.m_pkRow = m_kTable.Find(5);
    EXPECT_FALSE(quest.EvaluateNpcQuest(entry, 20, 1)) << "another NPC's quest";

    NpcQuestEntry other;
    other.m_usNpcId = 99;
    quest.SelectNpcQuestMark(other, QUEST_IN_PROGRESS, 20);
    // An NPC without quests leaves status 0 and no row, so the row pointer has to be tested before
    // it is used.
    EXPECT_EQ(other.m_uiStatus, 0u);
    EXPECT_EQ(other.m_pkRow, nullptr);
}

TEST_F(QuestGoals, NpcEvaluationRules) {
    constexpr std::uint16_t kNpc = 40;
    Load({
        QuestRow(1).StartNpc(kNpc).Goal(0, QuestInfoRow::kGoalReport, 41, 0),
        QuestRow(2).StartNpc(41).Goal(0, QuestInfoRow::kGoalReport, kNpc, 0),
        QuestRow(3)
            .Goal(0, QuestInfoRow::kGoalReport, kNpc, 0)
            .Goal(1, QuestInfoRow::kGoalKill, 500, 1),
        QuestRow(4).StartNpc(41).Goal(1, QuestInfoRow::kGoalVisit, kNpc, 1),
    });
    TestQuest quest(&m_kTable);
    // Stores one status for a quest and evaluates it as seen from kNpc. A refusal is turned into
    // 0, so each expectation below is a single number.
    const auto evaluate = [&](std::uint16_t id, std::uint8_t stored) -> std::uint32_t {
        quest.ReserveRecords(8);
        quest.Put(id, stored);
        NpcQuestEntry entry;
        entry.m_usNpcId = kNpc;
        entry.m_pkRow = m_kTable.Find(id);
        return quest.EvaluateNpcQuest(entry, 1, 0) ? entry.m_uiStatus : 0;
    };
    // Ready to report at another NPC, but started here: shown as in progress.
    EXPECT_EQ(evaluate(1, QUEST_COMPLETABLE), QUEST_IN_PROGRESS);
    EXPECT_EQ(evaluate(2, QUEST_COMPLETABLE), QUEST_COMPLETABLE) << "reported here";
    // The report goal does name this NPC, but the kill goal is still open, so there is nothing to
    // report yet.
    EXPECT_EQ(evaluate(3, QUEST_IN_PROGRESS), 0u) << "6 without a visit goal or start here";
    EXPECT_EQ(evaluate(4, QUEST_IN_PROGRESS), QUEST_IN_PROGRESS) << "a visit goal here";
    // Quest 2 starts at NPC 41, so a repeatable quest is not offered again by the NPC that only
    // takes its report.
    EXPECT_EQ(evaluate(2, QUEST_REPEATABLE), 0u) << "4 only at the start NPC";
    EXPECT_EQ(evaluate(1, QUEST_SERVER_7), QUEST_SERVER_7);
    EXPECT_EQ(evaluate(1, QUEST_FINISHED), 0u);
    EXPECT_EQ(evaluate(1, 25), 25u) << "other statuses pass through";
}

TEST_F(QuestGoals, NpcQuestListFollowsRowOrderAndReusesItsArray) {
    Load({QuestRow(1).StartNpc(40), QuestRow(2).StartNpc(41), QuestRow(3).StartNpc(40),
          QuestRow(4).StartNpc(40).Level(90, 99)});
    TestQuest quest(&m_kTable);
    ASSERT_TRUE(quest.BuildNpcQuestList(40));
    ASSERT_EQ(quest.GetNpcQuestCount(), 2) << "quest 4 is out of reach";
    // The entries keep the order of the quest rows, with the quests of other NPCs and those out of
    // reach left out: rows 1 and 3 become entries 0 and 1.
    EXPECT_EQ(quest.GetNpcQuest(0)->m_pkRow->GetQuestId(), 1);
    EXPECT_EQ(quest.GetNpcQuest(1)->m_pkRow->GetQuestId(), 3);
    EXPECT_EQ(quest.GetNpcQuest(2), nullptr);
    EXPECT_TRUE(quest.BuildNpcQuestList(41));
    EXPECT_EQ(quest.GetNpcQuestCount(), 1);
    // The array still has two places while only one is in use, so readers have to go by the count
    // and not by the capacity.
    EXPECT_EQ(quest.GetNpcQuestCapacity(), 2) << "the larger array is kept";
    // An NPC without quests gives false and empties the list, so the entry of the previous NPC
    // does not linger.
    EXPECT_FALSE(quest.BuildNpcQuestList(42));
    EXPECT_EQ(quest.GetNpcQuestCount(), 0);
}

TEST_F(QuestGoals, StatusesOutsideThePriorityTableRankLast) {
    // A smaller number ranks higher: status 8 comes first with 0, and status 0 is at 22. Status 32
    // has to land beyond even that.
    EXPECT_EQ(CQuest::GetStatusPriority(8), 0);
    EXPECT_EQ(CQuest::GetStatusPriority(0), 22);
    EXPECT_EQ(CQuest::GetStatusPriority(31), 11);
    EXPECT_GT(CQuest::GetStatusPriority(32), CQuest::GetStatusPriority(0));
    Load({QuestRow(1).StartNpc(40), QuestRow(2).StartNpc(40)});
    TestQuest quest(&m_kTable);
    // Quest 1 comes first in the table but has a status far outside the ranked range. Quest 2
    // still wins, so the ranking decides and not the row order.
    quest.Put(1, 200);
    quest.Put(2, QUEST_REPEATABLE);
    NpcQuestEntry mark;
    mark.m_usNpcId = 40;
    quest.SelectNpcQuestMark(mark, QUEST_IN_PROGRESS, 10);
    EXPECT_EQ(mark.m_uiStatus, QUEST_REPEATABLE);
}

} // namespace
