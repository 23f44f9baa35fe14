/*
 * Tests that ItemFactory turns message bytes into items and reports how many bytes it took. Packed
 * builds a bare id and block, while SlotRecord from the test tables puts a length byte and a
 * location in front. ReadPacked and ReadSlot hand those bytes to the factory and gather the item,
 * the byte count and the location in one Read for the checks. Each test loads the item rows first,
 * because an id without a row yields no item.
 */
#include "data/ItemClasses.h"
#include "data/ItemFactory.h"
#include "data/ItemLocation.h"
#include "tests/data/ItemTestTables.h"

#include <gtest/gtest.h>

namespace {

using ItemFactoryTest = ItemTablesTest;

// Writes the low byte of the id first, then the block as given. The block is not checked against
// the class, so tests can pass too many bytes or too few.
std::vector<std::uint8_t> Packed(std::uint16_t id, const std::vector<std::uint8_t>& block) {
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(id),
                                       static_cast<std::uint8_t>(id >> 8)};
    Append(bytes, block);
    return bytes;
}

// The count starts at -99, which no test expects, so a factory call that leaves it unwritten fails
// the check.
struct Read {
    NiPointer<Item> m_spItem;
    int m_iConsumed = -99;
    std::uint16_t m_usLocation = 0;
};

Read ReadPacked(const std::vector<std::uint8_t>& bytes) {
    Read read;
    read.m_spItem = ItemFactory::CreateFromPacked(bytes.data(), bytes.size(), &read.m_iConsumed);
    return read;
}

Read ReadSlot(const std::vector<std::uint8_t>& bytes, bool storage = false) {
    Read read;
    read.m_spItem = storage ? ItemFactory::CreateFromStorageRecord(bytes.data(), bytes.size(),
                                                                   &read.m_usLocation, &read.m_iConsumed)
                            : ItemFactory::CreateFromSlotRecord(bytes.data(), bytes.size(),
                                                                &read.m_usLocation, &read.m_iConsumed);
    return read;
}

TEST_F(ItemFactoryTest, PackedRecordsConsumeTheirClassBlock) {
    LoadItems();
    // A byte lot: 3 bytes, the count at record offset 2.
    Read lot = ReadPacked(Packed(kClassItem + 0, {0x2A, 0xEE}));
    ASSERT_NE(lot.m_spItem, nullptr);
    EXPECT_EQ(lot.m_iConsumed, 3);
    EXPECT_EQ(lot.m_spItem->GetRecord().m_aucBytes[2], 0x2A);
    EXPECT_EQ(lot.m_spItem->GetRecord().m_aucBytes[3], 0); // nothing past the block
    // Class 17: no attribute bytes.
    EXPECT_EQ(ReadPacked(Packed(kClassItem + 17, {0xEE})).m_iConsumed, 2);
    // Classes 11, 16, 28: one byte on the wire, not stored.
    for (std::uint8_t c : {11, 16, 28}) {
        Read skipped = ReadPacked(Packed(kClassItem + c, {0x77}));
        ASSERT_NE(skipped.m_spItem, nullptr) << int(c);
        EXPECT_EQ(skipped.m_iConsumed, 3) << int(c);
        EXPECT_EQ(skipped.m_spItem->GetRecord().m_aucBytes[2], 0) << int(c);
    }
    // A weapon whose option head is 7 (three options, flag set): 2 + 65 + 9.
    std::vector<std::uint8_t> weapon(74, 0);
    // Bit 0 of the head is the flag and the rest is the count: 7 is 3 << 1 | 1. Three options of 3
    // bytes follow the 65-byte block, at offsets 65 to 73.
    weapon[64] = 7;
    weapon[65] = 1;
    weapon[73] = 0x99;
    Read read = ReadPacked(Packed(kClassItem + 5, weapon));
    ASSERT_NE(read.m_spItem, nullptr);
    EXPECT_EQ(read.m_iConsumed, 76);
    EXPECT_EQ(read.m_spItem->GetRandomOptionBlock().GetCount(), 3);
    // Block bytes sit two places later in the record, after the id, so offset 73, the last byte of
    // the last option, is found at 75.
    EXPECT_EQ(read.m_spItem->GetRecord().m_aucBytes[2 + 73], 0x99);
    // A chest whose head is 0x23: three entries, the high bits kept.
    std::vector<std::uint8_t> chest(25, 0xAB);
    // The low four bits are the count, 0x23 & 0x0F = 3, and each entry takes 8 bytes, so the block
    // is 1 + 24 = 25 bytes.
    chest[0] = 0x23;
    Read box = ReadPacked(Packed(kClassItem + 15, chest));
    ASSERT_NE(box.m_spItem, nullptr);
    EXPECT_EQ(box.m_iConsumed, 27);
    EXPECT_EQ(box.m_spItem->GetRecord().m_aucBytes[2], 0x23);
    EXPECT_EQ(static_cast<ItemChest&>(*box.m_spItem).GetEntryCount(), 3);
}

