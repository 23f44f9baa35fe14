// The item upgrade window drawn by the window manager on the OpenGL device (llvmpipe) with
// the demo data: a sword at upgrade level 3 in the middle slot, a stone in the ring and
// the red protection below, with the confirmation beside it warning of the blue and gold
// protections left out (ItemUpgrade.png); then the roulette a second after the request,
// its highlight on its way round the ring (ItemUpgradeRoulette.png). The roulette runs on
// the frame clock (a thirtieth of a second a frame). Written instead of compared when
// ITEM_UPGRADE_WRITE_REFERENCE is "1" (a changed reference is a reviewed change). The
// random option and Karis windows share a picture (ItemWork.png), the mix and mount
// upgrade windows another (ItemMixMover.png), and the automatic use, term extension and
// option recovery windows a third (ItemTermAutoUse.png).

#include "app/GameFrameClock.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemLocation.h"
#include "effects/EffectMgr.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "tools/demodata/DemoTables.h"
#include "ui/IconWin.h"
#include "ui/RkWinSpr.h"
#include "game/ServerCalendar.h"
#include "windows/items/ItemMixWin.h"
#include "windows/items/ItemUpgradeMsgWin.h"
#include "windows/items/ItemUpgradeWin.h"
#include "windows/items/MakeKarisWin.h"
#include "windows/items/MinimonAutoItemUseWin.h"
#include "windows/items/MoverUpgradeWin.h"
#include "windows/items/RandomOptCountRecoverWin.h"
#include "windows/items/RandomOptionWin.h"
#include "windows/items/TermExtendWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr int kUpgradeShotTolerance = 24;
constexpr double kUpgradeShotOutlierShare = 0.01;
constexpr float kUpgradeFrame = 1.0f / 30.0f;

class ItemUpgradeCaptureTest : public WindowCaptureTest {
protected:
    void TearDown() override {
        ItemContainer::Instance().ClearAll();
        IconWin::ReleaseSharedTemplates();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        WindowCaptureTest::TearDown();
    }
    // An item in bag slot `slot` dropped on forge slot `index`.
    static void Place(ItemUpgradeWin& kWin, int index, std::uint16_t id, std::uint8_t ucFirst, std::uint32_t slot) {
        ASSERT_NO_FATAL_FAILURE(Place(*kWin.GetSlot(index), id, ucFirst, slot));
    }
    static void Place(ForgeSlotInvWin& kSlot, std::uint16_t id, std::uint8_t ucFirst, std::uint32_t slot) {
        ItemRecord kRecord;
        kRecord.SetItemId(id);
        kRecord.m_aucBytes[ItemRecord::kAttributeOffset] = ucFirst;
        ItemContainer::Instance().StoreItem(ItemLocation::kBag, ItemFactory::CreateFromInfo(&kRecord), slot);
        DropContents kContents;
        kContents.m_iKind = DropContents::KIND_ITEM;
        kContents.m_iSlot = static_cast<std::int32_t>(slot);
        kContents.m_pkItem = ItemContainer::Instance().GetBagItem(slot);
        RkWinDrop kDrag{nullptr, &kContents};
        ASSERT_TRUE(kSlot.CanDropHere(&kDrag, 0, 0));
    }
};

