#include "windows/character/SkillInfoLines.h"

#include "data/AccountCharData.h"
#include "data/CheckedFormat.h"
#include "data/DataRow.h"
#include "data/GameInfoTables.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "data/LearnedSkills.h"
#include "data/ProduceNameIndex.h"
#include "data/SkillEmpower.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "data/UseClassType.h"
#include "windows/character/SkillWin.h"
#include "windows/items/ProductionWin.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// WriteActiveSkill hands ids from here on to WriteProductionSkill: 19999 is still laid out as an
// active skill, 20000 is not.
constexpr std::uint16_t kFirstProductionSkill = 20000;
// Lower bound of the wrap width, so that a short title does not squeeze the description into a
// narrow column.
constexpr int kMinWrapWidth = 300;
// Width taken per byte while no measuring function is set. At the minimum wrap width of 300 a line
// then holds 42 bytes (294), as 43 would come to 301.
constexpr int kBytePixels = 7;
// Range 0 means melee reach; ranges are kept in units of 50 to the 1.5 m step.
constexpr double kMeleeRange = 1.5;
// Equipment effects on skills: effect kind 5, its sub-kinds.
constexpr std::uint32_t kSkillEffectKind = 5;
constexpr std::uint32_t kDamageEffect = 0;
constexpr std::uint32_t kCooldownEffect = 1;
constexpr std::uint32_t kDurationEffect = 2;
constexpr std::uint32_t kSpEffect = 3;
// A second sub-kind that BonusLine adds into the same damage percentage as sub-kind 0.
constexpr std::uint32_t kDamageEffectToo = 11;
// The condition kind of an effect that names a skill group.
constexpr std::uint32_t kSkillGroupCondition = 7;
// Effect values are tenths of a percent around this neutral point: 1150 means +15 percent and 900
// means -10 percent.
constexpr std::uint32_t kEffectNeutral = 1000;
// Field offsets (SkillInfoLines.h lists them).
constexpr std::size_t kPassiveNameAt = 34;
// The name runs from byte 34 up to byte 64, where the heal value starts, so a longer size would
// read into that number.
constexpr std::size_t kPassiveNameSize = 30;
// This value and the buff time value are kept in tenths of a percent; 150 is shown as 15%.
constexpr std::size_t kPassiveHealAt = 64;
constexpr std::size_t kPassiveBuffTimeAt = 68;
// Holds a skill group value; it is matched with the number at kGroupValueAt of the skill's group
// rows.
constexpr std::size_t kPassiveLinkAt = 72;
constexpr std::size_t kPassiveViewClassAt = 91;
constexpr std::size_t kGroupValueAt = 32;
constexpr std::size_t kNameSize = 32;
constexpr std::size_t kActionConditionAt = 2;
constexpr std::size_t kActionEffectAt = 4;
constexpr std::size_t kConditionKindAt = 2;
constexpr std::size_t kConditionValueAt = 6;
constexpr std::size_t kEffectKindAt = 2;
constexpr std::size_t kEffectSubKindAt = 6;
constexpr std::size_t kEffectValueAt = 10;
constexpr std::size_t kEffectDescTextAt = 3;
// Base of a table indexed from level 1 with four bytes a level: level 1 is read at 384 and level 9
// at 416, which ends where the duration table's base begins. The duration table is laid out the
// same way, with level 1 at 424.
constexpr std::size_t kDamageBonusAt = 380;
constexpr std::size_t kDurationBonusAt = 420;
// Empowerment levels are cut to this before they index the bonus tables; level 10 of the damage
// table would already land on the duration table's base.
constexpr int kHighestBonusLevel = 9;
constexpr std::size_t kItemSetNameAt = 342;
constexpr std::size_t kActionEffectItemKeyAt = 2;
constexpr std::size_t kSetEffectCountAt = 32;
constexpr std::size_t kSetEffectKeyAt = 33;
constexpr std::size_t kSetDisplayNameAt = 32;
constexpr std::size_t kSetDisplayNameSize = 64;
constexpr std::size_t kDescKeyAt = 2;
constexpr std::size_t kDescNameAt = 40;
constexpr std::size_t kDescTextAt = 72;
constexpr std::size_t kDescTextSize = 620;
constexpr std::size_t kRecipeMasteryKindAt = 422;
constexpr std::size_t kRecipeMasteryAt = 434;
constexpr std::size_t kScrollPointsAt = 220;
constexpr std::size_t kScrollSecondFlagAt = 224;
constexpr int kTournamentBlankLines = 10;
// The passives that reinforce a skill, by their index name without the level digits.
constexpr std::string_view kHealReinforce = "HealReinforce";
// Compared character by character with the names in the passive table, so the spelling has to stay
// the same as the table's.
constexpr std::string_view kBuffTimeReinforce = "BiffTimeIncrease";

