#pragma once
// Table classes whose users read rows through DataRow and which need nothing of their
// own beyond the loader: the class names its table id once.
//
//   class MoverMainTab : public CatalogueTable<MoverMainTab, 186> {};      // by number
//   class MobInfoTab : public CatalogueIdTable<MobInfoTab, 1193> {};       // also by id

#include "data/ITableBase.h"

#include <string_view>

template <class Tab, std::uint32_t TableId> class CatalogueTable : public ITableBase<DataRow, Tab> {
public:
    static constexpr std::uint32_t kTableId = TableId;
    static bool Load(std::string_view path) {
        return ITableBase<DataRow, Tab>::LoadTable(path, TableId);
    }
};

template <class Tab, std::uint32_t TableId>
class CatalogueIdTable : public IIDTableBase<DataRow, Tab> {
public:
    static constexpr std::uint32_t kTableId = TableId;
    static bool Load(std::string_view path) {
        return IIDTableBase<DataRow, Tab>::LoadTable(path, TableId);
    }
};
