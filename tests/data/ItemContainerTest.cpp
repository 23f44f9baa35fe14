/*
 * Creates items from records, stores them in the item container by location kind and slot, and
 * checks how they are counted, found, equipped and cleared, and how whole item-list messages are
 * read into it. The fixture loads one item table for all tests, since names, classes and equipment
 * slots come from there. The container is one shared instance, so some tests clear parts of it
 * between cases. Items are reference counted: the container holds what it stores, while an item
 * used just as a probe needs a NiPointer of its own.
 */
#include "data/DataServices.h"
#include "data/ItemClasses.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemLocation.h"
#include "tests/data/ItemTestTables.h"

#include <gtest/gtest.h>

namespace {

// These rows share one table with the items at kClassItem plus a class number, so the ids must not
// overlap.
enum ExtraItem : std::uint16_t {
    kSocketAdd = 200,
    kVaultKey = 201,
    kShortVault = 202,
    kRecover = 203,
    kStatusReload = 204,
    kKind16Weapon = 210,
    kBow = 211,
    kMace = 212,
    kCostumeBow = 213,
    kShield = 214,
    kCostumeShield = 215,
    kHelm = 220,
    kRing = 221,
    kHouse = 230,
};

class ItemContainerTest : public ItemTablesTest {
protected:
    void SetUp() override {
        ItemTablesTest::SetUp();
        std::vector<ItemRowSpec> rows = OneItemOfEveryClass();
        // The tests lean on these values. In the kBow row 5 is the weapon class, 12 the equipment
        // slot and the last 2 the weapon kind. Names matter too, since several container lookups
        // go by name.
        const std::vector<ItemRowSpec> extra = {
            {kSocketAdd, "EnchantSocketAdd", 34, 99},
            {kVaultKey, "MVaultKey01", 0, 99},
            {kShortVault, "MVau", 0, 99},
            {kRecover, "RandomOption_Recover", 0, 99},
            {kStatusReload, "FreeStatusReloadOne", 0, 99},
            {kKind16Weapon, "Hammer", 5, 1, 12, 1, 16},
            {kBow, "Bow", 5, 1, 12, 1, 2},
            {kMace, "Mace", 5, 1, 12, 0, 13},
            {kCostumeBow, "CostumeBow", 26, 1, 13, 1, 2},
            {kShield, "Shield", 7, 1, 10, 0, 0},
            {kCostumeShield, "CostumeShield", 37, 1, 29, 1, 0},
            {kHelm, "Helm", 6, 1, 1, 0, 0, 0},
            {kRing, "Ring", 4, 1, 2, 0, 0, 1},
            {kHouse, "House", 10},
        };
        rows.insert(rows.end(), extra.begin(), extra.end());
        LoadItems(rows);
    }

