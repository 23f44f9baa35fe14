/*
 * Sorts the entries of shop messages into lists by item class, skill type or class line, and keeps
 * the items that can be bought back. All of it lives in one static set reached through Lists(),
 * which the fill functions write and the getters expose by reference or pointer. Filling any shop,
 * or setting the soul-stone record, first runs ClearNpcShopLists, so the previous shop's sorted
 * lists vanish. That also sets the buy-back count to 0, so FillShopItemObjects has to come after
 * the shop's own fill. An entry's position is its place within its list, and position 0 marks the
 * start of a new one.
 */
#include "windows/items/NpcShopLists.h"

#include "data/AccountCharData.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/SkillTables.h"
#include "data/UseClassType.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstring>

// A full list refuses the entry and stays unchanged; Place relies on the false result to end its
// padding.
bool ShopEntryList::Append(const ShopMenuItem& kEntry) {
    if (m_uiCount >= kCapacity) {
        return false;
    }
    m_akEntries[m_uiCount++] = kEntry;
    return true;
}

// Pads with empty entries until the list is as long as the entry's position, then appends. With 2
// entries and position 5, places 2, 3 and 4 become empty and the entry lands at 5. A position
// already passed gets no padding, so that entry takes the next place. In a full list the entry is
// dropped.
void ShopEntryList::Place(const ShopMenuItem& kEntry) {
    while (m_uiCount < kEntry.GetPosition() && Append(ShopMenuItem::Make(0, ShopMenuItem::kEmptyId))) {
    }
    Append(kEntry);
}

