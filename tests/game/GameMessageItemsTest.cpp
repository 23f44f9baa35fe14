#include "actors/MainChar.h"
#include "actors/Mover.h"
#include "data/ItemContainer.h"
#include "data/ItemLocation.h"
#include "data/ItemTables.h"
#include "game/ActServices.h"
#include "script/Tutorial.h"
#include "tests/actors/RideTestModels.h"
#include "tests/game/ItemTestSupport.h"
#include "engine/devices/NiDevImageConverter.h"
#include "tools/dds/DdsWriter.h"
#include "tools/mapgen/GroundItemWriter.h"
#include "world/DropItemManager.h"
#include "world/FieldScene.h"
#include "engine/geometry/NiGeometryLibrary.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

namespace {

using Calls = std::vector<std::string>;

class GameMessageItemsTest : public GameItemTest {};

// ---- 12/1: the swap table over two messages --------------------------------------------------

struct SwapCase {
    const char* m_pcName;
    std::uint16_t m_usFirst;  // the item in cell 0
    std::uint16_t m_usSecond; // the item in cell 1 (0xFFFF: empty)
    Calls m_kFirstMoves;      // shortcut moves after the first message
    std::int32_t m_iFirstState;
    Calls m_kSecondMoves;     // after the second message
};

TEST_F(GameMessageItemsTest, TwoCellChangesMoveTheShortcutsByTheSwapTable) {
    const std::vector<SwapCase> kCases = {
        // Two stacks exchanged: one-way at once, nothing on the second message.
        {"two ItemAmount stacks", kItemPotion, kItemPotion2, {"move 9217 9216 one-way"}, 1, {}},
        // The first message fills cell 0 from the empty cell 1: the old cell is empty.
        {"into an empty cell", kItemPotion, 0xFFFF, {"move 9216 9217 swap"}, 2, {}},
        // Two equipment items: the swap is flagged only with the second message.
        {"two equipment items", kItemBlade, kItemBlade2, {}, 3, {"move 9216 9217 swap"}},
    };
    for (const SwapCase& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        ItemContainer::Instance().ClearAll();
        PutInBag(0, kCase.m_usFirst);
        if (kCase.m_usSecond != 0xFFFF) {
            PutInBag(1, kCase.m_usSecond);
        }
        TakeCalls();
        TakeWinCalls();
        const bool bEmpty = kCase.m_usSecond == 0xFFFF;
        // First message: the new cell (1 for an exchange, 0 when filled from the empty cell).
        if (bEmpty) {
            CellChange(Bag(1), Bag(0), kCase.m_usFirst);
        } else {
            CellChange(Bag(0), Bag(1), kCase.m_usFirst);
        }
        Calls moves;
        for (const std::string& call : TakeCalls()) {
            if (call.rfind("move", 0) == 0) {
                moves.push_back(call);
            }
        }
        EXPECT_EQ(moves, kCase.m_kFirstMoves);
        EXPECT_EQ(m_kGame.GetInvSwapState(), kCase.m_iFirstState);
        EXPECT_EQ(WinCallsOf("LockInvPosIcons").size(), 4u + 4u + 2u);
        EXPECT_TRUE(WinCallsOf("UnlockInvPosIcons").empty());
        TakeWinCalls();
        // Second message.
        if (bEmpty) {
            Send(12, 1, ItemJoin({ItemU16(Bag(0)), ItemU16(Bag(1)), PackedRecord(0xFFFF)}));
        } else {
            CellChange(Bag(1), Bag(0), kCase.m_usSecond);
        }
        moves.clear();
        for (const std::string& call : TakeCalls()) {
            if (call.rfind("move", 0) == 0) {
                moves.push_back(call);
            }
        }
        EXPECT_EQ(moves, kCase.m_kSecondMoves);
        EXPECT_EQ(m_kGame.GetInvSwapState(), 0);
        EXPECT_EQ(WinCallsOf("UnlockInvPosIcons").size(), 10u);
    }
}

TEST_F(GameMessageItemsTest, CellChangeStoresShowsAndEmpties) {
    PutInBag(5, kItemPotion);
    ASSERT_NE(ItemContainer::Instance().GetBagItem(5), nullptr);
    EXPECT_EQ(ItemContainer::Instance().GetBagItem(5)->GetItemId(), kItemPotion);
    // The same cell again: the quest count is reported before and after the store.
    TakeCalls();
    TakeWinCalls();
    CellChange(Bag(5), Bag(5), kItemPotion);
    EXPECT_EQ(TakeCalls(), (Calls{"quest 100 1", "quest 100 1"}));
    EXPECT_EQ(WinCallsOf("SetSlotItem"), (Calls{"InventoryWin SetSlotItem 9 5 item 100"}));
    // 0xFFFF empties the cell.
    TakeWinCalls();
    Send(12, 1, ItemJoin({ItemU16(Bag(5)), ItemU16(Bag(5)), PackedRecord(0xFFFF)}));
    EXPECT_EQ(ItemContainer::Instance().GetBagItem(5), nullptr);
    EXPECT_EQ(WinCallsOf("SetSlotItem"), (Calls{"InventoryWin SetSlotItem 9 5"}));
    // A cell beyond the bag, a short body: nothing stored, nothing read past the end.
    CellChange(Bag(200), Bag(200), kItemPotion);
    EXPECT_EQ(Send(12, 1, {1, 2, 3}), 3);
    // Storage cells go to the storage model and its window.
    TakeWinCalls();
    CellChange(ItemLocation::Make(6, 3), ItemLocation::Make(6, 3), kItemPotion);
    EXPECT_EQ(WinCallsOf("Refresh"), (Calls{"StorageWin Refresh 0"}));
}

// A premium item placed from the bag (a charged-action item used) is offered to every bar,
// whose waiting drop takes its action; an emptied premium cell offers nothing.
TEST_F(GameMessageItemsTest, APremiumItemFromTheBagCompletesTheBarsChargedAction) {
    TakeWinCalls();
    CellChange(Bag(3), ItemLocation::Make(15, 7), kItemPotion);
    const Calls kPlaced = WinCallsOf("PlaceChargedAction");
    ASSERT_FALSE(kPlaced.empty());
    for (const std::string& kCall : kPlaced) {
        EXPECT_THAT(kCall, ::testing::HasSubstr("PlaceChargedAction 7 item 100"));
    }
    TakeWinCalls();
    Send(12, 1, ItemJoin({ItemU16(ItemLocation::Make(15, 7)), ItemU16(ItemLocation::Make(15, 7)), PackedRecord(0xFFFF)}));
    EXPECT_TRUE(WinCallsOf("PlaceChargedAction").empty());
}

// ---- 12/2 equipment --------------------------------------------------------------------------

SightBytes EquipChange(std::uint8_t cell, std::uint16_t id) {
    return ItemJoin({{0, 0, cell}, PackedRecord(id)});
}

TEST_F(GameMessageItemsTest, EquipmentChangeWearsTheItemAndSetsTheWeaponTitle) {
    std::vector<std::string> effects;
    GetItemServices().m_kShowAttachedEffect = [&](std::uint16_t handle, bool shown) {
        effects.push_back(std::to_string(handle) + (shown ? " shown" : " hidden"));
    };
    // A blade whose first licence is its title's mob: the title is set.
    SightBytes body = EquipChange(10, kItemBlade);
    body[3 + 2 + 7] = 55; // licence 0 mob id
    body[3 + 2 + 8] = 0;
    Send(12, 2, body);
    ASSERT_NE(ItemContainer::Instance().GetEquipItem(10), nullptr);
    EXPECT_EQ(g_pkMainChar->GetWeaponTitle(), 55);
    EXPECT_EQ(WinCallsOf("SetSlotItem"), (Calls{"InventoryWin SetSlotItem 8 10 item 110"}));
    // Every change shows the title text and lists the titles again.
    TakeWinCalls();
    // No matching licence: no title.
    Send(12, 2, EquipChange(10, kItemBlade));
    EXPECT_EQ(WinCallsOf("ShowTitle"), (Calls{"CharInfoWin ShowTitle 0"}));
    EXPECT_EQ(WinCallsOf("RefreshTitles"), (Calls{"CharInfoWin RefreshTitles 0"}));
    EXPECT_EQ(g_pkMainChar->GetWeaponTitle(), 0xFFFF);
    // Cell 17 shows its effect while filled.
    Send(12, 2, EquipChange(17, kItemBlade2));
    Send(12, 2, EquipChange(17, 0xFFFF));
    EXPECT_EQ(effects, (Calls{"7 shown", "7 hidden"}));
    EXPECT_EQ(ItemContainer::Instance().GetEquipItem(17), nullptr);
    // A cell beyond the equipment is ignored.
    Send(12, 2, EquipChange(30, kItemBlade2));
    EXPECT_EQ(Send(12, 2, {0, 0}), 2);
}

// The two mini-monster cells: the model goes to the cell it was worn in, a mini monster
// that uses items in the other cell closes the settings window of the automatic use, and
// the inventory's two flags follow what both cells hold.
TEST_F(GameMessageItemsTest, CompanionCellsPlaceTheMiniMonsterAndSetTheInventoryFlags) {
    constexpr std::uint16_t kMiniUse = 140, kMiniView = 141, kPebble = 142;
    std::vector<ZrnRowBuilder> rows = {ItemTestRow(kMiniUse, "MiniUse", 7), ItemTestRow(kMiniView, "MiniView", 7),
                                       ItemTestRow(kPebble, "Pebble", 7)};
    m_pkTables->Write("ItemInfo", ItemInfoTab::kTableId, rows);
    ItemInfoTab::ReleaseInstance();
    ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
    std::vector<ZrnRowBuilder> minimons;
    for (const auto& [name, kind] : {std::pair{"MiniUse", 2u}, std::pair{"MiniView", 1u}}) {
        ZrnRowBuilder row(40);
        row.Text(0, 32, name).U32(36, kind);
        minimons.push_back(row);
    }
    m_pkTables->Write("MinimonInfo", MinimonInfoTable::kTableId, minimons);
    ASSERT_TRUE(MinimonInfoTable::Load("ResSystem\\MinimonInfo.zrn"));
    WriteTexts({{0xCCF8D9CC, "no mini monster"}});
    RkWin* pkAutoUse = m_kGame.GetWin(GameWinSlot::MinimonAutoItemUseWin);
    ASSERT_NE(pkAutoUse, nullptr);
    RkWinMgr::GetInstance()->Open(pkAutoUse);
    pkAutoUse->Show(true);

    struct Case {
        std::uint8_t m_ucCell;
        std::uint16_t m_usItem;
        std::int32_t m_iSlotKind;  // the shape's mini-monster cell afterwards
        const char* m_pcFlags;     // the inventory's flags (view, automatic use): "view auto"
        std::uint32_t m_uiQueued;  // view messages (247) queued
        bool m_bText;              // "no mini monster" shown
        bool m_bAutoUseOpen;       // the automatic-use settings still open
    };
    const Case kCases[] = {
        {25, kMiniUse, 25, "0 1", 0, false, true},
        {28, kMiniView, 28, "1 1", 1, false, false},
        {28, kPebble, 28, "0 1", 0, false, false},
        {25, 0xFFFF, 28, "0 0", 0, true, false},
        {28, 0xFFFF, 28, "0 0", 0, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "cell " << int(c.m_ucCell) << ", item " << c.m_usItem);
        TakeWinCalls();
        m_kGame.ShowSystemMessage("-");
        const std::uint32_t uiQueued = m_kGame.GetQueuedMessageCount();
        Send(12, 2, EquipChange(c.m_ucCell, c.m_usItem));
        EXPECT_EQ(g_pkMainChar->GetShape().GetMiniMonsterSlotKind(), c.m_iSlotKind);
        const std::string kFlags(c.m_pcFlags);
        EXPECT_EQ(WinCallsOf("SetMiniMonViewAllowed"), (Calls{"InventoryWin SetMiniMonViewAllowed " + kFlags.substr(0, 1)}));
        EXPECT_EQ(WinCallsOf("SetMiniMonAutoUseAllowed"),
                  (Calls{"InventoryWin SetMiniMonAutoUseAllowed " + kFlags.substr(2, 1)}));
        EXPECT_EQ(WinCallsOf("UpdateViewButtons").size(), 1u);
        EXPECT_EQ(WinCallsOf("UpdateAutoUseButtons").size(), 1u);
        EXPECT_EQ(m_kGame.GetQueuedMessageCount() - uiQueued, c.m_uiQueued);
        EXPECT_EQ(LastMessage(), c.m_bText ? "2:no mini monster" : "-");
        EXPECT_EQ(m_kGame.IsOnScreen(pkAutoUse), c.m_bAutoUseOpen);
    }
    // Another cell leaves the flags alone.
    TakeWinCalls();
    Send(12, 2, EquipChange(10, kPebble));
    EXPECT_TRUE(WinCallsOf("SetMinimonFlags").empty());
    MinimonInfoTable::ReleaseInstance();
}

// ---- pages -----------------------------------------------------------------------------------

SightBytes SlotRecord(std::uint16_t location, std::uint16_t id, std::size_t attributes) {
    // {attribute length, location, id, attributes of the class's size}
    SightBytes record{static_cast<std::uint8_t>(attributes)};
    const SightBytes loc = ItemU16(location);
    const SightBytes item = ItemU16(id);
    record.insert(record.end(), loc.begin(), loc.end());
    record.insert(record.end(), item.begin(), item.end());
    record.resize(record.size() + attributes, 0);
    return record;
}

TEST_F(GameMessageItemsTest, ItemPagesFillTheSecondPage) {
    Send(12, 45, ItemJoin({{2}, SlotRecord(ItemLocation::Make(2, 4), kItemPotion, 4),
                           SlotRecord(ItemLocation::Make(2, 7), kItemPotion2, 4)}));
    EXPECT_NE(ItemContainer::Instance().GetSecondArrayItem(4), nullptr);
    EXPECT_NE(ItemContainer::Instance().GetSecondArrayItem(7), nullptr);
    EXPECT_EQ(ItemContainer::Instance().GetItemPageCount(), 2);
    EXPECT_EQ(WinCallsOf("ShowPageTab").size(), 1u);
    // Count 0 empties the page and redraws it; a count beyond the records stops at the end.
    TakeWinCalls();
    Send(12, 45, {0});
    EXPECT_EQ(ItemContainer::Instance().GetSecondArrayItem(4), nullptr);
    EXPECT_EQ(WinCallsOf("RedrawPage").size(), 1u);
    EXPECT_TRUE(WinCallsOf("ShowPageTab").empty());
    Send(12, 45, ItemJoin({{9}, SlotRecord(ItemLocation::Make(2, 1), kItemPotion, 4)}));
    EXPECT_EQ(ItemContainer::Instance().GetItemPageCount(), 1);

    // 12/33: the charged list, or the page counter, or the refusal text.
    std::vector<std::size_t> lists;
    GetItemServices().m_kSetChargedItems = [&](const std::uint8_t*, std::size_t count, bool) {
        lists.push_back(count);
    };
    TakeWinCalls();
    Send(12, 33, ItemJoin({ItemU16(4161), {1}, ItemU16(5), SightBytes(32, 0)}));
    EXPECT_EQ(lists, (std::vector<std::size_t>{2})); // only the two records the body holds
    Send(12, 33, ItemJoin({ItemU16(4161), {1}, ItemU16(0)}));
    EXPECT_EQ(WinCallsOf("LowerChargedPage").size(), 1u);
}

// Every map entry marks both side tabs unseen and asks for their pages, after the map's
// ready report.
TEST_F(GameMessageItemsTest, EachMapEntryAsksForTheSidePagesAfterTheReadyReport) {
    for (int iEntry = 1; iEntry <= 2; ++iEntry) {
        SCOPED_TRACE(iEntry);
        TakeWinCalls();
        TakeSent();
        m_kGame.OnMapReady();
        EXPECT_EQ(WinCallsOf("AskSidePages").size(), 1u);
        const std::vector<GameTestBytes> kSent = TakeSent();
        ASSERT_FALSE(kSent.empty());
        EXPECT_EQ(kSent.front(), GameTestMessage(6, 3));
    }
}

// ---- pick-up, use and tool results -------------------------------------------------------

TEST_F(GameMessageItemsTest, PickUpResultsClearThePendingFlagAndShowTheirTexts) {
    WriteTexts({{0xC20BE2ED, "got %s x%u"}, {0xC10BE2ED, "got %s"}, {0x35B67A82, "cannot"}});
    const auto pick = [&](std::uint16_t id, std::uint32_t count, std::uint16_t code) {
        ItemContainer::Instance().MarkItemUsePending();
        Send(12, 10, ItemJoin({ItemU16(id), ItemU32(count), ItemU16(code), ItemU16(0x0203)}));
        EXPECT_FALSE(ItemContainer::Instance().IsItemUsePending());
    };
    pick(kItemPotion, 3, 833);
    EXPECT_EQ(LastMessage(), "1:got RedPotion x3");
    pick(kItemPotion, 0, 833);
    EXPECT_EQ(LastMessage(), "1:got RedPotion");
    // 843: the item is gone from the ground (the dropped items drop it), no text.
    pick(kItemPotion, 0, 843);
    EXPECT_EQ(LastMessage(), "1:got RedPotion");
    pick(kItemPotion, 0, 9999);
    EXPECT_EQ(LastMessage(), "1:cannot");
    ItemContainer::Instance().MarkItemUsePending();
    Send(12, 27, {});
    EXPECT_FALSE(ItemContainer::Instance().IsItemUsePending());
}

// 843 also takes the picked item off the ground: the drop with the message's handle goes, the
// others stay.
TEST_F(GameMessageItemsTest, PickUpGoneRemovesTheDropWithItsHandle) {
    const TestDataRoot& root = m_pkTables->Root();
    for (const mapgen::MapFile& file : mapgen::GroundItemFiles()) {
        root.WriteBytes(mapgen::ToFolderPath(file.m_kPath), file.m_kBytes);
    }
    root.WriteBytes("ResMenu/Icon/Atlas.dds", WriteDds32(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200)));
    m_pkTables->Write("ItemViewInfo", ItemViewInfoTab::kTableId,
                      {ZrnRowBuilder(400).U16(0, kItemPotion).U32(34, 1).Text(38, 32, "Atlas")});
    ItemViewInfoTab::ReleaseInstance();
    ASSERT_TRUE(ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn"));
    NiImageConverter::SetImageConverter(new NiDevImageConverter);
    // The ground models are plain shapes: the game's tests load no other geometry.
    NiGeometryInit();
    const bool bBuiltScene = FieldScene::Instance().GetDropItemRoot() == nullptr;
    if (bBuiltScene) {
        ASSERT_TRUE(FieldScene::Instance().BuildSceneGraph());
    }
    {
        DropItemManager drops;
        ASSERT_TRUE(drops.Init());
        ASSERT_TRUE(drops.Add(kItemPotion, 0x0203, false, NiPoint3(0, 0, 0), false));
        ASSERT_TRUE(drops.Add(kItemPotion, 0x0204, false, NiPoint3(0, 0, 0), false));
        // A body too short for the handle removes nothing.
        Send(12, 10, ItemJoin({ItemU16(kItemPotion), ItemU32(0), ItemU16(843)}));
        EXPECT_EQ(drops.GetCount(), 2u);
        Send(12, 10, ItemJoin({ItemU16(kItemPotion), ItemU32(0), ItemU16(843), ItemU16(0x0203)}));
        EXPECT_EQ(drops.FindByHandle(0x0203), nullptr);
        EXPECT_NE(drops.FindByHandle(0x0204), nullptr);
        EXPECT_EQ(drops.GetCount(), 1u);
        drops.Release();
    }
    if (bBuiltScene) {
        FieldScene::Instance().Release();
    }
    NiGeometryShutdown();
    ItemViewInfoTab::ReleaseInstance();
    NiImageConverter::SetImageConverter(new NiImageConverter);
}

TEST_F(GameMessageItemsTest, UseResultsFallBackToTheirOwnUnknownTexts) {
    WriteTexts({{0x37276777, "too far"}});
    const auto use = [&](std::uint16_t code) {
        Send(12, 22, ItemJoin({ItemU16(code), ItemU16(kItemPotion)}));
        return LastMessage();
    };
    EXPECT_EQ(use(1816), "Unknown Text");
    EXPECT_EQ(use(1817), "Unknown text");
    EXPECT_EQ(use(1812), "1:too far");
    WriteTexts({{0xF835350B, "full"}});
    EXPECT_EQ(use(1816), "1:full");
}

TEST_F(GameMessageItemsTest, ToolUseSendsOnlyForAToolOnABoundItem) {
    WriteTexts({{0x03A6537D, "no tool"}, {0xD8491D3E, "not bound"}, {0x6DF3BFF1, "%s used"}});
    PutInBag(0, kItemTool);
    PutInBag(1, kItemBlade, 1);
    PutInBag(2, kItemBlade2);
    TakeSent();
    m_kGame.SetToolCell(2); // not a tool
    m_kGame.ApplyItemToSlot(1);
    EXPECT_EQ(LastMessage(), "2:no tool");
    m_kGame.SetToolCell(0);
    m_kGame.ApplyItemToSlot(2); // not bound
    EXPECT_EQ(LastMessage(), "2:not bound");
    m_kGame.ApplyItemToSlot(144); // beyond the bag: nothing
    EXPECT_TRUE(TakeSent().empty());
    m_kGame.ApplyItemToSlot(1);
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{{0x48, 0x30, 0, 1}}));
    EXPECT_EQ(m_kGame.GetInvPendingState(), 8);
    Send(12, 73, ItemU16(10368));
    EXPECT_EQ(m_kGame.GetInvPendingState(), 0);
    EXPECT_EQ(LastMessage(), "2:Hammer used");
    EXPECT_EQ(WinCallsOf("ClearToolSelect").size(), 1u);
}

