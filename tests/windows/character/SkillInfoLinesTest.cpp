// The skill information lines from small skill and text tables of our own: an active
// skill without a description (melee range, a cooldown of minutes and seconds), its SP
// line after empowerment, a recipe's lines with its wrapped description, and a
// description that runs past the last line.

#include "windows/character/SkillInfoLines.h"

#include "data/AccountCharData.h"
#include "data/DataTableRegistry.h"
#include "data/GameInfoTables.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "data/LearnedSkills.h"
#include "data/ProduceNameIndex.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "tests/data/DataTestFiles.h"
#include "tests/data/TextTableFiles.h"
#include "tools/zrn/ZrnWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// One active skill of the test tables. The level and the description go into the view table, the
// other values into the skill table, and id and name are written to both.
struct SkillInfoRow {
    std::uint16_t m_usId;
    const char* m_pcName;
    const char* m_pcDisplay;
    // 0 leaves the SP line out.
    std::uint32_t m_uiSp;
    std::uint32_t m_uiCastMs;
    // 0 is shown as "Range 1.5m" and 100 as "Range 3.0m".
    std::uint32_t m_uiRange;
    std::uint32_t m_uiCooldownMs;
    // Kind 1 writes "Target: enemy", kind 6 writes no line.
    std::uint32_t m_uiTarget;
    // Kind 1 writes the line "Bow", kind 2 writes none.
    std::uint32_t m_uiWeapon;
    // The level line is red while the character is below this level.
    std::uint32_t m_uiLevel;
    // "-" stands for no description, and "\n" starts a new line.
    const char* m_pcDescription;
};

// Blade has a cost, a cast time and a target; Arrow has none of these but a weapon line; Brew
// takes the recipe path; Cure can be reinforced. The internal names, such as "Blade01", are also
// the keys into the skill group table.
const SkillInfoRow kSkillInfoRows[] = {
    {5, "Blade01", "Blade", 30, 1500, 0, 90000, 1, 2, 3, "-"},
    {6, "Arrow01", "Arrow", 0, 0, 100, 3600000, 6, 1, 1, "-"},
    {20100, "Brew", "Potion brew", 0, 4000, 0, 0, 0, 2, 0, "Brews a potion.\nNeeds herbs."},
    {8, "Cure01", "Cure[01]", 0, 0, 0, 0, 6, 2, 1, "Cures."},
};

