// The weapon title windows on the demo data inside a game screen: what each row shows and
// which button it enables for a weapon's titles, which drops the slots take, the 23/1
// requests of both windows (and the empty slot that sends nothing), and the result and
// removal-window messages of the server.

#include "windows/items/WeaponTitleWin.h"

#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "data/Item.h"
#include "data/ItemClasses.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemLocation.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "ui/IconSlotWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "windows/items/WeaponTitleDeleteWin.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kWtSword = 143;
constexpr std::uint16_t kWtShield = 107; // the demo item of class 7
constexpr std::uint16_t kWtSlimeLicence = 250;
constexpr std::uint16_t kWtWolfLicence = 251;
constexpr std::uint16_t kWtLicenseClear = 202;
constexpr std::uint16_t kWtNoTitle = 0xFFFF;

// A sword with the three licence rows (mob id, kill count) and the maker "Smith".
NiPointer<Item> TitledSword(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    ItemRecord kRecord;
    kRecord.SetItemId(kWtSword);
    std::memcpy(kRecord.m_aucBytes + ItemRecord::kAttributeOffset + 27, "Smith", 5);
    NiPointer<Item> spItem(ItemFactory::CreateFromInfo(&kRecord));
    auto* pkWeapon = dynamic_cast<ItemWeapon*>(spItem.Get());
    const std::uint16_t ausMobs[3] = {a, b, c};
    for (int i = 0; pkWeapon && i < 3; ++i) {
        pkWeapon->SetLicenceMobId(i, ausMobs[i]);
        pkWeapon->SetLicenceKillCount(i, ausMobs[i] == kWtNoTitle ? 0 : 12);
    }
    return spItem;
}

NiPointer<Item> WtPlain(std::uint16_t usId) {
    ItemRecord kRecord;
    kRecord.SetItemId(usId);
    kRecord.m_aucBytes[ItemRecord::kAttributeOffset] = 1;
    return NiPointer<Item>(ItemFactory::CreateFromInfo(&kRecord));
}

// A drag of an item from the bag (0) or the equipment (1), slot `iSlot`.
bool WtDrop(IconSlotWin* pkSlot, Item* pkItem, std::int32_t iFrom, std::int32_t iSlot) {
    DropContents kContents;
    kContents.m_iLocation = iFrom;
    kContents.m_iSlot = iSlot;
    kContents.m_iKind = DropContents::KIND_ITEM;
    kContents.m_pkItem = pkItem;
    RkWinDrop kDrag{nullptr, &kContents};
    return pkSlot && pkSlot->CanDropHere(&kDrag, 0, 0);
}

std::vector<bool> WtButtons(const WeaponTitleWin& kWin) {
    std::vector<bool> kOn;
    for (int i = 0; i < WeaponTitleWin::kRowCount; ++i) {
        kOn.push_back(kWin.GetRowButton(i) && kWin.GetRowButton(i)->IsEnabled());
    }
    return kOn;
}

} // namespace

class WeaponTitleWinTest : public CharacterWinTest {
protected:
    void SetUp() override {
        CharacterWinTest::SetUp();
        DataFileCheckList::Instance().Reset();
        ASSERT_TRUE(LoadDataTables([](int) {}));
        m_pkWin = Win<WeaponTitleWin>(GameWinSlot::WeaponTitleWin);
        m_pkDelete = Win<WeaponTitleDeleteWin>(GameWinSlot::WeaponTitleDeleteWin);
        ASSERT_NE(m_pkWin, nullptr);
        ASSERT_NE(m_pkDelete, nullptr);
        m_kMgr.Open(m_pkWin);
        Zone();
    }
    WeaponTitleWin* m_pkWin = nullptr;
    WeaponTitleDeleteWin* m_pkDelete = nullptr;
};

