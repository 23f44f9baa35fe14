#pragma once
// The item classes: one Item subclass per class number of ItemInfo.zrn (class 32 has
// none). Attribute offsets below count from the first attribute byte.
//
//   class  subclass                 block        record  count
//   0      ItemByteLot              1            3       byte, settable
//   1      ItemWordLot              2            4       u16, settable
//   2      ItemDwrdLot              4            6       u32, settable
//   3      ItemQuest                2            4       u16, settable
//   4      ItemAmulet               38 + 3n      64
//   5      ItemWeapon               65 + 3n      91
//   6-8    ItemArmor/Shield/Boot    13 + 3n      39
//   9      ItemFurniture            36           38
//   10     ItemDecoration           8            10
//   11     ItemSkillScroll          1 (skipped)  3
//   12     ItemRecallScroll         1            3       byte, settable
//   13     ItemBind                 1 + 10n      0
//   14     ItemUpgradeSource        1            3       byte
//   15     ItemChest                1 + 8n       0
//   16     ItemWeaponTitleLicense   1 (skipped)  0
//   17     ItemKQ                   0            0
//   18     ItemHouseSkin            4            0
//   19/20  ItemUpRed/ItemUpBlue     1            3       byte
//   21     ItemKQStep               2            4       u16
//   22     ItemFeed                 1            3       byte
//   23     ItemRiding               19           21
//   24     ItemAmount               4            6
//   25     ItemUpGold               1            3       byte
//   26     ItemCostumeWeapon        4            6
//   27     ItemChargedAction        4            6
//   28     ItemGBCoin               1 (skipped)  3
//   29     ItemCapsule              12           14
//   30     ItemCollectCloseCard     9            11
//   31     ItemCollectOpenCard      5            7
//   33     ItemNoEffect             1            3       byte, settable
//   34     ItemEnchant              1            3       byte, settable
//   35     ItemActiveskill          2            4       u16, settable
//   36     ItemPet                  26           28
//   37     ItemCostumeShield        4            6
//   38     ItemBracelet             13 + 3n      39

#include "data/Item.h"

// Classes that only name themselves.
template <std::uint8_t Class, std::uint32_t RecordSize> class ItemOfClass : public Item {
public:
    using Item::Item;
    std::uint8_t GetItemClass() const override { return Class; }
    std::uint32_t GetRecordSize() const override { return RecordSize; }
};

// Classes whose block is a stack count of type Count at offset 0; SetCount writes it only
// when Settable.
template <std::uint8_t Class, class Count, bool Settable, std::uint32_t RecordSize>
class ItemStackOf : public ItemOfClass<Class, RecordSize> {
public:
    using ItemOfClass<Class, RecordSize>::ItemOfClass;
    std::uint32_t GetCount() const override {
        if constexpr (sizeof(Count) == 1) {
            return this->AttrU8(0);
        } else if constexpr (sizeof(Count) == 2) {
            return this->AttrU16(0);
        } else {
            return this->AttrU32(0);
        }
    }
    void SetCount(std::uint8_t count) override {
        if constexpr (!Settable) {
            return;
        } else if constexpr (sizeof(Count) == 1) {
            this->SetAttrU8(0, count);
        } else if constexpr (sizeof(Count) == 2) {
            this->SetAttrU16(0, count);
        } else {
            this->SetAttrU32(0, count);
        }
    }
};

// Classes with an expiry time word at attribute Expiry.
template <std::uint8_t Class, std::uint32_t RecordSize, std::size_t Expiry>
class ItemWithExpiry : public ItemOfClass<Class, RecordSize> {
public:
    using ItemOfClass<Class, RecordSize>::ItemOfClass;
    const std::uint8_t* GetExpiryTime() const override { return this->Attribute(Expiry); }
};

// Worn items with an upgrade level, an expiry time, a random-option change count and a
// random-option block (head at RandomOptions, entries after it).
template <std::uint8_t Class, std::uint32_t RecordSize, std::size_t Upgrade, std::size_t Expiry,
          std::size_t ChangeCount, std::size_t RandomOptions>