// Writes small tables into its own data root, loads them through the real loaders and checks the
// lines that SkillInfoLines makes of them. SetUp provides the active skills and the texts; a test
// adds items, passives or recipes with Load, WearGuardSet and LoadPassives.
class SkillInfoLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tables loaded by an earlier test would otherwise still be there for the lookups.
        ReleaseDataTables();
        ZrnWriter skills(ActSkillInfoTab::kTableId);
        ZrnWriter views(ActSkillViewInfoTab::kTableId);
        for (const SkillInfoRow& row : kSkillInfoRows) {
            // The builder takes the row size in bytes, and each call names the byte offset of its
            // field, so the offsets have to match the layout the table class reads.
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
            // SP 10 cheaper for each SP empower level; 20 more healing for each damage level.
            for (std::uint32_t k = 1; k <= 5; ++k) {
                // Level k of SP empowerment sits at 463 + 4k and level k of damage at 380 + 4k.
                // For k = 2 that is 20 SP saved at offset 471 and 40 more healing at offset 388.
                skill.U32(463 + 4 * k, 10 * k).U32(380 + 4 * k, 20 * k);
            }
            // Set for skill 8 alone, the one the healing test uses; the other rows hold 0 here.
            skill.U32(284, row.m_usId == 8 ? 5 : 0);
            skills.AddRow(skill);
            // The second text of 128 bytes at offset 488 ends exactly at the row size of 616.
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
        // Short texts keep the expected lines readable. "Cooldown%s" has no space of its own: the
        // space in "Cooldown 1m 30s" comes from the formatted duration, and a duration starting
        // with hours gives "Cooldown1h".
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
                                     {0x33A39797, "Recipe"},
                                     {SkillInfoLines::kPassiveKindText, "Passive"},
                                     {SkillInfoLines::kLearnedText, "Learned"},
                                     {SkillInfoLines::kMasteryText, "Mastery %d"},
                                     {SkillInfoLines::kScrollPointsText, "Points"}}));
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        // The healing, set and reinforcement texts come from a second text table, which is loaded
        // and released on its own.
        m_kRoot.Write("ResSystem/TextData2.zrn",
                      MakeTextTable({{SkillInfoLines::kHealDamageLabelText, "Healing"},
                                     {SkillInfoLines::kSetEffectText, "Set %s"},
                                     {SkillInfoLines::kReinforcedByText, "Reinforced by %s"},
                                     {SkillInfoLines::kHealReinforceText, "Heals more with %s"}}));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        // Level 2 lies between the levels the skills ask for: below Blade's 3 and above Arrow's 1.
        AccountCharData::Instance().SetLevel(2);
    }
    // Level, scroll points, equipment, learned skills, texts and tables are shared by the whole
    // program, so each is put back here, whatever the test used.
    void TearDown() override {
        AccountCharData::Instance().SetLevel(0);
        // Offset 54 holds the scroll points that the scroll test sets.
        AccountCharData::Instance().GetMyCharInfo().SetU32(54, 0);
        ItemContainer::Instance().ClearAll();
        ClearSkillLists();
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        ReleaseDataTables();
    }
    // The first count lines. WriteActiveSkill and WritePassiveSkill return the index after their
    // last line, so passing that result gives all they wrote.
    std::vector<std::string> Texts(int count) const {
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i) {
            texts.push_back(m_kLines.GetLine(i).m_kText);
        }
        return texts;
    }

    // Builds a table file of one row per function, writes it below the data root and loads it
    // through Table. The row size must match what Table expects. A failed ASSERT here names the
    // file and leaves this helper, but the calling test runs on.
    template <class Table> void Load(const char* file, std::size_t rowSize,
                                     const std::vector<std::function<void(ZrnRowBuilder&)>>& rows) {
        ZrnWriter writer(Table::kTableId);
        for (const auto& fill : rows) {
            ZrnRowBuilder row(rowSize);
            fill(row);
            writer.AddRow(row);
        }
        m_kRoot.Write(std::string("ResSystem/") + file, writer);
        ASSERT_TRUE(Table::Load(std::string("ResSystem/") + file)) << file;
    }
    // Items of the guard set: a ring (its own effect makes skills of group 100 cheaper)
    // and boots; both worn, the set's two-piece effect lengthens the group's cooldowns.
    void WearGuardSet() {
        // Ring and boots are tied together by the set name "Guard" at offset 342. Item 502 is not
        // worn: it bears the name of skill 5, "Blade01", and its 50 at offset 220 is the amount
        // the scroll points test expects.
        Load<ItemInfoTab>("ItemInfo.zrn", 400,
                          {[](ZrnRowBuilder& r) { r.U16(0, 500).Text(2, 32, "Ring").U32(106, 1).Text(342, 32, "Guard"); },
                           [](ZrnRowBuilder& r) { r.U16(0, 501).Text(2, 32, "Boot").U32(106, 1).Text(342, 32, "Guard"); },
                           [](ZrnRowBuilder& r) { r.U16(0, 502).Text(2, 32, "Blade01").U32(106, 1).U32(220, 50); }});
        Load<ItemViewInfoTab>("ItemViewInfo.zrn", 64,
                              {[](ZrnRowBuilder& r) { r.U16(0, 500); }, [](ZrnRowBuilder& r) { r.U16(0, 501); },
                               [](ZrnRowBuilder& r) { r.U16(0, 502); }});
        // Comes after the item tables, since the index is built from the names in them.
        BuildItemNameIndex();
        // The start of the ring's chain: item 500 leads to action 11, action 11 to condition 21
        // and effect 31.
        Load<ActionEffectItemTab>("ActionEffectItem.zrn", 64, {[](ZrnRowBuilder& r) { r.U16(0, 500).U16(2, 11); }});
        // Each row ties an action to one condition and one effect: 11 to 21 and 31, 12 to 22 and
        // 32, 13 to 23 and 31.
        Load<ItemActionTab>("ItemAction.zrn", 64,
                            {[](ZrnRowBuilder& r) { r.U16(0, 11).U16(2, 21).U16(4, 31); },
                             [](ZrnRowBuilder& r) { r.U16(0, 12).U16(2, 22).U16(4, 32); },
                             [](ZrnRowBuilder& r) { r.U16(0, 13).U16(2, 23).U16(4, 31); }});
        // The set's chain: two worn pieces of "Guard" bring action 12, which leads to condition 22
        // and effect 32.
        Load<SetEffectTab>("SetEffect.zrn", 36, {[](ZrnRowBuilder& r) { r.Text(0, 32, "Guard").U8(32, 2).U16(33, 12); }});
        // Maps the internal set name to the shown one, which "Set %s" turns into "Set Guard set".
        Load<SetItemNameTab>("SetItemName.zrn", 96,
                             {[](ZrnRowBuilder& r) { r.Text(0, 32, "Guard").Text(32, 64, "Guard set"); }});
        // Condition 23 names another group: its action never reaches Blade01.
        Load<ItemActionConditionTab>("ItemActionCondition.zrn", 64,
                                     {[](ZrnRowBuilder& r) { r.U16(0, 21).U32(2, 7).U32(6, 100); },
                                      [](ZrnRowBuilder& r) { r.U16(0, 22).U32(2, 7).U32(6, 100); },
                                      [](ZrnRowBuilder& r) { r.U16(0, 23).U32(2, 7).U32(6, 101); }});
        // The value at offset 10 is a factor in thousandths: 900 leaves 90 % and shows as -10%,
        // 1200 shows as +20%.
        Load<ItemActionEffectTab>("ItemActionEffect.zrn", 64,
                                  {[](ZrnRowBuilder& r) { r.U16(0, 31).U32(2, 5).U32(6, 3).U16(10, 900); },
                                   [](ZrnRowBuilder& r) { r.U16(0, 32).U32(2, 5).U32(6, 1).U16(10, 1200); }});
        // The descriptions are found by the action id, 11 or 12, not by the id of the effect.
        Load<ItemActionEffectDescTab>("ItemActionEffectDesc.zrn", 100,
                                      {[](ZrnRowBuilder& r) { r.U16(0, 11).Text(3, 97, "SP cost -10%"); },
                                       [](ZrnRowBuilder& r) { r.U16(0, 12).Text(3, 97, "Cooldown +20%"); }});
        // Skills join a group by internal name. Group 100 meets the conditions of the ring and the
        // set, while Cure01 in group 200 stays untouched by them.
        Load<ActiveSkillGroupTab>("ActiveSkillGroup.zrn", 64,
                                  {[](ZrnRowBuilder& r) { r.Text(0, 32, "Blade01").U32(32, 100); },
                                   [](ZrnRowBuilder& r) { r.Text(0, 32, "Cure01").U32(32, 200); }});
        // The ring goes to slot 0 and the boots to slot 3, the slot a test empties again to break
        // the set.
        for (const auto& [id, slot] : {std::pair{500, 0u}, std::pair{501, 3u}}) {
            ItemRecord record;
            record.SetItemId(static_cast<std::uint16_t>(id));
            ItemContainer::Instance().StoreEquipment(ItemFactory::CreateFromInfo(&record), slot);
        }
    }
    // Two levels of a healing reinforcement linked to group 200 (Cure01), and a passive
    // without a link.
    void LoadPassives() {
        // Offset 64 holds the extra healing in thousandths, so 150 is 15 % and 250 is 25 %. Offset
        // 72 names the linked skill group, with 0 for none.
        Load<PasSkillInfoTab>(
            "PassiveSkill.zrn", 80,
            {[](ZrnRowBuilder& r) { r.U16(0, 20010).Text(2, 32, "HealReinforce01").Text(34, 30, "Heal Up[01]").U32(64, 150).U32(72, 200); },
             [](ZrnRowBuilder& r) { r.U16(0, 20011).Text(2, 32, "HealReinforce02").Text(34, 30, "Heal Up[02]").U32(64, 250).U32(72, 200); },
             [](ZrnRowBuilder& r) { r.U16(0, 20020).Text(2, 32, "Focus01").Text(34, 30, "Focus[01]").U32(72, 0); }});
        // The levels asked at offset 87 are 1, 4 and 3, so a character of level 3 meets the first
        // and the last but not the second.
        Load<PasSkillViewInfoTab>(
            "PassiveSkillView.zrn", 488,
            {[](ZrnRowBuilder& r) { r.U16(0, 20010).U32(87, 1).Text(360, 128, "More healing."); },
             [](ZrnRowBuilder& r) { r.U16(0, 20011).U32(87, 4).Text(360, 128, "-"); },
             [](ZrnRowBuilder& r) { r.U16(0, 20020).U32(87, 3).Text(360, 128, "Keeps calm.\nAlways."); }});
    }

    // Holds the table files that SetUp and Load write and the table classes read back.
    DataTestRoot m_kRoot;
    // One object serves several writes within a test, so each write has to clear what the one
    // before left behind.
    SkillInfoLines m_kLines;
};

