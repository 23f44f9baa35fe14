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
        if (row.Has(kNameOffset, kNameSize) && row.Text(kNameOffset, kNameSize) == mapName) {
            return row;
        }
    }
    return DataRow();
}
