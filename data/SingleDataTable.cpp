#include "data/SingleDataTable.h"

#include "data/CDataReader.h"
#include "data/DataTableRegistry.h"

std::map<std::string, std::uint16_t, std::less<>>& SingleDataTable::Values() {
    // Never destroyed: the release of the tables at exit may run after static destructors.
    static auto* values = new std::map<std::string, std::uint16_t, std::less<>>();
    return *values;
}

bool SingleDataTable::Load(std::string_view path) {
    CDataReader reader;
    if (!reader.LoadAndCheck(path, kTableId, kRowSize)) {
        return false;
    }
    // The values go with the other tables, or a later load would keep names the new file
    // no longer has.
    RegisterDataTableRelease(&SingleDataTable::Clear);
    auto& values = Values();
    for (std::uint32_t i = 0; i < reader.GetRowCount(); ++i) {
        const DataRow row = reader.GetRow(i);
        if (!row) {
            return false;
        }
        values[std::string(row.Text(0, 32))] = row.U16(32);
    }
    return true;
}

std::uint16_t SingleDataTable::GetValue(std::string_view name) {
    auto& values = Values();
    auto found = values.find(name);
    if (found == values.end()) {
        found = values.emplace(std::string(name), 0).first;
    }
    return found->second;
}

bool SingleDataTable::Contains(std::string_view name) {
    return Values().find(name) != Values().end();
}

void SingleDataTable::Clear() {
    Values().clear();
}