TEST_F(SkillInfoLinesTest, AnActiveSkillWithoutDescription) {
    const int next = m_kLines.WriteActiveSkill(5, false, nullptr, false);
    // "Class " ends bare because no class name is filled in. The cast time is 1500 ms = 1.5 s, and
    // the cooldown of 90000 ms is one minute and 30 seconds.
    EXPECT_EQ(Texts(next), (std::vector<std::string>{"Blade", "Active", " ", "Class ", "Level 3", "SP 30", " ",
                                                     "Cast 1.5s", "Range 1.5m", "Cooldown 1m 30s", "Target: enemy",
                                                     " "}));
    EXPECT_EQ(m_kLines.GetLine(4).m_kColour, SkillInfoLines::kRed) << "the character is level 2";
    EXPECT_EQ(m_kLines.GetLine(5).m_kColour, SkillInfoLines::kWhite);
    // The returned index is the first line not written.
    EXPECT_TRUE(m_kLines.GetLine(next).m_kText.empty());

    // No SP cost writes no SP line; a weapon kind writes its line; a range of 100 is 3 m;
    // target kind 6 has no line; a whole hour.
    const int arrow = m_kLines.WriteActiveSkill(6, false, nullptr, false);
    // A cast time of 0 reads "Instant" instead of "Cast 0.0s". The weapon line takes the place
    // after the level, where Blade had its SP line.
    EXPECT_EQ(Texts(arrow), (std::vector<std::string>{"Arrow", "Active", " ", "Class ", "Level 1", "Bow", " ",
                                                      "Instant", "Range 3.0m", "Cooldown1h", " "}));
}

