/*
 * Looks up action view rows through the shared table instance, by id through the table's index and
 * by key or name with a linear scan. A missing table gives an empty row or a zero count.
 */
#include "data/ActionViewTable.h"

ActionViewInfo GetActionViewInfo(std::uint16_t id) {
    const ActionViewTable* table = ActionViewTable::GetInstance();
    return table ? table->GetRowById(id) : ActionViewInfo();
}

ActionViewInfo FindActionViewInfoByKey(std::int32_t key) {
    const ActionViewTable* table = ActionViewTable::GetInstance();
    for (std::uint32_t i = 0; table && i < table->GetRowCount(); ++i) {
        const ActionViewInfo row = table->GetRow(i);
        // A row too short to hold the key is skipped before its key is compared.
        if (row && row.Has(105, 4) && row.GetActionKey() == key) {
            return row;
        }
    }
    return {};
}

ActionViewInfo FindActionViewByName(std::string_view name) {
    const ActionViewTable* table = ActionViewTable::GetInstance();
    // An empty name is refused early because it would equal the name of a row whose name is blank.
    if (name.empty() || !table) {
        return {};
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const ActionViewInfo row = table->GetRow(i);
        if (row && row.GetName() == name) {
            return row;
        }
    }
    return {};
}

std::uint32_t GetActionViewCount() {
    const ActionViewTable* table = ActionViewTable::GetInstance();
    return table ? table->GetRowCount() : 0;
}
