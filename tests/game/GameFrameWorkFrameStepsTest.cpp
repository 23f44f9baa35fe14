// The world steps of the game's frame: a display change lays the windows out again, the
// dropped items are shown, hidden and removed by their distance, the mini monster loots or
// is switched off when the bag is full, and the party windows are redrawn every few
// seconds.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "app/DisplayState.h"
#include "app/GameFrameClock.h"
#include "app/WindowPositions.h"
#include "data/ItemContainer.h"
#include "game/Party.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "tests/game/ItemTestSupport.h"
#include "tools/dds/DdsWriter.h"
#include "tools/mapgen/GroundItemWriter.h"
#include "ui/RkWin.h"
#include "world/DropItemManager.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const NiPoint3 kStand(1000.0f, 1000.0f, 0.0f);

class GameFrameStepsTest : public GameItemTest {
protected:
    void SetUp() override {
        GameItemTest::SetUp();
        const TestDataRoot& root = m_pkTables->Root();
        for (const mapgen::MapFile& file : mapgen::GroundItemFiles()) {
            root.WriteBytes(mapgen::ToFolderPath(file.m_kPath), file.m_kBytes);
        }
        root.WriteBytes("ResMenu/Icon/Atlas.dds",
                        WriteDds32(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200)));
        m_pkTables->Write("ItemViewInfo", ItemViewInfoTab::kTableId,
                          {ZrnRowBuilder(400).U16(0, kItemPotion).U32(34, 1).Text(38, 32, "Atlas")});
        ItemViewInfoTab::ReleaseInstance();
        ASSERT_TRUE(ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn"));
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        NiGeometryInit();
        m_bBuiltScene = FieldScene::Instance().GetDropItemRoot() == nullptr;
        if (m_bBuiltScene) {
            ASSERT_TRUE(FieldScene::Instance().BuildSceneGraph());
        }
        ASSERT_TRUE(m_kDrops.Init());
        g_pkMainChar->SetPositionAndHeading(kStand, NiPoint3::UNIT_X);
        g_pkMainChar->SetState(2);
        TakeSent();
    }
    void TearDown() override {
        m_kDrops.Release();
        if (m_bBuiltScene) {
            FieldScene::Instance().Release();
        }
        NiGeometryShutdown();
        ItemViewInfoTab::ReleaseInstance();
        NiImageConverter::SetImageConverter(new NiImageConverter);
        g_pkMainChar->GetShape().SetAutoLootFlag(false);
        g_pkMainChar->SetLootStoppedFull(false);
        GameItemTest::TearDown();
        // The windows moved by a new screen size saved their places as they closed.
        ClearWindowPositions();
    }
    void Drop(std::uint16_t handle, float east) {
        ASSERT_TRUE(m_kDrops.Add(kItemPotion, handle, false, kStand + NiPoint3(east, 0.0f, 0.0f), false));
    }
    bool Shown(std::uint16_t handle) const {
        const DropItem* item = m_kDrops.FindByHandle(handle);
        return item && !item->GetNode()->GetAppCulled();
    }
    void FillBag() {
        for (std::uint16_t cell = 0; cell < ItemContainer::kBaseBagSlots; ++cell) {
            PutInBag(cell, kItemPotion);
        }
        ASSERT_TRUE(ItemContainer::Instance().IsInventoryFull());
    }

    DropItemManager m_kDrops;
    bool m_bBuiltScene = false;
};

GameTestBytes PickUp(std::uint16_t handle) {
    return GameTestMessage(12, 9, {static_cast<std::uint8_t>(handle), static_cast<std::uint8_t>(handle >> 8)});
}

} // namespace

TEST_F(GameFrameStepsTest, DropsAreShownNearHiddenFartherAndRemovedBeyondTheSightDistance) {
    // Sight distance D = 2000: shown nearer than 1000, removed beyond 2000.
    g_pkMainChar->SetViewDistance(2000);
    const struct {
        std::uint16_t handle;
        float distance;
        bool shown;
        bool kept;
    } cases[] = {{11, 999.0f, true, true},
                 {12, 1000.0f, false, true},
                 {13, 2000.0f, false, true},
                 {14, 2001.0f, false, false}};
    for (const auto& c : cases) {
        Drop(c.handle, c.distance);
    }
    m_kGame.Update(g_fAppTime);
    for (const auto& c : cases) {
        EXPECT_EQ(m_kDrops.FindByHandle(c.handle) != nullptr, c.kept) << c.distance;
        EXPECT_EQ(Shown(c.handle), c.shown) << c.distance;
    }
}

