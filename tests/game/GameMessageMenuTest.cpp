#include "actors/MainChar.h"
#include "data/CQuest.h"
#include "data/ItemLocation.h"
#include "data/ItemTable.h"
#include "login/ZoneCharMessages.h"
#include "tests/game/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Calls = std::vector<std::string>;
using Messages = std::vector<GameTestBytes>;

class GameMessageMenuTest : public GameItemTest {};

// ---- item features -----------------------------------------------------------------------

TEST_F(GameMessageMenuTest, GemResultsGoToTheWindowOfTheGemKind) {
    WriteTexts({{0xE90C344B, "gem failed"}, {0x71A8C9F1, "gem set"}});
    PutInBag(0, kItemBlade);
    // Attribute byte 1, flag byte 0: kind 2, the second window of each family.
    ItemContainer::Instance().GetBagItem(0)->GetRecord().m_aucBytes[2] = 1;
    // The three windows of a family share their class name: the index is told apart here.
    m_kCallWatcher = [&](const RecordedViewCall& call) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (call.m_pkWin == m_kGame.GetWin(GameWinSlot::EnchantGemWin, i)) {
                m_kWinCalls.push_back("gem window " + std::to_string(i));
            }
        }
    };
    TakeWinCalls();
    Send(12, 65, ItemJoin({ItemU16(8329), ItemU16(ItemLocation::Make(9, 0))}));
    EXPECT_EQ(LastMessage(), "1:gem failed");
    EXPECT_EQ(TakeWinCalls(), (Calls{"gem window 1", "EnchantGemWin ClearSlotOfLocation 9216"}));
    // 12/70 changes the gem state: flag byte set, kind 1, the first window.
    Send(12, 70, ItemJoin({ItemU16(ItemLocation::Make(9, 0)), {1, 1}}));
    EXPECT_EQ(ItemContainer::Instance().GetBagItem(0)->GetRecord().m_aucBytes[3], 1);
    TakeWinCalls();
    Send(12, 65, ItemJoin({ItemU16(8329), ItemU16(ItemLocation::Make(9, 0))}));
    EXPECT_EQ(TakeWinCalls(), (Calls{"gem window 0", "EnchantGemWin ClearSlotOfLocation 9216"}));
    // A location outside the bag and equipment selects no window; the text still shows.
    TakeWinCalls();
    Send(12, 65, ItemJoin({ItemU16(8321), ItemU16(ItemLocation::Make(6, 0))}));
    EXPECT_TRUE(WinCallsOf("ClearSlotOfLocation").empty());
}

TEST_F(GameMessageMenuTest, FeatureResultTextsGoThroughTheCheckedFormatter) {
    Send(12, 86, ItemJoin({ItemU16(13826), {3}}));
    EXPECT_EQ(LastMessage(), "Error ChatColorSystem[ 13826 ]");
    Send(12, 95, ItemU16(13953));
    EXPECT_EQ(LastMessage(), "Error Class Change[ 13953 ]");
    TakeWinCalls();
    Send(12, 86, ItemJoin({ItemU16(13824), {3}}));
    EXPECT_EQ(WinCallsOf("TakeColour"), (Calls{"ChatColorSpinWin TakeColour 3"}));
    // 12/104 with code 0 does nothing; 12/75 12456 highlights and shows the code's text.
    TakeWinCalls();
    Send(12, 104, {0, 0, 0});
    EXPECT_TRUE(TakeWinCalls().empty());
    Send(12, 75, ItemU16(12456));
    EXPECT_EQ(WinCallsOf("HighlightMarkers").size(), 1u);
}

