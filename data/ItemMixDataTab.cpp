/*
 * Loads key and text pairs into an ordered map of owned strings and serves lookups from it. Load
 * empties the map before reading, so a failed load doesn't bring the earlier texts back.
 */
#include "data/ItemMixDataTab.h"

ItemMixDataTab& ItemMixDataTab::Instance() {
    static ItemMixDataTab table;
    return table;
}

bool ItemMixDataTab::Load(std::string_view path) {
    m_kTexts.clear();
    if (!m_kReader.LoadAndCheck(path, kTableId, kRowSize)) {
        return false;
    }
    for (std::uint32_t i = 0; i < m_kReader.GetRowCount(); ++i) {
        const DataRow row = m_kReader.GetRow(i);
        const auto inserted =
            m_kTexts.emplace(std::string(row.Text(0, 32)), std::string(row.Text(32, 32)));
        if (!inserted.second) {
            return false;
        }
    }
    return true;
}

const char* ItemMixDataTab::Find(std::string_view key) const {
    const auto found = m_kTexts.find(key);
    // The pointer belongs to the map's string and dies with the next Load or Clear.
    return found != m_kTexts.end() ? found->second.c_str() : nullptr;
}

void ItemMixDataTab::Clear() {
    m_kTexts.clear();
    m_kReader.FreeData();
}
