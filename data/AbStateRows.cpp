/*
 * Finds abnormal-state rows in their tables and reads single fields out of them at the named
 * offsets. The id look-ups ask the table directly, while the key and name look-ups test rows one
 * by one through FirstTableRow. A failed look-up gives an empty DataRow, which the field readers
 * accept, so a caller can pass a result straight on.
 */
#include "data/AbStateRows.h"

#include "data/ItemTables.h"

DataRow GetAbState(std::uint16_t id) {
    const AbnormalStateInfoTab* table = AbnormalStateInfoTab::GetInstance();
    return table ? table->GetRowById(id) : DataRow();
}

DataRow GetAbStateView(std::uint16_t id) {
    const AbnormalStateViewInfoTab* table = AbnormalStateViewInfoTab::GetInstance();
    return table ? table->GetRowById(id) : DataRow();
}

DataRow FindAbStateByKey(std::uint32_t key) {
    return FirstTableRow<AbnormalStateInfoTab>([key](const DataRow& row) {
        // Both sides are cut to 16 bits, so key 0x10005 finds a row that stores 5.
        return static_cast<std::uint16_t>(row.U32(AbStateRow::kKey)) ==
               static_cast<std::uint16_t>(key);
    });
}

DataRow FindSubAbStateByName(std::string_view name) {
    if (name.empty()) {
        return {};
    }
    return FirstTableRow<SubAbStateInfoTab>([name](const DataRow& row) {
        return AbStateText(row, SubAbStateRow::kName) == name;
    });
}

DataRow FindSubAbStateByNameAndLevel(std::string_view name, std::int32_t level) {
    // Level 0 is refused before the scan, so it can't serve as a wildcard for the name.
    if (name.empty() || level == 0) {
        return {};
    }
    return FirstTableRow<SubAbStateInfoTab>([name, level](const DataRow& row) {
        return AbStateText(row, SubAbStateRow::kName) == name &&
               row.I32(SubAbStateRow::kLevel) == level;
    });
}

std::uint16_t AbStateKey(const DataRow& state) {
    return static_cast<std::uint16_t>(state.U32(AbStateRow::kKey));
}

std::string_view AbStateSubName(const DataRow& state) {
    return AbStateText(state, AbStateRow::kSubName);
}

std::string_view AbStateText(const DataRow& row, std::size_t offset) {
    return row.Text(offset, AbStateRow::kNameSize);
}

std::uint32_t SubAbStateType(const DataRow& sub) {
    return sub.U32(SubAbStateRow::kType);
}

std::uint32_t SubAbStateDuration(const DataRow& sub) {
    return sub.U32(SubAbStateRow::kDuration);
}

bool GetSubAbStateValue(const DataRow& sub, std::uint32_t key, std::int32_t& value) {
    // Each pair takes 8 bytes, key first: pair 2 has its key at 55 + 16 = 71 and its value at 75.
    // Without a match `value` keeps what the caller put there.
    for (int i = 0; sub && i < SubAbStateRow::kPairCount; ++i) {
        const std::size_t at = SubAbStateRow::kPairs + static_cast<std::size_t>(i) * 8;
        if (sub.Has(at, 8) && sub.U32(at) == key) {
            value = sub.I32(at + 4);
            return true;
        }
    }
    return false;
}
