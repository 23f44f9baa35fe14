/*
 * Builds a table from text lines and finds its records by key, by order or by column name. Column
 * types come first, since they create the headers that the names are written into and that each
 * record follows to lay out its data. Fields point at the table's headers and into their own
 * record's data block, so headers must outlive the use of the fields. Records come from a pool and
 * return to it on reset or on a failed read. The key index is a separate snapshot that holds
 * pointers to records and does not follow later additions.
 */
#include "data/ORTable.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Keys are ordered as five little-endian signed 32-bit words, word by word, larger first.
int CompareKeys(const char* a, const char* b) {
    // This is not alphabetical order. On a little-endian machine "ab" loads as 0x6261 and "b" as
    // 0x62, so "ab" sorts before "b". The sort and the search must both use this function, or
    // lookups miss.
    for (int word = 0; word < 5; ++word) {
        std::int32_t x;
        std::int32_t y;
        std::memcpy(&x, a + 4 * word, 4);
        std::memcpy(&y, b + 4 * word, 4);
        if (x != y) {
            return x > y ? -1 : 1;
        }
    }
    return 0;
}

} // namespace

void ORRecord::Reset() {
    // The fields go first because they hold raw pointers into m_kData.
    for (auto& field : m_apkFields) {
        field.reset();
    }
    m_kData.clear();
    m_iFill = 0;
}

const ORField* ORRecord::FindField(const char (&name)[kORNameSize]) const {
    // Fields fill their slots from the first on: the first empty slot ends them.
    for (const auto& field : m_apkFields) {
        if (!field) {
            break;
        }
        if (std::memcmp(field->GetHeader()->m_acName, name, kORNameSize) == 0) {
            return field.get();
        }
    }
    return nullptr;
}

const ORField* ORRecord::GetField(int column) const {
    if (column < 0 || column >= kFieldSlots) {
        return nullptr;
    }
    return m_apkFields[static_cast<std::size_t>(column)].get();
}

void ORTable::Reset(std::string_view name) {
    PadORName(name, m_acName);
    m_iRowSize = 0;
    for (auto& header : m_apkHeaders) {
        header.reset();
    }
    // Release keeps the record objects for reuse, so the pool's capacity stays as it was.
    // Releasing during the walk works because ForEach fetches the next node before it visits the
    // current one.
    ListEraser<ORRecord> eraser(m_kRecords);
    m_kRecords.ForEach(eraser);
    // The entries point at records that have just gone back to the pool.
    m_kKeyIndex.clear();
}

int ORTable::FindColumn(const char (&name)[kORNameSize]) const {
    for (std::size_t slot = 0; slot < m_apkHeaders.size() && m_apkHeaders[slot]; ++slot) {
        if (std::memcmp(m_apkHeaders[slot]->m_acName, name, kORNameSize) == 0) {
            return static_cast<int>(slot);
        }
    }
    return -1;
}

int ORTable::GetColumnCount() const {
    int count = 0;
    for (const auto& header : m_apkHeaders) {
        if (header) {
            ++count;
        }
    }
    return count;
}

const char* ORTable::ParseColumnTypes(ORTextReader& reader) {
    // A later "columntype" adds columns: the row size is always the sum of all of them.
    int added = 0;
    std::string name;
    for (;;) {
        const ORTextReader::Token token = reader.ReadToken(name);
        if (token == ORTextReader::Token::Invalid) {
            return "Invalid character";
        }
        if (token == ORTextReader::Token::None) {
            break;
        }
        const int type = FindORColumnType(name);
        if (type == 0) {
            return "Undefined column type";
        }
        // Taking the first empty slot keeps the columns contiguous, which FindColumn relies on
        // when it stops at an empty slot.
        auto slot = std::find(m_apkHeaders.begin(), m_apkHeaders.end(), nullptr);
        if (slot == m_apkHeaders.end()) {
            return "Too many columns or memory leak";
        }
        std::unique_ptr<ORColumnHeader> header = CreateORColumnHeader(type);
        // This must directly follow ReadToken, while the reader still stands at the opening brace,
        // and must precede the size sum, since a string column has size 0 until now.
        if (const char* error = header->ReadParameters(reader)) {
            return error;
        }
        // Index, byte and string[16] add up to 20 + 1 + 16 = 37. With 128 columns of at most 65536
        // bytes the sum stays within 8388608.
        m_iRowSize += header->m_iSize;
        *slot = std::move(header);
        ++added;
    }
    return added == 0 ? "At least one column needed" : nullptr;
}