namespace NpcShopLists {

namespace {

// ItemInfo row fields: the NPC's buy price and its sell price.
constexpr std::size_t kBuyPriceAt = 211;
constexpr std::size_t kSellPriceAt = 215;
constexpr std::uint32_t kWeaponClass = 5;
constexpr std::uint32_t kArmorFirstClass = 6;
constexpr std::uint32_t kArmorLastClass = 8;
constexpr std::uint32_t kLicenceClass = 16;
constexpr std::uint32_t kEnchantClass = 34;
constexpr std::uint32_t kSkillScrollClass = 11;
constexpr std::uint16_t kProductionFirstId = 20000;
// The order decides for scrolls open to several classes: one with bits 6 and 11 set goes to the
// line of class 11. Each value must also occur in kClassLineClasses, where SkillListOf looks up
// its index.
constexpr std::uint16_t kProductionLastId = 29998;
// The class bits a scroll's use class is tested for, in the order that picks its line.
constexpr std::array<std::uint8_t, kClassLines> kLineTestOrder = {1, 11, 6, 16, 21, 26};

struct ShopListSet {
    ShopEntryList m_kWeapons;
    ShopEntryList m_kArmor;
    ShopEntryList m_kGoods;
    ShopEntryList m_kSellA;
    ShopEntryList m_kSellB;
    std::array<ShopEntryList, kClassLines> m_akSkillActive;
    std::array<ShopEntryList, kClassLines> m_akSkillPassive;
    ShopEntryList m_kSkillSpecial;
    std::list<ShopMenuItem> m_kGeneral;
    std::array<std::uint8_t, kSoulShopSize> m_aucSoul{};
    std::array<ShopItemObject, kRepurchaseCapacity> m_akRepurchase{};
    std::size_t m_uiRepurchaseCount = 0;
};

// The set is created at the first call and lives until the program ends, so references handed out
// by the getters stay valid while their contents change with the next fill.
ShopListSet& Lists() {
    static ShopListSet s_kLists;
    return s_kLists;
}

// An entry is a position byte followed by the item id, low byte first: 05 34 12 is position 5,
// item 0x1234. The caller must keep i below the entry count.
ShopMenuItem EntryAt(const std::uint8_t* pucEntries, std::size_t i) {
    const std::uint8_t* p = pucEntries + i * kShopEntrySize;
    return ShopMenuItem::Make(p[0], static_cast<std::uint16_t>(p[1] | p[2] << 8));
}

void EmptyRepurchaseList() {
    ShopListSet& kLists = Lists();
    // Overwriting every entry, not just resetting the count, lets go of the items the entries
    // hold.
    for (ShopItemObject& kEntry : kLists.m_akRepurchase) {
        kEntry = ShopItemObject();
    }
    kLists.m_uiRepurchaseCount = 0;
}

// Places the entries, asking `choose` for the target list at every entry of position 0
// (null: the entry and those after it up to the next position 0 have no list).
template <typename Choose>
void PlaceEntries(const std::uint8_t* pucEntries, std::size_t uiCount, Choose choose) {
    ShopEntryList* pkTarget = nullptr;
    for (std::size_t i = 0; pucEntries && i < uiCount; ++i) {
        const ShopMenuItem kEntry = EntryAt(pucEntries, i);
        if (kEntry.GetPosition() == 0) {
            pkTarget = choose(kEntry, pkTarget);
        }
        if (pkTarget) {
            pkTarget->Place(kEntry);
        }
    }
}

// Maps an item to its tab by class: 5 is weapons, 6 to 8 armor, and any other known class goods.
// An id without an item row gives null, so PlaceEntries drops it and what follows up to the next
// position 0.
ShopEntryList* ItemShopListOf(std::uint16_t usItemId) {
    const ItemInfo kInfo = GetItemInfo(usItemId);
    if (!kInfo) {
        return nullptr;
    }
    ShopListSet& kLists = Lists();
    const std::uint32_t uiClass = kInfo.GetItemClass();
    if (uiClass == kWeaponClass) {
        return &kLists.m_kWeapons;
    }
    if (uiClass >= kArmorFirstClass && uiClass <= kArmorLastClass) {
        return &kLists.m_kArmor;
    }
    return &kLists.m_kGoods;
}

// Walks the whole table in search of the name, and finds nothing for an empty name or before the
// table exists.
bool HasPassiveSkillView(std::string_view kName) {
    const PasSkillViewInfoTab* pkTable = PasSkillViewInfoTab::GetInstance();
    if (!pkTable || kName.empty()) {
        return false;
    }
    for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
        const PassiveSkillViewInfo kRow = pkTable->GetRow(i);
        if (kRow.Has(2, 1) && kRow.GetIndexName() == kName) {
            return true;
        }
    }
    return false;
}

// The skill list a scroll of position 0 starts; null when it has none.
ShopEntryList* SkillListOf(const ItemInfo& kInfo) {
    ShopListSet& kLists = Lists();
    // Production ids are recognised by number alone, before any name lookup or class test, so they
    // share one list whatever their use class.
    if (IsProductionSkillId(kInfo.GetId())) {
        return &kLists.m_kSkillSpecial;
    }
    const std::string_view kName = kInfo.GetIndexName();
    bool bActive = false;
    // The active table is asked first, so a name found in both tables counts as active.
    if (FindActiveSkillInfoByName(kName)) {
        bActive = true;
    } else if (!HasPassiveSkillView(kName)) {
        return nullptr;
    }
    const std::uint64_t ulMask = GetUseClassMask(kInfo.GetUseClassTypeId());
    for (std::uint8_t ucClass : kLineTestOrder) {
        // The shift binds tighter than the &, so this tests the single bit ucClass of the mask.
        // For class 6 that is the bit of value 64.
        if ((ulMask >> ucClass & 1) == 0) {
            continue;
        }
        // Turns the class into its line index. The test order differs from the line order, so the
        // loop position cannot serve as the index.
        const auto it = std::find(kClassLineClasses.begin(), kClassLineClasses.end(), ucClass);
        const auto uiLine = static_cast<std::size_t>(it - kClassLineClasses.begin());
        return bActive ? &kLists.m_akSkillActive[uiLine] : &kLists.m_akSkillPassive[uiLine];
    }
    return nullptr;
}

} // namespace

std::uint32_t GetBuyPrice(const ItemInfo& kInfo) { return kInfo.U32(kBuyPriceAt); }
std::uint32_t GetSellPrice(const ItemInfo& kInfo) { return kInfo.U32(kSellPriceAt); }

// Unlike ClearNpcShopLists, this also empties the general list and lets go of the buy-back items.
void ReleaseNpcShopLists() {
    ClearNpcShopLists();
    ClearNpcGeneralList();
    EmptyRepurchaseList();
}

