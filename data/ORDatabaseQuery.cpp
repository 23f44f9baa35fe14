// Lookups of the text-table library: by record order, by key and by column value.

#include "data/ORDatabase.h"

#include <cstring>
#include <string>

// Shares the const search; the cast is sound because this method is itself non-const, so the
// tables it reaches may be changed.
ORTable* ORDatabase::FindTableMutable(std::string_view name) {
    return const_cast<ORTable*>(FindTable(name));
}

// The name is padded to kORNameSize bytes in the same form as m_acName, so one memcmp over the
// full width compares both text and length: "Item" does not match "Items".
const ORTable* ORDatabase::FindTable(std::string_view name) const {
    char padded[kORNameSize];
    PadORName(name, padded);
    const ORTable* found = nullptr;
    m_kTables.ForEachItem([&](const ORTable* table) {
        if (std::memcmp(table->m_acName, padded, kORNameSize) == 0) {
            found = table;
            // False asks the walk to stop at the match; true goes on to the next table.
            return false;
        }
        return true;
    });
    return found;
}

// False for an unknown table; otherwise the result is that of the table's own key build.
bool ORDatabase::MakePrimaryKey(std::string_view table, std::string_view column) {
    ORTable* found = FindTableMutable(table);
    if (!found) {
        return false;
    }
    char padded[kORNameSize];
    PadORName(column, padded);
    return found->BuildPrimaryKey(padded);
}

const std::uint8_t* ORDatabase::FindRecordByKey(std::string_view table,
                                                std::string_view key) const {
    const ORTable* found = FindTable(table);
    if (!found) {
        return nullptr;
    }
    // Keys are padded like names, because FindByKey takes the fixed-width form.
    char padded[kORNameSize];
    PadORName(key, padded);
    const ORRecord* record = found->FindByKey(padded);
    // The pointer leads into the record's own block: the caller borrows it and must not free it.
    return record ? record->m_kData.data() : nullptr;
}

const std::uint8_t* ORDatabase::FindRecordByKey(std::string_view table, long long key) const {
    // A number is looked up as its decimal text, so 300 searches for "300". The temporary string
    // lives until the call returns, and the result does not point into it.
    return FindRecordByKey(table, std::string_view(std::to_string(key)));
}

// Finds the record by key first, then the field by column name. `type` is written only when a
// value is returned, so test the pointer before reading it.
const void* ORDatabase::GetFieldByKey(std::string_view column, std::string_view table,
                                      std::string_view key, int& type) const {
    const ORTable* found = FindTable(table);
    if (!found) {
        return nullptr;
    }
    char padded[kORNameSize];
    PadORName(key, padded);
    const ORRecord* record = found->FindByKey(padded);
    if (!record) {
        return nullptr;
    }
    // The buffer is used again for the column name, which is fine as the key search is over by
    // now.
    PadORName(column, padded);
    const ORField* field = record->FindField(padded);
    if (!field) {
        return nullptr;
    }
    type = field->GetType();
    return field->GetValue();
}

const void* ORDatabase::GetFieldByKey(std::string_view column, std::string_view table,
                                      long long key, int& type) const {
    const std::string text = std::to_string(key);
    return GetFieldByKey(column, table, std::string_view(text), type);
}

const std::uint8_t* ORDatabase::GetRecordByOrder(std::string_view table, int n) const {
    const ORTable* found = FindTable(table);
    // Negative n is refused before the cast to size_t, where -1 would turn into a huge index.
    if (!found || n < 0) {
        return nullptr;
    }
    const ORRecord* record = found->GetRecordByOrder(static_cast<std::size_t>(n));
    return record ? record->m_kData.data() : nullptr;
}

// Gives the record of the (n+1)-th match in walk order, or null for an unknown column or too few
// matches.
const ORRecord* ORDatabase::FindNthRecord(const ORTable& table, std::string_view column,
                                          std::string_view value, int n) const {
    char padded[kORNameSize];
    PadORName(column, padded);
    // The column's slot is found once; each record then has its field at that slot.
    const int slot = table.FindColumn(padded);
    if (slot < 0) {
        return nullptr;
    }
    const ORRecord* result = nullptr;
    int seen = 0;
    table.ForEachRecord([&](const ORRecord* record) {
        const ORField* field = record->GetField(slot);
        // `seen` goes up only when the value matches, since && stops earlier. With n 1 the first
        // match compares 0 and passes, the second compares 1 and is taken.
        if (field && field->Equals(value) && seen++ == n) {
            result = record;
            return false;
        }
        return true;
    });
    return result;
}

const std::uint8_t* ORDatabase::FindRecordByValue(std::string_view table, std::string_view column,
                                                  std::string_view value, int n) const {
    const ORTable* found = FindTable(table);
    // FindNthRecord needs a real table, so the test for null comes before the dereference; a
    // negative n counts as no match.
    const ORRecord* record = found && n >= 0 ? FindNthRecord(*found, column, value, n) : nullptr;
    return record ? record->m_kData.data() : nullptr;
}

const std::uint8_t* ORDatabase::FindRecordByValue(std::string_view table, std::string_view column,
                                                  long long value, int n) const {
    const std::string text = std::to_string(value);
    return FindRecordByValue(table, column, std::string_view(text), n);
}

// The record is chosen by `column` and `value`, but the value returned is that of `target`. As
// with the key lookups, `type` is untouched when the result is null.
const void* ORDatabase::GetFieldByValue(std::string_view target, std::string_view table,
                                        std::string_view column, std::string_view value, int n,
                                        int& type) const {
    const ORTable* found = FindTable(table);
    const ORRecord* record = found && n >= 0 ? FindNthRecord(*found, column, value, n) : nullptr;
    if (!record) {
        return nullptr;
    }
    char padded[kORNameSize];
    PadORName(target, padded);
    const ORField* field = record->FindField(padded);
    if (!field) {
        return nullptr;
    }
    type = field->GetType();
    return field->GetValue();
}

const void* ORDatabase::GetFieldByValue(std::string_view target, std::string_view table,
                                        std::string_view column, long long value, int n,
                                        int& type) const {
    const std::string text = std::to_string(value);
    return GetFieldByValue(target, table, column, std::string_view(text), n, type);
}

int ORDatabase::GetRecordCount(std::string_view table) const {
    const ORTable* found = FindTable(table);
    // -1 sets an unknown table apart from a known one with 0 records.
    return found ? static_cast<int>(found->GetRecordCount()) : -1;
}

int ORDatabase::CountRecordsWithValue(std::string_view table, std::string_view column,
                                      std::string_view value) const {
    const ORTable* found = FindTable(table);
    if (!found) {
        // An unknown table gives -1, while an unknown column in a known table gives 0 below.
        return -1;
    }
    char padded[kORNameSize];
    PadORName(column, padded);
    const int slot = found->FindColumn(padded);
    if (slot < 0) {
        return 0;
    }
    int count = 0;
    found->ForEachRecord([&](const ORRecord* record) {
        const ORField* field = record->GetField(slot);
        if (field && field->Equals(value)) {
            ++count;
        }
        // Goes on after a match too, since the count needs every record.
        return true;
    });
    return count;
}

int ORDatabase::CountRecordsWithValue(std::string_view table, std::string_view column,
                                      long long value) const {
    // The number is compared as decimal text through the same Equals as the text form.
    const std::string text = std::to_string(value);
    return CountRecordsWithValue(table, column, std::string_view(text));
}
