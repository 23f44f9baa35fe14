// The demo skills: a three-level chain ("Slash01"-"Slash03") with empower reductions, a
// cooldown group whose skills share their cooldown, the two gathering skills, the skills
// the potions, the warp scroll and the potion recipe cast, passive skills, the views (with
// "MiniRoomSkill"), and the action sets of the twelve class models.

#include "actors/ActionInfoSet.h"
#include "tools/actionfile/ActionFileWriter.h"
#include "tools/demodata/DemoTables.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

struct SkillSpec {
    std::uint16_t m_usId;
    const char* m_pcName;
    std::uint32_t m_uiCooldownMs;
    std::uint32_t m_uiGroup;
    std::uint32_t m_uiShare;
    std::uint32_t m_uiFlag;
    std::uint32_t m_uiCastMs = 0;
    // The cell of its picture in "SkillIcon01" (DemoIcons.cpp); -1: the id.
    int m_iIconCell = -1;
};

// The weapon a skill asks for (its weapon code): the fighting skills a weapon held in one
// hand (style 1, as every demo weapon is), the others none.
constexpr std::uint32_t kOneHandWeapon = 1;
constexpr std::uint32_t kAnyWeapon = 6;

std::uint32_t WeaponCodeOf(std::uint16_t usSkill) {
    return usSkill < 20 ? kOneHandWeapon : kAnyWeapon;
}

// The ground skill (the "commands" scenario teaches it): needs no weapon and no SP, reaches 300
// units and marks the enemies within 160 units of its point.
constexpr std::uint16_t kDemoGroundSkill = 40;
constexpr std::uint32_t kDemoGroundReach = 300;
constexpr std::uint32_t kDemoGroundArea = 160;

const SkillSpec kActiveSkills[] = {
    {1, "Slash01", 10000, 1, 0, 1},      {2, "Slash02", 10000, 1, 0, 1},
    {3, "Slash03", 10000, 1, 0, 1},      {10, "GroupStrike01", 6000, 5, 1, 0},
    {11, "GroupGuard01", 6000, 5, 0, 0}, {12, "GroupCharge01", 6000, 5, 0, 0},
    {13, "GroupFocus01", 6000, 5, 0, 0}, {20, "Herbing", 2000, 9, 0, 0},
    {21, "WoodCutting", 2000, 9, 0, 0},
    // The skills items cast: the potions' (at once) and the warp scroll's (three seconds),
    // and the potion recipe's brewing time.
    {30, "DemoPotionHeal", 5000, 20, 0, 0}, {31, "DemoPotionMana", 5000, 21, 0, 0},
    {32, "DemoWarpCast", 10000, 22, 0, 0, 3000}, {20100, "DemoPotionBrew", 0, 23, 0, 0, 4000, 40},
    {20101, "DemoManaBrew", 0, 23, 0, 0, 4000, 40}, {20102, "DemoWarpBrew", 0, 23, 0, 0, 4000, 40},
    // A trade: the skill book's production tab opens production for it.
    {29101, "DemoAlchemy", 0, 24, 0, 0, 0, 41},
    // The other trades the trade choice window offers.
    {29100, "DemoGathering", 0, 24, 0, 0, 0, 42}, {29102, "DemoSmithing", 0, 24, 0, 0, 0, 43},
    {29104, "DemoTailoring", 0, 24, 0, 0, 0, 44}, {29105, "DemoCarpentry", 0, 24, 0, 0, 0, 45},
    // A ground skill: aimed at a point within its reach with a ring of its area.
    {kDemoGroundSkill, "FlameRing01", 8000, 25, 0, 0, 0, 7},
};

// The icon colours step with the id, round and round for the high ids.
std::uint32_t IconShade(const SkillSpec& skill) {
    return skill.m_usId % 32u;
}

// The name the skill book shows: a name ending in two digits carries them as its level
// tag ("Slash01" shows as "Slash[01]").
std::string DisplayName(const char* name) {
    const std::string text(name);
    const std::size_t n = text.size();
    if (n > 2 && std::isdigit(static_cast<unsigned char>(text[n - 1])) &&
        std::isdigit(static_cast<unsigned char>(text[n - 2]))) {
        return text.substr(0, n - 2) + "[" + text.substr(n - 2) + "]";
    }
    return text;
}

