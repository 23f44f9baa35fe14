// The worker thread: jobs run away from the caller's thread in the order they came, their
// results and exceptions come back through the futures, Join waits for every queued job,
// and a job posted after Join runs on the caller's thread instead of being lost.

#include "platform/WorkerThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(WorkerThreadTest, RunsJobsInOrderOnItsOwnThreadAndHandsBackResults) {
    std::vector<int> order; // touched by the worker only, read after Join
    std::thread::id ran;
    std::future<std::string> text;
    std::future<int> failed;
    std::future<void> last;
    {
        platform::WorkerThread worker;
        // The first job holds the worker, so that the others are queued behind it.
        worker.Post([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ran = std::this_thread::get_id();
            order.push_back(1);
        });
        text = worker.Post([&] {
            order.push_back(2);
            return std::string("table bytes");
        });
        failed = worker.Post([&]() -> int {
            order.push_back(3);
            throw std::runtime_error("no device");
        });
        last = worker.Post([&] { order.push_back(4); });
        worker.Join();
        EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4})) << "Join waited for every job";
        worker.Join(); // a second Join is harmless
    }
    EXPECT_NE(ran, std::this_thread::get_id());
    EXPECT_EQ(text.get(), "table bytes");
    EXPECT_THROW(failed.get(), std::runtime_error);
    EXPECT_NO_THROW(last.get());
}

TEST(WorkerThreadTest, TheDestructorFinishesQueuedJobsAndLatePostsRunAtOnce) {
    int done = 0;
    std::future<int> queued;
    {
        platform::WorkerThread worker;
        worker.Post([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
        queued = worker.Post([&done] { return ++done; });
    }
    EXPECT_EQ(queued.get(), 1) << "not dropped by the destructor";

    platform::WorkerThread worker;
    worker.Join();
    std::thread::id ran;
    std::future<int> late = worker.Post([&ran] {
        ran = std::this_thread::get_id();
        return 7;
    });
    EXPECT_EQ(late.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(late.get(), 7);
    EXPECT_EQ(ran, std::this_thread::get_id());
}

} // namespace
