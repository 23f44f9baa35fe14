#pragma once
// The lines of the skill information panel (SkillInfoWin.h), written from the skill
// tables, the learned-skill lists and the own character: a fixed column of 60 lines, each
// a text in a colour, filled top to bottom by a running line counter. Writers never go
// past the last line; a blank line is the one-space text " ".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class SkillInfoLines {
public:
    static constexpr int kLineCount = 60;
    using Colour = std::array<std::uint8_t, 4>;
    static constexpr Colour kWhite = {255, 255, 255, 255};
    static constexpr Colour kRed = {255, 0, 0, 255};
    static constexpr Colour kYellow = {255, 255, 0, 255};
    // Texts (TextData) of the lines.
    static constexpr std::uint32_t kActiveKindText = 0x244190AA;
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

    struct Line {
        std::string m_kText;
        Colour m_kColour = kWhite;
    };

    // Every line empty and white.
    void Clear();
    // The tooltip of an active or production skill; the empower levels are four packed
    // bytes (damage, SP, duration, cooldown); null takes the skill's own sums when
    // `useEmpower` is set. Returns the next free line.
    int WriteActiveSkill(std::uint16_t id, bool useEmpower, const std::uint8_t* empower, bool showLearned);

    const Line& GetLine(int i) const { return m_akLines[static_cast<std::size_t>(i)]; }
    // How wide a text is in pixels: the wrapping of descriptions asks it (by default
    // 7 pixels a byte).
    int (*m_pfnMeasure)(std::string_view text) = nullptr;

    // "1h 2m 3s" from the three duration texts; empty for 0 ms.
    static std::string FormatDuration(std::uint32_t ms);

private:
    void Set(int i, std::string_view text, const Colour& colour = kWhite);
    // Writes " " at n unless the line before it already is " ".
    void EnsureBlank(int& n);
    // The text cut into lines no wider than line 0 (at least 300 pixels), from line n.
    void WriteWrapped(std::string_view text, int& n, const Colour& colour);
    int Measure(std::string_view text) const;
    int WriteProductionSkill(std::uint16_t id, bool showLearned);

    std::array<Line, kLineCount> m_akLines{};
};