// Each feature result goes to the window of its feature (every window exists here as a
// plain window); a code that is not the success code gives the failure answer.
TEST_F(GameMessageMenuTest, FeatureResultsReachTheirWindows) {
    struct Case {
        std::uint16_t m_usCommand;
        SightBytes m_kBody;
        Calls m_kCalls;
    };
    const Case kCases[] = {
        {24, ItemU16(7), {"ItemUpgradeWin OnResult 7"}},
        {110, ItemU16(7), {"ItemUpgradeWin OnResult 7"}},
        {112, ItemU16(7), {"ItemUpgradeWin OnResult 7"}},
        {43, ItemU16(5760), {"MakeKarisWin Reset 0", "MakeKarisWin ClearBusy 0"}},
        {43, ItemU16(5761), {"MakeKarisWin ClearBusy 0"}},
        {59, ItemJoin({ItemU16(3), ItemU32(9)}), {"RollingDiceWin SetRoll 3 9"}},
        {88, ItemU16(13848), {"TermExtendWin Refresh 0"}},
        {95, ItemU16(13952), {"ClassChangeWin OnResult 13952"}},
        {96, ItemJoin({{2}, ItemU32(5), ItemU32(6)}), {"ClassChangeWin TakeClassChange 2 5"}},
        {98, ItemU16(12872), {"RandomOptionWin Reset 0"}},
        {98, ItemU16(12873), {}},
        {106, ItemU16(14272), {"ItemMixWin OnResult 1"}},
        {106, ItemU16(14273), {"ItemMixWin OnResult 0"}},
        {108, ItemU16(12881), {"InventoryWin SetOptionCountResult 1", "InventoryWin CancelItemSelect 0"}},
        {108, ItemU16(12882), {"InventoryWin SetOptionCountResult 0", "InventoryWin CancelItemSelect 0"}},
        {75, ItemU16(12456), {"InventoryWin HighlightMarkers 0"}},
        {75, ItemU16(12457), {}},
        {82, ItemJoin({ItemU16(12840), {1}, {0}, {3}}), {"MoverUpgradeWin ClearSubSlot 0", "MoverUpgradeWin OnResult 3 1"}},
        {82, ItemJoin({ItemU16(12840), {0}, {0}, {2}}), {"MoverUpgradeWin ClearSubSlot 0", "MoverUpgradeWin OnResult 2"}},
        {82, ItemJoin({ItemU16(12841), {1}, {1}, {3}}), {}},
        {84, ItemJoin({ItemU16(12872), SightBytes(6, 0)}), {"RandomOptionWin TakeRecord 6"}},
        {84, ItemU16(12873), {}},
        {104, ItemJoin({ItemU16(14152), {0}}), {"MiniMapWin CloseWorldMap 0"}},
        {104, ItemJoin({ItemU16(14153), {2}}), {"MiniMapWin OnResult 14153 2"}},
        {104, ItemJoin({ItemU16(0), {2}}), {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "12/" << c.m_usCommand);
        TakeWinCalls();
        Send(12, c.m_usCommand, c.m_kBody);
        EXPECT_EQ(TakeWinCalls(), c.m_kCalls);
        if (c.m_usCommand == 96) {
            // The class change window opens with the choice.
            EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::ClassChangeWin)));
        }
    }
}

