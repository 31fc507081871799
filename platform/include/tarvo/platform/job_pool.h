#pragma once
// A fixed set of worker threads that run submitted jobs in the order they were
// submitted. Each job's result (or exception) comes back through its future,
// so a caller can hand out work ahead and collect it in its own order.
// Destroying the pool drops the jobs not yet started (their futures report a
// broken promise) and waits for the running ones. A job object (and what it
// captured) lives on in its future's shared state until that future goes,
// usually on the thread that collects it; a job that should let go of its
// input sooner moves it out when it runs.
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarvo::platform {

// The worker count a pool takes when asked for 0: the hardware's threads.
unsigned DefaultWorkerCount();

class JobPool {
  public:
    // `workers` threads (0: DefaultWorkerCount()); at least one.
    explicit JobPool(unsigned workers = 0);
    ~JobPool();
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    unsigned WorkerCount() const { return static_cast<unsigned>(threads_.size()); }

    template <class Job>
    std::future<std::invoke_result_t<Job&>> Submit(Job job) {
        std::packaged_task<std::invoke_result_t<Job&>()> task(std::move(job));
        auto result = task.get_future();
        Push(std::packaged_task<void()>([task = std::move(task)]() mutable { task(); }));
        return result;
    }

  private:
    void Push(std::packaged_task<void()> job);
    void Work();

    // A plain flag under the mutex rather than the threads' stop tokens: the
    // stop-token wait of the Windows build's runtime was seen to hang now and
    // then when a stop met a waking worker.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::deque<std::packaged_task<void()>> queue_;
    std::vector<std::jthread> threads_;  // last member: joined first
};

}  // namespace tarvo::platform