class ItemEquipment : public ItemOfClass<Class, RecordSize> {
public:
    static constexpr std::size_t kRandomOptionOffset = RandomOptions;
    using ItemOfClass<Class, RecordSize>::ItemOfClass;
    std::uint32_t GetUpgradeLevel() const override { return this->AttrU8(Upgrade); }
    const std::uint8_t* GetExpiryTime() const override { return this->Attribute(Expiry); }
    const std::uint8_t* GetRandomOptions() const override { return this->Attribute(RandomOptions); }
    std::uint8_t GetRandomOptionChangeCount() const override { return this->AttrU8(ChangeCount); }
};

class ItemByteLot : public ItemStackOf<0, std::uint8_t, true, 3> {
    using ItemStackOf::ItemStackOf;
};
class ItemWordLot : public ItemStackOf<1, std::uint16_t, true, 4> {
    using ItemStackOf::ItemStackOf;
};
class ItemDwrdLot : public ItemStackOf<2, std::uint32_t, true, 6> {
    using ItemStackOf::ItemStackOf;
};
class ItemQuest : public ItemStackOf<3, std::uint16_t, true, 4> {
    using ItemStackOf::ItemStackOf;
};

// Amulet: 0 expiry, 4 belong state, 8 upgrade level, 11 base-option block (head and
// eight entries), 36 random-option change count, 37 random-option block.
class ItemAmulet : public ItemEquipment<4, 64, 8, 0, 36, 37> {
public:
    using ItemEquipment::ItemEquipment;
    const std::uint8_t* GetBaseOptions() const override { return Attribute(11); }
};

// Weapon: 0 upgrade level, 3 belong state, 7/13/19 three licences {u16 mob id (0xFFFF
// none), u32 kill counter whose bits 0-27 count}, 27 maker's name (20 characters and a
// terminator), 48/51/54 three gem sockets {u16 gem id (0xFFFF empty), byte value}, 57
// socket count, 58 socket flag, 59 expiry, 63 random-option change count, 64 random
// options.
class ItemWeapon : public ItemEquipment<5, 91, 0, 59, 63, 64> {
public:
    static constexpr int kLicenceCount = 3;
    static constexpr int kSocketCount = 3;
    static constexpr std::uint32_t kLicenceCountMask = 0x0FFFFFFF;
    static constexpr std::uint16_t kNoLicence = 0xFFFF;

    using ItemEquipment::ItemEquipment;

    // The value byte of socket i when i is below the socket count (and one of the three
    // sockets); else 0.
    virtual std::uint8_t GetSocketValue(std::uint8_t i) const;
    // Stores it under the same bound; other i are ignored.
    virtual void SetSocketValue(std::uint8_t i, std::uint8_t value);

    std::uint8_t GetSocketCount() const { return AttrU8(57); }
    std::uint8_t GetSocketFlag() const { return AttrU8(58); }
    // Gem item id of socket i (0-2); 0xFFFF for an empty socket or another i.
    std::uint16_t GetSocketGemId(int i) const;

    // Mob id of licence i (0-2); 0xFFFF (none) for another i.
    std::uint16_t GetLicenceMobId(int i) const;
    // The whole counter word of licence i, and its count (bits 0-27).
    std::uint32_t GetLicenceCounter(int i) const;
    std::uint32_t GetLicenceKillCount(int i) const {
        return GetLicenceCounter(i) & kLicenceCountMask;
    }
    // Writes the count into bits 0-27, keeping bits 28-31.
    void SetLicenceKillCount(int i, std::uint32_t count);
    void SetLicenceMobId(int i, std::uint16_t mobId);
    // The maker's name; the title window shows it beside the licences.
    std::string_view GetMakerName() const;

private:
    static std::size_t LicenceOffset(int i) { return 7 + 6 * static_cast<std::size_t>(i); }
};

