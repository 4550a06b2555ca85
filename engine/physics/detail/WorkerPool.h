#pragma once
// A fixed set of worker threads that share one job at a time with the caller.
// Internal to engine/physics: batched queries use it, and nothing outside a call sees a thread.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::physics::detail {

/// A job cut into chunks that any thread may run, in any order and on any thread.
class ChunkedJob {
public:
    /// Runs chunk `chunk` on thread `thread` (0: the caller).
    virtual void runChunk(std::size_t chunk, int thread) = 0;
    /// Asked on the caller's thread while it works alone, before the first chunk and after each one
    /// (`chunksDone` of them so far): whether what is left is worth waking the other threads for.
    virtual bool worthSharing(std::size_t chunksDone) = 0;

protected:
    ~ChunkedJob() = default;
};

class WorkerPool {
public:
    /// `threads` >= 1 counts the caller; the others start the first time a job is shared.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threadCount() const { return threads_; }

    /// Runs every chunk in [0, chunks) of `job` once and returns when all have run. The caller runs
    /// chunks in order, alone until job.worthSharing() says yes; then the other threads are woken and
    /// claim chunks too. The caller never waits for a thread that has not started: one that wakes
    /// late finds nothing left. Not reentrant.
    void run(std::size_t chunks, ChunkedJob& job);

    /// Jobs whose chunks the other threads were woken to share, since the pool was made.
    std::uint64_t sharedRuns() const { return sharedRuns_; }
    /// Chunks the other threads ran, since the pool was made.
    std::uint64_t helpedChunks() const {
        std::lock_guard lock(mutex_);
        return helpedChunks_;
    }

    /// The processors this process may run on (its CPU affinity), at most `cap` (at least 1).
    static int defaultThreadCount(int cap);

private:
    void share(ChunkedJob& job, std::size_t chunks);
    void closeAndJoin();
    void workerLoop(int index);

    int threads_;
    std::vector<std::thread> workers_;
    /// The next chunk to claim, by whichever thread comes first.
    std::atomic<std::size_t> next_{0};
    std::uint64_t sharedRuns_ = 0;

    // Under mutex_: the shared job and the threads working on it.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    ChunkedJob* job_ = nullptr;
    std::size_t chunks_ = 0;
    std::uint64_t generation_ = 0;
    bool open_ = false;  ///< a woken thread may still join the job
    /// Threads other than the caller working on it (changed under mutex_, polled without it).
    std::atomic<int> active_{0};
    std::uint64_t helpedChunks_ = 0;
    bool stopping_ = false;
};

}  // namespace engine::physics::detail
