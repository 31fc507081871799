#include "tarvo/platform/job_pool.h"

#include <algorithm>

namespace tarvo::platform {

unsigned DefaultWorkerCount() {
    return std::max(1u, std::thread::hardware_concurrency());
}

JobPool::JobPool(unsigned workers) {
    const unsigned count = workers == 0 ? DefaultWorkerCount() : workers;
    threads_.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        threads_.emplace_back([this] { Work(); });
    }
}

JobPool::~JobPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    threads_.clear();  // joins; the jobs still queued go with `queue_`
}

void JobPool::Push(std::packaged_task<void()> job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void JobPool::Work() {
    for (;;) {
        std::packaged_task<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;  // what is still queued is dropped with the pool
            }
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job();  // a job's exception lands in its future
    }
}

}  // namespace tarvo::platform
