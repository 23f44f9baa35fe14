// The inventory window on the demo data, made by the game framework's window set: the
// requests of its slot actions byte for byte (move, split through the quantity dialog,
// use, wear, take off, sell in the NPC shop mode, store in the storage mode, buy from a
// shop entry), the refusals by mode, the six pages of 24 with the pages opened by the
// bag-extension effect, the dimming of offered slots, and the money line.

#include "windows/items/InventoryWin.h"

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "client/GameWindowFactory.h"
#include "data/AccountCharData.h"
#include "data/ChargedEffectTable.h"
#include "data/ItemContainer.h"
#include "data/ItemStorage.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "game/ITask.h"
#include "game/ItemUseTask.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/IconTestSupport.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "client/ServiceHooks.h"
#include "data/ItemPageRecordList.h"
#include "data/ItemTables.h"
#include "game/ItemServices.h"
#include "ui/UiServices.h"
#include "ui/WindowEffect.h"
#include "windows/items/ChargedItemInvenWin.h"
#include "windows/items/CompensationInvWin.h"
#include "windows/items/DivideWin.h"
#include "windows/items/InvTabButWin.h"
#include "windows/items/InvWin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kInvOwnHandle = 7;
constexpr std::uint16_t kInvPotion = 211; // stacks (99), used
constexpr std::uint16_t kInvSword = 143;        // one piece, worn
constexpr std::uint16_t kInvBagExtension = 3;   // charged effect: one more bag page

class InventoryWinTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        ASSERT_TRUE(ChargedEffectTable::Load("ResSystem\\ChargedEffect.zrn"));
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        ASSERT_TRUE(m_pkManager->CreateMainChar());
        std::vector<std::uint8_t> block(MainChar::kCharDataSize, 0);
        block[0] = kInvOwnHandle;
        g_pkMainChar->InitFromCharData(block.data(), block.size());
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        GameServices& services = GetGameServices();
        services.m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            if (request.m_eClass == GameWinClass::InventoryWin || request.m_eClass == GameWinClass::DivideWin) {
                return MakeGameWindow(request);
            }
            return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
        };
        services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
        ASSERT_TRUE(m_kGame.CreateWindows());
        m_pkWin = dynamic_cast<InventoryWin*>(m_kGame.GetWin(GameWinSlot::InventoryWin));
        ASSERT_NE(m_pkWin, nullptr) << "the window set makes the real inventory";
        // A root of its own for the item task a use starts.
        m_pkOldRoot = ITask::GetRootTask();
        ITask::SetRootTask(nullptr);
        m_spRoot = new ITask();
        ITask::SetRootTask(m_spRoot);
        ItemUseTask::SetFrameWork(&m_kGame);
        ItemContainer::Instance().ClearAll();
        GameFrameWork::SetInventoryMode(InventoryWin::MODE_NORMAL);
        // The bag: five potions in slot 4, the sword in slot 2, one potion in slot 9.
        Place(4, kInvPotion, 5);
        Place(2, kInvSword, 1);
        Place(9, kInvPotion, 1);
        m_kMgr.Open(m_pkWin);
        Zone();
    }
    void TearDown() override {
        platform::SetVirtualKeyState(platform::VK_SHIFT, false);
        platform::SetVirtualKeyState(platform::VK_CONTROL, false);
        RkWinMgr::ms_pkDrag = nullptr;
        m_spTask = nullptr;
        FinishAllTasks();
        ITask::SetRootTask(m_pkOldRoot);
        m_spRoot = nullptr;
        ItemUseTask::ResetInventoryState();
        ItemUseTask::SetFrameWork(nullptr);
        GameFrameWork::SetInventoryMode(0);
        ClearChargedEffects();
        DestroyGameTestWindows(m_kGame, m_kMgr);
        m_kMgr.ProcessRequests();
        GetGameServices() = GameServices();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        m_pkManager.reset();
        m_pkCache.reset();
        ItemContainer::Instance().ClearAll();
        for (std::uint8_t page = 0; page < ItemStorage::kFixedPages; ++page) {
            ItemStorage::Instance().ClearPage(page);
        }
        AccountCharData::Instance().SetMoney(0);
        ChargedEffectTable::ReleaseInstance();
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        IconTest::TearDown();
    }
    // The server's 12/1: the item (id, count) lands in the bag slot; a weapon's record
    // carries its attributes (zeros here).
    void Place(std::uint8_t slot, std::uint16_t id, std::uint8_t count) {
        Bytes body{slot, 0x24, slot, 0x24, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8), count};
        if (id == kInvSword) {
            body.resize(101, 0);
        }
        m_kGame.OnPacket(12, 1, static_cast<std::int32_t>(body.size()), body.data());
    }
    void Wear(std::uint8_t equip, std::uint16_t id) {
        Bytes body{0, 0, equip, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)};
        body.resize(99, 0);
        m_kGame.OnPacket(12, 2, static_cast<std::int32_t>(body.size()), body.data());
    }
    std::vector<Bytes> Zone() {
        return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken);
    }
    // A left press on a bag slot (with Shift when asked), then the release over another.
    void Press(std::int32_t slot, bool shift = false) {
        platform::SetVirtualKeyState(platform::VK_SHIFT, shift);
        m_pkWin->OnCommand(InventoryWin::CMD_BAG_PRESS, slot);
        platform::SetVirtualKeyState(platform::VK_SHIFT, false);
    }
    bool DropOn(InvWin* target) {
        RkWinDrop* drag = RkWinMgr::ms_pkDrag;
        const bool taken = target->CanDropHere(drag, 0, 0);
        RkWinMgr::ms_pkDrag = nullptr;
        return taken;
    }
    const DivideWin* Asked() const {
        const auto* count = dynamic_cast<const DivideWin*>(m_kGame.GetWin(GameWinSlot::DivideWin));
        return count && count->IsShown() ? count : nullptr;
    }
    // A right click on a bag slot; a use the item task takes runs one tick.
    void RightClick(std::int32_t slot) {
        m_pkWin->OnCommand(InventoryWin::CMD_BAG_RIGHT, slot);
        m_spTask = ItemUseTask::FindInstance();
        TickTasks(0.0f);
    }

    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
    GameFrameWork m_kGame;
    InventoryWin* m_pkWin = nullptr;
    NiPointer<ITask> m_spTask;
    ITask* m_pkOldRoot = nullptr;
    NiPointer<ITask> m_spRoot;
    Bytes m_kLoginSent;
    Bytes m_kWorldSent;
    Bytes m_kZoneSent;
    std::size_t m_uiZoneTaken = 0;
};