    static ItemContainer& Container() { return ItemContainer::Instance(); }
    // The result has no owner yet: hand it to a store call or hold it in a NiPointer, or it leaks.
    static Item* New(std::uint16_t id, std::vector<std::uint8_t> attributes = {}) {
        const ItemRecord record = MakeRecord(id, attributes);
        return ItemFactory::CreateFromInfo(&record);
    }
    // The count travels as the first attribute byte. An item already in the slot is replaced.
    static void PutInBag(std::uint32_t slot, std::uint16_t id, std::uint8_t count = 1) {
        Container().StoreItem(ItemLocation::kBag, New(id, {count}), slot);
    }
    // Head of an item-list message: the number of records, the location kind and flags, of which 1
    // asks to empty that kind first.
    static std::vector<std::uint8_t> List(std::uint8_t count, std::uint8_t kind, std::uint8_t flags) {
        return {count, kind, flags};
    }
};

TEST_F(ItemContainerTest, ItemListEmptiesItsKindFirstWhenAsked) {
    PutInBag(3, kClassItem + 0);
    const auto message = List(0, ItemLocation::kBag, 1);
    EXPECT_EQ(Container().ApplyItemList(message.data(), message.size()), 3);
    EXPECT_EQ(Container().CountBagItems(), 0);
    EXPECT_EQ(Container().ApplyItemList(message.data(), 2), 0); // no room for its head
}

TEST_F(ItemContainerTest, ItemListStoresEachRecordByItsLocation) {
    using namespace ItemLocation;
    // Counted before anything is stored, so the final difference shows whether refused and
    // discarded items were really deleted.
    const std::uint32_t live = NiRefObject::GetLiveObjectCount();
    Container().StoreFurniture(kFurnitureRoom, 4, New(kClassItem + 9));
    Item* kept = Container().GetItemByKind(kFurnitureRoom, 4);
    auto message = List(7, kBag, 0);
    Append(message, SlotRecord(Make(kBag, 5), kClassItem + 1, {7, 0}));
    Append(message, SlotRecord(Make(kEquipment, 12), kClassItem + 5, std::vector<std::uint8_t>(65, 0)));
    Append(message, SlotRecord(Make(kDiscard, 1), kClassItem + 0, {1}));
    Append(message, SlotRecord(Make(kFurnitureRoom, 4), kClassItem + 9, std::vector<std::uint8_t>(36, 0)));
    Append(message, SlotRecord(Make(kMiniHouse, 11), kClassItem + 0, {2}));
    Append(message, SlotRecord(Make(kMiniHouse, 10), kClassItem + 0, {3}));
    Append(message, SlotRecord(Make(kBag, 500), kClassItem + 0, {4})); // past the bag
    // The result is the number of bytes walked. Records that could not be stored are included, so
    // one refused item does not stop the rest.
    EXPECT_EQ(Container().ApplyItemList(message.data(), message.size()),
              static_cast<int>(message.size()));
    EXPECT_EQ(Container().GetBagItem(5)->GetCount(), 7u);
    EXPECT_EQ(Container().GetEquippedWeapon(), Container().GetEquipItem(12));
    EXPECT_EQ(Container().GetItemByKind(kFurnitureRoom, 4), kept); // occupied: the old one stays
    EXPECT_EQ(Container().GetMiniHouseItem(11)->GetCount(), 2u);   // first of the 144 array
    EXPECT_EQ(Container().GetMiniHouseItem(10)->GetCount(), 3u);   // last of the 11 array
    // Stored: furniture, bag, weapon, two mini-house items; the rest were deleted.
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), live + 5);
}

TEST_F(ItemContainerTest, ItemListWalkStopsAtARecordPastTheMessage) {
    using namespace ItemLocation;
    auto message = List(3, kBag, 0);
    Append(message, SlotRecord(Make(kBag, 0), kClassItem + 0, {1}));
    Append(message, SlotRecord(Make(kBag, 1), kClassItem + 2, {1, 2, 3, 4}));
    const std::size_t firstRecord = 3 + 6;
    // Cuts the last attribute byte of the second record. The walk must go past the end neither for
    // that record nor for the count of 3 in the head, and it returns the 3-byte head plus the
    // complete 6-byte record.
    message.resize(message.size() - 1);
    EXPECT_EQ(Container().ApplyItemList(message.data(), message.size()),
              static_cast<int>(firstRecord));
    EXPECT_TRUE(Container().IsBagSlotUsed(0));
    EXPECT_FALSE(Container().IsBagSlotUsed(1));
}

