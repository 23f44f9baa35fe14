// The skill-power window's change: per kind the points added or taken against the chain's
// levels, the window's cap of 5, and the confirm command that hands a change over only
// when something changed.

#include "data/DataTableRegistry.h"
#include "data/LearnedSkills.h"
#include "data/SkillTables.h"
#include "tests/data/DemoDataRoot.h"
#include "windows/character/SkillPowerWin.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SkillPowerWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseDataTables();
        DemoDataRoot::Use();
        ASSERT_TRUE(LoadSkillTables());
        // "Slash01" and "Slash02" learned: the chain holds {1, 0, 0, 2} + {0, 1, 0, 1}.
        const std::uint8_t first[4] = {1, 0, 0, 2};
        const std::uint8_t second[4] = {0, 1, 0, 1};
        ASSERT_TRUE(AddLearnedSkill(1, first, 0));
        ASSERT_TRUE(AddLearnedSkill(2, second, 0));
        m_kWin.SetSender([this](const SkillEmpowerChange& change) { m_kSent.push_back(change); });
    }
    void TearDown() override {
        ClearSkillLists();
        ReleaseDataTables();
    }

    SkillPowerWin m_kWin;
    std::vector<SkillEmpowerChange> m_kSent;
};

TEST_F(SkillPowerWinTest, ConfirmSendsTheDifferenceAgainstTheChain) {
    m_kWin.SetSkill(3);
    m_kWin.OnCommand(SkillPowerWin::kConfirmCommand);
    EXPECT_TRUE(m_kSent.empty()) << "nothing changed, nothing sent";

    m_kWin.SetLevel(0, 4);  // 1 -> 4: three added
    m_kWin.SetLevel(3, 1);  // 3 -> 1: two taken
    m_kWin.SetLevel(2, 9);  // capped at 5
    m_kWin.OnCommand(8);
    EXPECT_TRUE(m_kSent.empty()) << "only the confirm command sends";
    m_kWin.OnCommand(SkillPowerWin::kConfirmCommand);
    ASSERT_EQ(m_kSent.size(), 1u);
    EXPECT_EQ(m_kSent[0], (SkillEmpowerChange{3, 0x0503, 0x2000}));
}

} // namespace
