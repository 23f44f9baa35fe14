#pragma once
// "ItemViewDummy.zrn" and its index by item name: the row's first field is a 32-byte item
// name and the byte at row offset 32 a flag that must be 0 or 1. The character model
// assembly looks up a name's rows, in file order.

#include "data/ITableBase.h"

#include <string>
#include <unordered_map>
#include <vector>

class ItemViewDummy : public DataRow {
public:
    using DataRow::DataRow;
    std::string_view GetItemName() const { return Text(0, 32); }
    std::uint8_t GetFlag() const { return U8(32); }
};

class ItemViewDummyTab : public ITableBase<ItemViewDummy, ItemViewDummyTab> {
public:
    static constexpr std::uint32_t kTableId = 334;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
};

class ItemViewDummyIndex {
public:
    static ItemViewDummyIndex& Instance();

    // Rebuilds the index from the loaded table; false when a flag is neither 0 nor 1.
    bool Build(const ItemViewDummyTab& table);
    // The rows of the item name in file order; null when the name has none.
    const std::vector<ItemViewDummy>* Find(std::string_view name) const;
    void Clear() { m_kRows.clear(); }
    std::size_t GetNameCount() const { return m_kRows.size(); }

private:
    std::unordered_map<std::string, std::vector<ItemViewDummy>> m_kRows;
};

// The start-up step: loads ItemViewDummyTab (table id 334), then builds the name index.
bool LoadItemViewDummy(std::string_view path);
