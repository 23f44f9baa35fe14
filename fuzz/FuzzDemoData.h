// The demo data tree as the data folder of a fuzz target, for targets whose readers look
// things up in the game tables.

#pragma once

#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "fuzz/FuzzTarget.h"
#include "tools/demodata/DemoData.h"

#include <vector>

namespace fuzzing {

// Writes the demo tree into the private data root and returns its files; with
// `loadTables`, every start-up table is then loaded from it as the client loads them.
// `loaded` tells whether that worked.
inline std::vector<DemoFile> UseDemoData(bool loadTables, bool& loaded) {
    std::vector<DemoFile> files = BuildDemoData();
    for (const DemoFile& file : files) {
        WriteFile(PrivateDataRoot() / file.m_kPath, file.m_kBytes.data(), file.m_kBytes.size());
    }
    DataFileCheckList::Instance().Reset();
    loaded = !loadTables || LoadDataTables(nullptr);
    return files;
}

} // namespace fuzzing
