#pragma once
// Start-up work that needs no OpenGL, begun on a worker thread before the application
// makes its window and loads the OpenGL driver (the longest wait of the start-up, on the
// main thread), for the later steps that use it:
//   - the data tables' files read, unscrambled and digested (the "data tables" step),
//   - the sound device opened (the "sound" step).
// A step takes its result, waiting for the worker when it is not done yet; when nothing
// was begun for it (or it did not succeed) the step does the work itself, as it always
// did, so what the program reads, reports and fails stays the same and stays at its step.
// End (or the destructor) joins the worker and drops whatever no step took; the process
// entry calls it on every path before the engine shuts down.

#include "data/PreparedTableFiles.h"
#include "platform/AudioBackend.h"
#include "platform/WorkerThread.h"

#include <functional>
#include <future>
#include <memory>

class StartupWork {
public:
    // What Begin queues, in this order.
    struct Jobs {
        bool m_bTableFiles = true;
        // Skipped when a sound back end is already in place (a test's own).
        bool m_bAudioDevice = true;
    };
    // How the sound device is opened (tests replace it); the OpenAL one by default.
    using AudioStarter = std::function<std::unique_ptr<platform::AudioBackend>()>;

    StartupWork() = default;
    ~StartupWork();
    StartupWork(const StartupWork&) = delete;
    StartupWork& operator=(const StartupWork&) = delete;

    // Starts the worker with the jobs; the data root must be set by then. Once.
    void Begin(const Jobs& jobs, AudioStarter audio = platform::StartOpenAlAudioBackend);
    bool HasBegun() const { return m_pkWorker != nullptr; }

    // The table files read ahead; null when that was not begun (or already taken).
    std::unique_ptr<PreparedTableFiles> TakeTableFiles();
    // The opened sound device; null when that was not begun, already taken, or the device
    // did not open.
    std::unique_ptr<platform::AudioBackend> TakeAudioBackend();

    // Joins the worker and drops the results no step took. Safe to call twice.
    void End();

private:
    std::unique_ptr<platform::WorkerThread> m_pkWorker;
    std::future<std::unique_ptr<PreparedTableFiles>> m_kTableFiles;
    std::future<std::unique_ptr<platform::AudioBackend>> m_kAudioBackend;
};