// An unknown id gives an empty view. The null test is needed because a string_view must not be
// built from a null pointer.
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
    // Text ids indexed by weapon kind. A zero entry (kinds 2 and 6) stands for a kind without a
    // weapon line and is tested before the lookup.
    static constexpr std::uint32_t kFirstTable[12] = {0x88A58CD1, 0x91AA8CDB, 0, 0xE605F8EC,
                                                      0xE6ECF5F8, 0x94ACEDEE, 0, 0xDFFEEDF4,
                                                      0xA2A1A802, 0xE7F55249, 0xA7F8EEEC, 0x94B6ECF9};
    if (kind < 12) {
        return kFirstTable[kind] ? T1(kFirstTable[kind]) : std::string_view();
    }
    // The kinds after the first twelve have their texts in other text tables, so they cannot
    // simply be appended to the array above.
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

// Kind 3 has a text of its own for one skill, picked by index name. Kinds not listed, 6 among
// them, give an empty view, on which the caller leaves the target line out.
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
    // Rates are stored in tenths and flat values as they are. The text ids come in the order rate
    // range, single rate, single flat, flat range. With rates 1200 and 1500 and flat values 30 and
    // 40, the range text gets 120 and 150 and " + 30~40" is added behind it.
    const std::uint32_t rateMin = row.GetPower(line, 0);
    const std::uint32_t rateMax = row.GetPower(line, 1);
    const std::uint32_t flatMin = row.GetPower(line, 2);
    const std::uint32_t flatMax = row.GetPower(line, 3);
    // The two minimums decide whether there is a line at all; an empty result takes up no row in
    // the caller.
    if (rateMin == 0 && flatMin == 0) {
        return {};
    }
    std::string text;
    if (rateMin != 0) {
        // A maximum of zero or equal to the minimum counts as a single value, so 1200 and 1200
        // print one number instead of a range.
        text = rateMax != 0 && rateMax != rateMin
                   ? FormatChecked(T2(texts[0]), {rateMin / 10, rateMax / 10})
                   : FormatChecked(T2(texts[1]), {rateMin / 10});
    }
    if (flatMin != 0) {
        const bool range = flatMax != 0 && flatMax != flatMin;
        // A flat part on its own uses a full table text; behind a rate it is a bare suffix, so the
        // line does not carry two captions.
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


// The passive table is searched row by row: its ids are not dense.
DataRow FindPassiveRow(std::uint16_t id) {
    return FirstTableRow<PasSkillInfoTab>([id](const DataRow& row) { return row.U16(0) == id; });
}

PassiveSkillViewInfo FindPassiveView(std::uint16_t id) {
    const PasSkillViewInfoTab* views = PasSkillViewInfoTab::GetInstance();
    return views ? views->GetRowById(id) : PassiveSkillViewInfo();
}

std::string_view PassiveName(const DataRow& row) {
    return row.Text(kPassiveNameAt, kPassiveNameSize);
}

// A display name without its four-character level tag ("Heal[02]" -> "Heal"); the whole
// name when it carries none.
std::string WithoutLevelTag(std::string_view name) {
    std::string key;
    std::uint8_t level = 0;
    return SkillWin::SplitLevelTag(std::string(name), key, level) ? key : std::string(name);
}

DataRow FindEffectRow(std::uint16_t effect) {
    return FirstTableRow<ItemActionEffectTab>([effect](const DataRow& row) { return row.U16(0) == effect; });
}

// The passive learned and linked to the skill by one of its group rows, with its kind:
// the first group row of the skill that has one.
SkillInfoLines::Reinforce FindReinforcingPassive(std::string_view inxName, DataRow& passive) {
    const ActiveSkillGroupTab* groups = ActiveSkillGroupTab::GetInstance();
    const PasSkillInfoTab* passives = PasSkillInfoTab::GetInstance();
    if (!groups || !passives) {
        return SkillInfoLines::REINFORCE_NONE;
    }
    // A skill can have several group rows, so the search goes on through the later ones when a
    // group has no matching learned passive. Table order decides which passive wins.
    for (std::uint32_t g = 0; g < groups->GetRowCount(); ++g) {
        const DataRow group = groups->GetRow(g);
        if (!group || group.Text(0, kNameSize) != inxName) {
            continue;
        }
        const std::uint32_t value = group.U32(kGroupValueAt);
        for (std::uint32_t p = 0; p < passives->GetRowCount(); ++p) {
            const DataRow row = passives->GetRow(p);
            if (!row || row.U32(kPassiveLinkAt) != value || !FindPassiveSkill(row.U16(0))) {
                continue;
            }
            std::string_view base = row.Text(2, kNameSize);
            // Cuts the two level digits: "HealReinforce01" becomes "HealReinforce". A name shorter
            // than two characters gives an empty base, which matches neither kind.
            base = base.substr(0, base.size() >= 2 ? base.size() - 2 : 0);
            // A learned passive linked to the group under another name is passed over and the
            // search continues.
            if (base == kHealReinforce || base == kBuffTimeReinforce) {
                passive = row;
                return base == kHealReinforce ? SkillInfoLines::REINFORCE_HEAL : SkillInfoLines::REINFORCE_BUFF_TIME;
            }
        }
    }
    return SkillInfoLines::REINFORCE_NONE;
}

// "+%d%%" of a bonus of at least 1, else "%d%%".
std::string PercentText(int value) {
    return FormatChecked(value >= 1 ? "+%d%%" : "%d%%", {value});
}

} // namespace

