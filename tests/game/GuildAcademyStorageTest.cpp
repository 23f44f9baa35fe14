// The guild academy storage: its list (38/110) read into the 72 slots with a 64-bit money
// (records of another kind or past slot 71 dropped, a count of 0 emptying it, a truncated
// body stopped), the slot a moved item would take (a partly filled stack first), and the
// game's handling of the list message and of 12/1 into location kind 0.

#include "data/GuildAcademyStorage.h"
#include "data/ItemFactory.h"
#include "game/ItemServices.h"
#include "tests/game/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A storage record of a potion (class 24, a four-byte count block): attribute length,
// location, item id, the block.
SightBytes AcademyRecord(std::uint16_t location, std::uint16_t id, std::uint32_t count = 1) {
    return ItemJoin({{4}, ItemU16(location), ItemU16(id), ItemU32(count)});
}

// 38/110: result, money (low and high words), count, records.
SightBytes AcademyList(std::uint64_t money, std::uint8_t count, std::initializer_list<SightBytes> records,
                       std::uint16_t result = 6104) {
    SightBytes body = ItemJoin({ItemU16(result), ItemU32(static_cast<std::uint32_t>(money)),
                                ItemU32(static_cast<std::uint32_t>(money >> 32)), {count}});
    for (const SightBytes& record : records) {
        body.insert(body.end(), record.begin(), record.end());
    }
    return body;
}

class GuildAcademyStorageTest : public GameItemTest {
protected:
    void SetUp() override {
        GameItemTest::SetUp();
        GuildAcademyStorage::Instance().Clear();
    }
    void TearDown() override {
        GuildAcademyStorage::Instance().Clear();
        GetItemServices().m_kStoreGuildItem = nullptr;
        GameItemTest::TearDown();
    }
    static bool Load(const SightBytes& body) { return GuildAcademyStorage::Instance().LoadList(body.data(), body.size()); }
    static std::uint16_t IdAt(std::size_t slot) {
        const Item* item = GuildAcademyStorage::Instance().GetItem(slot);
        return item ? item->GetItemId() : 0;
    }
};

TEST_F(GuildAcademyStorageTest, TheListFillsTheSlotsItsKindAndRangeAllow) {
    GuildAcademyStorage& store = GuildAcademyStorage::Instance();
    store.SetItem(ItemFactory::CreateById(kItemBlade2), 20);
    // A bag record (kind 9) and slot 72 are dropped without stopping the records after them.
    ASSERT_TRUE(Load(AcademyList(0x0000000500000007ull, 4,
                                 {AcademyRecord(3, kItemPotion, 5), AcademyRecord(0x2400 | 4, kItemPotion2),
                                  AcademyRecord(72, kItemPotion2), AcademyRecord(71, kItemPotion)})));
    EXPECT_EQ(store.GetMoney(), 0x0000000500000007ll) << "the high word counts";
    EXPECT_EQ(IdAt(3), kItemPotion);
    EXPECT_EQ(IdAt(71), kItemPotion);
    EXPECT_EQ(IdAt(4), 0);
    EXPECT_EQ(IdAt(20), 0) << "the list replaces what was there";
    EXPECT_FALSE(store.IsSlotEmpty(72)) << "no slot past 71";
    EXPECT_EQ(store.GetItem(72), nullptr);
    // A count of 0 empties the storage and sets the money.
    ASSERT_TRUE(Load(AcademyList(99, 0, {})));
    EXPECT_EQ(store.GetMoney(), 99);
    EXPECT_EQ(store.FirstEmptySlot(), 0);
    EXPECT_EQ(IdAt(3), 0);
    // A truncated body keeps the records before it; one shorter than its head leaves nothing.
    SightBytes cut = AcademyList(5, 3, {AcademyRecord(0, kItemPotion), AcademyRecord(1, kItemPotion2)});
    cut.resize(cut.size() - 2);
    EXPECT_FALSE(Load(cut));
    EXPECT_EQ(IdAt(0), kItemPotion);
    EXPECT_EQ(IdAt(1), 0);
    EXPECT_FALSE(Load(SightBytes(10, 0xFF)));
    EXPECT_EQ(store.GetMoney(), 0);
}

TEST_F(GuildAcademyStorageTest, AMovedItemGoesOntoAPartStackBeforeAnEarlierEmptySlot) {
    GuildAcademyStorage& store = GuildAcademyStorage::Instance();
    NiPointer<Item> potion = ItemFactory::CreateById(kItemPotion);
    EXPECT_EQ(store.FindSlotFor(potion), 0);
    // Slot 0 holds another potion; slot 10 a stack of the potion below its maximum (50),
    // slot 1 is empty.
    ASSERT_TRUE(Load(AcademyList(0, 2, {AcademyRecord(0, kItemPotion2), AcademyRecord(10, kItemPotion, 5)})));
    EXPECT_EQ(store.FindSlotFor(potion), 10);
    // Another item's stack takes nothing: the first empty slot does.
    ASSERT_TRUE(Load(AcademyList(0, 2, {AcademyRecord(0, kItemPotion2), AcademyRecord(10, kItemPotion2, 5)})));
    EXPECT_EQ(store.FindSlotFor(potion), 1);
    for (std::size_t slot = 0; slot < GuildAcademyStorage::kSlotCount; ++slot) {
        store.SetItem(ItemFactory::CreateById(kItemBlade), slot);
    }
    EXPECT_EQ(store.FindSlotFor(potion), -1);
    EXPECT_EQ(store.FirstEmptySlot(), -1);
    store.RemoveItem(40);
    store.RemoveItem(72);
    EXPECT_EQ(store.FindSlotFor(potion), 40);
    store.Clear();
    EXPECT_EQ(store.GetItem(0), nullptr);
}

// 38/110 fills the store; 12/1 into kind 0 reaches the store through the item services.
TEST_F(GuildAcademyStorageTest, TheListMessageAndAnItemMoveReachTheStore) {
    Send(38, 110, AcademyList(0x100000001ull, 1, {AcademyRecord(7, kItemPotion, 3)}));
    EXPECT_EQ(IdAt(7), kItemPotion);
    EXPECT_EQ(GuildAcademyStorage::Instance().GetMoney(), 0x100000001ll);
    Send(38, 110, AcademyList(5, 0, {}, 6105));
    EXPECT_EQ(GuildAcademyStorage::Instance().GetMoney(), 0x100000001ll) << "a refusal changes nothing";

    std::vector<std::uint16_t> stored;
    GetItemServices().m_kStoreGuildItem = [&stored](std::uint16_t location, Item*) { stored.push_back(location); };
    Send(12, 1, ItemJoin({ItemU16(0x2400 | 2), ItemU16(9), PackedRecord(kItemPotion)}));
    EXPECT_EQ(stored, (std::vector<std::uint16_t>{9}));
}

} // namespace