TEST_F(InventoryWinTest, MovesAndSplitsSendTheirRequests) {
    // A plain drag to another slot relocates: 12/11 {from 0x2404, to 0x2405}.
    Press(4);
    ASSERT_NE(RkWinMgr::ms_pkDrag, nullptr);
    EXPECT_EQ(m_pkWin->GetDragContents().m_iCount, 5);
    EXPECT_TRUE(DropOn(m_pkWin->GetBagIcon(5)));
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 11, {0x04, 0x24, 0x05, 0x24})});
    // Onto its own slot: nothing.
    Press(4);
    EXPECT_FALSE(DropOn(m_pkWin->GetBagIcon(4)));
    EXPECT_TRUE(Zone().empty());
    // Shift on a single piece starts nothing.
    Press(9, true);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr);
    EXPECT_EQ(Asked(), nullptr);
    // Shift on the stack of five asks how many (bound 4); three go with the drag, and the
    // drop splits: 12/13 {0x2404, 0x240A, 3}.
    Press(4, true);
    const DivideWin* asked = Asked();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->GetRequester(), m_pkWin);
    EXPECT_EQ(asked->GetKind(), InventoryWin::CMD_SPLIT_COUNT);
    EXPECT_EQ(asked->GetBound(), 4u);
    EXPECT_EQ(InventoryWin::GetPendingLocation(), 0x2404);
    m_pkWin->OnCommand(InventoryWin::CMD_SPLIT_COUNT, 3);
    ASSERT_NE(RkWinMgr::ms_pkDrag, nullptr);
    EXPECT_EQ(m_pkWin->GetDragContents().m_iCount, 3);
    EXPECT_TRUE(DropOn(m_pkWin->GetBagIcon(10)));
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 13, {0x04, 0x24, 0x0A, 0x24, 3, 0, 0, 0})});
    EXPECT_FALSE(m_pkWin->IsSplitPending());
    // Cancelling the dialog drags nothing.
    Press(4, true);
    m_pkWin->OnCommand(InventoryWin::CMD_SPLIT_COUNT, 0);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr);
    // The server's 12/1 answer moves the item; the icons follow the container.
    const Bytes moved{0x04, 0x24, 0x05, 0x24, static_cast<std::uint8_t>(kInvPotion), 0, 5};
    m_kGame.OnPacket(12, 1, static_cast<std::int32_t>(moved.size()), moved.data());
    m_pkWin->ShowPage(0);
    ASSERT_NE(m_pkWin->GetBagIcon(5)->GetItem(), nullptr);
    EXPECT_EQ(m_pkWin->GetBagIcon(5)->GetItem()->GetItemId(), kInvPotion);
}

