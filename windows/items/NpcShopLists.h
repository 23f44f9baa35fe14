#pragma once
// The NPC shop lists the shop-open messages fill and every NPC shop window reads: the item
// shop's weapon, armour and goods lists, the two lists of the title shop (enchant items
// and weapon-title licences), the general list, the skill shop's lists, the soul-stone
// prices and the repurchase list (what the player sold to NPCs, named by the server's
// keys). One set for the whole run; each shop-open message replaces it.
//
// A shop table entry is 3 bytes as received: the entry's place in its list (0 starts a new
// list), then the 16-bit item id (0xFFFF an empty place). A list keeps at most 200 entries;
// an entry whose place lies beyond the list's end is preceded by empty places, so the
// server's place byte is the entry's slot in the tab.

#include "data/Item.h"
#include "engine/core/NiPointer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>

class GameFrameWork;
class ItemInfo;

struct ShopMenuItem {
    static constexpr std::uint16_t kEmptyId = 0xFFFF;
    // The entry as received, so that it can stand for the 3-byte record it came from.
    std::array<std::uint8_t, 3> m_aucBytes{0, 0xFF, 0xFF};

    static ShopMenuItem Make(std::uint8_t ucPosition, std::uint16_t usItemId) {
        ShopMenuItem kEntry;
        kEntry.m_aucBytes = {ucPosition, static_cast<std::uint8_t>(usItemId & 0xFF),
                             static_cast<std::uint8_t>(usItemId >> 8)};
        return kEntry;
    }
    std::uint8_t GetPosition() const { return m_aucBytes[0]; }
    std::uint16_t GetItemId() const { return static_cast<std::uint16_t>(m_aucBytes[1] | m_aucBytes[2] << 8); }
    bool IsEmpty() const { return GetItemId() == kEmptyId; }
    const std::uint8_t* Data() const { return m_aucBytes.data(); }
};

// One list of shop entries (at most 200).
class ShopEntryList {
public:
    static constexpr std::size_t kCapacity = 200;

    std::size_t GetCount() const { return m_uiCount; }
    // Entry i; null when i is not below the count.
    const ShopMenuItem* GetEntry(std::size_t i) const { return i < m_uiCount ? &m_akEntries[i] : nullptr; }
    void Clear() { m_uiCount = 0; }
    // Appends; false (the entry dropped) when the list is full.
    bool Append(const ShopMenuItem& kEntry);
    // The placement rule: empty places up to the entry's position, then the entry.
    void Place(const ShopMenuItem& kEntry);

private:
    std::array<ShopMenuItem, kCapacity> m_akEntries{};
    std::size_t m_uiCount = 0;
};

// One sold item the player may buy back: the client item and the server's key.
struct ShopItemObject {
    static constexpr std::uint16_t kNoKey = 0xFFFF;
    NiPointer<Item> m_spItem;
    std::uint16_t m_usKey = kNoKey;
};

namespace NpcShopLists {

constexpr std::size_t kShopEntrySize = 3;
constexpr std::size_t kRepurchaseCapacity = 42;
constexpr std::size_t kSoulShopSize = 24;
constexpr std::size_t kClassLines = 6;
// The first job class of each class line, in tab order.
constexpr std::array<std::uint8_t, kClassLines> kClassLineClasses = {1, 6, 11, 16, 21, 26};

// What an NPC asks for one piece of the item and what it pays back (copper; ItemInfo).
std::uint32_t GetBuyPrice(const ItemInfo& kInfo);
std::uint32_t GetSellPrice(const ItemInfo& kInfo);

// Every list emptied and the repurchase list's items released (the game is left).
void ReleaseNpcShopLists();

// The counts of every list (the title shop's, the skill shop's and the repurchase list's
// too) set to 0; the general list and the soul-stone prices stay.
void ClearNpcShopLists();

// 15/9: every list cleared, then the entries (`uiCount` of them, 3 bytes each) placed: an
// entry of position 0 picks the list by its item's class (5 weapons, 6-8 armour, else
// goods). An entry that has no list yet (no position 0 before it, or an item ItemInfo lacks)
// is dropped. Returns the number of entries read.
std::size_t FillNpcShopLists(const std::uint8_t* pucEntries, std::size_t uiCount);
// Appends {0, id} to the list of the item's class; false for an unknown id or a full list.
bool AddNpcShopItemById(std::uint16_t usItemId);
const ShopEntryList& GetShopWeaponList();
const ShopEntryList& GetShopArmorList();
const ShopEntryList& GetShopGoodsList();

// 15/11 with licences and enchant items: every list cleared, entries placed; a position 0
// picks list B for licences (class 16), list A for enchant items (class 34), else keeps
// the list before it (none yet: the entry is dropped).
void FillNpcSellLists(const std::uint8_t* pucEntries, std::size_t uiCount);
const ShopEntryList& GetNpcItemListA();
const ShopEntryList& GetNpcItemListB();
// 15/11 with other goods: every list and the general list cleared, then one node per place
// 0, 1, 2 ...: the next entry when its position is that place, else an empty place. An
// entry whose position is not above the one before it takes the next place.
void FillNpcGeneralList(const std::uint8_t* pucEntries, std::size_t uiCount);
void ClearNpcGeneralList();
const std::list<ShopMenuItem>& GetNpcGeneralList();

// 15/10: every list cleared, then the skill scrolls (item class 11) placed: at a position 0
// the list is chosen (ids 20000-29998 the production list; else active or passive by the
// skill tables, then the class line by the first of the class bits 1, 11, 6, 16, 21, 26 the
// item's use class allows). Entries of other classes or without a list are skipped.
void FillSkillShopLists(const std::uint8_t* pucEntries, std::size_t uiCount);
// Line 0..5 (classes 1, 6, 11, 16, 21, 26); bActive the active list, else the passive.
const ShopEntryList& GetSkillShopList(std::size_t uiLine, bool bActive);
const ShopEntryList& GetSkillShopSpecialList();
bool IsProductionSkillId(std::uint16_t usItemId);

// 15/5: the lists cleared and the 24-byte soul-stone record kept; the halves of 12 bytes
// (HP first).
void SetSoulShopInfo(const std::uint8_t* pucRecord);
const std::uint8_t* GetSoulShopInfoHP();
const std::uint8_t* GetSoulShopInfoSP();

// 12/91: the repurchase list emptied, then a count byte and that many slot records (at
// most 42, and no further than the body holds); record i takes entry i with the low byte
// of its location as key. Returns the number of items made.
std::size_t FillShopItemObjects(const std::uint8_t* pucBody, std::size_t uiSize);
// 12/92: {u16 key, item id, attributes}; appended. Null when the list is full or the
// record makes no item.
const ShopItemObject* AddShopItemObject(const std::uint8_t* pucRecord, std::size_t uiSize);
// The index of the first entry of the key; -1 when no entry has it.
std::int32_t FindShopItemObject(std::uint16_t usKey);
// Entry [index] removed (the later ones move down); nothing for an empty or wrong index.
void RemoveShopItemObject(std::int32_t iIndex);
// 12/93: the first entry of the key removed; false when no entry has it.
bool RemoveShopItemObjectByKey(std::uint16_t usKey);
// A right click on a repurchase entry: `pcNoMoney` as a system message when the money is
// below the item's sell price, else 12/89 with the entry's key.
void BuyBack(GameFrameWork& kGame, const ShopItemObject& kEntry, const char* pcNoMoney);
std::size_t GetShopItemObjectCount();
// Entry i; null past the count.
const ShopItemObject* GetShopItemObject(std::size_t i);

} // namespace NpcShopLists