// The feature results without a window of their own reach their targets: the shared item
// values, the effect at the actor, the mini-house repair window, the NPC shop list, and
// the texts (with the table they come from).
TEST_F(GameMessageMenuTest, FeatureResultsReachTheirTargets) {
    WriteTexts({{0xDD291C2D, "values refused"}, {0x2D1A2931, "values refused too"},
                {0x7F96DFC1, "%s found the treasure"}, {0x77A68CBC, "%s found %u"},
                {0xD5EDCDC3, "%s got %s x%u"}, {0x46DDC2A9, "r1"}, {0x299F4B7B, "r2"},
                {0x20611375, "r3"}, {0x2F2F8D8C, "repaired"}});
    ASSERT_NE(g_pkMainChar, nullptr);
    g_pkMainChar->SetName("Hero");
    m_kCallWatcher = [&](const RecordedViewCall& call) {
        if (call.m_kCall == "AddSystemText") {
            m_kWinCalls.push_back("text " + call.m_kText);
        }
    };
    ItemServices& items = GetItemServices();
    items.m_kPlayEffectAtActor = [&](const char* name, Char* actor) {
        m_kWinCalls.push_back(std::string("effect ") + name + " at " + std::to_string(actor->GetHandle()));
    };
    bool repairFound = true;
    items.m_kRepairMiniHouseObject = [&](std::uint32_t durability) {
        m_kWinCalls.push_back("repair " + std::to_string(durability));
        return repairFound;
    };
    items.m_kFillShopItemObjects = [&](const std::uint8_t*, std::size_t size) {
        m_kWinCalls.push_back("shop items " + std::to_string(size));
    };

    ItemTable::Instance().SetValues(0, 0);
    Send(12, 29, ItemJoin({ItemU32(5), ItemU32(6), ItemU16(3968)}));
    EXPECT_EQ(ItemTable::Instance().GetFirstValue(), 5u);
    EXPECT_EQ(ItemTable::Instance().GetSecondValue(), 6u);
    Send(12, 31, ItemJoin({ItemU32(7), ItemU32(8), ItemU16(3968)}));
    EXPECT_EQ(ItemTable::Instance().GetSecondValue(), 8u);

    struct Case {
        std::uint16_t m_usCommand;
        SightBytes m_kBody;
        Calls m_kCalls;
    };
    const SightBytes hero = ItemJoin({SightBytes{'H', 'e', 'r', 'o'}, SightBytes(16, 0)});
    const Case kCases[] = {
        {29, ItemJoin({ItemU32(1), ItemU32(2), ItemU16(3971)}), {"text 1:values refused"}},
        {31, ItemJoin({ItemU32(1), ItemU32(2), ItemU16(3971)}), {"text 1:values refused too"}},
        {41, ItemJoin({ItemU16(kOwnHandle), SightBytes(8, 0), ItemU16(kItemBlade)}), {"effect Blade at 7"}},
        {41, ItemJoin({ItemU16(999), SightBytes(8, 0), ItemU16(kItemBlade)}), {}},
        {41, ItemJoin({ItemU16(kOwnHandle), SightBytes(8, 0), ItemU16(999)}), {}},
        {52, ItemJoin({ItemU32(80), ItemU16(6768)}), {"repair 80", "text 2:repaired", "mhRepairObjWin Reset 0"}},
        {62, ItemJoin({ItemU16(kOwnHandle), ItemU32(0xFFFE)}), {"text 2:Hero found the treasure"}},
        {62, ItemJoin({ItemU16(kOwnHandle), ItemU32(12)}), {"text 2:Hero found 12"}},
        {62, ItemJoin({ItemU16(999), ItemU32(12)}), {}},
        {63, ItemJoin({ItemU16(8200), hero, ItemU32(3), ItemU16(kItemBlade)}), {"text 2:Hero got Blade x3"}},
        {90, ItemU16(13931), {"text 3:r1"}},
        {90, ItemU16(13932), {"text 1:r2"}},
        {90, ItemU16(13933), {"text 1:r3"}},
        {90, ItemU16(13934), {}},
        {91, ItemJoin({SightBytes(4, 0), ItemU16(kItemBlade), SightBytes(6, 1)}), {"shop items 12"}},
        {91, ItemJoin({SightBytes(4, 0), ItemU16(999), SightBytes(6, 1)}), {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "12/" << c.m_usCommand);
        TakeWinCalls();
        Send(12, c.m_usCommand, c.m_kBody);
        EXPECT_EQ(TakeWinCalls(), c.m_kCalls);
    }
    // A repair of an object no longer in the room shows nothing, and the window still resets.
    repairFound = false;
    TakeWinCalls();
    Send(12, 52, ItemJoin({ItemU32(80), ItemU16(6768)}));
    EXPECT_EQ(TakeWinCalls(), (Calls{"repair 80", "mhRepairObjWin Reset 0"}));
}

// ---- NC_MENU ---------------------------------------------------------------------------------

SightBytes ServerMenu(std::uint8_t answers, std::uint16_t npc, std::uint32_t x, std::uint32_t y,
                      std::uint16_t range) {
    SightBytes body(128, 0);
    const char question[] = "Go?";
    std::copy(question, question + 3, body.begin());
    body.push_back(5);
    const SightBytes handle = ItemU16(npc), px = ItemU32(x), py = ItemU32(y), r = ItemU16(range);
    body.insert(body.end(), handle.begin(), handle.end());
    body.insert(body.end(), px.begin(), px.end());
    body.insert(body.end(), py.begin(), py.end());
    body.insert(body.end(), r.begin(), r.end());
    body.push_back(answers);
    for (std::uint8_t i = 1; i <= 3; ++i) {
        body.push_back(i);
        body.resize(body.size() + 32, 'a');
    }
    return body;
}

// A shop record goes to the item shop while it is shown, else to the NPC item window while
// that is shown, else nowhere; 12/93 carries its 16-bit value the same way.
TEST_F(GameMessageMenuTest, ShopRecordsGoToTheShownShopWindow) {
    RkWin* shop = m_kGame.GetWin(GameWinSlot::ItemShopWin);
    RkWin* npc = m_kGame.GetWin(GameWinSlot::NPCItemWin);
    ASSERT_TRUE(shop && npc);
    shop->Show(false);
    npc->Show(false);
    TakeWinCalls();
    Send(12, 92, SightBytes(8, 1));
    EXPECT_TRUE(TakeWinCalls().empty());
    npc->Show(true);
    Send(12, 93, ItemU16(7));
    EXPECT_EQ(TakeWinCalls(), (Calls{"NPCItemWin TakeRecord 2"}));
    shop->Show(true);
    Send(12, 92, SightBytes(8, 1));
    EXPECT_EQ(TakeWinCalls(), (Calls{"ItemShopWin TakeRecord 8"}));
    Send(12, 93, {7});
    EXPECT_TRUE(TakeWinCalls().empty()) << "a short 12/93";
}

// The handler hands the window the answers the body holds; walking away is the window's
// own check (tests/windows/system/ServerMenuWinTest.cpp), the framework sends nothing.
TEST_F(GameMessageMenuTest, ServerMenuLaysOutAtMostThreeAnswersAndLeavesTheRangeToTheWindow) {
    Send(15, 1, ServerMenu(7, 0x10, 0, 0, 100));
    EXPECT_EQ(WinCallsOf("FillServerMenu"), (Calls{"ServerMenuWin FillServerMenu 3"}));
    EXPECT_TRUE(TakeSent().empty());
    // A body without its answers: none.
    SightBytes cut = ServerMenu(3, 0xFFFF, 0, 0, 0);
    cut.resize(150);
    TakeWinCalls();
    Send(15, 1, cut);
    EXPECT_EQ(WinCallsOf("FillServerMenu"), (Calls{"ServerMenuWin FillServerMenu 0"}));
}

TEST_F(GameMessageMenuTest, ShopTablesTakeWhatTheBodyHolds) {
    std::vector<std::string> fills;
    GetItemServices().m_kFillShopLists = [&](std::int32_t kind, const std::uint8_t*, std::size_t count) {
        fills.push_back(std::to_string(kind) + " " + std::to_string(count));
    };
    SightBytes table = ItemJoin({ItemU16(200), ItemU16(0x20)});
    for (int i = 0; i < 200; ++i) {
        table.push_back(static_cast<std::uint8_t>(i % 24));
        const SightBytes id = ItemU16(kItemPotion);
        table.insert(table.end(), id.begin(), id.end());
    }
    Send(15, 9, table);
    table.resize(4 + 3 * 50); // the count says 200, the body holds 50
    Send(15, 10, table);
    Send(15, 11, table);
    EXPECT_EQ(fills, (Calls{"0 200", "2 50", "3 50"}));
    // 15/11 whose first item is unknown opens nothing.
    TakeWinCalls();
    Send(15, 11, ItemJoin({ItemU16(1), ItemU16(0x20), {0}, ItemU16(0x7777)}));
    EXPECT_EQ(fills.size(), 3u);
    EXPECT_TRUE(TakeWinCalls().empty());
}

TEST_F(GameMessageMenuTest, StorageFillsItsPagesAndOpens) {
    // Money 0, one page of 36, page 0, kind 3, one item in storage slot 2.
    const SightBytes body = ItemJoin({ItemU32(0), ItemU32(0), {1, 0, 3, 1}, {4},
                                      ItemU16(ItemLocation::Make(6, 2)), ItemU16(kItemPotion), {0, 0, 0, 0}});
    Send(15, 8, body);
    EXPECT_EQ(m_kGame.GetStorageKind(), 3);
    EXPECT_EQ(WinCallsOf("SelectPage"), (Calls{"StorageWin SelectPage 0"}));
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 2) << "the storage opened";
    // A body shorter than its head: nothing opens.
    TakeWinCalls();
    Send(15, 8, {1, 2, 3});
    EXPECT_TRUE(TakeWinCalls().empty());
}