void ClearNpcShopLists() {
    ShopListSet& kLists = Lists();
    for (ShopEntryList* pkList : {&kLists.m_kWeapons, &kLists.m_kArmor, &kLists.m_kGoods, &kLists.m_kSellA,
                                  &kLists.m_kSellB, &kLists.m_kSkillSpecial}) {
        pkList->Clear();
    }
    for (std::size_t i = 0; i < kClassLines; ++i) {
        kLists.m_akSkillActive[i].Clear();
        kLists.m_akSkillPassive[i].Clear();
    }
    // Resets just the count: lookups by index or key find nothing from here on, while the entries
    // hold their items until they are overwritten or emptied.
    kLists.m_uiRepurchaseCount = 0;
}

// Returns the number of entries received, not the number placed; entries of unknown items or
// beyond a list's capacity are still counted.
std::size_t FillNpcShopLists(const std::uint8_t* pucEntries, std::size_t uiCount) {
    ClearNpcShopLists();
    PlaceEntries(pucEntries, uiCount,
                 [](const ShopMenuItem& kEntry, ShopEntryList*) { return ItemShopListOf(kEntry.GetItemId()); });
    return pucEntries ? uiCount : 0;
}

// Appends at the next place without padding, unlike the message fills. False means that the item
// is unknown or its list is full.
bool AddNpcShopItemById(std::uint16_t usItemId) {
    ShopEntryList* pkList = ItemShopListOf(usItemId);
    return pkList && pkList->Append(ShopMenuItem::Make(0, usItemId));
}

const ShopEntryList& GetShopWeaponList() { return Lists().m_kWeapons; }
const ShopEntryList& GetShopArmorList() { return Lists().m_kArmor; }
const ShopEntryList& GetShopGoodsList() { return Lists().m_kGoods; }

void FillNpcSellLists(const std::uint8_t* pucEntries, std::size_t uiCount) {
    ClearNpcShopLists();
    // This pass only logs; the sorting happens in the second walk below.
    for (std::size_t i = 0; pucEntries && i < uiCount; ++i) {
        const ShopMenuItem kEntry = EntryAt(pucEntries, i);
        platform::Log(platform::LogLevel::Debug, "Sell ITem = %d. Index = %d", kEntry.GetItemId(),
                      kEntry.GetPosition());
    }
    // Licence items (class 16) start list B and enchant items (class 34) list A. Any other item at
    // position 0 stays with the list in use, and entries ahead of the first such start are dropped
    // because there is no list yet.
    PlaceEntries(pucEntries, uiCount, [](const ShopMenuItem& kEntry, ShopEntryList* pkPrevious) {
        const ItemInfo kInfo = GetItemInfo(kEntry.GetItemId());
        const std::uint32_t uiClass = kInfo ? kInfo.GetItemClass() : 0;
        if (kInfo && uiClass == kLicenceClass) {
            return &Lists().m_kSellB;
        }
        if (kInfo && uiClass == kEnchantClass) {
            return &Lists().m_kSellA;
        }
        return pkPrevious;
    });
}

const ShopEntryList& GetNpcItemListA() { return Lists().m_kSellA; }
const ShopEntryList& GetNpcItemListB() { return Lists().m_kSellB; }

void ClearNpcGeneralList() { Lists().m_kGeneral.clear(); }

// Builds one list in message order without sorting by class. Positions 0 and 3 give an entry, two
// empty places and an entry.
void FillNpcGeneralList(const std::uint8_t* pucEntries, std::size_t uiCount) {
    ClearNpcShopLists();
    ClearNpcGeneralList();
    std::list<ShopMenuItem>& kGeneral = Lists().m_kGeneral;
    std::size_t uiPlace = 0;
    // The place advances on every turn but i only when an entry is stored, so one entry may take
    // several turns while the gap before it is filled.
    for (std::size_t i = 0; pucEntries && i < uiCount; ++uiPlace) {
        const ShopMenuItem kEntry = EntryAt(pucEntries, i);
        // An entry whose position lies behind the places already made takes the next one,
        // so the walk always ends.
        if (kEntry.GetPosition() <= uiPlace) {
            kGeneral.push_back(kEntry);
            ++i;
        } else {
            kGeneral.push_back(ShopMenuItem::Make(0, ShopMenuItem::kEmptyId));
        }
    }
}

