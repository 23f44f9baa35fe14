/*
 * Tests what an item reads from and writes to its record, class by class. Make wraps an id and
 * attribute bytes in a record and lets the factory choose the subclass, so a check runs from raw
 * bytes through the factory to a getter. Attribute offset a is record offset a + 2, because the id
 * comes first. Ramp gives bytes that differ by position, which lets a test tell from the value
 * which offset was read. The last two tests skip the factory and check the item row, expiry time
 * and option block directly.
 */
#include "data/ItemClasses.h"
#include "data/ItemFactory.h"
#include "tests/data/ItemTestTables.h"

#include <gtest/gtest.h>

namespace {

using ItemTest = ItemTablesTest;

// Returns null where the factory makes no item, as for class 32, so loops must leave that class
// out before using the result.
NiPointer<Item> Make(std::uint16_t id, const std::vector<std::uint8_t>& attributes = {}) {
    const ItemRecord record = MakeRecord(id, attributes);
    return ItemFactory::CreateFromInfo(&record);
}

// Attribute bytes 0, 1, 2, ... so that every field reads a distinct value.
std::vector<std::uint8_t> Ramp() {
    std::vector<std::uint8_t> bytes(ItemRecord::kAttributeSize);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Offset a holds a + 1, so even offset 0 reads 1 and cannot pass for an unset field.
        bytes[i] = static_cast<std::uint8_t>(i + 1);
    }
    return bytes;
}

// One row of expected results for a class. The record size counts the two id bytes, and for
// classes 4 to 8 and 38 also the room for eight options: class 5 gives 2 + 65 + 24 = 91.
struct ClassCase {
    std::uint8_t m_ucClass;
    std::uint32_t m_uiRecordSize;
    int m_iCountWidth; // 0: no count field (count 1)
    bool m_bSettable;
};

// Class 32 is left out and checked on its own after the loop. Classes 13 and 15 to 18 report size
// 0.
const ClassCase kClassCases[] = {
    {0, 3, 1, true},   {1, 4, 2, true},   {2, 6, 4, true},   {3, 4, 2, true},   {4, 64, 0, false},
    {5, 91, 0, false}, {6, 39, 0, false}, {7, 39, 0, false}, {8, 39, 0, false}, {9, 38, 0, false},
    {10, 10, 0, false}, {11, 3, 0, false}, {12, 3, 1, true}, {13, 0, 0, false}, {14, 3, 1, false},
    {15, 0, 0, false}, {16, 0, 0, false}, {17, 0, 0, false}, {18, 0, 0, false}, {19, 3, 1, false},
    {20, 3, 1, false}, {21, 4, 2, false}, {22, 3, 1, false}, {23, 21, 0, false}, {24, 6, 0, false},
    {25, 3, 1, false}, {26, 6, 0, false}, {27, 6, 0, false}, {28, 3, 0, false}, {29, 14, 0, false},
    {30, 11, 0, false}, {31, 7, 0, false}, {33, 3, 1, true}, {34, 3, 1, true}, {35, 4, 2, true},
    {36, 28, 0, false}, {37, 6, 0, false}, {38, 39, 0, false},
};

