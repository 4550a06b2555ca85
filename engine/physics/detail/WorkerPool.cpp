/*
 * Runs one job at a time across a fixed group of threads and blocks the caller until they are
 * done. runRaw publishes the job under the mutex and raises a generation counter; workers sleep
 * until it differs from the value they last saw, run the job with their own index and count
 * themselves off.
 */
#include "engine/physics/detail/WorkerPool.h"

#include <algorithm>

namespace engine::physics::detail {

WorkerPool::WorkerPool(int threads) : threads_(std::max(1, threads)) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

int WorkerPool::defaultThreadCount(int cap) {
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, std::max(1, cap));
}

void WorkerPool::runRaw(RawJob job, void* context) {
    if (threads_ == 1) {
        job(context, 0);
        return;
    }
    if (workers_.empty()) {
        workers_.reserve(static_cast<std::size_t>(threads_ - 1));
        for (int i = 1; i < threads_; ++i)
            workers_.emplace_back([this, i] { workerLoop(i); });
    }
    {
        std::lock_guard lock(mutex_);
        job_ = job;
        context_ = context;
        // Leaves out the caller: with 4 threads, 3 workers count down to 0.
        pending_ = threads_ - 1;
        ++generation_;
    }
    wake_.notify_all();
    job(context, 0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
}

void WorkerPool::workerLoop(int index) {
    // A thread starting after the first job was published still finds generation 1 against 0 and
    // runs it.
    std::uint64_t seen = 0;
    for (;;) {
        RawJob job;
        void* context;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            job = job_;
            context = context_;
        }
        job(context, index);
        bool last;
        {
            std::lock_guard lock(mutex_);
            last = --pending_ == 0;
        }
        if (last) done_.notify_one();
    }
}

}  // namespace engine::physics::detail
