/*
 * Finds a minimon kind by scanning the table's rows for an item name.
 */
#include "data/ItemTables.h"

namespace {

constexpr std::size_t kMinimonNameSize = 32;
constexpr std::size_t kMinimonKind = 36;

} // namespace

std::uint32_t FindMinimonKind(std::string_view kItemName) {
    const MinimonInfoTable* pkTable = MinimonInfoTable::GetInstance();
    if (!pkTable || kItemName.empty()) {
        return 0;
    }
    for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        if (kRow.Text(0, kMinimonNameSize) == kItemName) {
            // The first row with the name decides: if its kind field is not there, the result is 0
            // and no later row is tried.
            return kRow.Has(kMinimonKind, 4) ? kRow.U32(kMinimonKind) : 0;
        }
    }
    return 0;
}
