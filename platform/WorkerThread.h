#pragma once
// One thread that runs the jobs handed to it, one after another in the order they came.
// A job's result (or the exception it threw) comes back through the future Post returns.
// The destructor lets the queued jobs finish and joins the thread, so no job outlives the
// object that owns the things it uses.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

namespace platform {

class WorkerThread {
public:
    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Queues `job`; its result arrives through the future.
    template <typename Job> std::future<std::invoke_result_t<Job&>> Post(Job job) {
        using Result = std::invoke_result_t<Job&>;
        // std::function needs a copyable target: the task is shared.
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        std::future<Result> result = task->get_future();
        Enqueue([task] { (*task)(); });
        return result;
    }

    // Waits for every queued job and ends the thread; later posts run on the caller's
    // thread at once. Safe to call twice.
    void Join();

private:
    void Enqueue(std::function<void()> job);
    void Run();

    std::mutex m_kMutex;
    std::condition_variable m_kWake;
    std::deque<std::function<void()>> m_kJobs;
    bool m_bClosing = false;
    std::thread m_kThread;
};

} // namespace platform