TEST_F(ItemFactoryTest, EveryClassBlockSize) {
    LoadItems();
    // Fixed sizes, and the variable ones with an empty list.
    const int sizes[39] = {1, 2, 4, 2, 38, 65, 13, 13, 13, 36, 8, 1, 1, 1, 1, 1, 1, 0, 4, 1,
                           1, 2, 1, 19, 4, 1, 4, 4, 1, 12, 9, 5, -1, 1, 1, 2, 26, 4, 13};
    for (std::uint8_t c = 0; c <= 38; ++c) {
        // Seventy zero bytes cover the longest block, 65, and a zero head means an empty list, so
        // no class runs short.
        const std::vector<std::uint8_t> block(70, 0);
        // Class 32 yields no item, so its -1 in the table is never used.
        if (c == 32) {
            continue;
        }
        Read read = ReadPacked(Packed(kClassItem + c, block));
        ASSERT_NE(read.m_spItem, nullptr) << int(c);
        EXPECT_EQ(read.m_iConsumed, 2 + sizes[c]) << int(c);
        EXPECT_EQ(read.m_spItem->GetItemClass(), c);
    }
}

TEST_F(ItemFactoryTest, SlotAndStorageRecords) {
    LoadItems();
    const std::uint16_t location = ItemLocation::Make(ItemLocation::kBag, 17);
    for (bool storage : {false, true}) {
        Read read = ReadSlot(SlotRecord(location, kClassItem + 1, {0x34, 0x12}), storage);
        ASSERT_NE(read.m_spItem, nullptr);
        // Five bytes of length, location and id, then two of count.
        EXPECT_EQ(read.m_iConsumed, 7);
        EXPECT_EQ(read.m_usLocation, location);
        EXPECT_EQ(read.m_spItem->GetCount(), 0x1234u);
    }
    // The empty id: no item, 5 bytes, the location still written.
    Read empty = ReadSlot(SlotRecord(location, kNoItemId, {}));
    EXPECT_EQ(empty.m_spItem, nullptr);
    EXPECT_EQ(empty.m_iConsumed, 5);
    EXPECT_EQ(empty.m_usLocation, location);
    // Class 32 is skipped whole by its length byte.
    Read none = ReadSlot(SlotRecord(location, kClassItem + 32, {1, 2, 3, 4, 5, 6}), true);
    EXPECT_EQ(none.m_spItem, nullptr);
    EXPECT_EQ(none.m_iConsumed, 11);
}

TEST_F(ItemFactoryTest, UnknownIdsAreRefusedAndSkippedWhole) {
    LoadItems();
    Read packed = ReadPacked(Packed(999, {1, 2, 3}));
    EXPECT_EQ(packed.m_spItem, nullptr);
    // A packed record carries no length, so with an unknown class just the id can be stepped over.
    EXPECT_EQ(packed.m_iConsumed, 2);
    // A slot record of an unknown id steps over its attribute bytes, so the list stays
    // in step.
    Read slot = ReadSlot(SlotRecord(0, 999, {1, 2, 3, 4}));
    EXPECT_EQ(slot.m_spItem, nullptr);
    EXPECT_EQ(slot.m_iConsumed, 9);
    const ItemRecord record = MakeRecord(999);
    EXPECT_EQ(ItemFactory::CreateFromInfo(&record), nullptr);
    const ItemRecord empty = MakeRecord(kNoItemId);
    EXPECT_EQ(ItemFactory::CreateFromInfo(&empty), nullptr);
    EXPECT_EQ(ItemFactory::CreateFromInfo(nullptr), nullptr);
    EXPECT_EQ(ItemFactory::CreateById(999), nullptr);
}