// Armour, shield, boot: 0 upgrade level, 3 belong state, 7 expiry, 11 random-option
// change count, 12 random options.
class ItemArmor : public ItemEquipment<6, 39, 0, 7, 11, 12> {
    using ItemEquipment::ItemEquipment;
};
class ItemShield : public ItemEquipment<7, 39, 0, 7, 11, 12> {
    using ItemEquipment::ItemEquipment;
};
class ItemBoot : public ItemEquipment<8, 39, 0, 7, 11, 12> {
    using ItemEquipment::ItemEquipment;
};
// Bracelet: the armour's block size in its own order: 0 expiry, 8 upgrade level, 11
// random-option change count, 12 random options. It has no belong state.
class ItemBracelet : public ItemEquipment<38, 39, 8, 0, 11, 12> {
    using ItemEquipment::ItemEquipment;
};

// Furniture: 0 flags (bit 0: placed in the room), 1 u16 furniture handle, 7/11/15 f32
// position, 19 f32 angle, 27 byte placement value.
class ItemFurniture : public ItemOfClass<9, 38> {
public:
    using ItemOfClass::ItemOfClass;
    bool IsPlaced() const { return (AttrU8(0) & 1) != 0; }
    std::uint16_t GetFurnitureHandle() const { return AttrU16(1); }
    float GetPositionX() const { return AttrF32(7); }
    float GetPositionY() const { return AttrF32(11); }
    float GetPositionZ() const { return AttrF32(15); }
    float GetAngle() const { return AttrF32(19); }
    std::uint8_t GetPlacementValue() const { return AttrU8(27); }
};

// Decoration: 0 expiry, 4 belong state.
class ItemDecoration : public ItemWithExpiry<10, 10, 0> {
    using ItemWithExpiry::ItemWithExpiry;
};
class ItemSkillScroll : public ItemOfClass<11, 3> {
    using ItemOfClass::ItemOfClass;
};
class ItemRecallScroll : public ItemStackOf<12, std::uint8_t, true, 3> {
    using ItemStackOf::ItemStackOf;
};

// Bind: 0 entry count, then entries of 10 bytes (at most 10 in the record).
class ItemBind : public ItemOfClass<13, 0> {
public:
    static constexpr int kMaxEntries = 10;
    static constexpr std::size_t kEntrySize = 10;
    using ItemOfClass::ItemOfClass;
    int GetEntryCount() const;
    // Entry i's bytes; null past the count.
    const std::uint8_t* GetEntry(int i) const;
};

class ItemUpgradeSource : public ItemStackOf<14, std::uint8_t, false, 3> {
    using ItemStackOf::ItemStackOf;
};

// Chest: 0 head (bits 0-3 entry count, bits 4-7 kept), then entries of 8 bytes (at most
// 12 in the record).
class ItemChest : public ItemOfClass<15, 0> {
public:
    static constexpr int kMaxEntries = 12;
    static constexpr std::size_t kEntrySize = 8;
    using ItemOfClass::ItemOfClass;
    int GetEntryCount() const;
    const std::uint8_t* GetEntry(int i) const;
};

class ItemWeaponTitleLicense : public ItemOfClass<16, 0> {
    using ItemOfClass::ItemOfClass;
};
class ItemKQ : public ItemOfClass<17, 0> {
    using ItemOfClass::ItemOfClass;
};
class ItemHouseSkin : public ItemWithExpiry<18, 0, 0> {
    using ItemWithExpiry::ItemWithExpiry;
};
class ItemUpRed : public ItemStackOf<19, std::uint8_t, false, 3> {
    using ItemStackOf::ItemStackOf;
};
class ItemUpBlue : public ItemStackOf<20, std::uint8_t, false, 3> {
    using ItemStackOf::ItemStackOf;
};
class ItemKQStep : public ItemStackOf<21, std::uint16_t, false, 4> {
    using ItemStackOf::ItemStackOf;
};
class ItemFeed : public ItemStackOf<22, std::uint8_t, false, 3> {
    using ItemStackOf::ItemStackOf;
};