TEST_F(InventoryWinTest, UseWearAndTakeOffSendTheirRequests) {
    // A potion is used through the item task: 12/21 {slot, kind 9}.
    RightClick(4);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 21, {4, 9})});
    // The sword is worn: 12/15 {slot}.
    RightClick(2);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 15, {2})});
    // Dropping it on an equipment slot wears it the same way.
    Press(2);
    EXPECT_TRUE(DropOn(m_pkWin->GetEquipIcon(10)));
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 15, {2})});
    // A worn item goes to the first empty bag slot: 12/18 {equipment 10, bag 0}.
    Wear(10, kInvSword);
    m_pkWin->OnCommand(InventoryWin::CMD_EQUIP_RIGHT, 10);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 18, {10, 0})});
    // Dragged from the equipment onto bag slot 7: 12/18 {10, 7}.
    m_pkWin->OnCommand(InventoryWin::CMD_EQUIP_PRESS, 10);
    EXPECT_TRUE(DropOn(m_pkWin->GetBagIcon(7)));
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 18, {10, 7})});
    // Nothing while a drag is in progress or while the slot is dimmed.
    Press(4);
    m_pkWin->OnCommand(InventoryWin::CMD_EQUIP_RIGHT, 10);
    RightClick(2);
    RkWinMgr::ms_pkDrag = nullptr;
    m_pkWin->SetBagSlotDimmed(2, true);
    RightClick(2);
    EXPECT_TRUE(Zone().empty());
}

TEST_F(InventoryWinTest, TheWingItemOpensTheWingStoneWindowAndUsesNoQuickSlot) {
    // The demo's wing item (class 13) with no saved entry: using it opens the wing-stone
    // window (the game screen's window message 53), not quick slot 9 (framework message 53).
    const Bytes body{0, 0x24, 0, 0x24, 0x04, 0x01, 0};
    m_kGame.OnPacket(12, 1, static_cast<std::int32_t>(body.size()), body.data());
    ASSERT_NE(ItemContainer::Instance().GetBagItem(0), nullptr);
    RkWin* wing = m_kGame.GetWin(GameWinSlot::WingStoneWin);
    ASSERT_NE(wing, nullptr);
    const std::uint32_t uiQueued = m_kGame.GetQueuedMessageCount();
    RightClick(0);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(wing));
    EXPECT_EQ(m_kGame.GetQueuedMessageCount(), uiQueued) << "no framework message";
    EXPECT_TRUE(Zone().empty());
}

TEST_F(InventoryWinTest, TheNpcShopModeSellsAndBuys) {
    GameFrameWork::SetInventoryMode(InventoryWin::MODE_NPC_SHOP);
    // A stackable item sells one piece; Ctrl the whole stack: 12/6 {slot, u32 count}.
    RightClick(4);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 6, {4, 1, 0, 0, 0})});
    platform::SetVirtualKeyState(platform::VK_CONTROL, true);
    RightClick(4);
    platform::SetVirtualKeyState(platform::VK_CONTROL, false);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 6, {4, 5, 0, 0, 0})});
    // Shift asks how many (bound the stack); the answer sells that many.
    platform::SetVirtualKeyState(platform::VK_SHIFT, true);
    RightClick(4);
    platform::SetVirtualKeyState(platform::VK_SHIFT, false);
    ASSERT_NE(Asked(), nullptr);
    EXPECT_EQ(Asked()->GetKind(), InventoryWin::CMD_SELL_COUNT);
    EXPECT_EQ(Asked()->GetBound(), 5u);
    m_pkWin->OnCommand(InventoryWin::CMD_SELL_COUNT, 2);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 6, {4, 2, 0, 0, 0})});
    // One piece that does not stack asks first: the second answer sells nothing, the
    // first sells it.
    RightClick(2);
    EXPECT_TRUE(Zone().empty());
    int second = 1;
    m_pkWin->OnMessage(InventoryWin::kBoxAnswerMessage, &second, nullptr);
    EXPECT_TRUE(Zone().empty());
    int first = 0;
    m_pkWin->OnMessage(InventoryWin::kBoxAnswerMessage, &first, nullptr);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 6, {2, 1, 0, 0, 0})});
    // A shop entry dropped on a bag slot buys the item's full stack: 12/3 {id, u32 count};
    // with Shift the count is asked (bound the stack).
    const std::uint8_t entry[3] = {0, static_cast<std::uint8_t>(kInvPotion), 0};
    DropContents shop;
    shop.m_iLocation = InventoryWin::SRC_NPC_SHOP;
    shop.m_iKind = DropContents::KIND_VAR_ITEM;
    shop.m_pucVarRecord = entry;
    RkWinDrop drag{nullptr, &shop};
    EXPECT_TRUE(m_pkWin->GetBagIcon(12)->CanDropHere(&drag, 0, 0));
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 3, {static_cast<std::uint8_t>(kInvPotion), 0, 99, 0, 0, 0})});
    platform::SetVirtualKeyState(platform::VK_SHIFT, true);
    EXPECT_TRUE(m_pkWin->GetBagIcon(12)->CanDropHere(&drag, 0, 0));
    platform::SetVirtualKeyState(platform::VK_SHIFT, false);
    ASSERT_NE(Asked(), nullptr);
    EXPECT_EQ(Asked()->GetBound(), 99u);
    m_pkWin->OnCommand(InventoryWin::CMD_BUY_COUNT, 7);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 3, {static_cast<std::uint8_t>(kInvPotion), 0, 7, 0, 0, 0})});
    // Outside the shop mode every slot refuses a drag that holds no item.
    GameFrameWork::SetInventoryMode(InventoryWin::MODE_NORMAL);
    EXPECT_FALSE(m_pkWin->GetBagIcon(12)->CanDropHere(&drag, 0, 0));
    EXPECT_TRUE(Zone().empty());
}