void BuildActiveSkills(DemoTables& tables) {
    for (const SkillSpec& skill : kActiveSkills) {
        ZrnRowBuilder row = tables.NewRow("ActiveSkill.zrn");
        row.U16(0, skill.m_usId)
            .Text(2, 32, skill.m_pcName)
            .Text(34, 61, DisplayName(skill.m_pcName))
            .Text(95, 32, "ActionAttack")
            .Text(127, 32, "ActionAttack")
            .U32(160, 100)
            .U32(192, skill.m_uiFlag)
            .U32(203, skill.m_uiCastMs)
            .U32(207, skill.m_uiCooldownMs)
            .U32(211, skill.m_uiGroup)
            .U32(215, skill.m_uiShare)
            .Text(336, 32, DisplayName(skill.m_pcName))
            .U32(267, 1) // every class may learn it (UseClassTypeInfo row 1)
            .U32(271, WeaponCodeOf(skill.m_usId))
            .U32(275, 1)
            .U32(288, 1000)
            .U32(296, 10);
        // Reductions by empower level k: the value by 10 k (levels 1-9, whose words end
        // where the cooldown's begin), the cooldown by k s (levels 1-15).
        for (std::uint32_t k = 1; k <= 9; ++k) {
            row.U32(463 + 4 * k, 10 * k);
        }
        for (std::uint32_t k = 1; k <= 15; ++k) {
            row.U32(503 + 4 * k, 1000 * k);
        }
        // The power-up window's limits: every kind to 5 but the duration, which the demo
        // skills do not have (its row shows dimmed).
        if (skill.m_usId < 20000) {
            row.U8(580, 5).U8(581, 5).U8(582, 0).U8(583, 5);
        }
        if (skill.m_usId == kDemoGroundSkill) {
            row.U32(160, 0).U32(196, kDemoGroundReach).U32(275, 4).U32(372, kDemoGroundArea).U8(376, 0);
        }
        tables.Add("ActiveSkill.zrn", row);
        ZrnRowBuilder view = tables.NewRow("ActiveSkillView.zrn");
        view.U16(0, skill.m_usId)
            .Text(2, 32, skill.m_pcName)
            .U32(39, skill.m_iIconCell >= 0 ? static_cast<std::uint32_t>(skill.m_iIconCell) : skill.m_usId)
            .Text(43, 32, "SkillIcon01")
            .U32(75, 40 + IconShade(skill) * 10)
            .U32(79, 120)
            .U32(83, 200 - IconShade(skill) * 5)
            .U32(87, skill.m_usId < 20000 ? skill.m_usId % 10 + 1 : 0)
            .Text(360, 128, "A demo skill of the training grounds.");
        tables.Add("ActiveSkillView.zrn", view);
    }
    ZrnRowBuilder miniRoom = tables.NewRow("ActiveSkillView.zrn");
    miniRoom.U16(0, 50).Text(2, 32, "MiniRoomSkill");
    tables.Add("ActiveSkillView.zrn", miniRoom);
}

void BuildPassiveSkills(DemoTables& tables) {
    // The passive rows' reinforcement values and link (PassiveSkill.zrn 64, 68, 72) and the
    // views' use-class id and description (PassiveSkillView.zrn 91, 360): "SkillInfoLines.h".
    const struct {
        std::uint16_t m_usId;
        const char* m_pcName;
        std::uint32_t m_uiIconCell;
        std::uint32_t m_uiLevel;
        const char* m_pcDescription;
    } passives[] = {{20000, "SwordMastery01", 0, 1, "한손검을 다루는 솜씨가 늘어납니다.\n검 공격력 +5%"},
                    {20001, "SwordMastery02", 5, 5, "한손검을 다루는 솜씨가 더 늘어납니다.\n검 공격력 +10%"},
                    {29100, "Gathering", 4, 0, "-"}};
    for (const auto& p : passives) {
        ZrnRowBuilder row = tables.NewRow("PassiveSkill.zrn");
        row.U16(0, p.m_usId).Text(2, 32, p.m_pcName).Text(34, 30, DisplayName(p.m_pcName));
        tables.Add("PassiveSkill.zrn", row);
        ZrnRowBuilder view = tables.NewRow("PassiveSkillView.zrn");
        view.U16(0, p.m_usId)
            .Text(2, 32, p.m_pcName)
            .U32(39, p.m_uiIconCell)
            .Text(43, 32, "SkillIcon01")
            .U32(75, 200)
            .U32(79, 160)
            .U32(83, 60)
            .U32(87, p.m_uiLevel)
            .U32(91, 1)
            .Text(360, 128, std::string(p.m_pcDescription) == "-" ? "-" : DemoText(p.m_pcDescription));
        tables.Add("PassiveSkillView.zrn", view);
    }
}