TEST_F(SkillInfoLinesTest, SpEmpowermentShowsTheCostAfterItInYellow) {
    // The second entry is the SP level. Level 2 saves 20, so the cost of 30 becomes 10.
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
    // A recipe has no class, level or target line. No mastery line appears either, as this test
    // loads no recipe table, and the empower flag without levels changes nothing.
    EXPECT_EQ(Texts(next), (std::vector<std::string>{"Potion brew", "Recipe", " ", "Cast 4.0s", "Brews a potion.",
                                                     "Needs herbs."}));
}

TEST_F(SkillInfoLinesTest, UnknownSkillsLeaveTheLinesEmpty) {
    // Fills the lines first, so that finding them empty afterwards shows they were cleared.
    m_kLines.WriteActiveSkill(5, false, nullptr, false);
    // None of the three ids has a row in the skill table.
    for (std::uint16_t id : {std::uint16_t{0xFFFF}, std::uint16_t{77}, std::uint16_t{20200}}) {
        EXPECT_EQ(m_kLines.WriteActiveSkill(id, false, nullptr, false), 0) << id;
        EXPECT_TRUE(m_kLines.GetLine(0).m_kText.empty()) << id;
        EXPECT_TRUE(m_kLines.GetLine(5).m_kText.empty()) << id;
    }
}