TEST_F(ItemTest, EveryClassHasItsRecordSizeAndCountField) {
    LoadItems();
    for (const ClassCase& c : kClassCases) {
        SCOPED_TRACE(int(c.m_ucClass));
        // The first byte is above 127, so a signed read would show as a wrong count. The same four
        // bytes read as 200, 0x01C8 or 0x030201C8 by width.
        NiPointer<Item> item = Make(kClassItem + c.m_ucClass, {0xC8, 0x01, 0x02, 0x03});
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemClass(), c.m_ucClass);
        EXPECT_EQ(item->GetRecordSize(), c.m_uiRecordSize);
        const std::uint32_t expected = c.m_iCountWidth == 1   ? 0xC8u
                                       : c.m_iCountWidth == 2 ? 0x01C8u
                                       : c.m_iCountWidth == 4 ? 0x030201C8u
                                                              : 1u;
        EXPECT_EQ(item->GetCount(), expected);
        EXPECT_EQ(item->IsStacked(), expected > 1);
        item->SetCount(7);
        EXPECT_EQ(item->GetCount(), c.m_bSettable ? 7u : expected);
        // Record byte 3 is the second count byte in the wider classes, but lies outside a one-byte
        // count, where the 0x01 must survive.
        if (c.m_bSettable) {
            // The 8-bit count is widened: the field's higher bytes become 0.
            EXPECT_EQ(item->GetRecord().m_aucBytes[3], c.m_iCountWidth > 1 ? 0 : 0x01);
        }
    }
    // Class 32 has no subclass: no item is made.
    const ItemRecord record = MakeRecord(kClassItem + 32);
    EXPECT_EQ(ItemFactory::CreateFromInfo(&record), nullptr);
}

TEST_F(ItemTest, BelongStateByClass) {
    LoadItems();
    const std::vector<std::uint8_t> bytes = Ramp();
    // Builds the expected value low byte first: word(3) takes 4, 5, 6, 7 and gives 0x07060504.
    auto word = [&](std::size_t a) {
        return static_cast<std::uint32_t>(bytes[a] | bytes[a + 1] << 8 | bytes[a + 2] << 16 |
                                          bytes[a + 3] << 24);
    };
    for (std::uint8_t c = 0; c <= 38; ++c) {
        if (c == 32) {
            continue;
        }
        NiPointer<Item> item = Make(kClassItem + c, bytes);
        std::uint32_t expected = 0;
        // The field moves with the class: offset 3 for 5 to 8, 4 for 4 and 10, 8 for 23. The
        // remaining classes must answer 0 although their bytes are not zero.
        if (c >= 5 && c <= 8) {
            expected = word(3);
        } else if (c == 4 || c == 10) {
            expected = word(4);
        } else if (c == 23) {
            expected = word(8);
        }
        EXPECT_EQ(Item::GetBelongState(item), expected) << int(c);
    }
    EXPECT_EQ(Item::GetBelongState(nullptr), 0u);
}

TEST_F(ItemTest, EquipmentFieldsLieAtTheirClassOffsets) {
    LoadItems();
    const std::vector<std::uint8_t> bytes = Ramp();
    // {class, upgrade, expiry, change count, random options}; record offset = 2 + a.
    const struct {
        std::uint8_t m_ucClass;
        std::size_t m_uiUpgrade, m_uiExpiry, m_uiChange, m_uiRandom;
    } cases[] = {{4, 8, 0, 36, 37},  {5, 0, 59, 63, 64}, {6, 0, 7, 11, 12},
                 {7, 0, 7, 11, 12},  {8, 0, 7, 11, 12},  {38, 8, 0, 11, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.m_ucClass));
        NiPointer<Item> item = Make(kClassItem + c.m_ucClass, bytes);
        const std::uint8_t* record = item->GetRecord().m_aucBytes;
        EXPECT_EQ(item->GetUpgradeLevel(), bytes[c.m_uiUpgrade]);
        // Compares addresses, so the getter must point into the item's own record, not at a copy.
        // For class 5 that is record offset 2 + 59 = 61.
        EXPECT_EQ(item->GetExpiryTime(), record + 2 + c.m_uiExpiry);
        EXPECT_EQ(item->GetRandomOptionChangeCount(), bytes[c.m_uiChange]);
        EXPECT_EQ(item->GetRandomOptions(), record + 2 + c.m_uiRandom);
        EXPECT_EQ(item->GetBaseOptions(), c.m_ucClass == 4 ? record + 13 : nullptr);
        EXPECT_EQ(item->GetRidingUpgradeLevel(), 0u);
    }
    // Riding: its level only through the riding query.
    NiPointer<Item> riding = Make(kClassItem + 23, bytes);
    EXPECT_EQ(riding->GetUpgradeLevel(), 0u);
    // Attribute 16 of the ramp, so 17; the plain upgrade query stays 0 for this class.
    EXPECT_EQ(riding->GetRidingUpgradeLevel(), bytes[16]);
    EXPECT_EQ(riding->GetExpiryTime(), riding->GetRecord().m_aucBytes + 4);
    // Expiry at attribute 0: decoration, house skin, charged action; none for a lot.
    for (std::uint8_t c : {10, 18, 27}) {
        NiPointer<Item> item = Make(kClassItem + c, bytes);
        EXPECT_EQ(item->GetExpiryTime(), item->GetRecord().m_aucBytes + 2) << int(c);
    }
    EXPECT_FALSE(Make(kClassItem + 0, bytes)->ReadExpiryTime().has_value());
}

