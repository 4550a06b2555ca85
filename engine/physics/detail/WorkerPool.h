#pragma once
// A fixed set of worker threads that run one job at a time across all of them, the caller included.
// Internal to engine/physics: batched queries use it, and nothing outside a call sees a thread.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::physics::detail {

class WorkerPool {
public:
    /// `threads` >= 1 counts the caller; the others start at the first run().
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threadCount() const { return threads_; }

    /// Calls job(t) once for every t in [0, threadCount()), t = 0 on the calling thread, and returns when
    /// all calls have returned. Not reentrant.
    template <class Job>
    void run(Job& job) {
        runRaw([](void* context, int t) { (*static_cast<Job*>(context))(t); }, &job);
    }

    /// The cores of this machine, at most `cap` (at least 1).
    static int defaultThreadCount(int cap);

private:
    using RawJob = void (*)(void*, int);
    void runRaw(RawJob job, void* context);
    void workerLoop(int index);

    int threads_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    RawJob job_ = nullptr;
    void* context_ = nullptr;
    std::uint64_t generation_ = 0;
    int pending_ = 0;
    bool stopping_ = false;
};

}  // namespace engine::physics::detail
