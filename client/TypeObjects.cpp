// The type objects of every class that takes part in the kind tests, with the direct
// base of each. The classes that exist in the program answer with their own type
// object; for the classes not built yet the table holds one here, so that the tree is
// whole (a class, once built, takes its object over and its row points to it).

#include "client/TypeObjects.h"

#include "client/TypeObjectRows.h"

#include <vector>

std::span<const TypeObjectRow> GetTypeObjectTable() {
    // Joined once; the rows themselves are constant.
    static const std::vector<TypeObjectRow> rows = [] {
        std::vector<TypeObjectRow> joined;
        for (const std::span<const TypeObjectRow> part :
             {TypeObjectRowsEngine(), TypeObjectRowsAnimation(), TypeObjectRowsEffects()}) {
            joined.insert(joined.end(), part.begin(), part.end());
        }
        return joined;
    }();
    return rows;
}

const NiRTTI* FindTypeObject(std::string_view name) {
    for (const TypeObjectRow& row : GetTypeObjectTable()) {
        if (name == row.m_pcName) {
            return row.m_pkType;
        }
    }
    return nullptr;
}
