#include "data/MiniHouseTable.h"

MiniHouseInfo FindMiniHouseInfoByName(std::string_view name) {
    const MiniHouseTable* table = MiniHouseTable::GetInstance();
    if (!table || name.empty()) {
        return {};
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const MiniHouseInfo row = table->GetRow(i);
        if (row.Has(2, 1) && row.GetIndexName() == name) {
            return row;
        }
    }
    return {};
}