TEST_F(ItemTest, CardsPetsCapsulesAndFurniture) {
    LoadItems();
    NiPointer<Item> sealed = Make(kClassItem + 30, {0x11, 0x22, 0x33, 0x44, 0x05, 0x06, 0x07, 0x08, 0x09});
    // Serial in bytes 0 to 3, value in 4 and 5, grade in 6, second value in 7 and 8, low byte
    // first. The open card below has its grade right after the serial, at 4, and no value, so that
    // reads 0.
    EXPECT_EQ(sealed->GetCardSerial(), 0x44332211u);
    EXPECT_EQ(sealed->GetCardValue(), 0x0605u);
    EXPECT_EQ(sealed->GetCardGrade(), 0x07u);
    EXPECT_EQ(sealed->GetCardValue2(), 0x0908u);
    NiPointer<Item> open = Make(kClassItem + 31, {0x11, 0x22, 0x33, 0x44, 0x05});
    EXPECT_EQ(open->GetCardSerial(), 0x44332211u);
    EXPECT_EQ(open->GetCardGrade(), 0x05u);
    EXPECT_EQ(open->GetCardValue(), 0u);

    std::vector<std::uint8_t> petBytes(26, 0);
    petBytes[4] = 0x2A;
    petBytes[25] = 1;
    NiPointer<Item> pet = Make(kClassItem + 36, petBytes);
    auto& petItem = static_cast<ItemPet&>(*pet);
    EXPECT_EQ(petItem.GetPetValue(), 0x2Au);
    EXPECT_EQ(petItem.GetPetData(), pet->GetRecord().m_aucBytes + 10);
    EXPECT_TRUE(petItem.IsPetFlagSet());
    NiPointer<Item> capsule = Make(kClassItem + 29);
    EXPECT_EQ(static_cast<ItemCapsule&>(*capsule).GetCapsuleData(),
              capsule->GetRecord().m_aucBytes + 10);

    std::vector<std::uint8_t> furnitureBytes(36, 0);
    furnitureBytes[0] = 1;
    furnitureBytes[1] = 0x34;
    furnitureBytes[2] = 0x12;
    const float x = 12.5f;
    // Offset 7 is not aligned for a float, so the bytes are copied instead of written through a
    // float pointer.
    std::memcpy(&furnitureBytes[7], &x, sizeof(x));
    furnitureBytes[27] = 9;
    NiPointer<Item> furniture = Make(kClassItem + 9, furnitureBytes);
    auto& f = static_cast<ItemFurniture&>(*furniture);
    EXPECT_TRUE(f.IsPlaced());
    EXPECT_EQ(f.GetFurnitureHandle(), 0x1234u);
    EXPECT_FLOAT_EQ(f.GetPositionX(), 12.5f);
    EXPECT_EQ(f.GetPlacementValue(), 9u);
}