TEST_F(SkillInfoLinesTest, DurationsCountHoursMinutesAndSeconds) {
    EXPECT_EQ(SkillInfoLines::FormatDuration(0), "");
    EXPECT_EQ(SkillInfoLines::FormatDuration(90000), " 1m 30s");
    // 3605000 ms is one hour and 5 seconds. Minutes of 0 are left out, and a space goes before
    // minutes and seconds but not before hours.
    EXPECT_EQ(SkillInfoLines::FormatDuration(3600000 + 5000), "1h 5s");
}

// Worn items and a completed set reach the skill through its group: the ring's own
// effect takes 10 % off the SP cost, the set's lengthens the cooldown by 20 %; both
// effects are listed after the lines, the set's under the set's name.
TEST_F(SkillInfoLinesTest, EquipmentEffectsChangeTheSpAndCooldownLinesAndAreListed) {
    WearGuardSet();
    const int next = m_kLines.WriteActiveSkill(5, false, nullptr, false);
    // One entry from the ring itself and one from the completed set.
    ASSERT_EQ(m_kLines.GetEquipEffects().size(), 2u) << "the other group's action stays out";
    // The percentages are added behind the values, which stay as they are: the line keeps SP 30
    // and does not turn into 27.
    EXPECT_EQ(Texts(next), (std::vector<std::string>{"Blade", "Active", " ", "Class ", "Level 3", "SP 30  -10%", " ",
                                                     "Cast 1.5s", "Range 1.5m", "Cooldown 1m 30s +20%",
                                                     "Target: enemy", " ", "SP cost -10%", " ", "Set Guard set",
                                                     "Cooldown +20%"}));
    for (int line : {5, 9, 12, 14, 15}) {
        EXPECT_EQ(m_kLines.GetLine(line).m_kColour, SkillInfoLines::kYellow) << line;
    }
    // With the boots off the set is broken: only the ring's effect is left.
    ItemContainer::Instance().StoreEquipment(nullptr, 3);
    // The lines are a snapshot, so a change of equipment shows after they are written again.
    m_kLines.WriteActiveSkill(5, false, nullptr, false);
    EXPECT_EQ(m_kLines.GetLine(9).m_kText, "Cooldown 1m 30s");
    EXPECT_EQ(m_kLines.GetLine(9).m_kColour, SkillInfoLines::kWhite);
    EXPECT_EQ(m_kLines.GetLine(5).m_kText, "SP 30  -10%");
}

// A learned healing reinforcement adds its percent to the bonus line under the
// description (the highest level learned when nothing else is there) and writes its own
// block at the end.
TEST_F(SkillInfoLinesTest, AHealingReinforcementShowsInTheBonusLineAndItsBlock) {
    // Used here for the group table, which puts Cure01 into group 200. The worn effects ask for
    // group 100 and leave these lines alone.
    WearGuardSet();
    LoadPassives();
    int next = m_kLines.WriteActiveSkill(8, false, nullptr, false);
    EXPECT_EQ(Texts(next), (std::vector<std::string>{"Cure[01]", "Active", " ", "Class ", "Level 1", " ",
                                                     "Cures.", " ", "Instant", "Range 1.5m", "Cooldown", " "}))
        << "no passive learned: no bonus line, no block";
    ASSERT_TRUE(AddLearnedSkill(20010, nullptr, 0));
    ASSERT_TRUE(AddLearnedSkill(20011, nullptr, 0));
    next = m_kLines.WriteActiveSkill(8, false, nullptr, false);
    // 250 thousandths of the second level make 25 %; the 15 % of the first level is not added to
    // it.
    EXPECT_EQ(m_kLines.GetLine(7).m_kText, "       (Healing +25%)") << "the highest level learned";
    EXPECT_EQ(m_kLines.GetLine(7).m_kColour, SkillInfoLines::kYellow);
    EXPECT_EQ(Texts(next).back(), " ");
    // The block is three lines, with a blank as the last. Both names lose their level: "Heal
    // Up[02]" becomes "Heal Up" and "Cure[01]" becomes "Cure".
    EXPECT_EQ(m_kLines.GetLine(next - 3).m_kText, "Reinforced by Heal Up");
    EXPECT_EQ(m_kLines.GetLine(next - 2).m_kText, "Heals more with Cure");
    // An empowered heal shows its bonus with the first learned level's percent.
    const std::uint8_t empower[4] = {2, 0, 0, 0};
    // The first entry is the damage level. Level 2 adds 40 healing, and the percentage now comes
    // from passive 20010, 150 thousandths or 15 %.
    m_kLines.WriteActiveSkill(8, true, empower, false);
    EXPECT_EQ(m_kLines.GetLine(7).m_kText, "       (Healing +40 +15%)");
    std::string text;
    // Skill 5 is in group 100, to which no passive is linked.
    EXPECT_EQ(SkillInfoLines::GetReinforceText(5, true, text), SkillInfoLines::REINFORCE_NONE);
}

