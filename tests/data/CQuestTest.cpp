/*
 * Exercises the quest records CQuest holds: how they are stored and looked up, how server payloads
 * fill them, and how a status or a start permission is worked out from record, table row, player
 * state and clock. A typical test loads rows into the fixture's table, builds a quest pointing at
 * that table, gives it records directly or through a byte payload, and reads the result back.
 * Record space has to exist before a record can be added. Time comes from the fixture's fake
 * clock, so expected start, finish and tick times are exact sums on its starting value.
 */
#include "data/CQuest.h"
#include "tests/data/FakeWallClock.h"
#include "tests/data/QuestFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The fixture clock starts here, so a test that advances it by 100 expects a new record to start
// at exactly kQuestNow + 100.
constexpr std::int64_t kQuestNow = 1700000000;

// A message payload built field by field.
class Payload {
public:
    // Bytes that no setter touches stay zero. Tests rely on this for the leading bytes of a server
    // list, which they leave unset.
    explicit Payload(std::size_t size = 0) : m_kBytes(size, 0) {}
    Payload& U8(std::size_t offset, std::uint8_t v) { return Put(offset, v, 1); }
    Payload& U16(std::size_t offset, std::uint16_t v) { return Put(offset, v, 2); }
    Payload& I64(std::size_t offset, std::int64_t v) {
        // The cast keeps the two's complement bits, so -5 goes out as FB followed by seven FF
        // bytes and the later shifts work on an unsigned value.
        return Put(offset, static_cast<std::uint64_t>(v), 8);
    }
    Payload& Record(std::size_t offset, const QuestRecord& record) {
        // Growing has to come before data() is taken, because a resize may move the buffer.
        Grow(offset + QuestRecord::kSize);
        std::memcpy(m_kBytes.data() + offset, record.Bytes(), QuestRecord::kSize);
        return *this;
    }
    const std::uint8_t* Data() const { return m_kBytes.data(); }
    std::size_t Size() const { return m_kBytes.size(); }
    // Cuts the tail off a finished payload, to make a message whose last entry is incomplete.
    void Truncate(std::size_t size) { m_kBytes.resize(size); }

private:
    // Only ever enlarges, so fields can be written in any order and a low offset written late does
    // not drop what lies behind it.
    void Grow(std::size_t size) {
        if (m_kBytes.size() < size) {
            m_kBytes.resize(size);
        }
    }
    // Writes the value lowest byte first, whatever the byte order of the host. U16(2, 2880) is
    // 0x0B40, so byte 2 becomes 0x40 and byte 3 becomes 0x0B.
    Payload& Put(std::size_t offset, std::uint64_t value, std::size_t size) {
        Grow(offset + size);
        for (std::size_t i = 0; i < size; ++i) {
            m_kBytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
        return *this;
    }
    std::vector<std::uint8_t> m_kBytes;
};

// Gives each field it sets a nonzero value, so a test can tell a field that was cleared from one
// that was kept. The goal flags have all eight bits set to show which single bits an action
// clears.
QuestRecord FullRecord(std::uint16_t id, std::uint8_t status) {
    QuestRecord record;
    record.SetQuestId(id);
    record.SetStatus(status);
    record.SetStartTime(11);
    record.SetFinishTime(22);
    record.SetFinishCount(3);
    record.SetStepValue(4);
    record.SetGoalCounter(0, 5);
    record.SetGoalFlags(0xFF);
    record.SetTimerValue(6);
    return record;
}

class QuestTest : public ::testing::Test {
protected:
    QuestTest() : m_kClock(kQuestNow), m_kTable(nullptr) {}
    // ASSERT_TRUE leaves the function it stands in with a plain return, so this helper has to
    // return void.
    void Load(const std::vector<QuestRow>& rows) { ASSERT_TRUE(LoadQuests(m_kTable, rows)); }

