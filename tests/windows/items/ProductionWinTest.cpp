// The production window on the demo data (the alchemy trade 29101 and its three recipes of
// grades 1, 2 and 3): the mastery grades and the gauge, the recipe list by grade, the
// materials held against those needed and the quantity they allow, and a run of three
// products through the start messages the production task hears.

#include "windows/items/ProductionWin.h"

#include "data/DataFileCheckList.h"
#include "data/DataRow.h"
#include "data/DataTableCatalogue.h"
#include "data/Item.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/ItemLocation.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinMgr.h"
#include "ui/SlideListWin.h"

#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kAlchemy = 29101;
constexpr std::uint16_t kHealthBrew = 20100; // two ore lumps, mastery 0
constexpr std::uint16_t kManaBrew = 20101;   // two ore lumps and a herb, mastery 1000
constexpr std::uint16_t kWarpBrew = 20102;   // five ore lumps, mastery 12000
constexpr std::uint16_t kOreLump = 215;
constexpr std::uint16_t kHerb = 233;
constexpr std::uint16_t kHealTonic = 235;
constexpr std::uint16_t kManaTonic = 236;
constexpr std::uint16_t kWarpDust = 232;

NiPointer<Item> Lot(std::uint16_t usId, std::uint8_t ucCount) {
    ItemRecord kRecord;
    kRecord.SetItemId(usId);
    kRecord.m_aucBytes[ItemRecord::kAttributeOffset] = ucCount;
    return NiPointer<Item>(ItemFactory::CreateFromInfo(&kRecord));
}

// The production task's part: the messages the window sends up.
struct ProductionListener : IDirectMessenger {
    std::vector<std::uint32_t> m_kHeard;
    std::vector<std::uint16_t> m_kStarted;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) override {
        m_kHeard.push_back(uiId);
        if (uiId == ProductionWin::kStartMessage && pvData) {
            m_kStarted.push_back(*static_cast<const std::uint16_t*>(pvData));
        }
    }
};

std::string Name(std::uint16_t usItem) {
    return " " + std::string(GetItemInfo(usItem).GetName());
}

} // namespace

class ProductionWinTest : public CharacterWinTest {
protected:
    void SetUp() override {
        CharacterWinTest::SetUp();
        DataFileCheckList::Instance().Reset();
        ASSERT_TRUE(LoadDataTables([](int) {}));
        m_pkWin = ProductionWin::New(&m_kListener);
        ASSERT_NE(m_pkWin, nullptr);
    }
    void TearDown() override {
        if (m_kMgr.IsOpen(m_pkWin)) {
            m_kMgr.Close(m_pkWin);
        }
        m_kMgr.ProcessRequests();
        CharacterWinTest::TearDown();
    }
    // The list as rows of {first cell, data}.
    std::vector<std::pair<std::string, std::int32_t>> Rows() const {
        std::vector<std::pair<std::string, std::int32_t>> kRows;
        SlideListWin* pkList = m_pkWin->GetList();
        for (std::int32_t i = 0; i < pkList->GetRowCount(); ++i) {
            std::int32_t iData = 0;
            pkList->GetRowData(i, iData);
            kRows.emplace_back(pkList->GetCellText(i, 0), iData);
        }
        return kRows;
    }
    std::string Grade(int i) const { return "  " + std::to_string(i) + TextData::GetText(0xA2EBECEC); }

    ProductionListener m_kListener;
    ProductionWin* m_pkWin = nullptr;
};

TEST(ProductionMastery, GradesAndThresholds) {
    const struct {
        std::uint32_t m_uiMastery;
        int m_iGrade;
        std::uint32_t m_uiNext;
    } cases[] = {{0, 0, 1000},       {999, 0, 1000},      {1000, 1, 12000},  {11999, 1, 12000},
                 {12000, 2, 35000},  {34999, 2, 35000},   {35000, 3, 100000}, {99999, 3, 100000},
                 {100000, 4, 0},     {0xFFFFFFFF, 4, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ProductionWin::GetMasteryGrade(c.m_uiMastery), c.m_iGrade) << c.m_uiMastery;
        EXPECT_EQ(ProductionWin::GetNextThreshold(c.m_iGrade), c.m_uiNext) << c.m_uiMastery;
    }
}

// The smallest held / needed; a material that takes none sets no limit (and divides
// nothing).
TEST(ProductionMastery, TheMaterialsLimitTheQuantity) {
    using M = ProductionWin::Material;
    const struct {
        const char* m_pcName;
        std::vector<M> m_kMaterials;
        std::int32_t m_iMax;
    } cases[] = {
        {"7 of 2 and 3 of 1", {{1, 2, 7}, {2, 1, 3}}, 3},
        {"one short", {{1, 2, 7}, {2, 1, 0}}, 0},
        {"none needed", {{1, 0, 0}}, ProductionWin::kNoLimit},
        {"none needed beside one that is", {{1, 0, 0}, {2, 4, 9}}, 2},
        {"no materials", {}, ProductionWin::kNoLimit},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProductionWin::GetMaxQuantity(c.m_kMaterials), c.m_iMax) << c.m_pcName;
    }
}

