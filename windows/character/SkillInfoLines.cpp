#include "windows/character/SkillInfoLines.h"

#include "data/AccountCharData.h"
#include "data/CheckedFormat.h"
#include "data/LearnedSkills.h"
#include "data/SkillEmpower.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "data/UseClassType.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint16_t kFirstProductionSkill = 20000;
constexpr int kMinWrapWidth = 300;
constexpr int kBytePixels = 7;
// Range 0 means melee reach; ranges are kept in units of 50 to the 1.5 m step.
constexpr double kMeleeRange = 1.5;

std::string_view T1(std::uint32_t id) {
    const char* text = TextData::GetText(id);
    return text ? text : "";
}

std::string_view T2(std::uint32_t id) {
    const char* text = TextData2::GetText(id);
    return text ? text : "";
}

std::string_view T3(std::uint32_t id) {
    const char* text = TextData3::GetText(id);
    return text ? text : "";
}

// The weapon line's text by the required weapon kind; empty for the kinds without one.
std::string_view WeaponText(std::uint32_t kind) {
    static constexpr std::uint32_t kFirstTable[12] = {0x88A58CD1, 0x91AA8CDB, 0, 0xE605F8EC,
                                                      0xE6ECF5F8, 0x94ACEDEE, 0, 0xDFFEEDF4,
                                                      0xA2A1A802, 0xE7F55249, 0xA7F8EEEC, 0x94B6ECF9};
    if (kind < 12) {
        return kFirstTable[kind] ? T1(kFirstTable[kind]) : std::string_view();
    }
    if (kind == 12) {
        return T2(0x9FA2FFEC);
    }
    if (kind == 13) {
        return T2(0xEAF5F702);
    }
    if (kind == 14) {
        return T3(0x7E9FC4E0);
    }
    return {};
}

std::string_view TargetText(std::uint32_t kind, std::string_view inxName) {
    switch (kind) {
    case 0: return T1(0xE744472E);
    case 1: return T1(0xDEF3FAE9);
    case 2: return T1(0xDA4F4E3B);
    case 3: return inxName == "Revival01" ? T1(0xD1C0E7DA) : T1(0x2F3A3F32);
    case 4: return T1(0xE9F94E38);
    case 5: return T1(0xE5E7FA35);
    case 7: return T1(0x3C968C7F);
    default: return {};
    }
}

// One power line: a rate part ("%d%%" style texts) and a flat part.
std::string PowerLine(const ActiveSkillInfo& row, int line, const std::uint32_t (&texts)[4]) {
    const std::uint32_t rateMin = row.GetPower(line, 0);
    const std::uint32_t rateMax = row.GetPower(line, 1);
    const std::uint32_t flatMin = row.GetPower(line, 2);
    const std::uint32_t flatMax = row.GetPower(line, 3);
    if (rateMin == 0 && flatMin == 0) {
        return {};
    }
    std::string text;
    if (rateMin != 0) {
        text = rateMax != 0 && rateMax != rateMin
                   ? FormatChecked(T2(texts[0]), {rateMin / 10, rateMax / 10})
                   : FormatChecked(T2(texts[1]), {rateMin / 10});
    }
    if (flatMin != 0) {
        const bool range = flatMax != 0 && flatMax != flatMin;
        if (text.empty()) {
            text = range ? FormatChecked(T2(texts[3]), {flatMin, flatMax}) : FormatChecked(T2(texts[2]), {flatMin});
        } else {
            char buffer[64];
            if (range) {
                std::snprintf(buffer, sizeof(buffer), " + %u~%u", flatMin, flatMax);
            } else {
                std::snprintf(buffer, sizeof(buffer), " + %u", flatMin);
            }
            text += buffer;
        }
    }
    return text;
}

} // namespace

void SkillInfoLines::Clear() {
    for (Line& line : m_akLines) {
        line.m_kText.clear();
        line.m_kColour = kWhite;
    }
}

void SkillInfoLines::Set(int i, std::string_view text, const Colour& colour) {
    if (i < 0 || i >= kLineCount) {
        return;
    }
    m_akLines[static_cast<std::size_t>(i)].m_kText = std::string(text);
    m_akLines[static_cast<std::size_t>(i)].m_kColour = colour;
}

void SkillInfoLines::EnsureBlank(int& n) {
    if (n > 0 && n < kLineCount && m_akLines[static_cast<std::size_t>(n - 1)].m_kText != " ") {
        Set(n, " ");
        ++n;
    }
}

int SkillInfoLines::Measure(std::string_view text) const {
    return m_pfnMeasure ? m_pfnMeasure(text) : static_cast<int>(text.size()) * kBytePixels;
}

