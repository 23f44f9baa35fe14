#pragma once
// The player's items: the bag, the worn equipment, the mini-house items and furniture and
// two further item arrays, each a fixed array of NiPointer<Item> indexed by the slot part
// of an item location (data/ItemLocation.h). Filled from server messages and read by
// every window that shows or uses items. It holds items only; every rule about what may
// go where is the server's.
//
//   kind          store                                          slots
//   2             item page, with an item counter                144
//   3, 13, 14, 16 mini-house furniture, one array per kind       98 each
//   8             equipment (10, 12 weapons; 11, 13 costume      30
//                 weapons; 29 costume shield)
//   9             bag                                            144
//   12            mini-house items: 0-10 in an 11-slot array     155
//                 (0 the house item), 11-154 in a 144-slot array
//   15            an item array with an item counter             42

#include "data/Item.h"
#include "engine/core/NiPointer.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ItemContainer {
public:
    static constexpr std::uint32_t kBagSlots = 144;
    static constexpr std::uint32_t kEquipSlots = 30;
    static constexpr std::uint32_t kMiniHouseSlots = 11;
    static constexpr std::uint32_t kMiniHouseItemSlots = 144;
    static constexpr std::uint32_t kFurnitureSlots = 98;
    static constexpr std::uint32_t kItemPageSlots = 144;
    static constexpr std::uint32_t kKind15Slots = 42;
    // Bag slots open without extra pages, and slots per extra page.
    static constexpr std::uint32_t kBaseBagSlots = 48;
    static constexpr std::uint32_t kBagPageSlots = 24;
    static constexpr std::uint32_t kWeaponSlot = 10;
    static constexpr std::uint32_t kCostumeWeaponSlot = 11;
    static constexpr std::uint32_t kSecondWeaponSlot = 12;
    static constexpr std::uint32_t kSecondCostumeWeaponSlot = 13;
    static constexpr std::uint32_t kCostumeShieldSlot = 29;
    static constexpr const char* kDefaultMiniHouseSound = "SFX_LearnSkill";

    // The program's one container.
    static ItemContainer& Instance();

    ItemContainer();
    ItemContainer(const ItemContainer&) = delete;
    ItemContainer& operator=(const ItemContainer&) = delete;

    // --- Item use request: 12/9 with one u16, sent only while none is pending.
    // Sends the request and marks it pending; false (nothing sent) while one is pending.
    bool SendItemUseRequest(std::uint16_t value);
    // The answers 12/10 and 12/27 and a map change within the zone clear it.
    void ClearItemUsePending() { m_ucItemUsePending = 0; }
    // The game's own pick-up sender marks its request pending the same way.
    void MarkItemUsePending() { m_ucItemUsePending = 1; }
    bool IsItemUsePending() const { return m_ucItemUsePending != 0; }

    // --- Lookups over the bag and the equipment.
    // The first item with the id in the equipment, then the bag; null for 0xFFFF or none.
    Item* FindItemById(std::uint16_t id) const;
    // Bag index of the first item with the id; -1 when none.
    int FindInventorySlotById(std::uint16_t id) const;
    // Over the bag: 1 for each item of the id whose maximum stack is 1, else its count.
    int CountItemsById(std::uint16_t id) const;
    // Equipment items of the id with a maximum stack above 1, and bag items of the id with
    // a maximum stack of at least 1, by their counts.
    int CountAllById(std::uint16_t id) const;
    int CountBagItems() const;
    bool HasItemOfClass(std::uint8_t itemClass) const;
    // Over all 144 bag slots: true at the first empty slot or the first item of the id
    // whose count is below its maximum stack.
    bool HasRoomFor(std::uint16_t id) const;
    // In the open bag: the first slot with the same id and room on its stack, else the
    // first empty slot; -1 when none.
    int FindFreeSlot(const Item* item) const;
    // Over the open bag slots; an open slot past the 144 counts as empty.
    bool IsInventoryFull() const { return CountFreeBagSlots() == 0; }
    int CountFreeBagSlots() const;
    // 48 + 24 per extra bag page of the active charged effects (not capped).
    std::uint32_t GetOpenBagSlots() const;
    bool IsBagSlotUsed(std::uint32_t index) const;
    bool IsEquipSlotUsed(std::uint32_t index) const;

    // Bag searches by index name; each reports the location (kind 9, slot) of the first.
    bool FindEnchantSocketAddItem(std::uint16_t* location) const;
    bool FindEnchantSocketReloadItem(std::uint16_t* location) const;
    bool FindLicenseClearItem(std::uint16_t* location) const;
    // Names beginning with "MVault".
    bool FindMysteryVaultItem(std::uint16_t* location) const;
    // Count sums over the bag by index name.
    int CountFreeStatusReloadItems() const;
    int CountSkillReloadBundleItems() const;
    // Also reports the first item's location when the sum is at least 1.
    int CountRandomOptionRecoverItems(std::uint16_t* location) const;

    // --- Worn items.
    // Equipment slot 12 when it holds a weapon (class 5), else slot 10 when it does.
    Item* GetEquippedWeapon() const;
    // Slot 13, else 11, holding a costume weapon (class 26).
    Item* GetEquippedCostumeWeapon() const;
    // Slot 29 holding a costume shield (class 37).
    Item* GetEquippedCostumeShield() const;
    Item* GetEquipSlot10() const { return m_aspEquipment[10]; }
    Item* GetEquipSlot11() const { return m_aspEquipment[11]; }
    Item* GetEquipSlot12() const { return m_aspEquipment[12]; }
    Item* GetEquipSlot13() const { return m_aspEquipment[13]; }
    Item* GetEquipSlot29() const { return m_aspEquipment[29]; }
    // The id of the worn riding item (class 23), 0 without one.
    std::uint16_t GetRideItemId() const;
    // The weapon kind of the weapon of slot 12, else of slot 10; 0 without one.
    std::uint32_t GetEquippedWeaponKind() const;
    // Whether the worn weapon fits a skill's required weapon code.
    bool EquippedWeaponMatches(std::uint32_t code) const;
    // Whether an item of this row may be worn beside the worn costume pieces.
    bool CanEquipBesideCostume(const ItemInfo& row) const;
    // Message 23/13: counts a kill of the mob on the worn weapon's licences of that mob,
    // up to the limit of the licence's title level.
    void CountWeaponLicenceKill(std::uint16_t mobId);

    // --- Slots by kind.
    Item* GetBagItem(std::uint32_t index) const;
    Item* GetEquipItem(std::uint32_t index) const;
    // Kind 12 by its location index (0-154).
    Item* GetMiniHouseItem(std::uint32_t index) const;
    Item* GetKind15Item(std::uint32_t index) const;
    std::int32_t GetItemPageCount() const { return m_iItemPageCount; }
    std::int32_t GetKind15Count() const { return m_iKind15Count; }
    // The furniture of kind 3, 13, 14 or 16 at the index; null for another kind or an
    // index of 98 or more.
    Item* GetItemByKind(std::uint8_t kind, std::uint32_t index) const;
    Item* FindFurnitureByHandle(std::uint16_t handle) const;
    // The id and interface sound name of the house whose item is at kind 12 index 0; 0
    // and the previous (initially "SFX_LearnSkill") name when any step fails.
    std::uint16_t GetMiniHouseId() const;
    const char* GetMiniHouseSound();

    // --- Changes.
    // Applies an item list message: u8 record count, u8 list kind, u8 flags (bit 0:
    // empty the kind's arrays first), then slot records. Answers the bytes read (3 and
    // the records'); a record that runs past the message ends the walk.
    int ApplyItemList(const std::uint8_t* message, std::size_t size);
    void StoreItem(std::uint8_t kind, Item* item, std::uint32_t index);
    void StoreEquipment(Item* item, std::uint32_t index);
    // Stores into the item page and moves its counter: +1 for an item, -1 for null.
    void StoreSecondArray(Item* item, std::uint32_t index);
    Item* GetSecondArrayItem(std::uint32_t index) const;
    // Kinds 3, 13, 14, 16 below index 98; true when a non-null item was stored.
    bool StoreFurniture(std::uint8_t kind, std::uint32_t index, Item* item);
    void RemoveFurniture(std::uint8_t kind, std::uint32_t index);
    void ClearBag();
    void ClearEquipment();
    void ClearItemPage();
    void ClearKind12();
    void ClearKind15();
    void ClearMiniHouseRooms();
    void ClearAll();
    // Moves a bag item of item type 0 to the equipment slot of its row.
    bool EquipFromBag(std::uint32_t index);
    // Moves a worn item of item type 0 to the first empty bag slot.
    bool UnequipToBag(std::uint32_t index);

