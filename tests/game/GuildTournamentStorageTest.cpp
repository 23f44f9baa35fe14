// The guild tournament storage: its contents message read into the 36 slots (records of
// another kind or slot skipped, the later of two for one slot kept, a truncated body
// stopped), its single-slot operations, and the game's handling of 29/146.

#include "data/ItemFactory.h"
#include "game/GuildTournamentStorage.h"
#include "tests/game/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

constexpr std::uint32_t kStorageRefusedText = 0x76816B99;

// A storage record of a potion (class 24, a four-byte count block): attribute length,
// location, item id, the block.
SightBytes StoreRecord(std::uint16_t location, std::uint16_t id, std::uint32_t count = 1) {
    return ItemJoin({{4}, ItemU16(location), ItemU16(id), ItemU32(count)});
}

std::uint16_t Slot(std::uint16_t slot) {
    return static_cast<std::uint16_t>(0x1000 | slot);
}

SightBytes Contents(std::uint64_t money, std::uint64_t second, std::uint8_t count,
                    std::initializer_list<SightBytes> records, std::uint16_t result = 4672) {
    SightBytes body = ItemU16(result);
    for (std::uint64_t value : {money, second}) {
        body.insert(body.end(), {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24),
                                 static_cast<std::uint8_t>(value >> 32), static_cast<std::uint8_t>(value >> 40),
                                 static_cast<std::uint8_t>(value >> 48), static_cast<std::uint8_t>(value >> 56)});
    }
    body.push_back(count);
    for (const SightBytes& record : records) {
        body.insert(body.end(), record.begin(), record.end());
    }
    return body;
}

class GuildTournamentStorageTest : public GameItemTest {
protected:
    void SetUp() override {
        GameItemTest::SetUp();
        GuildTournamentStorage::Instance().Clear();
    }
    void TearDown() override {
        GuildTournamentStorage::Instance().Clear();
        GameItemTest::TearDown();
    }
    static bool Load(const SightBytes& body) {
        return GuildTournamentStorage::Instance().Load(body.data(), body.size());
    }
    static std::uint16_t IdAt(std::size_t slot) {
        const Item* item = GuildTournamentStorage::Instance().GetItem(slot);
        return item ? item->GetItemId() : 0;
    }
};

TEST_F(GuildTournamentStorageTest, ContentsFillTheSlotsTheirKindAndRangeAllow) {
    GuildTournamentStorage& store = GuildTournamentStorage::Instance();
    store.SetItem(ItemFactory::CreateById(kItemBlade2), 20);
    // Slot 3 twice (the later stays), a bag record, slot 36 and slot 1023 of the storage's
    // kind: the skipped ones do not stop the records after them.
    ASSERT_TRUE(Load(Contents(123456789012ull, 0x0000000700000009ull, 6,
                              {StoreRecord(Slot(3), kItemPotion, 5), StoreRecord(0x2400 | 3, kItemPotion2),
                               StoreRecord(Slot(36), kItemPotion2), StoreRecord(Slot(1023), kItemPotion2),
                               StoreRecord(Slot(3), kItemPotion2, 7), StoreRecord(Slot(35), kItemPotion)})));
    EXPECT_EQ(store.GetMoney(), 123456789012ll);
    EXPECT_EQ(store.GetSecondAmount(), 0x0000000700000009ll);
    EXPECT_EQ(IdAt(3), kItemPotion2);
    EXPECT_EQ(IdAt(35), kItemPotion);
    EXPECT_EQ(IdAt(20), 0) << "the contents replace what was there";
    for (std::size_t slot = 0; slot < GuildTournamentStorage::kSlotCount; ++slot) {
        EXPECT_EQ(store.IsSlotEmpty(slot), slot != 3 && slot != 35) << slot;
    }
    EXPECT_FALSE(store.IsSlotEmpty(36)) << "no slot past 35";
    EXPECT_EQ(store.GetItem(36), nullptr);

    // No records: an empty storage with both amounts.
    ASSERT_TRUE(Load(Contents(77, 88, 0, {})));
    EXPECT_EQ(store.GetMoney(), 77);
    EXPECT_EQ(store.GetSecondAmount(), 88);
    EXPECT_EQ(store.FindEmptySlot(), 0);
    EXPECT_EQ(IdAt(3), 0);
}

