// The quest interface triggers' slots and scenario 15's ten fast game days.

#include "game/QuestUiTriggers.h"

#include "login/LoginInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(QuestUiTriggers, SlotsFillByIdUntilFullAndResetKeepsNothingPending) {
    QuestUiTriggers triggers;
    triggers.Reset();
    for (std::uint16_t id = 1; id <= QuestUiTriggers::kSlotCount; ++id) {
        ASSERT_TRUE(triggers.Fire(id, 0));
    }
    EXPECT_FALSE(triggers.Fire(99, 1)) << "every slot holds another trigger";
    EXPECT_TRUE(triggers.Fire(3, 7)) << "a trigger already held is updated in place";
    EXPECT_EQ(triggers.GetSlot(2).m_ucValue, 7);
    triggers.GetState()[99] = 5;
    triggers.Reset();
    for (std::size_t i = 0; i < QuestUiTriggers::kSlotCount; ++i) {
        EXPECT_EQ(triggers.GetSlot(i).m_usId, 0);
        EXPECT_EQ(triggers.GetSlot(i).m_ucPending, 0);
    }
    EXPECT_EQ(triggers.GetState()[99], 0);
}

TEST(QuestUiTriggers, ScenarioFifteenRestoresTheClockAfterTenSeconds) {
    LoginInfo& clock = LoginInfo::Instance();
    clock = LoginInfo();
    clock.SetGameClock(6, 0, 0, 100.0f);
    const float base = clock.m_fBaseGameSeconds;
    const float length = clock.m_fGameDayLength;
    GetQuestUiTriggers().Reset();

    QuestUiTriggerMgr& manager = *QuestUiTriggerMgr::GetInstance();
    manager.Start(std::make_unique<Scenario_15>(200.0f));
    EXPECT_FLOAT_EQ(clock.m_fGameDayLength, 1.0f);
    manager.Update(209.9f);
    EXPECT_EQ(manager.GetRunningCount(), 1u);
    manager.Update(210.0f);
    EXPECT_EQ(manager.GetRunningCount(), 0u) << "the scenario ended";
    EXPECT_FLOAT_EQ(clock.m_fGameDayLength, length);
    EXPECT_FLOAT_EQ(clock.m_fBaseGameSeconds, base);
    EXPECT_EQ(GetQuestUiTriggers().GetSlot(0).m_usId, 15);
    EXPECT_EQ(GetQuestUiTriggers().GetSlot(0).m_ucPending, 1);
    clock = LoginInfo();
}

} // namespace