// Resets the lines and leaves the collected equipment effects alone; BuildEquipmentEffects empties
// those itself.
void SkillInfoLines::Clear() {
    for (Line& line : m_akLines) {
        line.m_kText.clear();
        line.m_kColour = kWhite;
    }
}

// Indexes outside the array are ignored. The writers rely on this: they go on counting when the
// tooltip is full, and the surplus lines are dropped here.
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
        // Without a line break the position is npos, and substr then takes the whole rest.
        std::string_view piece = text.substr(0, end);
        // Shortens the piece from its end, word by word, until it fits. The limit of one byte
        // keeps a very narrow width from leaving nothing to take, which would stall the outer
        // loop.
        while (piece.size() > 1 && Measure(piece) > width) {
            // The search starts before the last character, so a space ending the piece is passed
            // over for an earlier break. A space at position 0 is refused because it would give an
            // empty piece; a word without a usable space loses one byte at a time.
            const std::size_t space = piece.rfind(' ', piece.size() - 2);
            piece = space != std::string_view::npos && space > 0 ? piece.substr(0, space)
                                                                 : piece.substr(0, piece.size() - 1);
        }
        // The piece is empty when the text starts with a line break; it is stored as a space to
        // make a blank row.
        Set(n, piece.empty() ? std::string_view(" ") : piece, colour);
        ++n;
        text.remove_prefix(piece.size());
        // Drops the one separator at which the line was broken. A second line break stays and
        // becomes a blank row: "a\n\nb" gives "a", a blank row and "b".
        if (!text.empty() && (text.front() == '\n' || text.front() == ' ')) {
            text.remove_prefix(1);
        }
    }
}

// Splits the time into hours, minutes and seconds and leaves out the parts that are zero. For
// 3725500 ms this gives 1 hour, 62 - 60 = 2 minutes and 3725.5 - 120 - 3600 = 5.5 seconds. A time
// of 0 gives an empty string.
std::string SkillInfoLines::FormatDuration(std::uint32_t ms) {
    const std::uint32_t hours = ms / 3600000;
    const std::uint32_t minutes = ms / 60000 - hours * 60;
    const double seconds = ms / 1000.0 - minutes * 60.0 - hours * 3600.0;
    std::string text;
    if (hours != 0) {
        text += FormatChecked(T1(kHoursText), {hours});
    }
    if (minutes != 0) {
        // The minute and second texts take a separator string ahead of the number, and it is
        // passed even when no larger part precedes it.
        text += FormatChecked(T1(kMinutesText), {" ", minutes});
    }
    // The exact comparison holds for full minutes: whole seconds are represented exactly in a
    // double, so 60000 ms leaves precisely 0.0.
    if (seconds != 0.0) {
        text += FormatChecked(T1(kSecondsText), {" ", seconds});
    }
    return text;
}

