// The skill information lines from small skill and text tables of our own: an active
// skill without a description (melee range, a cooldown of minutes and seconds), its SP
// line after empowerment, a recipe's lines with its wrapped description, and a
// description that runs past the last line.

#include "windows/character/SkillInfoLines.h"

#include "data/AccountCharData.h"
#include "data/DataTableRegistry.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "tests/data/DataTestFiles.h"
#include "tests/data/TextTableFiles.h"
#include "tools/zrn/ZrnWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SkillInfoRow {
    std::uint16_t m_usId;
    const char* m_pcName;
    const char* m_pcDisplay;
    std::uint32_t m_uiSp;
    std::uint32_t m_uiCastMs;
    std::uint32_t m_uiRange;
    std::uint32_t m_uiCooldownMs;
    std::uint32_t m_uiTarget;
    std::uint32_t m_uiWeapon;
    std::uint32_t m_uiLevel;
    const char* m_pcDescription;
};

const SkillInfoRow kSkillInfoRows[] = {
    {5, "Blade01", "Blade", 30, 1500, 0, 90000, 1, 2, 3, "-"},
    {6, "Arrow01", "Arrow", 0, 0, 100, 3600000, 6, 1, 1, "-"},
    {20100, "Brew", "Potion brew", 0, 4000, 0, 0, 0, 2, 0, "Brews a potion.\nNeeds herbs."},
};

class SkillInfoLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseDataTables();
        ZrnWriter skills(ActSkillInfoTab::kTableId);
        ZrnWriter views(ActSkillViewInfoTab::kTableId);
        for (const SkillInfoRow& row : kSkillInfoRows) {
            ZrnRowBuilder skill(600);
            skill.U16(0, row.m_usId)
                .Text(2, 32, row.m_pcName)
                .U32(160, row.m_uiSp)
                .U32(196, row.m_uiRange)
                .U32(203, row.m_uiCastMs)
                .U32(207, row.m_uiCooldownMs)
                .U32(271, row.m_uiWeapon)
                .U32(275, row.m_uiTarget)
                .Text(336, 32, row.m_pcDisplay);
            // SP 10 cheaper for each SP empower level.
            for (std::uint32_t k = 1; k <= 5; ++k) {
                skill.U32(463 + 4 * k, 10 * k);
            }
            skills.AddRow(skill);
            views.AddRow(ZrnRowBuilder(616)
                             .U16(0, row.m_usId)
                             .Text(2, 32, row.m_pcName)
                             .U32(87, row.m_uiLevel)
                             .Text(360, 128, row.m_pcDescription)
                             .Text(488, 128, "-"));
        }
        m_kRoot.Write("ResSystem/ActiveSkill.zrn", skills);
        m_kRoot.Write("ResSystem/ActiveSkillView.zrn", views);
        ASSERT_TRUE(ActSkillInfoTab::Load("ResSystem/ActiveSkill.zrn"));
        ASSERT_TRUE(ActSkillViewInfoTab::Load("ResSystem/ActiveSkillView.zrn"));
        m_kRoot.Write("ResSystem/TextData.zrn",
                      MakeTextTable({{SkillInfoLines::kActiveKindText, "Active"},
                                     {SkillInfoLines::kClassText, "Class %s"},
                                     {SkillInfoLines::kLevelText, "Level %d"},
                                     {0x91AA8CDB, "Bow"},
                                     {SkillInfoLines::kSpText, "SP %d"},
                                     {SkillInfoLines::kSpWithEmpowerText, "SP %d (%d)"},
                                     {SkillInfoLines::kInstantCastText, "Instant"},
                                     {SkillInfoLines::kCastText, "Cast %.1fs"},
                                     {SkillInfoLines::kRangeText, "Range "},
                                     {SkillInfoLines::kCooldownText, "Cooldown%s"},
                                     {SkillInfoLines::kHoursText, "%dh"},
                                     {SkillInfoLines::kMinutesText, "%s%dm"},
                                     {SkillInfoLines::kSecondsText, "%s%.0fs"},
                                     {SkillInfoLines::kTargetLabelText, "Target"},
                                     {0xDEF3FAE9, "enemy"},
                                     {0x33A39797, "Recipe"}}));
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        AccountCharData::Instance().SetLevel(2);
    }
    void TearDown() override {
        AccountCharData::Instance().SetLevel(0);
        TextData::ReleaseInstance();
        ReleaseDataTables();
    }
    std::vector<std::string> Texts(int count) const {
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i) {
            texts.push_back(m_kLines.GetLine(i).m_kText);
        }
        return texts;
    }

    DataTestRoot m_kRoot;
    SkillInfoLines m_kLines;
};