TEST_F(ItemContainerTest, FreeSlotsFollowTheOpenBag) {
    // The last number is how many pages an effect opens, 1 and 5, at 24 slots a page.
    LoadChargedEffects({{1, "BagExtend", 2, 1}, {2, "BagExtend5", 2, 5}});
    for (std::uint32_t i = 0; i < 48; ++i) {
        PutInBag(i, kClassItem + 6);
    }
    // Without extra pages 48 slots are open: full, though 96 more slots exist.
    EXPECT_EQ(Container().FindFreeSlot(nullptr), -1);
    EXPECT_TRUE(Container().IsInventoryFull());
    // HasRoomFor looks at the whole bag of 144 slots and not just the open part, so it can say yes
    // while IsInventoryFull is true. The two are not interchangeable.
    EXPECT_TRUE(Container().HasRoomFor(kClassItem + 6));
    // A stack with room in the open part is found first.
    PutInBag(20, kClassItem + 0, 98);
    NiPointer<Item> probe = New(kClassItem + 0, {1});
    EXPECT_EQ(Container().FindFreeSlot(probe), 20);
    // One extra page opens 24 slots.
    Activate(1, 77);
    EXPECT_EQ(Container().FindFreeSlot(nullptr), 48);
    EXPECT_EQ(Container().CountFreeBagSlots(), 24);
    // Six pages: 192 open, the 48 past the bag count as free; never full.
    Activate(2, 78);
    EXPECT_EQ(Container().GetOpenBagSlots(), 48u + 24u * 6);
    for (std::uint32_t i = 48; i < ItemContainer::kBagSlots; ++i) {
        PutInBag(i, kClassItem + 6);
    }
    // 192 open slots minus 144 used ones leaves 48, although the bag has no such slots to store
    // into.
    EXPECT_EQ(Container().CountFreeBagSlots(), 48);
    EXPECT_FALSE(Container().IsInventoryFull());
    EXPECT_FALSE(Container().HasRoomFor(kClassItem + 6));
    RemoveChargedEffect(77);
    RemoveChargedEffect(78);
    EXPECT_TRUE(Container().IsInventoryFull());
}

TEST_F(ItemContainerTest, CountsByIdAndByName) {
    PutInBag(0, kClassItem + 0, 5);
    PutInBag(7, kClassItem + 0, 3);
    PutInBag(1, kClassItem + 6); // maximum stack 1
    PutInBag(2, kClassItem + 6);
    // Equipment counts for CountAllById but not for CountItemsById: 5 + 3 = 8 in the bag, 12 with
    // these 4.
    Container().StoreEquipment(New(kClassItem + 0, {4}), 3);
    EXPECT_EQ(Container().CountItemsById(kClassItem + 0), 8);
    EXPECT_EQ(Container().CountItemsById(kClassItem + 6), 2);
    EXPECT_EQ(Container().CountAllById(kClassItem + 0), 12);
    EXPECT_EQ(Container().FindInventorySlotById(kClassItem + 6), 1);
    // Bag slot 0 holds this id as well, so equipment takes precedence over the bag.
    EXPECT_EQ(Container().FindItemById(kClassItem + 0), Container().GetEquipItem(3));
    EXPECT_EQ(Container().FindItemById(kNoItemId), nullptr);
    EXPECT_TRUE(Container().HasItemOfClass(6));
    EXPECT_FALSE(Container().HasItemOfClass(7));

    std::uint16_t location = 0;
    EXPECT_FALSE(Container().FindMysteryVaultItem(&location));
    PutInBag(30, kShortVault);
    EXPECT_FALSE(Container().FindMysteryVaultItem(&location)); // "MVau" is too short
    PutInBag(31, kVaultKey);
    EXPECT_TRUE(Container().FindMysteryVaultItem(&location));
    EXPECT_EQ(location, ItemLocation::Make(ItemLocation::kBag, 31));
    PutInBag(40, kSocketAdd);
    EXPECT_TRUE(Container().FindEnchantSocketAddItem(&location));
    EXPECT_EQ(ItemLocation::GetSlot(location), 40u);
    EXPECT_FALSE(Container().FindLicenseClearItem(&location));
    PutInBag(50, kRecover, 2);
    PutInBag(60, kRecover, 4);
    // Reset so that the slot read below must come from this call. It names the first stack, slot
    // 50, while the count adds both: 2 + 4 = 6.
    location = 0;
    EXPECT_EQ(Container().CountRandomOptionRecoverItems(&location), 6);
    EXPECT_EQ(ItemLocation::GetSlot(location), 50u);
    EXPECT_EQ(Container().CountFreeStatusReloadItems(), 0);
}

