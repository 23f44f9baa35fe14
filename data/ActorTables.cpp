/*
 * Finds rows of the actor tables and hands them out as typed views, or as a plain row for riding
 * pets. Mobs and mob views go through the table's id lookup, while NPC views and riding names are
 * scanned in table order. The title formatter builds on the mob lookup and joins it with a weapon
 * title row.
 */
#include "data/ActorTables.h"

#include "data/WeaponTitleTable.h"

MobInfo GetMobInfo(std::uint16_t id) {
    const MobInfoTab* table = MobInfoTab::GetInstance();
    if (!table) {
        return MobInfo();
    }
    // The lookup result is held as a plain DataRow, so the typed view is built over its data and
    // size.
    const DataRow row = table->GetRowById(id);
    return MobInfo(row.Data(), row.Size());
}

MobViewInfo FindMobViewInfo(std::uint16_t id) {
    const MobViewInfoTab* table = MobViewInfoTab::GetInstance();
    if (!table) {
        return MobViewInfo();
    }
    const DataRow row = table->GetRowById(id);
    return MobViewInfo(row.Data(), row.Size());
}

NpcViewInfo FindNpcViewInfo(std::uint16_t id) {
    const NPCViewInfoTab* table = NPCViewInfoTab::GetInstance();
    // Id 0 never enters the loop, so a row that reads as id 0 cannot match.
    for (std::uint32_t i = 0; id != 0 && table && i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row.U16(0) == id) {
            return NpcViewInfo(row.Data(), row.Size());
        }
    }
    return NpcViewInfo();
}

std::string FormatMobDisplayName(std::uint16_t mobId, std::uint8_t level) {
    // The two text fields are adjacent: the prefix fills bytes 3 to 18 and the title starts at 19.
    constexpr std::size_t kPrefix = 3;
    constexpr std::size_t kTitle = 19;
    constexpr std::size_t kTitleTextSize = 16;
    const MobInfo mob = GetMobInfo(mobId);
    const DataRow row = WeaponTitleTable::Instance().GetRow(mobId, level);
    if (!mob || !row) {
        return {};
    }
    const std::string_view prefix = row.Text(kPrefix, kTitleTextSize);
    std::string text;
    if (!prefix.empty()) {
        text.append(prefix).append(" ");
    }
    text.append(mob.GetDisplayName()).append(" ").append(row.Text(kTitle, kTitleTextSize));
    return text;
}

DataRow FindRidingInfoByName(std::string_view name) {
    constexpr std::size_t kRidingName = 2;
    constexpr std::size_t kRidingNameSize = 32;
    const RidePetTable* table = RidePetTable::GetInstance();
    for (std::uint32_t i = 0; table && !name.empty() && i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        // The whole name field must lie in the row before it is compared, so shorter rows are
        // passed over.
        if (row.Has(kRidingName, kRidingNameSize) && row.Text(kRidingName, kRidingNameSize) == name) {
            return row;
        }
    }
    return DataRow();
}

std::uint32_t GetRidingCount() {
    const RidePetTable* table = RidePetTable::GetInstance();
    return table ? table->GetRowCount() : 0;
}
