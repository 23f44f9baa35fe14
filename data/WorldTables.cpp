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