TEST_F(GuildTournamentStorageTest, ATruncatedBodyKeepsTheRecordsBeforeItAndReportsIt) {
    SightBytes body = Contents(5, 6, 3, {StoreRecord(Slot(0), kItemPotion), StoreRecord(Slot(1), kItemPotion2)});
    // The count promises a third record; the second is cut short as well.
    body.resize(body.size() - 2);
    EXPECT_FALSE(Load(body));
    EXPECT_EQ(IdAt(0), kItemPotion);
    EXPECT_EQ(IdAt(1), 0);
    EXPECT_EQ(GuildTournamentStorage::Instance().GetMoney(), 5);
    // A body shorter than its head leaves an empty store.
    const SightBytes head(10, 0xFF);
    EXPECT_FALSE(Load(head));
    EXPECT_EQ(GuildTournamentStorage::Instance().GetMoney(), 0);
    EXPECT_EQ(IdAt(0), 0);
}

TEST_F(GuildTournamentStorageTest, SingleSlotOperationsKeepToTheThirtySixSlots) {
    GuildTournamentStorage& store = GuildTournamentStorage::Instance();
    NiPointer<Item> potion = ItemFactory::CreateById(kItemPotion);
    store.SetItem(potion, 36);
    store.ReleaseItem(36);
    EXPECT_EQ(store.FindEmptySlot(), 0);
    for (std::size_t slot = 0; slot < GuildTournamentStorage::kSlotCount; ++slot) {
        if (slot != 17) {
            store.SetItem(ItemFactory::CreateById(kItemBlade), slot);
        }
    }
    EXPECT_EQ(store.FindEmptySlot(), 17);
    store.SetItem(potion, 17);
    store.SetItem(potion, 17); // the same item again changes nothing
    EXPECT_EQ(store.GetItem(17), potion);
    EXPECT_EQ(store.FindEmptySlot(), -1);
    store.SetItem(nullptr, 4);
    EXPECT_EQ(store.FindEmptySlot(), 4);
    store.ReleaseItem(17);
    EXPECT_TRUE(store.IsSlotEmpty(17));
    store.Clear();
    EXPECT_EQ(store.GetItem(0), nullptr);
}

// 29/146: the store takes the contents, the storage window the second amount's halves,
// then the window opens in the tournament storage's inventory mode; a refusal shows its
// text and changes nothing.
TEST_F(GuildTournamentStorageTest, TheContentsMessageFillsTheStoreAndOpensTheWindow) {
    WriteTexts({{kStorageRefusedText, "refused"}});
    RkWin* window = RecordingGameWin::New("GuildTournamentStorageWin",
                                          [this](const RecordedViewCall& call) { return OnViewCall(call); });
    GetGameServices().m_kTaskWin = [window](TaskWin win) {
        return win == TaskWin::TournamentStorage ? window : nullptr;
    };
    TakeWinCalls();
    Send(29, 146, Contents(1000, 0x0000000200000001ull, 1, {StoreRecord(Slot(7), kItemPotion, 3)}));
    EXPECT_EQ(IdAt(7), kItemPotion);
    EXPECT_EQ(GuildTournamentStorage::Instance().GetMoney(), 1000);
    EXPECT_EQ(WinCallsOf("StorageValues"), (Calls{"GuildTournamentStorageWin StorageValues 1 2"}));
    EXPECT_EQ(WinCallsOf("Refresh"), (Calls{"GuildTournamentStorageWin Refresh 0"}));
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 4);
    EXPECT_TRUE(m_kMgr.IsOpen(window));

    TakeWinCalls();
    Send(29, 146, Contents(9, 9, 0, {}, 4674));
    EXPECT_EQ(LastMessage(), "1:refused");
    EXPECT_EQ(GuildTournamentStorage::Instance().GetMoney(), 1000);
    EXPECT_TRUE(TakeWinCalls().empty());
    m_kMgr.Destroy(window);
}

} // namespace
