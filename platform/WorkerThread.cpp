/*
 * Enqueue appends a job under the mutex and wakes Run, which takes jobs from the front and runs
 * each with the mutex released, so a running job can post another. Join sets the closing flag,
 * after which Enqueue runs jobs on the caller's thread.
 */
#include "platform/WorkerThread.h"

namespace platform {

// The thread is the last member, so the mutex, condition and queue exist before Run touches them.
WorkerThread::WorkerThread() : m_kThread([this] { Run(); }) {}

WorkerThread::~WorkerThread() {
    Join();
}

void WorkerThread::Join() {
    {
        const std::lock_guard<std::mutex> lock(m_kMutex);
        m_bClosing = true;
    }
    m_kWake.notify_one();
    if (m_kThread.joinable()) {
        m_kThread.join();
    }
}

void WorkerThread::Enqueue(std::function<void()> job) {
    {
        const std::lock_guard<std::mutex> lock(m_kMutex);
        if (!m_bClosing) {
            m_kJobs.push_back(std::move(job));
            m_kWake.notify_one();
            return;
        }
    }
    // The thread is gone (or going): the caller does the job itself.
    job();
}

void WorkerThread::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_kMutex);
            m_kWake.wait(lock, [this] { return m_bClosing || !m_kJobs.empty(); });
            // An empty queue here means closing; jobs queued before Join still run first.
            if (m_kJobs.empty()) {
                return;
            }
            job = std::move(m_kJobs.front());
            m_kJobs.pop_front();
        }
        job();
    }
}

} // namespace platform