// Riding: 2 expiry, 8 belong state, 16 riding upgrade level.
class ItemRiding : public ItemWithExpiry<23, 21, 2> {
public:
    using ItemWithExpiry::ItemWithExpiry;
    std::uint32_t GetRidingUpgradeLevel() const override { return AttrU8(16); }
};

class ItemAmount : public ItemOfClass<24, 6> {
public:
    using ItemOfClass::ItemOfClass;
    std::uint32_t GetAmount() const { return AttrU32(0); }
};

class ItemUpGold : public ItemStackOf<25, std::uint8_t, false, 3> {
    using ItemStackOf::ItemStackOf;
};

// Costume weapon and costume shield: 0 remaining durability; the maximum comes from the
// charged-effect row of the item's index name (kind 28), set by InitMaxDurability.
template <std::uint8_t Class> class ItemCostume : public ItemOfClass<Class, 6> {
public:
    using ItemOfClass<Class, 6>::ItemOfClass;
    virtual std::uint32_t GetDurability() const { return this->AttrU32(0); }
    virtual void SetDurability(std::uint32_t value) { this->SetAttrU32(0, value); }
    virtual std::uint32_t GetMaxDurability() const { return m_uiMaxDurability; }
    virtual void InitMaxDurability();

protected:
    std::uint32_t m_uiMaxDurability = 0;
};
class ItemCostumeWeapon : public ItemCostume<26> {
    using ItemCostume::ItemCostume;
};
class ItemCostumeShield : public ItemCostume<37> {
    using ItemCostume::ItemCostume;
};
extern template class ItemCostume<26>;
extern template class ItemCostume<37>;

class ItemChargedAction : public ItemWithExpiry<27, 6, 0> {
    using ItemWithExpiry::ItemWithExpiry;
};
class ItemGBCoin : public ItemOfClass<28, 3> {
    using ItemOfClass::ItemOfClass;
};

// Capsule: three 32-bit words; the third is the capsule data.
class ItemCapsule : public ItemOfClass<29, 14> {
public:
    using ItemOfClass::ItemOfClass;
    virtual const std::uint8_t* GetCapsuleData() const { return Attribute(8); }
};

// Sealed card: 0 u32 card number, 4 u16 value, 6 byte grade, 7 u16 second value.
class ItemCollectCloseCard : public ItemOfClass<30, 11> {
public:
    using ItemOfClass::ItemOfClass;
    std::uint32_t GetCardSerial() const override { return AttrU32(0); }
    std::uint32_t GetCardValue() const override { return AttrU16(4); }
    std::uint32_t GetCardGrade() const override { return AttrU8(6); }
    std::uint32_t GetCardValue2() const override { return AttrU16(7); }
};

// Open card: 0 u32 card number, 4 byte grade.
class ItemCollectOpenCard : public ItemOfClass<31, 7> {
public:
    using ItemOfClass::ItemOfClass;
    std::uint32_t GetCardSerial() const override { return AttrU32(0); }
    std::uint32_t GetCardGrade() const override { return AttrU8(4); }
};

class ItemNoEffect : public ItemStackOf<33, std::uint8_t, true, 3> {
    using ItemStackOf::ItemStackOf;
};
class ItemEnchant : public ItemStackOf<34, std::uint8_t, true, 3> {
    using ItemStackOf::ItemStackOf;
};
class ItemActiveskill : public ItemStackOf<35, std::uint16_t, true, 4> {
    using ItemStackOf::ItemStackOf;
};

// Pet: 4 u32 pet value, 8-24 pet data, 25 pet flag.
class ItemPet : public ItemOfClass<36, 28> {
public:
    using ItemOfClass::ItemOfClass;
    virtual std::uint32_t GetPetValue() const { return AttrU32(4); }
    virtual const std::uint8_t* GetPetData() const { return Attribute(8); }
    virtual bool IsPetFlagSet() const { return AttrU8(25) != 0; }
};