TEST_F(SkillInfoLinesTest, APassiveSkillShowsItsRequirementsAndDescription) {
    LoadPassives();
    // Exactly the level that Focus asks for: equal is enough, so its level line is white.
    AccountCharData::Instance().SetLevel(3);
    int next = m_kLines.WritePassiveSkill(20020, true);
    EXPECT_EQ(Texts(next), (std::vector<std::string>{"Focus[01]", "Passive", " ", "Class ", "Level 3", " ",
                                                     "Keeps calm.", "Always."}));
    EXPECT_EQ(m_kLines.GetLine(4).m_kColour, SkillInfoLines::kWhite);
    // Learned and shown in the shop: the red learned line; a level not reached is red.
    ASSERT_TRUE(AddLearnedSkill(20011, nullptr, 0));
    next = m_kLines.WritePassiveSkill(20011, true);
    EXPECT_EQ(Texts(next), (std::vector<std::string>{"Heal Up[02]", "Passive", " ", "Learned", " ", "Class ",
                                                     "Level 4", " "}));
    EXPECT_EQ(m_kLines.GetLine(3).m_kColour, SkillInfoLines::kRed);
    EXPECT_EQ(m_kLines.GetLine(6).m_kColour, SkillInfoLines::kRed);
    EXPECT_EQ(m_kLines.WritePassiveSkill(20099, false), 0) << "no row, no lines";
    EXPECT_TRUE(m_kLines.GetLine(0).m_kText.empty());
}

// A recipe asks a mastery that the trades of its kind hold together: red below it.
TEST_F(SkillInfoLinesTest, ARecipeBelowItsMasteryIsRed) {
    // Offset 422 is the kind of trade and offset 434 the mastery asked for. The recipe wants 1000
    // of kind 1, which Alchemy shares and Smithing does not.
    Load<ProduceInfoTable>("Produce.zrn", 440,
                           {[](ZrnRowBuilder& r) { r.U16(0, 20100).Text(2, 32, "Recipe_Brew").U32(422, 1).U32(434, 1000); },
                            [](ZrnRowBuilder& r) { r.U16(0, 29101).Text(2, 32, "Alchemy").U32(422, 1); },
                            [](ZrnRowBuilder& r) { r.U16(0, 29102).Text(2, 32, "Smithing").U32(422, 2); }});
    // The third argument is the mastery value the trade starts with.
    ASSERT_TRUE(AddLearnedSkill(29101, nullptr, 600));
    ASSERT_TRUE(AddLearnedSkill(29102, nullptr, 5000));
    m_kLines.WriteActiveSkill(20100, false, nullptr, false);
    EXPECT_EQ(m_kLines.GetLine(4).m_kText, "Mastery 1000");
    EXPECT_EQ(m_kLines.GetLine(4).m_kColour, SkillInfoLines::kRed) << "600 of kind 1; kind 2 does not count";
    // Changes the learned entry in place. It is found because 29101 was added above, and 1000 just
    // meets the recipe's demand, so the line turns white.
    FindPassiveSkill(29101)->m_uiValue = 1000;
    m_kLines.WriteActiveSkill(20100, false, nullptr, false);
    EXPECT_EQ(m_kLines.GetLine(4).m_kColour, SkillInfoLines::kWhite);
}