// Returns the number of lines filled, or 0 when there is nothing to show. With useEmpower set, the
// levels come from the four bytes at empower or, when that is null, from the sums of
// SumSkillEmpower.
int SkillInfoLines::WriteActiveSkill(std::uint16_t id, bool useEmpower, const std::uint8_t* empower,
                                     bool showLearned) {
    Clear();
    // The id for no skill. It must be tested before the production range, which it would otherwise
    // fall into.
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
    // Empowerment levels by index: 0 damage, 1 SP cost, 2 duration, 3 cooldown. They stay zero
    // without useEmpower, which switches off the empowered parts below.
    std::uint8_t levels[4] = {};
    if (useEmpower) {
        if (empower) {
            std::copy(empower, empower + 4, levels);
        } else {
            const EmpowerSums sums = SumSkillEmpower(id);
            for (int i = 0; i < 4; ++i) {
                // A negative sum is raised to 0 before the cast; as a byte, -1 would turn into
                // level 255.
                levels[i] = static_cast<std::uint8_t>(std::max<int>(sums[static_cast<std::size_t>(i)], 0));
            }
        }
    }
    // Fills m_kEffects for this skill. Every SumEffects call below, the one in BonusLine included,
    // would otherwise work on the effects of the skill shown before.
    BuildEquipmentEffects(row.GetIndexName());
    int n = WriteHead(row.GetDisplayName(), kActiveKindText, showLearned && HasActiveSkill(id));
    // Class line, level line, weapon line.
    WriteClassAndLevel(n, row.GetUseClassId(), view.GetRequiredLevel());
    const std::string_view weapon = WeaponText(row.GetWeaponKind());
    if (!weapon.empty()) {
        // WriteClassAndLevel has written lines n and n + 1 without moving n, so the weapon goes to
        // n + 2 and n advances by three, or by two without a weapon line.
        Set(n + 2, weapon, ItemContainer::Instance().EquippedWeaponMatches(row.GetWeaponKind()) ? kWhite : kRed);
        n += 3;
    } else {
        n += 2;
    }
    // SP line: the cost, the cost after the SP empowerment when there is one, and what
    // the worn equipment takes off it.
    const std::uint32_t sp = row.GetSpCost();
    std::string spText;
    if (sp != 0) {
        if (levels[1] != 0) {
            const std::uint32_t reduction = row.GetValue160Reduction(levels[1]);
            // The subtraction is guarded because the values are unsigned: a cost of 10 with a
            // reduction of 12 shows 0 instead of wrapping round to a huge number.
            spText = FormatChecked(T1(kSpWithEmpowerText), {sp, reduction < sp ? sp - reduction : 0});
        } else {
            spText = FormatChecked(T1(kSpText), {sp});
        }
    }
    // An effect value of 900 sums to -10.0 and is shown as "-10%" behind the cost. An equipment
    // effect is tested first, so it shares one yellow line with an empowered cost instead of
    // adding a second.
    double spSaved = 0.0;
    if (SumEffects({kSpEffect}, spSaved)) {
        // Effects below 1000 make the skill cheaper: shown as the percent taken off.
        Set(n++, spText + FormatChecked("  -%d%%", {static_cast<int>(-spSaved)}), kYellow);
    } else if (levels[1] != 0) {
        Set(n++, spText, kYellow);
    } else if (sp != 0) {
        Set(n++, spText);
    }
    // Both cost rates are kept in tenths, so 150 is shown as 15.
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
    // Text ids in the order PowerLine expects, one set for each of the row's two power lines.
    static constexpr std::uint32_t kFirstPower[4] = {0x082B122A, 0x092B122A, 0x0B2B122A, 0x0A2B122A};
    static constexpr std::uint32_t kSecondPower[4] = {0x08130F2A, 0x09130F2A, 0x0B130F2A, 0x0A130F2A};
    for (int line = 0; line < 2; ++line) {
        const std::string power = PowerLine(row, line, line == 0 ? kFirstPower : kSecondPower);
        if (!power.empty()) {
            Set(n++, power);
        }
    }
    const std::string_view description = view.GetDescription();
    // The tables write "-" for a missing text, so it is treated like an empty one here and in the
    // other writers.
    if (!description.empty() && description != "-") {
        WriteWrapped(description, n, kWhite);
        // Sits directly under the description and appears just with one. It is set as a single
        // line and not wrapped.
        const std::string bonus = BonusLine(id, levels);
        if (!bonus.empty()) {
            Set(n++, bonus, kYellow);
        }
    }
    EnsureBlank(n);
    // Cast, range, cooldown and target lines.
    const std::uint32_t cast = row.GetCastMs();
    Set(n, cast == 0 ? std::string(T1(kInstantCastText)) : FormatChecked(T1(kCastText), {cast / 1000.0}));
    // A stored range of 100 gives 100 / 50 * 1.5 = 3.0 m.
    const double range = row.GetRange() == 0 ? kMeleeRange : row.GetRange() / 50.0 * kMeleeRange;
    Set(n + 1, FormatChecked("%s%.1fm", {T1(kRangeText), range}));
    const std::string cooldown = FormatDuration(row.GetCooldownMs());
    std::string cooldownLine;
    if (levels[3] != 0) {
        const std::uint32_t reduction = row.GetCooldownReduction(levels[3]);
        const std::uint32_t cd = row.GetCooldownMs();
        // Clamped at 0 like the SP cost. FormatDuration then returns an empty string, so the
        // second time in the text is blank.
        const std::string after = FormatDuration(reduction < cd ? cd - reduction : 0);
        cooldownLine = FormatChecked(T1(kCooldownWithEmpowerText), {std::string_view(cooldown), std::string_view(after)});
    } else {
        cooldownLine = FormatChecked(T1(kCooldownText), {std::string_view(cooldown)});
    }
    double cooldownChange = 0.0;
    const bool cooldownEffect = SumEffects({kCooldownEffect}, cooldownChange);
    if (cooldownEffect) {
        // The equipment's percentage is added as text and not worked into the times before it: an
        // effect value of 850 puts " -15%" behind them.
        cooldownLine.append(" ").append(PercentText(static_cast<int>(cooldownChange)));
    }
    Set(n + 2, cooldownLine, levels[3] != 0 || cooldownEffect ? kYellow : kWhite);
    // The cast, range and cooldown lines are written in every case, so n moves by a fixed three.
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
    WriteEquipmentEffects(n);
    WriteReinforcement(id, n);
    // n may have run past the array while Set dropped the surplus; the cap keeps the returned
    // count within the lines that exist.
    return std::min(n, kLineCount);
}

int SkillInfoLines::WriteHead(std::string_view name, std::uint32_t kindText, bool learned) {
    Set(0, name);
    Set(1, T1(kindText));
    int n = 2;
    // A kind text that is a single space already serves as the blank row, so no second one is
    // added.
    if (m_akLines[1].m_kText != " ") {
        Set(2, " ");
        n = 3;
    }
    if (learned) {
        Set(n++, T1(kLearnedText), kRed);
    }
    EnsureBlank(n);
    return n;
}

