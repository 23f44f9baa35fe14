/*
 * Looks up rows in the action effect, map view and mob coordinate tables by scanning from the
 * first row, so the first match wins. Each lookup fetches the table instance anew and answers with
 * an empty row or a zero count while there is none.
 */
#include "data/WorldTables.h"

DataRow FindActionEffectInfo(std::uint16_t id) {
    const ActionEffectInfoTab* table = ActionEffectInfoTab::GetInstance();
    if (!table) {
        return DataRow();
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row.U16(0) == id) {
            return row;
        }
    }
    return DataRow();
}

DataRow FindMapViewInfoRow(std::string_view mapName) {
    constexpr std::size_t kNameOffset = 2;
    constexpr std::size_t kNameSize = 12;
    const MapViewInfoTab* table = MapViewInfoTab::GetInstance();
    if (!table || mapName.empty()) {
        return DataRow();
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        // Has confirms that the row covers the whole name field before Text reads it; a shorter
        // row is passed over.
        if (row.Has(kNameOffset, kNameSize) && row.Text(kNameOffset, kNameSize) == mapName) {
            return row;
        }
    }
    return DataRow();
}

std::uint32_t GetMobCoordinateCount() {
    const MobCoordinateTab* table = MobCoordinateTab::GetInstance();
    return table ? table->GetRowCount() : 0;
}

DataRow GetMobCoordinateRow(std::uint32_t index) {
    const MobCoordinateTab* table = MobCoordinateTab::GetInstance();
    return table && index < table->GetRowCount() ? table->GetRow(index) : DataRow();
}

std::uint32_t FindMobCoordinateIndex(std::uint16_t mobId) {
    constexpr std::size_t kMobIdOffset = 2;
    // The count is 0 without a table, so the loop is skipped and 0 is returned.
    const std::uint32_t count = GetMobCoordinateCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        const DataRow row = GetMobCoordinateRow(i);
        if (row.Has(kMobIdOffset, 2) && row.U16(kMobIdOffset) == mobId) {
            return i;
        }
    }
    // The count is one past the last index, so passing it to GetMobCoordinateRow yields an empty
    // row.
    return count;
}
