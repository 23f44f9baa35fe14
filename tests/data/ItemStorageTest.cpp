/*
 * Tests the storage and the page record list by feeding them hand-built messages and reading the
 * result back. Page makes the 12-byte head and Stored builds a slot record to append behind it;
 * ApplyStorageList then fills the storage. The storage is a single shared instance, so each step
 * works on what earlier steps left, and its tests start by applying a message of their own. The
 * record list is a local object and needs no item tables.
 */
#include "data/ItemFactory.h"
#include "data/ItemLocation.h"
#include "data/ItemPageRecordList.h"
#include "data/ItemStorage.h"
#include "tests/data/ItemTestTables.h"

#include <gtest/gtest.h>

namespace {

class ItemStorageTest : public ItemTablesTest {
protected:
    void SetUp() override {
        ItemTablesTest::SetUp();
        LoadItems();
    }
    static ItemStorage& Storage() { return ItemStorage::Instance(); }
    // Head layout: money in bytes 0 to 7, low byte first, open pages at 8, page at 9 and record
    // count at 11; byte 10 stays 0. The count is free to differ from the records the caller
    // appends.
    static std::vector<std::uint8_t> Page(std::uint64_t money, std::uint8_t openPages,
                                          std::uint8_t page, std::uint8_t count) {
        std::vector<std::uint8_t> bytes(12, 0);
        for (int i = 0; i < 8; ++i) {
            bytes[i] = static_cast<std::uint8_t>(money >> (8 * i));
        }
        bytes[8] = openPages;
        bytes[9] = page;
        bytes[11] = count;
        return bytes;
    }
    // The index runs across pages of 36 slots: index 600 is page 600 / 36 = 16, slot 24.
    static std::vector<std::uint8_t> Stored(std::uint16_t index, std::uint8_t count = 1) {
        return SlotRecord(ItemLocation::Make(ItemLocation::kStorage, index), kClassItem + 0, {count});
    }
};

TEST_F(ItemStorageTest, PageMessageFillsFixedAndExtraPages) {
    const std::uint32_t live = NiRefObject::GetLiveObjectCount();
    // Money above 32 bits would show a cut to its low half. The count of 4 includes the two
    // records that will be dropped.
    auto message = Page(0x0000000100000002ull, 17, 16, 4);
    Append(message, Stored(600, 5)); // page 16, slot 24
    Append(message, Stored(3));      // a fixed slot
    Append(message, Stored(700));    // closed: 17 pages end at 612
    Append(message, SlotRecord(ItemLocation::Make(ItemLocation::kBag, 1), kClassItem + 0, {1}));
    ASSERT_TRUE(Storage().ApplyStorageList(message.data(), message.size()));
    EXPECT_EQ(Storage().GetMoney(), 0x0000000100000002ull);
    EXPECT_EQ(Storage().GetPageCount(), 17);
    EXPECT_TRUE(Storage().HasPage(16));
    ASSERT_NE(Storage().GetItem(600), nullptr);
    EXPECT_EQ(Storage().GetItem(600)->GetCount(), 5u);
    EXPECT_NE(Storage().GetItem(3), nullptr);
    EXPECT_EQ(Storage().GetItem(700), nullptr);
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), live + 2); // the others were deleted
    EXPECT_FALSE(Storage().IsSlotFree(600));
    EXPECT_TRUE(Storage().IsSlotFree(601));
    EXPECT_FALSE(Storage().IsSlotFree(612));

    Storage().FreeHighPages();
    EXPECT_FALSE(Storage().HasPage(16));
    EXPECT_EQ(Storage().GetItem(600), nullptr);
    EXPECT_TRUE(Storage().IsSlotFree(600)); // a missing page counts as free
    // The item in fixed slot 3 survives.
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), live + 1);
}