TEST_F(ItemFactoryTest, ListsLongerThanTheRecordAreCutToWhatItHolds) {
    LoadItems();
    // 127 options announced with the flag: all consumed, eight kept.
    std::vector<std::uint8_t> weapon(65 + 3 * 127, 0x5A);
    // 0xFF is 127 << 1 | 1, the largest count a one-byte head can announce.
    weapon[64] = 0xFF;
    Read read = ReadPacked(Packed(kClassItem + 5, weapon));
    ASSERT_NE(read.m_spItem, nullptr);
    EXPECT_EQ(read.m_iConsumed, 2 + 65 + 3 * 127);
    // The stored head is rewritten to the kept count, 8 << 1 | 1 = 17, so later readers do not run
    // past the eight stored options.
    EXPECT_EQ(read.m_spItem->GetRecord().m_aucBytes[2 + 64], (8 << 1) | 1);
    // 2 + 65 + 8 * 3 = 91: the id, the block and room for eight options.
    EXPECT_EQ(read.m_spItem->GetRecordSize(), 91u);
    // Twelve bind entries: ten kept; fifteen chest entries: twelve kept, high bits too.
    std::vector<std::uint8_t> bind(1 + 10 * 12, 0x11);
    bind[0] = 12;
    Read bound = ReadPacked(Packed(kClassItem + 13, bind));
    EXPECT_EQ(bound.m_iConsumed, 2 + 121);
    EXPECT_EQ(static_cast<ItemBind&>(*bound.m_spItem).GetEntryCount(), 10);
    EXPECT_EQ(bound.m_spItem->GetRecord().m_aucBytes[2], 10);
    std::vector<std::uint8_t> chest(1 + 8 * 15, 0x22);
    chest[0] = 0x5F;
    Read box = ReadPacked(Packed(kClassItem + 15, chest));
    EXPECT_EQ(box.m_iConsumed, 2 + 121);
    // 0x5F announces 15 entries; the low four bits become 12 and the 0x50 stays.
    EXPECT_EQ(box.m_spItem->GetRecord().m_aucBytes[2], 0x5C);
}

TEST_F(ItemFactoryTest, RecordsPastTheMessageAreRefused) {
    LoadItems();
    // Each record cut short of its block (or of the bytes that give its size).
    for (const auto& bytes : {Packed(kClassItem + 2, {1, 2, 3}), Packed(kClassItem + 5, {}),
                              Packed(kClassItem + 5, std::vector<std::uint8_t>(64, 0)),
                              Packed(kClassItem + 13, {3, 0, 0})}) {
        // Class 2 needs 4 bytes and gets 3; both weapon blocks end before the head at offset 64;
        // the bind head of 3 asks for 1 + 3 * 10 = 31 bytes and gets 3.
        Read read = ReadPacked(bytes);
        EXPECT_EQ(read.m_spItem, nullptr);
        EXPECT_EQ(read.m_iConsumed, ItemFactory::kTruncated);
    }
    std::vector<std::uint8_t> head = {1};
    EXPECT_EQ(ReadPacked(head).m_iConsumed, ItemFactory::kTruncated);
    Read shortSlot = ReadSlot({0, 0x11, 0x22});
    EXPECT_EQ(shortSlot.m_iConsumed, ItemFactory::kTruncated);
    // The location is written even though the id is missing, so a caller can see it set on a
    // truncated record.
    EXPECT_EQ(shortSlot.m_usLocation, 0x2211u);
    // A record skipped by its length byte must still lie inside the message.
    std::vector<std::uint8_t> skipped = SlotRecord(0, kClassItem + 32, {1, 2, 3, 4, 5, 6});
    skipped.resize(skipped.size() - 1);
    EXPECT_EQ(ReadSlot(skipped).m_iConsumed, ItemFactory::kTruncated);
}

TEST_F(ItemFactoryTest, DisplayItemsById) {
    LoadItems();
    NiPointer<Item> weapon = ItemFactory::CreateById(kClassItem + 5);
    ASSERT_NE(weapon, nullptr);
    auto& w = static_cast<ItemWeapon&>(*weapon);
    for (int i = 0; i < ItemWeapon::kLicenceCount; ++i) {
        EXPECT_EQ(w.GetLicenceMobId(i), ItemWeapon::kNoLicence);
    }
    // Head 1 is the flag with a count of 0: a listed but empty block.
    EXPECT_EQ(weapon->GetRandomOptionBlock().GetHead(), 1);
    EXPECT_EQ(weapon->GetRandomOptionBlock().GetCount(), 0);
    NiPointer<Item> armor = ItemFactory::CreateById(kClassItem + 6);
    EXPECT_EQ(armor->GetRandomOptionBlock().GetHead(), 1);
    NiPointer<Item> lot = ItemFactory::CreateById(kClassItem + 0);
    EXPECT_EQ(lot->GetCount(), 0u);
}

} // namespace
