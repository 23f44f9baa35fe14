// The academy storage window on the demo layout: who may put in and take out, which drags
// its slots take, the page turned under a drag, splitting a stack, the money requests and
// the store's cells and money as the window shows them.

#include "windows/guild/GuildAcademyStorageWin.h"

#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "game/GameFrameWork.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"
#include "tests/windows/guild/GuildDemoWinTest.h"
#include "tests/windows/guild/GuildNetTest.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "windows/guild/AcademyStorageModel.h"
#include "windows/guild/GuildAcademyTask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kStoredLot = 100;
constexpr std::uint16_t kStoredWeapon = 105;

// An item of the id whose stack holds the count (the count byte of a lot).
NiPointer<Item> StoredItem(std::uint16_t usId, std::uint8_t ucCount = 1) {
    NiPointer<Item> item = ItemFactory::CreateById(usId);
    if (item && ucCount > 1) {
        item->SetCount(ucCount);
    }
    return item;
}

GameTestBytes Locations(std::uint16_t from, std::uint16_t to) {
    return {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(from >> 8), static_cast<std::uint8_t>(to),
            static_cast<std::uint8_t>(to >> 8)};
}

class GuildAcademyStorageWinTest : public GuildDemoWinTest {
protected:
    void SetUp() override {
        GuildDemoWinTest::SetUp();
        DataFileCheckList::Instance().Reset();
        ASSERT_TRUE(LoadDataTables([](int) {}));
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Me");
        RkFrameMgr::Instance().Register(new GameFrameWork);
        GuildTask::New(&m_kPosts);
        GuildAcademyTask::New(&m_kPosts);
        TickTasks(0.0f);
        m_pkStorage = GuildAcademyTask::GetInstance()->GetStorageWin();
        ASSERT_NE(m_pkStorage, nullptr);
        SetAcademyStorageItem(0, StoredItem(kStoredLot, 5));
        SetAcademyStorageItem(1, StoredItem(kStoredWeapon));
        SetAcademyStorageItem(36, StoredItem(kStoredLot, 2));
        m_kMgr.Open(m_pkStorage);
        Zone();
    }
    void TearDown() override {
        platform::SetVirtualKeyState(platform::VK_SHIFT, false);
        RkWinMgr::ms_pkDrag = nullptr;
        m_kMgr.CloseAll();
        ItemContainer::Instance().ClearAll();
        GuildAcademyTask::Release();
        GuildTask::Release();
        RkFrameMgr::Instance().Shutdown();
        AccountCharData::Instance().SetCharName(m_kOldName);
        GuildDemoWinTest::TearDown();
    }
    void Join(std::uint8_t ucGrade) {
        ASSERT_TRUE(GuildTaskTree::Take(4, 18, GuildDataMessage(77, "Lions")));
        ASSERT_TRUE(GuildTaskTree::Take(29, 27, MemberPage(0, {{"Me", ucGrade}, {"Boss", 0}})));
    }
    static DropContents Drag(std::int32_t iSource, std::int32_t iSlot, Item* pkItem, std::int32_t iCount = 1) {
        DropContents contents;
        contents.m_iLocation = iSource;
        contents.m_iSlot = iSlot;
        contents.m_iKind = DropContents::KIND_ITEM;
        contents.m_pkItem = pkItem;
        contents.m_iCount = iCount;
        return contents;
    }
    static std::uint16_t Storage(std::uint16_t slot) { return slot; }
    static std::uint16_t Bag(std::uint16_t slot) { return static_cast<std::uint16_t>(9 << 10 | slot); }

    std::string m_kOldName;
    GuildPostRecorder m_kPosts;
    GuildAcademyStorageWin* m_pkStorage = nullptr;
};

TEST_F(GuildAcademyStorageWinTest, AMemberPutsInButOnlyTheMasterTakesOut) {
    const NiPointer<Item> bagItem = StoredItem(kStoredLot, 3);
    ItemContainer::Instance().StoreItem(9, bagItem, 4);
    // Outside a guild nothing is taken.
    EXPECT_FALSE(m_pkStorage->DropOnSlot(Drag(0, 4, bagItem), 5));
    Join(1);
    ASSERT_TRUE(m_pkStorage->DropOnSlot(Drag(0, 4, bagItem, 3), 5));
    // Grade 1 may not pick up, move or take out.
    m_pkStorage->OnCommand(GuildAcademyStorageWin::CMD_SLOT, 0);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr);
    EXPECT_FALSE(m_pkStorage->DropOnSlot(Drag(19, 0, GetAcademyStorageItem(0), 5), 7));
    m_pkStorage->OnCommand(GuildAcademyStorageWin::CMD_SLOT_RIGHT, 0);
    m_pkStorage->OnCommand(GuildAcademyStorageWin::CMD_WITHDRAW, 0);
    EXPECT_EQ(m_kPosts.m_kTexts, std::vector<std::string>{TextData::GetText(GuildAcademyStorageWin::kNotMasterText)});
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(12, 11, Locations(Bag(4), Storage(5)))}));
    // The deposit is everyone's in the guild: 12/49 with the amount, low half first.
    std::int64_t amount = 0x100000002;
    m_pkStorage->OnCommand(GuildAcademyStorageWin::CMD_DEPOSIT_AMOUNT, reinterpret_cast<std::intptr_t>(&amount));
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(12, 49, {2, 0, 0, 0, 1, 0, 0, 0})}));
}