TEST_F(InventoryWinTest, TheStorageModeStoresAndOtherModesRefuse) {
    // Into the storage's first free slot: 12/11 {0x2404, 0x1800}.
    GameFrameWork::SetInventoryMode(InventoryWin::MODE_STORAGE);
    RightClick(4);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 11, {0x04, 0x24, 0x00, 0x18})}) << m_kGame.GetLastSystemMessage();
    const struct {
        const char* m_pcName;
        std::int32_t m_iMode;
        std::uint32_t m_uiText;
    } refusals[] = {
        {"guild tournament storage", InventoryWin::MODE_GUILD_STORAGE, InventoryWin::kGuildStorageText},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.m_pcName);
        GameFrameWork::SetInventoryMode(c.m_iMode);
        RightClick(4);
        EXPECT_TRUE(Zone().empty());
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), TextData::GetText(c.m_uiText));
    }
    // Modes without a right-click action do nothing.
    for (std::int32_t mode : {6, 7, 8, 9}) {
        GameFrameWork::SetInventoryMode(mode);
        RightClick(4);
        EXPECT_TRUE(Zone().empty()) << mode;
    }
}

TEST_F(InventoryWinTest, SixPagesOfTwentyFourAndTheBagExtensionOpensMore) {
    // Page 2 shows slots 48-71 only.
    m_pkWin->ShowPage(2);
    EXPECT_EQ(m_pkWin->GetPage(), 2);
    for (std::int32_t slot : {0, 47, 48, 71, 72, 143}) {
        EXPECT_EQ(m_pkWin->GetBagIcon(slot)->IsSlotShown(), slot >= 48 && slot <= 71) << slot;
    }
    m_pkWin->ShowPage(6);
    EXPECT_EQ(m_pkWin->GetPage(), 2) << "a page above 5 is ignored";
    // Tabs 3-6 are closed without the effect; each active bag extension opens one more.
    const struct {
        int m_iExtensions;
        std::int32_t m_iOpen;
    } cases[] = {{0, 2}, {1, 3}, {4, 6}, {6, 6}};
    std::uint32_t key = 1;
    int active = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_iExtensions);
        for (; active < c.m_iExtensions; ++active) {
            ChargedEffectRecord record;
            record.m_uiKey = key++;
            record.m_usEffectId = kInvBagExtension;
            AddChargedEffect(record);
        }
        m_pkWin->Update(0.0f);
        EXPECT_EQ(InventoryWin::OpenPageCount(), c.m_iOpen);
        for (std::int32_t tab = 0; tab < InventoryWin::kPages; ++tab) {
            EXPECT_EQ(m_pkWin->GetTabDisabled(tab)->IsShown(), tab >= c.m_iOpen) << tab;
        }
        EXPECT_EQ(std::string(m_pkWin->GetTab(5)->GetTooltipText()),
                  TextData::GetText(c.m_iOpen == 6 ? InventoryWin::kTabOpenExtraText : InventoryWin::kTabClosedText));
    }
    // Dropping a dragged item on a tab turns to its page and keeps the drag.
    Press(4);
    RkWinDrop* drag = RkWinMgr::ms_pkDrag;
    EXPECT_TRUE(m_pkWin->GetTab(1)->CanDropHere(drag, 0, 0));
    EXPECT_TRUE(RkWinMgr::ms_bKeepDrag);
    RkWinMgr::ms_bKeepDrag = false;
    m_kMgr.ProcessRequests();
    EXPECT_EQ(m_pkWin->GetPage(), 1);
}