TEST_F(GameFrameStepsTest, MiniMonsterPicksUpTheNearestItemWithinAHundredUnits) {
    g_pkMainChar->SetViewDistance(5000);
    Drop(21, 101.0f);
    Drop(22, 60.0f);
    Drop(23, -40.0f);
    // Without the mini monster out nothing is picked up.
    m_kGame.LootWithMiniMonster();
    EXPECT_TRUE(TakeSent().empty());
    g_pkMainChar->GetShape().SetAutoLootFlag(true);
    m_kGame.LootWithMiniMonster();
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{PickUp(23)}));
    // One pick-up at a time: the next frame waits for the reply.
    m_kGame.LootWithMiniMonster();
    EXPECT_TRUE(TakeSent().empty());
    ItemContainer::Instance().ClearItemUsePending();
    m_kDrops.Remove(23);
    m_kDrops.Remove(22);
    m_kGame.LootWithMiniMonster();
    EXPECT_TRUE(TakeSent().empty()) << "101 units is out of reach";
    // Seated or in a store the mini monster waits.
    Drop(24, 10.0f);
    g_pkMainChar->SetState(4);
    m_kGame.LootWithMiniMonster();
    EXPECT_TRUE(TakeSent().empty());
}

// In a party the mini monster picks up only under the free loot rule (the first rule 0);
// outside one, or for the player's own looting, the rule holds nothing back.
TEST_F(GameFrameStepsTest, MiniMonsterLeavesAPartysDropsToItsLootRule) {
    g_pkMainChar->SetViewDistance(5000);
    Drop(41, 20.0f);
    g_pkMainChar->GetShape().SetAutoLootFlag(true);
    std::unique_ptr<Party> own;
    if (!Party::GetInstance()) {
        own = std::make_unique<Party>();
    }
    Party& party = *Party::GetInstance();
    ASSERT_NE(party.AddMember(MakeCharName("Ann"), 1), nullptr);
    struct Case {
        std::uint8_t m_ucFirst;
        std::uint8_t m_ucSecond;
        bool m_bPicks;
    } const kCases[] = {{0, 0, true}, {1, 0, false}, {3, 0, false}, {0, 2, true}};
    for (const Case& c : kCases) {
        party.SetLootRules(c.m_ucSecond, c.m_ucFirst); // as 14/76 passes them
        ASSERT_EQ(party.GetLootRule(0), c.m_ucFirst);
        ItemContainer::Instance().ClearItemUsePending();
        m_kGame.LootWithMiniMonster();
        EXPECT_EQ(TakeSent().size(), c.m_bPicks ? 1u : 0u) << int(c.m_ucFirst) << " " << int(c.m_ucSecond);
    }
    // The player's own looting ("/looting") is not held by the rule.
    ItemContainer::Instance().ClearItemUsePending();
    m_kGame.AutoLoot(0);
    EXPECT_FALSE(TakeSent().empty());
    // Out of the party the last rule stays in the record but holds nothing back.
    party.LeaveParty();
    ItemContainer::Instance().ClearItemUsePending();
    m_kGame.LootWithMiniMonster();
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{PickUp(41)}));
    party.Clear();
    ItemContainer::Instance().ClearItemUsePending();
}

TEST_F(GameFrameStepsTest, FullBagSwitchesTheMiniMonsterOffOnce) {
    g_pkMainChar->SetViewDistance(5000);
    FillBag();
    TakeSent();
    Drop(31, 10.0f);
    g_pkMainChar->GetShape().SetAutoLootFlag(true);
    m_kGame.Update(g_fAppTime);
    m_kGame.Update(g_fAppTime + 0.1f);
    const std::vector<GameTestBytes> off = {GameTestMessage(4, 188, {0})};
    EXPECT_EQ(TakeSent(), off) << "sent once, nothing picked up";
    EXPECT_TRUE(g_pkMainChar->IsLootStoppedFull());
    // Switched on again (4/189 code 7680): a full bag switches it off again.
    Send(4, 189, {0x00, 0x1E, 1});
    EXPECT_FALSE(g_pkMainChar->IsLootStoppedFull());
    m_kGame.LootWithMiniMonster();
    EXPECT_EQ(TakeSent(), off);
}