// Writes exactly two lines, n and n + 1. The index is passed by value, so the caller has to
// advance it by two.
void SkillInfoLines::WriteClassAndLevel(int n, std::uint32_t useClassId, std::uint32_t level) {
    const AccountCharData& me = AccountCharData::Instance();
    const std::uint64_t mask = GetUseClassMask(useClassId);
    char classes[256] = {};
    ClassMaskToText(mask, classes, sizeof(classes));
    // The mask has one bit per class number; the shift binds tighter than the &, so class 3 is
    // allowed by mask 8. Classes without their bit see the line in red.
    Set(n, FormatChecked(T1(kClassText), {classes}), (mask >> me.GetClass() & 1) != 0 ? kWhite : kRed);
    // A character at exactly the required level meets it.
    Set(n + 1, FormatChecked(T1(kLevelText), {level}), me.GetLevel() < level ? kRed : kWhite);
}

// Adds up the collected effects of the given sub-kinds in percent. The return value tells whether
// one was found, which the sum cannot: 1100 and 900 together give 0.0 and still return true.
bool SkillInfoLines::SumEffects(std::initializer_list<std::uint32_t> subKinds, double& sum) const {
    bool any = false;
    sum = 0.0;
    for (const EquipEffect& effect : m_kEffects) {
        const DataRow row = FindEffectRow(effect.m_usEffect);
        if (!row || row.U32(kEffectKindAt) != kSkillEffectKind ||
            std::find(subKinds.begin(), subKinds.end(), row.U32(kEffectSubKindAt)) == subKinds.end()) {
            continue;
        }
        // The arithmetic is done in double because values below 1000 have to come out negative:
        // 850 gives -15.0, where unsigned arithmetic would wrap.
        sum += (static_cast<double>(row.U16(kEffectValueAt)) - kEffectNeutral) / 10.0;
        any = true;
    }
    return any;
}

std::string SkillInfoLines::BonusLine(std::uint16_t id, const std::uint8_t (&levels)[4]) const {
    const ActiveSkillInfo row = GetActiveSkillInfo(id);
    std::string reinforce;
    // Two values of the reinforcing passive are fetched: the one of the passive first found, which
    // is appended to an empowered or equipment bonus, and the one of its highest learned level,
    // which stands alone when there is neither.
    const bool hasReinforce = GetReinforceText(id, false, reinforce) != REINFORCE_NONE;
    std::string topText;
    const Reinforce top = GetReinforceText(id, true, topText);
    std::string parts;
    // Damage: the empowered bonus, the equipment's percent and the reinforcing passive.
    {
        const std::string_view label =
            row.GetDamageLabelKind() == 5 ? T2(kHealDamageLabelText) : T1(kDamageLabelText);
        const int level = std::min<int>(levels[0], kHighestBonusLevel);
        // Level 0 means no empowerment and is not looked up. Level 3 reads the value at 380 + 12 =
        // 392.
        const std::uint32_t bonus = level != 0 ? row.U32(kDamageBonusAt + 4 * static_cast<std::size_t>(level)) : 0;
        double sum = 0.0;
        const bool equip = SumEffects({kDamageEffect, kDamageEffectToo}, sum);
        const std::string percent = equip ? PercentText(static_cast<int>(sum)) : std::string();
        if (equip) {
            // An empowered bonus of 50 with an equipment effect of 1100 reads as the label
            // followed by "+50 +10%"; a part that is missing is left out of the format.
            if (bonus != 0) {
                parts = hasReinforce ? FormatChecked("%s +%d %s +%s", {label, bonus, percent, reinforce})
                                     : FormatChecked("%s +%d %s", {label, bonus, percent});
            } else {
                parts = hasReinforce ? FormatChecked("%s %s +%s", {label, percent, reinforce})
                                     : FormatChecked("%s %s", {label, percent});
            }
        } else if (bonus != 0) {
            parts = hasReinforce ? FormatChecked("%s +%d +%s", {label, bonus, reinforce})
                                 : FormatChecked("%s +%d", {label, bonus});
        } else if (top == REINFORCE_HEAL) {
            parts = FormatChecked("%s +%s", {label, topText});
        }
    }
    // Duration: the empowered seconds, the equipment's percent and the reinforcing passive.
    {
        const std::string_view label = T1(kDurationLabelText);
        const std::string_view unit = T1(kSecondsUnitText);
        const int level = std::min<int>(levels[2], kHighestBonusLevel);
        // The table holds milliseconds, so 2500 becomes 2.5 seconds.
        const double seconds =
            level != 0 ? row.U32(kDurationBonusAt + 4 * static_cast<std::size_t>(level)) / 1000.0 : 0.0;
        double sum = 0.0;
        const bool equip = SumEffects({kDurationEffect}, sum);
        // The duration percentage keeps one decimal, where the damage one is cut to a whole
        // number: an effect of 1025 shows as 2.5 here and would show as 2 there.
        const std::string percent = FormatChecked(sum > 0.0 ? " +%.1f%%" : " %.1f%%", {sum});
        std::string part;
        if (equip) {
            if (level != 0) {
                part = hasReinforce ? FormatChecked("%s +%.1f%s %s +%s", {label, seconds, unit, percent, reinforce})
                                    : FormatChecked("%s +%.1f%s %s", {label, seconds, unit, percent});
            } else {
                part = hasReinforce ? FormatChecked("%s %s +%s", {label, percent, reinforce})
                                    : FormatChecked("%s %s", {label, percent});
            }
        } else if (level != 0) {
            part = hasReinforce ? FormatChecked("%s +%.1f%s +%s", {label, seconds, unit, reinforce})
                                : FormatChecked("%s +%.1f%s", {label, seconds, unit});
        } else if (top == REINFORCE_BUFF_TIME) {
            part = FormatChecked("%s +%s", {label, topText});
        }
        if (!part.empty()) {
            // The separator is put in just when the damage part exists, so a lone duration part
            // does not start with a comma.
            parts += parts.empty() ? part : " ," + part;
        }
    }
    // Stays empty when neither part has anything, which tells the caller to write no line.
    return parts.empty() ? std::string() : "       (" + parts + ")";
}

