#pragma once
// One table of a text-table database: its columns, its records (each a data block with
// one bound field per column) and an optional key index over an index column.

#include "data/ORField.h"
#include "data/ORList.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

class ORRecord {
public:
    static constexpr int kFieldSlots = 128;

    // Back to an empty record (no fields, no data).
    void Reset();
    // The record's field of the column named `name` (20 padded bytes); null when none.
    const ORField* FindField(const char (&name)[kORNameSize]) const;
    // The field of the table's column slot `column` (see ORTable::FindColumn); null when
    // the record has none there (it was read before the column was declared).
    const ORField* GetField(int column) const;

    std::array<std::unique_ptr<ORField>, kFieldSlots> m_apkFields;
    std::vector<std::uint8_t> m_kData;
    int m_iFill = 0;
};

class ORTable {
public:
    static constexpr int kColumnSlots = 128;
    static constexpr std::size_t kInitialRecords = 32;
    static constexpr std::size_t kRecordGrowth = 8;
    // The key index holds fewer than this many keys.
    static constexpr std::size_t kKeyLimit = 1024;

    ORTable() : m_kRecords(kInitialRecords) {}

    // Back to an empty table named `name`.
    void Reset(std::string_view name);

    // The "columntype" list; the error text or null.
    const char* ParseColumnTypes(ORTextReader& reader);
    // The "columnname" list.
    const char* ParseColumnNames(ORTextReader& reader);
    // One "record" (or "recordin") value list.
    const char* ParseRecord(ORTextReader& reader);

    // Builds the key index over the index column `column` (20 padded bytes): false when
    // it would hold no key or 1024 keys or more.
    bool BuildPrimaryKey(const char (&column)[kORNameSize]);
    // The record of the key (20 padded bytes); null without an index or a match.
    const ORRecord* FindByKey(const char (&key)[kORNameSize]) const;

    int GetColumnCount() const;
    // The slot of the first column named `name` (20 padded bytes); -1 when none. Columns
    // fill their slots from the first on and a record binds its fields in the same
    // order, so the slot is also that column's field slot in every record.
    int FindColumn(const char (&name)[kORNameSize]) const;
    std::size_t GetRecordCount() const { return m_kRecords.GetUsedCount(); }
    std::size_t GetRecordCapacity() const { return m_kRecords.GetCapacity(); }
    const ORRecord* GetRecordByOrder(std::size_t n) const;
    template <class F> void ForEachRecord(F&& visit) const { m_kRecords.ForEachItem(visit); }

    char m_acName[kORNameSize] = {};
    int m_iRowSize = 0;
    std::array<std::unique_ptr<ORColumnHeader>, kColumnSlots> m_apkHeaders;

private:
    struct KeyEntry {
        char m_acKey[kORNameSize];
        const ORRecord* m_pkRecord;
    };

    List<ORRecord> m_kRecords;
    std::vector<KeyEntry> m_kKeyIndex;
};