// The list holds the grades the player reached that have recipes; the gauge shows the
// mastery against the next threshold, full at the last grade.
TEST_F(ProductionWinTest, TheListFollowsTheMasteryGrade) {
    const struct {
        const char* m_pcName;
        std::uint32_t m_uiMastery;
        const char* m_pcCaption;
        float m_fFill;
        std::vector<std::pair<std::string, std::int32_t>> m_kRows;
    } cases[] = {
        {"grade 1", 11999, "( 11999/12000 )", 11999.0f / 12000.0f,
         {{Grade(1), -1}, {Name(kHealTonic), kHealthBrew}, {Grade(2), -1}, {Name(kManaTonic), kManaBrew}}},
        {"grade 2", 12000, "( 12000/35000 )", 12000.0f / 35000.0f,
         {{Grade(1), -1},
          {Name(kHealTonic), kHealthBrew},
          {Grade(2), -1},
          {Name(kManaTonic), kManaBrew},
          {Grade(3), -1},
          {Name(kWarpDust), kWarpBrew}}},
        {"the last grade", 100000, "( 100000/0 )", 1.0f,
         {{Grade(1), -1},
          {Name(kHealTonic), kHealthBrew},
          {Grade(2), -1},
          {Name(kManaTonic), kManaBrew},
          {Grade(3), -1},
          {Name(kWarpDust), kWarpBrew}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        ClearSkillLists();
        ASSERT_TRUE(AddLearnedSkill(kAlchemy, nullptr, 0));
        ASSERT_TRUE(AddLearnedSkill(kHealthBrew, nullptr, c.m_uiMastery));
        m_pkWin->OpenForSkill(kAlchemy);
        auto kRows = Rows();
        ASSERT_FALSE(kRows.empty());
        EXPECT_EQ(kRows.front().second, -1) << "the trade's name heads the list";
        kRows.erase(kRows.begin());
        EXPECT_EQ(kRows, c.m_kRows);
        EXPECT_EQ(TextOf(m_pkWin->GetGaugeCaption()), c.m_pcCaption);
        EXPECT_FLOAT_EQ(m_pkWin->GetGauge()->GetValue() / m_pkWin->GetGauge()->GetMax(), c.m_fFill);
    }
    // Colours: learned blue, within reach yellow, out of reach red.
    ClearSkillLists();
    ASSERT_TRUE(AddLearnedSkill(kHealthBrew, nullptr, 500));
    m_pkWin->OpenForSkill(kAlchemy);
    std::int32_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(m_pkWin->GetList()->GetRow(2)->GetCellColor(0, r, g, b));
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{128, 128, 255}));
    EXPECT_EQ(Rows().size(), 3u) << "grade 0: the second grade's header stays out";
    // A trade without a view row leaves the list empty.
    m_pkWin->OpenForSkill(29199);
    EXPECT_TRUE(Rows().empty());
}

// Held 7 ore lumps and 3 herbs for a recipe that takes 2 and 1: three at most;
// the quantity buttons stop at 0 and at the maximum; short materials are red.
TEST_F(ProductionWinTest, TheQuantityStaysWithinTheMaterials) {
    ASSERT_TRUE(AddLearnedSkill(kHealthBrew, nullptr, 1000));
    ASSERT_TRUE(AddLearnedSkill(kManaBrew, nullptr, 0));
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, Lot(kOreLump, 7), 0);
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, Lot(kHerb, 3), 1);
    m_pkWin->OpenForSkill(kAlchemy);
    m_pkWin->GetList()->SelectRow(4); // the mana brew
    m_pkWin->OnCommand(ProductionWin::CMD_SELECT, 0);
    EXPECT_EQ(TextOf(m_pkWin->GetProductName()), GetItemInfo(kManaTonic).GetName());
    EXPECT_EQ(TextOf(m_pkWin->GetMaterialCount(0)), "7/2");
    EXPECT_EQ(TextOf(m_pkWin->GetMaterialCount(1)), "3/1");
    EXPECT_EQ(TextOf(m_pkWin->GetMaterialCount(2)), "");
    EXPECT_TRUE(m_pkWin->GetMaterialIcon(1)->IsShown());
    EXPECT_FALSE(m_pkWin->GetMaterialIcon(2)->IsShown());
    EXPECT_EQ(m_pkWin->GetMaxQuantity(), 3);
    EXPECT_EQ(m_pkWin->GetQuantity(), 3);
    m_pkWin->OnCommand(ProductionWin::CMD_MORE, 0);
    EXPECT_EQ(m_pkWin->GetQuantity(), 3);
    for (int i = 0; i < 5; ++i) {
        m_pkWin->OnCommand(ProductionWin::CMD_LESS, 0);
    }
    EXPECT_EQ(m_pkWin->GetQuantity(), 0);
    m_pkWin->OnCommand(ProductionWin::CMD_PRODUCE, 0);
    EXPECT_EQ(m_kListener.m_kHeard, (std::vector<std::uint32_t>{ProductionWin::kTextMessage})) << "nothing to make";
    // A header row gives the recipe under it.
    m_pkWin->GetList()->SelectRow(1);
    m_pkWin->OnCommand(ProductionWin::CMD_SELECT, 0);
    EXPECT_EQ(m_pkWin->GetList()->GetSelectedRow(), 2);
    EXPECT_EQ(TextOf(m_pkWin->GetMaterialCount(0)), "7/2");
    EXPECT_EQ(m_pkWin->GetQuantity(), 3);
}