private:
    NiPointer<Item>* FurnitureArray(std::uint8_t kind);
    const NiPointer<Item>* FurnitureArray(std::uint8_t kind) const;
    // The weapon of slot 12, else slot 10 (class 5); null without one.
    Item* WornWeapon() const;
    bool FindBagItemByName(std::string_view name, bool prefix, std::uint16_t* location) const;
    int SumBagCountsByName(std::string_view name, std::uint16_t* location) const;
    // Stores an item of a list record by its location; false when no slot takes it.
    bool StoreListItem(Item* item, std::uint16_t location);

    std::uint8_t m_ucItemUsePending = 0;
    NiPointer<Item> m_aspBag[kBagSlots];
    NiPointer<Item> m_aspEquipment[kEquipSlots];
    NiPointer<Item> m_aspMiniHouseItems[kMiniHouseItemSlots];
    NiPointer<Item> m_aspMiniHouseSlots[kMiniHouseSlots];
    NiPointer<Item> m_aspFurniture[4][kFurnitureSlots];
    NiPointer<Item> m_aspItemPage[kItemPageSlots];
    std::int32_t m_iItemPageCount = 0;
    NiPointer<Item> m_aspKind15[kKind15Slots];
    std::int32_t m_iKind15Count = 0;
    std::string m_kMiniHouseSound = kDefaultMiniHouseSound;
};