// The text is emptied first, so it is empty whenever REINFORCE_NONE is returned.
SkillInfoLines::Reinforce SkillInfoLines::GetReinforceText(std::uint16_t id, bool top, std::string& text) {
    text.clear();
    const ActiveSkillInfo row = GetActiveSkillInfo(id);
    DataRow passive;
    const Reinforce kind = row ? FindReinforcingPassive(row.GetIndexName(), passive) : REINFORCE_NONE;
    if (kind == REINFORCE_NONE) {
        return REINFORCE_NONE;
    }
    if (top) {
        // The higher levels of the passive are named after its base with two digits; the
        // highest of them learned in a row gives the value.
        std::string_view inx = passive.Text(2, kNameSize);
        // A passive found above has matched a base name plus two digits, so its name is long
        // enough for this subtraction.
        const std::string base(inx.substr(0, inx.size() - 2));
        // Climbs until a level is missing from the table or not learned. With levels 01, 02 and 04
        // learned it stops at 03 and keeps the value of 02.
        for (int level = 2; level <= 99; ++level) {
            const std::string name = FormatChecked(level < 10 ? "%s0%d" : "%s%d", {base, level});
            const DataRow next =
                FirstTableRow<PasSkillInfoTab>([&name](const DataRow& r) { return r.Text(2, kNameSize) == name; });
            if (!next || !FindPassiveSkill(next.U16(0))) {
                break;
            }
            passive = next;
        }
    }
    // The kind selects the field; tenths are cut off, so 155 gives "15%".
    const std::uint32_t value = passive.U32(kind == REINFORCE_HEAL ? kPassiveHealAt : kPassiveBuffTimeAt);
    text = FormatChecked("%d%%", {static_cast<int>(value / 10)});
    return kind;
}