TEST_F(GuildAcademyStorageWinTest, SlotsTakeBagAndStorageDragsOnlyAndNothingOnTheirOwnSlot) {
    Join(0);
    const NiPointer<Item> bagItem = StoredItem(kStoredWeapon);
    ItemContainer::Instance().StoreItem(9, bagItem, 2);
    // A reward slot's item is not the storage's to take.
    EXPECT_FALSE(m_pkStorage->DropOnSlot(Drag(20, 3, bagItem), 5));
    // The own slot: nothing.
    EXPECT_FALSE(m_pkStorage->DropOnSlot(Drag(19, 1, GetAcademyStorageItem(1)), 1));
    EXPECT_TRUE(Zone().empty());
    ASSERT_TRUE(m_pkStorage->DropOnSlot(Drag(0, 2, bagItem), 9));
    ASSERT_TRUE(m_pkStorage->DropOnSlot(Drag(19, 1, GetAcademyStorageItem(1)), 2));
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(12, 11, Locations(Bag(2), Storage(9))),
                                                  GameTestMessage(12, 11, Locations(Storage(1), Storage(2)))}));
}

TEST_F(GuildAcademyStorageWinTest, ADragOverTheOtherTabTurnsThePageAndDropsThere) {
    Join(0);
    m_pkStorage->OnCommand(GuildAcademyStorageWin::CMD_SLOT, 1);
    ASSERT_NE(RkWinMgr::ms_pkDrag, nullptr);
    const DropContents dragged = m_pkStorage->GetDragContents();
    EXPECT_EQ(dragged.m_iLocation, GuildAcademyStorageWin::kSourceStorage);
    EXPECT_EQ(dragged.m_iSlot, 1);
    // Over the second tab: the page turns and the drag stays.
    RkWinMgr::ms_bKeepDrag = false;
    EXPECT_TRUE(m_pkStorage->GetPageTab(1)->CanDropHere(RkWinMgr::ms_pkDrag, 0, 0));
    EXPECT_TRUE(RkWinMgr::ms_bKeepDrag);
    m_kMgr.ProcessRequests();
    RkWinMgr::ms_bKeepDrag = false;
    EXPECT_EQ(m_pkStorage->GetPage(), 1);
    EXPECT_TRUE(m_pkStorage->GetPageOn(1)->IsShown());
    EXPECT_FALSE(m_pkStorage->GetPageOn(0)->IsShown());
    EXPECT_EQ(m_pkStorage->GetSlot(0)->GetItem(), GetAcademyStorageItem(36));
    ASSERT_TRUE(m_pkStorage->DropOnSlot(dragged, 4));
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(12, 11, Locations(Storage(1), Storage(40)))}));
    // Every opening starts on the first page.
    m_kMgr.Close(m_pkStorage);
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(38, 111, {0})}));
    m_kMgr.Open(m_pkStorage);
    EXPECT_EQ(m_pkStorage->GetPage(), 0);
}

TEST_F(GuildAcademyStorageWinTest, ShiftSplitsAStackOfTwoOrMoreOnly) {
    Join(0);
    platform::SetVirtualKeyState(platform::VK_SHIFT, true);
    // A single item: no split, no drag.
    m_pkStorage->OnCommand(GuildAcademyStorageWin::CMD_SLOT, 1);
    m_pkStorage->OnCommand(GuildAcademyStorageWin::CMD_SPLIT_AMOUNT, 1);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr);
    // A stack of 5 asks; confirming 3 drags three, the drop splits them off.
    m_pkStorage->OnCommand(GuildAcademyStorageWin::CMD_SLOT, 0);
    m_pkStorage->OnCommand(GuildAcademyStorageWin::CMD_SPLIT_AMOUNT, 3);
    ASSERT_NE(RkWinMgr::ms_pkDrag, nullptr);
    EXPECT_EQ(m_pkStorage->GetDragContents().m_iCount, 3);
    ASSERT_TRUE(m_pkStorage->DropOnSlot(m_pkStorage->GetDragContents(), 6));
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(
                          12, 13, {0, 0, 6, 0, 3, 0, 0, 0})}));
    // A cancelled split drags nothing; a plain drag of the stack moves it whole.
    RkWinMgr::ms_pkDrag = nullptr;
    m_pkStorage->OnCommand(GuildAcademyStorageWin::CMD_SLOT, 0);
    m_pkStorage->OnCommand(GuildAcademyStorageWin::CMD_SPLIT_AMOUNT, 0);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr);
    platform::SetVirtualKeyState(platform::VK_SHIFT, false);
    m_pkStorage->OnCommand(GuildAcademyStorageWin::CMD_SLOT, 0);
    ASSERT_TRUE(m_pkStorage->DropOnSlot(m_pkStorage->GetDragContents(), 7));
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(12, 11, Locations(Storage(0), Storage(7)))}));
}

TEST_F(GuildAcademyStorageWinTest, TheWindowShowsTheStoresCellsAndMoney) {
    SetAcademyStorageMoney(123456789);
    m_pkStorage->Update(0.0f);
    const char* expected[] = {"1", "23", "456", "789"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(m_pkStorage->GetMoneyText(i)->GetText(), expected[i]) << i;
    }
    // 12/1 of location 5 with an empty record empties the slot; of 0 a new item shows.
    GuildAcademyTask::StoreItem(0, nullptr);
    EXPECT_EQ(m_pkStorage->GetSlot(0)->GetItem(), nullptr);
    const NiPointer<Item> arrived = StoredItem(kStoredWeapon);
    GuildAcademyTask::StoreItem(5, arrived);
    EXPECT_EQ(m_pkStorage->GetSlot(5)->GetItem(), static_cast<Item*>(arrived));
    // The inventory's right click finds a partly filled stack before an empty slot.
    const NiPointer<Item> lot = StoredItem(kStoredLot);
    EXPECT_EQ(FindAcademyStorageSlotFor(*lot), 36);
}

} // namespace
