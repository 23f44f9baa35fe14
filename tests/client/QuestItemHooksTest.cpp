// The item hooks the client quest manager answers, over a quest table of our own: the item
// icons find the quests an item starts in the manager's quest rows (a quest with a start
// NPC is no item quest) and hide the quest mark while such a quest is under way; a bag
// cell change tells the manager the item's new total, and a total that falls below an
// item goal takes a finished quest back to work.

#include "client/ServiceHooks.h"
#include "data/DataTableRegistry.h"
#include "game/ItemServices.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/data/QuestFixtures.h"
#include "ui/ItemIcon.h"
#include "windows/quest/CClientQuest.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint16_t kItemQuest = 31;
constexpr std::uint16_t kNpcItemQuest = 32;
constexpr std::uint16_t kGatherQuest = 33;
constexpr std::uint16_t kStartItem = 104;
constexpr std::uint16_t kNpcStartItem = 105;
constexpr std::uint16_t kGatheredItem = 106;
constexpr const char* kQuestFile = "ResSystem/QuestData.zrn";

class QuestItemHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pkDemo = &DemoDataRoot::Use();
        m_pkDemo->Replace(kQuestFile, QuestFileBytes({QuestRow(kItemQuest).RequiredItem(kStartItem, 1),
                                                      QuestRow(kNpcItemQuest).StartNpc(20).RequiredItem(kNpcStartItem, 1),
                                                      QuestRow(kGatherQuest).ItemGoal(0, kGatheredItem, 3)}));
        CClientQuest::Unload();
        InstallServiceHooks();
        m_pkQuests = CClientQuest::GetInstance();
    }
    void TearDown() override {
        RemoveServiceHooks();
        CClientQuest::Unload();
        m_pkDemo->Restore(kQuestFile);
        ReleaseDataTables();
    }
    void SetStatus(std::uint16_t questId, std::uint8_t status) {
        QuestRecord record;
        record.SetQuestId(questId);
        record.SetStatus(status);
        ASSERT_TRUE(m_pkQuests->AddQuestRecord(record));
    }

    DemoDataRoot* m_pkDemo = nullptr;
    CClientQuest* m_pkQuests = nullptr;
};

TEST_F(QuestItemHooksTest, AnItemQuestUnderWayHidesTheMarkOfItsStartItem) {
    ASSERT_NE(m_pkQuests, nullptr);
    ASSERT_TRUE(ItemIcon::ms_kQuestItemRecords);
    const struct {
        std::uint16_t m_usQuest;
        std::uint8_t m_ucStatus;
        std::uint16_t m_usItem;
        bool m_bDone;
    } kCases[] = {
        {kItemQuest, QUEST_IN_PROGRESS, kStartItem, true},
        {kItemQuest, QUEST_COMPLETABLE, kStartItem, true},
        {kItemQuest, QUEST_FINISHED, kStartItem, false},
        {kItemQuest, QUEST_IN_PROGRESS, kNpcStartItem, false},  // another item
        {kNpcItemQuest, QUEST_IN_PROGRESS, kNpcStartItem, false}, // started by an NPC
        {kGatherQuest, QUEST_IN_PROGRESS, kGatheredItem, false},  // a goal, not a start item
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "quest " << c.m_usQuest << " status " << int(c.m_ucStatus) << " item "
                                        << c.m_usItem);
        m_pkQuests->ClearRecords();
        SetStatus(c.m_usQuest, c.m_ucStatus);
        EXPECT_EQ(ItemIcon::IsQuestItemDone(c.m_usItem), c.m_bDone);
    }
    m_pkQuests->ClearRecords();
    EXPECT_FALSE(ItemIcon::IsQuestItemDone(kStartItem)) << "no record: the quest is not under way";
}

TEST_F(QuestItemHooksTest, ABagTotalBelowAnItemGoalTakesAFinishedGatheringBackToWork) {
    ASSERT_NE(m_pkQuests, nullptr);
    const auto& note = GetItemServices().m_kNoteQuestItemCount;
    ASSERT_TRUE(note);
    const struct {
        std::int32_t m_iCount;
        std::uint8_t m_ucStatus;
    } kCases[] = {
        {3, QUEST_COMPLETABLE}, // the goal still met
        {1, QUEST_IN_PROGRESS},
        {-5, QUEST_IN_PROGRESS}, // a broken total counts as none
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "bag total " << c.m_iCount);
        m_pkQuests->ClearRecords();
        SetStatus(kGatherQuest, QUEST_COMPLETABLE);
        note(kGatheredItem, c.m_iCount);
        const QuestRecord* record = m_pkQuests->FindQuestRecord(kGatherQuest);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetStatus(), c.m_ucStatus);
    }
}

} // namespace
