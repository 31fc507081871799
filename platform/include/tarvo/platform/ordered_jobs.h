#pragma once
// Jobs handed to a pool whose results are taken in the order they were handed
// out. A job still pending when its taker leaves (a result taken with an
// exception, a failure of the taker's own) is waited for first, so that
// nothing a job refers to goes before it.
#include <cstddef>
#include <deque>
#include <future>
#include <utility>

#include "tarvo/platform/job_pool.h"

namespace tarvo::platform {

template <class Result>
class OrderedJobs {
  public:
    explicit OrderedJobs(JobPool& pool) : pool_(pool) {}
    OrderedJobs(const OrderedJobs&) = delete;
    OrderedJobs& operator=(const OrderedJobs&) = delete;
    ~OrderedJobs() {
        for (std::future<Result>& job : pending_) {
            if (job.valid()) {
                job.wait();
            }
        }
    }

    template <class Job>
    void Submit(Job job) {
        pending_.push_back(pool_.Submit(std::move(job)));
    }
    std::size_t Pending() const { return pending_.size(); }
    // The result of the first job not yet taken (its exception, if it threw).
    Result TakeFirst() {
        std::future<Result> first = std::move(pending_.front());
        pending_.pop_front();
        return first.get();
    }

  private:
    JobPool& pool_;
    std::deque<std::future<Result>> pending_;
};

}  // namespace tarvo::platform