// ---- NC_QUEST --------------------------------------------------------------------------------

class GameMessageQuestTest : public GameMessageMenuTest {
protected:
    void SetUp() override {
        GameMessageMenuTest::SetUp();
        ZoneCharMessages::SetQuestManager(&m_kQuest);
        m_kQuest.ReserveRecords(8);
    }
    void TearDown() override {
        ZoneCharMessages::SetQuestManager(nullptr);
        GameMessageMenuTest::TearDown();
    }
    CQuest m_kQuest{nullptr};
};

SightBytes ScriptAction(std::uint16_t quest, std::uint32_t action, const SightBytes& rest) {
    return ItemJoin({ItemU16(quest), ItemU32(action), rest});
}

TEST_F(GameMessageQuestTest, RefusedActionsCloseTheDialogueWithTheirText) {
    WriteTexts({{0x6C7C4F96, "refused %s"}});
    RkWin* pkDialog = m_kGame.GetWin(GameWinSlot::NpcDialogWin);
    ASSERT_NE(pkDialog, nullptr);
    // 3073 has a text; 3074 has none: the dialogue closes silently.
    m_kMgr.Open(pkDialog);
    Send(17, 1, ScriptAction(1, 0, ItemJoin({SightBytes(9, 0), ItemU16(3073)})));
    EXPECT_EQ(LastMessage(), "1:refused ");
    EXPECT_FALSE(m_kMgr.IsOpen(pkDialog));
    const std::string before = LastMessage();
    m_kMgr.Open(pkDialog);
    Send(17, 1, ScriptAction(1, 0, ItemJoin({SightBytes(9, 0), ItemU16(3074)})));
    EXPECT_EQ(LastMessage(), before);
    EXPECT_FALSE(m_kMgr.IsOpen(pkDialog));
}