TEST_F(InventoryWinTest, OfferedSlotsAreDimmedAndTakeNothing) {
    m_pkWin->DimAllSlots();
    for (std::int32_t slot : {0, 4, 143}) {
        EXPECT_TRUE(m_pkWin->GetBagIcon(slot)->IsSlotDimmed()) << slot;
    }
    RightClick(4);
    Press(4);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr);
    EXPECT_TRUE(Zone().empty());
    m_pkWin->UndimAllSlots();
    // One slot offered in a trade: dimmed, it takes no drop and no click.
    m_pkWin->SetBagSlotDimmed(5, true);
    Press(4);
    EXPECT_FALSE(DropOn(m_pkWin->GetBagIcon(5)));
    EXPECT_TRUE(Zone().empty());
    m_pkWin->SetBagSlotDimmed(5, false);
    // The equipment has its own switch; node 12 has no icon, nor have slots 0, 2-5.
    m_pkWin->DimEquipSlots();
    EXPECT_TRUE(m_pkWin->GetEquipIcon(10)->IsSlotDimmed());
    EXPECT_FALSE(m_pkWin->GetBagIcon(4)->IsSlotDimmed());
    for (std::int32_t slot : {0, 2, 3, 4, 5}) {
        EXPECT_EQ(m_pkWin->GetEquipIcon(slot), nullptr) << slot;
        EXPECT_FALSE(m_pkWin->SetItemAt(InvWin::kBagKind, nullptr, 144));
    }
    EXPECT_NE(m_pkWin->GetEquipIcon(29), nullptr);
}

TEST_F(InventoryWinTest, TheMoneyLineSplitsCopperIntoFourUnits) {
    EXPECT_EQ(InventoryWin::SplitMoney(123456789012), (std::array<std::int64_t, 4>{1234, 56, 789, 12}));
    EXPECT_EQ(InventoryWin::SplitMoney(999), (std::array<std::int64_t, 4>{0, 0, 0, 999}));
    AccountCharData::Instance().SetMoney(123456789012ull);
    m_pkWin->Update(0.0f);
    const char* shown[4] = {"12", "789", "56", "1234"}; // copper, silver, gold, gem
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(m_pkWin->GetMoneyText(i), nullptr);
        EXPECT_STREQ(m_pkWin->GetMoneyText(i)->GetText(), shown[i]) << i;
    }
}