TEST_F(ItemStorageTest, ClosedSlotsAndShortMessages) {
    auto message = Page(9, 1, 0, 1);
    Append(message, Stored(40)); // only 36 slots are open
    ASSERT_TRUE(Storage().ApplyStorageList(message.data(), message.size()));
    EXPECT_EQ(Storage().GetItem(40), nullptr);
    NiPointer<Item> item = ItemFactory::CreateById(kClassItem + 0);
    Storage().SetItem(item, 40);
    EXPECT_EQ(Storage().GetItem(40), nullptr);
    // Slot 35 is the last of the single open page. The refused call above left the item usable, as
    // the test still holds a pointer to it.
    Storage().SetItem(item, 35);
    EXPECT_EQ(Storage().GetItem(35), item);
    // A message shorter than its head changes nothing; a cut record ends the walk.
    EXPECT_FALSE(Storage().ApplyStorageList(message.data(), 11));
    EXPECT_EQ(Storage().GetMoney(), 9u);
    // Two open pages give slots 0 to 71, so it is the cut alone that keeps slot 37 empty. Applying
    // still returns true, and slot 36, read before the cut, is kept.
    auto cut = Page(1, 2, 1, 2);
    Append(cut, Stored(36));
    Append(cut, Stored(37));
    cut.pop_back();
    EXPECT_TRUE(Storage().ApplyStorageList(cut.data(), cut.size()));
    EXPECT_NE(Storage().GetItem(36), nullptr);
    EXPECT_EQ(Storage().GetItem(37), nullptr);
    // Clearing a page drops its items and the money.
    Storage().ClearPage(1);
    EXPECT_EQ(Storage().GetItem(36), nullptr);
    EXPECT_EQ(Storage().GetMoney(), 0u);
}

TEST_F(ItemStorageTest, FreeSlotFollowsTheStorageExtension) {
    LoadChargedEffects({{1, "StorageExtend", 3, 1}});
    auto message = Page(0, 16, 0, 0);
    ASSERT_TRUE(Storage().ApplyStorageList(message.data(), message.size()));
    for (std::uint32_t i = 0; i < 72; ++i) {
        Storage().SetItem(ItemFactory::CreateById(kClassItem + 6), i);
    }
    // Sixteen pages are open, 576 slots, yet the search ends after 72 until the extension effect
    // is active.
    EXPECT_EQ(Storage().FindFreeSlot(nullptr), -1);
    Activate(1, 5);
    EXPECT_EQ(Storage().FindFreeSlot(nullptr), 72);
    Storage().SetItem(ItemFactory::CreateById(kClassItem + 0), 80); // a stack of 0
    NiPointer<Item> probe = ItemFactory::CreateById(kClassItem + 0);
    // Slot 72 is empty, but a stack of the probe's kind with room is preferred.
    EXPECT_EQ(Storage().FindFreeSlot(probe), 80);
}

TEST(ItemPageRecordListTest, HoldsTwentyFourRecordsAndAppliesTheListMessage) {
    ItemPageRecordList list;
    ItemPageRecord record;
    for (std::uint32_t key = 1; key <= 25; ++key) {
        record.m_uiKey = key;
        EXPECT_EQ(list.Add(record), key <= 24);
    }
    record.m_uiKey = 3;
    EXPECT_TRUE(list.Remove(record));
    EXPECT_FALSE(list.Remove(record));
    EXPECT_EQ(list.GetCount(), 23);
    // Removing key 3 closes the gap, so index 2 now holds key 4 and the order is kept.
    EXPECT_EQ(list.GetAt(2)->m_uiKey, 4u);
    EXPECT_EQ(list.Find(3), nullptr);
    EXPECT_EQ(list.GetAt(23), nullptr);

    // The announced count and the records written are separate arguments, so a message can promise
    // more than it holds. Each record is 16 bytes, with the key at 0 and the first value at 4.
    auto message = [](std::uint16_t result, std::uint8_t flags, std::uint16_t count,
                      std::size_t records) {
        std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(result),
                                           static_cast<std::uint8_t>(result >> 8), flags,
                                           static_cast<std::uint8_t>(count),
                                           static_cast<std::uint8_t>(count >> 8)};
        for (std::size_t i = 0; i < records; ++i) {
            std::vector<std::uint8_t> r(16, 0);
            r[0] = static_cast<std::uint8_t>(100 + i);
            r[4] = 0x55;
            Append(bytes, r);
        }
        return bytes;
    };
    auto other = message(4160, 1, 2, 2);
    list.ApplyListMessage(other.data(), other.size());
    EXPECT_EQ(list.GetCount(), 23); // not the success code
    // Flag 1 drops the 23 old records first; flag 0 below appends, 2 + 1 = 3.
    auto fresh = message(ItemPageRecordList::kListResultOk, 1, 3, 2); // one record missing
    list.ApplyListMessage(fresh.data(), fresh.size());
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(1)->m_uiKey, 101u);
    EXPECT_EQ(list.GetAt(1)->m_auiValues[0], 0x55u);
    auto more = message(ItemPageRecordList::kListResultOk, 0, 1, 1);
    list.ApplyListMessage(more.data(), more.size());
    EXPECT_EQ(list.GetCount(), 3);
}

} // namespace