TEST_F(GameMessageQuestTest, QuestStateFollowsTheActionsAndKills) {
    QuestRecord record;
    record.SetQuestId(5);
    record.SetStatus(6);
    ASSERT_TRUE(m_kQuest.AddQuestRecord(record));
    QuestRecord idle;
    idle.SetQuestId(6);
    idle.SetStatus(1);
    ASSERT_TRUE(m_kQuest.AddQuestRecord(idle));
    // Action 9: failed; the changed flag is set.
    m_kGame.ClearQuestChanged();
    Send(17, 1, ScriptAction(5, 9, ItemJoin({{0}, ItemU16(5)})));
    EXPECT_EQ(m_kQuest.FindQuestRecord(5)->GetStatus(), 7);
    EXPECT_TRUE(m_kGame.IsQuestChanged());
    // 17/13 for a quest that is not running changes nothing; the count is held to the body.
    const QuestRecord before = *m_kQuest.FindQuestRecord(6);
    Send(17, 13, ItemJoin({{9}, ItemU16(1), ItemU16(6)}));
    EXPECT_EQ(std::memcmp(m_kQuest.FindQuestRecord(6)->Bytes(), before.Bytes(), QuestRecord::kSize), 0);
    // 17/30 keeps the 16-byte flag block.
    SightBytes flags(16);
    for (std::uint8_t i = 0; i < 16; ++i) {
        flags[i] = i;
    }
    Send(17, 30, flags);
    EXPECT_EQ(m_kGame.GetQuestFlags()[15], 15);
    Send(17, 30, {1, 2});
    EXPECT_EQ(m_kGame.GetQuestFlags()[0], 0);
}

} // namespace