TEST_F(WeaponTitleWinTest, OnlyTheFirstEmptyRowTakesALicence) {
    const struct {
        std::uint16_t m_ausMobs[3];
        std::vector<bool> m_kButtons;
    } cases[] = {
        {{1, kWtNoTitle, 3}, {false, true, false}},
        {{kWtNoTitle, kWtNoTitle, kWtNoTitle}, {true, false, false}},
        {{1, 2, 3}, {false, false, false}},
    };
    for (const auto& c : cases) {
        NiPointer<Item> spSword = TitledSword(c.m_ausMobs[0], c.m_ausMobs[1], c.m_ausMobs[2]);
        ASSERT_TRUE(WtDrop(m_pkWin->GetTarget(), spSword, 0, 4));
        EXPECT_EQ(WtButtons(*m_pkWin), c.m_kButtons);
    }
    // Rows 1 and 3 hold their licences and title lines, row 2 is empty; the maker shows.
    NiPointer<Item> spSword = TitledSword(1, kWtNoTitle, 2);
    ASSERT_TRUE(WtDrop(m_pkWin->GetTarget(), spSword, 1, 12));
    ASSERT_NE(m_pkWin->GetRowSlot(0)->GetItem(), nullptr);
    EXPECT_EQ(m_pkWin->GetRowSlot(0)->GetItem()->GetItemId(), kWtSlimeLicence);
    EXPECT_EQ(m_pkWin->GetRowSlot(1)->GetItem(), nullptr);
    EXPECT_EQ(m_pkWin->GetRowSlot(2)->GetItem()->GetItemId(), kWtWolfLicence);
    EXPECT_FALSE(m_pkWin->GetRowTitle(0).empty());
    EXPECT_TRUE(m_pkWin->GetRowTitle(1).empty());
    EXPECT_EQ(m_pkWin->GetMakerName(), "Smith");
    // A sword without titles shows no maker.
    NiPointer<Item> spPlain = TitledSword(kWtNoTitle, kWtNoTitle, kWtNoTitle);
    ASSERT_TRUE(WtDrop(m_pkWin->GetTarget(), spPlain, 0, 4));
    EXPECT_EQ(m_pkWin->GetMakerName(), "");
}

TEST_F(WeaponTitleWinTest, TheSlotsTakeOnlyWhatTheyAreFor) {
    NiPointer<Item> spShield = WtPlain(kWtShield);
    NiPointer<Item> spLicence = WtPlain(kWtWolfLicence);
    NiPointer<Item> spSword = TitledSword(1, kWtNoTitle, kWtNoTitle);
    // A shield is no weapon; a weapon from the storage (6) is not taken either.
    EXPECT_FALSE(WtDrop(m_pkWin->GetTarget(), spShield, 0, 2));
    EXPECT_FALSE(WtDrop(m_pkWin->GetTarget(), spSword, 6, 2));
    EXPECT_EQ(m_pkWin->GetTarget()->GetItem(), nullptr);
    ASSERT_TRUE(WtDrop(m_pkWin->GetTarget(), spSword, 0, 2));
    // A licence from the equipment, onto a row whose button is off, or a sword on a row:
    // none is taken. From the bag onto the enabled row 2 it is.
    EXPECT_FALSE(WtDrop(m_pkWin->GetRowSlot(1), spLicence, 1, 3));
    EXPECT_FALSE(WtDrop(m_pkWin->GetRowSlot(2), spLicence, 0, 3));
    EXPECT_FALSE(WtDrop(m_pkWin->GetRowSlot(1), spSword, 0, 3));
    EXPECT_TRUE(WtDrop(m_pkWin->GetRowSlot(1), spLicence, 0, 3));
    EXPECT_EQ(m_pkWin->GetRowSlot(1)->GetItem(), spLicence.Get());
}