// Rebuilds both lists in two steps: first gather the actions the worn equipment offers, then keep
// those whose condition names a group this skill belongs to.
void SkillInfoLines::BuildEquipmentEffects(std::string_view skillIndexName) {
    m_kEffects.clear();
    m_kSetNames.clear();
    // Candidates: the actions of the worn items and of the sets they complete.
    std::map<std::uint16_t, DataRow> candidates;
    const auto addAction = [&candidates](std::uint16_t key) {
        const DataRow action =
            FirstTableRow<ItemActionTab>([key](const DataRow& r) { return r.U16(0) == key; });
        if (action) {
            candidates.emplace(key, action);
        }
    };
    std::map<std::string, int, std::less<>> setPieces;
    const ItemContainer& items = ItemContainer::Instance();
    for (std::uint32_t slot = 0; slot < ItemContainer::kEquipSlots; ++slot) {
        const Item* item = items.GetEquipItem(slot);
        // An empty slot yields an empty info and is skipped together with items that have no table
        // row.
        const ItemInfo info = item ? item->GetInfo() : ItemInfo();
        if (!info) {
            continue;
        }
        const std::string_view set = info.Text(kItemSetNameAt, kNameSize);
        if (!set.empty() && set != "-") {
            ++setPieces[std::string(set)];
        }
        const std::uint16_t itemId = item->GetItemId();
        // Takes the item's first link row, so one item contributes at most one action of its own.
        const DataRow link =
            FirstTableRow<ActionEffectItemTab>([itemId](const DataRow& r) { return r.U16(0) == itemId; });
        if (link) {
            addAction(link.U16(kActionEffectItemKeyAt));
        }
    }
    const SetEffectTab* setEffects = SetEffectTab::GetInstance();
    for (const auto& [set, pieces] : setPieces) {
        for (std::uint32_t i = 0; setEffects && i < setEffects->GetRowCount(); ++i) {
            const DataRow effect = setEffects->GetRow(i);
            // Every step up to the number of worn pieces counts: with three pieces on, the rows
            // for two and three pieces are taken and the one for four is not.
            if (!effect || effect.Text(0, kNameSize) != set || effect.U8(kSetEffectCountAt) < 1 ||
                effect.U8(kSetEffectCountAt) > pieces) {
                continue;
            }
            const std::uint16_t key = effect.U16(kSetEffectKeyAt);
            addAction(key);
            // A plain variable for the lambda below; before C++20 a lambda cannot capture a
            // structured binding such as set.
            const std::string_view setName = set;
            const DataRow name =
                FirstTableRow<SetItemNameTab>([setName](const DataRow& r) { return r.Text(0, kNameSize) == setName; });
            // Remembered by action key, which is how WriteEquipmentEffects later tells a set's
            // effect from a single item's. Without a display name row the set's index name is
            // used.
            m_kSetNames[key] = std::string(name ? name.Text(kSetDisplayNameAt, kSetDisplayNameSize) : setName);
        }
    }
    if (candidates.empty()) {
        return;
    }
    // Those whose condition names a group of the skill.
    const ActiveSkillGroupTab* groups = ActiveSkillGroupTab::GetInstance();
    // A skill in several groups can meet the same action more than once; this keeps it from being
    // added, and its percentage summed, twice.
    std::set<std::uint16_t> taken;
    for (std::uint32_t g = 0; groups && g < groups->GetRowCount(); ++g) {
        const DataRow group = groups->GetRow(g);
        if (!group || group.Text(0, kNameSize) != skillIndexName) {
            continue;
        }
        for (const auto& [key, action] : candidates) {
            const std::uint16_t conditionId = action.U16(kActionConditionAt);
            const DataRow condition = FirstTableRow<ItemActionConditionTab>(
                [conditionId](const DataRow& r) { return r.U16(0) == conditionId; });
            // The insert stands last in the condition so that a key is marked as taken just when
            // its action really matches; placed earlier, it would block a match with a later
            // group.
            if (condition && condition.U32(kConditionKindAt) == kSkillGroupCondition &&
                condition.U32(kConditionValueAt) == group.U32(kGroupValueAt) && taken.insert(key).second) {
                m_kEffects.push_back({key, conditionId, action.U16(kActionEffectAt)});
            }
        }
    }
}

void SkillInfoLines::WriteEquipmentEffects(int& n) {
    for (const EquipEffect& effect : m_kEffects) {
        // With a full tooltip the remaining effects could not be stored, so their table searches
        // are skipped.
        if (n >= kLineCount) {
            return;
        }
        const std::uint16_t key = effect.m_usAction;
        const DataRow desc =
            key != 0 ? FirstTableRow<ItemActionEffectDescTab>([key](const DataRow& r) { return r.U16(0) == key; })
                     : DataRow();
        // An effect without a description row gets no lines here, though it still counts in the
        // sums shown further up.
        if (!desc) {
            continue;
        }
        // Effects that come from a set get a blank row and a heading with the set's name before
        // their text.
        if (const auto set = m_kSetNames.find(key); set != m_kSetNames.end()) {
            Set(n++, " ");
            Set(n++, FormatChecked(T2(kSetEffectText), {set->second}), kYellow);
        }
        const std::string_view text = desc.Text(kEffectDescTextAt, desc.Size());
        if (FindEffectRow(effect.m_usEffect) && !text.empty() && text != "-") {
            WriteWrapped(text, n, kYellow);
        }
    }
}

// Writes three rows: the passive, the skill it reinforces and a blank one, with the names stripped
// of their level tags. The passive named is the one first found, not its highest learned level.
void SkillInfoLines::WriteReinforcement(std::uint16_t id, int& n) {
    const ActiveSkillInfo row = GetActiveSkillInfo(id);
    DataRow passive;
    const Reinforce kind = row ? FindReinforcingPassive(row.GetIndexName(), passive) : REINFORCE_NONE;
    if (kind == REINFORCE_NONE) {
        return;
    }
    Set(n++, FormatChecked(T2(kReinforcedByText), {WithoutLevelTag(PassiveName(passive))}), kYellow);
    Set(n++,
        FormatChecked(T2(kind == REINFORCE_HEAL ? kHealReinforceText : kBuffTimeReinforceText),
                      {WithoutLevelTag(row.GetDisplayName())}),
        kYellow);
    Set(n++, " ");
}

