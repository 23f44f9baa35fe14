/*
 * Hands out one function-local static table, constructed on the first call.
 */
#include "data/ItemTable.h"

ItemTable& ItemTable::Instance() {
    static ItemTable s_kTable;
    return s_kTable;
}
