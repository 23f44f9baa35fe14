// The NPC shop lists on the demo item table: the item shop's three lists by item class, the
// placement of entries at their server place, the 200-entry bound, the title shop's lists,
// the general list and the repurchase list with its keys.

#include "windows/items/NpcShopLists.h"

#include "data/ItemInfoTab.h"
#include "tests/ui/IconTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using ListsEntries = std::vector<std::pair<std::uint8_t, std::uint16_t>>;
// The item id that marks an empty place. Such places are real entries that count towards the size
// of a list, and they report position 0 whatever their index is.
constexpr std::uint16_t kListEmpty = 0xFFFF;
// Demo items by class: 100 goods (class 0), 105 a weapon, 106-108 armour, 112 a scroll,
// 116 a weapon-title licence, 134 an enchant item, 211 a stack of potions.
constexpr std::uint16_t kListGoods = 100;
constexpr std::uint16_t kListWeapon = 105;
constexpr std::uint16_t kListArmor = 106;
constexpr std::uint16_t kListBoots = 108;
constexpr std::uint16_t kListLicence = 116;
constexpr std::uint16_t kListEnchant = 134;
constexpr std::uint16_t kListPotion = 211;
constexpr std::uint16_t kListUnknown = 9999;

// Writes three bytes for each entry: the place, then the id with its low byte first, so {5, 105}
// becomes 05 69 00. There is no count in front; the callers pass the number of entries separately.
Bytes ListsShopTable(const ListsEntries& kEntries) {
    Bytes body;
    for (const auto& [ucPlace, usId] : kEntries) {
        body.insert(body.end(), {ucPlace, static_cast<std::uint8_t>(usId), static_cast<std::uint8_t>(usId >> 8)});
    }
    return body;
}

// Copies a list into plain pairs that can be compared with one expected vector. Empty places are
// kept, so a gap of the wrong length fails the comparison.
ListsEntries ListsEntriesOf(const ShopEntryList& kList) {
    ListsEntries kOut;
    for (std::size_t i = 0; i < kList.GetCount(); ++i) {
        kOut.emplace_back(kList.GetEntry(i)->GetPosition(), kList.GetEntry(i)->GetItemId());
    }
    return kOut;
}

// Drops the positions, for tests where only the order of the items and the gaps matters.
std::vector<std::uint16_t> ListsIdsOf(const ShopEntryList& kList) {
    std::vector<std::uint16_t> kIds;
    for (const auto& entry : ListsEntriesOf(kList)) {
        kIds.push_back(entry.second);
    }
    return kIds;
}

// A slot record of the repurchase list: attribute length, location, id, the count byte.
Bytes ListsPotionSlotRecord(std::uint16_t usLocation, std::uint8_t ucCount) {
    // Six bytes in all. The leading 1 is the length of the attributes, here just the count byte.
    // Location 0x240A and count 5 give 01 0A 24 D3 00 05, as potion 211 is 0xD3.
    return {1, static_cast<std::uint8_t>(usLocation), static_cast<std::uint8_t>(usLocation >> 8),
            static_cast<std::uint8_t>(kListPotion), static_cast<std::uint8_t>(kListPotion >> 8), ucCount};
}

// One count byte and then the records. The locations run upwards from 0x240A, so the low bytes,
// which become the keys, start at 10.
Bytes ListsRepurchaseBody(std::size_t uiCount) {
    Bytes body{static_cast<std::uint8_t>(uiCount)};
    for (std::size_t i = 0; i < uiCount; ++i) {
        const Bytes record = ListsPotionSlotRecord(static_cast<std::uint16_t>(0x2400 + 10 + i), 5);
        body.insert(body.end(), record.begin(), record.end());
    }
    return body;
}

// The keys in list order, so that a test sees both which entries are left and whether they kept
// their order.
std::vector<std::uint16_t> ListsRepurchaseKeys() {
    std::vector<std::uint16_t> kKeys;
    for (std::size_t i = 0; i < NpcShopLists::GetShopItemObjectCount(); ++i) {
        kKeys.push_back(NpcShopLists::GetShopItemObject(i)->m_usKey);
    }
    return kKeys;
}

