/*
 * Groups the item view rows by item name in one shared map. Loading clears the map, reads the
 * table and then builds the groups, so a failed table load leaves no names to find.
 */
#include "data/ItemViewDummyIndex.h"

ItemViewDummyIndex& ItemViewDummyIndex::Instance() {
    static ItemViewDummyIndex index;
    return index;
}

bool ItemViewDummyIndex::Build(const ItemViewDummyTab& table) {
    m_kRows.clear();
    for (std::uint32_t i = 0; i < table.GetRowCount(); ++i) {
        const ItemViewDummy row = table.GetRow(i);
        if (!row) {
            continue;
        }
        if (row.GetFlag() > 1) {
            return false;
        }
        // The first row of a name creates its list; appending in row order keeps file order.
        m_kRows[std::string(row.GetItemName())].push_back(row);
    }
    return true;
}

const std::vector<ItemViewDummy>* ItemViewDummyIndex::Find(std::string_view name) const {
    const auto found = m_kRows.find(std::string(name));
    // Points into the map, so the next Clear or Build invalidates it.
    return found != m_kRows.end() ? &found->second : nullptr;
}

bool LoadItemViewDummy(std::string_view path) {
    // The rows of an earlier load go with the reader's data.
    ItemViewDummyIndex::Instance().Clear();
    if (!ItemViewDummyTab::Load(path)) {
        return false;
    }
    return ItemViewDummyIndex::Instance().Build(*ItemViewDummyTab::GetInstance());
}