// Three products: three start messages in turn, then idle with nothing left; the product
// button while producing and closing the window cancel.
TEST_F(ProductionWinTest, ProducingThreeStartsThreeTimes) {
    ASSERT_TRUE(AddLearnedSkill(kHealthBrew, nullptr, 0));
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, Lot(kOreLump, 6), 0);
    m_kMgr.Open(m_pkWin);
    m_pkWin->OpenForSkill(kAlchemy);
    ASSERT_EQ(m_pkWin->GetList()->GetSelectedRow(), 2) << "opening chooses the first recipe";
    ASSERT_EQ(m_pkWin->GetQuantity(), 3);
    m_pkWin->OnCommand(ProductionWin::CMD_PRODUCE, 0);
    EXPECT_TRUE(m_pkWin->IsProducing());
    EXPECT_EQ(TextOf(m_pkWin->GetProductCaption()), TextData::GetText(ProductionWin::kProducingCaption));
    EXPECT_FALSE(m_pkWin->GetMoreButton()->IsEnabled());
    EXPECT_TRUE(m_pkWin->OnProduced());
    EXPECT_TRUE(m_pkWin->OnProduced());
    EXPECT_FALSE(m_pkWin->OnProduced());
    EXPECT_EQ(m_kListener.m_kStarted, (std::vector<std::uint16_t>{kHealthBrew, kHealthBrew, kHealthBrew}));
    EXPECT_FALSE(m_pkWin->IsProducing());
    EXPECT_EQ(m_pkWin->GetQuantity(), 0);
    EXPECT_EQ(TextOf(m_pkWin->GetProductCaption()), TextData::GetText(ProductionWin::kProduceCaption));
    EXPECT_TRUE(m_pkWin->GetMoreButton()->IsEnabled());
    // Again, cancelled by the button and then by closing.
    m_pkWin->SetQuantity(2);
    m_kListener.m_kHeard.clear();
    m_pkWin->OnCommand(ProductionWin::CMD_PRODUCE, 0);
    m_pkWin->OnCommand(ProductionWin::CMD_PRODUCE, 0);
    m_pkWin->SetReady(ProductionWin::kProduceCaption); // the task's answer to 35
    m_pkWin->OnCommand(ProductionWin::CMD_PRODUCE, 0);
    m_kMgr.Close(m_pkWin);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(m_kListener.m_kHeard, (std::vector<std::uint32_t>{ProductionWin::kStartMessage, ProductionWin::kCancelMessage,
                                                                 ProductionWin::kStartMessage, ProductionWin::kCancelMessage}));
}

// A recipe not in the production list cannot be started.
TEST_F(ProductionWinTest, AnUnlearnedRecipeIsRefused) {
    ASSERT_TRUE(AddLearnedSkill(kHealthBrew, nullptr, 2000));
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, Lot(kOreLump, 6), 0);
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, Lot(kHerb, 1), 1);
    m_pkWin->OpenForSkill(kAlchemy);
    m_pkWin->GetList()->SelectRow(4);
    m_pkWin->OnCommand(ProductionWin::CMD_SELECT, 0);
    ASSERT_EQ(m_pkWin->GetQuantity(), 1);
    m_pkWin->OnCommand(ProductionWin::CMD_PRODUCE, 0);
    EXPECT_FALSE(m_pkWin->IsProducing());
    EXPECT_EQ(m_kListener.m_kHeard, (std::vector<std::uint32_t>{ProductionWin::kTextMessage}));
}