// The shop lists are static and would carry over into the next test. TearDown therefore empties
// them, the repurchase list by filling it from nothing, before the icon fixture takes down its own
// state.
class NpcShopListsTest : public IconTest {
protected:
    void TearDown() override {
        NpcShopLists::FillShopItemObjects(nullptr, 0);
        NpcShopLists::ClearNpcShopLists();
        NpcShopLists::ClearNpcGeneralList();
        IconTest::TearDown();
    }
};

TEST_F(NpcShopListsTest, TheItemShopSortsByClassAndKeepsTheServersPlaces) {
    // An entry with place 0 chooses the list by its item's class, and the entries after it go to
    // that list whatever their own class is. In the second row weapon 105 at place 1 therefore
    // lands among the goods, while the later weapon at place 0 opens the weapon list. In the last
    // row no list is chosen until the armour comes, so the three entries before it are lost.
    const struct {
        const char* m_pcName;
        ListsEntries m_kBody;
        ListsEntries m_kWeapons;
        ListsEntries m_kArmor;
        ListsEntries m_kGoods;
    } cases[] = {
        {"a gap stays as empty places",
         {{0, kListWeapon}, {5, kListWeapon}},
         {{0, kListWeapon}, {0, kListEmpty}, {0, kListEmpty}, {0, kListEmpty}, {0, kListEmpty}, {5, kListWeapon}},
         {},
         {}},
        {"each place 0 picks the list by the item's class",
         {{0, kListArmor}, {1, kListBoots}, {0, kListGoods}, {1, kListWeapon}, {0, kListWeapon}},
         {{0, kListWeapon}},
         {{0, kListArmor}, {1, kListBoots}},
         {{0, kListGoods}, {1, kListWeapon}}},
        {"a place behind the list's end is appended",
         {{0, kListGoods}, {3, kListGoods}, {1, kListPotion}},
         {},
         {},
         {{0, kListGoods}, {0, kListEmpty}, {0, kListEmpty}, {3, kListGoods}, {1, kListPotion}}},
        {"entries without a list are dropped",
         {{2, kListGoods}, {0, kListUnknown}, {1, kListGoods}, {0, kListArmor}},
         {},
         {{0, kListArmor}},
         {}},
    };
    for (const auto& c : cases) {
        const Bytes body = ListsShopTable(c.m_kBody);
        // The result counts the entries read, dropped ones included: the last row returns 4 though
        // only one entry is kept. Nothing is cleared between the rows, so they also show that a
        // fill replaces the lists of the one before.
        EXPECT_EQ(NpcShopLists::FillNpcShopLists(body.data(), c.m_kBody.size()), c.m_kBody.size()) << c.m_pcName;
        EXPECT_EQ(ListsEntriesOf(NpcShopLists::GetShopWeaponList()), c.m_kWeapons) << c.m_pcName;
        EXPECT_EQ(ListsEntriesOf(NpcShopLists::GetShopArmorList()), c.m_kArmor) << c.m_pcName;
        EXPECT_EQ(ListsEntriesOf(NpcShopLists::GetShopGoodsList()), c.m_kGoods) << c.m_pcName;
    }
}

TEST_F(NpcShopListsTest, AListKeepsItsFirstTwoHundredEntries) {
    ListsEntries kEntries{{0, kListGoods}};
    // With the goods entry at place 0 this makes 201 entries, one more than the list holds. The
    // potions follow that first entry into the goods list.
    for (int i = 1; i < 201; ++i) {
        kEntries.emplace_back(static_cast<std::uint8_t>(i % 256), kListPotion);
    }
    // A place far beyond the end fills the list with empty places and is dropped itself.
    kEntries.emplace_back(250, kListGoods);
    const Bytes body = ListsShopTable(kEntries);
    NpcShopLists::FillNpcShopLists(body.data(), kEntries.size());
    const ShopEntryList& kGoodsList = NpcShopLists::GetShopGoodsList();
    ASSERT_EQ(kGoodsList.GetCount(), ShopEntryList::kCapacity);
    // Index 199 is the last one held. The potion sent for place 200 found no room, and asking for
    // that index gives null.
    EXPECT_EQ(kGoodsList.GetEntry(199)->GetItemId(), kListPotion);
    EXPECT_EQ(kGoodsList.GetEntry(200), nullptr);
    // Adding by id picks the list by the item's class, so a full goods list does not stop a
    // weapon. An unknown id has no class and is refused.
    EXPECT_FALSE(NpcShopLists::AddNpcShopItemById(kListGoods)) << "full";
    EXPECT_TRUE(NpcShopLists::AddNpcShopItemById(kListWeapon));
    EXPECT_FALSE(NpcShopLists::AddNpcShopItemById(kListUnknown));
    EXPECT_EQ(ListsIdsOf(NpcShopLists::GetShopWeaponList()), std::vector<std::uint16_t>{kListWeapon});
}

