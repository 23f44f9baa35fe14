#pragma once
// The lines of the skill information panel (SkillInfoWin.h), written from the skill
// tables, the learned-skill lists, the worn equipment and the own character: a fixed
// column of 60 lines, each a text in a colour, filled top to bottom by a running line
// counter. Writers never go past the last line; a blank line is the one-space text " ".
//
// Table fields read here that no other part of the client reads (the tables keep them
// where these constants say):
//   PassiveSkill.zrn      34 display name (30 bytes), 64 u32 heal reinforcement,
//                         68 u32 buff-time reinforcement (tenths of a percent), 72 u32
//                         link value (the ActiveSkillGroup value it reinforces)
//   PassiveSkillView.zrn  87 u32 required level, 91 u32 use-class id, 360 description
//   ActiveSkillGroup.zrn  0 skill index name (32 bytes), 32 u32 group value
//   ItemAction.zrn        0 u16 action id, 2 u16 condition id, 4 u16 effect id
//   ItemActionCondition   0 u16 id, 2 u32 condition kind, 6 u32 condition value
//   ItemActionEffect      0 u16 id, 2 u32 effect kind, 6 u32 sub-kind, 10 u16 value
//                         (tenths of a percent around 1000), 12 description (88 bytes)
//   ActiveSkill.zrn       380 + 4 k u32 damage bonus, 420 + 4 k u32 duration bonus (ms)
//                         by empower level k (1-9)
//   GuildTournamentSkillDesc.zrn 2 u16 key, 40 name (32 bytes), 72 description

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class SkillInfoLines {
public:
    static constexpr int kLineCount = 60;
    using Colour = std::array<std::uint8_t, 4>;
    static constexpr Colour kWhite = {255, 255, 255, 255};
    static constexpr Colour kRed = {255, 0, 0, 255};
    static constexpr Colour kYellow = {255, 255, 0, 255};
    // Texts (TextData) of the lines.
    static constexpr std::uint32_t kActiveKindText = 0x244190AA;
    static constexpr std::uint32_t kPassiveKindText = 0x3597A68C;
    static constexpr std::uint32_t kLearnedText = 0xA3420FF4;
    static constexpr std::uint32_t kClassText = 0x9FF5FBEC;
    static constexpr std::uint32_t kLevelText = 0x98F7ED01;
    static constexpr std::uint32_t kSpWithEmpowerText = 0xF6070721;
    static constexpr std::uint32_t kSpText = 0xF6070722;
    static constexpr std::uint32_t kInstantCastText = 0x7674F4E5;
    static constexpr std::uint32_t kCastText = 0x2B3FA092;
    static constexpr std::uint32_t kRangeText = 0x2382A293;
    static constexpr std::uint32_t kCooldownWithEmpowerText = 0x909880BC;
    static constexpr std::uint32_t kCooldownText = 0x909880BD;
    static constexpr std::uint32_t kTargetLabelText = 0xF1402B45;
    static constexpr std::uint32_t kHoursText = 0x9CB3EDF8;
    static constexpr std::uint32_t kMinutesText = 0x9CACA8F9;
    static constexpr std::uint32_t kSecondsText = 0x98B2A8EE;
    static constexpr std::uint32_t kMasteryText = 0x957C6FFD;
    static constexpr std::uint32_t kDamageLabelText = 0x49328BA3;
    static constexpr std::uint32_t kDurationLabelText = 0xEC4E4539;
    static constexpr std::uint32_t kSecondsUnitText = 0x535F8C99;
    static constexpr std::uint32_t kScrollPointsText = 0x9BAE96E8;
    // Texts (TextData2).
    static constexpr std::uint32_t kHealDamageLabelText = 0x275B438D;
    static constexpr std::uint32_t kSetEffectText = 0xCEF3EEEE;
    static constexpr std::uint32_t kReinforcedByText = 0x39A46A8C;
    static constexpr std::uint32_t kHealReinforceText = 0xFAEFB4EF;
    static constexpr std::uint32_t kBuffTimeReinforceText = 0x4053368C;

    struct Line {
        std::string m_kText;
        Colour m_kColour = kWhite;
    };
    // One equipment effect that reaches the shown skill: the ItemAction row's keys.
    struct EquipEffect {
        std::uint16_t m_usAction = 0;
        std::uint16_t m_usCondition = 0;
        std::uint16_t m_usEffect = 0;
    };
    // Which reinforcement a learned passive gives a skill.
    enum Reinforce : int { REINFORCE_NONE = 0, REINFORCE_HEAL = 1, REINFORCE_BUFF_TIME = 2 };

    // Every line empty and white.
    void Clear();
    // The tooltip of an active or production skill; the empower levels are four packed
    // bytes (damage, SP, duration, cooldown); null takes the skill's own sums when
    // `useEmpower` is set. Returns the next free line.
    int WriteActiveSkill(std::uint16_t id, bool useEmpower, const std::uint8_t* empower, bool showLearned);
    // The tooltip of a passive skill. Returns the next free line.
    int WritePassiveSkill(std::uint16_t id, bool showLearned);
    // The shop's line of the points a skill scroll costs, after the active form (from line
    // m): nothing without the scroll's item rows or with no point cost.
    void WriteScrollPoints(std::uint16_t id, int m);
    // The description of a guild-tournament skill: false (lines 0-9 blank) without one.
    bool WriteGuildTournamentSkill(std::uint16_t key);
    // A text at a line (nothing past the last line).
    void Set(int i, std::string_view text, const Colour& colour = kWhite);

    // The effects of the worn items and item sets on the skill (rebuilt by each active
    // skill shown) and the set that grants each action.
    void BuildEquipmentEffects(std::string_view skillIndexName);
    const std::vector<EquipEffect>& GetEquipEffects() const { return m_kEffects; }
    const std::map<std::uint16_t, std::string>& GetSetNames() const { return m_kSetNames; }

    // The reinforcement a learned passive linked to the skill gives ("15%"); REINFORCE_NONE
    // without one. `top` follows the passive's higher learned levels to the highest.
    static Reinforce GetReinforceText(std::uint16_t id, bool top, std::string& text);

    const Line& GetLine(int i) const { return m_akLines[static_cast<std::size_t>(i)]; }
    // How wide a text is in pixels: the wrapping of descriptions asks it (by default
    // 7 pixels a byte).
    int (*m_pfnMeasure)(std::string_view text) = nullptr;

    // "1h 2m 3s" from the three duration texts; empty for 0 ms.
    static std::string FormatDuration(std::uint32_t ms);

private:
    // Writes " " at n unless the line before it already is " ".
    void EnsureBlank(int& n);
    // The text cut into lines no wider than line 0 (at least 300 pixels), from line n.
    void WriteWrapped(std::string_view text, int& n, const Colour& colour);
    int Measure(std::string_view text) const;
    int WriteProductionSkill(std::uint16_t id, bool showLearned);
    // The name, the kind text and its blank, the red learned line; the next line.
    int WriteHead(std::string_view name, std::uint32_t kindText, bool learned);
    // The allowed classes at n and the level needed at n + 1, red when not met.
    void WriteClassAndLevel(int n, std::uint32_t useClassId, std::uint32_t level);
    // Sums over the equipment effects of kind 5 and the sub-kinds given, of (value - 1000)
    // / 10; false when none applies.
    bool SumEffects(std::initializer_list<std::uint32_t> subKinds, double& sum) const;
    // "       (damage ..., duration ...)" under the description; empty without a part.
    std::string BonusLine(std::uint16_t id, const std::uint8_t (&levels)[4]) const;
    void WriteEquipmentEffects(int& n);
    void WriteReinforcement(std::uint16_t id, int& n);

    std::array<Line, kLineCount> m_akLines{};
    std::vector<EquipEffect> m_kEffects;
    std::map<std::uint16_t, std::string> m_kSetNames;
};