TEST_F(ItemContainerTest, LicenceKillsCountUpToTheTitleLimit) {
    ZrnWriter titles(WeaponTitleTable::kTableId);
    titles.SetRowSize(WeaponTitleTable::kRowSize);
    for (std::uint8_t level : {0, 1}) {
        ZrnRowBuilder row(64);
        // Mob 7 gets limit 2 at level 0 and 3 at level 1; the count runs on to the higher one.
        row.U16(0, 7).U8(2, level).U32(35, level == 0 ? 2 : 3);
        titles.AddRow(row);
    }
    m_kRoot.Write("ResSystem/WeaponTitleData.zrn", titles);
    ASSERT_TRUE(LoadWeaponTitleData("ResSystem\\WeaponTitleData.zrn"));
    // Licences lie 6 bytes apart from byte 7 on, each a mob id followed by a counter stored low
    // byte first. Bytes 9 to 12 hold 01 00 00 A0, which reads as 0xA0000001.
    std::vector<std::uint8_t> bytes(65, 0);
    bytes[7] = 7; // licence 0: mob 7, counter 0xA0000001
    bytes[9] = 1;
    bytes[12] = 0xA0;
    bytes[13] = 8; // licence 1: mob 8
    bytes[19] = 7; // licence 2: mob 7, counter 0
    // Slot 10 instead of 12: GetEquippedWeapon finds a weapon in either. The cast below relies on
    // class 5 items being created as ItemWeapon.
    Container().StoreEquipment(New(kClassItem + 5, bytes), 10);
    auto& weapon = static_cast<ItemWeapon&>(*Container().GetEquippedWeapon());
    // A kill raises both licences for mob 7. Licence 0 goes from 1 to 3 and licence 2 from 0 to 3,
    // then they stop; the high byte 0xA0 must survive the counting.
    for (int kill = 0; kill < 5; ++kill) {
        Container().CountWeaponLicenceKill(7);
    }
    EXPECT_EQ(weapon.GetLicenceCounter(0), 0xA0000003u); // stops at the last limit, 3
    EXPECT_EQ(weapon.GetLicenceKillCount(2), 3u);
    EXPECT_EQ(weapon.GetLicenceKillCount(1), 0u);
    WeaponTitleTable::Instance().Load("", 0, 0); // leave no index behind
}

struct WeaponCase {
    std::uint16_t m_usWeapon; // 0: none
    std::uint32_t m_uiCode;
    bool m_bExpected;
};

TEST_F(ItemContainerTest, WornWeaponMatchesSkillCodes) {
    // Without a weapon codes 2 and 6 pass, but a kind-16 weapon fails both. Code 3 accepts the bow
    // and the mace but not an empty hand, and code 99 is refused for the mace.
    const WeaponCase cases[] = {
        {0, 2, true},       {0, 6, true},        {0, 0, false},   {0, 3, false},
        {kBow, 1, true},    {kBow, 0, false},    {kBow, 8, true}, {kBow, 3, true},
        {kBow, 4, false},   {kMace, 0, true},    {kMace, 4, true}, {kMace, 3, true},
        {kMace, 99, false}, {kKind16Weapon, 2, false}, {kKind16Weapon, 6, false},
    };
    for (const WeaponCase& c : cases) {
        Container().ClearEquipment();
        if (c.m_usWeapon) {
            Container().StoreEquipment(New(c.m_usWeapon, std::vector<std::uint8_t>(65, 0)), 12);
        }
        EXPECT_EQ(Container().EquippedWeaponMatches(c.m_uiCode), c.m_bExpected)
            << c.m_usWeapon << " code " << c.m_uiCode;
    }
    // Code 7 asks for a shield in slot 10, also without a weapon; a kind-16 weapon
    // refuses it too.
    Container().ClearEquipment();
    Container().StoreEquipment(New(kShield), 10);
    EXPECT_TRUE(Container().EquippedWeaponMatches(7));
    Container().StoreEquipment(New(kKind16Weapon, std::vector<std::uint8_t>(65, 0)), 12);
    EXPECT_FALSE(Container().EquippedWeaponMatches(7));
}