TEST_F(ItemTest, WeaponSocketsAndLicences) {
    LoadItems();
    // Licences start at 7 and take six bytes, a 16-bit mob id and a 32-bit counter, so the second
    // starts at 13. Socket values lie three bytes apart from 50, and their count is at 57.
    std::vector<std::uint8_t> bytes(65, 0);
    bytes[7] = 0x01; // licence 0: mob 1, counter 0xF0000005
    bytes[9] = 0x05;
    bytes[12] = 0xF0;
    bytes[13] = 0xFF; // licence 1: none
    bytes[14] = 0xFF;
    std::memcpy(&bytes[27], "Maker", 5);
    bytes[50] = 0x11; // socket 0 value
    bytes[53] = 0x22; // socket 1 value
    bytes[56] = 0x33; // socket 2 value
    bytes[57] = 2;    // two sockets
    NiPointer<Item> item = Make(kClassItem + 5, bytes);
    auto& weapon = static_cast<ItemWeapon&>(*item);
    EXPECT_EQ(weapon.GetSocketValue(0), 0x11);
    EXPECT_EQ(weapon.GetSocketValue(1), 0x22);
    EXPECT_EQ(weapon.GetSocketValue(2), 0); // past the socket count
    // A write past the socket count must leave the byte alone, though the record has room for it.
    weapon.SetSocketValue(2, 0x44);
    EXPECT_EQ(weapon.GetRecord().m_aucBytes[2 + 56], 0x33);
    weapon.SetSocketValue(1, 0x55);
    EXPECT_EQ(weapon.GetSocketValue(1), 0x55);
    EXPECT_EQ(weapon.GetLicenceMobId(0), 1u);
    EXPECT_EQ(weapon.GetLicenceKillCount(0), 5u);
    EXPECT_EQ(weapon.GetLicenceMobId(1), ItemWeapon::kNoLicence);
    // The kill count is just the low part of the counter: setting 6 keeps the 0xF at the top.
    weapon.SetLicenceKillCount(0, 6);
    EXPECT_EQ(weapon.GetLicenceCounter(0), 0xF0000006u);
    EXPECT_EQ(weapon.GetMakerName(), "Maker");

    // A socket count beyond the three sockets never reaches other fields.
    bytes[57] = 200;
    NiPointer<Item> many = Make(kClassItem + 5, bytes);
    // Index 3 would fall at 50 + 3 * 3 = 59, where the expiry time begins, so the limit of three
    // holds whatever count the record claims.
    EXPECT_EQ(static_cast<ItemWeapon&>(*many).GetSocketValue(3), 0);
    EXPECT_EQ(static_cast<ItemWeapon&>(*many).GetSocketValue(150), 0);
}

TEST_F(ItemTest, CostumeMaximumDurabilityComesFromItsChargedEffect) {
    std::vector<ItemRowSpec> rows = OneItemOfEveryClass();
    rows[26].m_kIndexName = "CostumeSword";
    rows[37].m_kIndexName = "CostumeGuard";
    LoadItems(rows);
    // An item finds its effect row through the shared index name. Kind 28 gives the sword
    // 0x00010200, whose low 16 bits are 0x0200 = 512; kind 27 on the guard's row does not count as
    // durability.
    LoadChargedEffects({{1, "CostumeSword", 28, 0x00010200}, {2, "CostumeGuard", 27, 300}});
    NiPointer<Item> sword = Make(kClassItem + 26, {0x64, 0, 0, 0});
    auto& costume = static_cast<ItemCostumeWeapon&>(*sword);
    EXPECT_EQ(costume.GetMaxDurability(), 0x0200u); // the row's 16-bit value
    EXPECT_EQ(costume.GetDurability(), 100u);
    costume.SetDurability(40);
    EXPECT_EQ(costume.GetDurability(), 40u);
    // A row of another kind gives no maximum.
    NiPointer<Item> guard = Make(kClassItem + 37);
    EXPECT_EQ(static_cast<ItemCostumeShield&>(*guard).GetMaxDurability(), 0u);
}

