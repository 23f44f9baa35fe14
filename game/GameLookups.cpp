/*
 * Answers small read-only questions about the game's data tables and a few plain values. The table
 * lookups fetch a shared table instance, read fields at fixed byte offsets in its rows, and fall
 * back to an empty, zero or default result where nothing fits. Tables therefore need to be loaded
 * before the answers mean anything, since an absent table looks the same as one without a match.
 * The remaining helpers work on their arguments or on a fixed-size name buffer and touch no table.
 */
#include "game/GameLookups.h"

#include "data/ActorTables.h"
#include "data/GameInfoTables.h"
#include "data/ItemTables.h"
#include "data/SmallIdTables.h"
#include "data/WorldTables.h"
#include "engine/core/NiPoint3.h"

#include <cstring>

namespace {

constexpr std::size_t kLookupNameSize = 32;

// A missing table counts as 0 rows, so callers can loop up to the count without testing for the
// table.
template <class Tab> std::uint32_t LookupRowCount() {
    const Tab* table = Tab::GetInstance();
    return table ? table->GetRowCount() : 0;
}

// The index name at `offset` (at most 32 bytes, cut at the row's end).
std::string_view LookupName(const DataRow& row, std::size_t offset) {
    // This test must come before the subtraction below, which is unsigned and would wrap for a
    // short row. With offset 6, a 20-byte row gives at most 14 bytes.
    if (row.Size() <= offset) {
        return {};
    }
    return row.Text(offset, std::min(kLookupNameSize, row.Size() - offset));
}

} // namespace

DataRow FindItemActionEffectDesc(std::uint16_t key) {
    return FirstTableRow<ItemActionEffectDescTab>(
        [key](const DataRow& row) { return row.U16(0) == key; });
}

DataRow FindActionEffectItem(std::uint16_t key) {
    return FirstTableRow<ActionEffectItemTab>(
        [key](const DataRow& row) { return row.U16(0) == key; });
}

DataRow FindActionEffectInfo(std::uint32_t id) {
    return FirstTableRow<ActionEffectInfoTab>([id](const DataRow& row) {
        // Only the low 16 bits of the id are compared, so 0x10005 finds the same row as 5.
        return row.U16(0) == static_cast<std::uint16_t>(id);
    });
}

DataRow FindMobKillAnnounceText(std::uint32_t key) {
    return FirstTableRow<MobKillAnnounceTextTab>(
        [key](const DataRow& row) { return row.U32(0) == key; });
}

DataRow FindDamageEffect(std::string_view name, std::uint8_t variant) {
    // LookupName gives an empty view for a row too short to hold a name, so an empty search name
    // could match such a row.
    if (name.empty()) {
        return {};
    }
    return FirstTableRow<DamageEffectTab>([name, variant](const DataRow& row) {
        // The name fills bytes 6 to 37, which puts the variant right behind it at 38. Both must
        // match, as one name may have several variants.
        return LookupName(row, 6) == name && row.U8(38) == variant;
    });
}

bool IsMobNoFadeIn(std::string_view name) {
    return static_cast<bool>(FirstTableRow<MobNoFadeInTab>(
        [name](const DataRow& row) { return LookupName(row, 0) == name; }));
}

DataRow FindWeaponAttrib(std::uint32_t key) {
    return FirstTableRow<WeaponAttribTab>(
        [key](const DataRow& row) { return row.U32(0) == key; });
}

ActiveSkillInfo FindActiveSkillInfoByName(std::string_view name) {
    const ActSkillInfoTab* table = ActSkillInfoTab::GetInstance();
    return table ? table->FindByName(name) : ActiveSkillInfo();
}

std::uint32_t GetMobViewInfoCount() {
    return LookupRowCount<MobViewInfoTab>();
}

std::uint32_t GetSubAbStateCount() {
    return LookupRowCount<SubAbStateInfoTab>();
}

std::uint32_t GetAbStateCount() {
    return LookupRowCount<AbnormalStateInfoTab>();
}

std::uint32_t GetDamageEffectCount() {
    return LookupRowCount<DamageEffectTab>();
}

