// The quest marker of an NPC: the model kind of an outgrown quest, and the rebuild that
// swaps the marker model for the quest manager's answer.

#include "actors/QuestMarkerHolder.h"
#include "data/AccountCharData.h"

#include <gtest/gtest.h>

namespace {

TEST(QuestMarkerHolder, OutgrownQuestsShowTheLowLevelModel) {
    struct Case {
        std::int32_t m_iKind;
        std::int32_t m_iQuestLevel;
        std::int32_t m_iPlayerLevel;
        std::int32_t m_iModel;
    };
    // Columns are kind, quest level, player level and expected model. Kind 4 turns into model 9
    // once the player is six levels above the quest: 36 - 30 = 6 switches, 35 - 30 = 5 does not. A
    // quest level of -1 keeps model 4 even at player level 90, and kinds 6 and 8 keep their own
    // model however large the gap.
    const Case cases[] = {
        {4, 30, 36, 9}, {4, 30, 35, 4}, {4, -1, 90, 4}, {6, 30, 90, 6}, {8, 1, 90, 8}, {4, 40, 20, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuestMarkerHolder::ModelKind(c.m_iKind, c.m_iQuestLevel, c.m_iPlayerLevel), c.m_iModel)
            << c.m_iKind << " " << c.m_iQuestLevel << " " << c.m_iPlayerLevel;
    }
}

TEST(QuestMarkerHolder, RebuildKeepsTheAnswerAndEmptiesTheNode) {
    const std::uint8_t oldLevel = AccountCharData::Instance().GetLevel();
    AccountCharData::Instance().SetLevel(36);
    int quest = 0;
    std::vector<std::int32_t> asked;
    // The finder is reached without a holder, so it outlives this test's objects. The lambda
    // refers to the locals asked and quest, hence the reset to nullptr further down.
    QuestMarkerHolder::GetFinder() = [&](std::uint16_t mobId, std::int32_t preferred, std::int32_t level,
                                         std::int32_t flag) {
        asked = {mobId, preferred, level, flag};
        return QuestMarkerHolder::Choice{4, &quest, 30};
    };
    QuestMarkerHolder holder;
    holder.GetNode()->AttachChild(new NiNode);
    holder.Rebuild(77);
    EXPECT_EQ(asked, (std::vector<std::int32_t>{77, 6, 36, 0}));
    EXPECT_EQ(holder.GetMobId(), 77);
    EXPECT_EQ(holder.GetKind(), 4) << "the stored kind stays 4";
    EXPECT_EQ(holder.GetLevel(), 30);
    EXPECT_EQ(holder.GetQuest(), &quest);
    EXPECT_EQ(holder.GetNode()->GetChildCount(), 0u) << "no model cache: no model";
    QuestMarkerHolder::GetFinder() = nullptr;
    holder.Rebuild(77);
    EXPECT_EQ(holder.GetKind(), 0);
    AccountCharData::Instance().SetLevel(oldLevel);
}

} // namespace
