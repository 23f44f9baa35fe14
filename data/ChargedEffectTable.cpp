/*
 * Searches the charged effect table and keeps the active effects in one list shared by the whole
 * program. A record holds only an effect id, so its kind and value are looked up in the table at
 * each query. Without a table the list still fills, but queries by kind match nothing. Dates are
 * stored and not compared here: a record counts until its key is removed or the list is cleared.
 */
#include "data/ChargedEffectTable.h"

namespace {

std::vector<ChargedEffectRecord>& ActiveEffects() {
    static std::vector<ChargedEffectRecord> effects;
    return effects;
}

} // namespace

ChargedEffectInfo FindChargedEffectByName(std::string_view name) {
    const ChargedEffectTable* table = ChargedEffectTable::GetInstance();
    if (!table || name.empty()) {
        return {};
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const ChargedEffectInfo row = table->GetRow(i);
        if (row.Has(2, 1) && row.GetIndexName() == name) {
            return row;
        }
    }
    return {};
}

ChargedEffectInfo FindChargedEffect(std::uint16_t id) {
    const ChargedEffectTable* table = ChargedEffectTable::GetInstance();
    if (!table) {
        return {};
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const ChargedEffectInfo row = table->GetRow(i);
        if (row.Has(0, 2) && row.GetId() == id) {
            return row;
        }
    }
    return {};
}

std::uint32_t GetChargedEffectTableRowCount() {
    const ChargedEffectTable* table = ChargedEffectTable::GetInstance();
    return table ? table->GetRowCount() : 0;
}

bool ChargedEffectRecord::Read(const std::uint8_t* bytes, std::size_t size,
                               ChargedEffectRecord& record) {
    if (!bytes || size < kWireSize) {
        return false;
    }
    // The fields are packed without gaps at offsets 0, 4, 6 and 10; bytes after the first 14 are
    // ignored.
    const DataRow view(bytes, static_cast<std::uint32_t>(kWireSize));
    record.m_uiKey = view.U32(0);
    record.m_usEffectId = view.U16(4);
    record.m_uiStart = view.U32(6);
    record.m_uiEnd = view.U32(10);
    return true;
}

bool AddChargedEffect(const std::uint8_t* bytes, std::size_t size) {
    ChargedEffectRecord record;
    if (!ChargedEffectRecord::Read(bytes, size, record)) {
        return false;
    }
    AddChargedEffect(record);
    return true;
}

// Keys are not compared on adding, so one key can be listed twice; RemoveChargedEffect then drops
// both.
void AddChargedEffect(const ChargedEffectRecord& record) {
    ActiveEffects().push_back(record);
}

void RemoveChargedEffect(std::uint32_t key) {
    auto& effects = ActiveEffects();
    std::erase_if(effects, [key](const ChargedEffectRecord& r) { return r.m_uiKey == key; });
}

void ClearChargedEffects() {
    ActiveEffects().clear();
}

const std::vector<ChargedEffectRecord>& GetChargedEffectList() {
    return ActiveEffects();
}

bool HasChargedEffect(std::uint32_t kind) {
    for (const ChargedEffectRecord& record : ActiveEffects()) {
        const ChargedEffectInfo row = FindChargedEffect(record.m_usEffectId);
        if (row && row.GetEffectKind() == kind) {
            return true;
        }
    }
    return false;
}

bool GetChargedEffectValue(std::uint32_t kind, std::uint32_t* sum) {
    std::uint32_t total = 0;
    bool matched = false;
    for (const ChargedEffectRecord& record : ActiveEffects()) {
        const ChargedEffectInfo row = FindChargedEffect(record.m_usEffectId);
        if (row && row.GetEffectKind() == kind) {
            // Each record adds its own value, even when several share an effect id: two records of
            // a row with value 2 give 4.
            total += row.GetValue();
            matched = true;
        }
    }
    // A null `sum` is allowed for callers that need only the match result.
    if (sum) {
        *sum = total;
    }
    return matched;
}