void SkillInfoLines::WriteWrapped(std::string_view text, int& n, const Colour& colour) {
    const int width = std::max(Measure(m_akLines[0].m_kText), kMinWrapWidth);
    while (n < kLineCount && !text.empty()) {
        // The longest piece that fits, ending at a line break when one comes first; a
        // piece always takes at least one byte so that the text runs out.
        std::size_t end = text.find('\n');
        std::string_view piece = text.substr(0, end);
        while (piece.size() > 1 && Measure(piece) > width) {
            const std::size_t space = piece.rfind(' ', piece.size() - 2);
            piece = space != std::string_view::npos && space > 0 ? piece.substr(0, space)
                                                                 : piece.substr(0, piece.size() - 1);
        }
        Set(n, piece.empty() ? std::string_view(" ") : piece, colour);
        ++n;
        text.remove_prefix(piece.size());
        if (!text.empty() && (text.front() == '\n' || text.front() == ' ')) {
            text.remove_prefix(1);
        }
    }
}

std::string SkillInfoLines::FormatDuration(std::uint32_t ms) {
    const std::uint32_t hours = ms / 3600000;
    const std::uint32_t minutes = ms / 60000 - hours * 60;
    const double seconds = ms / 1000.0 - minutes * 60.0 - hours * 3600.0;
    std::string text;
    if (hours != 0) {
        text += FormatChecked(T1(kHoursText), {hours});
    }
    if (minutes != 0) {
        text += FormatChecked(T1(kMinutesText), {" ", minutes});
    }
    if (seconds != 0.0) {
        text += FormatChecked(T1(kSecondsText), {" ", seconds});
    }
    return text;
}

