// The demo data tree as the data folder of a fuzz target, for targets whose readers look
// things up in the game tables.

#pragma once

#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "fuzz/FuzzTarget.h"
#include "tests/support/DemoDataCopy.h"
#include "tools/demodata/DemoData.h"

#include <string>
#include <vector>

namespace fuzzing {

// Writes the demo tree into the private data root and returns its files; with
// `loadTables`, every start-up table is then loaded from it as the client loads them.
// `loaded` tells whether that worked. Among the tests (the corpus replay) the tree the
// build wrote is read and copied (CLIENT_DEMO_TREE): building it under the sanitizers
// cost each such target most of its replay. A fuzzing run of its own builds it.
inline std::vector<DemoFile> UseDemoData(bool loadTables, bool& loaded) {
    std::vector<DemoFile> files = DemoDataFiles();
    std::string error;
    if (!WriteDemoDataCopy(PrivateDataRoot().string(), error)) {
        loaded = false;
        return files;
    }
    DataFileCheckList::Instance().Reset();
    loaded = !loadTables || LoadDataTables(nullptr);
    return files;
}

} // namespace fuzzing