// The ride item is the first worn riding item (class 23), whichever cell holds it.
TEST_F(ItemContainerTest, RideItemIsTheFirstWornRidingItem) {
    const std::uint16_t ride = kClassItem + 23;
    struct Case {
        const char* m_pcName;
        std::vector<std::pair<std::uint32_t, std::uint16_t>> m_kWorn; // cell, item id
        std::uint16_t m_usExpected;
    };
    const Case cases[] = {
        {"nothing worn, a riding item in the bag", {}, 0},
        {"no riding item", {{1, kHelm}, {10, kShield}}, 0},
        {"in a high cell", {{1, kHelm}, {27, ride}}, ride},
        {"in the first cell", {{0, ride}}, ride},
    };
    for (const Case& c : cases) {
        Container().ClearEquipment();
        Container().ClearBag();
        for (const auto& [cell, id] : c.m_kWorn) {
            Container().StoreEquipment(New(id), cell);
        }
        // Here the riding item lies in the bag alone, which shows that the search is limited to
        // equipment. An answer of 0 means none is worn.
        if (c.m_kWorn.empty()) {
            PutInBag(0, ride);
        }
        EXPECT_EQ(Container().GetRideItemId(), c.m_usExpected) << c.m_pcName;
    }
}

TEST_F(ItemContainerTest, CostumePiecesMustFitTheWornItems) {
    const ItemInfo bow = GetItemInfo(kBow);
    const ItemInfo mace = GetItemInfo(kMace);
    const ItemInfo costumeBow = GetItemInfo(kCostumeBow);
    const ItemInfo costumeShield = GetItemInfo(kCostumeShield);
    const ItemInfo shield = GetItemInfo(kShield);
    EXPECT_TRUE(Container().CanEquipBesideCostume(mace)); // no costume worn
    // The costume bow has weapon kind 2 and style 1. The bow matches both; the mace, kind 13 and
    // style 0, does not. The helm also has style 0 and still passes, so style does not matter for
    // all item classes.
    Container().StoreEquipment(New(kCostumeBow), 13);
    EXPECT_TRUE(Container().CanEquipBesideCostume(bow));
    EXPECT_FALSE(Container().CanEquipBesideCostume(mace));
    EXPECT_FALSE(Container().CanEquipBesideCostume(shield)); // style 0 beside style 1
    EXPECT_TRUE(Container().CanEquipBesideCostume(GetItemInfo(kHelm)));
    // From here the check runs the other way: the costume piece is the candidate and the worn item
    // decides.
    Container().ClearEquipment();
    Container().StoreEquipment(New(kMace, std::vector<std::uint8_t>(65, 0)), 12);
    EXPECT_FALSE(Container().CanEquipBesideCostume(costumeBow));
    Container().StoreEquipment(New(kBow, std::vector<std::uint8_t>(65, 0)), 12);
    EXPECT_TRUE(Container().CanEquipBesideCostume(costumeBow));
    // A costume shield needs a shield (or nothing) in slot 10.
    EXPECT_TRUE(Container().CanEquipBesideCostume(costumeShield));
    // Slot 10 now holds something that is not a shield, which is refused, unlike the empty slot
    // before.
    Container().StoreEquipment(New(kHelm), 10);
    EXPECT_FALSE(Container().CanEquipBesideCostume(costumeShield));
    EXPECT_FALSE(Container().CanEquipBesideCostume(ItemInfo()));
}

TEST_F(ItemContainerTest, EquipAndUnequipMoveBetweenBagAndEquipment) {
    PutInBag(5, kHelm);
    Item* helm = Container().GetBagItem(5);
    EXPECT_TRUE(Container().EquipFromBag(5));
    EXPECT_EQ(Container().GetEquipItem(1), helm);
    EXPECT_FALSE(Container().IsBagSlotUsed(5));
    // Unequipping takes the first free bag slot, 0, and does not go back to slot 5. The same
    // object moves both ways; no copy is made.
    EXPECT_TRUE(Container().UnequipToBag(1));
    EXPECT_EQ(Container().GetBagItem(0), helm);
    PutInBag(6, kRing); // item type 1
    EXPECT_FALSE(Container().EquipFromBag(6));
    PutInBag(7, kClassItem + 6); // worn in slot 255: refused
    EXPECT_FALSE(Container().EquipFromBag(7));
    EXPECT_FALSE(Container().EquipFromBag(144));
    EXPECT_FALSE(Container().UnequipToBag(30));
}