TEST_F(SkillInfoLinesTest, TheScrollPointsLineIsRedFromTheBalanceUp) {
    // Brings in item 502, named "Blade01" like skill 5, with its 50 points.
    WearGuardSet();
    const int n = m_kLines.WriteActiveSkill(5, false, nullptr, true);
    AccountCharData::Instance().GetMyCharInfo().SetU32(54, 50);
    // The points line lands one below the index passed in, at n + 2, and a blank follows it at n +
    // 3.
    m_kLines.WriteScrollPoints(5, n + 1);
    EXPECT_EQ(m_kLines.GetLine(n + 2).m_kText, "Points: 50");
    EXPECT_EQ(m_kLines.GetLine(n + 2).m_kColour, SkillInfoLines::kRed);
    // A balance equal to the 50 points is still red and 51 is the first white one, unlike level
    // and mastery, where meeting the number is enough.
    AccountCharData::Instance().GetMyCharInfo().SetU32(54, 51);
    m_kLines.WriteScrollPoints(5, n + 1);
    EXPECT_EQ(m_kLines.GetLine(n + 2).m_kColour, SkillInfoLines::kWhite);
    EXPECT_EQ(m_kLines.GetLine(n + 3).m_kText, " ");
}

TEST_F(SkillInfoLinesTest, AGuildTournamentSkillShowsItsNameAndDescription) {
    // The key looked up is the number at offset 2, here 77 and 78, not the row id at offset 0.
    Load<GuildTournamentStateDescTab>(
        "GuildTournamentSkillDesc.zrn", 200,
        {[](ZrnRowBuilder& r) { r.U16(0, 1).U16(2, 77).Text(40, 32, "Flag").Text(72, 128, "Raises the flag.\nTwice."); },
         [](ZrnRowBuilder& r) { r.U16(0, 2).U16(2, 78).Text(40, 32, "None").Text(72, 128, "-"); }});
    EXPECT_TRUE(m_kLines.WriteGuildTournamentSkill(77));
    EXPECT_EQ(Texts(4), (std::vector<std::string>{"Flag", " ", "Raises the flag.", "Twice."}));
    // This writer fills the lines it does not need with a blank instead of leaving them empty.
    EXPECT_EQ(m_kLines.GetLine(9).m_kText, " ");
    // 78 has a row but "-" for a description, and 79 has no row. Both return false and blank the
    // lines, so "Flag" from the call before is gone.
    for (const std::uint16_t key : {std::uint16_t{78}, std::uint16_t{79}}) {
        EXPECT_FALSE(m_kLines.WriteGuildTournamentSkill(key)) << key;
        EXPECT_EQ(Texts(10), std::vector<std::string>(10, " ")) << key;
    }
}

// However long a description is, nothing is written past the last line.
TEST_F(SkillInfoLinesTest, ADescriptionStopsAtTheLastLine) {
    LoadPassives();
    std::string longText;
    for (int i = 0; i < 64; ++i) {
        longText += "x\n"; // 64 lines in the 128 bytes of the field
    }
    // Loads the view table again in place of the one from LoadPassives. The text fills its field
    // to the last byte, with no room for a terminating zero.
    Load<PasSkillViewInfoTab>("PassiveSkillView.zrn", 488,
                              {[&](ZrnRowBuilder& r) { r.U16(0, 20020).Text(360, 128, longText); }});
    // The heading lines and 64 description lines together are more than fit, so the result stops
    // at the line count.
    EXPECT_EQ(m_kLines.WritePassiveSkill(20020, false), SkillInfoLines::kLineCount);
    // The last line is still used: the cut comes after it, not before.
    EXPECT_EQ(m_kLines.GetLine(SkillInfoLines::kLineCount - 1).m_kText, "x");
}

} // namespace
