#include "tarvo/platform/job_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tarvo::platform {
namespace {

TEST(JobPool, ResultsComeBackByTheirOwnFutures) {
    JobPool pool(4);
    std::vector<std::future<int>> results;
    for (int i = 0; i < 100; ++i) {
        results.push_back(pool.Submit([i] { return i * i; }));
    }
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(results[static_cast<std::size_t>(i)].get(), i * i);
    }
}

TEST(JobPool, AJobsExceptionReachesItsCallerAndTheOthersRun) {
    JobPool pool(2);
    auto failing = pool.Submit([]() -> int { throw std::runtime_error("失败"); });
    auto fine = pool.Submit([owned = std::make_unique<int>(7)] { return *owned; });
    EXPECT_THROW(failing.get(), std::runtime_error);
    EXPECT_EQ(fine.get(), 7);
}

TEST(JobPool, DestroyedPoolWaitsForRunningJobsAndDropsQueuedOnes) {
    std::atomic<int> finished{0};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    std::future<void> running;
    std::future<void> queued;
    {
        // Declared before the pool, so it outlives it: the running job is let
        // go only once the pool is being destroyed.
        std::optional<std::jthread> releaser;
        JobPool pool(1);
        running = pool.Submit([&] {
            started.set_value();
            released.wait();
            ++finished;
        });
        queued = pool.Submit([&] { ++finished; });
        started.get_future().wait();  // the first job holds the only worker
        releaser.emplace([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            release.set_value();
        });
    }
    running.get();
    EXPECT_EQ(finished.load(), 1);
    EXPECT_THROW(queued.get(), std::future_error);
}

}  // namespace
}  // namespace tarvo::platform
