#pragma once
// Sequences: C++20 coroutines owned by a component and resumed by the runtime's scheduler once
// per frame, after `update`. A sequence runs at once up to its first wait. It stops when its
// component is destroyed, when its node leaves the active scene, or when stopped.
//
//   Sequence Splash::run() {
//       co_await wait(3.0f);          // scaled seconds: does not advance at time scale 0
//       show();
//       co_await waitRealtime(0.5f);  // real seconds
//       co_await nextFrame();
//       co_await waitUntil([this] { return ready; });
//       co_await loadOperation;       // any AsyncOperation
//   }

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

class AsyncOperation;
using SequenceId = std::uint64_t;

/// What a suspended sequence is waiting for.
struct WaitCondition {
    enum class Kind { Resume, Scaled, Realtime, NextFrame, Until, Operation };
    Kind kind = Kind::Resume;
    double until = 0.0;
    std::uint64_t afterFrame = 0;
    std::function<bool()> predicate;
    const AsyncOperation* operation = nullptr;
};

class [[nodiscard]] Sequence {
public:
    struct promise_type {
        WaitCondition wait;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    /// Hands the coroutine frame to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

/// Awaitable that records a wait condition in the suspended sequence.
struct SequenceWait {
    WaitCondition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(condition); }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled time (resumes on the first frame whose time reaches it).
SequenceWait wait(float seconds);
/// Waits `seconds` of real time, whatever the time scale.
SequenceWait waitRealtime(float seconds);
/// Resumes on the next frame.
SequenceWait nextFrame();
/// Resumes on the first frame where `predicate` returns true (checked once per frame).
SequenceWait waitUntil(std::function<bool()> predicate);
/// Resumes once the operation reports done.
SequenceWait waitFor(const AsyncOperation& operation);

}  // namespace engine