TEST_F(InventoryWinTest, TheSideInventoriesAndButtonsAskTheServer) {
    const struct {
        const char* m_pcName;
        std::int32_t m_iCommand;
        Bytes m_kSent;
    } cases[] = {
        {"charged items", InventoryWin::CMD_CHARGED, GameTestMessage(12, 32, {0, 0})},
        {"compensation", InventoryWin::CMD_COMPENSATION, GameTestMessage(12, 44, {0, 0})},
        {"auto-arrange", InventoryWin::CMD_AUTO_ARRANGE, GameTestMessage(12, 74, {})},
        {"remote storage", InventoryWin::CMD_STORAGE, GameTestMessage(12, 76, {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        m_pkWin->OnCommand(c.m_iCommand, 0);
        EXPECT_EQ(Zone(), std::vector<Bytes>{c.m_kSent});
    }
    // A side inventory takes the bag's place: no bag slot is shown.
    EXPECT_FALSE(m_pkWin->GetBagIcon(4)->IsSlotShown());
    // Zone entry asks for both side pages, compensation first.
    m_pkWin->RequestSidePages();
    EXPECT_EQ(Zone(), (std::vector<Bytes>{GameTestMessage(12, 44, {0, 0}), GameTestMessage(12, 32, {0, 0})}));
    // A list with items marks its tab new only while the tab is unseen.
    m_pkWin->SetChargedNewMark(true);
    EXPECT_FALSE(m_pkWin->HasNewMark());
    m_pkWin->MarkSideTabsUnseen();
    m_pkWin->SetChargedNewMark(true);
    EXPECT_TRUE(m_pkWin->HasNewMark());
}

TEST_F(InventoryWinTest, LookUpsAndCountsReadTheBag) {
    EXPECT_EQ(m_pkWin->FindSlotByItemId(kInvPotion), 4);
    EXPECT_EQ(m_pkWin->FindSlotByItemId(0x7777), InventoryWin::kNoBagSlot);
    EXPECT_EQ(m_pkWin->CountItemsById(kInvPotion), 6);
    EXPECT_EQ(m_pkWin->CountItemsById(0xFFFF), 0);
    EXPECT_EQ(m_pkWin->FindEquipSlotByItemId(kInvSword), InventoryWin::kNoEquipSlot);
    Wear(10, kInvSword);
    EXPECT_EQ(m_pkWin->FindEquipSlotByItemId(kInvSword), 10);
}

// ---- the side inventories ----------------------------------------------------------------

// A charged-item record of the 12/33 list: {u32 number, u32 shop-view key, two u32}.
Bytes SideChargedRecord(std::uint32_t number, std::uint32_t key) {
    Bytes record(16, 0);
    for (int i = 0; i < 4; ++i) {
        record[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(number >> (8 * i));
        record[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(key >> (8 * i));
    }
    return record;
}

// 12/33 with `count` records numbered from `first`: {u16 4161, u8 flags, u16 count, records}.
Bytes SideChargedList(std::uint16_t count, std::uint32_t first, std::uint8_t flags = 1) {
    Bytes body{0x41, 0x10, flags, static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8)};
    for (std::uint32_t i = 0; i < count; ++i) {
        const Bytes record = SideChargedRecord(first + i, 1);
        body.insert(body.end(), record.begin(), record.end());
    }
    return body;
}

std::string SideText(std::uint32_t id) {
    const char* text = TextData::GetText(id);
    return text ? text : "";
}

// The box's lines run together.
std::string SideBoxText(const MsgBox& box) {
    std::string text;
    for (int i = 0; i < MsgBox::kLineCount; ++i) {
        if (const RkWinText* line = box.GetLine(i); line && line->GetText()) {
            text += line->GetText();
        }
    }
    return text;
}

// An effect that records where it plays and ends when told.
struct SideRecordingEffect : WindowEffect {
    NiNode** m_ppkPlayedOn = nullptr;
    std::int32_t* m_piState = nullptr;
    void Play(NiNode* pkWindow) override { *m_ppkPlayedOn = pkWindow; }
    std::int32_t Update(float) override { return *m_piState; }
};

class SideInventoryTest : public InventoryWinTest {
protected:
    void SetUp() override {
        // The effects the inventory makes as it is created record their plays.
        GetUiServices().m_kMakeWindowEffect = [this](std::string_view name) -> std::unique_ptr<WindowEffect> {
            auto upEffect = std::make_unique<SideRecordingEffect>();
            const std::size_t i = name == "PutOnClear" ? 0 : (name == "ItemSort_Button_US" ? 1 : 2);
            upEffect->m_ppkPlayedOn = &m_apkPlayedOn[i];
            upEffect->m_piState = &m_iEffectState;
            return upEffect;
        };
        InventoryWinTest::SetUp();
        InstallGameServiceHooks();
        ASSERT_TRUE(ItemShopViewTable::Load("ResSystem\\ItemShopView.zrn"));
        ItemPageRecordList::Instance().Clear();
        m_pkCharged = m_pkWin->GetChargedWin();
        m_pkCompensation = m_pkWin->GetCompensationWin();
        ASSERT_NE(m_pkCharged, nullptr);
        ASSERT_NE(m_pkCompensation, nullptr);
    }
    void TearDown() override {
        ItemPageRecordList::Instance().Clear();
        ItemShopViewTable::ReleaseInstance();
        GetItemServices() = ItemServices();
        GetUiServices().m_kMakeWindowEffect = nullptr;
        InventoryWinTest::TearDown();
    }
    void Packet(std::uint32_t command, const Bytes& body) {
        m_kGame.OnPacket(12, command, static_cast<std::int32_t>(body.size()), body.data());
    }
    // A right click on charged icon n, then one tick for the take-out task to start.
    void TakeOut(std::int32_t n) {
        m_pkCharged->OnCommand(ChargedItemInvenWin::kIconCommand + n, 0);
        TickTasks(0.0f);
    }
    void Answer(std::uint32_t number, std::uint16_t result) {
        Bytes body = SideChargedRecord(number, 0);
        body.resize(4);
        body.push_back(static_cast<std::uint8_t>(result));
        body.push_back(static_cast<std::uint8_t>(result >> 8));
        Packet(35, body);
    }

    ChargedItemInvenWin* m_pkCharged = nullptr;
    CompensationInvWin* m_pkCompensation = nullptr;
    std::array<NiNode*, 3> m_apkPlayedOn{};
    std::int32_t m_iEffectState = -1;
};

TEST_F(SideInventoryTest, TheTabsShowTheSideWindowsAndAskForTheirPages) {
    EXPECT_FALSE(m_pkCharged->IsShown());
    EXPECT_FALSE(m_pkCompensation->IsShown());
    m_pkWin->OnCommand(InventoryWin::CMD_CHARGED, 0);
    EXPECT_TRUE(m_pkCharged->IsShown());
    EXPECT_FALSE(m_pkCompensation->IsShown());
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 32, {0, 0})});
    m_pkWin->OnCommand(InventoryWin::CMD_COMPENSATION, 0);
    EXPECT_FALSE(m_pkCharged->IsShown());
    EXPECT_TRUE(m_pkCompensation->IsShown());
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 44, {0, 0})});
    // A bag page puts both away.
    m_pkWin->ShowPage(1);
    EXPECT_FALSE(m_pkCharged->IsShown());
    EXPECT_FALSE(m_pkCompensation->IsShown());
}

