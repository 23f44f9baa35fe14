// The item upgrade window drawn by the window manager on the OpenGL device (llvmpipe) with
// the demo data: a sword at upgrade level 3 in the middle slot, a stone in the ring and
// the red protection below, with the confirmation beside it warning of the blue and gold
// protections left out (ItemUpgrade.png); then the roulette a second after the request,
// its highlight on its way round the ring (ItemUpgradeRoulette.png). The roulette runs on
// the frame clock (a thirtieth of a second a frame). Written instead of compared when
// ITEM_UPGRADE_WRITE_REFERENCE is "1" (a changed reference is a reviewed change). The
// random option and Karis windows share a picture (ItemWork.png).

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
#include "windows/items/ItemUpgradeMsgWin.h"
#include "windows/items/ItemUpgradeWin.h"
#include "windows/items/MakeKarisWin.h"
#include "windows/items/RandomOptionWin.h"

#include <gtest/gtest.h>

#include <algorithm>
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
