// The demo data tree as the data folder of a fuzz target, for targets whose readers look
// things up in the game tables.

#pragma once

#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "fuzz/FuzzTarget.h"
#include "tools/demodata/DemoData.h"

#include <string>

namespace fuzzing {

// Writes the demo tree into the private data root; with `loadTables`, every start-up
// table is then loaded from it as the client loads them. False when either failed.
inline bool UseDemoData(bool loadTables) {
    std::string error;
    if (!WriteDemoData(PrivateDataRoot().string(), {}, error)) {
        return false;
    }
    platform::PathResolver::Instance().ForgetListings();
    DataFileCheckList::Instance().Reset();
    return !loadTables || LoadDataTables(nullptr);
}

} // namespace fuzzing