// Expects lines already cleared by WriteActiveSkill. Costs, power, range and equipment effects
// have no lines here.
int SkillInfoLines::WriteProductionSkill(std::uint16_t id, bool showLearned) {
    const ActiveSkillInfo row = GetActiveSkillInfo(id);
    const ActSkillViewInfoTab* views = ActSkillViewInfoTab::GetInstance();
    const ActiveSkillViewInfo view = views ? views->GetRowById(id) : ActiveSkillViewInfo();
    if (!row || !view) {
        return 0;
    }
    // The general kind text; certain ids, the range 29000 to 29099 with both ends included, and
    // one index name replace it. The ids are tested before the name.
    std::uint32_t kindText = 0x33A39797;
    if (id == 29206) {
        kindText = 0x3B5C363A;
    } else if (id >= 29000 && id <= 29099) {
        kindText = 0x2F368FAA;
    } else if (row.GetIndexName() == "MiniRoomSkill") {
        kindText = 0x8AA98793;
    }
    int n = WriteHead(row.GetDisplayName(), kindText, showLearned && IsGatheringSkill(id));
    const std::uint32_t level = view.GetRequiredLevel();
    // A required level of 0 leaves out both the line and the blank row behind it.
    if (level != 0) {
        Set(n++, FormatChecked(T1(kLevelText), {level}),
            AccountCharData::Instance().GetLevel() < level ? kRed : kWhite);
        EnsureBlank(n);
    }
    if (row.GetCastMs() != 0) {
        Set(n++, FormatChecked(T1(kCastText), {row.GetCastMs() / 1000.0}));
    }
    // A recipe: the mastery it asks, red while the trades of its kind hold less.
    const DataRow recipe = FirstTableRow<ProduceInfoTable>([id](const DataRow& r) { return r.U16(0) == id; });
    // The prefix has seven characters, and substr on a shorter name returns what there is, so such
    // names simply fail to match.
    if (recipe && recipe.Text(2, kNameSize).substr(0, 7) == "Recipe_") {
        const std::uint32_t needed = recipe.U32(kRecipeMasteryAt);
        const std::uint32_t held = ProductionWin::GetMasteryOfKind(recipe.U32(kRecipeMasteryKindAt));
        // Holding exactly the needed mastery is enough for white.
        Set(n++, FormatChecked(T1(kMasteryText), {needed}), held < needed ? kRed : kWhite);
    }
    const std::string_view description = view.GetDescription();
    if (!description.empty() && description != "-") {
        WriteWrapped(description, n, kWhite);
    }
    return n;
}

// Same contract as WriteActiveSkill: 0 for an unknown id, otherwise the capped line count. The
// rows come from a search of the passive tables.
int SkillInfoLines::WritePassiveSkill(std::uint16_t id, bool showLearned) {
    Clear();
    if (id == 0xFFFF) {
        return 0;
    }
    const DataRow row = FindPassiveRow(id);
    const PassiveSkillViewInfo view = FindPassiveView(id);
    if (!row || !view) {
        return 0;
    }
    int n = WriteHead(PassiveName(row), kPassiveKindText, showLearned && FindPassiveSkill(id));
    WriteClassAndLevel(n, view.U32(kPassiveViewClassAt), view.GetRequiredLevel());
    n += 2;
    EnsureBlank(n);
    const std::string_view description = view.GetDescription();
    if (!description.empty() && description != "-") {
        WriteWrapped(description, n, kWhite);
    }
    return std::min(n, kLineCount);
}

// Adds to a tooltip written earlier: it neither clears the lines nor returns a count, and the
// caller chooses the first line m. The scroll is found as the item that has the skill's index
// name.
void SkillInfoLines::WriteScrollPoints(std::uint16_t id, int m) {
    const ActiveSkillInfo row = GetActiveSkillInfo(id);
    const ItemInfo scroll = row ? GetItemInfoByName(row.GetIndexName()) : ItemInfo();
    const ItemViewInfoTab* views = ItemViewInfoTab::GetInstance();
    // Nothing is touched unless the item has a view row as well and a point value other than zero.
    if (!scroll || !views || !views->GetRowById(scroll.U16(0)) || scroll.U32(kScrollPointsAt) == 0) {
        return;
    }
    Set(m, "");
    // With this flag set, line m has been emptied and no points are shown.
    if (scroll.U32(kScrollSecondFlagAt) != 0) {
        return;
    }
    const std::uint32_t points = scroll.U32(kScrollPointsAt);
    const std::uint32_t balance = AccountCharData::Instance().GetHonourPoints();
    Set(m + 1, FormatChecked("%s: %d", {T1(kScrollPointsText), points}), points >= balance ? kRed : kWhite);
    Set(m + 2, " ");
}

bool SkillInfoLines::WriteGuildTournamentSkill(std::uint16_t key) {
    Clear();
    // The first ten lines are filled with blank rows, and they remain when false is returned. A
    // short text overwrites just the upper ones, so the rows below it stay visible as blanks.
    for (int i = 0; i < kTournamentBlankLines; ++i) {
        Set(i, " ");
    }
    const DataRow desc =
        FirstTableRow<GuildTournamentStateDescTab>([key](const DataRow& r) { return r.U16(kDescKeyAt) == key; });
    const std::string_view text = desc.Text(kDescTextAt, kDescTextSize);
    if (!desc || text.empty() || text == "-") {
        return false;
    }
    // Goes in before the wrapping so that the name's width can count for the wrap width.
    Set(0, desc.Text(kDescNameAt, kNameSize));
    Set(1, " ");
    // The text starts below the name and the blank row. The end index is not handed back; the
    // caller learns just that a text was written.
    int n = 2;
    WriteWrapped(text, n, kWhite);
    return true;
}
