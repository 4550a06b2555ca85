#pragma once
// Hands work from any thread to the frame loop: networks post their callbacks here, and the
// orchestrator runs them in its update. Posting is safe from any thread; drain() runs on the
// frame loop only, in the order the callbacks were posted.

#include <functional>
#include <mutex>
#include <vector>

class CallbackQueue {
public:
    void post(std::function<void()> callback) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(callback));
    }
    /// Runs everything posted so far; callbacks posted while draining wait for the next drain.
    void drain() {
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) return;
            running_.swap(pending_);
        }
        for (auto& callback : running_)
            callback();
        running_.clear();
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};