TEST_F(NpcShopListsTest, TheTitleShopSplitsLicencesFromEnchantItems) {
    // Traced for the enchant list: place 0 goes to index 0; place 2 leaves index 1 empty and goes
    // to index 2. The goods with place 0 lie behind the end, now 3 long, and are appended at index
    // 3. Place 3 is then taken as well, so the last item is appended at index 4.
    const Bytes body = ListsShopTable({{0, kListGoods}, {1, kListGoods}, {0, kListLicence}, {1, kListLicence}, {0, kListEnchant},
                                  {2, kListEnchant}, {0, kListGoods}, {3, kListEnchant}});
    NpcShopLists::FillNpcSellLists(body.data(), 8);
    // The goods before any licence have no list; a later place 0 of another class keeps the
    // enchant list.
    EXPECT_EQ(ListsIdsOf(NpcShopLists::GetNpcItemListB()), (std::vector<std::uint16_t>{kListLicence, kListLicence}));
    EXPECT_EQ(ListsIdsOf(NpcShopLists::GetNpcItemListA()),
              (std::vector<std::uint16_t>{kListEnchant, kListEmpty, kListEnchant, kListGoods, kListEnchant}));
    // The title shop fills two lists of its own and leaves the item shop's goods list alone.
    EXPECT_EQ(NpcShopLists::GetShopGoodsList().GetCount(), 0u);
}

