/*
 * Finds rows in three tables by comparing one field row after row and stopping at the first match.
 * A table that is not loaded gives the same answer as a search without a match: 0 or an empty row.
 * Rows too short for the compared field are passed over and do not end the scan.
 */
#include "data/RowScanTables.h"

#include <algorithm>
#include <cstring>

std::uint8_t CharClass::FindClassIdByName(std::string_view name) {
    const CharClass* table = GetInstance();
    if (!table) {
        return 0;
    }
    // Rows from 28 on are not looked at, even if their name would match; a shorter table lowers
    // the limit.
    const std::uint32_t count = std::min(table->GetRowCount(), kScannedRows);
    for (std::uint32_t i = 0; i < count; ++i) {
        const DataRow row = table->GetRow(i);
        if (row.Has(5, 1) && row.Text(5) == name) {
            return row.U8(0);
        }
    }
    return 0;
}

std::uint32_t GetMapInfoRowCount() {
    const MapInfoTab* table = MapInfoTab::GetInstance();
    return table ? table->GetRowCount() : 0;
}

DataRow FindMapInfoRow(std::string_view name) {
    const MapInfoTab* table = MapInfoTab::GetInstance();
    // The length check must come before the copy into the 12-byte buffer. "town" is compared as
    // four letters and eight zeros, so a field holding "town1" does not match.
    if (!table || name.size() > MapInfoTab::kNameSize) {
        return {};
    }
    std::uint8_t padded[MapInfoTab::kNameSize] = {};
    std::memcpy(padded, name.data(), name.size());
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        const std::uint8_t* field = row.Bytes(MapInfoTab::kNameOffset, MapInfoTab::kNameSize);
        if (field && std::memcmp(field, padded, sizeof(padded)) == 0) {
            return row;
        }
    }
    return {};
}

DataRow FindMapInfoByShortId(std::uint16_t id) {
    const MapInfoTab* table = MapInfoTab::GetInstance();
    const std::uint32_t count = table ? table->GetRowCount() : 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const DataRow row = table->GetRow(i);
        if (row.Has(0, 2) && row.U16(0) == id) {
            return row;
        }
    }
    return {};
}

DataRow FindPupMainRow(std::uint32_t key) {
    const PetMainTab* table = PetMainTab::GetInstance();
    if (!table) {
        return {};
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row.Has(0, 4) && row.U32(0) == key) {
            return row;
        }
    }
    return {};
}