TEST_F(ItemTest, SameKindNeedsSameIdAndTypeByte) {
    std::vector<ItemRowSpec> rows = OneItemOfEveryClass();
    // Both types have the low byte 0x05, so the ids alone tell the two rows apart.
    rows[0].m_uiItemType = 0x0105;
    rows[1].m_uiItemType = 0x0205;
    LoadItems(rows);
    NiPointer<Item> a = Make(kClassItem + 0, {3});
    NiPointer<Item> b = Make(kClassItem + 0, {9});
    NiPointer<Item> c = Make(kClassItem + 1, {3});
    EXPECT_TRUE(a->IsSameKind(b));
    EXPECT_FALSE(a->IsSameKind(c)); // same type byte, other id
    EXPECT_FALSE(a->IsSameKind(nullptr));
    EXPECT_EQ(a->GetMaxStack(), 99u);
    // An item whose id has no row (made directly) never matches.
    NiPointer<Item> orphan = new ItemByteLot(MakeRecord(999));
    // Without a row there is no type byte to compare, so the item does not even match itself, and
    // its maximum stack is 0.
    EXPECT_FALSE(orphan->GetInfo());
    EXPECT_FALSE(orphan->IsSameKind(orphan));
    EXPECT_EQ(orphan->GetMaxStack(), 0u);
}

TEST(ItemInfoRowTest, HowAnItemIsUsedAndWhoMayUseItAreTwoFields) {
    // The item-use class (a repair kit, 2) and the class rule (UseClassTypeInfo row 5) of
    // one row, written where the table keeps them.
    std::vector<std::uint8_t> row(400, 0);
    const auto put = [&row](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            row[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    };
    put(195, 2);
    put(ItemInfo::kUseClassTypeIdOffset, 5);
    const ItemInfo info(row.data(), static_cast<std::uint32_t>(row.size()));
    EXPECT_EQ(info.GetUseClass(), 2u);
    EXPECT_EQ(info.GetUseClassTypeId(), 5u);
    EXPECT_EQ(ItemInfo::kUseClassTypeIdOffset, 207u);
    // A row too short for the field reads 0.
    const ItemInfo cut(row.data(), 200);
    // The field would end at 207 + 4 = 211, past the 200 bytes given.
    EXPECT_EQ(cut.GetUseClassTypeId(), 0u);
}

TEST(ItemEncodingTest, ExpiryTimeAndOptionBlocks) {
    const std::uint32_t word = ItemExpiryTime::Encode(2012, 7, 31, 23, 59);
    EXPECT_EQ(FormatItemExpiryTime(word), "2012-07-31 23:59");
    const ItemExpiryTime time = ItemExpiryTime::Decode(word);
    EXPECT_EQ(time.m_iYear, 2012);
    EXPECT_EQ(time.m_iMinute, 59);

    // Head 0x07 is the flag plus a count of 3. Entries are a kind byte and a 16-bit value, low
    // byte first, so entry 1 is kind 2 with 0x78, 0x56, or 0x5678.
    const std::uint8_t block[] = {0x07, 1, 0x34, 0x12, 2, 0x78, 0x56, 3, 0x01, 0x00};
    const ItemOptionBlock options(block);
    EXPECT_TRUE(options.IsListed());
    EXPECT_EQ(options.GetCount(), 3);
    EXPECT_EQ(options.GetKind(1), 2);
    EXPECT_EQ(options.GetValue(1), 0x5678u);
    EXPECT_EQ(options.GetKind(3), 0); // past the count
    // The head announces 127 entries but the array holds eight, so the count must be capped before
    // entries are read.
    std::uint8_t huge[1 + 3 * 8] = {0xFF};
    EXPECT_EQ(ItemOptionBlock(huge).GetCount(), ItemOptionBlock::kMaxEntries);
    EXPECT_EQ(ItemOptionBlock().GetCount(), 0);
}

} // namespace
