#include "app/StartupWork.h"

#include "data/DataTableCatalogue.h"

#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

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