TEST_F(GameFrameStepsTest, DisplayChangeLaysTheWindowsOutAgain) {
    RkWin* chat = m_kGame.GetWin(GameWinSlot::ChatDisplayWin2);
    ASSERT_NE(chat, nullptr);
    const std::uint32_t height = RkWin::ms_uiScreenHeight;
    RkWin::ms_uiScreenHeight = height + 200;
    const std::int32_t before = chat->GetY();
    m_kGame.Update(g_fAppTime);
    EXPECT_EQ(chat->GetY(), before) << "no change, no layout";
    DisplayState& display = GetDisplayState();
    display.m_bDisplayApplied = true;
    m_kGame.Update(g_fAppTime + 0.1f);
    EXPECT_EQ(chat->GetY(), before + 200);
    EXPECT_FALSE(display.m_bDisplayApplied);
    EXPECT_TRUE(display.m_bRelayoutDone);
    // The graphic options applied after it lay the windows out from the start once.
    m_kGame.SetGraphicsApplied();
    m_kGame.Update(g_fAppTime + 0.2f);
    EXPECT_FALSE(display.m_bRelayoutDone);
    RkWin::ms_uiScreenHeight = height;
}

TEST_F(GameFrameStepsTest, PartyWindowsAreRedrawnEveryFiveSeconds) {
    const float start = g_fAppTime + 1.0f;
    m_kGame.Update(start);
    TakeWinCalls();
    m_kGame.Update(start + 3.0f);
    EXPECT_TRUE(WinCallsOf("RefreshParty").empty());
    m_kGame.Update(start + 7.0f);
    EXPECT_EQ(WinCallsOf("RefreshParty").size(), 1u);
}

TEST_F(GameFrameStepsTest, LootingCommandPicksUpTheNearestItemWithinAHundredUnits) {
    g_pkMainChar->SetViewDistance(5000);
    Drop(31, 101.0f);
    Drop(32, 70.0f);
    Drop(33, -50.0f);
    // No mini monster is needed: the player asks for it.
    EXPECT_TRUE(m_kGame.RunChatCommand("looting"));
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{PickUp(33)}));
    ItemContainer::Instance().ClearItemUsePending();
    m_kDrops.Remove(33);
    m_kDrops.Remove(32);
    EXPECT_TRUE(m_kGame.RunChatCommand("looting"));
    EXPECT_TRUE(TakeSent().empty()) << "101 units is out of reach";
}

// A click on a dropped item: within 125 units it is picked up at once; farther the main
// character walks to 70 units short of it and picks it up on arrival, unless the item has
// gone or the character stopped out of reach.
TEST_F(GameFrameStepsTest, AClickedDropIsWalkedToAndPickedUpOnArrival) {
    g_pkMainChar->SetViewDistance(5000);
    g_pkMainChar->SetState(1);
    Drop(41, 120.0f);
    m_kGame.WalkToDropItem(m_kDrops.FindByHandle(41));
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{PickUp(41)}));
    ItemContainer::Instance().ClearItemUsePending();

    Drop(42, 400.0f);
    m_kGame.WalkToDropItem(m_kDrops.FindByHandle(42));
    EXPECT_TRUE(TakeSent().empty()) << "too far: the character walks first";
    EXPECT_EQ(m_kGame.GetApproachedDrop(), 42);
    EXPECT_EQ(g_pkMainChar->GetAutoMoveKind(), GameFrameWork::kDropApproachKind);
    EXPECT_NEAR(g_pkMainChar->GetMoveDestination()->x, kStand.x + 330.0f, 0.01f);
    // Arrived: the walk's interaction picks it up.
    g_pkMainChar->SetPositionAndHeading(kStand + NiPoint3(330.0f, 0.0f, 0.0f), NiPoint3::UNIT_X);
    g_pkMainChar->SetInteraction(GameFrameWork::kDropApproachKind);
    m_kGame.UpdateInteraction(g_fAppTime);
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{PickUp(42)}));
    EXPECT_EQ(m_kGame.GetApproachedDrop(), 0xFFFF);
    ItemContainer::Instance().ClearItemUsePending();

    const struct {
        float m_fStop;   // where the character stands when the walk ends
        bool m_bRemoved; // the item went before the character arrived
    } misses[] = {{200.0f, false}, {330.0f, true}};
    for (const auto& c : misses) {
        g_pkMainChar->SetPositionAndHeading(kStand, NiPoint3::UNIT_X);
        Drop(43, 400.0f);
        m_kGame.WalkToDropItem(m_kDrops.FindByHandle(43));
        if (c.m_bRemoved) {
            m_kDrops.Remove(43);
        }
        g_pkMainChar->SetPositionAndHeading(kStand + NiPoint3(c.m_fStop, 0.0f, 0.0f), NiPoint3::UNIT_X);
        m_kGame.PickUpApproachedDrop();
        EXPECT_TRUE(TakeSent().empty()) << c.m_fStop;
        m_kDrops.Remove(43);
    }
}