namespace {

// Byte offsets within a link row. The key's 64 bytes run from 12 to 75, so the flag follows at 76;
// changing one size shifts what comes after.
constexpr std::size_t kLinkIdOffset = 4;
constexpr std::size_t kLinkKindOffset = 8;
constexpr std::size_t kLinkKeyOffset = 12;
constexpr std::size_t kLinkKeySize = 64;
constexpr std::size_t kLinkFlagOffset = 76;

} // namespace

// The first row with this kind and key wins. 0 means not found, so an id of 0 in the table could
// not be told apart from a miss.
std::int32_t FindPlayGuideByKey(std::uint32_t kind, std::string_view text) {
    const BasicInfoLinkTab* table = BasicInfoLinkTab::GetInstance();
    for (std::uint32_t i = 0; table && i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row.Size() >= kLinkKeyOffset + kLinkKeySize && row.U32(kLinkKindOffset) == kind &&
            row.Text(kLinkKeyOffset, kLinkKeySize) == text) {
            return row.I32(kLinkIdOffset);
        }
    }
    return 0;
}

std::vector<std::int32_t> CollectBasicInfoLinks() {
    std::vector<std::int32_t> entries;
    const BasicInfoLinkTab* table = BasicInfoLinkTab::GetInstance();
    for (std::uint32_t i = 0; table && i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        // Reading byte 76 needs at least 77 bytes, hence the strict comparison.
        if (row.Size() > kLinkFlagOffset && row.U8(kLinkFlagOffset) != 0) {
            // Inserting at the front reverses table order: flagged rows with ids 3, 5, 9 come out
            // as 9, 5, 3.
            entries.insert(entries.begin(), row.I32(kLinkIdOffset));
        }
    }
    return entries;
}

GameColor GetColorInfo(std::uint32_t row) {
    const ColorInfoTable* table = ColorInfoTable::GetInstance();
    if (!table || row >= table->GetRowCount()) {
        return kMissingColor;
    }
    const DataRow colour = table->GetRow(row);
    // The last byte read is at offset 6, so 7 bytes are the minimum. Alpha is not read from the
    // row but set to opaque.
    if (!colour || colour.Size() < 7) {
        return kMissingColor;
    }
    return {colour.U8(4), colour.U8(5), colour.U8(6), 255};
}

bool IsClassOfBase(std::uint32_t classId, std::uint32_t base) {
    const std::uint32_t line = classId & 0xFF;
    if (line == 0) {
        return false;
    }
    std::uint32_t lineBase = 0;
    if (line <= 25) {
        lineBase = (line - 1) / 5 * 5 + 1;
    } else if (line <= 27) {
        lineBase = 26;
    }
    return lineBase == base;
}

// Text over 18 bytes is refused rather than cut, and out is then left untouched.
bool CharNameFromShortText(std::string_view text, CharName& out) {
    constexpr std::size_t kShortNameLength = 18;
    if (text.size() > kShortNameLength) {
        return false;
    }
    out = MakeCharName(text);
    return true;
}

void Name16::Set(std::string_view text) {
    // Clearing first removes the tail of a longer earlier name. Text that fills the array leaves
    // no terminating zero, which Text() allows for by using the full size.
    m_aucBytes.fill(0);
    std::memcpy(m_aucBytes.data(), text.data(), std::min(text.size(), m_aucBytes.size()));
}

// The view points into this object, so it must not outlive it, and a later Set changes what it
// shows.
std::string_view Name16::Text() const {
    const void* nul = std::memchr(m_aucBytes.data(), 0, m_aucBytes.size());
    const std::size_t length =
        nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - m_aucBytes.data())
            : m_aucBytes.size();
    return {reinterpret_cast<const char*>(m_aucBytes.data()), length};
}

// Skips the square root, so compare it with a squared distance: (3, 4, 0) gives 25, to be tested
// against 5 * 5.
float LengthSquared(const NiPoint3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

std::uint32_t GetGatherKind(std::uint32_t mobType) {
    if (mobType == 9 || mobType == 21) {
        return 0;
    }
    // Any type not listed, including 0, falls into kind 1.
    return mobType == 10 ? 2 : 1;
}