TEST_F(ItemContainerTest, CountersOfTheItemPageAndKind15) {
    Container().StoreSecondArray(New(kClassItem + 0, {1}), 3);
    Container().StoreSecondArray(New(kClassItem + 0, {1}), 4);
    // Storing null empties slot 3, so the counter must go down again: 2 - 1 = 1.
    Container().StoreSecondArray(nullptr, 3);
    EXPECT_EQ(Container().GetItemPageCount(), 1);
    Container().StoreItem(ItemLocation::kKind15, New(kClassItem + 0), 0);
    // Both stores name slot 0 and both count, so this counter does not tell how many different
    // slots were named.
    Container().StoreItem(ItemLocation::kKind15, New(kClassItem + 0), 0);
    EXPECT_EQ(Container().GetKind15Count(), 2);
    Container().ClearKind15();
    Container().ClearItemPage();
    EXPECT_EQ(Container().GetKind15Count(), 0);
    EXPECT_EQ(Container().GetItemPageCount(), 0);
}

TEST_F(ItemContainerTest, MiniHouseIdAndSound) {
    ZrnWriter houses(MiniHouseTable::kTableId);
    // The item row and this row have just the name in common, so the name leads from the stored
    // house item to id 3 and its sound. Without a house the answers are id 0 and a default sound.
    houses.AddRow(ZrnRowBuilder(100).U16(0, 3).Text(2, 32, "House").Text(34, 32, "SFX_House"));
    m_kRoot.Write("ResSystem/MiniHouse.zrn", houses);
    ASSERT_TRUE(MiniHouseTable::Load("ResSystem\\MiniHouse.zrn"));
    EXPECT_EQ(Container().GetMiniHouseId(), 0u);
    EXPECT_STREQ(Container().GetMiniHouseSound(), "SFX_LearnSkill");
    Container().StoreItem(ItemLocation::kMiniHouse, New(kHouse), 0);
    EXPECT_EQ(Container().GetMiniHouseId(), 3u);
    EXPECT_STREQ(Container().GetMiniHouseSound(), "SFX_House");
}

TEST_F(ItemContainerTest, FurnitureByHandleAndKind) {
    std::vector<std::uint8_t> bytes(36, 0);
    bytes[1] = 0x21;
    Container().StoreFurniture(ItemLocation::kFurnitureRoom14, 97, New(kClassItem + 9, bytes));
    // Slot 97 is accepted and 98 is past the end. The refused item stays with the caller, so a
    // NiPointer holds it.
    NiPointer<Item> refused = New(kClassItem + 9);
    EXPECT_FALSE(Container().StoreFurniture(ItemLocation::kFurnitureRoom14, 98, refused));
    EXPECT_FALSE(Container().StoreFurniture(ItemLocation::kBag, 0, nullptr));
    EXPECT_EQ(Container().FindFurnitureByHandle(0x21),
              Container().GetItemByKind(ItemLocation::kFurnitureRoom14, 97));
    Container().RemoveFurniture(ItemLocation::kFurnitureRoom14, 97);
    EXPECT_EQ(Container().FindFurnitureByHandle(0x21), nullptr);
}

TEST_F(ItemContainerTest, ItemUseRequestWaitsForItsAnswer) {
    std::vector<std::vector<std::uint8_t>> sent;
    // The hook records department and command, then the body. It captures a local vector by
    // reference, so it must be removed before the test ends, which the fresh DataServices below
    // does.
    GetDataServices().m_kSendToZone = [&](std::uint8_t department, std::uint8_t command,
                                          const std::uint8_t* body, std::size_t size) {
        sent.push_back({department, command});
        sent.back().insert(sent.back().end(), body, body + size);
    };
    EXPECT_TRUE(Container().SendItemUseRequest(0x1234));
    // A second request is refused until the pending state is cleared, and nothing goes out for it:
    // three calls leave two messages.
    EXPECT_FALSE(Container().SendItemUseRequest(0x1234));
    Container().ClearItemUsePending();
    EXPECT_TRUE(Container().SendItemUseRequest(5));
    Container().ClearItemUsePending();
    GetDataServices() = DataServices();
    ASSERT_EQ(sent.size(), 2u);
    // The body is 0x1234 with its low byte first, 34 12.
    EXPECT_EQ(sent[0], (std::vector<std::uint8_t>{12, 9, 0x34, 0x12}));
}

} // namespace