TEST_F(GameMessageItemsTest, UseAtCode12593ResetsTheCast) {
    int cleared = 0;
    GetActServices().m_kClearProductBar = [&] { ++cleared; };
    g_pkMainChar->SetItemSkill(true, 4);
    m_kGame.SetSkillCastState(3);
    Send(12, 79, ItemU16(12584));
    EXPECT_EQ(m_kGame.GetSkillCastState(), 3);
    EXPECT_FALSE(g_pkMainChar->HasItemSkill());
    g_pkMainChar->SetItemSkill(true, 4);
    Send(12, 79, ItemU16(12593));
    EXPECT_EQ(m_kGame.GetSkillCastState(), 0);
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(g_pkMainChar->HasItemSkill());
    GetActServices().m_kClearProductBar = nullptr;
}

// ---- requests --------------------------------------------------------------------------------

TEST_F(GameMessageItemsTest, RequestsCarryTheirGoldenBytes) {
    m_kGame.SendNpcShopBuyReq(0x1234, 5);
    m_kGame.SendItem6(3, 0x01020304);
    m_kGame.SendItemRelocateReq(Bag(1), Bag(2));
    m_kGame.SendItemSplitReq(Bag(1), Bag(2), 7);
    m_kGame.SendItemUseReq(9);
    m_kGame.SendItem16(1, 2);
    m_kGame.SendItemUseOnReq(4, 5);
    m_kGame.SendItem40(6);
    m_kGame.SendItem80(7, 8);
    m_kGame.SendItemUpgradeReq(1, 2, 3, 4, 0x05060708, 9);
    m_kGame.SendItem42Req(1);
    m_kGame.SendItem57Req();
    m_kGame.SendItem68Req(0x0102, 0x0304);
    m_kGame.SendItem81Req(1, 2);
    m_kGame.SendItem89Req(0x0A0B);
    m_kGame.SendItem103Req(0x01020304);
    m_kGame.SendItem105Req(1, 2, 3);
    m_kGame.SendServerMenuAnswer(2);
    m_kGame.SendEpicQuestReq(0x0102);
    m_kGame.SendQuestReadReq(0x0304);
    m_kGame.SendMysteryVaultAnswer();
    m_kGame.SendItem83Req(1, 2);
    m_kGame.SendItem85Req(3);
    m_kGame.SendItem87Req(4, 5);
    m_kGame.SendItem107Req(6, 7);
    m_kGame.SendItem109Req(8, 9);
    m_kGame.SendItem111Req(10, 11);
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{
                              {0x03, 0x30, 0x34, 0x12, 5, 0, 0, 0},
                              {0x06, 0x30, 3, 4, 3, 2, 1},
                              {0x0B, 0x30, 1, 0x24, 2, 0x24},
                              {0x0D, 0x30, 1, 0x24, 2, 0x24, 7, 0, 0, 0},
                              {0x0F, 0x30, 9},
                              {0x10, 0x30, 1, 2},
                              {0x12, 0x30, 4, 5},
                              {0x28, 0x30, 6},
                              {0x50, 0x30, 7, 8},
                              {0x17, 0x30, 1, 2, 3, 4, 8, 7, 6, 5, 9},
                              {0x2A, 0x30, 1},
                              {0x39, 0x30},
                              {0x44, 0x30, 2, 1, 4, 3},
                              {0x51, 0x30, 1, 2},
                              {0x59, 0x30, 0x0B, 0x0A},
                              {0x67, 0x30, 4, 3, 2, 1},
                              {0x69, 0x30, 1, 2, 3},
                              {0x02, 0x3C, 2},
                              {0x14, 0x44, 2, 1},
                              {0x16, 0x44, 4, 3},
                              {0x25, 0x40, 0},
                              {0x53, 0x30, 1, 2},
                              {0x55, 0x30, 3},
                              {0x57, 0x30, 4, 5},
                              {0x6B, 0x30, 6, 7},
                              {0x6D, 0x30, 8, 9},
                              {0x6F, 0x30, 10, 11},
                          }));
}