TEST_F(NpcShopListsTest, TheGeneralListMakesOnePlaceForEachPosition) {
    // All classes share this one list. In the second row position 2 puts two empty places in front
    // of the goods; position 1 has been passed by then, so the weapon takes index 3 instead of
    // going back into the empty place.
    const struct {
        const char* m_pcName;
        ListsEntries m_kBody;
        std::vector<std::uint16_t> m_kIds;
    } cases[] = {
        {"gaps are empty places", {{0, kListGoods}, {3, kListWeapon}}, {kListGoods, kListEmpty, kListEmpty, kListWeapon}},
        {"a position behind the walk takes the next place", {{2, kListGoods}, {1, kListWeapon}},
         {kListEmpty, kListEmpty, kListGoods, kListWeapon}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        const Bytes body = ListsShopTable(c.m_kBody);
        // The row without entries comes last, after a filled list, and so shows that a fill with
        // count 0 empties the list.
        NpcShopLists::FillNpcGeneralList(body.data(), c.m_kBody.size());
        std::vector<std::uint16_t> kIds;
        for (const ShopMenuItem& kEntry : NpcShopLists::GetNpcGeneralList()) {
            kIds.push_back(kEntry.GetItemId());
        }
        EXPECT_EQ(kIds, c.m_kIds) << c.m_pcName;
    }
}

TEST_F(NpcShopListsTest, TheSkillShopTakesOnlySkillScrolls) {
    // Goods, weapons and unknown ids are no skill scrolls; they never reach a skill list.
    const Bytes body = ListsShopTable({{0, kListGoods}, {0, kListWeapon}, {0, kListUnknown}});
    NpcShopLists::FillSkillShopLists(body.data(), 3);
    // Looks at both kinds of every class line, and at the special list afterwards, so that an
    // entry put into the wrong list cannot go unnoticed.
    for (std::size_t line = 0; line < NpcShopLists::kClassLines; ++line) {
        EXPECT_EQ(NpcShopLists::GetSkillShopList(line, true).GetCount(), 0u) << line;
        EXPECT_EQ(NpcShopLists::GetSkillShopList(line, false).GetCount(), 0u) << line;
    }
    EXPECT_EQ(NpcShopLists::GetSkillShopSpecialList().GetCount(), 0u);
    EXPECT_TRUE(NpcShopLists::IsProductionSkillId(20000));
    // 29998 is the last id of the range; 29999 already lies outside it.
    EXPECT_TRUE(NpcShopLists::IsProductionSkillId(29998));
    EXPECT_FALSE(NpcShopLists::IsProductionSkillId(29999));
}

TEST_F(NpcShopListsTest, TheRepurchaseListHoldsFortyTwoKeyedItems) {
    // The body is the count byte and three records of six bytes, 19 bytes in all, and the return
    // value is the number of items taken.
    Bytes body = ListsRepurchaseBody(3);
    EXPECT_EQ(NpcShopLists::FillShopItemObjects(body.data(), body.size()), 3u);
    EXPECT_EQ(ListsRepurchaseKeys(), (std::vector<std::uint16_t>{10, 11, 12})) << "the low byte of each location";
    EXPECT_EQ(NpcShopLists::GetShopItemObject(0)->m_spItem->GetCount(), 5u);
    // A count beyond what the list holds, or beyond the body, stops there.
    body = ListsRepurchaseBody(50);
    // The body really holds 50 whole records, so here it is the capacity of 42 that ends the
    // reading and not the end of the data.
    EXPECT_EQ(NpcShopLists::FillShopItemObjects(body.data(), body.size()), NpcShopLists::kRepurchaseCapacity);
    body = ListsRepurchaseBody(4);
    // Four records make 25 bytes, and 22 are left: the count, three whole records and three bytes
    // of the fourth. The count byte still says 4, but the broken record is not taken.
    body.resize(body.size() - 3);
    EXPECT_EQ(NpcShopLists::FillShopItemObjects(body.data(), body.size()), 3u);
    // An addition when full is refused.
    body = ListsRepurchaseBody(42);
    NpcShopLists::FillShopItemObjects(body.data(), body.size());
    // An addition has another layout than a slot record: a two-byte key, the two-byte item id and
    // the count, with no attribute length in front.
    const Bytes added = {7, 0, static_cast<std::uint8_t>(kListPotion), 0, 2};
    EXPECT_EQ(NpcShopLists::AddShopItemObject(added.data(), added.size()), nullptr);
}

TEST_F(NpcShopListsTest, AdditionsAndRemovalsGoByTheServersKey) {
    Bytes body = ListsRepurchaseBody(3);
    NpcShopLists::FillShopItemObjects(body.data(), body.size());
    const Bytes added = {7, 0, static_cast<std::uint8_t>(kListPotion), 0, 2};
    // The new entry goes to the end of the list and is returned, which lets its key and count be
    // checked before the removal further down.
    const ShopItemObject* pkAdded = NpcShopLists::AddShopItemObject(added.data(), added.size());
    ASSERT_NE(pkAdded, nullptr);
    EXPECT_EQ(pkAdded->m_usKey, 7u);
    EXPECT_EQ(pkAdded->m_spItem->GetCount(), 2u);
    // The id 0xFFFF means no item: the record has a key but adds no entry, and the result is null.
    const Bytes noItem = {8, 0, 0xFF, 0xFF};
    EXPECT_EQ(NpcShopLists::AddShopItemObject(noItem.data(), noItem.size()), nullptr);
    EXPECT_EQ(NpcShopLists::FindShopItemObject(11), 1);
    // Finding turns a key into an index, and removing takes that index, never the key. Key 11 is
    // at index 1; the entries behind it move up, so an index found earlier may no longer fit after
    // a removal.
    NpcShopLists::RemoveShopItemObject(NpcShopLists::FindShopItemObject(11));
    EXPECT_EQ(ListsRepurchaseKeys(), (std::vector<std::uint16_t>{10, 12, 7}));
    // A key no entry has removes nothing (not the first entry).
    EXPECT_EQ(NpcShopLists::FindShopItemObject(99), -1);
    // The -1 of a failed search is passed straight on, so removing has to ignore it and leave all
    // three entries in place.
    NpcShopLists::RemoveShopItemObject(NpcShopLists::FindShopItemObject(99));
    EXPECT_EQ(ListsRepurchaseKeys(), (std::vector<std::uint16_t>{10, 12, 7}));
    // Three entries are left, at the indices 0 to 2; the first index behind them gives null.
    EXPECT_EQ(NpcShopLists::GetShopItemObject(3), nullptr);
}

} // namespace
