/*
 * Answers row lookups in the two item tables by id and, through a separate map, by index name, and
 * sorts item rows into weapon stances. The name map is filled by BuildItemNameIndex from the
 * loaded ItemInfo table and holds row views, so it must be emptied whenever that table's rows go.
 * Missing tables and unknown names give an empty row, which the class and stance tests answer with
 * false before reading a field.
 */
#include "data/ItemInfoTab.h"

#include "data/DataTableRegistry.h"

#include <string>
#include <unordered_map>

namespace {

// Never destroyed: the tables' release at exit clears it, and that release may run after
// the statics made later than its registration are gone.
std::unordered_map<std::string, ItemInfo>& NameIndex() {
    static auto* index = new std::unordered_map<std::string, ItemInfo>();
    return *index;
}

bool KindIsOneOf(std::uint32_t kind, std::initializer_list<std::uint32_t> kinds) {
    for (std::uint32_t k : kinds) {
        if (k == kind) {
            return true;
        }
    }
    return false;
}

} // namespace

void ItemInfoTab::ClearIndex() {
    // The id index of the base and the name index are dropped together, so neither lookup can
    // reach a row of the old table.
    IIDTableBase::ClearIndex();
    ClearItemNameIndex();
}

ItemInfo GetItemInfo(std::uint16_t id) {
    const ItemInfoTab* table = ItemInfoTab::GetInstance();
    return table ? table->GetRowById(id) : ItemInfo();
}

ItemViewInfo GetItemViewInfo(std::uint16_t id) {
    const ItemViewInfoTab* table = ItemViewInfoTab::GetInstance();
    return table ? table->GetRowById(id) : ItemViewInfo();
}

void BuildItemNameIndex() {
    auto& index = NameIndex();
    index.clear();
    const ItemInfoTab* table = ItemInfoTab::GetInstance();
    if (!table) {
        return;
    }
    // The index points into the table's rows: it goes when the tables are released (before
    // the table, registered after it), or a later lookup would read released rows.
    RegisterDataTableRelease(&ClearItemNameIndex);
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const ItemInfo row = table->GetRow(i);
        // emplace leaves an existing key alone, so of two rows sharing an index name the one with
        // the lower row number is found.
        index.emplace(std::string(row.GetIndexName()), row);
    }
}

ItemInfo GetItemInfoByName(std::string_view name) {
    if (name.empty()) {
        return ItemInfo();
    }
    const auto& index = NameIndex();
    const auto found = index.find(std::string(name));
    return found == index.end() ? ItemInfo() : found->second;
}

void ClearItemNameIndex() {
    NameIndex().clear();
}

bool IsHandItemClass(const ItemInfo& row) {
    return row && KindIsOneOf(row.GetItemClass(), {5, 7, 26, 37});
}

bool IsWeaponStance10(const ItemInfo& row) {
    // Style and kind together keep the stances apart: at most one of these predicates holds for a
    // row. Kind 1 gives stance 10 with style 0 and stance 20 otherwise; kind 4 gives 10 with style
    // 0 and 70 otherwise. Kinds 16, 17, 19 and 21 with style 0 match none.
    return row && row.GetWeaponStyle() == 0 &&
           KindIsOneOf(row.GetWeaponKind(), {1, 4, 5, 6, 7, 8, 9, 13});
}
bool IsWeaponStance20(const ItemInfo& row) {
    return row && row.GetWeaponStyle() != 0 &&
           KindIsOneOf(row.GetWeaponKind(), {1, 5, 6, 7, 8, 9, 13, 17, 19, 21});
}
bool IsWeaponStance30(const ItemInfo& row) {
    return row && row.GetWeaponKind() == 2;
}
bool IsWeaponStance40(const ItemInfo& row) {
    return row && row.GetWeaponKind() == 10;
}
bool IsWeaponStance50(const ItemInfo&) {
    return false;
}
bool IsWeaponStance60(const ItemInfo& row) {
    return row && KindIsOneOf(row.GetWeaponKind(), {3, 11});
}
bool IsWeaponStance70(const ItemInfo& row) {
    return row && row.GetWeaponStyle() != 0 && row.GetWeaponKind() == 4;
}
bool IsWeaponStance80(const ItemInfo& row) {
    return row && row.GetWeaponStyle() != 0 && row.GetWeaponKind() == 16;
}
bool IsWeaponStance90(const ItemInfo& row) {
    return row && row.GetWeaponKind() == 18;
}

int IsItemViewInfoIdValid(std::uint16_t id) {
    const ItemViewInfoTab* table = ItemViewInfoTab::GetInstance();
    if (table) {
        static_cast<void>(table->IsValidId(id));
    }
    return 0;
}