TEST_F(WeaponTitleWinTest, RegistrationSendsTheLicenceAndTheWeaponOnlyWhenBothAreThere) {
    NiPointer<Item> spLicence = WtPlain(kWtWolfLicence);
    NiPointer<Item> spSword = TitledSword(1, kWtNoTitle, kWtNoTitle);
    // Nothing in the slots: nothing is sent.
    m_pkWin->OnCommand(WeaponTitleWin::CMD_ROW_FIRST + 1, 0);
    ASSERT_TRUE(WtDrop(m_pkWin->GetTarget(), spSword, 1, 12));
    m_pkWin->OnCommand(WeaponTitleWin::CMD_ROW_FIRST + 1, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{});
    // The licence in bag cell 3, the sword on equipment slot 12: {0x2403, 0x200C, 0, 1}.
    ASSERT_TRUE(WtDrop(m_pkWin->GetRowSlot(1), spLicence, 0, 3));
    m_pkWin->OnCommand(WeaponTitleWin::CMD_ROW_FIRST + 1, 0);
    EXPECT_EQ(Zone(), (std::vector<Bytes>{Message(23, 1, {0x03, 0x24, 0x0C, 0x20, 0, 0, 1})}));
    // A refusal (23/2, code 2491) empties the row slot of that licence.
    const Bytes kRefused{0x03, 0x24, 0x0C, 0x20, 1, 0xBB, 0x09};
    m_kGame.On_NC_WEAPONTITLE_RESULT_ACK(static_cast<std::int32_t>(kRefused.size()), kRefused.data());
    EXPECT_EQ(m_pkWin->GetRowSlot(1)->GetItem(), nullptr);
    // Closing empties the window and tells the server the NPC menu is closed (8/11).
    m_kMgr.Close(m_pkWin);
    EXPECT_EQ(m_pkWin->GetTarget()->GetItem(), nullptr);
    EXPECT_EQ(Zone(), (std::vector<Bytes>{Message(8, 11, {})}));
}

TEST_F(WeaponTitleWinTest, RemovalNeedsALicenseClearItemAndSendsTheRowsTitle) {
    // 36/11 opens the removal window and keeps its value.
    const Bytes kOpen{0x34, 0x12};
    m_kGame.On_NC_CHARGEDITEM_TITLEDELETE_CMD(static_cast<std::int32_t>(kOpen.size()), kOpen.data());
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkDelete));
    EXPECT_EQ(m_pkDelete->GetDeleteValue(), 0x1234);
    NiPointer<Item> spSword = TitledSword(1, kWtNoTitle, 2);
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, spSword, 4);
    ASSERT_TRUE(WtDrop(m_pkDelete->GetTarget(), spSword, 0, 4));
    EXPECT_EQ(WtButtons(*m_pkDelete), (std::vector<bool>{false, false, false})) << "no LicenseClear in the bag";
    m_pkDelete->OnCommand(WeaponTitleWin::CMD_ROW_FIRST, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{});
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, WtPlain(kWtLicenseClear), 9);
    ASSERT_TRUE(WtDrop(m_pkDelete->GetTarget(), spSword, 0, 4));
    EXPECT_EQ(WtButtons(*m_pkDelete), (std::vector<bool>{true, false, true}));
    // Row 3 (the wolf): {the clear item 0x2409, the sword 0x2404, mob 2, 0}.
    m_pkDelete->OnCommand(WeaponTitleWin::CMD_ROW_FIRST + 2, 0);
    EXPECT_EQ(Zone(), (std::vector<Bytes>{Message(23, 1, {0x09, 0x24, 0x04, 0x24, 0x02, 0x00, 0})}));
    // Success (2529) shows the weapon at the location again: its second title gone.
    auto* pkWeapon = dynamic_cast<ItemWeapon*>(spSword.Get());
    ASSERT_NE(pkWeapon, nullptr);
    pkWeapon->SetLicenceMobId(2, kWtNoTitle);
    const Bytes kDone{0x09, 0x24, 0x04, 0x24, 0, 0xE1, 0x09};
    m_kGame.On_NC_WEAPONTITLE_RESULT_ACK(static_cast<std::int32_t>(kDone.size()), kDone.data());
    EXPECT_EQ(m_pkDelete->GetRowSlot(2)->GetItem(), nullptr);
    EXPECT_EQ(WtButtons(*m_pkDelete), (std::vector<bool>{true, false, false}));
}
