#pragma once
// Start-up work that needs no OpenGL, begun on a worker thread before the application
// makes its window and loads the OpenGL driver (the longest wait of the start-up, on the
// main thread), for the later steps that use it:
// the data tables' files read, unscrambled and digested (the "data tables" step); then the
// heap's reserve faulted in, which the steps after the driver's loading fill.
// The step takes the result, waiting for the worker when it is not done yet; when nothing
// was begun for it (or it did not succeed) the step does the work itself, as it always
// did, so what the program reads, reports and fails stays the same and stays at its step.
// End (or the destructor) joins the worker and drops whatever no step took; the process
// entry calls it on every path before the engine shuts down.

#include "data/PreparedTableFiles.h"
#include "platform/WorkerThread.h"

#include <future>
#include <memory>

class StartupWork {
public:
    StartupWork() = default;
    ~StartupWork();
    StartupWork(const StartupWork&) = delete;
    StartupWork& operator=(const StartupWork&) = delete;

    // Starts the worker on the table files; the data root must be set by then. Once.
    void Begin();
    bool HasBegun() const { return m_pkWorker != nullptr; }

    // The table files read ahead; null when that was not begun (or already taken).
    std::unique_ptr<PreparedTableFiles> TakeTableFiles();

    // Joins the worker and drops the results no step took. Safe to call twice.
    void End();

private:
    std::unique_ptr<platform::WorkerThread> m_pkWorker;
    std::future<std::unique_ptr<PreparedTableFiles>> m_kTableFiles;
};