TEST_F(GameMessageItemsTest, RequestsRefusedOnTheClient) {
    WriteTexts({{GameFrameWork::kRideUseText, "riding"}, {GameFrameWork::kRideUseOnText, "riding on"}});
    // 12/6 under the tutorial's sell lock: nothing, no word.
    Tutorial::GetInstance()->SetItemSellLocked(true);
    EXPECT_FALSE(m_kGame.SendItem6(3, 1));
    Tutorial::GetInstance()->SetItemSellLocked(false);
    // 12/9 while a pick-up is pending.
    m_kGame.SendItem9(0x0102);
    m_kGame.SendItem9(0x0103);
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{{0x09, 0x30, 2, 1}}));
}

// 12/15 and 12/18 are refused with their texts while the player sits in a mover's seat,
// and sent again once it has left.
TEST_F(GameMessageItemsTest, UseRequestsAreRefusedWhileRiding) {
    WriteTexts({{GameFrameWork::kRideUseText, "riding"}, {GameFrameWork::kRideUseOnText, "riding on"}});
    WriteRideTestModel(m_pkTables->Root(), "Cart", {{"#Chair", 12.0f}}, RideTestClips(100300));
    WriteRideTestMoverTables(*m_pkTables, 7, "Cart", "CartSeats", {{1, 1}});
    Char* cart = Manager().CreateMover(7, 60, 100, 0, NiPoint3(10.0f, 10.0f, 0.0f), NiPoint3::UNIT_X);
    ASSERT_TRUE(cart && cart->IsMover());
    static_cast<Mover*>(cart)->SeatChar(g_pkMainChar, 0);
    ASSERT_TRUE(g_pkMainChar->IsRiding());
    TakeSent();
    EXPECT_FALSE(m_kGame.SendItemUseReq(4));
    EXPECT_THAT(LastMessage(), ::testing::EndsWith("riding"));
    EXPECT_FALSE(m_kGame.SendItemUseOnReq(4, 1));
    EXPECT_THAT(LastMessage(), ::testing::EndsWith("riding on"));
    EXPECT_TRUE(TakeSent().empty());

    static_cast<Mover*>(cart)->ReleaseSeat(0);
    EXPECT_TRUE(m_kGame.SendItemUseReq(4));
    EXPECT_TRUE(m_kGame.SendItemUseOnReq(4, 1));
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{{0x0F, 0x30, 4}, {0x12, 0x30, 4, 1}}));
    Manager().RemoveChar(cart);
    for (auto release : {&MoverMainTab::ReleaseInstance, &MoverViewTab::ReleaseInstance,
                         &MoverSlotViewTab::ReleaseInstance}) {
        release();
    }
}

} // namespace
