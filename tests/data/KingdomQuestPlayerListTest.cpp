/*
 * Builds binary player-list messages in memory and checks how the list merges, updates, removes
 * and resets its records. Both builders write a 16-bit entry count followed by fixed-size entries
 * that begin with a 32-bit key, so the tests can change keys or cut bytes off at will. The list
 * stamps its reset time from the fake clock, which therefore has to exist before the list is
 * constructed.
 */
#include "data/KingdomQuestPlayerList.h"
#include "data/ByteFields.h"
#include "tests/data/FakeWallClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::vector<std::uint8_t> MergeMessage(const std::vector<std::uint32_t>& keys,
                                       std::uint8_t tag = 0) {
    // Two keys give 2 + 2 * 141 = 284 bytes; the size tests cut this exact length by one.
    std::vector<std::uint8_t> bytes(2 + keys.size() * 141, 0);
    PutU16(bytes.data(), static_cast<std::uint16_t>(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::uint8_t* entry = bytes.data() + 2 + i * 141;
        PutU32(entry, keys[i]);
        entry[100] = tag;
        // Byte 140 is the last of the entry, so checking it proves that the whole entry was
        // copied.
        entry[140] = static_cast<std::uint8_t>(tag + 1);
    }
    return bytes;
}

std::vector<std::uint8_t>
UpdateMessage(const std::vector<std::tuple<std::uint32_t, std::uint8_t, std::uint16_t>>& entries) {
    // An entry is the key, one byte at 4 and an unaligned 16-bit value at 5, 7 bytes in all.
    std::vector<std::uint8_t> bytes(2 + entries.size() * 7, 0);
    PutU16(bytes.data(), static_cast<std::uint16_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::uint8_t* entry = bytes.data() + 2 + i * 7;
        PutU32(entry, std::get<0>(entries[i]));
        entry[4] = std::get<1>(entries[i]);
        PutU16(entry + 5, std::get<2>(entries[i]));
    }
    return bytes;
}

TEST(KingdomQuestPlayerList, MergeFillsThreeHundredAndSkipsTheRest) {
    FakeWallClock clock(5000);
    auto list = std::make_unique<KingdomQuestPlayerList>();
    EXPECT_EQ(list->GetResetTime(), 5000);
    std::vector<std::uint32_t> keys;
    // One key more than the list holds; Merge still returns true and drops the extra one.
    for (std::uint32_t i = 1; i <= 301; ++i) {
        keys.push_back(i);
    }
    auto message = MergeMessage(keys, 9);
    ASSERT_TRUE(list->Merge(message.data(), message.size()));
    EXPECT_EQ(list->GetCount(), 300);
    EXPECT_NE(list->Find(300), nullptr);
    EXPECT_EQ(list->Find(301), nullptr) << "the 301st is skipped";
    EXPECT_EQ(list->Find(1)[140], 10);

    // A full table still takes the news of a key it holds, and no new key.
    auto update = MergeMessage({5, 302}, 42);
    ASSERT_TRUE(list->Merge(update.data(), update.size()));
    EXPECT_EQ(list->Find(5)[100], 42);
    EXPECT_EQ(list->Find(5)[140], 43);
    EXPECT_EQ(list->Find(302), nullptr);
    EXPECT_EQ(list->GetCount(), 300);

    // Remove returns the index the record had, 299 for the 300th. The slot it frees matters below:
    // with room to grow, a wrongly appended key 5 would raise the count to 300.
    EXPECT_EQ(list->Remove(300), 299);
    auto again = MergeMessage({5}, 50);
    ASSERT_TRUE(list->Merge(again.data(), again.size()));
    EXPECT_EQ(list->Find(5)[100], 50);
    EXPECT_EQ(list->GetCount(), 299) << "an update does not grow the table";

    clock.Set(6000);
    list->Reset();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->GetResetTime(), 6000);
    EXPECT_EQ(list->Find(1), nullptr);
}

TEST(KingdomQuestPlayerList, RemoveMovesTheLaterRecordsDown) {
    KingdomQuestPlayerList list;
    auto message = MergeMessage({10, 20, 30});
    list.Merge(message.data(), message.size());
    EXPECT_EQ(list.Remove(10), 0);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(KingdomQuestPlayerList::GetKey(list.GetRecord(0)), 20u);
    EXPECT_EQ(KingdomQuestPlayerList::GetKey(list.GetRecord(1)), 30u);
    // An index at or past the count gives null, even though a record stood there before.
    EXPECT_EQ(list.GetRecord(2), nullptr);
    EXPECT_EQ(list.Remove(10), -1);
}

TEST(KingdomQuestPlayerList, AppendedRecordsStartClean) {
    KingdomQuestPlayerList list;
    auto first = MergeMessage({1, 2});
    list.Merge(first.data(), first.size());
    // The window writes beyond the message part of a record.
    const_cast<std::uint8_t*>(list.Find(2))[200] = 0x77;
    // Removing 1 first moves the marked record down to slot 0, the slot that key 3 takes after the
    // second removal.
    list.Remove(1);
    list.Remove(2);
    auto second = MergeMessage({3});
    list.Merge(second.data(), second.size());
    EXPECT_EQ(list.Find(3)[200], 0) << "nothing of the slot's previous player stays";
}

TEST(KingdomQuestPlayerList, UpdateEntriesReportsUnknownKeys) {
    KingdomQuestPlayerList list;
    auto merge = MergeMessage({10, 20});
    list.Merge(merge.data(), merge.size());
    // The unknown key stands in the middle to show that the entries after it are still applied,
    // although the result is false.
    auto update = UpdateMessage({{10, 3, 0x1234}, {99, 1, 1}, {20, 4, 0x5678}});
    EXPECT_FALSE(list.UpdateEntries(update.data(), update.size()));
    EXPECT_EQ(list.Find(10)[4], 3);
    EXPECT_EQ(GetU16(list.Find(10) + 5), 0x1234);
    EXPECT_EQ(list.Find(20)[4], 4);
    EXPECT_EQ(GetU16(list.Find(20) + 5), 0x5678);
    auto known = UpdateMessage({{20, 5, 6}});
    EXPECT_TRUE(list.UpdateEntries(known.data(), known.size()));
    // A count of zero is a valid message of two bytes.
    auto none = UpdateMessage({});
    EXPECT_TRUE(list.UpdateEntries(none.data(), none.size()));
}

TEST(KingdomQuestPlayerList, MessagesShorterThanTheirEntriesAreRefused) {
    KingdomQuestPlayerList list;
    auto merge = MergeMessage({10, 20});
    EXPECT_FALSE(list.Merge(merge.data(), merge.size() - 1));
    EXPECT_EQ(list.GetCount(), 0);
    // One byte cannot even hold the count.
    EXPECT_FALSE(list.Merge(merge.data(), 1));
    list.Merge(merge.data(), merge.size());
    auto update = UpdateMessage({{10, 3, 1}, {20, 3, 1}});
    // The entry for key 10 is complete in these 15 bytes, so its unchanged byte shows that the
    // length is checked before anything is written.
    EXPECT_FALSE(list.UpdateEntries(update.data(), update.size() - 1));
    EXPECT_EQ(list.Find(10)[4], 0) << "nothing applied";
    EXPECT_FALSE(list.UpdateEntries(nullptr, 0));
}

} // namespace