// The skill groups (the Slash chain is group 1) and an equipment effect on them: the
// gathering pick, worn, makes the chain 10 % cheaper in SP (ItemAction 10, condition 10 of
// kind 7 naming group 1, effect 10 of kind 5 sub-kind 3 at 900).
void BuildSkillGroups(DemoTables& tables) {
    for (const char* name : {"Slash01", "Slash02", "Slash03"}) {
        ZrnRowBuilder group = tables.NewRow("ActiveSkillGroup.zrn");
        group.Text(0, 32, name).U32(32, 1);
        tables.Add("ActiveSkillGroup.zrn", group);
    }
    constexpr std::uint16_t kAction = 10;
    constexpr std::uint16_t kPickId = 214;
    ZrnRowBuilder action = tables.NewRow("ItemAction.zrn");
    action.U16(0, kAction).U16(2, kAction).U16(4, kAction);
    tables.Add("ItemAction.zrn", action);
    ZrnRowBuilder condition = tables.NewRow("ItemActionCondition.zrn");
    condition.U16(0, kAction).U32(2, 7).U32(6, 1);
    tables.Add("ItemActionCondition.zrn", condition);
    ZrnRowBuilder effect = tables.NewRow("ItemActionEffect.zrn");
    effect.U16(0, kAction).U32(2, 5).U32(6, 3).U16(10, 900);
    tables.Add("ItemActionEffect.zrn", effect);
    ZrnRowBuilder desc = tables.NewRow("ItemActionEffectDesc.zrn");
    desc.U16(0, kAction).U8(2, 0).Text(3, 97, DemoText("베기 계열 SP 소모 10% 감소"));
    tables.Add("ItemActionEffectDesc.zrn", desc);
    ZrnRowBuilder link = tables.NewRow("ActionEffectItem.zrn");
    link.U16(0, kPickId).U16(2, kAction);
    tables.Add("ActionEffectItem.zrn", link);
}

// The texts of the skill information panel.
void BuildSkillInfoTexts(DemoTables& tables) {
    const struct {
        const char* m_pcFile;
        std::uint32_t m_uiId;
        const char* m_pcText;
    } texts[] = {
        {"TextData.zrn", 0x244190AA, "액티브 스킬"},
        {"TextData.zrn", 0x3597A68C, "패시브 스킬"},
        {"TextData.zrn", 0xA3420FF4, "이미 배운 스킬입니다."},
        {"TextData.zrn", 0x9FF5FBEC, "사용 클래스: %s"},
        {"TextData.zrn", 0x98F7ED01, "필요 레벨: %d"},
        {"TextData.zrn", 0x91AA8CDB, "한손검 필요"},
        {"TextData.zrn", 0xF6070721, "SP 소모: %d (%d)"},
        {"TextData.zrn", 0xF6070722, "SP 소모: %d"},
        {"TextData.zrn", 0x7674F4E5, "즉시 시전"},
        {"TextData.zrn", 0x2B3FA092, "시전 시간: %.1f초"},
        {"TextData.zrn", 0x2382A293, "사거리: "},
        {"TextData.zrn", 0x909880BC, "재사용 시간:%s (%s)"},
        {"TextData.zrn", 0x909880BD, "재사용 시간:%s"},
        {"TextData.zrn", 0xF1402B45, "대상"},
        {"TextData.zrn", 0xE744472E, "자신"},
        {"TextData.zrn", 0xDEF3FAE9, "적 하나"},
        {"TextData.zrn", 0xE9F94E38, "지면"},
        {"TextData.zrn", 0x98B2A8EE, "%s%.0f초"},
        {"TextData.zrn", 0x957C6FFD, "필요 숙련도: %d"},
        {"TextData.zrn", 0x33A39797, "생산 스킬"},
        {"TextData.zrn", 0x49328BA3, "공격력"},
        {"TextData.zrn", 0xEC4E4539, "지속 시간"},
        {"TextData2.zrn", 0x092B122A, "공격력 %d%%"},
        {"TextData2.zrn", 0xCEF3EEEE, "[%s] 세트 효과"},
    };
    for (const auto& text : texts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
}

// The action window's basic actions, carried out as chat commands; the last two are the
// soul stones.
void BuildBasicActions(DemoTables& tables) {
    const char* actions[] = {"attack", "follow", "pickup", "sit", "trade", "party", "whisper", "invite",
                             "HPSton", "SPSton"};
    for (std::uint8_t i = 0; i < std::size(actions); ++i) {
        ZrnRowBuilder row = tables.NewRow("ActionViewInfo.zrn");
        row.U8(0, static_cast<std::uint8_t>(40 + i))
            .Text(1, 32, actions[i])
            .Text(33, 32, actions[i])
            .U16(65, 0xFFFF)
            .Text(67, 32, "ActionIcon01")
            .U16(99, static_cast<std::uint16_t>(8 + i)) // after the emotes' (DemoIcons.cpp)
            .U32(101, 0);
        tables.Add("ActionViewInfo.zrn", row);
    }
}

} // namespace

void BuildDemoSkills(DemoTables& tables, const DemoDataOptions&) {
    BuildActiveSkills(tables);
    BuildPassiveSkills(tables);
    BuildSkillGroups(tables);
    BuildSkillInfoTexts(tables);
    BuildBasicActions(tables);
    const std::vector<std::uint8_t> actions = ActionFileWriter::DemoClassSet().Build();
    for (const ActionInfoSets::ClassSetName& set : ActionInfoSets::kClassSets) {
        tables.AddFile(std::string("ResChar/Action/") + set.m_pcName + ".dat", actions);
    }
}
