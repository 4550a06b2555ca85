/*
 * Turns trigger calls into OnAction events spaced on game time. Single mode fires directly; bursts
 * and automatic fire become a Sequence, which start runs at once for its first shot and update
 * then advances each frame until it ends. Releasing the trigger only clears a flag, which a
 * sequence reads at certain due steps. Scheduled shots are raised inside a ShotDelay scope.
 */
#include "combat/triggerables/Repeater.h"

#include "combat/triggerables/ShotDelay.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace Halden::Skirmish {

void Repeater::StartTriggering() {
    if (!node()->activeInHierarchy() || triggering) return;
    triggering = true;
    // Pressing again during a running sequence only sets the flag: with automatic shots due at 0
    // and 0.15, a release at 0.05 and a press at 0.10 still give the next shot at 0.15.
    if (!firingSequenceRunning) fire();
}

void Repeater::StopTriggering() {
    triggering = false;
}

void Repeater::TriggerOnce() {
    if (!node()->activeInHierarchy()) return;
    if (mode != RepeaterMode::Automatic) return fire();
    // One shot when the gun is idle; a running sequence already fires at the gun's rate, so
    // nothing is added to it. The shot holds the gun for one interval, like any other.
    if (!firingSequenceRunning) start({1, engine::Time::time(), false, true});
}

void Repeater::fire() {
    switch (mode) {
        case RepeaterMode::Single:
            Action();
            break;
        case RepeaterMode::Burst:
            startBurst(engine::Time::time());
            break;
        case RepeaterMode::Automatic:
            startAutomatic(engine::Time::time());
            break;
    }
}

void Repeater::Action() {
    OnAction.invoke();
}

void Repeater::actionDue(double dueTime, double now) {
    const ShotDelay::Scope late(static_cast<float>(now - dueTime));
    Action();
}

void Repeater::start(const Sequence& s) {
    // Set before the first shot, so a listener calling TriggerOnce in automatic mode finds the gun
    // busy.
    firingSequenceRunning = true;
    if (sequences_.capacity() == 0) sequences_.reserve(4);
    sequences_.push_back(s);
    advance(sequences_.back(), engine::Time::time());
}

void Repeater::startBurst(double at) {
    start({burstSize, at, false, false});
}

void Repeater::startAutomatic(double at) {
    start({-1, at, false, false});
}

bool Repeater::advance(Sequence& s, double now) {
    while (s.nextTime <= now) {
        if (s.shotsLeft < 0) {  // automatic: a shot and an interval per step while held
            if (!triggering) return false;
            actionDue(s.nextTime, now);
            // Counted from the due time, not from now: with an interval of 0.15 and a step due at
            // 1.00, a frame at 1.32 fires for 1.00, 1.15 and 1.30 and leaves 1.45 as the next
            // step.
            s.nextTime += interval;
        } else if (s.waitingForRepeat) {  // between bursts
            if (!triggering) return false;
            s.waitingForRepeat = false;
            s.shotsLeft = burstSize;
        } else if (s.shotsLeft > 0) {
            // The trigger is not read here, so a burst once begun fires its remaining shots even
            // after release.
            actionDue(s.nextTime, now);
            --s.shotsLeft;
            s.nextTime += interval;
        } else if (s.single) {
            // Pressed meanwhile: automatic fire goes on from this step.
            if (!triggering || mode != RepeaterMode::Automatic) return false;
            s.single = false;
            s.shotsLeft = -1;
        } else if (repeatBurst) {
            s.waitingForRepeat = true;
            // Added to the interval already counted after the last shot: with 0.1 and 0.5, a last
            // shot at 0.2 is followed by the next burst at 0.8.
            s.nextTime += burstInterval;
        } else {
            return false;
        }
    }
    return true;
}

void Repeater::update() {
    if (sequences_.empty()) return;
    const double now = engine::Time::time();
    for (std::size_t i = 0; i < sequences_.size();) {
        if (advance(sequences_[i], now)) {
            ++i;
        } else {
            // The following sequence moves into slot i, so i is not advanced.
            sequences_.erase(sequences_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    firingSequenceRunning = !sequences_.empty();
}

void Repeater::onDisable() {
    sequences_.clear();
    firingSequenceRunning = false;
    triggering = false;
}

void Repeater::describe(engine::Schema<Repeater>& s) {
    s.field("mode", &Repeater::mode)
        .field("interval", &Repeater::interval)
        .field("burstSize", &Repeater::burstSize)
        .field("repeatBurst", &Repeater::repeatBurst)
        .field("burstInterval", &Repeater::burstInterval)
        .event("OnAction", &Repeater::OnAction)
        .operation("StartTriggering", &Repeater::StartTriggering)
        .operation("StopTriggering", &Repeater::StopTriggering)
        .operation("TriggerOnce", &Repeater::TriggerOnce)
        .operation("Action", &Repeater::Action);
}

}  // namespace Halden::Skirmish