const std::list<ShopMenuItem>& GetNpcGeneralList() { return Lists().m_kGeneral; }

// Both bounds are inclusive: 20000 and 29998 are production ids, 29999 is not.
bool IsProductionSkillId(std::uint16_t usItemId) {
    return usItemId >= kProductionFirstId && usItemId <= kProductionLastId;
}

void FillSkillShopLists(const std::uint8_t* pucEntries, std::size_t uiCount) {
    ClearNpcShopLists();
    ShopEntryList* pkTarget = nullptr;
    for (std::size_t i = 0; pucEntries && i < uiCount; ++i) {
        const ShopMenuItem kEntry = EntryAt(pucEntries, i);
        const ItemInfo kInfo = GetItemInfo(kEntry.GetItemId());
        // Anything that is not a skill scroll is skipped before its position is looked at, so it
        // neither starts a list nor takes a place. A later scroll with a higher position leaves an
        // empty entry there.
        if (!kInfo || kInfo.GetItemClass() != kSkillScrollClass) {
            continue;
        }
        if (kEntry.GetPosition() == 0) {
            // A scroll without a list sets the target to null, which drops the scrolls after it
            // until the next one at position 0.
            pkTarget = SkillListOf(kInfo);
        }
        if (pkTarget) {
            pkTarget->Place(kEntry);
        }
    }
}

const ShopEntryList& GetSkillShopList(std::size_t uiLine, bool bActive) {
    // An invalid line yields this permanently empty list, so callers always get a valid reference.
    static const ShopEntryList s_kNone;
    if (uiLine >= kClassLines) {
        return s_kNone;
    }
    return bActive ? Lists().m_akSkillActive[uiLine] : Lists().m_akSkillPassive[uiLine];
}

const ShopEntryList& GetSkillShopSpecialList() { return Lists().m_kSkillSpecial; }

// The record must hold kSoulShopSize bytes. With null the shop lists are still cleared, but the
// previous stone record stays in force.
void SetSoulShopInfo(const std::uint8_t* pucRecord) {
    ClearNpcShopLists();
    if (pucRecord) {
        std::memcpy(Lists().m_aucSoul.data(), pucRecord, kSoulShopSize);
    }
}

// The first half of the record is HP, the second SP. Neither pointer is null; until a record is
// set both halves are zero, and NPCSoulWin::Buy treats a price of 0 as not for sale.
const std::uint8_t* GetSoulShopInfoHP() { return Lists().m_aucSoul.data(); }
const std::uint8_t* GetSoulShopInfoSP() { return Lists().m_aucSoul.data() + kSoulShopSize / 2; }

// The body is a count byte followed by records of varying length, each one starting where the
// factory stopped reading the last.
std::size_t FillShopItemObjects(const std::uint8_t* pucBody, std::size_t uiSize) {
    EmptyRepurchaseList();
    if (!pucBody || uiSize < 1) {
        return 0;
    }
    ShopListSet& kLists = Lists();
    // The count byte is capped at the array size, so records beyond the capacity are not read.
    const std::size_t uiRecords = std::min<std::size_t>(pucBody[0], kRepurchaseCapacity);
    std::size_t uiAt = 1;
    std::size_t uiMade = 0;
    for (std::size_t i = 0; i < uiRecords && uiAt < uiSize; ++i) {
        std::uint16_t usLocation = 0xFFFF;
        int iConsumed = 0;
        Item* pkItem = ItemFactory::CreateFromSlotRecord(pucBody + uiAt, uiSize - uiAt, &usLocation, &iConsumed);
        // Without a consumed length the start of the next record is unknown, so reading ends here.
        // The item, if there is one, has not been stored yet and must be deleted.
        if (iConsumed <= 0) {
            delete pkItem;
            break;
        }
        uiAt += static_cast<std::size_t>(iConsumed);
        // An item the factory cannot make leaves its entry empty; the later records keep
        // their places.
        if (pkItem) {
            kLists.m_akRepurchase[i].m_spItem = pkItem;
            // The low byte of the location becomes the key: 0x2405 gives 5.
            kLists.m_akRepurchase[i].m_usKey = static_cast<std::uint16_t>(usLocation & 0xFF);
            ++uiMade;
        }
    }
    kLists.m_uiRepurchaseCount = uiMade;
    return uiMade;
}

