#include "engine/physics/detail/WorkerPool.h"

#include <sched.h>

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine::physics::detail {
namespace {

// Polls before sleeping: tens of microseconds (a pause takes a few to some tens of cycles), longer
// than a chunk of rays.
constexpr int kJoinSpins = 1 << 12;

void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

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
    // The processors this process may run on, not those the machine has: a game pinned to one core
    // gains nothing from more threads and loses their hand-overs.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    int cores = 0;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
    if (cores <= 0) cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, std::max(1, cap));
}

void WorkerPool::run(std::size_t chunks, ChunkedJob& job) {
    next_.store(0, std::memory_order_relaxed);
    const bool mayShare = threads_ > 1 && chunks > 1;
    bool shared = false;
    if (mayShare && job.worthSharing(0)) {
        share(job, chunks);
        shared = true;
    }
    for (;;) {
        const std::size_t chunk = next_.fetch_add(1, std::memory_order_relaxed);
        if (chunk >= chunks) break;
        job.runChunk(chunk, 0);
        if (mayShare && !shared && chunk + 1 < chunks && job.worthSharing(chunk + 1)) {
            share(job, chunks);
            shared = true;
        }
    }
    if (shared) closeAndJoin();
}

void WorkerPool::share(ChunkedJob& job, std::size_t chunks) {
    if (workers_.empty()) {
        workers_.reserve(static_cast<std::size_t>(threads_ - 1));
        for (int i = 1; i < threads_; ++i)
            workers_.emplace_back([this, i] { workerLoop(i); });
    }
    {
        std::lock_guard lock(mutex_);
        job_ = &job;
        chunks_ = chunks;
        open_ = true;
        ++generation_;
    }
    ++sharedRuns_;
    wake_.notify_all();
}

// Every chunk is claimed: no thread may join any more; waits for those still running a chunk. That is
// at most a chunk's work, so the caller spins a little before it sleeps: once asleep, its wake-up waits
// for the scheduler, which on a busy machine costs more than the chunk.
void WorkerPool::closeAndJoin() {
    {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    for (int spin = 0; spin < kJoinSpins; ++spin) {
        if (active_.load(std::memory_order_acquire) == 0) return;
        cpuRelax();
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return active_.load(std::memory_order_relaxed) == 0; });
}

void WorkerPool::workerLoop(int index) {
    std::uint64_t seen = 0;
    for (;;) {
        ChunkedJob* job;
        std::size_t chunks;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            if (!open_) continue;  // woke after the caller had finished alone
            active_.fetch_add(1, std::memory_order_relaxed);
            job = job_;
            chunks = chunks_;
        }
        std::uint64_t ran = 0;
        for (;;) {
            const std::size_t chunk = next_.fetch_add(1, std::memory_order_relaxed);
            if (chunk >= chunks) break;
            job->runChunk(chunk, index);
            ++ran;
        }
        bool last;
        {
            std::lock_guard lock(mutex_);
            helpedChunks_ += ran;
            // Releases this thread's results to a caller that polls the count.
            last = active_.fetch_sub(1, std::memory_order_release) == 1;
        }
        if (last) done_.notify_one();
    }
}

}  // namespace engine::physics::detail
