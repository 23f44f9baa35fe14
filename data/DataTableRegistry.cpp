/*
 * Keeps one process-wide stack of release callbacks, filled by registration and unwound from the
 * back.
 */
#include "data/DataTableRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

std::vector<DataTableReleaseFunction>& ReleaseList() {
    // Allocated once and never deleted, so the list still exists when the exit handler runs,
    // whatever the order of static destruction.
    static std::vector<DataTableReleaseFunction>* list =
        new std::vector<DataTableReleaseFunction>();
    return *list;
}

} // namespace

void RegisterDataTableRelease(DataTableReleaseFunction release) {
    static const bool atExit = [] {
        std::atexit(&ReleaseDataTables);
        return true;
    }();
    (void)atExit;
    std::vector<DataTableReleaseFunction>& list = ReleaseList();
    if (std::find(list.begin(), list.end(), release) == list.end()) {
        list.push_back(release);
    }
}

void ReleaseDataTables() {
    std::vector<DataTableReleaseFunction>& list = ReleaseList();
    while (!list.empty()) {
        const DataTableReleaseFunction release = list.back();
        // Popped before the call, so a callback that reaches this list again does not find itself
        // on it.
        list.pop_back();
        release();
    }
}
