/*
 * Runs timed callbacks and coroutine sequences on behalf of components, whose ids rather than
 * pointers are stored. A tick fires due timers, then resumes sequences whose wait is over, then
 * erases dead entries. Callbacks and sequence bodies may call back into start, schedule, stop or
 * cancel, so while ticking_ is above zero entries are only marked dead or emptied, and the vectors
 * can grow but never shrink. The loops depend on that: they go by index up to a count taken at the
 * start.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Hook.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

/// Counts a tick or a resumption in progress, restored however it ends.
class DepthScope {
public:
    explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    // A count rather than a flag, because resumptions nest: a timer callback that starts a
    // sequence raises it from 1 to 2, and the inner end must not permit pruning yet.
    int& depth_;
};

}  // namespace

Scheduler::~Scheduler() {
    for (auto& s : sequences_) {
        if (s.handle) s.handle.destroy();
    }
}

// The id is returned even when the sequence has already finished; stopping it later simply matches
// nothing.
SequenceId Scheduler::start(Component& owner, Sequence sequence, const TimeState&) {
    SequenceEntry entry{sequence.release(), owner.id(), ++nextId_};
    // Run at once up to the first wait; only a sequence that waits is kept.
    if (!resume(entry)) return entry.id;
    sequences_.push_back(entry);
    return entry.id;
}

void Scheduler::stop(SequenceId id) {
    stopWhere([id](const SequenceEntry& s) { return s.id == id; });
}

void Scheduler::stopAllOf(ObjectId owner) {
    stopWhere([owner](const SequenceEntry& s) { return s.owner == owner; });
}

// Destroys matching sequences at once but leaves their emptied slots in place, so the indices of a
// tick in progress stay valid.
template <class Pred>
void Scheduler::stopWhere(Pred match) {
    for (auto& s : sequences_) {
        if (!s.handle || !match(s)) continue;
        // A sequence stopping itself is destroyed once it has suspended, not while it runs.
        if (s.handle == running_) {
            // Read by resume once the coroutine has handed control back.
            killRunning_ = true;
            continue;
        }
        s.handle.destroy();
        s.handle = {};
        needsPrune_ = true;
    }
    if (!ticking_) prune();
}

TimerId Scheduler::schedule(Component& owner, double due, float interval, bool repeating,
                            std::function<void()> fn) {
    TimerEntry t;
    t.owner = owner.id();
    t.id = ++nextId_;
    t.due = due;
    // The lower bound makes due move forward at each firing even when a repeating interval of 0 is
    // passed.
    t.interval = repeating ? std::max(interval, 0.0001f) : 0.0f;
    t.repeating = repeating;
    // Shared, so tickTimers can keep the callback alive by copying a pointer, and a repeating
    // callback keeps its captured state between calls.
    t.fn = std::make_shared<std::function<void()>>(std::move(fn));
    timers_.push_back(std::move(t));
    return timers_.back().id;
}

void Scheduler::cancel(TimerId id) {
    for (auto& t : timers_) {
        if (t.id == id) t.dead = needsPrune_ = true;
    }
    if (!ticking_) prune();
}

void Scheduler::cancelAllOf(ObjectId owner) {
    for (auto& t : timers_) {
        if (t.owner == owner) t.dead = needsPrune_ = true;
    }
    if (!ticking_) prune();
}

bool Scheduler::ready(const WaitCondition& w, const TimeState& time) {
    // With afterFrame 10, frame 10 is refused and frame 11 is the first that can pass, whatever
    // the kind.
    if (time.frameCount <= w.afterFrame) return false;  // nothing resumes in the frame it waited
    switch (w.kind) {
        case WaitCondition::Kind::Resume:
            return true;
        case WaitCondition::Kind::NextFrame:
            return true;
        case WaitCondition::Kind::Scaled:
            return time.time >= w.until;
        case WaitCondition::Kind::Realtime:
            return time.realtimeSinceStartup >= w.until;
        case WaitCondition::Kind::Until:
            return !w.predicate || w.predicate();
        case WaitCondition::Kind::Operation:
            return !w.operation || w.operation->isDone();
    }
    return true;
}

// Returns false when the coroutine has ended, thrown or been stopped; its frame is then already
// destroyed, and the caller must drop any other copy of the handle.
bool Scheduler::resume(SequenceEntry& entry) {
    Sequence::Handle h = entry.handle;
    h.promise().wait = {};
    // Saved because a running sequence may start another, which comes through here again before
    // the outer one suspends.
    const Sequence::Handle outer = running_;
    const bool outerKilled = killRunning_;
    running_ = h;
    killRunning_ = false;
    {
        DepthScope depth(ticking_);
        h.resume();  // the sequence's own exceptions are kept in its promise
    }
    const bool killed = killRunning_;
    running_ = outer;
    killRunning_ = outerKilled;
    if (h.promise().error) {
        const Object* owner = Object::resolve(entry.owner);
        // Rethrown here so guardedCall handles it; the frame must outlive this call, since the
        // exception is held in its promise.
        guardedCall(owner, "sequence", [&] { std::rethrow_exception(h.promise().error); });
    }
    if (killed || h.done() || h.promise().error) {
        h.destroy();
        entry.handle = {};
        return false;
    }
    return true;
}

void Scheduler::tick(const TimeState& time) {
    tickTimers(time);
    tickSequences(time);
    prune();
}

void Scheduler::tickTimers(const TimeState& time) {
    DepthScope depth(ticking_);
    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        if (timers_[i].dead || time.time < timers_[i].due) continue;
        Object* owner = Object::resolve(timers_[i].owner);
        if (!owner) {
            timers_[i].dead = needsPrune_ = true;
            continue;
        }
        if (timers_[i].repeating) {
            // Fires at most once per tick and catches up later: with due 1.0, interval 0.5 and
            // time at 2.2, three successive ticks fire even if time stands still, leaving due at
            // 2.5.
            timers_[i].due += timers_[i].interval;
        } else {
            timers_[i].dead = needsPrune_ = true;
        }
        // Copy: the call may schedule more timers and move the vector.
        std::shared_ptr<std::function<void()>> fn = timers_[i].fn;
        guardedCall(owner, "delayed call", [&fn] { (*fn)(); });
    }
}

void Scheduler::tickSequences(const TimeState& time) {
    DepthScope depth(ticking_);
    const std::size_t sequenceCount = sequences_.size();
    for (std::size_t i = 0; i < sequenceCount; ++i) {
        if (!sequences_[i].handle) continue;
        // The cast holds because start accepts only a Component as owner.
        auto* owner = static_cast<Component*>(Object::resolve(sequences_[i].owner));
        // An inactive node ends its sequences for good rather than pausing them, whereas timers
        // need only an owner that still resolves.
        if (!owner || !owner->node() || !owner->node()->activeInHierarchy()) {
            sequences_[i].handle.destroy();
            sequences_[i].handle = {};
            needsPrune_ = true;
            continue;
        }
        if (!ready(sequences_[i].handle.promise().wait, time)) continue;
        // A copy, because resume keeps a reference to its entry while the body runs, and a start
        // inside the body may reallocate the vector.
        SequenceEntry entry = sequences_[i];
        if (!resume(entry)) {
            // Look the entry up again: resuming may have grown the vector.
            sequences_[i].handle = {};
            needsPrune_ = true;
        }
    }
}

void Scheduler::prune() {
    // When refused during a tick, needsPrune_ stays set, so a later call does the erasing.
    if (!needsPrune_ || ticking_) return;
    std::erase_if(sequences_, [](const SequenceEntry& s) { return !s.handle; });
    std::erase_if(timers_, [](const TimerEntry& t) { return t.dead; });
    needsPrune_ = false;
}

// Skips emptied slots that await pruning, so the count is right even in the middle of a tick.
std::size_t Scheduler::sequenceCount() const {
    return std::count_if(sequences_.begin(), sequences_.end(), [](const auto& s) { return bool(s.handle); });
}

std::size_t Scheduler::timerCount() const {
    return std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t.dead; });
}

}  // namespace engine