const char* ORTable::ParseColumnNames(ORTextReader& reader) {
    std::string name;
    // Naming starts again at the first column each time, so a list that follows added columns must
    // repeat the earlier names too.
    for (auto& header : m_apkHeaders) {
        if (!header) {
            continue;
        }
        const ORTextReader::Token token = reader.ReadToken(name);
        if (token == ORTextReader::Token::Invalid) {
            return "Invalid character";
        }
        if (token == ORTextReader::Token::None) {
            return "Column type-name mismatch";
        }
        PadORName(name, header->m_acName);
    }
    return reader.AtEnd() ? nullptr : "Extra data exist";
}

const char* ORTable::ParseRecord(ORTextReader& reader) {
    ORRecord* record = m_kRecords.Take();
    if (!record) {
        if (!m_kRecords.Grow(kRecordGrowth)) {
            return "Too many records";
        }
        record = m_kRecords.Take();
        if (!record) {
            return "Record alloc error after list enlargement";
        }
    }
    // A record taken from the pool may still hold the fields and data of an earlier use.
    record->Reset();
    // The block gets its full size before any field is bound. Resizing it later could move the
    // bytes and leave the bound pointers dangling.
    record->m_kData.assign(static_cast<std::size_t>(m_iRowSize), 0);
    const char* error = nullptr;
    std::size_t slot = 0;
    for (const auto& header : m_apkHeaders) {
        if (!header) {
            continue;
        }
        if (slot >= record->m_apkFields.size()) {
            error = "Cannot alloc field memory";
            break;
        }
        std::unique_ptr<ORField> field = CreateORField(*header);
        // Bind returns the column size, so m_iFill is the offset of the next field: index, word
        // and byte land at 0, 20 and 22.
        record->m_iFill += field->Bind(record->m_kData.data() + record->m_iFill);
        error = field->Read(reader);
        record->m_apkFields[slot++] = std::move(field);
        if (error) {
            break;
        }
    }
    if (!error && !reader.AtEnd()) {
        error = "Extra data exist";
    }
    if (error) {
        // A record that failed is not kept half read.
        record->Reset();
        m_kRecords.Release(record);
    }
    return error;
}

bool ORTable::BuildPrimaryKey(const char (&column)[kORNameSize]) {
    // The old index is dropped first, so a failed build leaves the table without one.
    m_kKeyIndex.clear();
    std::vector<KeyEntry> keys;
    m_kRecords.ForEachItem([&](const ORRecord* record) {
        for (const auto& field : record->m_apkFields) {
            // The walk stops once 1024 keys are collected, and that count is refused below, so
            // 1023 is the largest index.
            if (keys.size() >= kKeyLimit) {
                return false;
            }
            if (field && field->GetType() == kORColumnIndex &&
                std::memcmp(field->GetHeader()->m_acName, column, kORNameSize) == 0) {
                KeyEntry entry;
                std::memcpy(entry.m_acKey, field->GetValue(), kORNameSize);
                entry.m_pkRecord = record;
                keys.push_back(entry);
            }
        }
        return true;
    });
    if (keys.empty() || keys.size() >= kKeyLimit) {
        return false;
    }
    // Stability keeps equal keys in the order their records were read. Since FindByKey searches
    // for the lower bound, the earliest record wins among duplicates.
    std::stable_sort(keys.begin(), keys.end(), [](const KeyEntry& a, const KeyEntry& b) {
        return CompareKeys(a.m_acKey, b.m_acKey) < 0;
    });
    m_kKeyIndex = std::move(keys);
    return true;
}

const ORRecord* ORTable::FindByKey(const char (&key)[kORNameSize]) const {
    const auto found = std::lower_bound(
        m_kKeyIndex.begin(), m_kKeyIndex.end(), key,
        [](const KeyEntry& entry, const char* k) { return CompareKeys(entry.m_acKey, k) < 0; });
    if (found == m_kKeyIndex.end() || CompareKeys(found->m_acKey, key) != 0) {
        return nullptr;
    }
    return found->m_pkRecord;
}

const ORRecord* ORTable::GetRecordByOrder(std::size_t n) const {
    const ORRecord* result = nullptr;
    std::size_t index = 0;
    // The walk follows the used ring from its start, so n counts from 0 and the cost grows with n.
    // When n is past the last record the result stays null.
    m_kRecords.ForEachItem([&](const ORRecord* record) {
        if (index++ == n) {
            result = record;
            return false;
        }
        return true;
    });
    return result;
}