TEST_F(ItemUpgradeCaptureTest, TheStagedUpgradeItsConfirmationAndTheRoulette) {
    ASSERT_NO_FATAL_FAILURE(StartCapture("item_upgrade", 620, 400));
    ASSERT_NO_FATAL_FAILURE(LoadGameTables());
    g_fAppTime = 50.0f;
    ItemUpgradeWin* pkWin = PlaceTopLeft(ItemUpgradeWin::New(nullptr));
    ASSERT_NE(pkWin, nullptr);
    pkWin->SetRandom([] { return 3u; });
    m_pkMgr->Open(pkWin);
    ASSERT_NO_FATAL_FAILURE(Place(*pkWin, ItemUpgradeWin::kItemSlot, kDemoUpgradeSwordId, 3, 10));
    ASSERT_NO_FATAL_FAILURE(Place(*pkWin, 2, kDemoUpgradeStoneId, 5, 11));
    ASSERT_NO_FATAL_FAILURE(Place(*pkWin, ItemUpgradeWin::kRedSlot, kDemoUpgradeRedId, 2, 12));
    pkWin->Update(g_fAppTime);
    pkWin->TryUpgrade();
    ItemUpgradeMsgWin* pkMsg = pkWin->GetMsgWin();
    ASSERT_EQ(m_pkMgr->GetModal(), pkMsg);
    pkMsg->SetPos(315, 60);
    ASSERT_TRUE(pkMsg->GetBlueMile()->IsShown());
    ASSERT_TRUE(pkMsg->GetGoldNine()->IsShown());
    ASSERT_NO_FATAL_FAILURE(CompareWithReference("ITEM_UPGRADE_REFERENCE_DIR", "ITEM_UPGRADE_WRITE_REFERENCE",
                                                 "ItemUpgrade.png", Draw(), kUpgradeShotTolerance,
                                                 kUpgradeShotOutlierShare));

    pkMsg->Confirm();
    m_pkMgr->ProcessRequests();
    ASSERT_TRUE(pkWin->IsStaging());
    for (int frame = 0; frame < 30; ++frame) {
        g_fAppTime += kUpgradeFrame;
        m_pkMgr->Update(g_fAppTime);
    }
    pkWin->OnResult(2245);
    for (int frame = 0; frame < 10; ++frame) {
        g_fAppTime += kUpgradeFrame;
        m_pkMgr->Update(g_fAppTime);
    }
    ASSERT_EQ(pkWin->GetStage(), ItemUpgradeWin::STAGE_RUNNING);
    ASSERT_TRUE(pkWin->GetHighlight()->IsShown());
    ASSERT_NO_FATAL_FAILURE(CompareWithReference("ITEM_UPGRADE_REFERENCE_DIR", "ITEM_UPGRADE_WRITE_REFERENCE",
                                                 "ItemUpgradeRoulette.png", Draw(), kUpgradeShotTolerance,
                                                 kUpgradeShotOutlierShare));
}

} // namespace