TEST_F(SideInventoryTest, ChargedGoodsAreTakenOutOneByOne) {
    m_pkWin->OnCommand(InventoryWin::CMD_CHARGED, 0);
    Zone();
    // The list through the client's installed service: two goods on icons 0 and 1.
    Packet(33, SideChargedList(2, 0x11223344));
    ASSERT_EQ(ItemPageRecordList::Instance().GetCount(), 2);
    EXPECT_EQ(m_pkCharged->GetIcon(0)->GetShopViewKey(), 1);
    EXPECT_TRUE(m_pkCharged->GetIcon(1)->IsShown());
    EXPECT_EQ(m_pkCharged->GetIcon(2)->GetShopViewKey(), -1);
    EXPECT_FALSE(m_pkCharged->GetIcon(2)->IsShown());
    // An empty icon sends nothing.
    TakeOut(5);
    EXPECT_TRUE(Zone().empty());
    // Icon 1: 12/34 {u32 number}.
    TakeOut(1);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 34, {0x45, 0x33, 0x22, 0x11})});
    // 4161: the record is gone and the page asked again.
    Answer(0x11223345, ChargedItemUseTask::kTakenOut);
    EXPECT_EQ(ItemPageRecordList::Instance().GetCount(), 1);
    EXPECT_EQ(ItemPageRecordList::Instance().Find(0x11223345), nullptr);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 32, {0, 0})});
    TickTasks(0.0f);
    EXPECT_EQ(ChargedItemUseTask::FindInstance(), nullptr);
}

TEST_F(SideInventoryTest, RefusedTakeOutsAskAndAnswerZeroSendsAgain) {
    const struct {
        const char* m_pcName;
        std::uint16_t m_usResult;
        std::string m_kText;
    } cases[] = {
        {"bag full", ChargedItemUseTask::kBagFull, SideText(ChargedItemUseTask::kBagFullText)},
        {"other", 4170, SideText(ChargedItemUseTask::kRefusedText) + " : 4170"},
    };
    Packet(33, SideChargedList(1, 77));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        TakeOut(0);
        EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 34, {77, 0, 0, 0})});
        Answer(77, c.m_usResult);
        ChargedItemUseTask* pkTask = ChargedItemUseTask::FindInstance();
        ASSERT_NE(pkTask, nullptr);
        auto* pkBox = dynamic_cast<MsgBox*>(pkTask->GetBox());
        ASSERT_NE(pkBox, nullptr);
        EXPECT_EQ(SideBoxText(*pkBox), c.m_kText);
        EXPECT_EQ(ItemPageRecordList::Instance().GetCount(), 1) << "a refusal keeps the record";
        // The first button asks again; the second ends the task.
        std::int32_t iAnswer = 0;
        pkTask->OnMessage(27, &iAnswer, static_cast<IDirectMessenger*>(static_cast<RkWin*>(pkBox)));
        EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 34, {77, 0, 0, 0})});
        Answer(77, c.m_usResult);
        iAnswer = 1;
        RkWin* pkSecond = pkTask->GetBox();
        ASSERT_NE(pkSecond, nullptr);
        pkTask->OnMessage(27, &iAnswer, static_cast<IDirectMessenger*>(pkSecond));
        EXPECT_TRUE(Zone().empty());
        TickTasks(0.0f);
        EXPECT_EQ(ChargedItemUseTask::FindInstance(), nullptr);
    }
}

TEST_F(SideInventoryTest, PagesTurnOnlyFromAFullPage) {
    const struct {
        const char* m_pcName;
        bool m_bCharged;
        std::int32_t m_iRecords;
        std::int32_t m_iPageAfter;
    } cases[] = {
        {"charged, 23 records", true, 23, 0},
        {"charged, 24 records", true, 24, 1},
        {"compensation, 23 items", false, 23, 0},
        {"compensation, 24 items", false, 24, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        m_pkCharged->SetPage(0);
        m_pkCompensation->SetPage(0);
        if (c.m_bCharged) {
            Packet(33, SideChargedList(static_cast<std::uint16_t>(c.m_iRecords), 1000));
            // A 25th record is refused.
            Packet(33, SideChargedList(1, 5000, 0));
            EXPECT_EQ(ItemPageRecordList::Instance().GetCount(), c.m_iRecords == 24 ? 24 : c.m_iRecords + 1);
            if (c.m_iRecords != 24) {
                Packet(33, SideChargedList(static_cast<std::uint16_t>(c.m_iRecords), 1000));
            }
            m_pkCharged->OnCommand(SideInventoryWin::CMD_NEXT_PAGE, 0);
            EXPECT_EQ(m_pkCharged->GetPage(), c.m_iPageAfter);
            EXPECT_EQ(Zone().size(), c.m_iPageAfter == 1 ? 1u : 0u);
        } else {
            Bytes body{static_cast<std::uint8_t>(c.m_iRecords)};
            for (std::int32_t i = 0; i < c.m_iRecords; ++i) {
                const Bytes record{1, static_cast<std::uint8_t>(i), 0x08, static_cast<std::uint8_t>(kInvPotion), 0, 1};
                body.insert(body.end(), record.begin(), record.end());
            }
            Packet(45, body);
            EXPECT_EQ(ItemContainer::Instance().GetItemPageCount(), c.m_iRecords);
            m_pkCompensation->OnCommand(SideInventoryWin::CMD_NEXT_PAGE, 0);
            EXPECT_EQ(m_pkCompensation->GetPage(), c.m_iPageAfter);
            const std::uint8_t page = static_cast<std::uint8_t>(c.m_iPageAfter);
            EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 44, {page, 0})});
        }
    }
}