// The record starts with a two-byte key, low byte first, and the packed item follows. Room is
// checked before the item is made, so a full list creates nothing. The returned pointer refers to
// a place in the array, which may hold another item after a removal.
const ShopItemObject* AddShopItemObject(const std::uint8_t* pucRecord, std::size_t uiSize) {
    ShopListSet& kLists = Lists();
    if (!pucRecord || uiSize < 2 || kLists.m_uiRepurchaseCount >= kRepurchaseCapacity) {
        return nullptr;
    }
    int iConsumed = 0;
    Item* pkItem = ItemFactory::CreateFromPacked(pucRecord + 2, uiSize - 2, &iConsumed);
    if (!pkItem) {
        return nullptr;
    }
    ShopItemObject& kEntry = kLists.m_akRepurchase[kLists.m_uiRepurchaseCount++];
    kEntry.m_spItem = pkItem;
    kEntry.m_usKey = static_cast<std::uint16_t>(pucRecord[0] | pucRecord[1] << 8);
    return &kEntry;
}

// Returns the first match, so with duplicate keys the lowest index wins; -1 means not found.
std::int32_t FindShopItemObject(std::uint16_t usKey) {
    const ShopListSet& kLists = Lists();
    for (std::size_t i = 0; i < kLists.m_uiRepurchaseCount; ++i) {
        if (kLists.m_akRepurchase[i].m_usKey == usKey) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

void RemoveShopItemObject(std::int32_t iIndex) {
    ShopListSet& kLists = Lists();
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= kLists.m_uiRepurchaseCount ||
        !kLists.m_akRepurchase[static_cast<std::size_t>(iIndex)].m_spItem) {
        return;
    }
    auto& akEntries = kLists.m_akRepurchase;
    // Closes the gap by moving every later entry down one place, keeping the order: removing index
    // 1 brings the old index 2 to 1. Indexes and pointers taken earlier may now mean a different
    // item.
    std::move(akEntries.begin() + iIndex + 1, akEntries.end(), akEntries.begin() + iIndex);
    // The last place has no successor to overwrite it, so it is emptied explicitly and does not
    // hold on to an item.
    akEntries.back() = ShopItemObject();
    --kLists.m_uiRepurchaseCount;
}

bool RemoveShopItemObjectByKey(std::uint16_t usKey) {
    const std::int32_t iIndex = FindShopItemObject(usKey);
    if (iIndex < 0) {
        return false;
    }
    RemoveShopItemObject(iIndex);
    return true;
}

// Sends the request and leaves the list as it is; the entry stays until one of the remove
// functions is called. Money equal to the price is enough.
void BuyBack(GameFrameWork& kGame, const ShopItemObject& kEntry, const char* pcNoMoney) {
    if (!kEntry.m_spItem) {
        return;
    }
    if (AccountCharData::Instance().GetMoney() < GetSellPrice(kEntry.m_spItem->GetInfo())) {
        kGame.ShowSystemMessage(pcNoMoney);
        return;
    }
    // 12/89: the sold item the server names by the key.
    const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(kEntry.m_usKey),
                                     static_cast<std::uint8_t>(kEntry.m_usKey >> 8)};
    kGame.SendZoneMessage(12, 89, aucBody, sizeof(aucBody));
}

std::size_t GetShopItemObjectCount() { return Lists().m_uiRepurchaseCount; }

// Null from the current count on, so a caller can walk the list until it gets null.
const ShopItemObject* GetShopItemObject(std::size_t i) {
    return i < Lists().m_uiRepurchaseCount ? &Lists().m_akRepurchase[i] : nullptr;
}

} // namespace NpcShopLists