// The random option window with a sword's options in the before column and a roll's in the
// after column (RandomOption.png), and the Karis making window with a sword of level 4 and
// the Karis it yields (MakeKaris.png).
TEST_F(ItemUpgradeCaptureTest, TheRandomOptionColumnsAndTheKarisYield) {
    ASSERT_NO_FATAL_FAILURE(StartCapture("item_work", 620, 480));
    ASSERT_NO_FATAL_FAILURE(LoadGameTables());
    EffectMgr kEffects;
    kEffects.Initialize();
    g_fAppTime = 50.0f;
    RandomOptionWin* pkOptions = PlaceTopLeft(RandomOptionWin::New(nullptr));
    ASSERT_NE(pkOptions, nullptr);
    m_pkMgr->Open(pkOptions);
    ItemRecord kRecord;
    kRecord.SetItemId(kDemoUpgradeSwordId);
    const std::uint8_t aucOptions[] = {3 << 1 | 1, 0, 5, 0, 7, 12, 0, 6, 25, 0};
    std::copy(std::begin(aucOptions), std::end(aucOptions), kRecord.m_aucBytes + ItemRecord::kAttributeOffset + 64);
    kRecord.m_aucBytes[ItemRecord::kAttributeOffset + 63] = 1;
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, ItemFactory::CreateFromInfo(&kRecord), 17);
    DropContents kContents;
    kContents.m_iKind = DropContents::KIND_ITEM;
    kContents.m_iSlot = 17;
    kContents.m_pkItem = ItemContainer::Instance().GetBagItem(17);
    RkWinDrop kDrag{nullptr, &kContents};
    ASSERT_TRUE(pkOptions->GetSlot()->CanDropHere(&kDrag, 0, 0));
    const std::uint8_t aucRolled[] = {3 << 1 | 1, 0, 3, 0, 7, 20, 0, 12, 15, 0};
    pkOptions->TakeRecord(aucRolled, sizeof(aucRolled));
    pkOptions->ShowColumn(1);
    ASSERT_EQ(pkOptions->GetAfter(6), "+ 20");

    MakeKarisWin* pkKaris = MakeKarisWin::New(nullptr);
    ASSERT_NE(pkKaris, nullptr);
    pkKaris->SetPos(350, 5);
    m_pkMgr->Open(pkKaris);
    ASSERT_NO_FATAL_FAILURE(Place(*pkKaris->GetSlot(), kDemoUpgradeSwordId, 4, 10));
    ASSERT_NE(pkKaris->GetAmountText().find("46"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(CompareWithReference("ITEM_UPGRADE_REFERENCE_DIR", "ITEM_UPGRADE_WRITE_REFERENCE",
                                                 "ItemWork.png", Draw(), kUpgradeShotTolerance,
                                                 kUpgradeShotOutlierShare));
}

// The item mix window with one blade placed (the partner's and the result's ghosts, the
// stone's ghost, Ok off) beside the mount upgrade window with a pony of level 1 and a foal
// (ItemMixMover.png).
TEST_F(ItemUpgradeCaptureTest, TheMixGhostsAndTheMountUpgrade) {
    ASSERT_NO_FATAL_FAILURE(StartCapture("item_mix_mover", 620, 300));
    ASSERT_NO_FATAL_FAILURE(LoadGameTables());
    EffectMgr kEffects;
    kEffects.Initialize();
    g_fAppTime = 50.0f;
    ItemMixWin* pkMix = PlaceTopLeft(ItemMixWin::New(nullptr));
    ASSERT_NE(pkMix, nullptr);
    m_pkMgr->Open(pkMix);
    pkMix->Reset();
    ASSERT_NO_FATAL_FAILURE(Place(*pkMix->GetSlot(ItemMixWin::SLOT_A), kDemoMixBladeId, 3, 19));
    ASSERT_TRUE(pkMix->GetSlot(ItemMixWin::SLOT_RESULT)->IsGhost());

    MoverUpgradeWin* pkMover = MoverUpgradeWin::New(nullptr);
    ASSERT_NE(pkMover, nullptr);
    pkMover->SetPos(300, 5);
    m_pkMgr->Open(pkMover);
    ItemRecord kPony;
    kPony.SetItemId(kDemoPonyId);
    kPony.m_aucBytes[ItemRecord::kAttributeOffset + 16] = 1;
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, ItemFactory::CreateFromInfo(&kPony), 22);
    DropContents kContents;
    kContents.m_iKind = DropContents::KIND_ITEM;
    kContents.m_iSlot = 22;
    kContents.m_pkItem = ItemContainer::Instance().GetBagItem(22);
    RkWinDrop kDrag{nullptr, &kContents};
    ASSERT_TRUE(pkMover->GetSlot(MoverUpgradeWin::SLOT_MAIN)->CanDropHere(&kDrag, 0, 0));
    ASSERT_NO_FATAL_FAILURE(Place(*pkMover->GetSlot(MoverUpgradeWin::SLOT_SUB), kDemoFoalId, 0, 23));
    ASSERT_NE(pkMover->GetNameText(MoverUpgradeWin::SLOT_MAIN).find("(+1)"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(CompareWithReference("ITEM_UPGRADE_REFERENCE_DIR", "ITEM_UPGRADE_WRITE_REFERENCE",
                                                 "ItemMixMover.png", Draw(), kUpgradeShotTolerance,
                                                 kUpgradeShotOutlierShare));
}

// The minimon's automatic item use window with both lists restored and counted, the term
// extension window with a cape whose extended term would pass 90 days (its date red), and
// the option recovery dialogue for a sword re-rolled three times (ItemTermAutoUse.png).
TEST_F(ItemUpgradeCaptureTest, TheAutoUseListsTheTermExtensionAndTheRecovery) {
    ASSERT_NO_FATAL_FAILURE(StartCapture("item_term_auto_use", 620, 480));
    ASSERT_NO_FATAL_FAILURE(LoadGameTables());
    EffectMgr kEffects;
    kEffects.Initialize();
    g_fAppTime = 50.0f;
    const auto store = [](std::uint16_t id, std::uint8_t ucFirst, std::uint32_t slot) {
        ItemRecord kRecord;
        kRecord.SetItemId(id);
        kRecord.m_aucBytes[ItemRecord::kAttributeOffset] = ucFirst;
        ItemContainer::Instance().StoreItem(ItemLocation::kBag, ItemFactory::CreateFromInfo(&kRecord), slot);
    };
    store(kDemoBuffScrollId, 5, 29);
    store(kDemoChargedPotionId, 3, 30);
    MinimonAutoItemUseWin* pkAuto = PlaceTopLeft(MinimonAutoItemUseWin::New(nullptr));
    ASSERT_NE(pkAuto, nullptr);
    m_pkMgr->Open(pkAuto);
    std::uint8_t aucSaved[MinimonAutoItemUseWin::kSavedSize];
    std::fill(std::begin(aucSaved), std::end(aucSaved), 0xFF);
    aucSaved[0] = 1;
    aucSaved[1] = 0;
    aucSaved[2] = static_cast<std::uint8_t>(kDemoBuffScrollId);
    aucSaved[3] = static_cast<std::uint8_t>(kDemoBuffScrollId >> 8);
    aucSaved[2 + 24 + 2] = static_cast<std::uint8_t>(kDemoChargedPotionId);
    aucSaved[2 + 24 + 3] = static_cast<std::uint8_t>(kDemoChargedPotionId >> 8);
    pkAuto->ApplySavedLists(aucSaved);
    pkAuto->RefreshCounts(g_fAppTime);
    ASSERT_EQ(pkAuto->GetSlot(MinimonAutoItemUseWin::LIST_CHARGED, 1)->GetCountText(), "3");

    // The server's clock at 2026-03-14 14:05; the cape's term ends 2,000 hours later.
    const std::int32_t aiClock[ServerCalendar::kFieldCount] = {0, 5, 14, 14, 2, 126, 6, 72, 0};
    std::uint8_t aucClock[ServerCalendar::kBodySize] = {};
    std::memcpy(aucClock, aiClock, sizeof(aiClock));
    ServerCalendar::Instance().Read(aucClock, 0.0f, 0.0);
    TermExtendWin* pkTerm = TermExtendWin::New(nullptr);
    ASSERT_NE(pkTerm, nullptr);
    pkTerm->SetPos(315, 5);
    m_pkMgr->Open(pkTerm);
    store(kDemoTermExtendId, 2, 25);
    pkTerm->SetExtensionItem("TermExtend10", 240, 25);
    ItemRecord kCape;
    kCape.SetItemId(kDemoTermCapeId);
    const std::uint32_t uiExpiry = ItemExpiryTime::Encode(2026, 6, 5, 22, 5);
    std::memcpy(kCape.m_aucBytes + ItemRecord::kAttributeOffset, &uiExpiry, sizeof(uiExpiry));
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, ItemFactory::CreateFromInfo(&kCape), 26);
    DropContents kContents;
    kContents.m_iKind = DropContents::KIND_ITEM;
    kContents.m_iSlot = 26;
    kContents.m_pkItem = ItemContainer::Instance().GetBagItem(26);
    RkWinDrop kDrag{nullptr, &kContents};
    ASSERT_TRUE(pkTerm->GetSlot()->CanDropHere(&kDrag, 0, 0));
    pkTerm->Update(g_fAppTime);
    ASSERT_TRUE(pkTerm->IsDateRed());

    ItemRecord kSword;
    kSword.SetItemId(kDemoUpgradeSwordId);
    kSword.m_aucBytes[ItemRecord::kAttributeOffset + 63] = 3;
    kSword.m_aucBytes[ItemRecord::kAttributeOffset + 64] = 1 << 1 | 1;
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, ItemFactory::CreateFromInfo(&kSword), 17);
    store(206, 2, 28);
    RandomOptCountRecoverWin* pkRecover = RandomOptCountRecoverWin::New(nullptr);
    ASSERT_NE(pkRecover, nullptr);
    pkRecover->SetPos(325, 250);
    m_pkMgr->Open(pkRecover);
    pkRecover->SetItem(17, ItemContainer::Instance().GetBagItem(17));
    ASSERT_EQ(pkRecover->GetCount(), 2);
    ASSERT_NO_FATAL_FAILURE(CompareWithReference("ITEM_UPGRADE_REFERENCE_DIR", "ITEM_UPGRADE_WRITE_REFERENCE",
                                                 "ItemTermAutoUse.png", Draw(), kUpgradeShotTolerance,
                                                 kUpgradeShotOutlierShare));
    ServerCalendar::Instance().Clear();
}
