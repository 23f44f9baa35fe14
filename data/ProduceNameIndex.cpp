/*
 * Builds a map from item name to the production kinds that use it. Building adds to what is there,
 * so a rebuild from scratch needs ClearProduceNameIndex first.
 */
#include "data/ProduceNameIndex.h"

namespace {

std::unordered_map<std::string, ProduceNameRecord>& Index() {
    // Created on first use, so it is ready even for a call during static initialization.
    static std::unordered_map<std::string, ProduceNameRecord> index;
    return index;
}

} // namespace

void BuildProduceNameIndex() {
    const ProduceInfoTable* table = ProduceInfoTable::GetInstance();
    if (!table) {
        return;
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const ProduceInfo row = table->GetRow(i);
        if (!row) {
            continue;
        }
        const std::uint32_t kind = row.GetKind();
        for (int k = 0; k < ProduceInfo::kNameCount; ++k) {
            AddProduceName(row.GetItemName(k), kind);
        }
    }
}

void AddProduceName(std::string_view name, std::uint32_t kind) {
    if (name == "-") {
        return;
    }
    // An existing record is kept, so kinds accumulate: a name added with kinds 1 and 4 ends with
    // both flags set.
    auto [entry, added] = Index().try_emplace(std::string(name));
    if (added) {
        entry->second.m_kName = std::string(name);
    }
    if (kind < ProduceNameRecord::kKindCount) {
        entry->second.m_aucKinds[kind] = 1;
    }
}

const ProduceNameRecord* FindProduceName(std::string_view name) {
    const auto found = Index().find(std::string(name));
    // The pointer survives later additions, as unordered_map does not move its elements, but not a
    // clear.
    return found != Index().end() ? &found->second : nullptr;
}

void ClearProduceNameIndex() {
    Index().clear();
}
