// The client quest manager over the demo's quest tables: it loads them on first use (and
// answers null, trying again later, while they are missing), and chooses an NPC's marker
// by the player's level: the guard's wolf hunt (levels 1-60) is to be taken, outgrown
// more than five levels above its minimum, and out of reach above its maximum.

#include "windows/quest/CClientQuest.h"

#include "data/AccountCharData.h"
#include "data/DataTableRegistry.h"
#include "data/ItemContainer.h"
#include "data/Item.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/ItemLocation.h"
#include "tests/data/DemoDataRoot.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint16_t kGuard = 20;
constexpr std::uint16_t kPriest = 21;

class CClientQuestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseDataTables();
        CClientQuest::Unload();
        m_pkDemo = &DemoDataRoot::Use();
        m_ucLevel = AccountCharData::Instance().GetLevel();
    }
    void TearDown() override {
        AccountCharData::Instance().SetLevel(m_ucLevel);
        CClientQuest::Unload();
        ReleaseDataTables();
    }

    DemoDataRoot* m_pkDemo = nullptr;
    std::uint8_t m_ucLevel = 0;
};

TEST_F(CClientQuestTest, TablesAreLoadedOnFirstUseAndTriedAgainWhileMissing) {
    m_pkDemo->Remove("ResSystem/QuestData.zrn");
    EXPECT_EQ(CClientQuest::GetInstance(), nullptr);
    m_pkDemo->Restore("ResSystem/QuestData.zrn");
    CClientQuest* quests = CClientQuest::GetInstance();
    ASSERT_NE(quests, nullptr);
    EXPECT_EQ(CClientQuest::GetInstance(), quests);
    ASSERT_NE(quests->GetQuestInfoTable(), nullptr);
    EXPECT_FALSE(quests->GetQuestInfoTable()->GetQuestName(1).empty()) << "the name from the dialogue table";
    EXPECT_GE(quests->GetRecordCapacity(), 1) << "room for a record of every quest";
}

TEST_F(CClientQuestTest, TheMarkerFollowsThePlayersLevel) {
    CClientQuest* quests = CClientQuest::GetInstance();
    ASSERT_NE(quests, nullptr);
    const struct {
        std::uint16_t m_usNpc;
        std::uint8_t m_ucLevel;
        std::int32_t m_iKind;
        bool m_bQuest;
    } kCases[] = {
        {kGuard, 1, 5, true},    // to be taken
        {kGuard, 6, 5, true},    // five levels above the minimum
        {kGuard, 7, 9, true},    // outgrown
        {kGuard, 61, 0, false},  // above the maximum
        {kPriest, 1, 0, false},  // no quest of her own
    };
    for (const auto& c : kCases) {
        AccountCharData::Instance().SetLevel(c.m_ucLevel);
        quests->RefreshQuestStates();
        const CClientQuest::NpcMarker marker = quests->FindNpcMarker(c.m_usNpc, 6, c.m_ucLevel, 0);
        SCOPED_TRACE(testing::Message() << c.m_usNpc << " at level " << int(c.m_ucLevel));
        EXPECT_EQ(marker.m_iKind, c.m_iKind);
        EXPECT_EQ(marker.m_pkQuest != nullptr, c.m_bQuest);
        EXPECT_EQ(marker.m_iLevel, c.m_bQuest ? 1 : -1);
    }
}

TEST_F(CClientQuestTest, ItemCountsAreTheBagsItems) {
    ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
    CClientQuest* quests = CClientQuest::GetInstance();
    ASSERT_NE(quests, nullptr);
    constexpr std::uint16_t kSword = 143; // the demo sword: one to a slot
    EXPECT_EQ(quests->GetItemCount(kSword), 0u);
    for (std::uint32_t slot : {3u, 40u}) {
        ItemRecord record;
        record.SetItemId(kSword);
        Item* item = ItemFactory::CreateFromInfo(&record);
        ASSERT_NE(item, nullptr);
        ItemContainer::Instance().StoreItem(ItemLocation::kBag, item, slot);
    }
    EXPECT_EQ(quests->GetItemCount(kSword), 2u);
    ItemContainer::Instance().ClearAll();
}

} // namespace
