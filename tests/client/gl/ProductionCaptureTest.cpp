// The skill power-up window, the production window and the trade choice and reset windows
// alone, drawn by the window manager on the OpenGL device (llvmpipe) with the demo data:
// the power-up window on the Slash chain with a point spent, production of the alchemy
// trade with the mana brew chosen and its materials in the bag, the choice with one trade
// held and a second dropped in, and the reset window with the trade dropped in. Compared
// with SkillPower.png, Production.png, ProductSkillSelect.png and ProductSkillReload.png
// (written instead when SKILL_WINDOWS_WRITE_REFERENCE is "1"; a changed reference is a
// reviewed change). Nothing here runs on the clock: the shots hold still.

#include "data/AccountCharData.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemLocation.h"
#include "data/LearnedSkills.h"
#include "data/SingleDataTable.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "tests/support/ReferencePicture.h"
#include "ui/IconSlotWin.h"
#include "ui/IconWin.h"
#include "ui/SlideListWin.h"
#include "windows/character/ProductSkillSelectWin.h"
#include "windows/character/SkillInitWin.h"
#include "windows/character/SkillPowerWin.h"
#include "windows/items/ProductionWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kProductionShotTolerance = 24;
constexpr double kProductionShotOutlierShare = 0.01;

NiPointer<Item> ProductionShotLot(std::uint16_t usId, std::uint8_t ucCount) {
    ItemRecord kRecord;
    kRecord.SetItemId(usId);
    kRecord.m_aucBytes[ItemRecord::kAttributeOffset] = ucCount;
    return NiPointer<Item>(ItemFactory::CreateFromInfo(&kRecord));
}

bool DropTrade(IconSlotWin* pkSlot, std::int32_t iSource, std::uint16_t usSkill) {
    DropContents kContents;
    kContents.m_iLocation = iSource;
    kContents.m_iKind = DropContents::KIND_SKILL;
    kContents.m_usSkillId = usSkill;
    RkWinDrop kDrag{nullptr, &kContents};
    return pkSlot && pkSlot->CanDropHere(&kDrag, 0, 0);
}

class ProductionCaptureTest : public WindowCaptureTest {
protected:
    void Start(const char* pcName, std::uint32_t uiWidth, std::uint32_t uiHeight) {
        ASSERT_NO_FATAL_FAILURE(StartCapture(pcName, uiWidth, uiHeight));
        ASSERT_NO_FATAL_FAILURE(LoadGameTables());
        ItemContainer::Instance().ClearAll();
        ClearSkillLists();
        g_fAppTime = 10.0f;
    }
    void TearDown() override {
        ItemContainer::Instance().ClearAll();
        ClearSkillLists();
        IconWin::ClearCoolTimeIcons();
        IconWin::ReleaseSharedTemplates();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        SingleDataTable::Clear();
        WindowCaptureTest::TearDown();
    }
    void Compare(const char* pcFile) {
        CompareWithReference("SKILL_WINDOWS_REFERENCE_DIR", "SKILL_WINDOWS_WRITE_REFERENCE", pcFile, Draw(),
                             kProductionShotTolerance, kProductionShotOutlierShare);
    }
};

TEST_F(ProductionCaptureTest, TheSkillPowerUpWindowWithAPointSpent) {
    ASSERT_NO_FATAL_FAILURE(Start("skill_power", 310, 430));
    const std::uint8_t first[4] = {1, 0, 0, 2};
    const std::uint8_t second[4] = {0, 1, 0, 1};
    ASSERT_TRUE(AddLearnedSkill(1, first, 0));
    ASSERT_TRUE(AddLearnedSkill(2, second, 0));
    SetSkillPowerPoint(3);
    SkillPowerWin* pkWin = PlaceTopLeft(SkillPowerWin::New(nullptr));
    ASSERT_NE(pkWin, nullptr);
    m_pkMgr->Open(pkWin);
    ASSERT_TRUE(pkWin->SelectSkill(2));
    pkWin->GetRow(0)->RaiseLevel();
    Compare("SkillPower.png");
}

TEST_F(ProductionCaptureTest, ProductionOfTheAlchemyTrade) {
    ASSERT_NO_FATAL_FAILURE(Start("production", 570, 440));
    ASSERT_TRUE(AddLearnedSkill(29101, nullptr, 0));
    ASSERT_TRUE(AddLearnedSkill(20100, nullptr, 1500));
    ASSERT_TRUE(AddLearnedSkill(20101, nullptr, 0));
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, ProductionShotLot(215, 7), 0);
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, ProductionShotLot(233, 3), 1);
    ProductionWin* pkWin = PlaceTopLeft(ProductionWin::New(nullptr));
    ASSERT_NE(pkWin, nullptr);
    pkWin->OpenForSkill(29101);
    pkWin->GetList()->SelectRow(4);
    pkWin->OnCommand(ProductionWin::CMD_SELECT, 0);
    pkWin->GetList()->Refresh();
    ASSERT_EQ(pkWin->GetMaxQuantity(), 3);
    Compare("Production.png");
}

TEST_F(ProductionCaptureTest, TheTradeChoiceWithOneHeldAndOneChosen) {
    ASSERT_NO_FATAL_FAILURE(Start("product_select", 350, 430));
    ASSERT_TRUE(AddLearnedSkill(29101, nullptr, 0));
    ProductSkillSelectWin* pkWin = PlaceTopLeft(ProductSkillSelectWin::New(nullptr));
    ASSERT_NE(pkWin, nullptr);
    m_pkMgr->Open(pkWin);
    ASSERT_TRUE(DropTrade(pkWin->GetSlot(1), ProductSkillSelectWin::kDragSource, 29102));
    Compare("ProductSkillSelect.png");
}

TEST_F(ProductionCaptureTest, TheTradeResetWithATradeDroppedIn) {
    ASSERT_NO_FATAL_FAILURE(Start("product_reload", 310, 260));
    CSkillInitWin* pkWin = PlaceTopLeft(CSkillInitWin::New(nullptr));
    ASSERT_NE(pkWin, nullptr);
    m_pkMgr->Open(pkWin);
    pkWin->SetValue(7);
    ASSERT_TRUE(DropTrade(pkWin->GetSlot(), 2, 29101));
    Compare("ProductSkillReload.png");
}

} // namespace