    FakeWallClock m_kClock;
    QuestInfoTable m_kTable;
};

TEST_F(QuestTest, RecordStorageKeepsOrderAndCapacity) {
    CQuest quest(&m_kTable);
    EXPECT_EQ(quest.FindQuestRecord(1), nullptr) << "no array yet";
    // Adding does not allocate: until ReserveRecords has made room, even the first record is
    // refused.
    EXPECT_FALSE(quest.AddQuestRecord(FullRecord(1, 6)));
    ASSERT_TRUE(quest.ReserveRecords(3));
    for (std::uint16_t id : {1, 2, 3}) {
        EXPECT_TRUE(quest.AddQuestRecord(FullRecord(id, 6)));
    }
    EXPECT_FALSE(quest.AddQuestRecord(FullRecord(4, 6))) << "full";
    // The id is looked up before room is asked for, so quest 2 goes from status 6 to 8 in a full
    // array while the new quest 4 was refused.
    EXPECT_TRUE(quest.AddQuestRecord(FullRecord(2, 8))) << "a replacement needs no room";
    EXPECT_EQ(quest.FindQuestRecord(2)->GetStatus(), 8);
    // Unlike adding, replacing never appends: an id without a record gives false.
    EXPECT_FALSE(quest.ReplaceQuestRecord(FullRecord(9, 6)));

    // Removal closes the gap and keeps the order: 1, 2, 3 becomes 2, 3 at indices 0 and 1. An
    // index taken before a removal may therefore name another quest afterwards.
    quest.RemoveQuestRecord(1);
    ASSERT_EQ(quest.GetRecordCount(), 2);
    EXPECT_EQ(quest.GetRecord(0)->GetQuestId(), 2);
    EXPECT_EQ(quest.GetRecord(1)->GetQuestId(), 3);

    // Reserving empties the list even when the existing array is big enough: the capacity stays 3,
    // but the two records are gone.
    EXPECT_TRUE(quest.ReserveRecords(2)) << "a larger array is kept";
    EXPECT_EQ(quest.GetRecordCapacity(), 3);
    EXPECT_EQ(quest.GetRecordCount(), 0);
    EXPECT_TRUE(quest.ReserveRecords(5));
    EXPECT_EQ(quest.GetRecordCapacity(), 5);
    EXPECT_FALSE(quest.ReserveRecords(-1));
}

// Every record is found at its own place and no other quest is found, after each way the
// records change: appends, replacements, removals that move later records down, re-adds,
// a server list, a clear and a new array.
TEST_F(QuestTest, LookupByQuestIdFollowsEveryChangeOfTheRecords) {
    CQuest quest(&m_kTable);
    ASSERT_TRUE(quest.ReserveRecords(6));
    // Compares the whole list with the expected ids in order. The lookup must return the very
    // address GetRecord gives, which catches a lookup still pointing at a place from before a
    // move. The sweep over ids 0 to 12 spans the ids this test uses, the highest being 11, so a
    // removed quest that can still be found shows up as well.
    const auto expectExactly = [&quest](std::vector<std::uint16_t> ids, const char* step) {
        ASSERT_EQ(quest.GetRecordCount(), static_cast<std::int32_t>(ids.size())) << step;
        for (std::int32_t i = 0; i < quest.GetRecordCount(); ++i) {
            EXPECT_EQ(quest.GetRecord(i)->GetQuestId(), ids[static_cast<std::size_t>(i)]) << step;
            EXPECT_EQ(quest.FindQuestRecord(ids[static_cast<std::size_t>(i)]), quest.GetRecord(i)) << step;
        }
        for (std::uint16_t id = 0; id <= 12; ++id) {
            const bool held = std::find(ids.begin(), ids.end(), id) != ids.end();
            EXPECT_EQ(quest.FindQuestRecord(id) != nullptr, held) << step << ": quest " << id;
        }
    };
    // The ids are deliberately unsorted, so a list that sorted itself instead of keeping insertion
    // order would fail.
    for (std::uint16_t id : {5, 1, 9, 3}) {
        quest.AddQuestRecord(FullRecord(id, 6));
    }
    expectExactly({5, 1, 9, 3}, "appended");
    quest.AddQuestRecord(FullRecord(9, 8));
    expectExactly({5, 1, 9, 3}, "replaced in place");
    EXPECT_EQ(quest.FindQuestRecord(9)->GetStatus(), 8);
    quest.RemoveQuestRecord(1);
    expectExactly({5, 9, 3}, "a middle one removed");
    quest.RemoveQuestRecord(7);
    expectExactly({5, 9, 3}, "an absent one removed");
    // Removing the last record moves nothing, and the next add reuses its place: 5, 9, 3 becomes
    // 5, 9 and then 5, 9, 1, 3.
    quest.RemoveQuestRecord(3);
    quest.AddQuestRecord(FullRecord(1, 6));
    quest.AddQuestRecord(FullRecord(3, 6));
    expectExactly({5, 9, 1, 3}, "the last removed, two re-added");
    quest.RemoveQuestRecord(5);
    expectExactly({9, 1, 3}, "the first removed");

    Payload ids(6);
    // The count sits at byte 4 and the ids follow from byte 6, two bytes each. Quest 1 already has
    // a record and keeps index 1, while 10 is new and goes to the end.
    ids.U16(4, 2).U16(6, 10).U16(8, 1);
    EXPECT_TRUE(quest.SetQuestIdList(ids.Data(), ids.Size()));
    expectExactly({9, 1, 3, 10}, "a server list adds and replaces");

    // Clearing keeps the array, so the add that follows needs no new reservation.
    quest.ClearRecords();
    expectExactly({}, "cleared");
    quest.AddQuestRecord(FullRecord(4, 6));
    expectExactly({4}, "added after a clear");
    // Eight exceeds the capacity of six, so this takes the path that makes a new array. The lookup
    // must forget quest 4 along with the old records.
    ASSERT_TRUE(quest.ReserveRecords(8));
    expectExactly({}, "a new array");
    quest.AddQuestRecord(FullRecord(11, 6));
    expectExactly({11}, "added to the new array");
}

TEST_F(QuestTest, ServerListsReplaceOrAppendAndCheckTheirLength) {
    TestQuest quest(&m_kTable, 3);
    quest.AddQuestRecord(FullRecord(50, 6));

    // 4/58 without the first-part flag: merged.
    Payload doing;
    // Byte 4 is the first-part flag, byte 5 the count, and 32-byte records follow from byte 6,
    // which puts the second at 38. Quest 50 is replaced and 51 appended, hence two records.
    doing.U8(4, 0).U8(5, 2).Record(6, FullRecord(50, 8)).Record(38, FullRecord(51, 6));
    EXPECT_TRUE(quest.SetDoingQuests(doing.Data(), doing.Size()));
    EXPECT_EQ(quest.GetRecordCount(), 2);
    EXPECT_EQ(quest.FindQuestRecord(50)->GetStatus(), 8);

    // 4/59: the done list zeroes everything but the id, status 2 and the finish time.
    Payload done;
    // The count is at byte 8 and entries start at byte 12, ten bytes each: a two-byte id, then an
    // eight-byte finish time. The second entry is therefore at 22 with its time at 24. Quest 60
    // has no record yet and gets one.
    done.U16(8, 2).U16(12, 50).I64(14, 123456).U16(22, 60).I64(24, -5);
    EXPECT_TRUE(quest.SetDoneQuests(done.Data(), done.Size()));
    const QuestRecord* finished = quest.FindQuestRecord(50);
    EXPECT_EQ(finished->GetStatus(), QUEST_FINISHED);
    EXPECT_EQ(finished->GetFinishTime(), 123456);
    EXPECT_EQ(finished->GetStartTime(), 0);
    EXPECT_EQ(finished->GetFinishCount(), 0u);
    EXPECT_EQ(finished->GetStepValue(), 0);
    EXPECT_EQ(finished->GetGoalCounter(0), 0);
    EXPECT_EQ(finished->GetGoalFlags(), 0);
    EXPECT_EQ(finished->GetTimerValue(), 0);
    EXPECT_EQ(quest.FindQuestRecord(60)->GetFinishTime(), -5);

    // 4/206: ids become status 20; the list is full after one, the rest still applied.
    Payload ids;
    ids.U16(4, 3).U16(6, 70).U16(8, 51).U16(10, 71);
    // False here does not mean that nothing happened: quest 51 already had a record, needed no
    // room and was updated. A list with a wrong length, by contrast, changes nothing.
    EXPECT_FALSE(quest.SetQuestIdList(ids.Data(), ids.Size())) << "71 found no room";
    EXPECT_EQ(quest.FindQuestRecord(51)->GetStatus(), QUEST_KNOWN_BY_ID);
    EXPECT_EQ(quest.FindQuestRecord(71), nullptr);

    // 4/215 and a first part of 4/58 that clears.
    Payload merge;
    // The merge takes over the whole record, so the finish count becomes 3 where the done list had
    // created quest 60 without one.
    merge.U16(4, 1).Record(6, FullRecord(60, 6));
    EXPECT_TRUE(quest.MergeQuestRecords(merge.Data(), merge.Size()));
    EXPECT_EQ(quest.FindQuestRecord(60)->GetFinishCount(), 3u);
    // Moves the clock off its starting value, so the tick time checked below can only match if the
    // first part set it from the current time.
    m_kClock.Advance(9);
    Payload first;
    first.U8(4, 1).U8(5, 1).Record(6, FullRecord(80, 6));
    EXPECT_TRUE(quest.SetDoingQuests(first.Data(), first.Size()));
    EXPECT_EQ(quest.GetRecordCount(), 1);
    EXPECT_EQ(quest.GetLastTickTime(), kQuestNow + 9);
}

TEST_F(QuestTest, ListsWhoseEntriesPassThePayloadAreRefusedWhole) {
    // With room for eight records, a refusal in this test comes from the payload length and not
    // from a full list.
    TestQuest quest(&m_kTable, 8);
    quest.AddQuestRecord(FullRecord(1, 6));
    Payload doing;
    // The first-part flag would clear the list, so the length has to be checked before clearing.
    // Two records need 6 + 2 * 32 = 70 bytes and only 38 are there; quest 1 must survive.
    doing.U8(4, 1).U8(5, 2).Record(6, FullRecord(2, 6));
    EXPECT_FALSE(quest.SetDoingQuests(doing.Data(), doing.Size())) << "two announced, one sent";
    Payload done;
    // Five entries of ten bytes from byte 12 need 62 bytes, but the payload ends at 22.
    done.U16(8, 5).U16(12, 3).I64(14, 1);
    EXPECT_FALSE(quest.SetDoneQuests(done.Data(), done.Size()));
    Payload ids;
    // The largest 16-bit count asks for 6 + 65535 * 2 = 131076 bytes while eight are present. The
    // needed size has to be computed in more than 16 bits.
    ids.U16(4, 0xFFFF).U16(6, 4);
    EXPECT_FALSE(quest.SetQuestIdList(ids.Data(), ids.Size()));
    Payload merge;
    merge.U16(4, 1).Record(6, FullRecord(5, 6));
    // One byte short, 37 of 38, is already enough for a refusal.
    merge.Truncate(merge.Size() - 1);
    EXPECT_FALSE(quest.MergeQuestRecords(merge.Data(), merge.Size()));
    EXPECT_FALSE(quest.SetDoingQuests(nullptr, 0));
    // Two entries are announced but only one id follows. The temporary payload lives until the end
    // of the full expression, so the pointer stays valid during the call.
    EXPECT_FALSE(quest.ApplyMobKills(Payload().U8(0, 2).U16(1, 1).Data(), 3));
    ASSERT_EQ(quest.GetRecordCount(), 1) << "nothing was applied, nothing was cleared";
    EXPECT_EQ(quest.GetRecord(0)->GetQuestId(), 1);
}

TEST_F(QuestTest, PeriodicQuestsResetByTheirSelectedResetTime) {
    Load({QuestRow(1).Kind(10).ResetKind(2), QuestRow(2).Kind(10).ResetKind(4),
          QuestRow(3).ResetKind(2), QuestRow(4).Kind(10).ResetKind(5)});
    TestQuest quest(&m_kTable);
    // The slot number is not the reset kind: kind 2 reads slot 2, but kind 4 reads slot 0, and
    // kind 1 reads slot 3 in the start condition test.
    quest.SetResetTime(2, 1000); // reset kind 2
    quest.SetResetTime(0, 500);  // reset kind 4
    for (std::uint16_t id : {1, 2, 3, 4}) {
        QuestRecord record;
        record.SetQuestId(id);
        record.SetStatus(QUEST_FINISHED);
        // 999 lies between the two reset times, before 1000 and after 500, so equal records give
        // different results for quests 1 and 2.
        record.SetFinishTime(999);
        quest.AddQuestRecord(record);
    }
    EXPECT_EQ(quest.GetQuestStatus(1), QUEST_ACCEPTABLE) << "finished before reset time 2";
    EXPECT_EQ(quest.GetQuestStatus(2), QUEST_FINISHED) << "finished after reset time 0";
    EXPECT_EQ(quest.GetQuestStatus(3), QUEST_FINISHED) << "not a periodic quest";
    EXPECT_EQ(quest.GetQuestStatus(4), QUEST_FINISHED) << "reset kind 5 never resets";
    // The comparison is strict: 999 is before 1000 and resets, 1000 itself does not.
    quest.FindQuestRecord(1)->SetFinishTime(1000);
    EXPECT_EQ(quest.GetQuestStatus(1), QUEST_FINISHED) << "finished at the reset time";
    // A negative 32-bit reset time is a negative 64-bit time.
    quest.SetResetTime(2, -1);
    quest.FindQuestRecord(1)->SetFinishTime(-2);
    EXPECT_EQ(quest.GetQuestStatus(1), QUEST_ACCEPTABLE);
}

TEST_F(QuestTest, LevelMarginsDeriveStatusWithAndWithoutRecord) {
    Load({QuestRow(1).Level(20, 30)});
    TestQuest quest(&m_kTable);
    // The row allows levels 20 to 30. Without a record, or with a stored LEVEL_NEAR, levels up to
    // five below the minimum count as near: 15 does, 14 does not. There is no such margin above,
    // so 31 is refused. Stored ACCEPTABLE, REPEATABLE and KNOWN_BY_ID get no margin and turn into
    // NOT_AVAILABLE at 15. QUEST_SERVER_7 and the value 33 come back unchanged even at level 1.
    const struct {
        std::uint8_t level;
        int stored; // -1: no record
        std::uint8_t expected;
    } cases[] = {
        {20, -1, QUEST_ACCEPTABLE},
        {15, -1, QUEST_LEVEL_NEAR},
        {14, -1, QUEST_NOT_AVAILABLE},
        {31, -1, QUEST_NOT_AVAILABLE},
        {25, QUEST_LEVEL_NEAR, QUEST_ACCEPTABLE},
        {15, QUEST_LEVEL_NEAR, QUEST_LEVEL_NEAR},
        {14, QUEST_LEVEL_NEAR, QUEST_NOT_AVAILABLE},
        {30, QUEST_REPEATABLE, QUEST_REPEATABLE},
        {15, QUEST_REPEATABLE, QUEST_NOT_AVAILABLE},
        {15, QUEST_ACCEPTABLE, QUEST_NOT_AVAILABLE},
        {21, QUEST_KNOWN_BY_ID, QUEST_KNOWN_BY_ID},
        {15, QUEST_KNOWN_BY_ID, QUEST_NOT_AVAILABLE},
        {1, QUEST_SERVER_7, QUEST_SERVER_7},
        {1, 33, 33},
    };
    for (const auto& c : cases) {
        // Reserving also empties the list, so the record of one case cannot reach the next, which
        // matters for the cases that expect no record.
        quest.ReserveRecords(16);
        quest.m_ucLevel = c.level;
        if (c.stored >= 0) {
            quest.Put(1, static_cast<std::uint8_t>(c.stored));
        }
        EXPECT_EQ(quest.GetQuestStatus(1), c.expected)
            << "level " << int(c.level) << " stored " << c.stored;
    }
    EXPECT_EQ(quest.GetQuestStatus(2), QUEST_NOT_AVAILABLE) << "no row";
    // The 5-level margin is 8-bit: a level of 251 wraps below every minimum.
    quest.ReserveRecords(16);
    // 251 + 5 is 256, which is 0 in eight bits and so below the minimum of 1, although 251 itself
    // lies within 1 to 255.
    Load({QuestRow(1).Level(1, 255)});
    quest.m_ucLevel = 251;
    EXPECT_EQ(quest.GetQuestStatus(1), QUEST_NOT_AVAILABLE);
}

TEST_F(QuestTest, StartConditionsEachRefuse) {
    // Quests 1 to 4 carry one group of conditions each, so a refusal points at that group. Row 10
    // is the prerequisite of quest 2 and is periodic, which lets it reset.
    Load({QuestRow(1).RequiredItem(900, 3), QuestRow(2).Prerequisite(10),
          QuestRow(3).Race(2).Class(7).Gender(1), QuestRow(4).StartLocation(5, 100, 100, 3),
          QuestRow(10).Kind(10).ResetKind(1)});
    TestQuest quest(&m_kTable);
    const auto canStart = [&](std::uint16_t id) { return quest.CanStart(*m_kTable.Find(id)); };

    quest.m_kItems[900] = 2;
    EXPECT_FALSE(canStart(1));
    quest.m_kItems[900] = 3;
    EXPECT_TRUE(canStart(1));

    EXPECT_FALSE(canStart(2)) << "no record of the prerequisite";
    // Both REPEATABLE and FINISHED satisfy a prerequisite; a record still in progress does not.
    quest.Put(10, QUEST_REPEATABLE);
    EXPECT_TRUE(canStart(2));
    quest.Put(10, QUEST_FINISHED);
    EXPECT_TRUE(canStart(2));
    // Row 10 has reset kind 1, which reads slot 3. The stored status stays FINISHED, so the
    // refusal shows that the prerequisite is judged by its derived status.
    quest.SetResetTime(3, static_cast<std::int32_t>(kQuestNow)); // finished before the reset
    EXPECT_FALSE(canStart(2)) << "a periodic prerequisite that has reset does not count";
    quest.Put(10, QUEST_IN_PROGRESS);
    EXPECT_FALSE(canStart(2));

    quest.m_ucRace = 2;
    quest.m_ucClass = 7;
    quest.m_ucGender = 1;
    EXPECT_TRUE(canStart(3));
    // Race and class still match, so a single mismatch is enough to refuse.
    quest.m_ucGender = 0;
    EXPECT_FALSE(canStart(3));

    EXPECT_FALSE(canStart(4)) << "the position query fills nothing: no map";
    quest.m_bHasPosition = true;
    quest.m_usMap = 5;
    quest.m_iX = 104; // |4| + |5| = 9, square root 3
    quest.m_iY = 95;
    EXPECT_TRUE(canStart(4));
    quest.m_iX = 105; // 10, square root 3 (truncated)
    EXPECT_TRUE(canStart(4));
    quest.m_iX = 107; // 12 -> 3
    quest.m_iY = 91;  // 7 + 9 = 16 -> 4
    EXPECT_FALSE(canStart(4));
    // The player now stands exactly on the target coordinates, which leaves the map as the only
    // reason for the refusal.
    quest.m_usMap = 6;
    quest.m_iX = 100;
    quest.m_iY = 100;
    EXPECT_FALSE(canStart(4)) << "another map";
}

TEST_F(QuestTest, DateKindsCompareTheirCalendarField) {
    const std::int64_t start = FakeWallClock::At(2023, 3, 10);
    const std::int64_t end = FakeWallClock::At(2023, 5, 20);
    // Rows 1 to 4 share one date range and differ in what they compare: kind 0 the year, 1 the
    // month, 2 the day of the month, 3 the exact time. Row 5 has its dates reversed, so it can
    // only pass if kind 9 is not checked.
    Load({QuestRow(1).Date(0, start, end), QuestRow(2).Date(1, start, end),
          QuestRow(3).Date(2, start, end), QuestRow(4).Date(3, start, end),
          QuestRow(5).Date(9, end, start)});
    TestQuest quest(&m_kTable);
    const auto canStart = [&](std::uint16_t id) { return quest.CanStart(*m_kTable.Find(id)); };
    // Each field is compared alone. 15 April 2024 is a year late but passes by month and day. 15
    // June fails by month, yet its day 15 lies within 10 to 20. 25 April is inside the exact range
    // but its day is not. The end time itself still passes, and one second later only the exact
    // kind refuses.
    const struct {
        std::int64_t now;
        bool year, month, day, exact;
    } cases[] = {
        {FakeWallClock::At(2023, 4, 15), true, true, true, true},
        {FakeWallClock::At(2024, 4, 15), false, true, true, false},
        {FakeWallClock::At(2023, 6, 15), true, false, true, false},
        {FakeWallClock::At(2023, 4, 25), true, true, false, true},
        {FakeWallClock::At(2023, 5, 20), true, true, true, true},
        {FakeWallClock::At(2023, 5, 20) + 1, true, true, true, false},
    };
    for (const auto& c : cases) {
        m_kClock.Set(c.now);
        EXPECT_EQ(canStart(1), c.year) << c.now;
        EXPECT_EQ(canStart(2), c.month) << c.now;
        EXPECT_EQ(canStart(3), c.day) << c.now;
        EXPECT_EQ(canStart(4), c.exact) << c.now;
        EXPECT_TRUE(canStart(5)) << "an unknown kind passes";
    }
}

TEST_F(QuestTest, RangeIsTheSquareRootOfTheCityBlockDistance) {
    // The range check uses only its arguments, so a quest without a table is enough.
    CQuest quest(nullptr);
    EXPECT_TRUE(quest.IsInRange(0, 0, 3, 6, 3));  // 9 -> 3
    EXPECT_FALSE(quest.IsInRange(0, 0, 3, 6, 2)); // 9 -> 3
    EXPECT_TRUE(quest.IsInRange(0, 0, 4, 4, 2));  // 8 -> 2
    EXPECT_TRUE(quest.IsInRange(5, 5, 5, 5, 0));
    EXPECT_TRUE(quest.IsInRange(0, 0, 1000, 1000, -1)) << "a negative range compares unsigned";
    // Far points do not overflow.
    EXPECT_FALSE(quest.IsInRange(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 90000));
    // Each axis spans 4294967295 and the sum is 8589934590, beyond 32 bits. Its square root is
    // about 92681.9, so 92682 is in range and 90000 is not.
    EXPECT_TRUE(quest.IsInRange(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 92682));
}

TEST_F(QuestTest, StartingAQuestKnownByIdOrGivenUp) {
    Load({QuestRow(1), QuestRow(2).Repeatable(), QuestRow(3)});
    TestQuest quest(&m_kTable, 2);
    EXPECT_FALSE(quest.StartQuest(9)) << "no row";

    // A quest known only by its id has no progress worth keeping, so starting it rebuilds the
    // record: the values from FullRecord must be gone, not just the status changed.
    quest.AddQuestRecord(FullRecord(1, QUEST_KNOWN_BY_ID));
    ASSERT_TRUE(quest.StartQuest(1));
    QuestRecord expected;
    expected.SetQuestId(1);
    expected.SetStatus(QUEST_IN_PROGRESS);
    expected.SetStartTime(kQuestNow);
    // Comparing all 32 raw bytes also covers those for which no getter is called here.
    EXPECT_EQ(std::memcmp(quest.FindQuestRecord(1)->Bytes(), expected.Bytes(), 32), 0)
        << "bytes 3-31 zeroed, start time now";

    quest.AddQuestRecord(FullRecord(2, QUEST_IN_PROGRESS));
    ASSERT_TRUE(quest.GiveUpQuest(2));
    // The pointer is used again after StartQuest, which works because a restart changes the record
    // in place.
    QuestRecord* repeatable = quest.FindQuestRecord(2);
    ASSERT_NE(repeatable, nullptr) << "a repeatable quest keeps its record";
    EXPECT_EQ(repeatable->GetStatus(), QUEST_REPEATABLE);
    m_kClock.Advance(100);
    // Restarting a repeatable quest clears its progress but keeps its history. The start time
    // stays 11 although the clock has moved on, and the goal flags go from 0xFF to 0xFC.
    ASSERT_TRUE(quest.StartQuest(2));
    EXPECT_EQ(repeatable->GetStatus(), QUEST_IN_PROGRESS);
    EXPECT_EQ(repeatable->GetStartTime(), 11);
    EXPECT_EQ(repeatable->GetFinishTime(), 22);
    EXPECT_EQ(repeatable->GetFinishCount(), 3u);
    EXPECT_EQ(repeatable->GetStepValue(), 0);
    EXPECT_EQ(repeatable->GetGoalCounter(0), 0);
    EXPECT_EQ(repeatable->GetGoalFlags(), 0xFC) << "bits 0 and 1 cleared, the others kept";
    EXPECT_EQ(repeatable->GetTimerValue(), 0);

    // Quests 1 and 2 fill both places. Giving up 1 removes its record and frees the place that
    // quest 3 then takes.
    EXPECT_FALSE(quest.StartQuest(3)) << "no room for a new record";
    quest.GiveUpQuest(1);
    EXPECT_EQ(quest.FindQuestRecord(1), nullptr) << "not repeatable: removed";
    ASSERT_TRUE(quest.StartQuest(3));
    EXPECT_EQ(quest.FindQuestRecord(3)->GetStartTime(), kQuestNow + 100);
    EXPECT_FALSE(quest.GiveUpQuest(1)) << "no record";
}

TEST_F(QuestTest, ActionsOnRecords) {
    Load({QuestRow(1), QuestRow(2).Repeatable(), QuestRow(3)});
    TestQuest quest(&m_kTable);
    quest.AddQuestRecord(FullRecord(1, QUEST_IN_PROGRESS));
    quest.AddQuestRecord(FullRecord(2, QUEST_COMPLETABLE));
    quest.AddQuestRecord(FullRecord(3, QUEST_IN_PROGRESS));

    quest.SetStepValue(1, 77);
    EXPECT_EQ(quest.FindQuestRecord(1)->GetStepValue(), 77);
    quest.MarkQuestStatus7(1);
    EXPECT_EQ(quest.FindQuestRecord(1)->GetStatus(), QUEST_SERVER_7);
    quest.MarkQuestStatus1(3);
    EXPECT_EQ(quest.FindQuestRecord(3)->GetStatus(), QUEST_SERVER_1);
    // QUEST_SERVER_7 counts as in progress, QUEST_SERVER_1 does not.
    EXPECT_TRUE(quest.IsQuestInProgress(1));
    EXPECT_FALSE(quest.IsQuestInProgress(3));

    m_kClock.Advance(5);
    // The row decides the final status: repeatable quest 2 becomes REPEATABLE, while quest 1
    // becomes FINISHED. The finish count goes from 3 to 4 and the finish time is the current
    // clock.
    quest.FinishQuest(2);
    EXPECT_EQ(quest.FindQuestRecord(2)->GetStatus(), QUEST_REPEATABLE);
    EXPECT_EQ(quest.FindQuestRecord(2)->GetFinishCount(), 4u);
    EXPECT_EQ(quest.FindQuestRecord(2)->GetFinishTime(), kQuestNow + 5);
    quest.FinishQuest(1);
    EXPECT_EQ(quest.FindQuestRecord(1)->GetStatus(), QUEST_FINISHED);
    EXPECT_EQ(quest.m_kLog, (std::vector<std::string>{"finished 2", "finished 1"}));
    // The log was compared before this call; without a record there is nothing to complete.
    quest.FinishQuest(9); // no record: nothing
    // The record is passed in directly, so the missing table row is the only thing that can make
    // this fail.
    QuestRecord orphan = FullRecord(9, 6);
    EXPECT_FALSE(quest.CompleteRecord(orphan)) << "no row";

    Payload other;
    // The quest id is at byte 0 and the result code at byte 2. A code other than kGiveUpResult
    // leaves the record alone.
    other.U16(0, 3).U16(2, 2880);
    quest.GiveUpOnResult(other.Data(), other.Size());
    EXPECT_NE(quest.FindQuestRecord(3), nullptr);
    Payload giveUp;
    giveUp.U16(0, 3).U16(2, CQuest::kGiveUpResult);
    // Three bytes cut the result code in half, so the right code in the buffer must not be acted
    // on.
    quest.GiveUpOnResult(giveUp.Data(), 3);
    EXPECT_NE(quest.FindQuestRecord(3), nullptr) << "too short";
    quest.GiveUpOnResult(giveUp.Data(), giveUp.Size());
    EXPECT_EQ(quest.FindQuestRecord(3), nullptr);

    quest.RemoveQuestRecord(1);
    EXPECT_EQ(quest.GetRecordCount(), 1);
}

TEST_F(QuestTest, ResetTimesAreZeroUntilTheServerSendsThem) {
    CQuest quest(nullptr);
    for (std::size_t i = 0; i < CQuest::kResetTimeCount; ++i) {
        EXPECT_EQ(quest.GetResetTime(i), 0);
    }
    quest.SetResetTime(3, 42);
    // An index past the last slot is ignored when written and reads as zero.
    quest.SetResetTime(4, 1); // outside: ignored
    EXPECT_EQ(quest.GetResetTime(3), 42);
    EXPECT_EQ(quest.GetResetTime(4), 0);
}

} // namespace
