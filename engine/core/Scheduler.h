#pragma once
// Runs delayed calls and sequences once per frame, on behalf of their owning components.
// Delayed calls live as long as their component; sequences also stop when the component's node
// leaves the active scene. Both run on scaled time unless a sequence waits on real time or frames.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"

namespace engine {

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    SequenceId start(Component& owner, Sequence sequence, const TimeState& time);
    void stop(SequenceId id);
    void stopAllOf(ObjectId owner);

    TimerId schedule(Component& owner, double due, float interval, bool repeating, std::function<void()> fn);
    void cancel(TimerId id);
    void cancelAllOf(ObjectId owner);

    /// Fires due calls, then resumes sequences whose wait is over.
    void tick(const TimeState& time);

    std::size_t sequenceCount() const;
    std::size_t timerCount() const;

private:
    struct SequenceEntry {
        Sequence::Handle handle;
        ObjectId owner;
        SequenceId id = 0;
    };
    struct TimerEntry {
        ObjectId owner;
        TimerId id = 0;
        double due = 0.0;
        float interval = 0.0f;
        bool repeating = false;
        bool dead = false;
        std::shared_ptr<std::function<void()>> fn;  ///< shared so firing copies no closure
    };

    static bool ready(const WaitCondition& wait, const TimeState& time);
    template <class Pred>
    void stopWhere(Pred match);
    /// Runs the sequence to its next wait; returns false when it has finished.
    bool resume(SequenceEntry& entry);
    void tickTimers(const TimeState& time);
    void tickSequences(const TimeState& time);
    void prune();

    std::vector<SequenceEntry> sequences_;
    std::vector<TimerEntry> timers_;
    std::uint64_t nextId_ = 0;
    Sequence::Handle running_;  ///< the sequence being resumed right now
    bool killRunning_ = false;  ///< it stopped itself: destroy it once it has suspended
    int ticking_ = 0;
    bool needsPrune_ = false;
};

}  // namespace engine