int SkillInfoLines::WriteActiveSkill(std::uint16_t id, bool useEmpower, const std::uint8_t* empower,
                                     bool showLearned) {
    Clear();
    if (id == 0xFFFF) {
        return 0;
    }
    if (id >= kFirstProductionSkill) {
        return WriteProductionSkill(id, showLearned);
    }
    const ActiveSkillInfo row = GetActiveSkillInfo(id);
    const ActSkillViewInfoTab* views = ActSkillViewInfoTab::GetInstance();
    const ActiveSkillViewInfo view = views ? views->GetRowById(id) : ActiveSkillViewInfo();
    if (!row || !view) {
        return 0;
    }
    std::uint8_t levels[4] = {};
    if (useEmpower) {
        if (empower) {
            std::copy(empower, empower + 4, levels);
        } else {
            const EmpowerSums sums = SumSkillEmpower(id);
            for (int i = 0; i < 4; ++i) {
                levels[i] = static_cast<std::uint8_t>(std::max<int>(sums[static_cast<std::size_t>(i)], 0));
            }
        }
    }
    const AccountCharData& me = AccountCharData::Instance();
    Set(0, row.GetDisplayName());
    Set(1, T1(kActiveKindText));
    int n = 2;
    if (m_akLines[1].m_kText != " ") {
        Set(2, " ");
        n = 3;
    }
    if (showLearned && HasActiveSkill(id)) {
        Set(n++, T1(kLearnedText), kRed);
    }
    EnsureBlank(n);
    // Class line, level line, weapon line.
    const std::uint64_t mask = GetUseClassMask(row.GetUseClassId());
    char classes[256] = {};
    ClassMaskToText(mask, classes, sizeof(classes));
    const bool classAllowed = (mask >> me.GetClass() & 1) != 0;
    Set(n, FormatChecked(T1(kClassText), {classes}), classAllowed ? kWhite : kRed);
    const std::uint32_t level = view.GetRequiredLevel();
    Set(n + 1, FormatChecked(T1(kLevelText), {level}), me.GetLevel() < level ? kRed : kWhite);
    const std::string_view weapon = WeaponText(row.GetWeaponKind());
    if (!weapon.empty()) {
        Set(n + 2, weapon);
        n += 3;
    } else {
        n += 2;
    }
    // SP line: the cost, and the cost after the SP empowerment when there is one.
    const std::uint32_t sp = row.GetSpCost();
    if (levels[1] != 0) {
        const std::uint32_t reduction = row.GetValue160Reduction(levels[1]);
        const std::uint32_t after = reduction < sp ? sp - reduction : 0;
        if (sp != 0) {
            Set(n, FormatChecked(T1(kSpWithEmpowerText), {sp, after}), kYellow);
        }
        ++n;
    } else if (sp != 0) {
        Set(n++, FormatChecked(T1(kSpText), {sp}));
    }
    if (row.GetCostRate(0) != 0) {
        Set(n++, FormatChecked(T2(0x385D879A), {row.GetCostRate(0) / 10}));
    }
    if (row.GetCostRate(1) != 0) {
        Set(n++, FormatChecked(T2(0x385D878F), {row.GetCostRate(1) / 10}));
    }
    if (row.GetThirdCost() != 0) {
        Set(n++, FormatChecked(T3(0x8CA9D6E2), {row.GetThirdCost()}));
    }
    if (row.GetByteValue() != 0) {
        Set(n++, FormatChecked(T2(0xF6F0E3F1), {static_cast<unsigned>(row.GetByteValue())}));
    }
    EnsureBlank(n);
    static constexpr std::uint32_t kFirstPower[4] = {0x082B122A, 0x092B122A, 0x0B2B122A, 0x0A2B122A};
    static constexpr std::uint32_t kSecondPower[4] = {0x08130F2A, 0x09130F2A, 0x0B130F2A, 0x0A130F2A};
    for (int line = 0; line < 2; ++line) {
        const std::string power = PowerLine(row, line, line == 0 ? kFirstPower : kSecondPower);
        if (!power.empty()) {
            Set(n++, power);
        }
    }
    const std::string_view description = view.GetDescription();
    if (!description.empty() && description != "-") {
        WriteWrapped(description, n, kWhite);
    }
    EnsureBlank(n);
    // Cast, range, cooldown and target lines.
    const std::uint32_t cast = row.GetCastMs();
    Set(n, cast == 0 ? std::string(T1(kInstantCastText)) : FormatChecked(T1(kCastText), {cast / 1000.0}));
    const double range = row.GetRange() == 0 ? kMeleeRange : row.GetRange() / 50.0 * kMeleeRange;
    Set(n + 1, FormatChecked("%s%.1fm", {T1(kRangeText), range}));
    const std::string cooldown = FormatDuration(row.GetCooldownMs());
    if (levels[3] != 0) {
        const std::uint32_t reduction = row.GetCooldownReduction(levels[3]);
        const std::uint32_t cd = row.GetCooldownMs();
        const std::string after = FormatDuration(reduction < cd ? cd - reduction : 0);
        Set(n + 2, FormatChecked(T1(kCooldownWithEmpowerText), {std::string_view(cooldown), std::string_view(after)}), kYellow);
    } else {
        Set(n + 2, FormatChecked(T1(kCooldownText), {std::string_view(cooldown)}));
    }
    n += 3;
    const std::string_view target = TargetText(row.GetTargetKind(), row.GetIndexName());
    if (!target.empty()) {
        Set(n++, FormatChecked("%s: %s", {T1(kTargetLabelText), target}));
    }
    EnsureBlank(n);
    const std::string_view second = view.GetSecondDescription();
    if (!second.empty() && second != "-") {
        WriteWrapped(second, n, kWhite);
    }
    return n;
}

int SkillInfoLines::WriteProductionSkill(std::uint16_t id, bool showLearned) {
    const ActiveSkillInfo row = GetActiveSkillInfo(id);
    const ActSkillViewInfoTab* views = ActSkillViewInfoTab::GetInstance();
    const ActiveSkillViewInfo view = views ? views->GetRowById(id) : ActiveSkillViewInfo();
    if (!row || !view) {
        return 0;
    }
    Set(0, row.GetDisplayName());
    std::uint32_t kindText = 0x33A39797;
    if (id == 29206) {
        kindText = 0x3B5C363A;
    } else if (id >= 29000 && id <= 29099) {
        kindText = 0x2F368FAA;
    } else if (row.GetIndexName() == "MiniRoomSkill") {
        kindText = 0x8AA98793;
    }
    Set(1, T1(kindText));
    int n = 2;
    if (m_akLines[1].m_kText != " ") {
        Set(2, " ");
        n = 3;
    }
    if (showLearned && IsGatheringSkill(id)) {
        Set(n++, T1(kLearnedText), kRed);
    }
    EnsureBlank(n);
    const std::uint32_t level = view.GetRequiredLevel();
    if (level != 0) {
        Set(n++, FormatChecked(T1(kLevelText), {level}),
            AccountCharData::Instance().GetLevel() < level ? kRed : kWhite);
        EnsureBlank(n);
    }
    if (row.GetCastMs() != 0) {
        Set(n++, FormatChecked(T1(kCastText), {row.GetCastMs() / 1000.0}));
    }
    const std::string_view description = view.GetDescription();
    if (!description.empty() && description != "-") {
        WriteWrapped(description, n, kWhite);
    }
    return n;
}
