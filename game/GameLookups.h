#pragma once
// Read-only look-ups into the game's tables that the message handlers and tasks use, and
// small value helpers of the game screen (class lines, names, vectors, gathering kinds).
// Every look-up gives an empty row (or the stated default) when the table is missing or
// holds no match; callers check.

#include "data/AbStateRows.h"
#include "data/CharName.h"
#include "data/DataRow.h"
#include "data/SkillTables.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class NiPoint3;

// --- look-ups --------------------------------------------------------------------------------
// The first row whose first 16-bit field is the key (linear scan).
DataRow FindItemActionEffectDesc(std::uint16_t key);
DataRow FindActionEffectItem(std::uint16_t key);
DataRow FindActionEffectInfo(std::uint32_t id);
// The first row whose first 32-bit field is the key.
DataRow FindMobKillAnnounceText(std::uint32_t key);
// The DamageEffect row of the name (at 6) and variant byte (at 38); empty name: none.
DataRow FindDamageEffect(std::string_view name, std::uint8_t variant);
// Whether the mob's name is listed in MobNoFadeIn.zrn.
bool IsMobNoFadeIn(std::string_view name);
// The first weapon attribute row whose first 32-bit field is the key.
DataRow FindWeaponAttrib(std::uint32_t key);
// The play-guide entry linked to a key (BasicInfoLink.zrn: id at 4, kind at 8, key text at
// 12): the first row of that kind and text; 0 when none.
std::int32_t FindPlayGuideByKey(std::uint32_t kind, std::string_view text);
// The play-guide entries whose link row is flagged (byte 76), the last row's first.
std::vector<std::int32_t> CollectBasicInfoLinks();
// The active skill of the index name (the skill table's name index).
ActiveSkillInfo FindActiveSkillInfoByName(std::string_view name);

// Row counts (0 before the table is loaded).
std::uint32_t GetMobViewInfoCount();
std::uint32_t GetSubAbStateCount();
std::uint32_t GetAbStateCount();
std::uint32_t GetDamageEffectCount();

// A colour of ColorInfo.zrn: red, green, blue at row offsets 4, 5, 6, alpha 255.
struct GameColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    bool operator==(const GameColor&) const = default;
};
inline constexpr GameColor kMissingColor{255, 0, 255, 255};
// Row `row`'s colour; magenta when the row is missing.
GameColor GetColorInfo(std::uint32_t row);

// --- value helpers -----------------------------------------------------------------------------
// Whether the class id (its low byte) belongs to the class line of `base`: 1-5 base 1,
// 6-10 base 6, 11-15 base 11, 16-20 base 16, 21-25 base 21, 26-27 base 26, 28-255
// base 0; class 0 belongs to none.
bool IsClassOfBase(std::uint32_t classId, std::uint32_t base);
// A text of at most 18 characters into a zero-padded name; false (and `out` unchanged)
// for a longer one.
bool CharNameFromShortText(std::string_view text, CharName& out);
// A 16-byte name field (pet names): at most 16 characters, zero-padded.
struct Name16 {
    std::array<std::uint8_t, 16> m_aucBytes{};
    void Set(std::string_view text);
    std::string_view Text() const;
};
float LengthSquared(const NiPoint3& v);
// What a gathering object gives by its mob type: 9 and 21 give 0, 10 gives 2, others 1.
std::uint32_t GetGatherKind(std::uint32_t mobType);
