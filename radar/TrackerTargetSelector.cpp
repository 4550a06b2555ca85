/*
 * Binds a target selector to a tracker's own target list. SetTracker is the single route for
 * attaching, switching and detaching; onReady runs it for the tracker already in the field, and
 * onDestroy only drops the event subscription.
 */
#include "radar/TrackerTargetSelector.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "radar/Tracker.h"

namespace Halden::Skirmish::Radar {

void TrackerTargetSelector::SetTracker(Radar::Tracker* t) {
    // Runs even when `t` is the current tracker, so the stop handler is removed before it is added
    // again and is not subscribed twice.
    if (Radar::Tracker* old = tracker.get()) {
        selectedTarget.reset();
        clearCandidates();
        old->onStoppedTracking.remove(static_cast<TargetSelector*>(this), &TargetSelector::OnStoppedTracking);
    }
    tracker = t;
    if (!t) return;
    shareCandidates(&t->targets, t);
    t->onStoppedTracking.add(static_cast<TargetSelector*>(this), &TargetSelector::OnStoppedTracking);
}

void TrackerTargetSelector::reset() {
    tracker = node()->getComponent<Radar::Tracker>();
}

void TrackerTargetSelector::onReady() {
    // Ready before any tracker above hears its module mounted and hands itself over.
    SetTracker(tracker.get());
}

void TrackerTargetSelector::onDestroy() {
    if (Radar::Tracker* t = tracker.get())
        t->onStoppedTracking.remove(static_cast<TargetSelector*>(this), &TargetSelector::OnStoppedTracking);
}

void TrackerTargetSelector::describe(engine::Schema<TrackerTargetSelector>& s) {
    s.base<TargetSelector>().field("tracker", &TrackerTargetSelector::tracker);
}

}  // namespace Halden::Skirmish::Radar
