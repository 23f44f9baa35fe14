#include "gameapp/StartupWork.h"

#include "data/DataTableCatalogue.h"
#include "platform/MemoryPolicy.h"

#include <cstddef>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Most of the heap the start-up fills by its first frame (about 40 MB on the demo data;
// what the driver's loading fills comes first and is in use already).
constexpr std::size_t kStartupHeapBytes = 32u * 1024 * 1024;

// A result when its job was queued; an empty one otherwise. A job that threw leaves
// nothing: its step does the work itself and meets the trouble there.
template <typename T> T TakeResult(std::future<T>& result) {
    if (!result.valid()) {
        return T();
    }
    try {
        return result.get();
    } catch (...) {
        return T();
    }
}

} // namespace

StartupWork::~StartupWork() {
    End();
}

void StartupWork::Begin() {
    if (m_pkWorker) {
        return;
    }
    try {
        m_pkWorker = std::make_unique<platform::WorkerThread>();
    } catch (const std::system_error&) {
        // No thread to be had: nothing is begun, and every step does its own work.
        return;
    }
    m_kTableFiles = m_pkWorker->Post([] {
        auto files = std::make_unique<PreparedTableFiles>();
        const std::vector<std::string> paths = GetDataTableFilePaths();
        files->Prepare(paths);
        return files;
    });
    // Then the heap the later steps fill, so that their first touches of it do not wait for
    // the system. (After the table files: begun at once, it slowed the driver's loading.)
    m_pkWorker->Post([] { platform::PrefaultHeapReserve(kStartupHeapBytes); });
}

std::unique_ptr<PreparedTableFiles> StartupWork::TakeTableFiles() {
    return TakeResult(m_kTableFiles);
}

void StartupWork::End() {
    if (m_pkWorker) {
        m_pkWorker->Join();
    }
    // The worker is done: what it made and no step took goes now, before the engine shuts
    // down.
    TakeTableFiles();
    m_pkWorker.reset();
}