TEST_F(SideInventoryTest, CompensationItemsMoveIntoTheBag) {
    m_pkWin->MarkSideTabsUnseen();
    m_pkWin->OnCommand(InventoryWin::CMD_COMPENSATION, 0);
    Zone();
    // Item 3 of the page: 12/11 {0x0803 -> the first free bag slot 0x2400}.
    const Bytes list{1, 1, 3, 0x08, static_cast<std::uint8_t>(kInvSword), 0};
    Bytes body = list;
    body.resize(list.size() + 96, 0);
    Packet(45, body);
    ASSERT_NE(m_pkCompensation->GetIcon(3)->GetItem(), nullptr);
    m_pkCompensation->OnCommand(CompensationInvWin::kMoveCommand, 3);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 11, {0x03, 0x08, 0x00, 0x24})});
    // An empty place sends nothing.
    m_pkCompensation->OnCommand(CompensationInvWin::kMoveCommand, 4);
    EXPECT_TRUE(Zone().empty());
    // A full bag refuses with the bag-full text.
    for (std::uint8_t slot = 0; slot < 48; ++slot) {
        Place(slot, kInvSword, 1);
    }
    m_pkCompensation->OnCommand(CompensationInvWin::kMoveCommand, 3);
    EXPECT_TRUE(Zone().empty());
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), SideText(CompensationInvWin::kBagFullText));
}

TEST_F(SideInventoryTest, ACompensationChangeBeyondTheTwentyFourIconsShowsNothing) {
    NiPointer<Item> spItem = ItemFactory::CreateById(kInvPotion);
    for (std::int32_t index : {0, 23, 24, 143}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(m_pkWin->SetItemAt(2, spItem, index));
    }
    EXPECT_FALSE(m_pkWin->SetItemAt(2, spItem, 144));
    EXPECT_EQ(m_pkCompensation->GetIcon(0)->GetItem(), spItem);
    EXPECT_EQ(m_pkCompensation->GetIcon(23)->GetItem(), spItem);
    for (std::int32_t n = 1; n < 23; ++n) {
        EXPECT_EQ(m_pkCompensation->GetIcon(n)->GetItem(), nullptr) << n;
    }
}

TEST_F(SideInventoryTest, TheToolResultPlaysTheSlotEffectUntilItEnds) {
    ItemUseTask::SetFrameWork(&m_kGame);
    m_pkWin->SetEffectSlot(4);
    const Bytes done{0x80, 0x28};
    Packet(73, done);
    EXPECT_EQ(m_apkPlayedOn[0], m_pkWin->GetBagIcon(4));
    EXPECT_TRUE(m_pkWin->IsSlotEffectPlaying());
    m_pkWin->Update(0.0f);
    EXPECT_EQ(m_pkWin->GetEffectSlot(), 4) << "still counting down";
    m_iEffectState = 1;
    m_pkWin->Update(0.0f);
    EXPECT_FALSE(m_pkWin->IsSlotEffectPlaying());
    EXPECT_EQ(m_pkWin->GetEffectSlot(), -1);
    // Another result plays nothing.
    m_apkPlayedOn = {};
    m_pkWin->SetEffectSlot(4);
    const Bytes refused{0x81, 0x28};
    Packet(73, refused);
    EXPECT_EQ(m_apkPlayedOn[0], nullptr);
}

TEST_F(SideInventoryTest, TheSortResultPlaysBothSortEffects) {
    Packet(75, Bytes{0xA8, 0x30});
    EXPECT_NE(m_apkPlayedOn[1], nullptr);
    EXPECT_EQ(m_apkPlayedOn[1], m_apkPlayedOn[2]);
    EXPECT_TRUE(m_pkWin->IsSortEffectPlaying());
    m_iEffectState = 1;
    m_pkWin->Update(0.0f);
    EXPECT_FALSE(m_pkWin->IsSortEffectPlaying());
    m_apkPlayedOn = {};
    Packet(75, Bytes{0xA9, 0x30});
    EXPECT_EQ(m_apkPlayedOn[1], nullptr);
}

} // namespace