TEST_F(SkillInfoLinesTest, AnActiveSkillWithoutDescription) {
    const int next = m_kLines.WriteActiveSkill(5, false, nullptr, false);
    EXPECT_EQ(Texts(next), (std::vector<std::string>{"Blade", "Active", " ", "Class ", "Level 3", "SP 30", " ",
                                                     "Cast 1.5s", "Range 1.5m", "Cooldown 1m 30s", "Target: enemy",
                                                     " "}));
    EXPECT_EQ(m_kLines.GetLine(4).m_kColour, SkillInfoLines::kRed) << "the character is level 2";
    EXPECT_EQ(m_kLines.GetLine(5).m_kColour, SkillInfoLines::kWhite);
    EXPECT_TRUE(m_kLines.GetLine(next).m_kText.empty());

    // No SP cost writes no SP line; a weapon kind writes its line; a range of 100 is 3 m;
    // target kind 6 has no line; a whole hour.
    const int arrow = m_kLines.WriteActiveSkill(6, false, nullptr, false);
    EXPECT_EQ(Texts(arrow), (std::vector<std::string>{"Arrow", "Active", " ", "Class ", "Level 1", "Bow", " ",
                                                      "Instant", "Range 3.0m", "Cooldown1h", " "}));
}

TEST_F(SkillInfoLinesTest, SpEmpowermentShowsTheCostAfterItInYellow) {
    const std::uint8_t empower[4] = {0, 2, 0, 0};
    m_kLines.WriteActiveSkill(5, true, empower, false);
    EXPECT_EQ(m_kLines.GetLine(5).m_kText, "SP 30 (10)");
    EXPECT_EQ(m_kLines.GetLine(5).m_kColour, SkillInfoLines::kYellow);
    // Without the use-empower flag the levels given are not looked at.
    m_kLines.WriteActiveSkill(5, false, empower, false);
    EXPECT_EQ(m_kLines.GetLine(5).m_kText, "SP 30");
}

TEST_F(SkillInfoLinesTest, ARecipeShowsItsCastTimeAndItsWrappedDescription) {
    const int next = m_kLines.WriteActiveSkill(20100, true, nullptr, false);
    EXPECT_EQ(Texts(next), (std::vector<std::string>{"Potion brew", "Recipe", " ", "Cast 4.0s", "Brews a potion.",
                                                     "Needs herbs."}));
}

TEST_F(SkillInfoLinesTest, UnknownSkillsLeaveTheLinesEmpty) {
    m_kLines.WriteActiveSkill(5, false, nullptr, false);
    for (std::uint16_t id : {std::uint16_t{0xFFFF}, std::uint16_t{77}, std::uint16_t{20200}}) {
        EXPECT_EQ(m_kLines.WriteActiveSkill(id, false, nullptr, false), 0) << id;
        EXPECT_TRUE(m_kLines.GetLine(0).m_kText.empty()) << id;
        EXPECT_TRUE(m_kLines.GetLine(5).m_kText.empty()) << id;
    }
}

TEST_F(SkillInfoLinesTest, DurationsCountHoursMinutesAndSeconds) {
    EXPECT_EQ(SkillInfoLines::FormatDuration(0), "");
    EXPECT_EQ(SkillInfoLines::FormatDuration(90000), " 1m 30s");
    EXPECT_EQ(SkillInfoLines::FormatDuration(3600000 + 5000), "1h 5s");
}

} // namespace
